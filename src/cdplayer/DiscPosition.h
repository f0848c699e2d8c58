#pragma once

#include "cdplayer/CdReply.h"

#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

// Moving a position across the disc by a number of seconds, with the disc
// laid out from its track lengths as the device replied them.
namespace discposition {

// The position that lies the given seconds (negative: back) from the one
// given, limited to the start of the disc and to its last frame. Nothing when
// a track length cannot be read or the position lies on no track.
std::optional<TrackPosition> movedBy(const QStringList& trackLengths, const TrackPosition& from,
                                     std::int64_t seconds);

// The position as a command argument: "t:m:s:f" in decimal.
std::string commandText(const TrackPosition& at);

} // namespace discposition
