#pragma once

#include "platform/media/images/DiscLayout.h"

#include <cstdint>
#include <memory>
#include <string>

// One data file of a disc image, read as CD audio: 16-bit little-endian
// stereo sample frames at 44.1 kHz, 4 bytes a frame. A raw file's bytes are
// given as they are (a data track's sectors too); a decoded file is decoded
// by libsndfile where it reads the file (WAV, FLAC, AIFF, Ogg, MP3), else
// by FFmpeg (WavPack, Monkey's Audio, TAK, ALAC and the rest).
class ImageAudioFile
{
public:
    static constexpr std::int64_t FrameBytes = 4;
    // The longest decoded file played: anything longer than a disc cannot
    // be one, and a file that records no length is read no further.
    static constexpr std::int64_t LongestFrames =
        std::int64_t{DiscLayout::MostSectors} * CdDrive::SectorFrames;

    virtual ~ImageAudioFile() = default;

    // The length in sample frames, as the file records it (or as reading it
    // to its end found, when it records none).
    virtual std::int64_t frames() const = 0;
    // Reads count frames from frame into out (count * 4 bytes); frames past
    // frames() read as silence. False when the file fails; endsEarly() then
    // says whether that is because its data ends before frames().
    virtual bool read(std::int64_t frame, std::int64_t count, std::uint8_t* out) = 0;

    // After a failed read that met the end of the file's data before the
    // length it claims: a clause about the file, "is shorter than it
    // claims: it ends at 01:20:33 of its 03:00:00"; empty otherwise.
    const std::string& endsEarly() const { return m_endsEarly; }

    // Opens path as type. Files that are no plain files, decoded files that
    // last longer than a disc (a raw file's length is the layout's to
    // bound), and audio that is not 44,100 Hz 16-bit stereo, fail with the
    // reason, a short clause about "the file", in error.
    static std::unique_ptr<ImageAudioFile> open(const std::string& path, DiscLayout::FileType type,
                                                std::string& error);

protected:
    // Notes that the data ends at frame, short of frames(), and returns
    // false for the read that found it.
    bool endedAt(std::int64_t frame);
    void clearFailure() { m_endsEarly.clear(); }

private:
    std::string m_endsEarly;
};
