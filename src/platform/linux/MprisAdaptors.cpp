#include "platform/linux/MprisAdaptors.h"

#include "platform/MediaPlayerRemote.h"

#include <QDBusMessage>
#include <QMetaProperty>

namespace {

// At the program's end the bus is waited for, but not for long.
constexpr int EndTimeoutMs = 1000;

} // namespace

MprisRootAdaptor::MprisRootAdaptor(QObject* parent, MediaPlayerApplication& application,
                                   QDBusConnection bus)
    : QDBusAbstractAdaptor(parent), m_application(application), m_bus(std::move(bus))
{
}

void MprisRootAdaptor::Raise()
{
    m_application.raiseMainWindow();
}

void MprisRootAdaptor::Quit()
{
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
            m_application.quitProgram();
        },
        Qt::QueuedConnection);
}

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* parent, MediaPlayerCommands& player)
    : QDBusAbstractAdaptor(parent), m_player(player)
{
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
    const MediaPlayerStatus status = m_player.status();
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(status.trackId)));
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

qlonglong MprisPlayerAdaptor::position() const
{
    return m_player.status().positionMicroseconds;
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
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        if (index >= 0)
            values.insert(name, meta->property(index).read(this));
    }
    return values;
}

void MprisPlayerAdaptor::Next()
{
    m_player.next();
}

void MprisPlayerAdaptor::Previous()
{
    m_player.previous();
}

void MprisPlayerAdaptor::Pause()
{
    m_player.pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_player.playPause();
}

void MprisPlayerAdaptor::Stop()
{
    m_player.stop();
}

void MprisPlayerAdaptor::Play()
{
    m_player.play();
}

void MprisPlayerAdaptor::Seek(qlonglong Offset)
{
    m_player.seek(Offset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position)
{
    m_player.setPosition(TrackId.path(), Position);
}

void MprisPlayerAdaptor::OpenUri(const QString&)
{
    // The player plays the disc in its drive and opens nothing else.
}
