#pragma once

#include "platform/media/sound/AudioOutput.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

// The audio output of tests. How it is made picks how its clock runs:
//
// recording(capacity): a sound server whose clock the test moves in sample
//   frames. It buffers up to `capacity` bytes, plays nothing until
//   advance(frames) says so, and records the bytes played, in order.
// stepped(): a clock only the test moves, in whole seconds. It takes data
//   only as advanceSeconds() lets time pass and counts what it took as
//   played, so a position asked after advanceSeconds(s) lies exactly s
//   seconds on.
// instant(): plays everything the moment it is written, so that "wait"
//   commands end at once and nothing ever waits on the test.
//
// In every mode it counts starts and keeps the media names it was given.
// Recording, it can also lend room of its own for each write, as the
// PulseAudio output does (lendRoom).
class FakeAudioOutput : public AudioOutput
{
public:
    static constexpr std::size_t DefaultCapacity = 64 * 2352;

    static std::unique_ptr<FakeAudioOutput> recording(std::size_t capacity = DefaultCapacity)
    {
        return std::unique_ptr<FakeAudioOutput>(new FakeAudioOutput(Mode::Recording, capacity));
    }
    static std::unique_ptr<FakeAudioOutput> stepped()
    {
        return std::unique_ptr<FakeAudioOutput>(new FakeAudioOutput(Mode::Stepped, 0));
    }
    static std::unique_ptr<FakeAudioOutput> instant()
    {
        return std::unique_ptr<FakeAudioOutput>(
            new FakeAudioOutput(Mode::Instant, DefaultCapacity));
    }

    // Makes the next starts fail as an unreachable sound server does.
    void makeUnavailable()
    {
        std::lock_guard lock(m_mutex);
        m_available = false;
    }

    // Recording: plays up to `frames` more sample frames of the current
    // stream, waiting for the writer to supply them. Stops early at the end
    // of the stream's data once the writer has nothing more (it drains) or
    // the stream ends. A paused stream plays nothing.
    void advance(std::uint64_t frames)
    {
        require(Mode::Recording, "advance");
        std::unique_lock lock(m_mutex);
        std::uint64_t want = frames * FrameBytes;
        while (want > 0 && m_running && !m_paused) {
            m_changed.wait(lock, [&] { return !m_running || m_written > m_played || m_draining; });
            const std::uint64_t ready = m_written - m_played;
            if (ready == 0)
                break;
            const std::uint64_t step = std::min(want, ready);
            m_played += step;
            want -= step;
            m_changed.notify_all();
        }
    }

    // Stepped: lets `seconds` of playing time pass. Returns once the
    // playback thread has written all it was let through and waits for more,
    // or the stream has ended. A stopped or paused stream lets nothing pass.
    void advanceSeconds(int seconds)
    {
        require(Mode::Stepped, "advanceSeconds");
        std::unique_lock lock(m_mutex);
        if (!m_running || m_paused)
            return;
        m_allowed += static_cast<std::uint64_t>(seconds) * SampleRate * FrameBytes;
        m_changed.notify_all();
        m_changed.wait(lock,
                       [this] { return !m_running || (m_waiting && m_written == m_allowed); });
    }

    // Recording: from now on each writeBuffer lends room of at most `bytes`,
    // and writes are expected from it; writesFromElsewhere counts those
    // that were not.
    void lendRoom(std::size_t bytes)
    {
        require(Mode::Recording, "lendRoom");
        std::lock_guard lock(m_mutex);
        m_room.assign(bytes, 0);
    }
    int writesFromElsewhere()
    {
        std::lock_guard lock(m_mutex);
        return m_writesFromElsewhere;
    }

