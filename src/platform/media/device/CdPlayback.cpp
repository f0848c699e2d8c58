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
    constexpr std::size_t sectorBytes = CdDrive::SectorBytes;
    constexpr std::size_t chunkBytes = ChunkSectors * sectorBytes;
    constexpr std::size_t mostWritten = WriteSectors * sectorBytes;
    // Where a write goes when the output lends no room of its own: the most
    // gathered at once and a remainder of less than a chunk on top.
    std::vector<std::uint8_t> ownRoom;
    // A write ends where the output's room does, which may split a sector;
    // its last `carried` bytes wait here for the next write.
    std::vector<std::uint8_t> split(sectorBytes);
    std::size_t carried = 0;
    std::uint64_t written = 0;
    int next = from;
    int end = to; // or where the disc's audio turns out to end
    std::string failure;
    bool streamFailed = false;
    auto stopRequested = [this] {
        std::lock_guard lock(m_mutex);
        return m_stopRequested;
    };
    // Reads up to count sectors from `next` into `into`; returns how many
    // were read, fewer only where the disc's audio turns out to end.
    auto readSectors = [&](int count, std::uint8_t* into) {
        count = std::min(count, end - next);
        if (count <= 0)
            return 0;
        if (!m_drive.readAudio(next, count, into)) {
            // Read sector by sector so that only the unreadable ones
            // turn into silence, and playing stops where the audio ends.
            for (int i = 0; i < count; ++i) {
                std::uint8_t* sector = into + i * sectorBytes;
                if (m_drive.readAudio(next + i, 1, sector))
                    continue;
                failure = m_drive.lastingReadFailure();
                if (!failure.empty()) {
                    count = i;
                    end = next + i;
                    break;
                }
                std::memset(sector, 0, sectorBytes);
            }
        }
        next += count;
        return count;
    };
    // Fills `room` bytes with what comes next: what is left of a split
    // sector, whole sectors read straight into place a chunk at a time,
    // and the first part of one more. Returns the bytes filled, fewer only
    // at the end of the audio or when a stop is asked for.
    auto fill = [&](std::uint8_t* room, std::size_t size) {
        std::size_t got = std::min(carried, size);
        std::memcpy(room, split.data() + (sectorBytes - carried), got);
        carried -= got;
        while (size - got >= sectorBytes && next < end && !stopRequested()) {
            const int count = std::min(ChunkSectors, static_cast<int>((size - got) / sectorBytes));
            const int read = readSectors(count, room + got);
            got += static_cast<std::size_t>(read) * sectorBytes;
            if (read < count)
                return got;
        }
        if (got < size && size - got < sectorBytes && next < end && !stopRequested() &&
            readSectors(1, split.data()) == 1) {
            const std::size_t part = size - got;
            std::memcpy(room + got, split.data(), part);
            carried = sectorBytes - part;
            got = size;
        }
        return got;
    };

    while (!stopRequested()) {
        if (carried == 0 && next >= end)
            break;
        const long writable = m_output.waitWritable();
        if (writable < 0) {
            streamFailed = true;
            break;
        }
        if (writable == 0)
            continue;
        // What the output takes is gathered into one write, up to WriteSectors,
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
        // The sectors are read straight into the output's own room where it
        // lends some (which it then sends as it is, where it would copy from
        // a buffer of the writer's), a write for each piece of room.
        bool ended = false;
        while (wanted > 0 && !ended && !streamFailed) {
            std::size_t size = wanted;
            std::uint8_t* room = m_output.writeBuffer(size);
            if (!room) {
                ownRoom.resize(mostWritten + chunkBytes);
                room = ownRoom.data();
                size = std::min(wanted, ownRoom.size());
            }
            const std::size_t bytes = fill(room, size);
            ended = bytes < size;
            if (bytes == 0)
                break;
            if (!m_output.write(room, bytes)) {
                streamFailed = true;
                break;
            }
            written += bytes;
            wanted -= bytes;
        }
        if (streamFailed)
            break;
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
