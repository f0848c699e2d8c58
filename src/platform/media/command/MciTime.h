#pragma once

#include "platform/media/command/MciError.h"
#include "platform/media/device/CdDrive.h"

#include <string>
#include <string_view>

// Positions and lengths in the device's time formats. tmsf positions are
// track:minute:second:frame within a track; msf and milliseconds count from
// the start of the disc including its two-second lead-in, as a CD player's
// absolute time does; lengths are minutes:seconds:frames in tmsf and msf.
enum class TimeFormat
{
    Tmsf,
    Msf,
    Milliseconds
};

namespace mcitime {

constexpr int SectorsPerSecond = 75;
constexpr int LeadInSectors = 150;

// The track (1-based) holding sector; the end of the disc counts as part of
// the last track. 0 when the disc has no tracks.
int trackAt(const CdToc& toc, int sector);

std::string formatPosition(TimeFormat format, const CdToc& toc, int sector);
std::string formatLength(TimeFormat format, int sectors);
const char* formatName(TimeFormat format);

// Reads a position typed in format: tmsf "t", "t:m", "t:m:s" or "t:m:s:f";
// msf "m", "m:s" or "m:s:f"; milliseconds a whole number. The result lies on
// the disc, from the start of track 1 up to and including its end.
MciError parsePosition(TimeFormat format, const CdToc& toc, std::string_view text, int& sector);

} // namespace mcitime
