#pragma once

#include "platform/ScreenSaver.h"

#include <functional>

// Counts the requests; answers them unless a test says nothing answers.
class FakeScreenSaver : public ScreenSaver
{
public:
    int starts = 0;
    bool answers = true;
    std::function<void()> onStart;
    bool start() override
    {
        ++starts;
        if (onStart)
            onStart();
        return answers;
    }
};
