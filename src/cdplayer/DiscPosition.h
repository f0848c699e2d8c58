#pragma once

#include "cdplayer/TrackPosition.h"

#include <QList>
#include <cstdint>
#include <optional>

// Moving a position across the disc by a number of seconds, with the disc
// laid out from its track lengths.
namespace discposition {

// The position that lies the given seconds (negative: back) from the one
// given, limited to the start of the disc and to its last frame. Nothing when
// a track's length is unknown or the position lies on no track.
std::optional<TrackPosition> movedBy(const QList<std::optional<std::int64_t>>& trackFrames,
                                     const TrackPosition& from, std::int64_t seconds);

} // namespace discposition
