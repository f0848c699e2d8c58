#include "cdplayer/CdTransport.h"

#include "cdplayer/CdClient.h"
#include "cdplayer/CdStatus.h"
#include "cdplayer/DiscPosition.h"
#include "cdplayer/SpeedEntry.h"
#include "platform/Dialogs.h"

CdTransport::CdTransport(CdClient& client, CdStatus& status, Dialogs& dialogs, QLocale locale)
    : m_client(client), m_status(status), m_dialogs(dialogs), m_locale(std::move(locale))
{
}

const CdState& CdTransport::cd() const
{
    return m_status.state();
}

void CdTransport::playClick()
{
    m_client.play();
    // The next status update corrects the flag if the disc did not start.
    m_status.setPlaying(true);
}

void CdTransport::pauseClick()
{
    // The device's own mode decides, so a disc that ended or was stopped
    // since is not "resumed".
    const auto mode = m_client.mode();
    if (mode == CdMode::Playing) {
        m_client.pause();
        m_status.setPlaying(false);
    } else if (mode == CdMode::Paused) {
        m_client.resume();
        m_status.setPlaying(true);
    } else {
        return;
    }
    m_status.UpdateCdStatus();
}

void CdTransport::stopbtnClick()
{
    m_client.stop();
    m_client.seekTo(cd().intTrack);
    m_status.setPlaying(false);
    m_status.UpdateCdStatus();
}

void CdTransport::goToTrack(int track)
{
    if (cd().intPlaying)
        m_client.playFrom(track);
    else
        m_client.seekTo(track);
}

void CdTransport::ftrackClick()
{
    if (cd().intTrack < cd().intTrackCount)
        goToTrack(cd().intTrack + 1);
    else
        m_client.seekTo(1); // past the last track: back to the first, stopped
    m_status.UpdateCdStatus();
}

void CdTransport::btrackClick()
{
    // At the very start of a track the button goes to the track before it;
    // anywhere later, back to the start of the track itself.
    int target = cd().intTrack;
    if (cd().intMinute == 0 && cd().intSecond == 0)
        target = cd().intTrack > 1 ? cd().intTrack - 1 : cd().intTrackCount;
    goToTrack(target);
    m_status.UpdateCdStatus();
}

void CdTransport::rewClick()
{
    moveBy(-std::int64_t{cd().lngFfSeconds});
}

void CdTransport::ffClick()
{
    moveBy(cd().lngFfSeconds);
}

void CdTransport::moveBy(std::int64_t seconds)
{
    // The position is asked afresh: the last update may be nearly a second old.
    const auto from = m_client.position();
    if (!from)
        return;
    const auto target = discposition::movedBy(cd().trackFrames, *from, seconds);
    if (!target)
        return;
    if (cd().intPlaying)
        m_client.playFrom(*target);
    else
        m_client.seekTo(*target);
    m_status.UpdateCdStatus();
}

void CdTransport::toTrackStart()
{
    goToTrack(cd().intTrack);
    m_status.UpdateCdStatus();
}

void CdTransport::ejectClick()
{
    // The flag is the button's own memory: a door moved by hand is not noticed.
    const bool open = !cd().intDoorOpen;
    m_client.setDoor(open);
    m_status.UpdateCdStatus();
    m_status.setDoorOpen(open);
}

void CdTransport::Command4Click()
{
    const QString entry =
        m_dialogs.input(QStringLiteral("Enter the new speed"), QStringLiteral("Fast Forward Speed"),
                        QString::number(cd().lngFfSeconds));
    if (const auto speed = readSpeedEntry(entry, m_locale))
        m_status.setFfSeconds(*speed);
}
