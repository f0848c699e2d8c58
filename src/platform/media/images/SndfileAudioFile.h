#pragma once

#include "platform/media/images/ImageAudioFile.h"

#include <sndfile.h>

// A data file libsndfile decodes (WAV, FLAC, AIFF, Ogg Vorbis and Opus,
// MP3). Reads that follow on from the last one (playing) decode on without
// seeking; any other read seeks, which libsndfile does to the exact frame
// (FLAC through its seek table, then decoding forward).
class SndfileAudioFile : public ImageAudioFile
{
public:
    ~SndfileAudioFile() override;
    SndfileAudioFile(const SndfileAudioFile&) = delete;
    SndfileAudioFile& operator=(const SndfileAudioFile&) = delete;

    // Opens the plain file fd when libsndfile reads it, and then closes fd
    // with itself. Null when it does not, fd left open: with read false
    // when libsndfile cannot read the file's header (so another decoder
    // may), else with the reason it cannot be played, a clause about "the
    // file", in error.
    static std::unique_ptr<SndfileAudioFile> open(int fd, bool& read, std::string& error);

    std::int64_t frames() const override { return m_frames; }
    bool read(std::int64_t frame, std::int64_t count, std::uint8_t* out) override;

private:
    explicit SndfileAudioFile(int fd) : m_fd(fd) {}
    // libsndfile's callbacks for reading the file through m_fd. They keep
    // its descriptor out of libsndfile's hands: sf_open_fd closes it on a
    // failed open even when told not to.
    static sf_count_t lengthOf(void* self);
    static sf_count_t seekFile(sf_count_t offset, int whence, void* self);
    static sf_count_t readFile(void* buffer, sf_count_t count, void* self);
    static sf_count_t tellFile(void* self);

    int m_fd;
    sf_count_t m_offset = 0; // where the next read of m_fd starts
    SNDFILE* m_file = nullptr;
    std::int64_t m_frames = 0;
    std::int64_t m_next = 0;     // the frame the decoder stands on, -1 when unknown
    std::int64_t m_dataEnd = -1; // where the data was found to end, -1 when not met
};
