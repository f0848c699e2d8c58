#pragma once

#include "platform/media/sound/AudioOutput.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// An audio output made only when its first stream starts, so that what it
// needs (a library, a connection) costs nothing until something plays.
// Until then it answers as an output that has never started: nothing
// played, nothing to wait for; the stream's name and a volume asked for
// are kept and given to the output when it is made. A start whose output
// cannot be made fails with the maker's reason, and the next start tries
// again.
class LazyAudioOutput : public AudioOutput
{
public:
    using Maker = std::function<std::unique_ptr<AudioOutput>(std::string& error)>;

    explicit LazyAudioOutput(Maker make);
    ~LazyAudioOutput() override;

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

private:
    AudioOutput* made() const { return m_made.load(std::memory_order_acquire); }
    AudioOutput* make(std::string& error);

    Maker m_make;
    std::mutex m_mutex; // over making the output and what waits for it
    std::unique_ptr<AudioOutput> m_output;
    // m_output once made; it is never replaced, so the playback thread and
    // the callers read it without the lock.
    std::atomic<AudioOutput*> m_made{nullptr};
    std::string m_mediaName;
    double m_volume = 1.0;
    bool m_volumeAsked = false;
};
