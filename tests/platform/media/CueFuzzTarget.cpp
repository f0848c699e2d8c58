// Fuzz target for the cue sheet parser: whatever the bytes, it must not
// crash, must explain every refusal, and what it accepts must be laid out
// without surprise: 1 to 99 tracks, each with an INDEX 01 and INDEX numbers
// going up, every index in a file the sheet names, times no negative
// numbers, and names of UTF-8 text without control characters.
#include "FuzzChecks.h"
#include "platform/media/images/CueSheet.h"

#include <cstdlib>
#include <string>

using fuzzchecks::check;
using fuzzchecks::checkName;
using fuzzchecks::checkNames;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CueSheet sheet;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!parseCueSheet(text, sheet, error)) {
        check(!error.empty());
        checkName(error);
        return 0;
    }
    check(!sheet.tracks.empty() && sheet.tracks.size() <= DiscLayout::MostTracks);
    check(!sheet.files.empty());
    checkNames(sheet.disc);
    for (const CueSheet::File& file : sheet.files) {
        checkName(file.decoded);
        check(file.line >= 1);
    }
    for (const CueSheet::Track& track : sheet.tracks) {
        check(track.number >= 1 && track.number <= 99);
        check(track.sectorBytes >= 2048 && track.sectorBytes % 4 == 0);
        check(track.pregap >= 0 && track.postgap >= 0);
        checkNames(track.names);
        checkName(track.isrc);
        bool start = false;
        int last = -1;
        for (const CueSheet::Index& index : track.indexes) {
            check(index.number > last);
            last = index.number;
            start = start || index.number == 1;
            check(index.file >= 0 && index.file < static_cast<int>(sheet.files.size()));
            check(index.sector >= 0);
            check(index.line >= track.line);
        }
        check(start);
    }
    return 0;
}
