#pragma once

#include "platform/media/images/DiscLayout.h"

#include <cstddef>
#include <string>
#include <vector>

// A cue sheet as written, parsed once: its FILE lines, its tracks with their
// INDEX points and gaps, and its names, each with the line it came from so
// that every message about it can name that line. Times are in sectors
// (1/75 s) within a data file; names are in UTF-8.
struct CueSheet
{
    using FileType = DiscLayout::FileType;

    struct File
    {
        std::string
            name; // as written, in the sheet's own bytes; empty for the bin named like the sheet
        std::string decoded; // the name converted from the sheet's code page to UTF-8
        FileType type = FileType::Binary;
        int line = 0;
    };
    struct Index
    {
        int number = 0; // 0 for INDEX 00, 1 for INDEX 01, ...
        int file = 0;   // index into files
        long sector = 0;
        int line = 0;
    };
    struct Track
    {
        int number = 0;   // as written
        std::string mode; // as written, in upper case: AUDIO, MODE1/2352, CDG, ...
        bool audio = true;
        int sectorBytes = 2352;     // bytes a sector of the track takes in a raw file
        std::vector<Index> indexes; // in the order written, INDEX 00 (if any) first
        long pregap = 0;            // PREGAP: silence before the track, in no file
        long postgap = 0;           // POSTGAP: silence after it
        std::string isrc;
        bool copyPermitted = false;
        bool preEmphasis = false;
        bool fourChannel = false;
        bool serialCopy = false;
        DiscLayout::Names names;
        int line = 0; // of the TRACK line
    };
    std::vector<File> files;
    std::vector<Track> tracks;
    DiscLayout::Names disc;
    std::string catalog;
    File cdTextFile; // CDTEXTFILE, its name empty when there is none
};

// The longest cue sheet read: a real one is a few kilobytes, and a huge file
// named like a sheet is not read whole.
constexpr std::size_t LongestCueSheet = 1 << 20;

// Reads the sheet at path, a plain file opened without blocking. On failure
// returns false with what is wrong, a short clause, in error: why the file
// cannot be read, or that the sheet is empty.
bool readCueSheetText(const std::string& path, std::string& text, std::string& error);

// Parses a sheet's text, whatever its line endings, letter case, byte order
// mark or code page; unknown keywords and REM lines are skipped. On failure
// returns false with what is wrong in error, starting "line N: " where a
// line is to blame.
bool parseCueSheet(const std::string& text, CueSheet& sheet, std::string& error);
