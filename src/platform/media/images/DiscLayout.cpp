/*
 * Lays out a disc run by run and derives its table of contents. The index addFile returns is what
 * append stores in a piece, and each piece begins where the last one ended. Track starts meet the
 * laid-out length only in check, so it belongs after the last append and before toc.
 */
#include "platform/media/images/DiscLayout.h"

#include "platform/media/images/ImageAudioFile.h"

#include <string>

namespace {

std::string minutesOf(std::int64_t sectors)
{
    // Rounds down: 454,499 sectors still read as 100 minutes.
    return std::to_string(sectors / (60 * 75)) + " minutes";
}

} // namespace

int DiscLayout::addFile(const std::string& path, FileType type, std::string& error)
{
    auto audio = ImageAudioFile::open(path, type, error);
    if (!audio)
        return -1;
    files.push_back({path, type, std::move(audio)});
    return static_cast<int>(files.size()) - 1;
}

bool DiscLayout::append(int file, std::int64_t fileFrame, std::int64_t sectors, std::string& error,
                        int sectorFrames)
{
    if (sectors <= 0)
        return true;
    const int at = length();
    // With 449,000 of the 450,000 sectors laid out, 1,000 more fit and 1,001 are refused. Passing
    // this also means the count fits the int cast below.
    if (sectors > MostSectors - at) {
        error = "it makes a disc longer than " + minutesOf(MostSectors) + " (" +
                minutesOf(at + sectors) + "), more than a CD holds";
        return false;
    }
    pieces.push_back({at, static_cast<int>(sectors), file, fileFrame, sectorFrames});
    return true;
}

bool DiscLayout::addTrack(Track track, std::string& error)
{
    if (tracks.size() >= static_cast<std::size_t>(MostTracks)) {
        error =
            "it has more than " + std::to_string(MostTracks) + " tracks, more than a CD can hold";
        return false;
    }
    if (!tracks.empty() && track.start <= tracks.back().start) {
        error = "track " + std::to_string(track.number) + " does not start after track " +
                std::to_string(tracks.back().number);
        return false;
    }
    tracks.push_back(std::move(track));
    return true;
}

bool DiscLayout::check(std::string& error) const
{
    if (tracks.empty()) {
        error = "it lists no tracks";
        return false;
    }
    const Track& last = tracks.back();
    // addTrack keeps starts ascending, so testing the last track covers those before it.
    if (last.start >= length()) {
        error = "track " + std::to_string(last.number) + " starts at the end of the disc";
        return false;
    }
    return true;
}

CdToc DiscLayout::toc() const
{
    CdToc toc;
    toc.leadOut = length();
    toc.disc = {disc.title, disc.performer};
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        CdTrack entry;
        entry.start = tracks[t].start;
        // Starts of 0 and 15,000 with the lead-out at 40,000 give lengths of 15,000 and 25,000. A
        // gap before a track's start counts towards the track before it.
        entry.length = (t + 1 < tracks.size() ? tracks[t + 1].start : toc.leadOut) - entry.start;
        entry.audio = tracks[t].audio;
        entry.text = {tracks[t].names.title, tracks[t].names.performer};
        toc.tracks.push_back(std::move(entry));
    }
    return toc;
}
