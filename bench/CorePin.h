#pragma once

#include <sched.h>
#include <vector>

// Keeps this thread on the first `count` of the cores it may use, until
// destroyed; the threads and programs it starts meanwhile inherit that, and
// the read-ahead counts it for its default number of workers.
class CorePin
{
public:
    explicit CorePin(int count);
    ~CorePin();
    CorePin(const CorePin&) = delete;
    CorePin& operator=(const CorePin&) = delete;

    // The core counts the search is measured on: one, two and every core
    // this thread may use (fewer where it may use fewer).
    static std::vector<int> counts();

private:
    cpu_set_t m_before;
};
