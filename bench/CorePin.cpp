/*
 * Narrows the calling thread's affinity mask on construction and restores the saved one on
 * destruction, so nested pins must end in reverse order.
 */
#include "CorePin.h"

namespace {

std::vector<int> allowedCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<int> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            cores.push_back(cpu);
    }
    return cores;
}

} // namespace

CorePin::CorePin(int count)
{
    CPU_ZERO(&m_before);
    sched_getaffinity(0, sizeof m_before, &m_before);
    const std::vector<int> cores = allowedCores();
    cpu_set_t set;
    CPU_ZERO(&set);
    // A count above the allowed cores pins to all of them.
    for (int i = 0; i < count && i < static_cast<int>(cores.size()); ++i)
        CPU_SET(cores[i], &set);
    sched_setaffinity(0, sizeof set, &set);
}

CorePin::~CorePin()
{
    sched_setaffinity(0, sizeof m_before, &m_before);
}

std::vector<int> CorePin::counts()
{
    // Reads the current mask, so a live pin shrinks the result: 8 cores give {1, 2, 8}, 2 give {1,
    // 2}.
    const int all = static_cast<int>(allowedCores().size());
    std::vector<int> counts{1};
    if (all >= 2)
        counts.push_back(2);
    if (all > 2)
        counts.push_back(all);
    return counts;
}
