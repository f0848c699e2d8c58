#pragma once

#include <cstddef>

// Counts the calls to malloc, calloc and realloc this process makes (operator
// new goes through malloc), for benchmarks that give allocations per unit of
// work as a figure. Sanitizer builds keep their own allocator: there nothing
// is counted and counting() is false.
namespace allocationcount {

bool counting();
std::size_t sinceStart();

} // namespace allocationcount
