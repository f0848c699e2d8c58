#pragma once

#include <string>

// Where a file a cue sheet names is on this machine. Each spelling of the
// name (as written in the sheet's bytes, and converted from the sheet's code
// page to UTF-8, since the file was named in one or the other) is tried in
// turn: as written, relative to the sheet's folder; with `\` read as a
// folder separator (sheets written on Windows) and each part of the path
// matched without regard to letter case (CDDA.BIN for cdda.bin); then its
// last part in the sheet's folder, the same two ways. Empty when none of
// these exists. Of several names differing only in case, the first in name
// order is taken, so that the choice does not depend on the order a folder
// is listed in.
std::string findCueFile(const std::string& sheet, const std::string& name,
                        const std::string& decoded);

// The same for a data file; for a sheet's only data file, the .bin named
// like the sheet stands in when the name is found nowhere.
std::string findCueDataFile(const std::string& sheet, const std::string& name,
                            const std::string& decoded, bool onlyFile);

// The .bin named like the sheet.
std::string binNamedLike(const std::string& sheet);
