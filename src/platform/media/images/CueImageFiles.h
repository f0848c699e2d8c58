#pragma once

#include <string>

// Where a cue sheet's FILE name is on this machine. The name as written,
// relative to the sheet's folder; else its last part (a sheet written
// elsewhere may give a foreign or Windows path) in the sheet's folder, first
// exactly and then ignoring letter case (sheets made on Windows say
// CDDA.BIN of cdda.bin); else, for a sheet's only data file, the .bin named
// like the sheet, as libcdio does. Empty when none of these exists.
std::string findCueDataFile(const std::string& sheet, const std::string& name, bool onlyFile);

// The .bin named like the sheet (what libcdio reads for it).
std::string binNamedLike(const std::string& sheet);
