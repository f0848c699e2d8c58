#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

// A search figure beside the floor walk of the same tree: each timed run of
// the figure is followed by one floor walk on the same cores, with the
// benchmark's clock paused, so a shared machine's load falls on both alike.
// report() gives the floor's median as "floor_ms" and the figure's median
// over it as "x_floor" (1.00: as fast as the bare walk; below 1: faster, as
// several cores can be).
class FloorRatio
{
public:
    explicit FloorRatio(std::string root) : m_root(std::move(root)) {}

    template <typename Run> void time(benchmark::State& state, Run run)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        m_figure.push_back(secondsSince(start));
        state.PauseTiming();
        walkFloor();
        state.ResumeTiming();
    }

    // For a figure timed outside a benchmark's loop.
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
