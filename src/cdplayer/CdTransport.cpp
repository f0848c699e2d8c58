#include "cdplayer/CdTransport.h"

#include "cdplayer/CdReply.h"
#include "cdplayer/CdState.h"
#include "cdplayer/CdStatus.h"
#include "cdplayer/DiscPosition.h"
#include "cdplayer/MciChannel.h"
#include "cdplayer/SpeedEntry.h"
#include "platform/Dialogs.h"

CdTransport::CdTransport(MciChannel& channel, CdState& state, CdStatus& status, Dialogs& dialogs,
                         QLocale locale)
    : m_mci(channel), m_cd(state), m_status(status), m_dialogs(dialogs), m_locale(std::move(locale))
{
}

void CdTransport::send(const std::string& command)
{
    // A failure has been shown to the user; each handler carries on regardless.
    m_mci.SendMciCommand(command, true);
}

void CdTransport::playClick()
{
    send("play cd");
    // The next status update corrects the flag if the disc did not start.
    m_cd.intPlaying = true;
}

void CdTransport::pauseClick()
{
    // The device's own mode decides, so a disc that ended or was stopped
    // since is not "resumed".
    m_mci.QueryMciStatus("status cd mode");
    const std::string mode = m_mci.reply();
    if (mode.starts_with("playing")) {
        send("pause cd");
        m_cd.intPlaying = false;
    } else if (mode.starts_with("paused")) {
        send("resume cd");
        m_cd.intPlaying = true;
    } else {
        return;
    }
    m_status.UpdateCdStatus();
}

void CdTransport::stopbtnClick()
{
    send("stop cd wait");
    send("seek cd to " + std::to_string(m_cd.intTrack));
    m_cd.intPlaying = false;
    m_status.UpdateCdStatus();
}

void CdTransport::goToTrack(int track)
{
    send((m_cd.intPlaying ? "play cd from " : "seek cd to ") + std::to_string(track));
}

void CdTransport::ftrackClick()
{
    if (m_cd.intTrack < m_cd.intTrackCount)
        goToTrack(m_cd.intTrack + 1);
    else
        send("seek cd to 1"); // past the last track: back to the first, stopped
    m_status.UpdateCdStatus();
}

void CdTransport::btrackClick()
{
    // At the very start of a track the button goes to the track before it;
    // anywhere later, back to the start of the track itself.
    int target = m_cd.intTrack;
    if (m_cd.intMinute == 0 && m_cd.intSecond == 0)
        target = m_cd.intTrack > 1 ? m_cd.intTrack - 1 : m_cd.intTrackCount;
    goToTrack(target);
    m_status.UpdateCdStatus();
}

void CdTransport::rewClick()
{
    moveBy(-std::int64_t{m_cd.lngFfSeconds});
}

void CdTransport::ffClick()
{
    moveBy(m_cd.lngFfSeconds);
}

void CdTransport::moveBy(std::int64_t seconds)
{
    // The position is asked afresh: the last update may be nearly a second old.
    m_mci.QueryMciStatus("status cd position");
    const auto from = cdreply::position(m_mci.reply());
    if (!from)
        return;
    const auto target = discposition::movedBy(m_cd.strTrackLength, *from, seconds);
    if (!target)
        return;
    const std::string where = discposition::commandText(*target);
    send((m_cd.intPlaying ? "play cd from " : "seek cd to ") + where);
    m_status.UpdateCdStatus();
}

void CdTransport::toTrackStart()
{
    goToTrack(m_cd.intTrack);
    m_status.UpdateCdStatus();
}

void CdTransport::ejectClick()
{
    // The flag is the button's own memory: a door moved by hand is not noticed.
    if (!m_cd.intDoorOpen) {
        send("set cd door open");
        m_status.UpdateCdStatus();
        m_cd.intDoorOpen = true;
    } else {
        send("set cd door closed");
        m_status.UpdateCdStatus();
        m_cd.intDoorOpen = false;
    }
}

void CdTransport::Command4Click()
{
    const QString entry =
        m_dialogs.input(QStringLiteral("Enter the new speed"), QStringLiteral("Fast Forward Speed"),
                        QString::number(m_cd.lngFfSeconds));
    if (const auto speed = readSpeedEntry(entry, m_locale))
        m_cd.lngFfSeconds = *speed;
}
