#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the chunks at the end of a Nero image (.nrg) say of the disc in it:
// where each track's sectors lie in the file and where it starts on the
// disc. Every offset and length has been checked against the file.
struct NeroChunks
{
    struct Track
    {
        bool audio = true;
        int sectorBytes = 2352;
        // Byte offsets in the image: the track's pregap (INDEX 00), its
        // INDEX 01, and the end of its data.
        std::uint64_t pregapOffset = 0;
        std::uint64_t dataOffset = 0;
        std::uint64_t endOffset = 0;
        int start = 0; // the sector of INDEX 01 on the disc, track 1's at 0
        std::string isrc;
    };
    std::vector<Track> tracks;
    int leadOut = 0;
    std::string catalog;
    std::string cdTextPacks; // the CDTX chunk: 18-byte CD-Text packs, empty when none
};

// Reads size bytes at offset of the image into out; false when it cannot.
using NeroBytes = std::function<bool(std::uint64_t offset, std::size_t size, std::uint8_t* out)>;

// Reads the chunks of an image of fileSize bytes. On failure returns false
// with what is wrong, a clause about the image ("it is damaged: its CUEX
// chunk runs past the end of the file"), in error.
bool parseNeroChunks(std::uint64_t fileSize, const NeroBytes& read, NeroChunks& image,
                     std::string& error);
