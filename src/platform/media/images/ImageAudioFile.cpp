#include "platform/media/images/ImageAudioFile.h"

#include "platform/media/images/PlainFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t FrameBytes = 4;

class RawAudioFile : public ImageAudioFile
{
public:
    RawAudioFile(int fd, std::int64_t bytes, bool bigEndian)
        : m_fd(fd), m_frames(bytes / FrameBytes), m_bigEndian(bigEndian)
    {
    }
    ~RawAudioFile() override { ::close(m_fd); }

    std::int64_t frames() const override { return m_frames; }

    bool read(std::int64_t frame, std::int64_t count, std::uint8_t* out) override
    {
        const std::int64_t inFile = std::clamp<std::int64_t>(m_frames - frame, 0, count);
        std::size_t want = static_cast<std::size_t>(inFile * FrameBytes);
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n =
                ::pread(m_fd, out + got, want - got, static_cast<off_t>(frame * FrameBytes + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += static_cast<std::size_t>(n);
        }
        if (m_bigEndian)
            for (std::size_t i = 0; i + 1 < got; i += 2)
                std::swap(out[i], out[i + 1]);
        std::memset(out + got, 0, static_cast<std::size_t>(count * FrameBytes) - got);
        return true;
    }

private:
    int m_fd;
    std::int64_t m_frames;
    bool m_bigEndian;
};

// Decoded audio. Reads that follow on from the last one (playing) decode on
// without seeking; any other read seeks, which libsndfile does to the exact
// frame (FLAC through its seek table, then decoding forward).
class DecodedAudioFile : public ImageAudioFile
{
public:
    DecodedAudioFile(SNDFILE* file, std::int64_t frames) : m_file(file), m_frames(frames) {}
    ~DecodedAudioFile() override { sf_close(m_file); }

    std::int64_t frames() const override { return m_frames; }

    bool read(std::int64_t frame, std::int64_t count, std::uint8_t* out) override
    {
        const std::int64_t inFile = std::clamp<std::int64_t>(m_frames - frame, 0, count);
        if (inFile > 0 && frame != m_next) {
            if (sf_seek(m_file, frame, SEEK_SET) != frame) {
                m_next = -1;
                return false;
            }
            m_next = frame;
        }
        std::int64_t got = 0;
        static_assert(std::endian::native == std::endian::little,
                      "decoded samples are handed on in the host's byte order");
        while (got < inFile) {
            const sf_count_t n = sf_readf_short(
                m_file, reinterpret_cast<short*>(out + got * FrameBytes), inFile - got);
            if (n <= 0)
                break;
            got += n;
        }
        m_next = frame + got;
        std::memset(out + got * FrameBytes, 0,
                    static_cast<std::size_t>((count - got) * FrameBytes));
        return got == inFile;
    }

private:
    SNDFILE* m_file;
    std::int64_t m_frames;
    std::int64_t m_next = 0;
};

// Why a decoded file cannot be played as CD audio, or empty when it can.
std::string whyNotCdAudio(const SF_INFO& info)
{
    const char* const need = "; only 44,100 Hz 16-bit stereo audio can be played";
    if (info.samplerate != 44100)
        return "is sampled at " + std::to_string(info.samplerate) + " Hz" + need;
    if (info.channels != 2)
        return (info.channels == 1 ? std::string("is mono")
                                   : "has " + std::to_string(info.channels) + " channels") +
               need;
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_III:
        return {};
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return std::string("holds 8-bit samples") + need;
    case SF_FORMAT_PCM_24:
        return std::string("holds 24-bit samples") + need;
    case SF_FORMAT_PCM_32:
        return std::string("holds 32-bit samples") + need;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return std::string("holds floating-point samples") + need;
    default:
        return std::string("holds samples of a kind other than 16-bit") + need;
    }
}

} // namespace

std::unique_ptr<ImageAudioFile> ImageAudioFile::open(const std::string& path,
                                                     DiscLayout::FileType type, std::string& error)
{
    const int fd = plainfile::open(path, error);
    if (fd < 0)
        return nullptr;
    if (type != DiscLayout::FileType::Decoded) {
        struct stat info
        {
        };
        ::fstat(fd, &info);
        return std::make_unique<RawAudioFile>(fd, info.st_size,
                                              type == DiscLayout::FileType::Motorola);
    }
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!file) {
        error = std::string("cannot be decoded: ") + sf_strerror(nullptr);
        return nullptr;
    }
    const std::string problem = whyNotCdAudio(info);
    if (!problem.empty()) {
        sf_close(file);
        error = problem;
        return nullptr;
    }
    return std::make_unique<DecodedAudioFile>(file, info.frames);
}
