#pragma once

#include "platform/SleepInhibitor.h"

#include <string>
#include <vector>

// Records "inhibit" and "release" as the inhibition changes hands, and
// "release now" at the program's end.
class FakeSleepInhibitor : public SleepInhibitor
{
public:
    std::vector<std::string> calls;
    bool inhibited = false;

    void setInhibited(bool on) override
    {
        if (on != inhibited)
            calls.push_back(on ? "inhibit" : "release");
        inhibited = on;
    }
    void releaseNow() override
    {
        calls.push_back("release now");
        inhibited = false;
    }
};
