#pragma once

#include "platform/Beeper.h"

#include <memory>

class ToneBeeper;

// The desktop's beep: a short tone through the sound server, and on X11
// also the X11 bell, which the desktop may sound or show as it is set up.
// Requests never wait for the sound.
class SystemBeeper : public Beeper
{
public:
    SystemBeeper();
    ~SystemBeeper() override;

    void beep() override;

private:
    std::unique_ptr<ToneBeeper> m_tone; // started at the first tone
};
