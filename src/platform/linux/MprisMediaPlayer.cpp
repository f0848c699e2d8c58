/*
 * Holds what both MPRIS interfaces show and do in one object, which the bus adaptors read and
 * call. Getters ask the player afresh each time, so nothing is cached here that could go stale.
 * Methods that change something go through carryOut, and with a queue they return before the
 * player has acted. Quit goes around the queue: it ends it, lets its own answer go out, and then
 * closes the program.
 */
#include "platform/linux/MprisMediaPlayer.h"

#include "platform/MediaPlayerRemote.h"
#include "platform/linux/BusObjects.h"
#include "platform/linux/BusPeerProxy.h"
#include "platform/linux/MprisCallQueue.h"

#include <QMetaProperty>
#include <QUrl>

namespace {

// At the program's end the bus is waited for, but not for long.
constexpr int EndTimeoutMs = 1000;

} // namespace

MprisMediaPlayer::MprisMediaPlayer(MediaPlayerCommands& player, MediaPlayerApplication& application,
                                   MprisCallQueue* calls)
    : m_player(player), m_application(application), m_calls(calls)
{
}

// What is passed in may run after the bus call is over, so it may not rely on calledFromDBus() or
// on references to the call's arguments.
void MprisMediaPlayer::carryOut(std::function<void()> call)
{
    if (m_calls)
        m_calls->post(std::move(call));
    else
        call();
}

void MprisMediaPlayer::Raise()
{
    carryOut([this] { m_application.raiseMainWindow(); });
}

void MprisMediaPlayer::Quit()
{
    // Calls that came before Quit but wait their turn, and any after it,
    // are not carried out: the program is ending.
    if (m_calls) {
        // The ended queue marks a Quit already under way; a repeated one returns with success and
        // does nothing more.
        if (m_calls->ended())
            return;
        m_calls->end();
    }
    // The answer to this call goes out when it returns; the program ends
    // only after that, so the caller hears success rather than a player
    // that vanished without replying.
    const QDBusConnection bus = calledFromDBus() ? connection() : QDBusConnection(QString());
    // The connection is taken before this point because Qt gives it only during the bus call; the
    // queued function keeps its own copy. A Quit from inside the program gets an unconnected one.
    QMetaObject::invokeMethod(
        this,
        [this, bus] {
            // With no bus caller there is no answer to see off, and the ping is skipped.
            if (bus.isConnected()) {
                BusPeerProxy daemon(busobject::BusDaemon.service, busobject::BusDaemon.path, bus);
                daemon.setTimeout(EndTimeoutMs);
                // The daemon handles messages in the order they were sent, so its answer shows
                // that the reply to Quit has reached it. The wait ends after EndTimeoutMs at the
                // latest, and the program quits either way.
                daemon.Ping().waitForFinished();
            }
            m_application.quitProgram();
        },
        Qt::QueuedConnection);
}

QString MprisMediaPlayer::playbackStatus() const
{
    switch (m_player.status().playback) {
    case MediaPlayerStatus::Playback::Playing:
        return QStringLiteral("Playing");
    case MediaPlayerStatus::Playback::Paused:
        return QStringLiteral("Paused");
    case MediaPlayerStatus::Playback::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisMediaPlayer::metadata() const
{
    // Copied once so that title, artist and length cannot come from two different tracks.
    const MediaPlayerStatus status = m_player.status();
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(status.trackId)));
    // Without a track only the track id is sent, and the fields below are absent rather than
    // empty.
    if (status.track == 0)
        return map;
    map.insert(QStringLiteral("xesam:trackNumber"), status.track);
    if (status.lengthMicroseconds > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong{status.lengthMicroseconds});
    if (!status.title.isEmpty())
        map.insert(QStringLiteral("xesam:title"), status.title);
    if (!status.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{status.artist});
    if (!status.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), status.album);
    if (!status.albumArtist.isEmpty())
        map.insert(QStringLiteral("xesam:albumArtist"), QStringList{status.albumArtist});
    return map;
}

double MprisMediaPlayer::volume() const
{
    return m_player.status().volume;
}

void MprisMediaPlayer::setVolume(double volume)
{
    // Once queued, the new volume is not yet in the status: a read straight after this one still
    // gives the old value.
    carryOut([this, volume] { m_player.setVolume(volume); });
}

qlonglong MprisMediaPlayer::position() const
{
    return m_player.positionNow();
}

bool MprisMediaPlayer::canGoNext() const
{
    return m_player.status().canGoNext;
}

bool MprisMediaPlayer::canGoPrevious() const
{
    return m_player.status().canGoPrevious;
}

bool MprisMediaPlayer::canPlay() const
{
    return m_player.status().canPlay;
}

bool MprisMediaPlayer::canPause() const
{
    return m_player.status().canPause;
}

bool MprisMediaPlayer::canSeek() const
{
    return m_player.status().canSeek;
}

QVariantMap MprisMediaPlayer::properties(const QStringList& names) const
{
    QVariantMap values;
    const QMetaObject* meta = metaObject();
    for (const QString& name : names) {
        // The names are those of the Q_PROPERTY lines, such as CanSeek, not of the getters. An
        // unknown one gives -1 and is skipped.
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        if (index >= 0)
            values.insert(name, meta->property(index).read(this));
    }
    return values;
}

void MprisMediaPlayer::Next()
{
    carryOut([this] { m_player.next(); });
}

void MprisMediaPlayer::Previous()
{
    carryOut([this] { m_player.previous(); });
}

void MprisMediaPlayer::Pause()
{
    carryOut([this] { m_player.pause(); });
}

void MprisMediaPlayer::PlayPause()
{
    carryOut([this] { m_player.playPause(); });
}

void MprisMediaPlayer::Stop()
{
    carryOut([this] { m_player.stop(); });
}

void MprisMediaPlayer::Play()
{
    carryOut([this] { m_player.play(); });
}

void MprisMediaPlayer::Seek(qlonglong Offset)
{
    carryOut([this, Offset] { m_player.seek(Offset); });
}

void MprisMediaPlayer::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position)
{
    // The track id goes along with the position, as both belong to the moment of the call and not
    // to the later turn that carries it out.
    carryOut([this, track = TrackId.path(), Position] { m_player.setPosition(track, Position); });
}

void MprisMediaPlayer::OpenUri(const QString& Uri)
{
    const QUrl url(Uri, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::NotSupported,
                           QStringLiteral("Only file:// URIs of disc images can be opened: ") +
                               Uri);
        return;
    }
    carryOut([this, path = url.toLocalFile()] { m_player.openDisc(path); });
}
