#pragma once

#include "platform/Beeper.h"

#include <condition_variable>
#include <mutex>
#include <thread>

// Beeps as short tones through the sound server, for desktops without an
// X11 bell. A request only counts itself and returns; a worker thread plays
// one pip per request. Requests beyond about a second of pips are merged
// into that second, so a long burst of requests sounds as a short alarm
// rather than minutes of beeping.
class ToneBeeper : public Beeper
{
public:
    ToneBeeper();
    ~ToneBeeper() override;
    ToneBeeper(const ToneBeeper&) = delete;
    ToneBeeper& operator=(const ToneBeeper&) = delete;

    void beep() override;

    // Pips that may wait to be played; one pip lasts 125 ms.
    static constexpr int MaxPendingPips = 8;

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_pending = 0;
    bool m_stop = false;
    std::thread m_worker;
};
