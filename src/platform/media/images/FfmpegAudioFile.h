#pragma once

#include "platform/media/images/ImageAudioFile.h"

#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;

// A data file FFmpeg decodes: WavPack, Monkey's Audio, TAK, ALAC and the
// other codecs libsndfile does not read. Reads that follow on from the last
// one decode on; any other read seeks to the nearest seek point at or before
// its frame (for a lossy codec, some way before it), decodes from there and
// drops what comes before, so that every read starts on its exact frame.
class FfmpegAudioFile : public ImageAudioFile
{
public:
    ~FfmpegAudioFile() override;
    FfmpegAudioFile(const FfmpegAudioFile&) = delete;
    FfmpegAudioFile& operator=(const FfmpegAudioFile&) = delete;

    // Opens the plain file fd, read through it only (never reopened by
    // name) and closed with the object. Null with the reason, a clause about
    // "the file", in error when FFmpeg cannot play it as CD audio; fd is
    // then left open.
    static std::unique_ptr<FfmpegAudioFile> open(int fd, std::string& error);

    std::int64_t frames() const override { return m_frames; }
    bool read(std::int64_t frame, std::int64_t count, std::uint8_t* out) override;

private:
    explicit FfmpegAudioFile(int fd) : m_fd(fd) {}
    // FFmpeg's callbacks for reading the file through m_fd.
    static int readFile(void* self, std::uint8_t* buffer, int size);
    static std::int64_t seekFile(void* self, std::int64_t offset, int whence);
    bool setUp(std::string& error);
    // Decodes the next frame of audio into m_pending; false at the end of
    // the data (m_atEnd) or when the file fails.
    bool decodeNext();
    void keepDecoded(std::int64_t start);
    // Makes the next decoded frame the one holding frame, from a seek point
    // at or before it, or from the start of the file.
    bool seekTo(std::int64_t frame);
    bool restartAt(std::int64_t timestamp, std::int64_t knownFrame);
    bool skipTo(std::int64_t frame);
    // The length of a file that records none, found by decoding it to its
    // end; negative when that fails.
    std::int64_t framesByReading();

    int m_fd;
    std::int64_t m_offset = 0; // where the next read of m_fd starts
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_stream = -1;
    int m_rate = 0;
    int m_shift = 0; // right shift of 32-bit samples that hold 16 bits
    bool m_lossy = false;
    std::int64_t m_firstStamp = 0; // the stream's timestamp of frame 0
    std::int64_t m_frames = 0;

    std::vector<std::int16_t> m_pending; // decoded stereo frames, interleaved
    std::int64_t m_pendingStart = -1;    // the file frame of m_pending's first, -1 unknown
    std::size_t m_pendingUsed = 0;       // frames of m_pending handed on
    std::int64_t m_cursor = -1;          // the frame after the last decoded, -1 unknown
    std::int64_t m_next = -1;            // the frame a following read starts on
    bool m_packetWaiting = false;        // m_packet holds what the decoder could not take yet
    bool m_drained = false;              // the decoder has been told the data ended
    bool m_atEnd = false;
};
