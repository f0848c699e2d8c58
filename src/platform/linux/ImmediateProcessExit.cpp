#include "platform/linux/ImmediateProcessExit.h"

#include <cstdio>
#include <unistd.h>

void ImmediateProcessExit::exitNow(int code)
{
    std::fflush(nullptr);
    // _exit skips static destructors and atexit handlers, which could
    // otherwise run Qt clean-up that sends close events to open windows.
    _exit(code);
}
