#pragma once

#include "platform/ProcessExit.h"

// Leaves through _exit, after flushing the standard streams.
class ImmediateProcessExit : public ProcessExit
{
public:
    [[noreturn]] void exitNow(int code) override;
};
