#pragma once

#include <cstdint>
#include <time.h>

// Nanoseconds on a monotonic clock that is cheap to read because it moves
// only at the kernel's tick (every 1 to 10 ms, by its configuration): for a
// question asked many thousand times a second, such as whether a few
// milliseconds have passed, where the precise clock's read would cost more
// than the work between two questions.
inline std::int64_t coarseClockNs()
{
    timespec now{};
#ifdef CLOCK_MONOTONIC_COARSE
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
#else
    clock_gettime(CLOCK_MONOTONIC, &now);
#endif
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}
