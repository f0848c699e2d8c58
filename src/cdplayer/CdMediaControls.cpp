#include "cdplayer/CdMediaControls.h"

#include "cdplayer/CdButtons.h"
#include "cdplayer/CdState.h"
#include "cdplayer/TrackPosition.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr qint64 MicrosecondsPerSecond = 1000000;
// Positions are read once a second and timed by the wall clock, which runs
// apart from the sound, so one that moves on with playback may read a little
// off the time that has passed.
constexpr qint64 JumpMicroseconds = 3 * MicrosecondsPerSecond / 2;

using Playback = MediaPlayerStatus::Playback;

} // namespace

CdMediaControls::CdMediaControls(const CdState& state, CdButtons& buttons,
                                 MediaPlayerRemote& remote, const Clock& clock)
    : m_cd(state), m_buttons(buttons), m_remote(remote), m_clock(clock)
{
    m_shown.trackId = trackId(0);
}

QString CdMediaControls::trackId(int track)
{
    return track > 0 ? QStringLiteral("/io/github/quillbay/Quillbay/Track/%1").arg(track)
                     : QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
}

void CdMediaControls::play()
{
    m_buttons.press(CdButton::play);
}

void CdMediaControls::pause()
{
    // The pause button also resumes; a pause that is already one stays.
    if (m_shown.playback == Playback::Playing)
        m_buttons.press(CdButton::pause);
}

void CdMediaControls::playPause()
{
    m_buttons.press(m_shown.playback == Playback::Stopped ? CdButton::play : CdButton::pause);
}

void CdMediaControls::stop()
{
    m_buttons.press(CdButton::stopbtn);
}

void CdMediaControls::next()
{
    m_buttons.press(CdButton::ftrack);
}

void CdMediaControls::previous()
{
    m_buttons.press(CdButton::btrack);
}

void CdMediaControls::seek(qint64 offsetMicroseconds)
{
    if (m_shown.track == 0 || !m_shown.canSeek)
        return;
    // As MPRIS asks: past the track's end is the next track, before its
    // start is its start.
    const qint64 target = positionNow() + offsetMicroseconds;
    if (m_shown.lengthMicroseconds > 0 && target >= m_shown.lengthMicroseconds) {
        next();
    } else if (target <= 0) {
        m_moveAsked = true;
        m_buttons.toTrackStart();
    } else {
        moveBy(offsetMicroseconds);
    }
}

void CdMediaControls::openDisc(const QString& imagePath)
{
    m_buttons.changeDisc(imagePath);
}

void CdMediaControls::setVolume(double volume)
{
    m_buttons.setVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 1000)));
}

qint64 CdMediaControls::positionNow() const
{
    qint64 position = m_shown.positionMicroseconds;
    if (m_shown.playback == Playback::Playing && m_shownAt.isValid())
        position += std::max<qint64>(0, msecsSinceShown(m_clock.now())) * 1000;
    if (m_shown.lengthMicroseconds > 0)
        position = std::min(position, m_shown.lengthMicroseconds);
    return position;
}

qint64 CdMediaControls::shownAtMsecs() const
{
    if (!m_shownAtMsecs)
        m_shownAtMsecs = m_shownAt.toMSecsSinceEpoch();
    return *m_shownAtMsecs;
}

qint64 CdMediaControls::msecsSinceShown(const QDateTime& now) const
{
    return now.toMSecsSinceEpoch() - shownAtMsecs();
}

void CdMediaControls::setPosition(const QString& trackId, qint64 positionMicroseconds)
{
    // A request for another track, or outside this one, is stale: ignore it.
    if (m_shown.track == 0 || trackId != m_shown.trackId || positionMicroseconds < 0 ||
        positionMicroseconds > m_shown.lengthMicroseconds)
        return;
    moveBy(positionMicroseconds - m_shown.positionMicroseconds);
}

void CdMediaControls::moveBy(qint64 microseconds)
{
    const auto seconds =
        static_cast<std::int64_t>(std::llround(static_cast<double>(microseconds) / 1e6));
    if (seconds == 0 || !m_shown.canSeek)
        return;
    m_moveAsked = true;
    m_buttons.moveBy(seconds);
}

