#include "platform/media/images/CueImage.h"

#include "platform/media/command/MciTime.h"
#include "platform/media/drives/CdioCdText.h"
#include "platform/media/images/CueImageFiles.h"
#include "platform/media/images/CueSheet.h"
#include "platform/media/images/ImageAudioFile.h"
#include "platform/media/images/PlainFile.h"

#include <algorithm>

namespace {

constexpr std::size_t LongestCdTextFile = 1 << 16;

// A time in a data file as a cue sheet writes it, minutes:seconds:frames.
std::string msfText(long sector)
{
    return mcitime::formatLength(TimeFormat::Msf, static_cast<int>(sector));
}

// Something that happens at a sector of one data file, in the order the
// disc meets them when several fall on the same sector.
struct Event
{
    enum Kind
    {
        Postgap,
        Index0,
        Pregap,
        TrackStart
    };
    long at;
    Kind kind;
    std::size_t track;
};

// Where a track's run of sectors begins in the files: its INDEX 00 when it
// has one, else its INDEX 01.
std::pair<int, long> runStart(const CueSheet::Track& track)
{
    if (track.index0 >= 0)
        return {track.index0File, track.index0};
    return {track.file, track.index1};
}

bool checkOrder(const CueSheet& sheet, const std::vector<long>& fileSectors, std::string& error)
{
    for (std::size_t t = 0; t < sheet.tracks.size(); ++t) {
        const CueSheet::Track& track = sheet.tracks[t];
        if (track.file < 0 || track.file >= static_cast<int>(fileSectors.size()) ||
            track.index1 < 0) {
            error = "track " + std::to_string(track.number) + " has no INDEX 01";
            return false;
        }
        if (track.index1 >= fileSectors[track.file]) {
            error = "track " + std::to_string(track.number) + " starts at " +
                    msfText(track.index1) + ", after the end of its data file " +
                    sheet.files[track.file].name;
            return false;
        }
        if (track.index0 >= 0 && track.index0File == track.file && track.index0 > track.index1) {
            error = "its INDEX times are out of order: track " + std::to_string(track.number) +
                    " has its INDEX 00 after its INDEX 01";
            return false;
        }
        if (!track.rawSectors) {
            error = "track " + std::to_string(track.number) +
                    " is a data track of cooked sectors, and only 2352-byte sectors can be laid "
                    "out";
            return false;
        }
        if (t == 0)
            continue;
        const CueSheet::Track& before = sheet.tracks[t - 1];
        if (track.file < before.file ||
            (track.file == before.file && track.index1 <= before.index1)) {
            error = "its INDEX times are out of order: track " + std::to_string(track.number) +
                    " starts at " + msfText(track.index1) + ", before track " +
                    std::to_string(before.number) + " (at " + msfText(before.index1) + ")";
            return false;
        }
    }
    return true;
}

DiscLayout::Names namesOf(const CdText& text)
{
    DiscLayout::Names names;
    names.title = text.title;
    names.performer = text.performer;
    return names;
}

// Lays out the sheet's files one after the other from their first sector,
// with PREGAP and POSTGAP silence put in, so that the table of contents is
// the one a disc burnt from the sheet would have (a track starts at its
// INDEX 01; an INDEX 00 gap belongs to the track before it, as on a disc).
bool layOut(const CueSheet& sheet, const std::vector<long>& fileSectors, DiscLayout& layout,
            std::string& error)
{
    if (sheet.tracks.empty()) {
        error = "it lists no tracks";
        return false;
    }
    if (!checkOrder(sheet, fileSectors, error))
        return false;

    std::vector<std::vector<Event>> events(fileSectors.size());
    for (std::size_t t = 0; t < sheet.tracks.size(); ++t) {
        const CueSheet::Track& track = sheet.tracks[t];
        events[track.file].push_back({track.index1, Event::TrackStart, t});
        if (track.index0 >= 0)
            events[track.index0File].push_back({track.index0, Event::Index0, t});
        if (track.pregap > 0)
            events[track.file].push_back({track.index1, Event::Pregap, t});
        if (track.postgap > 0) {
            // The track's run ends where the next one's begins, when that is
            // in the same file, and otherwise at the end of its file.
            long end = fileSectors[track.file];
            if (t + 1 < sheet.tracks.size()) {
                const auto [file, at] = runStart(sheet.tracks[t + 1]);
                if (file == track.file)
                    end = at;
            }
            events[track.file].push_back({end, Event::Postgap, t});
        }
    }

    std::vector<DiscLayout::Track> tracks(sheet.tracks.size());
    for (std::size_t f = 0; f < fileSectors.size(); ++f) {
        std::stable_sort(events[f].begin(), events[f].end(), [](const Event& a, const Event& b) {
            return a.at != b.at ? a.at < b.at : a.kind < b.kind;
        });
        long cursor = 0;
        const int file = static_cast<int>(f);
        for (const Event& event : events[f]) {
            if (!layout.append(file, std::int64_t{cursor} * CdDrive::SectorFrames,
                               event.at - cursor, error))
                return false;
            cursor = event.at;
            const CueSheet::Track& track = sheet.tracks[event.track];
            DiscLayout::Track& entry = tracks[event.track];
            switch (event.kind) {
            case Event::TrackStart:
                entry.number = track.number;
                entry.start = layout.length();
                entry.audio = track.audio;
                entry.names = namesOf(track.text);
                break;
            case Event::Index0:
                entry.pregapStart = layout.length();
                break;
            case Event::Pregap:
                if (entry.pregapStart < 0)
                    entry.pregapStart = layout.length();
                if (!layout.append(-1, 0, track.pregap, error))
                    return false;
                break;
            case Event::Postgap:
                if (!layout.append(-1, 0, track.postgap, error))
                    return false;
                break;
            }
        }
        if (!layout.append(file, std::int64_t{cursor} * CdDrive::SectorFrames,
                           fileSectors[f] - cursor, error))
            return false;
    }
    for (DiscLayout::Track& track : tracks)
        if (!layout.addTrack(std::move(track), error))
            return false;
    layout.disc = namesOf(sheet.disc);
    return true;
}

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
    std::vector<long> fileSectors;
    for (const CueSheet::File& file : sheet.files) {
        // The like-named bin stands in only for a raw file: it holds no
        // WAVE or FLAC header.
        const bool onlyRawFile =
            sheet.files.size() == 1 && file.type != CueSheet::FileType::Decoded;
        const std::string found =
            file.name.empty() ? binNamedLike(path) : findCueDataFile(path, file.name, onlyRawFile);
        if (found.empty()) {
            error = "its data file " + file.name + " cannot be found";
            return false;
        }
        const int added = layout.addFile(found, file.type, problem);
        if (added < 0) {
            error = "its data file " + found + " " + problem;
            return false;
        }
        const std::int64_t frames = layout.files[static_cast<std::size_t>(added)].audio->frames();
        if (file.type != CueSheet::FileType::Decoded && frames % CdDrive::SectorFrames != 0) {
            error = "its data file " + found +
                    " is truncated: it does not end on a whole 2352-byte sector";
            return false;
        }
        // A decoded file that ends inside a sector ends with silence. A file
        // longer than a disc is cut to a disc's length, which append refuses.
        const std::int64_t sectors = (frames + CdDrive::SectorFrames - 1) / CdDrive::SectorFrames;
        fileSectors.push_back(
            static_cast<long>(std::min<std::int64_t>(sectors, DiscLayout::MostSectors + 1)));
    }
    if (!layOut(sheet, fileSectors, layout, error))
        return false;
    if (!sheet.cdTextFile.empty()) {
        const std::string found = findCueDataFile(path, sheet.cdTextFile, false);
        std::string packs;
        CdToc names = layout.toc();
        if (found.empty() || !plainfile::read(found, LongestCdTextFile, packs, problem) ||
            !readCdTextPacks(packsOf(packs), names)) {
            error = "its CD-Text file " + sheet.cdTextFile + " cannot be read";
            return false;
        }
        layout.disc.title = names.disc.title;
        layout.disc.performer = names.disc.performer;
        for (std::size_t t = 0; t < layout.tracks.size(); ++t) {
            layout.tracks[t].names.title = names.tracks[t].text.title;
            layout.tracks[t].names.performer = names.tracks[t].text.performer;
        }
    }
    return true;
}
