#pragma once

#include "platform/media/AudioOutput.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// An audio output whose clock only the test moves. It takes data only as
// advance() lets time pass, and counts what it took as played, so a position
// asked after advance(s) lies exactly s seconds on. advance() returns once
// the playback thread has written all it was let through, or has ended.
class SteppedAudioOutput : public AudioOutput
{
public:
    void advance(int seconds)
    {
        std::unique_lock lock(m_mutex);
        if (!m_running || m_paused)
            return;
        m_allowed += static_cast<std::uint64_t>(seconds) * SampleRate * FrameBytes;
        m_changed.notify_all();
        m_changed.wait(lock,
                       [this] { return !m_running || (m_waiting && m_written == m_allowed); });
    }

    bool start(std::string&) override
    {
        std::lock_guard lock(m_mutex);
        m_running = true;
        m_paused = m_woken = m_waiting = false;
        m_written = m_allowed = 0;
        return true;
    }
    void stop() override
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
        m_changed.notify_all();
    }
    long waitWritable() override
    {
        std::unique_lock lock(m_mutex);
        m_waiting = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_woken || (!m_paused && m_written < m_allowed); });
        m_waiting = false;
        if (m_woken) {
            m_woken = false;
            return 0;
        }
        return static_cast<long>(m_allowed - m_written);
    }
    bool write(const std::uint8_t*, std::size_t bytes) override
    {
        std::lock_guard lock(m_mutex);
        m_written += bytes;
        return true;
    }
    bool drain() override { return true; } // what was taken has been played
    void wake() override
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
        m_changed.notify_all();
    }
    void setPaused(bool paused) override
    {
        std::lock_guard lock(m_mutex);
        m_paused = paused;
    }
    std::uint64_t playedFrames() override
    {
        std::lock_guard lock(m_mutex);
        return m_written / FrameBytes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_running = false;
    bool m_paused = false;
    bool m_woken = false;
    bool m_waiting = false; // the playback thread waits for time to pass
    std::uint64_t m_written = 0;
    std::uint64_t m_allowed = 0;
};
