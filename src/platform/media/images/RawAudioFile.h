#pragma once

#include "platform/media/images/ImageAudioFile.h"

// A raw data file: its bytes are the disc's, in little- or big-endian
// sample order. Its length is the file's size when it was opened.
class RawAudioFile : public ImageAudioFile
{
public:
    RawAudioFile(int fd, std::int64_t bytes, bool bigEndian);
    ~RawAudioFile() override;
    RawAudioFile(const RawAudioFile&) = delete;
    RawAudioFile& operator=(const RawAudioFile&) = delete;

    std::int64_t frames() const override { return m_frames; }
    bool read(std::int64_t frame, std::int64_t count, std::uint8_t* out) override;

private:
    int m_fd;
    std::int64_t m_frames;
    bool m_bigEndian;
};
