#pragma once

#include "platform/ProductName.h"

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class MediaPlayerApplication;
class MediaPlayerCommands;
class MprisCallQueue;

// The player as the MPRIS interfaces show it: the object exported at the
// player's path. The adaptors generated from the interface descriptions
// (MprisRootAdaptor, MprisPlayerAdaptor) read its properties under their bus
// names and call its methods; Qt keeps the context of a bus call (whether
// there is one, how to answer it with an error) on this object, not on them.
//
// Calls that change something are answered at once and carried out through
// the call queue; a player made without a queue carries them out at once.
class MprisMediaPlayer : public QObject, public QDBusContext
{
    Q_OBJECT
    // org.mpris.MediaPlayer2
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
    // org.mpris.MediaPlayer2.Player
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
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
    MprisMediaPlayer(MediaPlayerCommands& player, MediaPlayerApplication& application,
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

    QString playbackStatus() const;
    // A disc plays at its own speed only, so the rate stays 1, and a rate
    // set on the bus is ignored, as MPRIS allows for rates a player cannot
    // use.
    double rate() const { return 1.0; }
    void setRate(double) {}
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

    void Raise();
    void Quit();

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
    // Relayed to the bus by the player interface's adaptor.
    void Seeked(qlonglong Position);

private:
    void carryOut(std::function<void()> call);

    MediaPlayerCommands& m_player;
    MediaPlayerApplication& m_application;
    MprisCallQueue* m_calls;
};
