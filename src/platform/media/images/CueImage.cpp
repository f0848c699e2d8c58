#include "platform/media/images/CueImage.h"

#include "platform/media/command/MciTime.h"
#include "platform/media/drives/SystemDrives.h"
#include "platform/media/images/CueImageFiles.h"
#include "platform/media/images/CueSheet.h"
#include "platform/media/images/ImageAudioFile.h"
#include "platform/media/images/PlainFile.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t LongestCdTextFile = 1 << 16;

// A time in a data file as a cue sheet writes it, minutes:seconds:frames.
std::string msfText(long sector)
{
    return mcitime::formatLength(TimeFormat::Msf, static_cast<int>(sector));
}

std::string indexName(int number)
{
    return std::string("INDEX ") + (number < 10 ? "0" : "") + std::to_string(number);
}

// Lays a parsed sheet out as the disc a burner writes from it. The sheet is
// walked in the order it is written: each data file is taken whole, from its
// first sector to its last, in the order of the FILE lines, and PREGAP and
// POSTGAP silence is put in where the sheet says. A track starts at its
// INDEX 01; an INDEX 00 gap belongs to the track before it, as on a disc,
// and may lie at the end of the file before (one file per track with the
// gaps appended). In a raw file, a track's sectors take the bytes its mode
// gives, so an INDEX time counts sectors of the tracks before it in their
// own sizes.
class CueLayout
{
public:
    CueLayout(const std::string& path, const CueSheet& sheet,
              const std::vector<std::int64_t>& fileFrames, DiscLayout& layout)
        : m_path(path), m_sheet(sheet), m_fileFrames(fileFrames), m_layout(layout)
    {
    }

    bool layOut(std::string& error)
    {
        for (const CueSheet::Track& track : m_sheet.tracks) {
            DiscLayout::Track laid;
            laid.number = track.number;
            laid.audio = track.audio;
            laid.isrc = track.isrc;
            laid.copyPermitted = track.copyPermitted;
            laid.preEmphasis = track.preEmphasis;
            laid.fourChannel = track.fourChannel;
            laid.serialCopy = track.serialCopy;
            laid.names = track.names;
            for (std::size_t i = 0; i < track.indexes.size(); ++i)
                if (!placeIndex(track, track.indexes[i], i == 0, laid, error))
                    return false;
            m_postgap = track.postgap;
            if (!m_layout.addTrack(std::move(laid), error))
                return false;
        }
        return toFile(static_cast<int>(m_fileFrames.size()), error);
    }

private:
    bool raw(int file) const { return m_sheet.files[file].type != CueSheet::FileType::Decoded; }

    int sectorFramesOf(const CueSheet::Track& track, int file) const
    {
        return raw(file) ? track.sectorBytes / 4 : CdDrive::SectorFrames;
    }

    // Where a time in the current file is, in frames from its start.
    std::int64_t frameAt(long sector) const
    {
        return m_regionFrame + std::int64_t{sector - m_regionSector} * m_sectorFrames;
    }

    // Lays the current file from the cursor up to frame.
    bool layTo(std::int64_t frame, std::string& error)
    {
        const std::int64_t sectors = (frame - m_at + m_sectorFrames - 1) / m_sectorFrames;
        if (!m_layout.append(m_file, m_at, sectors, error, m_sectorFrames)) {
            const CueSheet::File& file = m_sheet.files[static_cast<std::size_t>(m_file)];
            error = "line " + std::to_string(file.line) + ": the data file " +
                    (file.decoded.empty() ? binNamedLike(m_path) : file.decoded) + ": " + error;
            return false;
        }
        m_at = frame;
        return true;
    }

    bool flushPostgap(std::string& error)
    {
        const long gap = m_postgap;
        m_postgap = 0;
        return m_layout.append(-1, 0, gap, error);
    }

    // Lays the rest of the current file, any files between, and moves the
    // cursor to the start of file.
    bool toFile(int file, std::string& error)
    {
        while (m_file < file) {
            if (m_file >= 0) {
                if (!layTo(m_fileFrames[m_file], error) || !flushPostgap(error))
                    return false;
            }
            ++m_file;
            m_at = 0;
            m_regionFrame = 0;
            m_regionSector = 0;
            if (m_file < static_cast<int>(m_fileFrames.size()))
                m_sectorFrames = m_track ? sectorFramesOf(*m_track, m_file) : CdDrive::SectorFrames;
        }
        return true;
    }

