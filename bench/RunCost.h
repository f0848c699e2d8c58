#pragma once

#include <chrono>

// What one run cost this process (and the programs it ran and waited for) and
// what the machine took from it meanwhile: its wall-clock and CPU seconds,
// its minor page faults, how often the
// scheduler put it off its core for another task, how long its calling
// thread waited, runnable, for a core (the kernel's schedstat), and the
// steal time of the cores it may use (the hypervisor running something else
// on them). A run that waited or lost time to steal was slowed by the
// machine, not by itself.
struct RunCost
{
    double wall = 0;
    double user = 0;
    double system = 0;
    long minorFaults = 0;
    long involuntarySwitches = 0;
    double ran = 0;    // seconds this thread ran
    double waited = 0; // seconds this thread was runnable but not running
    double stolen = 0; // seconds of steal over the cores this thread may use
    // The processor's cycles and instructions in user and kernel mode, of
    // the thread that first measured a run and of the threads and programs
    // it started since (counted once they ended), when the environment has
    // QUILLBAY_BENCH_CYCLES set; all 0 otherwise, or where the kernel lets
    // this process count none (perf_event_paranoid).
    double userCycles = 0;
    double kernelCycles = 0;
    double userInstructions = 0;
    double kernelInstructions = 0;

    static bool countsCycles();

    double cpu() const { return user + system; }
    // The CPU seconds of this process's other threads and of its programs.
    double othersCpu() const { return cpu() > ran ? cpu() - ran : 0; }

    // The cost of run(), called once.
    template <typename Run> static RunCost of(Run run)
    {
        const RunCost before = now();
        const auto start = std::chrono::steady_clock::now();
        run();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        RunCost cost = now().minus(before);
        cost.wall = wall;
        return cost;
    }

private:
    // The counters so far (wall left 0).
    static RunCost now();
    RunCost minus(const RunCost& before) const;
};
