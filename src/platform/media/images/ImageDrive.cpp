/*
 * Turns a read of disc sectors into reads of the files, or the silences, that the layout places
 * there. One mutex guards the layout, the table of contents, the door state and the failure texts;
 * each public override takes it, while readPiece counts on readAudio holding it. Moving the door
 * drops the layout, and closing it builds a new one through the same reader.
 */
#include "platform/media/images/ImageDrive.h"

#include "platform/media/images/ImageAudioFile.h"

#include <algorithm>
#include <cstring>

namespace {

std::unique_ptr<DiscLayout> readLayout(const std::string& path, const ImageDrive::Reader& reader,
                                       std::string& error)
{
    auto layout = std::make_unique<DiscLayout>();
    if (!reader(path, *layout, error) || !layout->check(error))
        return nullptr;
    return layout;
}

} // namespace

// layout must not be null. m_toc is built from m_layout, so m_layout has to stay declared before
// it.
ImageDrive::ImageDrive(std::string path, Reader reader, std::unique_ptr<DiscLayout> layout)
    : m_path(std::move(path)), m_reader(std::move(reader)), m_layout(std::move(layout)),
      m_toc(m_layout->toc())
{
}

std::unique_ptr<ImageDrive> ImageDrive::open(const std::string& path, Reader reader,
                                             std::string& error)
{
    auto layout = readLayout(path, reader, error);
    if (!layout)
        return nullptr;
    return std::unique_ptr<ImageDrive>(new ImageDrive(path, std::move(reader), std::move(layout)));
}

bool ImageDrive::mediaPresent()
{
    std::lock_guard lock(m_mutex);
    return m_layout != nullptr;
}

bool ImageDrive::doorOpen()
{
    std::lock_guard lock(m_mutex);
    return m_doorOpen;
}

bool ImageDrive::readToc(CdToc& toc)
{
    std::lock_guard lock(m_mutex);
    // m_toc keeps the old disc's table while no layout is loaded, so the layout decides whether it
    // may be given out.
    if (!m_layout)
        return false;
    toc = m_toc;
    return true;
}

bool ImageDrive::readPiece(const DiscLayout::Piece& piece, int sector, int count, std::uint8_t* out)
{
    const std::size_t bytes = static_cast<std::size_t>(count) * SectorBytes;
    if (piece.file < 0) {
        std::memset(out, 0, bytes);
        return true;
    }
    const DiscLayout::File& inLayout = m_layout->files[static_cast<std::size_t>(piece.file)];
    ImageAudioFile& file = *inLayout.audio;
    const std::int64_t frame =
        piece.fileFrame + static_cast<std::int64_t>(sector - piece.discStart) * piece.sectorFrames;
    bool whole = true;
    if (piece.sectorFrames == SectorFrames) {
        whole = file.read(frame, static_cast<std::int64_t>(count) * SectorFrames, out);
    } else {
        // Sectors stored short in the file are read one by one, each padded
        // out to a whole sector.
        std::memset(out, 0, bytes);
        // The read stands left of && so that later sectors are still read after one fails.
        for (int s = 0; s < count; ++s)
            whole =
                file.read(frame + static_cast<std::int64_t>(s) * piece.sectorFrames,
                          piece.sectorFrames, out + static_cast<std::size_t>(s) * SectorBytes) &&
                whole;
    }
    if (!whole && !file.endsEarly().empty())
        m_readFailure = "its data file " + inLayout.path + " " + file.endsEarly();
    return whole;
}

bool ImageDrive::readAudio(int start, int count, std::uint8_t* buffer)
{
    std::lock_guard lock(m_mutex);
    m_readFailure.clear();
    // Comparing with leadOut - start keeps a huge count from overflowing start + count.
    if (!m_layout || start < 0 || count <= 0 || count > m_toc.leadOut - start)
        return false;
    const std::vector<DiscLayout::Piece>& pieces = m_layout->pieces;
    auto piece =
        std::upper_bound(pieces.begin(), pieces.end(), start,
                         [](int s, const DiscLayout::Piece& p) { return s < p.discStart; });
    // The search gives the first piece that begins after start: with pieces at 0, 150 and 1000,
    // sector 200 finds 1000 and steps back to 150. This needs pieces sorted by discStart, the
    // first at or before start.
    --piece;
    bool whole = true;
    for (int sector = start; sector < start + count; ++piece) {
        // A run stops where its piece does: 20 sectors from 990 become 10 here and 10 from the
        // piece at 1000.
        const int run = std::min(start + count, piece->discStart + piece->sectors) - sector;
        whole = readPiece(*piece, sector, run,
                          buffer + static_cast<std::size_t>(sector - start) * SectorBytes) &&
                whole;
        sector += run;
    }
    return whole;
}

bool ImageDrive::setDoor(bool open)
{
    std::lock_guard lock(m_mutex);
    m_doorOpen = open;
    // Closing a door that is already closed reloads the image too.
    m_layout.reset();
    m_loadFailure.clear();
    if (!open) {
        std::string error;
        m_layout = readLayout(m_path, m_reader, error);
        if (m_layout)
            m_toc = m_layout->toc();
        else
            m_loadFailure = "the disc image " + m_path + " cannot be used: " + error;
    }
    // True even when the image could not be loaded; whyNoDisc then gives the reason.
    return true;
}

std::string ImageDrive::lastingReadFailure()
{
    std::lock_guard lock(m_mutex);
    // Speaks only for the latest readAudio, which clears it on entry.
    return m_readFailure;
}

std::string ImageDrive::whyNoDisc()
{
    std::lock_guard lock(m_mutex);
    return m_loadFailure;
}
