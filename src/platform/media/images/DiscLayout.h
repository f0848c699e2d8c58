#pragma once

#include "platform/media/device/CdDrive.h"
#include "platform/media/images/CueSheet.h"

#include <cstdint>
#include <string>
#include <vector>

// Where each sector of a disc made from a cue sheet comes from: its data
// files one after the other from their first sector, with PREGAP and
// POSTGAP silence put in, so that the table of contents is the one a disc
// burnt from the sheet would have (a track starts at its INDEX 01; an
// INDEX 00 gap belongs to the track before it, as on a disc).
struct DiscLayout
{
    struct Piece
    {
        int discStart = 0;
        int sectors = 0;
        int file = -1; // index into the sheet's files; -1 for silence
        std::int64_t fileFrame = 0;
    };
    CdToc toc;
    std::vector<Piece> pieces; // in disc order, without holes
};

// Lays out sheet, whose files hold fileSectors[i] sectors each. On failure
// returns false with what is wrong, a short clause, in error.
bool layOutDisc(const CueSheet& sheet, const std::vector<int>& fileSectors, DiscLayout& layout,
                std::string& error);
