#pragma once

#include "platform/Beeper.h"

#include <memory>

class ToneBeeper;

// The desktop's beep: the X11 bell where the program runs on X11 (the
// desktop decides how it sounds), otherwise a short tone through the sound
// server. Requests never wait for the sound.
class SystemBeeper : public Beeper
{
public:
    SystemBeeper();
    ~SystemBeeper() override;

    void beep() override;

private:
    std::unique_ptr<ToneBeeper> m_tone; // started at the first tone
};
