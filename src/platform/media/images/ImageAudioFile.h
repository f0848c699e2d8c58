#pragma once

#include "platform/media/images/DiscLayout.h"

#include <cstdint>
#include <memory>
#include <string>

// One data file of a disc image, read as CD audio: 16-bit little-endian
// stereo sample frames at 44.1 kHz, 4 bytes a frame. A raw file's bytes are
// given as they are (a data track's sectors too); a decoded file is decoded
// by libsndfile.
class ImageAudioFile
{
public:
    virtual ~ImageAudioFile() = default;

    // The length in sample frames.
    virtual std::int64_t frames() const = 0;
    // Reads count frames from frame into out (count * 4 bytes); frames past
    // the end of the file read as silence. False when the file fails.
    virtual bool read(std::int64_t frame, std::int64_t count, std::uint8_t* out) = 0;

    // Opens path as type. Files that are no plain files, and audio that is
    // not 44,100 Hz 16-bit stereo, fail with the reason, a short clause
    // about "the file", in error.
    static std::unique_ptr<ImageAudioFile> open(const std::string& path, DiscLayout::FileType type,
                                                std::string& error);
};
