#include "platform/media/device/CdPlayback.h"

#include "platform/media/device/CdDrive.h"
#include "platform/media/sound/AudioOutput.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The drive's sectors are played as they are, frame for frame.
static_assert(CdDrive::SectorBytes == CdDrive::SectorFrames * AudioOutput::FrameBytes);

CdPlayback::CdPlayback(CdDrive& drive, AudioOutput& output) : m_drive(drive), m_output(output) {}

CdPlayback::~CdPlayback()
{
    stop();
}

bool CdPlayback::start(int from, int to, std::string& error)
{
    stop();
    if (!m_output.start(error))
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_running = true;
        m_finished = false;
        m_stopRequested = false;
        m_paused = false;
        m_from = from;
        m_to = to;
        m_failure.clear();
    }
    m_worker = std::thread([this, from, to] { run(from, to); });
    return true;
}

int CdPlayback::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    m_output.wake();
    if (m_worker.joinable())
        m_worker.join();
    int position;
    {
        std::lock_guard lock(m_mutex);
        position = m_running && !m_finished ? heardPosition() : m_to;
        m_running = false;
        m_finished = true;
    }
    m_output.stop();
    m_finishedChanged.notify_all();
    return position;
}

void CdPlayback::setPaused(bool paused)
{
    std::lock_guard lock(m_mutex);
    if (!m_running || m_finished || m_paused == paused)
        return;
    m_paused = paused;
    m_output.setPaused(paused);
}

CdPlayback::Status CdPlayback::status()
{
    std::lock_guard lock(m_mutex);
    Status status;
    status.active = m_running && !m_finished;
    status.paused = status.active && m_paused;
    status.position = status.active ? heardPosition() : m_to;
    status.failure = m_failure;
    return status;
}

void CdPlayback::waitFinished()
{
    std::unique_lock lock(m_mutex);
    m_finishedChanged.wait(lock, [this] { return m_finished; });
}

// Called with m_mutex held.
int CdPlayback::heardPosition()
{
    const std::uint64_t sectors = m_output.playedFrames() / CdDrive::SectorFrames;
    const std::uint64_t span = static_cast<std::uint64_t>(m_to - m_from);
    return m_from + static_cast<int>(std::min(sectors, span));
}

void CdPlayback::run(int from, int to)
{
    // Sectors read but not yet written lie in [used, filled). A write can
    // leave part of a sector behind, and take a remainder of less than a
    // chunk on top of the most gathered at once, so there is room for a
    // chunk and a sector more.
    constexpr std::size_t chunkBytes = ChunkSectors * CdDrive::SectorBytes;
    constexpr std::size_t mostWritten = WriteSectors * CdDrive::SectorBytes;
    std::vector<std::uint8_t> buffer(mostWritten + chunkBytes + CdDrive::SectorBytes);
    std::size_t used = 0;
    std::size_t filled = 0;
    std::uint64_t written = 0;
    int next = from;
    int end = to; // or where the disc's audio turns out to end
    std::string failure;
    bool streamFailed = false;
    auto stopRequested = [this] {
        std::lock_guard lock(m_mutex);
        return m_stopRequested;
    };
    // Reads the next chunk of sectors after what the buffer holds; false when
    // nothing more was read (no whole sector fits in, or the audio ends).
    auto readChunk = [&] {
        if (used > 0) {
            std::memmove(buffer.data(), buffer.data() + used, filled - used);
            filled -= used;
            used = 0;
        }
        const int room = static_cast<int>((buffer.size() - filled) / CdDrive::SectorBytes);
        int count = std::min({ChunkSectors, end - next, room});
        if (count <= 0)
            return false;
        std::uint8_t* into = buffer.data() + filled;
        if (!m_drive.readAudio(next, count, into)) {
            // Read sector by sector so that only the unreadable ones
            // turn into silence, and playing stops where the audio ends.
            for (int i = 0; i < count; ++i) {
                std::uint8_t* sector = into + i * CdDrive::SectorBytes;
                if (m_drive.readAudio(next + i, 1, sector))
                    continue;
                failure = m_drive.lastingReadFailure();
                if (!failure.empty()) {
                    count = i;
                    end = next + i;
                    break;
                }
                std::memset(sector, 0, CdDrive::SectorBytes);
            }
        }
        next += count;
        filled += static_cast<std::size_t>(count) * CdDrive::SectorBytes;
        return count > 0;
    };

    while (!stopRequested()) {
        if (used == filled && next >= end)
            break;
        const long writable = m_output.waitWritable();
        if (writable < 0) {
            streamFailed = true;
            break;
        }
        if (writable == 0)
            continue;
        // What the output takes is gathered into one write, up to two seconds,
        // but never more than is already queued to be heard (a chunk at
        // least): gathering a write then takes no longer than hearing what
        // is queued on any drive that reads at least as fast as it plays, so
        // the stream does not run dry, and a new stream starts after its
        // first chunk. The sound server asks for a little more than it
        // played since its last request (what its sink took in the
        // meantime); a remainder of less than a chunk rides along, since a
        // write of its own costs the server and the program a wake-up each.
        const std::uint64_t played = m_output.playedFrames() * AudioOutput::FrameBytes;
        const std::uint64_t queued = written > played ? written - played : 0;
        const auto ahead = static_cast<std::size_t>(std::min<std::uint64_t>(queued, mostWritten));
        const auto offered = static_cast<std::size_t>(writable);
        std::size_t wanted = std::min(offered, std::max(chunkBytes, ahead));
        if (offered - wanted < chunkBytes)
            wanted = offered;
        while (filled - used < wanted && next < end && !stopRequested())
            if (!readChunk())
                break;
        const std::size_t bytes = std::min(wanted, filled - used);
        if (bytes == 0)
            continue;
        if (!m_output.write(buffer.data() + used, bytes)) {
            streamFailed = true;
            break;
        }
        used += bytes;
        written += bytes;
    }

    bool playedToEnd = false;
    if (!streamFailed && !stopRequested())
        playedToEnd = m_output.drain();

    {
        std::lock_guard lock(m_mutex);
        if (m_stopRequested)
            return; // stop() takes the position and ends the stream
        // Played to the end, or the sound system went away: either way the
        // playback is over, standing where it was last heard.
        m_to = playedToEnd ? end : heardPosition();
        m_failure = failure;
        m_finished = true;
    }
    m_output.stop();
    m_finishedChanged.notify_all();
}
