/*
 * Decodes a file through libsndfile, which does its own input by callbacks that pread at m_offset.
 * Opening checks the audio's shape and settles its length before any frame is served. Reading then
 * tracks two things between calls: where the decoder stands, to avoid needless seeks, and where
 * the data really ended, to explain later failures.
 */
#include "platform/media/images/SndfileAudioFile.h"

#include "platform/media/images/CdAudioShape.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The mask strips the container from the format, so 16-bit samples are treated alike in a WAV and
// a FLAC. An encoding not listed leaves samples at its default.
CdAudioShape shapeOf(const SF_INFO& info)
{
    CdAudioShape shape;
    shape.rate = info.samplerate;
    shape.channels = info.channels;
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
        shape.samples = CdAudioShape::Samples::Bits16;
        break;
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_III:
        shape.samples = CdAudioShape::Samples::Lossy;
        break;
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        shape.samples = CdAudioShape::Samples::Bits8;
        break;
    case SF_FORMAT_PCM_24:
        shape.samples = CdAudioShape::Samples::Bits24;
        break;
    case SF_FORMAT_PCM_32:
        shape.samples = CdAudioShape::Samples::Bits32;
        break;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        shape.samples = CdAudioShape::Samples::Floating;
        break;
    default:
        break;
    }
    return shape;
}

// The length of a file that records none (a FLAC written to a pipe has 0
// in its STREAMINFO, which libsndfile gives as SF_COUNT_MAX), found by
// decoding it to its end; -1 when it lasts longer than any disc.
std::int64_t framesByReading(SNDFILE* file)
{
    // Room for 65536 frames of two channels, since sf_readf_short counts frames and not single
    // samples.
    std::vector<short> buffer(2 * 65536);
    std::int64_t frames = 0;
    while (frames <= ImageAudioFile::LongestFrames) {
        const sf_count_t n = sf_readf_short(file, buffer.data(), 65536);
        if (n <= 0)
            return frames;
        frames += n;
    }
    return -1;
}

} // namespace

sf_count_t SndfileAudioFile::lengthOf(void* self)
{
    struct stat info
    {
    };
    return ::fstat(static_cast<SndfileAudioFile*>(self)->m_fd, &info) == 0 ? info.st_size : -1;
}

// Only moves the stored offset: from 100, SEEK_CUR with -4 gives 96. A negative target is refused
// and leaves the offset alone.
sf_count_t SndfileAudioFile::seekFile(sf_count_t offset, int whence, void* self)
{
    auto* file = static_cast<SndfileAudioFile*>(self);
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to += file->m_offset;
    else if (whence == SEEK_END)
        to += lengthOf(self);
    if (to < 0)
        return -1;
    file->m_offset = to;
    return to;
}

sf_count_t SndfileAudioFile::readFile(void* buffer, sf_count_t count, void* self)
{
    auto* file = static_cast<SndfileAudioFile*>(self);
    for (;;) {
        const ssize_t n = ::pread(file->m_fd, buffer, static_cast<std::size_t>(count),
                                  static_cast<off_t>(file->m_offset));
        if (n < 0 && errno == EINTR)
            continue;
        // The result is a byte count, so a failed read is given to libsndfile as 0, just like the
        // end of the file.
        if (n < 0)
            return 0;
        file->m_offset += n;
        return n;
    }
}

sf_count_t SndfileAudioFile::tellFile(void* self)
{
    return static_cast<SndfileAudioFile*>(self)->m_offset;
}

// The decoder is closed first because its callbacks read through m_fd.
SndfileAudioFile::~SndfileAudioFile()
{
    if (m_file)
        sf_close(m_file);
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<SndfileAudioFile> SndfileAudioFile::open(int fd, bool& read, std::string& error)
{
    // The object exists before the decoder does because its address is what the callbacks receive
    // as self. It stays at that address when the unique_ptr is moved.
    std::unique_ptr<SndfileAudioFile> file(new SndfileAudioFile(fd));
    SF_VIRTUAL_IO io{&lengthOf, &seekFile, &readFile, nullptr, &tellFile};
    SF_INFO info{};
    file->m_file = sf_open_virtual(&io, SFM_READ, &info, file.get());
    read = file->m_file != nullptr;
    if (read) {
        error = shapeOf(info).whyNotPlayable();
        file->m_frames = info.frames;
    }
    if (read && error.empty() && file->m_frames == SF_COUNT_MAX) {
        file->m_frames = framesByReading(file->m_file);
        // Measuring left the decoder at the end, while m_next starts at 0, so the first read would
        // take it to be at frame 0 without this seek.
        if (file->m_frames >= 0 && sf_seek(file->m_file, 0, SEEK_SET) != 0)
            error = "cannot be decoded: it cannot be read again from its start";
    }
    // Catches both the -1 from measuring and a header that states too great a length.
    if (read && error.empty() && (file->m_frames < 0 || file->m_frames > LongestFrames))
        error = "lasts longer than 100 minutes, more than a CD holds";
    if (!read || !error.empty()) {
        // Takes the descriptor back from the object, whose destructor would otherwise close it
        // although the caller still owns it. The decoder, if there is one, is still closed.
        file->m_fd = -1;
        return nullptr;
    }
    return file;
}

bool SndfileAudioFile::read(std::int64_t frame, std::int64_t count, std::uint8_t* out)
{
    clearFailure();
    const std::int64_t inFile = std::clamp<std::int64_t>(m_frames - frame, 0, count);
    // After a read of 588 frames at 0, m_next is 588, so a read at 588 decodes straight on.
    if (inFile > 0 && frame != m_next) {
        if (sf_seek(m_file, frame, SEEK_SET) != frame) {
            // The decoder's position is unknown after a failed seek, and -1 matches no frame, so
            // the next read inside the file must seek again.
            m_next = -1;
            // Past where the data was found to end, a seek fails for that
            // reason and no other.
            return m_dataEnd >= 0 && frame >= m_dataEnd ? endedAt(m_dataEnd) : false;
        }
        m_next = frame;
    }
    std::int64_t got = 0;
    static_assert(std::endian::native == std::endian::little,
                  "decoded samples are handed on in the host's byte order");
    while (got < inFile) {
        const sf_count_t n =
            sf_readf_short(m_file, reinterpret_cast<short*>(out + got * FrameBytes), inFile - got);
        if (n <= 0)
            break;
        got += n;
    }
    // A read wholly past the end sets this without moving the decoder. Any later read inside the
    // file starts at a smaller frame, so it seeks.
    m_next = frame + got;
    std::memset(out + got * FrameBytes, 0, static_cast<std::size_t>((count - got) * FrameBytes));
    if (got == inFile)
        return true;
    // The decoder can go no further: the file's data ends here (a file cut
    // short, or a header that claims more than there is).
    m_dataEnd = m_dataEnd < 0 ? m_next : std::min(m_dataEnd, m_next);
    return endedAt(m_next);
}
