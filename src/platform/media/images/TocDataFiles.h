#pragma once

#include <string>

// libcdio's cdrdao reader opens the data files a .toc names by the names as
// written, relative to the program's current folder, while a .toc names them
// relative to its own. This makes the copy of a .toc that libcdio is handed:
// each data file is found the way that reader finds it, made absolute
// against the .toc's folder, checked to be a plain file, and written back in
// quotes, so that the reader opens exactly the files that were checked.
// Returns false with the reason (a clause such as "its data file ... is a
// named pipe, not a plain file") in error.
bool copyTocWithAbsoluteDataFiles(const std::string& text, const std::string& folder,
                                  std::string& copy, std::string& error);
