#define _GNU_SOURCE
#include "FloorWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

/* The least any walk of a tree costs: on one thread, every folder opened
   through its parent's descriptor and read with getdents64, nothing stored
   and nothing matched. The search's figures are given as ratios to this. */

static size_t walkOpened(int fd)
{
    /* On the stack, as a walk that allocates nothing would; each level of
       the tree has its own. */
    _Alignas(struct dirent64) char buffer[32768];
    size_t names = 0;
    for (;;) {
        const ssize_t got = getdents64(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const struct dirent64* entry = (const struct dirent64*)(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            ++names;
            if (entry->d_type == DT_DIR) {
                const int below = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (below >= 0)
                    names += walkOpened(below);
            }
        }
    }
    close(fd);
    return names;
}

size_t floorWalk(const char* root)
{
    const int fd = open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? 0 : walkOpened(fd);
}
