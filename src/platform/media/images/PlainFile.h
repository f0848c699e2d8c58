#pragma once

#include <cstddef>
#include <string>

// Opening a file that a disc image names, without ever blocking: a named
// pipe, a device or a socket put where a sheet or its data is expected would
// otherwise hold the opening thread (and so the program's start-up) for
// ever inside open() or read(). Every file the image code hands to libcdio or
// reads itself goes through here first.
namespace plainfile {

// Opens path for reading with O_NONBLOCK and keeps the descriptor only when
// it is a regular file. Returns the descriptor, or -1 with what is wrong, a
// short clause such as "is a named pipe, not a plain file", in problem.
int open(const std::string& path, std::string& problem);

// Whether path is, right now, a regular file that can be opened for reading.
bool check(const std::string& path, std::string& problem);

// Whether anything (a file, or a drive's device node) stands at path, links
// followed; if not, problem says why: "does not exist", "is a loop of
// symbolic links", or "cannot be reached: " and the system's reason.
bool reachable(const std::string& path, std::string& problem);

// Reads the whole of a regular file of at most maxBytes into text.
bool read(const std::string& path, std::size_t maxBytes, std::string& text, std::string& problem);

} // namespace plainfile
