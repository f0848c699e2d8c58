#pragma once

#include "platform/media/images/DiscLayout.h"

#include <string>

// Reads the cdrdao table of contents at path, opens the data files it
// names (beside it, or where an absolute name points), and lays out the
// disc it describes: each track's files and silences in order, INDEX 01
// where its START is. On failure returns false with what is wrong, a short
// clause led by the line for faults of the text, in error.
bool readTocImage(const std::string& path, DiscLayout& layout, std::string& error);