MediaPlayerStatus CdMediaControls::currentStatus() const
{
    MediaPlayerStatus s;
    s.canPlay = m_buttons.isEnabled(CdButton::play);
    s.canPause = m_buttons.isEnabled(CdButton::pause);
    s.canGoNext = m_buttons.isEnabled(CdButton::ftrack);
    s.canGoPrevious = m_buttons.isEnabled(CdButton::btrack);
    s.trackId = trackId(0);
    s.volume = m_cd.volume / 1000.0;
    if (!m_cd.intDiscLoaded || m_cd.intTrack < 1 || m_cd.intTrack > m_cd.intTrackCount)
        return s;
    s.playback = m_cd.intPlaying     ? Playback::Playing
                 : m_cd.devicePaused ? Playback::Paused
                                     : Playback::Stopped;
    s.canSeek = m_buttons.isEnabled(CdButton::ff) && m_buttons.isEnabled(CdButton::rew);
    const int index = m_cd.intTrack - 1;
    s.track = m_cd.intTrack;
    s.trackId = trackId(s.track);
    if (const auto frames = m_cd.trackFrames.value(index))
        s.lengthMicroseconds = *frames * MicrosecondsPerSecond / FramesPerSecond;
    const qint64 frames =
        (qint64{m_cd.intMinute} * 60 + m_cd.intSecond) * FramesPerSecond + m_cd.intFrame;
    s.positionMicroseconds = frames * MicrosecondsPerSecond / FramesPerSecond;
    s.title = m_cd.strTrackTitle.value(index);
    const QString performer = m_cd.strTrackPerformer.value(index);
    s.artist = performer.isEmpty() ? m_cd.strDiscPerformer : performer;
    s.album = m_cd.strDiscTitle;
    s.albumArtist = m_cd.strDiscPerformer;
    return s;
}

void CdMediaControls::statusUpdated()
{
    const MediaPlayerStatus next = currentStatus();
    const QDateTime now = m_clock.now();
    const MediaPlayerStatus before = m_shown;
    const bool moveAsked = m_moveAsked;
    m_moveAsked = false;
    qint64 expected = before.positionMicroseconds;
    std::optional<qint64> nowMsecs;
    if (before.playback == Playback::Playing && next.playback == Playback::Playing &&
        m_shownAt.isValid()) {
        nowMsecs = now.toMSecsSinceEpoch();
        expected += (*nowMsecs - shownAtMsecs()) * 1000;
    }
    m_shown = next;
    m_shownAt = now;
    m_shownAtMsecs = nowMsecs;

    int changes = 0;
    if (next.playback != before.playback)
        changes |= MediaPlayerRemote::PlaybackChanged;
    if (next.track != before.track || next.lengthMicroseconds != before.lengthMicroseconds ||
        next.title != before.title || next.artist != before.artist || next.album != before.album ||
        next.albumArtist != before.albumArtist)
        changes |= MediaPlayerRemote::MetadataChanged;
    if (next.volume != before.volume)
        changes |= MediaPlayerRemote::VolumeChanged;
    if (next.canPlay != before.canPlay || next.canPause != before.canPause ||
        next.canGoNext != before.canGoNext || next.canGoPrevious != before.canGoPrevious ||
        next.canSeek != before.canSeek)
        changes |= MediaPlayerRemote::CapabilitiesChanged;
    if (changes)
        m_remote.changed(changes);

    // The signal goes after the one for the new track's metadata, so that its
    // position is taken as the new track's.
    const bool sameTrack = next.track != 0 && next.track == before.track;
    const bool newTrack = next.track != 0 && next.track != before.track;
    if ((sameTrack &&
         (moveAsked || std::llabs(next.positionMicroseconds - expected) > JumpMicroseconds)) ||
        (newTrack && next.positionMicroseconds > JumpMicroseconds))
        m_remote.seeked(next.positionMicroseconds);
}
