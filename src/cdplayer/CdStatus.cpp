#include "cdplayer/CdStatus.h"

#include "cdplayer/CdReply.h"
#include "cdplayer/CdState.h"
#include "cdplayer/CdView.h"
#include "cdplayer/MciChannel.h"

#include <string>

namespace {

QString replyText(const std::string& reply)
{
    return QString::fromLocal8Bit(reply);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A title and a performer one under the other, leaving out what is unknown.
QString namesText(const QString& title, const QString& performer)
{
    QStringList lines;
    for (const QString& line : {title, performer})
        if (!line.isEmpty())
            lines.append(line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

CdStatus::CdStatus(MciChannel& channel, CdState& state, CdView& view)
    : m_mci(channel), m_cd(state), m_view(view)
{
}

void CdStatus::UpdateCdStatus()
{
    m_mci.QueryMciStatus("status cd media present");
    const auto present = cdreply::truth(m_mci.reply());
    if (!present)
        return;
    if (*present) {
        if (!m_cd.intDiscLoaded && !readDisc())
            return;
        showPosition();
    } else if (m_cd.intDiscLoaded) {
        discGone();
    }
}

void CdStatus::discReplaced()
{
    if (m_cd.intDiscLoaded)
        discGone();
    UpdateCdStatus();
}

bool CdStatus::readDisc()
{
    m_mci.QueryMciStatus("status cd number of tracks wait");
    const auto count = cdreply::wholeNumber(m_mci.reply().substr(0, 2));
    if (!count || *count < 1)
        return false;
    m_cd.intTrackCount = static_cast<std::int16_t>(*count);
    m_view.setButtonEnabled(CdButton::eject, true);
    if (m_cd.intTrackCount == 1)
        return false;

    m_mci.QueryMciStatus("status cd length wait");
    m_view.setTotalplay(QStringLiteral("Tracks: ") + QString::number(m_cd.intTrackCount) +
                        QStringLiteral("  Total time: ") + replyText(m_mci.reply()));

    m_cd.strTrackLength.clear();
    for (int n = 1; n <= m_cd.intTrackCount; ++n) {
        m_mci.QueryMciStatus("status cd length track " + std::to_string(n));
        m_cd.strTrackLength.append(replyText(m_mci.reply()));
    }

    readNames();
    setTransportEnabled(true);
    m_cd.intDiscLoaded = true;
    // A newly read disc stands at the start of track 1, stopped.
    m_mci.SendMciCommand("seek cd to 1", true);
    return true;
}

void CdStatus::readNames()
{
    const auto name = [this](const std::string& command) {
        return QString::fromUtf8(m_mci.QueryMciName(command));
    };
    m_cd.strDiscTitle = name("status cd title");
    m_cd.strDiscPerformer = name("status cd performer");
    m_cd.strTrackTitle.clear();
    m_cd.strTrackPerformer.clear();
    for (int n = 1; n <= m_cd.intTrackCount; ++n) {
        m_cd.strTrackTitle.append(name("status cd title track " + std::to_string(n)));
        m_cd.strTrackPerformer.append(name("status cd performer track " + std::to_string(n)));
    }
    m_view.setTotalplayTip(namesText(m_cd.strDiscTitle, m_cd.strDiscPerformer));
}

void CdStatus::showPosition()
{
    m_mci.QueryMciStatus("status cd position");
    const auto at = cdreply::position(m_mci.reply());
    // The buttons navigate by this track, so one outside the disc is never kept.
    if (!at || at->track < 1 || at->track > m_cd.intTrackCount)
        return;
    m_cd.intTrack = static_cast<std::int16_t>(at->track);
    m_cd.intMinute = static_cast<std::int16_t>(at->minute);
    m_cd.intSecond = static_cast<std::int16_t>(at->second);
    m_cd.intFrame = static_cast<std::int16_t>(at->frame);

    const QString timeText = QLatin1Char('[') + twoDigits(m_cd.intTrack) + QStringLiteral("] ") +
                             twoDigits(m_cd.intMinute) + QLatin1Char(':') +
                             twoDigits(m_cd.intSecond);
    m_view.setTimeWindow(timeText);
    const QString names = namesText(m_cd.strTrackTitle.value(m_cd.intTrack - 1),
                                    m_cd.strTrackPerformer.value(m_cd.intTrack - 1));
    m_view.setTimeWindowTip(names.isEmpty() ? timeText : timeText + QLatin1Char('\n') + names);
    m_view.setTracktime(QStringLiteral("Track time: ") +
                        m_cd.strTrackLength.value(m_cd.intTrack - 1));

    m_mci.QueryMciStatus("status cd mode");
    m_cd.intPlaying = m_mci.reply().substr(0, 7) == "playing";
    m_cd.devicePaused = m_mci.reply().substr(0, 6) == "paused";
}

void CdStatus::discGone()
{
    setTransportEnabled(false);
    m_cd.intDiscLoaded = false;
    m_cd.intPlaying = false;
    m_cd.devicePaused = false;
    m_view.setTotalplay(QString());
    m_view.setTracktime(QString());
    m_view.setTimeWindow(QString());
    m_view.setTotalplayTip(QString());
    m_view.setTimeWindowTip(QString());
}

void CdStatus::setTransportEnabled(bool enabled)
{
    for (const CdButton button : TransportButtons)
        m_view.setButtonEnabled(button, enabled);
}
