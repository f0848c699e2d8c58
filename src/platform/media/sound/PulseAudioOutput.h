#pragma once

#include "platform/ProductName.h"
#include "platform/media/sound/AudioOutput.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct pa_context;
struct pa_sink_input_info;
struct pa_stream;
struct pa_threaded_mainloop;

// CD audio to the sound server through libpulse's asynchronous API on its
// threaded main loop (PipeWire serves the same protocol). The connection is
// made when the first stream starts and kept; each start makes a new stream.
// The played count comes from the server's timing reports on the stream:
// what the sink has taken, less what is still queued in it. The connection
// and the streams carry the program's name, id and icon and the music role,
// so that volume mixers show them as the CD player's.
class PulseAudioOutput : public AudioOutput
{
public:
    // Twelve seconds of audio buffered in the server, refilled six seconds
    // at a time: the server asks for data once every six seconds. What a
    // refill costs both threads is mostly the same whatever its size (the
    // wake-ups, the request and the timing report, code and data gone cold
    // since the last one), so larger refills cost less a second: at two
    // seconds the threads cost half as much again as paplay playing the same
    // audio, at six about two thirds of it. Nothing waits on the buffer: a
    // pause corks the stream, a seek or a stop starts or ends a stream, and
    // the volume is the server's to apply as it plays. A new stream starts
    // playing once a quarter of a second is in.
    static constexpr std::size_t RequestBytes = 6 * SampleRate * FrameBytes;
    static constexpr std::size_t TargetBytes = 2 * RequestBytes;
    // The server's buffer may hold a refill beyond the target; well within
    // the 4 MiB a PulseAudio server allows a stream.
    static constexpr std::size_t MostBytes = TargetBytes + RequestBytes;
    static constexpr std::size_t StartBytes = 44100;
    // The room lent for each write: a refill and an eighth more, for the
    // little more than a refill the server asks for at a time.
    static constexpr std::size_t LentBytes = RequestBytes + RequestBytes / 8;
    static_assert(LentBytes % FrameBytes == 0, "writes from lent room are whole frames");
    static_assert(MostBytes <= 4 * 1024 * 1024);

    PulseAudioOutput();
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    bool start(std::string& error) override;
    void stop() override;
    long waitWritable() override;
    std::uint8_t* writeBuffer(std::size_t& bytes) override;
    bool write(const std::uint8_t* data, std::size_t bytes) override;
    bool drain() override;
    void wake() override;
    void setPaused(bool paused) override;
    std::uint64_t playedFrames() override;
    void setMediaName(const std::string& name) override;
    void setVolume(double volume) override;
    double volume() override;

    static constexpr const char* ApplicationName = ProductName;
    // The desktop entry's id, as the desktop's media controls and window
    // manager are given it, so a mixer finds the same application.
    static constexpr const char* ApplicationId = "io.github.quillbay.quillbay";
    static constexpr const char* IconName = "quillbay";

private:
    bool connect(std::string& error);
    void disconnect();
    void destroyStream();
    static void contextStateChanged(pa_context* context, void* self);
    static void streamStateChanged(pa_stream* stream, void* self);
    static void streamRequest(pa_stream* stream, std::size_t bytes, void* self);
    static void operationDone(pa_stream* stream, int success, void* self);
    // The sound server's news of streams: a mixer's change to this one's
    // volume is read back.
    static void streamsChanged(pa_context* context, int event, std::uint32_t index, void* self);
    static void streamInfo(pa_context* context, const pa_sink_input_info* info, int last,
                           void* self);
    void askVolume();
    static void timingUpdated(pa_stream* stream, int success, void* self);
    static void timingArrived(pa_stream* stream, int success, void* self);
    void askTiming();
    void waitForTiming();

    // Room lent to the writer. Written from, it is handed to libpulse as it
    // is, without a copy, and stays libpulse's until libpulse lets it go
    // (once sent; at once where it copies into memory shared with the
    // server), so there are two: one can be filled while the other is sent.
    // The bytes are left as the allocator gives them, not cleared: the
    // second room is written only while the first is still being sent (as
    // a new stream fills), so most of its pages are never touched.
    struct Lent
    {
        PulseAudioOutput* output = nullptr;
        std::unique_ptr<std::uint8_t[]> bytes;
        bool held = false; // libpulse has it; guarded by the main loop's lock
    };
    static void released(void* lent);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    // Guarded by the main loop's lock.
    bool m_woken = false;
    bool m_drained = false;
    bool m_timingUpdated = false;
    bool m_timingAsked = false; // a timing report is on its way
    bool m_paused = false;
    std::uint64_t m_playedBytes = 0; // never goes back within a stream
    // Members outlive the destructor's body, where the connection ends, so
    // libpulse letting go of one as it disconnects finds it in place.
    std::array<Lent, 2> m_lent;
    std::string m_mediaName = "CD audio";
    double m_volume = 1.0;
    // Only a volume the program was asked for is given to new streams;
    // otherwise the sound server restores the one the user last gave it.
    bool m_volumeAsked = false;
};
