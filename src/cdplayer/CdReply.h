#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A position within a track, as the device reports it in the tracks,
// minutes, seconds, frames format.
struct TrackPosition
{
    int track = 0;
    int minute = 0;
    int second = 0;
    int frame = 0;
};

// Readers for the device's status replies. Each gives nothing when the reply
// cannot be read as that kind of value (the drive spinning up, a failed query
// leaving an older reply of another kind behind).
namespace cdreply {

// The word true or false, in any letter case.
std::optional<bool> truth(std::string_view reply);

// A whole number written in text, blanks around it allowed; no sign.
std::optional<int> wholeNumber(std::string_view text);

// A position reply "tt:mm:ss:ff": track, minute and second are read from
// characters 1-2, 4-5 and 7-8; the frame from characters 10-11 when present.
std::optional<TrackPosition> position(std::string_view reply);

// A length reply "mm:ss:ff" as a number of frames (75 a second).
std::optional<std::int64_t> lengthFrames(std::string_view reply);

} // namespace cdreply
