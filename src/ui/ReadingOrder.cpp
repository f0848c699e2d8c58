#include "ui/ReadingOrder.h"

#include <algorithm>
#include <numeric>

namespace {

bool overlap(int start, int length, int otherStart, int otherLength)
{
    return start < otherStart + otherLength && otherStart < start + length;
}

// Whether a reader meets a before b whatever else is on the window.
bool readBefore(const QRect& a, const QRect& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const bool above = a.y() + a.height() <= b.y();
    const bool left = a.x() + a.width() <= b.x();
    return (above && overlap(a.x(), a.width(), b.x(), b.width())) ||
           (left && overlap(a.y(), a.height(), b.y(), b.height()));
}

} // namespace

std::vector<std::size_t> readingOrder(const std::vector<QRect>& places)
{
    // Each step takes the first control in the given order that nothing
    // still waiting must precede; should the rules ever form a loop, the
    // first one waiting breaks it.
    const std::size_t n = places.size();
    std::vector<std::size_t> order;
    std::vector<bool> placed(n, false);
    while (order.size() < n) {
        std::size_t next = n;
        std::size_t firstWaiting = n;
        for (std::size_t i = 0; i < n && next == n; ++i) {
            if (placed[i])
                continue;
            if (firstWaiting == n)
                firstWaiting = i;
            bool free = true;
            for (std::size_t j = 0; j < n && free; ++j)
                free = placed[j] || j == i || !readBefore(places[j], places[i]);
            if (free)
                next = i;
        }
        if (next == n)
            next = firstWaiting;
        placed[next] = true;
        order.push_back(next);
    }
    return order;
}

std::vector<std::size_t> tabOrder(const std::vector<int>& ranks)
{
    std::vector<std::size_t> order(ranks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
    return order;
}
