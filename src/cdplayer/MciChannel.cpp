#include "cdplayer/MciChannel.h"

#include "platform/Dialogs.h"
#include "platform/MediaService.h"
#include "platform/ProductName.h"

#include <QString>
#include <cstring>
#include <vector>

MciChannel::MciChannel(MediaService& service, Dialogs& dialogs)
    : m_service(service), m_dialogs(dialogs)
{
}

bool MciChannel::SendMciCommand(std::string_view command, bool report)
{
    const std::uint32_t code = m_service.sendString(std::string(command), nullptr, 0);
    m_lngMciResult = static_cast<std::int32_t>(code);
    if (report && m_lngMciResult != 0) {
        m_strMciError = m_service.errorString(code);
        // The box must tell the user something even if the service has no text.
        if (m_strMciError.empty())
            m_strMciError = "The CD audio device reported error " + std::to_string(code) + ".";
        m_dialogs.message(QString::fromLocal8Bit(m_strMciError), QLatin1String(ProductName));
    }
    return m_lngMciResult == 0;
}

bool MciChannel::QueryMciStatus(std::string_view command)
{
    std::array<char, ReplyLength> area = m_strReply;
    const std::uint32_t code = m_service.sendString(std::string(command), area.data(), area.size());
    m_strReply = area;
    return code == 0;
}

std::optional<std::string> MciChannel::QueryMciName(std::string_view command)
{
    std::vector<char> area(MediaService::LongestName + 1, '\0');
    if (m_service.sendString(std::string(command), area.data(), area.size()) != 0)
        return std::nullopt;
    return std::string(area.data(), strnlen(area.data(), area.size()));
}

std::string MciChannel::reply() const
{
    return std::string(m_strReply.data(), strnlen(m_strReply.data(), m_strReply.size()));
}
