#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Gives the heap's free memory back to the system. As blocks are freed, the
// C library gives back only what becomes free at the very top of the heap;
// memory freed below a block still in use stays resident until asked for,
// such as a search's results after a Reset, which would otherwise leave the
// process as large as the search made it. It takes a few milliseconds, so it
// suits a user's command, not a loop.
inline void giveBackFreeHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
