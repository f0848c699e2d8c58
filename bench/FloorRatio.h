#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

// A search figure beside the floor walk of the same tree: the timed runs of
// the figure alternate with floor walks on the same cores, one before the
// first run and one after each, with the benchmark's clock paused. Each run
// is set against the mean of the floor walks on either side of it, so that a
// shared machine's load, which comes and goes, falls on both sides of the
// ratio alike. report() gives the floor's median as "floor_ms" and the
// median of the runs' ratios as "x_floor" (1.00: as fast as the bare walk;
// below 1: faster, as several cores can be).
class FloorRatio
{
public:
    explicit FloorRatio(std::string root) : m_root(std::move(root)) {}

    template <typename Run> void time(benchmark::State& state, Run run)
    {
        state.PauseTiming();
        if (m_floor.empty())
            walkFloor();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        run();
        m_figure.push_back(secondsSince(start));
        state.PauseTiming();
        walkFloor();
        state.ResumeTiming();
    }

    // For a figure timed outside a benchmark's loop: walkFloor() before the
    // first add() and after each.
    void add(double figureSeconds);
    void walkFloor();
    void report(benchmark::State& state, const std::string& prefix = "") const;

private:
    static double secondsSince(std::chrono::steady_clock::time_point start);

    std::string m_root;
    std::vector<double> m_figure;
    std::vector<double> m_floor;
    bool m_unreadable = false; // a floor walk could not open the tree
};
