#pragma once

#include "platform/Beeper.h"

#include <memory>

// The desktop's beep: a short tone through the sound server, and on X11
// also the X11 bell, which the desktop may sound or show as it is set up.
// Requests never wait for the sound; the first loads what plays the tones.
// Where the tones cannot be had (their module is missing), the bell alone
// sounds, and standard error says why once.
class SystemBeeper : public Beeper
{
public:
    SystemBeeper();
    ~SystemBeeper() override;

    void beep() override;

private:
    std::unique_ptr<Beeper> m_tone; // made at the first tone
    bool m_toneFailed = false;
};
