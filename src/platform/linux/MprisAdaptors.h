#pragma once

#include "platform/ProductName.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class MediaPlayerApplication;
class MediaPlayerCommands;
class MprisCallQueue;
struct MediaPlayerStatus;

// The object both adaptors are exported on. Qt keeps the context of a bus
// call (whether there is one, how to answer it with an error) on it.
class MprisObject : public QObject, public QDBusContext
{
    Q_OBJECT
};

// Calls that change something are answered at once and carried out through
// the call queue; adaptors made without a queue carry them out at once.

// The MPRIS root interface: who the player is, Raise and Quit.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    MprisRootAdaptor(QObject* parent, MediaPlayerApplication& application, QDBusConnection bus,
                     MprisCallQueue* calls = nullptr);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QLatin1String(ProductName); }
    // The desktop entry's name without ".desktop", as main() gives it to Qt.
    QString desktopEntry() const { return QGuiApplication::desktopFileName(); }
    // Disc images on a local disk: cue sheets and cdrdao tables of contents
    // have media types; Nero images have none, and are taken by their name.
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList supportedMimeTypes() const
    {
        return {QStringLiteral("application/x-cue"), QStringLiteral("application/x-cdrdao-toc")};
    }

public Q_SLOTS:
    void Raise();
    void Quit();

private:
    MediaPlayerApplication& m_application;
    QDBusConnection m_bus; // the one this adaptor is exported on
    MprisCallQueue* m_calls;
};

// The MPRIS player interface: the transport, and the status of the last
// update as properties.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    MprisPlayerAdaptor(QObject* parent, MediaPlayerCommands& player,
                       MprisCallQueue* calls = nullptr);

    QString playbackStatus() const;
    double rate() const { return 1.0; }
    QVariantMap metadata() const;
    // The sound server's volume of the player's stream.
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    bool canControl() const { return true; }

    // The named properties with their values, for PropertiesChanged.
    QVariantMap properties(const QStringList& names) const;

public Q_SLOTS:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    void OpenUri(const QString& Uri);

Q_SIGNALS:
    void Seeked(qlonglong Position);

private:
    void carryOut(std::function<void()> call);

    MediaPlayerCommands& m_player;
    MprisCallQueue* m_calls;
};
