/*
 * Serves org.mpris.MediaPlayer2 and its Player interface as two Qt adaptors on a parent object.
 * Property reads are answered directly from the player's status or its position. Calls that change
 * something are wrapped in a function and, when there is a call queue, posted to it, so the bus
 * gets its answer before the work is done. Quit ends the queue instead and leaves the program on a
 * later turn of the event loop. The wrapped functions hold a plain pointer to their adaptor, which
 * has to live as long as the queue still runs them.
 */
#include "platform/linux/MprisAdaptors.h"

#include "platform/MediaPlayerRemote.h"
#include "platform/linux/MprisCallQueue.h"

#include <QDBusMessage>
#include <QMetaProperty>
#include <QUrl>

namespace {

// At the program's end the bus is waited for, but not for long.
constexpr int EndTimeoutMs = 1000;

} // namespace

MprisRootAdaptor::MprisRootAdaptor(QObject* parent, MediaPlayerApplication& application,
                                   QDBusConnection bus, MprisCallQueue* calls)
    : QDBusAbstractAdaptor(parent), m_application(application), m_bus(std::move(bus)),
      m_calls(calls)
{
}

void MprisRootAdaptor::Raise()
{
    if (m_calls)
        m_calls->post([this] { m_application.raiseMainWindow(); });
    else
        m_application.raiseMainWindow();
}

void MprisRootAdaptor::Quit()
{
    // Calls that came before Quit but wait their turn, and any after it,
    // are not carried out: the program is ending.
    if (m_calls) {
        // A second Quit finds the queue ended and returns, so the program is asked to end once.
        if (m_calls->ended())
            return;
        m_calls->end();
    }
    // The answer to this call goes out when it returns; the program ends
    // only after that, so the caller hears success rather than a player
    // that vanished without replying.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The bus daemon answers a ping only after every message sent
            // before it, the answer to Quit among them.
            m_bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus.Peer"),
                                                      QStringLiteral("Ping")),
                       QDBus::Block, EndTimeoutMs);
            // Reached whether the ping was answered, failed or timed out after 1000 ms: its result
            // is not looked at, so a stuck bus cannot keep the program from ending.
            m_application.quitProgram();
        },
        Qt::QueuedConnection);
}

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* parent, MediaPlayerCommands& player,
                                       MprisCallQueue* calls)
    : QDBusAbstractAdaptor(parent), m_player(player), m_calls(calls)
{
}

// With a queue the function runs after the slot has returned, so it must hold copies of the slot's
// arguments, not references. Without one it has already run when this returns.
void MprisPlayerAdaptor::carryOut(std::function<void()> call)
{
    if (m_calls)
        m_calls->post(std::move(call));
    else
        call();
}

QString MprisPlayerAdaptor::playbackStatus() const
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

QVariantMap MprisPlayerAdaptor::metadata() const
{
    // One copy serves the whole map, so its entries describe the same track even if the player
    // moves on.
    const MediaPlayerStatus status = m_player.status();
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(status.trackId)));
    // Track 0 means there is no track to describe: the map then holds the track id alone.
    if (status.track == 0)
        return map;
    map.insert(QStringLiteral("xesam:trackNumber"), status.track);
    // The length is in microseconds: a track of 3 minutes goes out as 180000000. A length of 0 is
    // left out rather than sent as a real one.
    if (status.lengthMicroseconds > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong{status.lengthMicroseconds});
    if (!status.title.isEmpty())
        map.insert(QStringLiteral("xesam:title"), status.title);
    // MPRIS defines the artist fields as lists of strings, so one artist goes out as a list of
    // one.
    if (!status.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{status.artist});
    if (!status.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), status.album);
    if (!status.albumArtist.isEmpty())
        map.insert(QStringLiteral("xesam:albumArtist"), QStringList{status.albumArtist});
    return map;
}

double MprisPlayerAdaptor::volume() const
{
    return m_player.status().volume;
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    carryOut([this, volume] { m_player.setVolume(volume); });
}

qlonglong MprisPlayerAdaptor::position() const
{
    // Not taken from status(), which is as old as the last update, while the position moves on
    // during play.
    return m_player.positionNow();
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return m_player.status().canGoNext;
}

bool MprisPlayerAdaptor::canGoPrevious() const
{
    return m_player.status().canGoPrevious;
}

bool MprisPlayerAdaptor::canPlay() const
{
    return m_player.status().canPlay;
}

bool MprisPlayerAdaptor::canPause() const
{
    return m_player.status().canPause;
}

bool MprisPlayerAdaptor::canSeek() const
{
    return m_player.status().canSeek;
}

QVariantMap MprisPlayerAdaptor::properties(const QStringList& names) const
{
    QVariantMap values;
    const QMetaObject* meta = metaObject();
    for (const QString& name : names) {
        // A name that is no property gives -1 and is left out: asked for Volume and Foo, the map
        // holds Volume alone.
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        if (index >= 0)
            values.insert(name, meta->property(index).read(this));
    }
    return values;
}

void MprisPlayerAdaptor::Next()
{
    carryOut([this] { m_player.next(); });
}

void MprisPlayerAdaptor::Previous()
{
    carryOut([this] { m_player.previous(); });
}

void MprisPlayerAdaptor::Pause()
{
    carryOut([this] { m_player.pause(); });
}

void MprisPlayerAdaptor::PlayPause()
{
    carryOut([this] { m_player.playPause(); });
}

void MprisPlayerAdaptor::Stop()
{
    carryOut([this] { m_player.stop(); });
}

void MprisPlayerAdaptor::Play()
{
    carryOut([this] { m_player.play(); });
}

void MprisPlayerAdaptor::Seek(qlonglong Offset)
{
    carryOut([this, Offset] { m_player.seek(Offset); });
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position)
{
    // The path is copied out because TrackId is gone by the time a queued call runs.
    carryOut([this, track = TrackId.path(), Position] { m_player.setPosition(track, Position); });
}

void MprisPlayerAdaptor::OpenUri(const QString& Uri)
{
    // Checked here and not in the queued call, since an error can be sent only while the bus call
    // is being answered. Strict mode refuses a malformed URI instead of repairing it, and a bare
    // path such as /music/a.cue has no file scheme and is refused too.
    const QUrl url(Uri, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) {
        // The context of the call is kept on the parent, not on the adaptor. A parent without one,
        // or a call from inside the program, has nobody to send the error to.
        auto* context = dynamic_cast<QDBusContext*>(parent());
        if (context && context->calledFromDBus())
            context->sendErrorReply(
                QDBusError::NotSupported,
                QStringLiteral("Only file:// URIs of disc images can be opened: ") + Uri);
        return;
    }
    carryOut([this, path = url.toLocalFile()] { m_player.openDisc(path); });
}
