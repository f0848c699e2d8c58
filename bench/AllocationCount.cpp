/*
 * Replaces malloc, calloc and realloc for the whole process with versions that bump one shared
 * counter, read by sinceStart(), and then forward to glibc; free stays glibc's, since the blocks
 * are its own.
 */
#include "AllocationCount.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

namespace allocationcount {

bool counting()
{
    return false;
}

std::size_t sinceStart()
{
    return 0;
}

} // namespace allocationcount

#else

namespace {

// Constant-initialized, so allocations made before main are counted too.
std::atomic<std::size_t> calls{0};

} // namespace

// glibc's own entry points, which these forward to after counting.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

extern "C" void* malloc(std::size_t size)
{
    // Relaxed order is enough: only the total matters, and no other data depends on it.
    calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size)
{
    calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}

namespace allocationcount {

bool counting()
{
    return true;
}

std::size_t sinceStart()
{
    return calls.load(std::memory_order_relaxed);
}

} // namespace allocationcount

#endif
