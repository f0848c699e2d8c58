#pragma once

#include "platform/media/AudioOutput.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

// An audio output with a clock the test moves: nothing counts as played
// until advance() says so. It keeps a buffer of `capacity` bytes like a
// sound server, and records the bytes that have been played, in order.
class FakeAudioOutput : public AudioOutput
{
public:
    explicit FakeAudioOutput(std::size_t capacity = 64 * 2352) : m_capacity(capacity) {}

    // Makes the next starts fail as an unreachable sound server does.
    void makeUnavailable()
    {
        std::lock_guard lock(m_mutex);
        m_available = false;
    }

    // Plays up to `frames` more sample frames of the current stream, waiting
    // for the writer to supply them. Stops early at the end of the stream's
    // data once the writer has nothing more (it drains) or the stream ends.
    // A paused stream plays nothing.
    void advance(std::uint64_t frames)
    {
        std::unique_lock lock(m_mutex);
        std::uint64_t want = frames * FrameBytes;
        while (want > 0 && m_running && !m_paused) {
            m_changed.wait(lock,
                           [&] { return !m_running || m_written.size() > m_played || m_draining; });
            const std::uint64_t ready = m_written.size() - m_played;
            if (ready == 0)
                break;
            const std::uint64_t step = std::min(want, ready);
            m_played += step;
            want -= step;
            m_changed.notify_all();
        }
    }

    // The bytes played so far by the current or last stream.
    std::vector<std::uint8_t> heard()
    {
        std::lock_guard lock(m_mutex);
        return {m_written.begin(), m_written.begin() + static_cast<long>(m_played)};
    }
    int starts()
    {
        std::lock_guard lock(m_mutex);
        return m_starts;
    }

    bool start(std::string& error) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_available) {
            error = "Connection refused";
            return false;
        }
        ++m_starts;
        m_running = true;
        m_paused = false;
        m_draining = false;
        m_woken = false;
        m_written.clear();
        m_played = 0;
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
        m_changed.wait(lock, [&] {
            return m_woken || !m_running || m_written.size() - m_played < m_capacity;
        });
        if (m_woken) {
            m_woken = false;
            return 0;
        }
        if (!m_running)
            return -1;
        return static_cast<long>(m_capacity - (m_written.size() - m_played));
    }
    bool write(const std::uint8_t* data, std::size_t bytes) override
    {
        std::lock_guard lock(m_mutex);
        m_written.insert(m_written.end(), data, data + bytes);
        m_changed.notify_all();
        return m_running;
    }
    bool drain() override
    {
        std::unique_lock lock(m_mutex);
        m_draining = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_woken || !m_running || m_played == m_written.size(); });
        m_draining = false;
        if (m_woken) {
            m_woken = false;
            return false;
        }
        return m_running;
    }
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
        m_changed.notify_all();
    }
    std::uint64_t playedFrames() override
    {
        std::lock_guard lock(m_mutex);
        return m_running ? m_played / FrameBytes : 0;
    }

    void setMediaName(const std::string& name) override
    {
        std::lock_guard lock(m_mutex);
        m_mediaNames.push_back(name);
    }
    // Every name the stream was given, in order.
    std::vector<std::string> mediaNames()
    {
        std::lock_guard lock(m_mutex);
        return m_mediaNames;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_mediaNames;
    std::condition_variable m_changed;
    const std::size_t m_capacity;
    bool m_available = true;
    bool m_running = false;
    bool m_paused = false;
    bool m_draining = false;
    bool m_woken = false;
    int m_starts = 0;
    std::vector<std::uint8_t> m_written;
    std::uint64_t m_played = 0;
};
