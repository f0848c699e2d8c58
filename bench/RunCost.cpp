#include "RunCost.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <linux/perf_event.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The seconds this thread has run and has waited on a run queue, from its
// schedstat line: nanoseconds on the core, nanoseconds waiting, timeslices.
std::pair<double, double> ranAndWaited()
{
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    const bool read = file && std::fscanf(file, "%llu %llu", &running, &waiting) == 2;
    if (file)
        std::fclose(file);
    if (!read)
        return {0, 0};
    return {static_cast<double>(running) / 1e9, static_cast<double>(waiting) / 1e9};
}

// The steal time of the cores this thread may use, from /proc/stat's lines
// "cpuN user nice system idle iowait irq softirq steal ...", in clock ticks.
double stolenSeconds()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::FILE* file = std::fopen("/proc/stat", "r");
    if (!file)
        return 0;
    char line[512];
    unsigned long long ticks = 0;
    while (std::fgets(line, sizeof line, file)) {
        int cpu = -1;
        unsigned long long field[8] = {};
        if (std::strncmp(line, "cpu", 3) != 0 || line[3] < '0' || line[3] > '9')
            continue;
        if (std::sscanf(line + 3, "%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &field[0],
                        &field[1], &field[2], &field[3], &field[4], &field[5], &field[6],
                        &field[7]) == 9 &&
            cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &allowed))
            ticks += field[7];
    }
    std::fclose(file);
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Counters of cycles and instructions, user and kernel mode apart, opened
// once on the first thread that asks and inherited by what it starts after.
class Counters
{
public:
    Counters()
    {
        const std::array<std::pair<std::uint64_t, bool>, 4> kinds{{
            {PERF_COUNT_HW_CPU_CYCLES, true},
            {PERF_COUNT_HW_CPU_CYCLES, false},
            {PERF_COUNT_HW_INSTRUCTIONS, true},
            {PERF_COUNT_HW_INSTRUCTIONS, false},
        }};
        // Counting slows the search on a virtual machine (1.14x the floor
        // became 1.28x here, likely as the hypervisor traps the counters'
        // reprogramming at every switch of threads), so it is asked for
        // apart.
        m_open = std::getenv("QUILLBAY_BENCH_CYCLES") != nullptr;
        for (std::size_t i = 0; m_open && i < kinds.size(); ++i) {
            perf_event_attr attr{};
            attr.size = sizeof attr;
            attr.type = PERF_TYPE_HARDWARE;
            attr.config = kinds[i].first;
            attr.exclude_kernel = kinds[i].second;
            attr.exclude_user = !kinds[i].second;
            attr.exclude_hv = 1;
            attr.inherit = 1;
            m_fds[i] = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
            m_open = m_open && m_fds[i] >= 0;
        }
    }
    ~Counters()
    {
        for (const int fd : m_fds) {
            if (fd >= 0)
                close(fd);
        }
    }
    Counters(const Counters&) = delete;
    Counters& operator=(const Counters&) = delete;

    bool open() const { return m_open; }
    // User cycles, kernel cycles, user instructions, kernel instructions.
    std::array<double, 4> read() const
    {
        std::array<double, 4> values{};
        for (std::size_t i = 0; m_open && i < m_fds.size(); ++i) {
            std::uint64_t value = 0;
            if (::read(m_fds[i], &value, sizeof value) == sizeof value)
                values[i] = static_cast<double>(value);
        }
        return values;
    }

private:
    std::array<int, 4> m_fds{-1, -1, -1, -1};
    bool m_open = true;
};

const Counters& counters()
{
    static const Counters opened;
    return opened;
}

} // namespace

bool RunCost::countsCycles()
{
    return counters().open();
}

RunCost RunCost::now()
{
    // The programs it ran count too: a tool a run starts and waits for.
    RunCost cost;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        cost.user += seconds(usage.ru_utime);
        cost.system += seconds(usage.ru_stime);
        cost.minorFaults += usage.ru_minflt;
        cost.involuntarySwitches += usage.ru_nivcsw;
    }
    std::tie(cost.ran, cost.waited) = ranAndWaited();
    cost.stolen = stolenSeconds();
    const std::array<double, 4> counted = counters().read();
    cost.userCycles = counted[0];
    cost.kernelCycles = counted[1];
    cost.userInstructions = counted[2];
    cost.kernelInstructions = counted[3];
    return cost;
}

RunCost RunCost::minus(const RunCost& before) const
{
    RunCost cost;
    cost.user = user - before.user;
    cost.system = system - before.system;
    cost.minorFaults = minorFaults - before.minorFaults;
    cost.involuntarySwitches = involuntarySwitches - before.involuntarySwitches;
    cost.ran = ran - before.ran;
    cost.waited = waited - before.waited;
    cost.stolen = stolen - before.stolen;
    cost.userCycles = userCycles - before.userCycles;
    cost.kernelCycles = kernelCycles - before.kernelCycles;
    cost.userInstructions = userInstructions - before.userInstructions;
    cost.kernelInstructions = kernelInstructions - before.kernelInstructions;
    return cost;
}
