#include "cdplayer/CdReply.h"

#include <algorithm>
#include <cctype>

namespace cdreply {

namespace {

bool sameLetters(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Characters [first, first + count) of the reply, or fewer where it is shorter.
std::string_view part(std::string_view reply, std::size_t first, std::size_t count)
{
    return first < reply.size() ? reply.substr(first, count) : std::string_view();
}

} // namespace

std::optional<bool> truth(std::string_view reply)
{
    if (sameLetters(reply, "true"))
        return true;
    if (sameLetters(reply, "false"))
        return false;
    return std::nullopt;
}

std::optional<int> wholeNumber(std::string_view text)
{
    const auto blank = [](char c) { return c == ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // Nine digits keep the value well inside an int.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<TrackPosition> position(std::string_view reply)
{
    const auto track = wholeNumber(part(reply, 0, 2));
    const auto minute = wholeNumber(part(reply, 3, 2));
    const auto second = wholeNumber(part(reply, 6, 2));
    if (!track || !minute || !second)
        return std::nullopt;
    TrackPosition at{*track, *minute, *second, 0};
    if (reply.size() > 8) {
        const auto frame = wholeNumber(part(reply, 9, 2));
        if (!frame)
            return std::nullopt;
        at.frame = *frame;
    }
    return at;
}

std::optional<std::int64_t> lengthFrames(std::string_view reply)
{
    const std::size_t first = reply.find(':');
    const std::size_t second = first == std::string_view::npos ? first : reply.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto minutes = wholeNumber(reply.substr(0, first));
    const auto seconds = wholeNumber(reply.substr(first + 1, second - first - 1));
    const auto frames = wholeNumber(reply.substr(second + 1));
    if (!minutes || !seconds || !frames)
        return std::nullopt;
    return (std::int64_t{*minutes} * 60 + *seconds) * 75 + *frames;
}

} // namespace cdreply
