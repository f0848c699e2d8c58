#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Walks the tree at root the cheapest way there is and returns the number
   of names in it (0 when root cannot be opened). */
size_t floorWalk(const char* root);

#ifdef __cplusplus
}
#endif
