// Fuzz target for the cdrdao table of contents parser: whatever the text,
// it must not crash, must explain every refusal, and what it accepts must
// be a disc: 1 to 99 tracks, each with data, lengths that are no negative
// numbers, and names of UTF-8 text without control characters.
#include "FuzzChecks.h"
#include "platform/media/images/TocSheet.h"

#include <cstdlib>
#include <string_view>

using fuzzchecks::check;
using fuzzchecks::checkNames;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TocSheet sheet;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!parseTocSheet(text, sheet, error)) {
        check(!error.empty());
        return 0;
    }
    check(!sheet.tracks.empty() &&
          sheet.tracks.size() <= static_cast<std::size_t>(DiscLayout::MostTracks));
    checkNames(sheet.disc);
    for (const TocSheet::Track& track : sheet.tracks) {
        check(!track.pieces.empty());
        check(track.start >= 0 ||
              (track.start == TocSheet::NoLength && track.startPieces <= track.pieces.size()));
        check(track.sectorBytes > 0);
        checkNames(track.names);
        for (const TocSheet::Piece& piece : track.pieces) {
            check(piece.start >= 0 && piece.byteOffset >= 0);
            check(piece.length >= 0 || (piece.length == TocSheet::NoLength && !piece.file.empty()));
            check(piece.line >= 1);
        }
    }
    return 0;
}