    // Recording: the bytes played so far by the current or last stream.
    std::vector<std::uint8_t> heard()
    {
        require(Mode::Recording, "heard");
        std::lock_guard lock(m_mutex);
        return {m_bytes.begin(), m_bytes.begin() + static_cast<long>(m_played)};
    }
    // Recording: the size of each write to the current or last stream.
    std::vector<std::size_t> writeSizes()
    {
        require(Mode::Recording, "writeSizes");
        std::lock_guard lock(m_mutex);
        return m_writeSizes;
    }
    int starts()
    {
        std::lock_guard lock(m_mutex);
        return m_starts;
    }
    // Every name the stream was given, in order.
    std::vector<std::string> mediaNames()
    {
        std::lock_guard lock(m_mutex);
        return m_mediaNames;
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
        m_paused = m_draining = m_woken = m_waiting = false;
        m_bytes.clear();
        m_writeSizes.clear();
        m_written = m_played = m_allowed = 0;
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
        switch (m_mode) {
        case Mode::Recording:
            m_changed.wait(
                lock, [&] { return m_woken || !m_running || m_written - m_played < m_capacity; });
            if (takeWake())
                return 0;
            if (!m_running)
                return -1;
            return static_cast<long>(m_capacity - (m_written - m_played));
        case Mode::Stepped:
            m_waiting = true;
            m_changed.notify_all();
            m_changed.wait(lock,
                           [this] { return m_woken || (!m_paused && m_written < m_allowed); });
            m_waiting = false;
            if (takeWake())
                return 0;
            return static_cast<long>(m_allowed - m_written);
        case Mode::Instant:
            break;
        }
        return static_cast<long>(m_capacity);
    }
    std::uint8_t* writeBuffer(std::size_t& bytes) override
    {
        std::lock_guard lock(m_mutex);
        if (m_room.empty())
            return nullptr;
        bytes = std::min(bytes, m_room.size());
        return m_room.data();
    }
    bool write(const std::uint8_t* data, std::size_t bytes) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_room.empty() && (data != m_room.data() || bytes > m_room.size()))
            ++m_writesFromElsewhere;
        // Only the recording output keeps the bytes; the others play for
        // minutes in some tests and only count them.
        if (m_mode == Mode::Recording) {
            m_bytes.insert(m_bytes.end(), data, data + bytes);
            m_writeSizes.push_back(bytes);
        }
        m_written += bytes;
        m_changed.notify_all();
        return m_mode != Mode::Recording || m_running;
    }
    bool drain() override
    {
        // Stepped and instant outputs play what they take as they take it.
        if (m_mode != Mode::Recording)
            return true;
        std::unique_lock lock(m_mutex);
        m_draining = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_woken || !m_running || m_played == m_written; });
        m_draining = false;
        if (takeWake())
            return false;
        return m_running;
    }
    void wake() override
    {
        std::lock_guard lock(m_mutex);
        // An instant output never waits, so there is nothing to wake.
        if (m_mode == Mode::Instant)
            return;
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
        if (m_mode == Mode::Recording)
            return m_running ? m_played / FrameBytes : 0;
        return m_written / FrameBytes;
    }
    void setMediaName(const std::string& name) override
    {
        std::lock_guard lock(m_mutex);
        m_mediaNames.push_back(name);
    }
    // The volume a test's "mixer" or the program set last.
    void setVolume(double volume) override
    {
        std::lock_guard lock(m_mutex);
        m_volume = volume;
    }
    double volume() override
    {
        std::lock_guard lock(m_mutex);
        return m_volume;
    }

private:
    enum class Mode
    {
        Recording,
        Stepped,
        Instant
    };

    FakeAudioOutput(Mode mode, std::size_t capacity) : m_mode(mode), m_capacity(capacity) {}

    double m_volume = 1.0;

    // A test that moves the clock of the wrong mode would wait forever or
    // read nothing; it fails at once instead.
    void require(Mode mode, const char* what) const
    {
        if (m_mode != mode) {
            std::fprintf(stderr, "FakeAudioOutput::%s does not apply to this mode\n", what);
            std::abort();
        }
    }
    // Consumes a pending wake(); the caller holds the lock.
    bool takeWake()
    {
        const bool woken = m_woken;
        m_woken = false;
        return woken;
    }

    const Mode m_mode;
    const std::size_t m_capacity; // recording: buffer size; instant: what each wait offers
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_available = true;
    bool m_running = false;
    bool m_paused = false;
    bool m_draining = false; // recording: the writer waits for the end of its data
    bool m_woken = false;
    bool m_waiting = false; // stepped: the playback thread waits for time to pass
    int m_starts = 0;
    std::vector<std::string> m_mediaNames;
    std::vector<std::uint8_t> m_bytes;     // recording: everything written to the stream
    std::vector<std::size_t> m_writeSizes; // recording: each write's size
    std::vector<std::uint8_t> m_room;      // recording: what writeBuffer lends, when it does
    int m_writesFromElsewhere = 0;
    std::uint64_t m_written = 0; // bytes written to the stream
    std::uint64_t m_played = 0;  // recording: bytes played
    std::uint64_t m_allowed = 0; // stepped: bytes time has let through
};
