#pragma once

#include <string>
#include <vector>

// The data file names that the FILE lines of a cue sheet give, in order, as
// written (relative names are relative to the cue sheet's folder). Names may
// be quoted, so that they can hold blanks; the keyword ignores letter case.
std::vector<std::string> cueDataFiles(const std::string& cueText);
