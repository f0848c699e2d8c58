/*
 * Turns a cdrdao table of contents into a DiscLayout measured in sectors. readTocImage reads the
 * text, has parseTocSheet split it into tracks and pieces, and hands these to TocLayout, which
 * opens the data files and appends the pieces. The layout's growing length is where the next track
 * begins, so tracks and pieces must be laid in the order of the sheet. Times in the sheet count
 * samples while positions in the layout count sectors, so a START, INDEX or silence that does not
 * fit whole sectors is refused. The reason for a failure travels through one shared error string.
 */
#include "platform/media/images/TocImage.h"

#include "platform/media/command/MciTime.h"
#include "platform/media/images/ImageAudioFile.h"
#include "platform/media/images/PlainFile.h"
#include "platform/media/images/TocSheet.h"

#include <filesystem>
#include <map>
#include <strings.h>

namespace {

namespace fs = std::filesystem;

// A real table of contents is a few kilobytes.
constexpr std::size_t LongestToc = 1 << 20;
// A frame in this code is one 4-byte sample of both channels, 588 to a sector, not the 1/75 second
// that the last part of a minutes:seconds:frames time counts.
constexpr std::int64_t FramesPerSector = CdDrive::SectorFrames;

std::string lineText(int line)
{
    return "line " + std::to_string(line) + ": ";
}

// cdrdao decodes files it knows as audio files, and takes every other file
// as raw samples, 2352 bytes a sector, in big-endian byte order: the order
// its read-cd writes them in (a little-endian bin needs its --swap).
DiscLayout::FileType typeOf(const std::string& name)
{
    static const char* const decoded[] = {".wav", ".flac", ".ogg", ".oga", ".opus", ".mp3",
                                          ".aif", ".aiff", ".wv",  ".ape", ".m4a",  ".tak"};
    // The extension keeps its dot and is compared without regard to case, so TRACK.WAV is decoded.
    // A name without an extension matches nothing and is taken as raw samples.
    const std::string extension = fs::path(name).extension().string();
    for (const char* known : decoded)
        if (strcasecmp(extension.c_str(), known) == 0)
            return DiscLayout::FileType::Decoded;
    return DiscLayout::FileType::Motorola;
}

// A time as the table writes it, minutes:seconds:frames, and the samples
// past the last whole sector.
std::string timeText(std::int64_t frames)
{
    // Times reach the layout parsed, so at most 100 minutes each.
    std::string text =
        mcitime::formatLength(TimeFormat::Msf, static_cast<int>(frames / FramesPerSector));
    if (frames % FramesPerSector != 0)
        text += " and " + std::to_string(frames % FramesPerSector) + " samples";
    return text;
}

// Lays one sheet into one layout. It keeps references to the caller's layout and error string, so
// both must outlive it.
class TocLayout
{
public:
    TocLayout(const std::string& path, DiscLayout& layout, std::string& error)
        : m_folder(fs::path(path).parent_path()), m_layout(layout), m_error(error)
    {
    }

