/*
 * Plays a cue sheet and its data files as if they were a disc in a CD drive. LoadedCueImage::load
 * reads and parses the sheet, opens and measures the data files, has them laid out and adds the
 * CD-Text, so a drive holds either a whole image or none. A null image means "no disc", and
 * setDoor switches between the two by dropping the image or loading it again from the path.
 * Callers may come from several threads: image and door state are shared under one mutex.
 */
#include "platform/media/images/CueImageDrive.h"

#include "platform/media/drives/CdioCdText.h"
#include "platform/media/images/CueImageFiles.h"
#include "platform/media/images/CueSheet.h"
#include "platform/media/images/DiscLayout.h"
#include "platform/media/images/ImageAudioFile.h"
#include "platform/media/images/PlainFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t LongestCdTextFile = 1 << 16;

// A CDTEXTFILE holds the packs with or without the 4-byte header a drive
// puts before them (and sometimes a byte after).
std::string packsOf(const std::string& file)
{
    constexpr std::size_t PackBytes = 18;
    // 36 bytes are two bare packs. An empty file passes here too and comes back empty.
    if (file.size() % PackBytes == 0)
        return file;
    // The test for more than 4 bytes keeps the unsigned subtraction from wrapping. Of 41 bytes, 36
    // are returned from offset 4: the division drops the odd last byte.
    if (file.size() > 4 && (file.size() - 4) % PackBytes <= 1)
        return file.substr(4, (file.size() - 4) / PackBytes * PackBytes);
    return {};
}

} // namespace

struct LoadedCueImage
{
    DiscLayout layout;
    // In the order of the sheet's FILE lines; readAudio uses a piece's file number as the index
    // here, so the order must hold.
    std::vector<std::unique_ptr<ImageAudioFile>> files;

    static std::unique_ptr<LoadedCueImage> load(const std::string& path, std::string& error);
};

std::unique_ptr<LoadedCueImage> LoadedCueImage::load(const std::string& path, std::string& error)
{
    std::string text;
    if (!readCueSheetText(path, text, error))
        return nullptr;
    CueSheet sheet;
    if (!parseCueSheet(text, sheet, error))
        return nullptr;

    auto image = std::make_unique<LoadedCueImage>();
    std::string problem;
    std::vector<int> fileSectors;
    for (const CueSheet::File& file : sheet.files) {
        // The like-named bin stands in only for a raw file: it holds no
        // WAVE or FLAC header.
        const bool onlyRawFile =
            sheet.files.size() == 1 && file.type != CueSheet::FileType::Decoded;
        const std::string found = findCueDataFile(path, file.name, onlyRawFile);
        if (found.empty()) {
            error = "its data file " + file.name + " cannot be found";
            return nullptr;
        }
        auto opened = ImageAudioFile::open(found, file.type, problem);
        if (!opened) {
            error = "its data file " + found + " " + problem;
            return nullptr;
        }
        // With 588 frames to a sector, a raw file of 1177 frames is refused, while a decoded one
        // rounds up to 3 sectors.
        const std::int64_t frames = opened->frames();
        if (file.type != CueSheet::FileType::Decoded && frames % CdDrive::SectorFrames != 0) {
            error = "its data file " + found +
                    " is truncated: it does not end on a whole 2352-byte sector";
            return nullptr;
        }
        // A decoded file that ends inside a sector ends with silence.
        fileSectors.push_back(
            static_cast<int>((frames + CdDrive::SectorFrames - 1) / CdDrive::SectorFrames));
        image->files.push_back(std::move(opened));
    }
    if (!layOutDisc(sheet, fileSectors, image->layout, error))
        return nullptr;
    // Comes after the layout because the packs are read into its table of contents.
    if (!sheet.cdTextFile.empty()) {
        const std::string found = findCueDataFile(path, sheet.cdTextFile, false);
        std::string packs;
        if (found.empty() || !plainfile::read(found, LongestCdTextFile, packs, problem) ||
            !readCdTextPacks(packsOf(packs), image->layout.toc)) {
            error = "its CD-Text file " + sheet.cdTextFile + " cannot be read";
            return nullptr;
        }
    }
    return image;
}

CueImageDrive::CueImageDrive(std::string path, std::unique_ptr<LoadedCueImage> image)
    : m_path(std::move(path)), m_image(std::move(image))
{
}

// Defined here, where LoadedCueImage is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
CueImageDrive::~CueImageDrive() = default;

std::unique_ptr<CueImageDrive> CueImageDrive::open(const std::string& path, std::string& error)
{
    auto image = LoadedCueImage::load(path, error);
    if (!image)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CueImageDrive>(new CueImageDrive(path, std::move(image)));
}

bool CueImageDrive::mediaPresent()
{
    std::lock_guard lock(m_mutex);
    return m_image != nullptr;
}

bool CueImageDrive::doorOpen()
{
    std::lock_guard lock(m_mutex);
    return m_doorOpen;
}

bool CueImageDrive::readToc(CdToc& toc)
{
    std::lock_guard lock(m_mutex);
    if (!m_image)
        return false;
    // The caller gets a copy, which stays usable after the door opens.
    toc = m_image->layout.toc;
    return true;
}

bool CueImageDrive::readAudio(int start, int count, std::uint8_t* buffer)
{
    std::lock_guard lock(m_mutex);
    if (!m_image || start < 0 || count <= 0 || start + count > m_image->layout.toc.leadOut)
        return false;
    const std::vector<DiscLayout::Piece>& pieces = m_image->layout.pieces;
    int sector = start;
    const int end = start + count;
    // Finds the first piece that starts after the sector, then steps back to the one holding it:
    // with pieces at 0, 150 and 1000, sector 200 leads to 1000 and back to 150. The pieces must be
    // sorted by discStart.
    auto piece =
        std::upper_bound(pieces.begin(), pieces.end(), sector,
                         [](int s, const DiscLayout::Piece& p) { return s < p.discStart; });
    --piece;
    bool whole = true;
    while (sector < end) {
        // Stops at the end of the request or of the piece, whichever is nearer.
        const int run = std::min(end, piece->discStart + piece->sectors) - sector;
        std::uint8_t* out = buffer + static_cast<std::size_t>(sector - start) * SectorBytes;
        if (piece->file < 0) {
            std::memset(out, 0, static_cast<std::size_t>(run) * SectorBytes);
        } else {
            const std::int64_t frame =
                piece->fileFrame +
                static_cast<std::int64_t>(sector - piece->discStart) * CdDrive::SectorFrames;
            // The read stands before the && so that later pieces are still read after one has
            // failed.
            whole =
                m_image->files[piece->file]->read(frame, run * CdDrive::SectorFrames, out) && whole;
        }
        sector += run;
        ++piece;
    }
    return whole;
}

bool CueImageDrive::setDoor(bool open)
{
    std::lock_guard lock(m_mutex);
    m_doorOpen = open;
    // The old image goes first in both directions, so closing a closed door also reloads. A sheet
    // that no longer loads leaves the drive closed without a disc, and the call still returns
    // true.
    m_image.reset();
    if (!open) {
        std::string error;
        m_image = LoadedCueImage::load(m_path, error);
    }
    return true;
}
