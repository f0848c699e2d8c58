#pragma once

#include "platform/MediaPlayerRemote.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

class MprisCallQueue;
class MprisMediaPlayer;

// The player on the session bus as an MPRIS 2 media player
// (org.mpris.MediaPlayer2.quillbay at /org/mpris/MediaPlayer2). Nothing is
// sent but the answers to callers and the signals for what changed, so an
// idle player makes no bus traffic. What changed is sent once the event loop
// turns, at most one signal of each kind a turn, with the values of then:
// a burst of calls gives a few signals, not one for each call. The name is
// asked of the bus daemon without waiting for its answer, so the program's
// start does not wait for the daemon either; where the name is taken, the
// instance name is asked for once that answer is back.
class MprisRemote : public MediaPlayerRemote
{
public:
    explicit MprisRemote(QDBusConnection bus = QDBusConnection::sessionBus());
    ~MprisRemote() override;

    void publish(MediaPlayerCommands& player, MediaPlayerApplication& application) override;
    void changed(int changes) override;
    void seeked(qint64 positionMicroseconds) override;
    void handOver(const QString& imagePath) override;

private:
    void sendChanges();
    void requestName(const QString& name, bool last);

    QDBusConnection m_bus;
    QObject m_answers; // receives the bus daemon's answers; gone with this object
    QString m_ownName; // the name the player holds, once the daemon has given it
    QTimer m_changesDue;
    int m_changes = 0;
    std::optional<qint64> m_seekedTo;
    std::unique_ptr<MprisCallQueue> m_calls;
    std::unique_ptr<MprisMediaPlayer> m_player; // owns its adaptors
};
