/*
 * Serves frames straight from a descriptor that the object owns and closes when destroyed. Each
 * read gives its own position to pread, so reads need no order, and big-endian samples are swapped
 * in place afterwards.
 */
#include "platform/media/images/RawAudioFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

RawAudioFile::RawAudioFile(int fd, std::int64_t bytes, bool bigEndian)
    : m_fd(fd), m_frames(bytes / FrameBytes), m_bigEndian(bigEndian)
{
}

RawAudioFile::~RawAudioFile()
{
    ::close(m_fd);
}

bool RawAudioFile::read(std::int64_t frame, std::int64_t count, std::uint8_t* out)
{
    clearFailure();
    // Only this part comes from the file, the rest is silence: with 1000 frames, a read of 20 at
    // 990 takes 10 and zeroes 10.
    const std::int64_t inFile = std::clamp<std::int64_t>(m_frames - frame, 0, count);
    const auto want = static_cast<std::size_t>(inFile * FrameBytes);
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n =
            ::pread(m_fd, out + got, want - got, static_cast<off_t>(frame * FrameBytes + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return endedAt(frame + static_cast<std::int64_t>(got) / FrameBytes);
        if (n < 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    if (m_bigEndian)
        for (std::size_t i = 0; i + 1 < got; i += 2)
            std::swap(out[i], out[i + 1]);
    std::memset(out + got, 0, static_cast<std::size_t>(count * FrameBytes) - got);
    return true;
}
