#pragma once

#include "platform/Beeper.h"

// Counts beep requests.
class FakeBeeper : public Beeper
{
public:
    int requests = 0;
    void beep() override { ++requests; }
};
