#include "platform/media/images/DiscLayout.h"

#include "platform/media/command/MciTime.h"

#include <algorithm>

namespace {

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

bool checkOrder(const CueSheet& sheet, const std::vector<int>& fileSectors, std::string& error)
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
        if (!track.rawSectors) {
            error = "track " + std::to_string(track.number) +
                    " is a data track of cooked sectors, and only 2352-byte sectors can be laid "
                    "out";
            return false;
        }
    }
    if (!sheet.tracks.front().rawSectors) {
        error = "track 1 is a data track of cooked sectors, and only 2352-byte sectors can be laid "
                "out";
        return false;
    }
    return true;
}

} // namespace

bool layOutDisc(const CueSheet& sheet, const std::vector<int>& fileSectors, DiscLayout& layout,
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

    DiscLayout laid;
    laid.toc.disc = sheet.disc;
    laid.toc.tracks.resize(sheet.tracks.size());
    int disc = 0;
    auto addPiece = [&](int sectors, int file, std::int64_t fileSector) {
        if (sectors <= 0)
            return;
        laid.pieces.push_back({disc, sectors, file, fileSector * CdDrive::SectorFrames});
        disc += sectors;
    };
    for (std::size_t f = 0; f < fileSectors.size(); ++f) {
        std::stable_sort(events[f].begin(), events[f].end(), [](const Event& a, const Event& b) {
            return a.at != b.at ? a.at < b.at : a.kind < b.kind;
        });
        long cursor = 0;
        for (const Event& event : events[f]) {
            addPiece(static_cast<int>(event.at - cursor), static_cast<int>(f), cursor);
            cursor = event.at;
            const CueSheet::Track& track = sheet.tracks[event.track];
            if (event.kind == Event::TrackStart) {
                CdTrack& entry = laid.toc.tracks[event.track];
                entry.start = disc;
                entry.audio = track.audio;
                entry.text = track.text;
            } else {
                addPiece(
                    static_cast<int>(event.kind == Event::Pregap ? track.pregap : track.postgap),
                    -1, 0);
            }
        }
        addPiece(static_cast<int>(fileSectors[f] - cursor), static_cast<int>(f), cursor);
    }
    laid.toc.leadOut = disc;
    for (std::size_t t = 0; t < laid.toc.tracks.size(); ++t) {
        const int next =
            t + 1 < laid.toc.tracks.size() ? laid.toc.tracks[t + 1].start : laid.toc.leadOut;
        laid.toc.tracks[t].length = next - laid.toc.tracks[t].start;
    }
    layout = std::move(laid);
    return true;
}
