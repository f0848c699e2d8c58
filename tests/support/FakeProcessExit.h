#pragma once

#include "platform/ProcessExit.h"

#include <optional>
#include <vector>

// Records the exit instead of leaving the test.
class FakeProcessExit : public ProcessExit
{
public:
    std::optional<int> exitCode; // the last one
    std::vector<int> exits;      // every one, in order
    void exitNow(int code) override
    {
        exitCode = code;
        exits.push_back(code);
    }
};
