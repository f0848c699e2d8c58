#include "FloorRatio.h"

#include "FloorWalk.h"

#include <algorithm>

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

void FloorRatio::add(double figureSeconds)
{
    m_figure.push_back(figureSeconds);
}

void FloorRatio::walkFloor()
{
    const auto start = std::chrono::steady_clock::now();
    const std::size_t names = floorWalk(m_root.c_str());
    m_floor.push_back(secondsSince(start));
    m_unreadable = m_unreadable || names == 0;
}

void FloorRatio::report(benchmark::State& state, const std::string& prefix) const
{
    if (m_unreadable)
        return state.SkipWithError("the floor walk cannot read the tree");
    if (m_figure.empty())
        return;
    if (m_floor.size() != m_figure.size() + 1)
        return state.SkipWithError("the runs and the floor walks do not alternate");
    std::vector<double> ratios;
    for (std::size_t i = 0; i < m_figure.size(); ++i) {
        const double floor = (m_floor[i] + m_floor[i + 1]) / 2;
        if (floor <= 0)
            return;
        ratios.push_back(m_figure[i] / floor);
    }
    state.counters[prefix + "floor_ms"] = median(m_floor) * 1e3;
    state.counters[prefix + "x_floor"] = median(ratios);
}

double FloorRatio::secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
