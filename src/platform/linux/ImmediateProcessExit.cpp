#include "platform/linux/ImmediateProcessExit.h"

#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLBAY_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLBAY_LEAK_CHECK 1
#endif
#endif

#ifdef QUILLBAY_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

void ImmediateProcessExit::exitNow(int code)
{
    std::fflush(nullptr);
#ifdef QUILLBAY_LEAK_CHECK
    // _exit skips the leak check that sanitizer builds run at a normal end.
    // Run it here, as that check would: with detect_leaks off it does
    // nothing, and a leak ends the process with the sanitizer's exit code.
    __lsan_do_leak_check();
#endif
    // _exit skips static destructors and atexit handlers, which could
    // otherwise run Qt clean-up that sends close events to open windows.
    _exit(code);
}
