#pragma once

#include "platform/media/device/CdDrive.h"
#include "platform/media/images/DiscLayout.h"

#include <cstddef>
#include <string>
#include <vector>

// A cue sheet as parsed by libcue, with what libcue leaves out filled in from
// the sheet's FILE lines. Times are in sectors (1/75 s) within a data file.
struct CueSheet
{
    using FileType = DiscLayout::FileType;
    struct File
    {
        std::string name;
        FileType type = FileType::Binary;
    };
    struct Track
    {
        int number = 0;
        int file = 0; // index into files of the file holding INDEX 01
        bool audio = true;
        bool rawSectors = true; // 2352-byte sectors (all audio, MODE1/2352, MODE2/2352)
        long index0 = -1;       // INDEX 00 in index0File, -1 when there is none
        int index0File = 0;
        long index1 = 0;
        long pregap = 0;  // PREGAP: silence before the track, in no file
        long postgap = 0; // POSTGAP: silence after it
        CdText text;
    };
    std::vector<File> files;
    std::vector<Track> tracks;
    CdText disc;
    std::string cdTextFile; // CDTEXTFILE as written, empty when none
};

// The longest cue sheet read: a real one is a few kilobytes, and a huge file
// named like a sheet is not read whole.
constexpr std::size_t LongestCueSheet = 1 << 20;

// Reads the sheet at path, a plain file opened without blocking. On failure
// returns false with what is wrong, a short clause, in error: why the file
// cannot be read, or that the sheet is empty.
bool readCueSheetText(const std::string& path, std::string& text, std::string& error);

// Parses a sheet. On failure returns false with what is wrong, a short
// clause, in error.
bool parseCueSheet(const std::string& text, CueSheet& sheet, std::string& error);
