#pragma once

#include <map>
#include <string>
#include <vector>

// What a cue sheet's FILE lines say, which libcue does not tell: each data
// file's type word, and which file each track's INDEX 01 lies in. libcue
// 2.2 drops the type, and gives a track that follows a FILE line standing
// between another track's INDEX 00 and INDEX 01 (the layout of one file per
// track with the gaps appended) the file before it, so its own answer for a
// track's file cannot be used.
struct CueFileLines
{
    struct File
    {
        std::string name; // as written; relative names are relative to the sheet's folder
        std::string type; // upper case: BINARY, MOTOROLA, WAVE, ...
    };
    std::vector<File> files;
    // Track number -> index into files of the file its INDEX 01 lies in (or,
    // without an INDEX 01, the file in force at its TRACK line).
    std::map<int, int> trackFile;
    // Track number -> index into files of the file its INDEX 00 lies in.
    std::map<int, int> pregapFile;
};

// Scans the FILE, TRACK and INDEX lines. Names may be quoted, so that they
// can hold blanks; keywords ignore letter case.
CueFileLines readCueFileLines(const std::string& cueText);
