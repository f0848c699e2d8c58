#include "cdplayer/CdStatus.h"

#include "cdplayer/CdClient.h"
#include "cdplayer/CdView.h"

namespace {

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

CdStatus::CdStatus(CdClient& client, CdView& view) : m_client(client), m_view(view) {}

void CdStatus::UpdateCdStatus()
{
    const auto present = m_client.mediaPresent();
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

void CdStatus::setStartState()
{
    m_cd.lngFfSeconds = 5;
    m_cd.intDiscLoaded = false;
}

void CdStatus::setPlaying(bool playing)
{
    m_cd.intPlaying = playing;
}

void CdStatus::setDoorOpen(bool open)
{
    m_cd.intDoorOpen = open;
}

void CdStatus::setFfSeconds(std::int32_t seconds)
{
    m_cd.lngFfSeconds = seconds;
}

void CdStatus::readVolume()
{
    if (const auto thousandths = m_client.volume())
        m_cd.volume = static_cast<std::int16_t>(*thousandths);
}

bool CdStatus::readDisc()
{
    const auto count = m_client.trackCount();
    if (!count || *count < 1)
        return false;
    m_cd.intTrackCount = static_cast<std::int16_t>(*count);
    m_view.setButtonEnabled(CdButton::eject, true);
    if (m_cd.intTrackCount == 1)
        return false;

    const auto total = m_client.discLength();
    if (!total)
        return false;
    QStringList texts;
    QList<std::optional<std::int64_t>> frames;
    for (int n = 1; n <= m_cd.intTrackCount; ++n) {
        const auto length = m_client.trackLength(n);
        if (!length)
            return false;
        texts.append(length->text);
        frames.append(length->frames);
    }
    m_view.setTotalplay(QStringLiteral("Tracks: ") + QString::number(m_cd.intTrackCount) +
                        QStringLiteral("  Total time: ") + total->text);
    m_cd.strTrackLength = texts;
    m_cd.trackFrames = frames;

    readNames();
    setTransportEnabled(true);
    m_cd.intDiscLoaded = true;
    // A newly read disc stands at the start of track 1, stopped.
    m_client.seekTo(1);
    return true;
}

void CdStatus::readNames()
{
    // A name the device cannot give is shown as unknown.
    m_cd.strDiscTitle = m_client.discTitle().value_or(QString());
    m_cd.strDiscPerformer = m_client.discPerformer().value_or(QString());
    m_cd.strTrackTitle.clear();
    m_cd.strTrackPerformer.clear();
    for (int n = 1; n <= m_cd.intTrackCount; ++n) {
        m_cd.strTrackTitle.append(m_client.trackTitle(n).value_or(QString()));
        m_cd.strTrackPerformer.append(m_client.trackPerformer(n).value_or(QString()));
    }
    m_view.setTotalplayTip(namesText(m_cd.strDiscTitle, m_cd.strDiscPerformer));
}

void CdStatus::showPosition()
{
    const auto at = m_client.position();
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

    // A mode the device cannot give is taken as neither playing nor paused.
    const auto mode = m_client.mode();
    m_cd.intPlaying = mode == CdMode::Playing;
    m_cd.devicePaused = mode == CdMode::Paused;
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
