#pragma once

#include <string>
#include <vector>

// One line of a mountinfo table, its fields as libmount gives them (the
// kernel's escapes of blanks, line breaks and other bytes undone); a field
// the line lacks is empty.
struct MountInfoEntry
{
    std::string target;
    std::string source;
    std::string fsType;
};

// The mounts of the mountinfo file at path (/proc/self/mountinfo or one
// like it), in the table's order, as libmount parses it; a line it cannot
// parse is skipped, the rest of the table counts. False when the file
// cannot be read.
//
// Declared here once and defined twice: MountInfo.cpp calls libmount in the
// process (qb_platform_linux, what tests and benchmarks link),
// LoadedMountInfo.cpp goes through the mounts module (qb_platform_linux_lazy,
// what the program links), loaded the first time mounts are read, so that
// libmount and the libraries it needs are not loaded at the program's start.
bool readMountInfo(const std::string& path, std::vector<MountInfoEntry>& mounts);
