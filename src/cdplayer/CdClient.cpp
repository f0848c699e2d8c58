#include "cdplayer/CdClient.h"

#include "cdplayer/MciChannel.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// Every command after the open names the device by this alias.
const std::string Device = "cd";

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

// The word true or false, in any letter case.
std::optional<bool> truth(std::string_view reply)
{
    if (sameLetters(reply, "true"))
        return true;
    if (sameLetters(reply, "false"))
        return false;
    return std::nullopt;
}

// A whole number written in text, blanks around it allowed; no sign.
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

// A position in the tracks, minutes, seconds, frames format, "tt:mm:ss:ff":
// track, minute and second from characters 1-2, 4-5 and 7-8; the frame from
// characters 10-11 when present.
std::optional<TrackPosition> readPosition(std::string_view reply)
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

// A length "mm:ss:ff" as a number of frames.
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
    return (std::int64_t{*minutes} * 60 + *seconds) * FramesPerSecond + *frames;
}

// A place as a command argument: "t:m:s:f" in decimal.
std::string placeText(const TrackPosition& at)
{
    return std::to_string(at.track) + ':' + std::to_string(at.minute) + ':' +
           std::to_string(at.second) + ':' + std::to_string(at.frame);
}

std::string trackSuffix(int track)
{
    return " track " + std::to_string(track);
}

} // namespace

CdClient::CdClient(MciChannel& channel) : m_mci(channel) {}

bool CdClient::send(const std::string& command)
{
    return m_mci.SendMciCommand(command, true);
}

std::optional<std::string> CdClient::query(const std::string& command)
{
    if (!m_mci.QueryMciStatus(command))
        return std::nullopt;
    return m_mci.reply();
}

void CdClient::closeAll()
{
    m_mci.SendMciCommand("close all", false);
}

bool CdClient::open()
{
    if (!send("open cdaudio alias " + Device + " wait shareable"))
        return false;
    // Positions and lengths are read and written in this format only.
    send("set " + Device + " time format tmsf wait");
    return true;
}

std::optional<bool> CdClient::mediaPresent()
{
    const auto reply = query("status " + Device + " media present");
    return reply ? truth(*reply) : std::nullopt;
}

std::optional<int> CdClient::trackCount()
{
    const auto reply = query("status " + Device + " number of tracks wait");
    return reply ? wholeNumber(part(*reply, 0, 2)) : std::nullopt;
}

std::optional<CdLength> CdClient::length(const std::string& command)
{
    const auto reply = query(command);
    if (!reply)
        return std::nullopt;
    return CdLength{QString::fromLocal8Bit(*reply), lengthFrames(*reply)};
}

std::optional<CdLength> CdClient::discLength()
{
    return length("status " + Device + " length wait");
}

std::optional<CdLength> CdClient::trackLength(int track)
{
    return length("status " + Device + " length" + trackSuffix(track));
}

std::optional<QString> CdClient::name(const std::string& command)
{
    const auto reply = m_mci.QueryMciName(command);
    return reply ? std::optional(QString::fromUtf8(*reply)) : std::nullopt;
}

std::optional<QString> CdClient::discTitle()
{
    return name("status " + Device + " title");
}

std::optional<QString> CdClient::discPerformer()
{
    return name("status " + Device + " performer");
}

std::optional<QString> CdClient::trackTitle(int track)
{
    return name("status " + Device + " title" + trackSuffix(track));
}

std::optional<QString> CdClient::trackPerformer(int track)
{
    return name("status " + Device + " performer" + trackSuffix(track));
}

std::optional<TrackPosition> CdClient::position()
{
    const auto reply = query("status " + Device + " position");
    return reply ? readPosition(*reply) : std::nullopt;
}

std::optional<CdMode> CdClient::mode()
{
    const auto reply = query("status " + Device + " mode");
    if (!reply)
        return std::nullopt;
    if (reply->starts_with("playing"))
        return CdMode::Playing;
    if (reply->starts_with("paused"))
        return CdMode::Paused;
    return CdMode::Other;
}

std::optional<int> CdClient::volume()
{
    const auto reply = query("status " + Device + " volume");
    const auto thousandths = reply ? wholeNumber(*reply) : std::nullopt;
    if (!thousandths || *thousandths > 1000)
        return std::nullopt;
    return thousandths;
}

bool CdClient::play()
{
    return send("play " + Device);
}

bool CdClient::playFrom(int track)
{
    return send("play " + Device + " from " + std::to_string(track));
}

bool CdClient::playFrom(const TrackPosition& at)
{
    return send("play " + Device + " from " + placeText(at));
}

bool CdClient::seekTo(int track)
{
    return send("seek " + Device + " to " + std::to_string(track));
}

bool CdClient::seekTo(const TrackPosition& at)
{
    return send("seek " + Device + " to " + placeText(at));
}

bool CdClient::stop()
{
    return send("stop " + Device + " wait");
}

bool CdClient::pause()
{
    return send("pause " + Device);
}

bool CdClient::resume()
{
    return send("resume " + Device);
}

bool CdClient::setDoor(bool open)
{
    return send("set " + Device + " door " + (open ? "open" : "closed"));
}

bool CdClient::setVolume(int thousandths)
{
    return send("set " + Device + " audio volume to " + std::to_string(thousandths));
}