    // Appends a track's pieces before it settles START and the indexes, because these are checked
    // against the length the track has once its files are open. A failure leaves the layout partly
    // filled.
    bool lay(const TocSheet& sheet)
    {
        m_layout.catalog = sheet.catalog;
        m_layout.disc = sheet.disc;
        for (std::size_t t = 0; t < sheet.tracks.size(); ++t) {
            const TocSheet::Track& track = sheet.tracks[t];
            const int begin = m_layout.length();
            std::int64_t start = track.start;
            for (std::size_t p = 0; p < track.pieces.size(); ++p) {
                // A START without a time that follows a piece of unknown length arrives as
                // NoLength. When p reaches startPieces, just the pieces written before START have
                // been appended, so the length added since begin is the START: one file of 10
                // sectors before it gives 5880 samples.
                if (p == track.startPieces && start == TocSheet::NoLength)
                    start = std::int64_t{m_layout.length() - begin} * FramesPerSector;
                if (!append(track, track.pieces[p]))
                    return false;
            }
            // Here START stood after the last piece, so the loop never met it. The start becomes
            // the track's whole length, which the test against the layout's length below refuses.
            if (start == TocSheet::NoLength)
                start = std::int64_t{m_layout.length() - begin} * FramesPerSector;
            if (start % FramesPerSector != 0)
                return fail(track.line, "the track's START, " + timeText(start) +
                                            ", does not fall on a whole sector");
            DiscLayout::Track entry;
            entry.number = static_cast<int>(t) + 1;
            entry.audio = track.audio;
            entry.start = begin + static_cast<int>(start / FramesPerSector);
            // With begin at sector 1000 and a START of 00:02:00, the track starts at sector 1150
            // and its pregap at 1000. A START of zero leaves no pregap, marked by -1.
            entry.pregapStart = start > 0 ? begin : -1;
            if (entry.start >= m_layout.length())
                return fail(track.line, "the track's START lies at or after its end, so it has "
                                        "no data after it");
            // INDEX times count from START, not from the track's beginning, so start is added.
            // Zero is refused because it would coincide with START.
            for (const std::int64_t index : track.indexes) {
                const std::int64_t at = start + index;
                if (index <= 0 || at % FramesPerSector != 0 ||
                    begin + at / FramesPerSector >= m_layout.length())
                    return fail(track.line, "its INDEX " + timeText(index) +
                                                " does not fall on a sector inside the track");
                entry.indexes.push_back(begin + static_cast<int>(at / FramesPerSector));
            }
            entry.isrc = track.isrc;
            entry.copyPermitted = track.copyPermitted;
            entry.preEmphasis = track.preEmphasis;
            entry.fourChannel = track.fourChannels;
            entry.names = track.names;
            if (!m_layout.addTrack(std::move(entry), m_error)) {
                m_error = lineText(track.line) + m_error;
                return false;
            }
        }
        return m_layout.check(m_error);
    }

private:
    // The argument what may be m_error itself: the new text is built in full before it is
    // assigned.
    bool fail(int line, const std::string& what)
    {
        m_error = lineText(line) + what;
        return false;
    }

    // The data file named on a line, opened once however many lines name it
    // the same way. A data track's sectors are bytes, not samples, and are
    // read as they are.
    int fileOf(const TocSheet::Piece& piece)
    {
        // Joining an absolute name replaces the folder, so such a name is used as written.
        const fs::path path = m_folder / piece.file;
        const DiscLayout::FileType type =
            piece.dataFile ? DiscLayout::FileType::Binary : typeOf(piece.file);
        // The type is part of the key because one file may serve an audio track as samples and a
        // data track as bytes, and those two uses need separate entries.
        const auto known = m_files.find({path.string(), type});
        if (known != m_files.end())
            return known->second;
        std::string problem;
        if (!plainfile::reachable(path.string(), problem)) {
            fail(piece.line, "its data file " + path.string() + " " + problem);
            return -1;
        }
        const int file = m_layout.addFile(path.string(), type, problem);
        if (file < 0) {
            fail(piece.line, "its data file " + path.string() + " " + problem);
            return -1;
        }
        m_files.emplace(std::pair{path.string(), type}, file);
        return file;
    }

