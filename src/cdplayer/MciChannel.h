#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Dialogs;
class MediaService;

// The only way the program talks to the CD device: commands of the media
// command language sent to the media service, and status replies read from
// one fixed reply area.
class MciChannel
{
public:
    static constexpr std::size_t ReplyLength = 30;

    MciChannel(MediaService& service, Dialogs& dialogs);

    // Sends a command without a reply area. With report on, a failure is
    // shown in a message box and waited for. Returns true exactly when the
    // service carried out the command.
    bool SendMciCommand(std::string_view command, bool report);

    // Sends a status command; its reply lands in strReply. A failing command
    // leaves the previous reply in place and is not reported. Returns true
    // exactly when the service carried out the command; lngMciResult is
    // left alone either way.
    bool QueryMciStatus(std::string_view command);

    // Asks for a name (a "title" or "performer" status item) in an area of
    // its own that holds the longest name the service gives; strReply is
    // left alone. Empty when the name is unknown; nothing when the query fails.
    std::optional<std::string> QueryMciName(std::string_view command);

    // The reply: strReply read up to its first NUL.
    std::string reply() const;

    std::int32_t lngMciResult() const { return m_lngMciResult; }
    const std::string& strMciError() const { return m_strMciError; }

private:
    MediaService& m_service;
    Dialogs& m_dialogs;
    std::int32_t m_lngMciResult = 0;
    std::string m_strMciError;
    std::array<char, ReplyLength> m_strReply{};
};
