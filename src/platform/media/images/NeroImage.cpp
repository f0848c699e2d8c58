/*
 * Turns a Nero image into a DiscLayout whose sectors point back into the image itself. The image
 * is opened once to parse its chunks through positioned reads, then added to a fresh layout as a
 * binary file, and its tracks are appended in disc order. CD-Text names go in last, once the
 * layout has passed its check. All of this happens on a local layout that is moved to the caller
 * at the very end, so a failure leaves the caller's layout as it was.
 */
#include "platform/media/images/NeroImage.h"

#include "platform/media/drives/SystemDrives.h"
#include "platform/media/images/NeroChunks.h"
#include "platform/media/images/PlainFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes its descriptor on every way out of the scope, and accepts -1 from a failed open. Copying
// is deleted because two owners would close the same number twice.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Fills the whole of out or fails: a short read carries on from where it stopped, and meeting the
// end of the file first counts as failure.
bool readAt(int fd, std::uint64_t offset, std::size_t size, std::uint8_t* out)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

std::string trackName(std::size_t index)
{
    return "track " + std::to_string(index + 1);
}

// Lays the tracks out in the image file itself: silence where a
// track-at-once disc has a gap the image does not hold, then each track's
// pregap (but track 1's, which lies before the disc's first sector) and
// its sectors.
bool layOut(const NeroChunks& chunks, int file, DiscLayout& layout, std::string& error)
{
    for (std::size_t t = 0; t < chunks.tracks.size(); ++t) {
        const NeroChunks::Track& track = chunks.tracks[t];
        // A pregap is measured in whole sectors: 352800 bytes between the two offsets at 2352
        // bytes a sector make 150.
        const int pregap =
            t == 0 ? 0
                   : static_cast<int>((track.dataOffset - track.pregapOffset) / track.sectorBytes);
        const int sectors =
            static_cast<int>((track.endOffset - track.dataOffset) / track.sectorBytes);
        // A sector whose bytes map onto the 4-byte frames of a 2352-byte
        // sector is read from the file; others (data with subchannel) are
        // only counted.
        const bool readable = track.sectorBytes % 4 == 0 && track.sectorBytes <= 2352;
        // The offsets are passed on divided by 4, so a remainder would be lost and every sample
        // read from the wrong byte.
        if ((track.pregapOffset % 4 != 0 || track.dataOffset % 4 != 0) && readable) {
            error = "it is damaged: " + trackName(t) + "'s data does not start on a whole sample";
            return false;
        }
        // A 2048-byte sector gives 512 frames and a 2352-byte one 588. A 2448-byte sector is too
        // long to be read, so it gets file -1 and the standard length.
        const int sectorFrames = readable ? track.sectorBytes / 4 : CdDrive::SectorFrames;
        const int from = readable ? file : -1;
        const int begin = track.start - pregap;
        // The silence must be sized before the pregap is appended, as it depends on the layout's
        // length so far. With 10000 sectors laid, a track starting at 10300 with a pregap of 150
        // begins at 10150, so 150 silent sectors come first.
        if (!layout.append(-1, 0, begin - layout.length(), error) ||
            !layout.append(from, static_cast<std::int64_t>(track.pregapOffset / 4), pregap, error,
                           sectorFrames) ||
            !layout.append(from, static_cast<std::int64_t>(track.dataOffset / 4), sectors, error,
                           sectorFrames))
            return false;
        DiscLayout::Track entry;
        entry.number = static_cast<int>(t) + 1;
        entry.audio = track.audio;
        entry.start = track.start;
        entry.pregapStart = pregap > 0 ? begin : -1;
        entry.isrc = track.isrc;
        if (!layout.addTrack(std::move(entry), error))
            return false;
    }
    return true;
}

} // namespace

bool readNeroImage(const std::string& path, DiscLayout& layout, std::string& error)
{
    std::string problem;
    const Descriptor fd(plainfile::open(path, problem));
    struct stat info
    {
    };
    // An empty problem here means that the open worked and fstat failed.
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        error = "it " + (problem.empty() ? std::string("cannot be read") : problem);
        return false;
    }
    NeroChunks chunks;
    const auto read = [&fd](std::uint64_t offset, std::size_t size, std::uint8_t* out) {
        return readAt(fd.get(), offset, size, out);
    };
    if (!parseNeroChunks(static_cast<std::uint64_t>(info.st_size), read, chunks, error))
        return false;

    DiscLayout laid;
    const int file = laid.addFile(path, DiscLayout::FileType::Binary, problem);
    if (file < 0) {
        error = "it " + problem;
        return false;
    }
    if (!layOut(chunks, file, laid, error))
        return false;
    laid.catalog = chunks.catalog;
    if (!laid.check(error))
        return false;
    // CD-Text the image holds but libcdio cannot decode leaves the disc
    // without names rather than unplayable.
    CdToc names = laid.toc();
    if (!chunks.cdTextPacks.empty() && readCdTextPacks(chunks.cdTextPacks, names)) {
        laid.disc.title = names.disc.title;
        laid.disc.performer = names.disc.performer;
        for (std::size_t t = 0; t < laid.tracks.size(); ++t) {
            laid.tracks[t].names.title = names.tracks[t].text.title;
            laid.tracks[t].names.performer = names.tracks[t].text.performer;
        }
    }
    layout = std::move(laid);
    return true;
}
