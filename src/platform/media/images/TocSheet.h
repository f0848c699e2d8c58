#pragma once

#include "platform/media/device/CdDrive.h"
#include "platform/media/images/DiscLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A cdrdao table of contents (.toc) as written: its tracks, each made of
// pieces of data files and silences in the order the disc plays them, and
// the names of its CD_TEXT blocks. Times are in sample frames (1/44100 s,
// 588 to a sector), the unit cdrdao counts audio in.
struct TocSheet
{
    static constexpr std::int64_t NoLength = -1;

    // Names in UTF-8; empty when unknown.
    using Names = DiscLayout::Names;

    struct Piece
    {
        std::string file;               // as written; empty for SILENCE, ZERO and PREGAP
        std::int64_t byteOffset = 0;    // "#offset": where the samples begin in the file
        std::int64_t start = 0;         // frames into the file's samples
        std::int64_t length = NoLength; // frames; NoLength: to the end of the file
        // A DATAFILE, or a FILE of a data track, whose length is counted in
        // the track's own sectors rather than in audio frames.
        bool dataFile = false;
        int line = 0;
    };
    struct Track
    {
        int line = 0;
        bool audio = true;
        int sectorBytes = static_cast<int>(CdDrive::SectorBytes); // in its data files
        bool copyPermitted = false;
        bool preEmphasis = false;
        bool fourChannels = false;
        std::string isrc;
        std::vector<Piece> pieces;
        // START: where INDEX 01 falls, frames into the track; NoLength for a
        // START without a time after a piece that runs to the end of its
        // file, which falls after the first startPieces pieces.
        std::int64_t start = 0;
        std::size_t startPieces = 0;
        std::vector<std::int64_t> indexes; // INDEX 02, 03, ... frames after START
        Names names;
    };
    enum class DiscType
    {
        Audio, // CD_DA
        Data,  // CD_ROM
        Xa,    // CD_ROM_XA
        Interactive
    };
    DiscType type = DiscType::Audio;
    std::string catalog;
    Names disc;
    std::vector<Track> tracks;
};

// Parses the text of a .toc. On failure returns false with what is wrong in
// error, led by the line it is on ("line 14: ...").
bool parseTocSheet(std::string_view text, TocSheet& sheet, std::string& error);
