#pragma once

#include <QRect>
#include <vector>

// The order in which a reader meets controls placed at these rectangles (in
// one parent's coordinates): top to bottom, then left to right. A control
// comes after every control wholly above it that shares some of its columns,
// and after every control wholly to its left that shares some of its rows.
// Where these leave the order open (controls side by side in two columns,
// say), the given order stands, so a window keeps its groups together.
// Returns the indices of places in reading order.
std::vector<std::size_t> readingOrder(const std::vector<QRect>& places);

// The order of items ranked by their place in the tab order (lower first),
// the given order deciding between equal ranks.
std::vector<std::size_t> tabOrder(const std::vector<int>& ranks);
