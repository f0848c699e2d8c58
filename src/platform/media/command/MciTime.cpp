/*
 * Converts between sector numbers and the text of the three time formats. Sectors count from track
 * 1's program area, so msf and milliseconds add LeadInSectors on the way out and take it off on
 * the way in, while tmsf goes through the table of contents to a track and an offset inside it.
 * Nothing here keeps state, and parsePosition writes its result only after the range check that
 * its formats share.
 */
#include "platform/media/command/MciTime.h"

#include "platform/media/command/MciCommand.h"

#include <cstdio>
#include <vector>

namespace mcitime {

namespace {

std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Sector 4651 is 62 seconds and 1 frame, giving "01:02:01". Minutes are not carried into hours,
// and a negative count shows as zero.
std::string minutesSecondsFrames(int sectors)
{
    if (sectors < 0)
        sectors = 0;
    const int frames = sectors % SectorsPerSecond;
    const int seconds = sectors / SectorsPerSecond;
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60) + ":" + twoDigits(frames);
}

// Splits "a:b:c" into at most `most` numbers; an empty or non-numeric field fails.
MciError splitFields(std::string_view text, std::size_t most, std::vector<int>& fields)
{
    fields.clear();
    std::size_t from = 0;
    while (true) {
        const std::size_t colon = text.find(':', from);
        const std::string_view field = text.substr(
            from, colon == std::string_view::npos ? std::string_view::npos : colon - from);
        const std::optional<int> value = parseMciNumber(field);
        if (!value)
            return MciError::BadInteger;
        fields.push_back(*value);
        if (fields.size() > most)
            return MciError::BadInteger;
        if (colon == std::string_view::npos)
            return MciError::None;
        from = colon + 1;
    }
}

} // namespace

int trackAt(const CdToc& toc, int sector)
{
    int track = 0;
    // Keeps the last track starting at or before sector, so the tracks must be in ascending order.
    // A sector before the first track counts as track 1.
    for (std::size_t i = 0; i < toc.tracks.size(); ++i) {
        if (toc.tracks[i].start <= sector)
            track = static_cast<int>(i) + 1;
    }
    return toc.tracks.empty() ? 0 : (track == 0 ? 1 : track);
}

std::string formatPosition(TimeFormat format, const CdToc& toc, int sector)
{
    switch (format) {
    case TimeFormat::Tmsf: {
        const int track = trackAt(toc, sector);
        const int offset = track > 0 ? sector - toc.tracks[track - 1].start : 0;
        return twoDigits(track) + ":" + minutesSecondsFrames(offset);
    }
    case TimeFormat::Msf:
        return minutesSecondsFrames(sector + LeadInSectors);
    case TimeFormat::Milliseconds:
        // Rounds down to whole milliseconds: sector 1 gives 151 * 1000 / 75 = 2013.
        return std::to_string((static_cast<long long>(sector) + LeadInSectors) * 1000 /
                              SectorsPerSecond);
    }
    return {};
}

std::string formatLength(TimeFormat format, int sectors)
{
    if (format == TimeFormat::Milliseconds)
        return std::to_string(static_cast<long long>(sectors) * 1000 / SectorsPerSecond);
    return minutesSecondsFrames(sectors);
}

const char* formatName(TimeFormat format)
{
    switch (format) {
    case TimeFormat::Tmsf:
        return "tmsf";
    case TimeFormat::Msf:
        return "msf";
    case TimeFormat::Milliseconds:
        return "milliseconds";
    }
    return "";
}

MciError parsePosition(TimeFormat format, const CdToc& toc, std::string_view text, int& sector)
{
    if (toc.tracks.empty())
        return MciError::NoDisc;
    const int first = toc.tracks.front().start;
    std::vector<int> f;
    long long result = 0;
    switch (format) {
    case TimeFormat::Tmsf: {
        if (const MciError e = splitFields(text, 4, f); e != MciError::None)
            return e;
        // Fields left out count as zero, so "3" means the start of track 3, and all four can be
        // indexed below.
        f.resize(4, 0);
        if (f[0] < 1 || f[0] > static_cast<int>(toc.tracks.size()) || f[2] > 59 || f[3] > 74)
            return MciError::OutOfRange;
        const CdTrack& track = toc.tracks[f[0] - 1];
        const long long offset =
            (static_cast<long long>(f[1]) * 60 + f[2]) * SectorsPerSecond + f[3];
        // The end of a track already belongs to what follows it, so it is refused; offset 0 passes
        // even for a track of length 0.
        if (offset >= track.length && offset > 0)
            return MciError::OutOfRange;
        result = track.start + offset;
        break;
    }
    case TimeFormat::Msf: {
        if (const MciError e = splitFields(text, 3, f); e != MciError::None)
            return e;
        f.resize(3, 0);
        if (f[1] > 59 || f[2] > 74)
            return MciError::OutOfRange;
        // "0:2" gives 150 - 150 = sector 0; an earlier time turns negative and is left to the
        // range check below.
        result =
            (static_cast<long long>(f[0]) * 60 + f[1]) * SectorsPerSecond + f[2] - LeadInSectors;
        break;
    }
    case TimeFormat::Milliseconds: {
        const std::optional<int> ms = parseMciNumber(text);
        if (!ms)
            return MciError::BadInteger;
        result = static_cast<long long>(*ms) * SectorsPerSecond / 1000 - LeadInSectors;
        break;
    }
    }
    // The lead-out itself is accepted as the end of a range. Past this check the value lies
    // between two ints, so the narrowing loses nothing.
    if (result < first || result > toc.leadOut)
        return MciError::OutOfRange;
    sector = static_cast<int>(result);
    return MciError::None;
}

} // namespace mcitime
