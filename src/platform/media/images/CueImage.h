#pragma once

#include "platform/media/images/DiscLayout.h"

#include <string>

// Reads the cue sheet at path, finds and opens the data files it names, and
// lays them out as the disc a burner would write from the sheet. On failure
// returns false with what is wrong, a short clause, in error.
bool readCueImage(const std::string& path, DiscLayout& layout, std::string& error);
