#pragma once

#include <QString>
#include <QtGlobal>

// What the desktop's media controls (panel widgets, media keys, playerctl)
// are shown of the player, as of its last status update.
struct MediaPlayerStatus
{
    enum class Playback
    {
        Stopped,
        Playing,
        Paused
    };

    Playback playback = Playback::Stopped;
    int track = 0;   // 0: no track
    QString trackId; // an object path naming the track
    qint64 lengthMicroseconds = 0;
    qint64 positionMicroseconds = 0;
    // Names; empty where unknown.
    QString title;
    QString artist;
    QString album;
    QString albumArtist;
    bool canPlay = false;
    bool canPause = false;
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canSeek = false;
    double volume = 1.0; // as the mixer shows the stream: 0 silent, 1 full

    bool operator==(const MediaPlayerStatus&) const = default;
};

// What the desktop's media controls ask the player to do. Each call does
// what the matching button does, and nothing where the button could not
// be pressed.
class MediaPlayerCommands
{
public:
    virtual ~MediaPlayerCommands() = default;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    // Moves the position by the offset (negative: back).
    virtual void seek(qint64 offsetMicroseconds) = 0;
    // Moves to the position within the named track, if it is the current one.
    virtual void setPosition(const QString& trackId, qint64 positionMicroseconds) = 0;
    // Puts the disc image in and plays it from track 1, as a drop of it on
    // the main window does.
    virtual void openDisc(const QString& imagePath) = 0;
    // Sets the sound's volume, 0 (silent) to 1 (full); outside that, the
    // nearer end.
    virtual void setVolume(double volume) = 0;
    virtual MediaPlayerStatus status() const = 0;
    // The position now: the last update's, moved on by the time since while
    // the disc plays.
    virtual qint64 positionNow() const = 0;
};

// What the desktop's media controls ask of the program as a whole.
class MediaPlayerApplication
{
public:
    virtual ~MediaPlayerApplication() = default;

    // Brings the main window up, as activity over the tray icon does.
    virtual void raiseMainWindow() = 0;
    // Ends the program.
    virtual void quitProgram() = 0;
};

// The player as the desktop's media controls see it (MPRIS on the session
// bus): published once, then told what changed at each status update.
class MediaPlayerRemote
{
public:
    enum Change
    {
        PlaybackChanged = 1,
        MetadataChanged = 2,
        CapabilitiesChanged = 4,
        VolumeChanged = 8
    };

    virtual ~MediaPlayerRemote() = default;

    // Makes the player reachable; both must outlive the remote.
    virtual void publish(MediaPlayerCommands& player, MediaPlayerApplication& application) = 0;
    // Some of the status changed (a combination of Change values).
    virtual void changed(int changes) = 0;
    // The position jumped instead of moving on with playback.
    virtual void seeked(qint64 positionMicroseconds) = 0;

    // For a second start of the program: asks the player that already runs
    // to come to the front and, when imagePath is not empty, to play that
    // disc image. Returns once the player has answered or a short time has
    // passed.
    virtual void handOver(const QString& imagePath) = 0;
};
