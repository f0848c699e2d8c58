#include "cdplayer/DiscPosition.h"

#include <algorithm>
#include <vector>

namespace discposition {

std::optional<TrackPosition> movedBy(const QList<std::optional<std::int64_t>>& trackFrames,
                                     const TrackPosition& from, std::int64_t seconds)
{
    // starts[n] is the disc frame where track n + 1 begins; the last entry is the disc's end.
    std::vector<std::int64_t> starts{0};
    for (const std::optional<std::int64_t>& frames : trackFrames) {
        if (!frames)
            return std::nullopt;
        starts.push_back(starts.back() + *frames);
    }
    const std::int64_t end = starts.back();
    if (from.track < 1 || from.track > trackFrames.size() || end == 0)
        return std::nullopt;

    const std::int64_t within =
        (std::int64_t{from.minute} * 60 + from.second) * FramesPerSecond + from.frame;
    const std::int64_t target = std::clamp(
        starts[from.track - 1] + within + seconds * FramesPerSecond, std::int64_t{0}, end - 1);

    // The track that holds the target: the last one starting at or before it.
    const auto next = std::upper_bound(starts.begin(), starts.end() - 1, target);
    const int track = static_cast<int>(next - starts.begin());
    const std::int64_t offset = target - starts[track - 1];
    return TrackPosition{track, static_cast<int>(offset / (60 * FramesPerSecond)),
                         static_cast<int>(offset / FramesPerSecond % 60),
                         static_cast<int>(offset % FramesPerSecond)};
}

} // namespace discposition