    bool append(const TocSheet::Track& track, const TocSheet::Piece& piece)
    {
        // A piece without a file name is silence. It goes to the layout as file -1, which has a
        // length in sectors but no data behind it.
        if (piece.file.empty()) {
            if (piece.length % FramesPerSector != 0)
                return fail(piece.line, "the silence lasts " + timeText(piece.length) +
                                            ", which is no whole number of sectors");
            return m_layout.append(-1, 0, piece.length / FramesPerSector, m_error) ||
                   fail(piece.line, m_error);
        }
        const int file = fileOf(piece);
        if (file < 0)
            return false;
        const DiscLayout::File& data = m_layout.files[static_cast<std::size_t>(file)];
        // A sample takes 4 bytes: offset 8 skips two samples, offset 6 would split the second.
        if (piece.byteOffset % 4 != 0)
            return fail(piece.line, "the byte offset #" + std::to_string(piece.byteOffset) +
                                        " falls inside a sample");
        if (piece.byteOffset != 0 && data.type == DiscLayout::FileType::Decoded)
            return fail(piece.line, "a byte offset into an audio file such as " + piece.file +
                                        " would fall inside its header");
        const std::int64_t fileFrames = data.audio->frames();
        // A data track's sectors are stored as the track's mode keeps them:
        // 2048 bytes each for MODE1, and so on.
        const std::int64_t sectorFrames = piece.dataFile ? track.sectorBytes / 4 : FramesPerSector;
        // Subchannel bytes lead here: 2352 + 96 is 2448 bytes or 612 frames, more than the 588 of
        // a sector. MODE1 with 96 more bytes is 2144, or 536 frames, and takes the normal path.
        if (piece.dataFile && (track.sectorBytes % 4 != 0 || sectorFrames > FramesPerSector)) {
            // Sectors that do not map onto 2352 bytes are not played, only counted.
            const std::int64_t length =
                piece.length != TocSheet::NoLength
                    ? piece.length / FramesPerSector
                    : (fileFrames * 4 - piece.byteOffset) / track.sectorBytes;
            return m_layout.append(-1, 0, length, m_error) || fail(piece.line, m_error);
        }
        // The sheet counts 588 frames a sector even for data, so the start is scaled to the sector
        // size in the file: 00:00:10 is 5880 frames or 10 sectors, which in MODE1 is 10 * 512 =
        // 5120 frames. Samples past a whole sector count for audio alone.
        const std::int64_t first = piece.byteOffset / 4 +
                                   piece.start / FramesPerSector * sectorFrames +
                                   (piece.dataFile ? 0 : piece.start % FramesPerSector);
        // A start exactly at the end of the file passes here. Without a length it leaves no frames
        // and is refused as empty below.
        if (first > fileFrames)
            return fail(piece.line, "the data starts at " + timeText(piece.start) +
                                        ", after the end of " + piece.file);
        // A given length is scaled like the start, and a missing one means the rest of the file.
        // With 1000 frames left, an audio file is rounded up to 1176, two sectors, so the check
        // against the file's end must not apply to it.
        std::int64_t frames = piece.length != TocSheet::NoLength
                                  ? piece.length / FramesPerSector * sectorFrames +
                                        (piece.dataFile ? 0 : piece.length % FramesPerSector)
                                  : fileFrames - first;
        // Audio that runs to the end of its file and ends inside a sector
        // ends with silence, as the last sector of a burnt track would.
        if (piece.length == TocSheet::NoLength && !piece.dataFile)
            frames = (frames + FramesPerSector - 1) / FramesPerSector * FramesPerSector;
        else if (first + frames > fileFrames)
            return fail(piece.line, "the data runs past the end of " + piece.file +
                                        ", which lasts " +
                                        timeText(fileFrames / sectorFrames * FramesPerSector));
        // What was not rounded up has to fit by itself: audio with a given length, and data read
        // to the end of its file.
        if (frames % sectorFrames != 0)
            return fail(piece.line, "the data lasts " + timeText(frames) +
                                        ", which is no whole number of sectors");
        if (frames == 0)
            return fail(piece.line, "the data is empty");
        return m_layout.append(file, first, frames / sectorFrames, m_error,
                               static_cast<int>(sectorFrames)) ||
               fail(piece.line, m_error);
    }

    const fs::path m_folder;
    DiscLayout& m_layout;
    std::string& m_error;
    // The file's index in m_layout.files, by path and type.
    std::map<std::pair<std::string, DiscLayout::FileType>, int> m_files;
};

} // namespace

bool readTocImage(const std::string& path, DiscLayout& layout, std::string& error)
{
    std::string text;
    std::string problem;
    if (!plainfile::read(path, LongestToc, text, problem)) {
        error = "it " + problem;
        return false;
    }
    TocSheet sheet;
    if (!parseTocSheet(text, sheet, error))
        return false;
    // The disc is laid out in a local object and moved out at the end, so a failure leaves the
    // caller's layout as it was.
    DiscLayout laid;
    if (!TocLayout(path, laid, error).lay(sheet))
        return false;
    layout = std::move(laid);
    return true;
}
