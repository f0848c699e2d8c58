#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A stream of CD audio (44.1 kHz, 16-bit little-endian, stereo) to the sound
// system. The playback thread writes and waits; any thread may ask how much
// has been played, pause, or wake the waiting writer.
class AudioOutput
{
public:
    static constexpr int SampleRate = 44100;
    static constexpr std::size_t FrameBytes = 4;

    virtual ~AudioOutput() = default;

    // Starts a new stream whose played count starts at 0. On failure returns
    // false with the reason, a short clause, in error.
    virtual bool start(std::string& error) = 0;
    // Ends the stream at once, dropping what has not been played yet.
    virtual void stop() = 0;
    // Waits until the stream takes more data. Returns how many bytes it takes
    // now, 0 when woken by wake(), or -1 when the stream has failed.
    virtual long waitWritable() = 0;
    // Room in the output's own buffer for up to `bytes` of the next write,
    // so that audio read straight into it goes out without a copy; bytes is
    // set to what it holds, which may be less. The room is the writer's
    // until it writes from it (bytes that are whole frames, from its start)
    // or the stream ends; asking again before that gives the same room.
    // Null when the output has none to lend: the writer then writes from a
    // buffer of its own.
    virtual std::uint8_t* writeBuffer(std::size_t& /*bytes*/) { return nullptr; }
    virtual bool write(const std::uint8_t* data, std::size_t bytes) = 0;
    // Waits until everything written has been played; false when woken by
    // wake() first or when the stream failed.
    virtual bool drain() = 0;
    // Makes the current or the next waitWritable or drain return early.
    virtual void wake() = 0;
    virtual void setPaused(bool paused) = 0;
    // Sample frames of the current stream that the sound system has played.
    virtual std::uint64_t playedFrames() = 0;
    // What the desktop's volume mixer shows for the stream, now and for the
    // streams that follow. Outputs that show no name ignore it.
    virtual void setMediaName(const std::string& /*name*/) {}
    // The stream's volume as the desktop's mixer shows it, 0 (silent) to 1
    // (full), for the stream now and those that follow; and what it is now,
    // changed by the mixer too. Outputs without a volume of their own keep
    // it at full.
    virtual void setVolume(double /*volume*/) {}
    virtual double volume() { return 1.0; }
};