    bool placeIndex(const CueSheet::Track& track, const CueSheet::Index& index, bool first,
                    DiscLayout::Track& laid, std::string& error)
    {
        const std::string where = "line " + std::to_string(index.line) + ": ";
        if (!toFile(index.file, error))
            return false;
        const std::int64_t frame = frameAt(index.sector);
        if (frame < m_at) {
            error = where + "its INDEX times are out of order: ";
            if (index.number == 1 && m_lastIndex && m_lastIndex->number == 1)
                error += "track " + std::to_string(track.number) + " starts at " +
                         msfText(index.sector) + ", before track " +
                         std::to_string(m_lastTrack->number) + " (at " +
                         msfText(m_lastIndex->sector) + ")";
            else
                error += indexName(index.number) + " of track " + std::to_string(track.number) +
                         " at " + msfText(index.sector) + " comes before the time of line " +
                         std::to_string(m_lastIndex->line);
            return false;
        }
        const std::int64_t end = m_fileFrames[index.file];
        if (frame > end || (index.number == 1 && frame == end)) {
            const std::string& file = m_sheet.files[index.file].decoded;
            error = where +
                    (index.number == 1
                         ? "track " + std::to_string(track.number) + " starts at " +
                               msfText(index.sector) + ", "
                         : indexName(index.number) + " of track " + std::to_string(track.number) +
                               " at " + msfText(index.sector) + " is ") +
                    "after the end of its data file " +
                    (file.empty() ? binNamedLike(m_path) : file);
            return false;
        }
        if (!layTo(frame, error))
            return false;
        if (first) {
            // The track's sectors begin here, in its own size.
            m_track = &track;
            m_regionFrame = frame;
            m_regionSector = index.sector;
            m_sectorFrames = sectorFramesOf(track, index.file);
            if (!flushPostgap(error))
                return false;
            if (track.pregap > 0) {
                laid.pregapStart = m_layout.length();
                if (!m_layout.append(-1, 0, track.pregap, error))
                    return false;
            }
        }
        if (index.number == 1 && !m_layout.tracks.empty() &&
            m_layout.length() <= m_layout.tracks.back().start) {
            error = where + "track " + std::to_string(track.number) + " starts where track " +
                    std::to_string(m_layout.tracks.back().number) +
                    " does, which leaves that track no sound";
            return false;
        }
        if (index.number == 0)
            laid.pregapStart = laid.pregapStart >= 0 ? laid.pregapStart : m_layout.length();
        else if (index.number == 1)
            laid.start = m_layout.length();
        else
            laid.indexes.push_back(m_layout.length());
        m_lastIndex = &index;
        m_lastTrack = &track;
        return true;
    }

    const std::string& m_path;
    const CueSheet& m_sheet;
    const std::vector<std::int64_t>& m_fileFrames;
    DiscLayout& m_layout;
    int m_file = -1;       // the file being laid out
    std::int64_t m_at = 0; // how far into it, in frames
    // Where the sectors of the current track begin in the file, and the
    // frames each of them takes.
    std::int64_t m_regionFrame = 0;
    long m_regionSector = 0;
    int m_sectorFrames = CdDrive::SectorFrames;
    long m_postgap = 0; // the last track's POSTGAP, put in where the next track begins
    const CueSheet::Track* m_track = nullptr;
    const CueSheet::Track* m_lastTrack = nullptr;
    const CueSheet::Index* m_lastIndex = nullptr;
};

// A CDTEXTFILE holds the packs with or without the 4-byte header a drive
// puts before them (and sometimes a byte after).
std::string packsOf(const std::string& file)
{
    constexpr std::size_t PackBytes = 18;
    if (file.size() % PackBytes == 0)
        return file;
    if (file.size() > 4 && (file.size() - 4) % PackBytes <= 1)
        return file.substr(4, (file.size() - 4) / PackBytes * PackBytes);
    return {};
}

// Takes the names of the sheet's CDTEXTFILE over the sheet's own. A file
// that is missing or cannot be read leaves the sheet's names, and the disc
// plays; standard error says so, since nothing else would.
void readCdTextFile(const std::string& path, const CueSheet& sheet, DiscLayout& layout)
{
    const std::string found = findCueFile(path, sheet.cdTextFile.name, sheet.cdTextFile.decoded);
    std::string packs;
    std::string problem;
    CdToc names = layout.toc();
    if (found.empty() || !plainfile::read(found, LongestCdTextFile, packs, problem) ||
        !readCdTextPacks(packsOf(packs), names)) {
        std::fprintf(stderr,
                     "quillbay: %s, line %d: the CD-Text file %s %s; the sheet's own names are "
                     "used\n",
                     path.c_str(), sheet.cdTextFile.line, sheet.cdTextFile.decoded.c_str(),
                     found.empty()      ? "cannot be found"
                     : !problem.empty() ? problem.c_str()
                                        : "holds no CD-Text that can be read");
        return;
    }
    layout.disc.title = names.disc.title;
    layout.disc.performer = names.disc.performer;
    for (std::size_t t = 0; t < layout.tracks.size(); ++t) {
        layout.tracks[t].names.title = names.tracks[t].text.title;
        layout.tracks[t].names.performer = names.tracks[t].text.performer;
    }
}

} // namespace

bool readCueImage(const std::string& path, DiscLayout& layout, std::string& error)
{
    std::string text;
    if (!readCueSheetText(path, text, error))
        return false;
    CueSheet sheet;
    if (!parseCueSheet(text, sheet, error))
        return false;

    std::string problem;
    std::vector<std::int64_t> fileFrames;
    for (const CueSheet::File& file : sheet.files) {
        const std::string where = "line " + std::to_string(file.line) + ": ";
        // The like-named bin stands in only for a raw file: it holds no
        // WAVE or FLAC header.
        const bool onlyRawFile =
            sheet.files.size() == 1 && file.type != CueSheet::FileType::Decoded;
        const std::string found = file.name.empty()
                                      ? binNamedLike(path)
                                      : findCueDataFile(path, file.name, file.decoded, onlyRawFile);
        if (found.empty()) {
            error = where + "its data file " + file.decoded + " cannot be found";
            return false;
        }
        const int added = layout.addFile(found, file.type, problem);
        if (added < 0) {
            error = where + "its data file " + found + " " + problem;
            return false;
        }
        fileFrames.push_back(layout.files[static_cast<std::size_t>(added)].audio->frames());
    }
    layout.disc = sheet.disc;
    layout.catalog = sheet.catalog;
    if (!CueLayout(path, sheet, fileFrames, layout).layOut(error))
        return false;
    if (!sheet.cdTextFile.name.empty())
        readCdTextFile(path, sheet, layout);
    return true;
}
