// Fuzz target for the Nero image chunk reader: the input is the whole
// image. Whatever its bytes, the reader must not crash or loop, must read
// nothing outside the file, must explain every refusal, and what it accepts
// must lie inside the file: each track's offsets in order and before the
// chunks, its sectors whole, and the tracks one after the other on a disc
// no longer than a CD.
#include "FuzzChecks.h"
#include "platform/media/images/DiscLayout.h"
#include "platform/media/images/NeroChunks.h"

#include <cstdlib>
#include <cstring>

using fuzzchecks::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto read = [data, size](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
        check(offset <= size && count <= size - offset);
        std::memcpy(out, data + offset, count);
        return true;
    };
    NeroChunks image;
    std::string error;
    if (!parseNeroChunks(size, read, image, error)) {
        check(!error.empty());
        return 0;
    }
    check(!image.tracks.empty() &&
          image.tracks.size() <= static_cast<std::size_t>(DiscLayout::MostTracks));
    int end = 0;
    for (const NeroChunks::Track& track : image.tracks) {
        check(track.pregapOffset <= track.dataOffset && track.dataOffset < track.endOffset);
        check(track.endOffset <= size);
        check(track.sectorBytes > 0 &&
              (track.endOffset - track.dataOffset) % track.sectorBytes == 0);
        check(track.start >= end);
        end = track.start +
              static_cast<int>((track.endOffset - track.dataOffset) / track.sectorBytes);
    }
    check(image.leadOut == end && end <= DiscLayout::MostSectors);
    check(image.cdTextPacks.size() < size);
    return 0;
}
