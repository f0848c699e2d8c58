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
// a burst of calls gives a few signals, not one for each call.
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

    QDBusConnection m_bus;
    QTimer m_changesDue;
    int m_changes = 0;
    std::optional<qint64> m_seekedTo;
    std::unique_ptr<MprisCallQueue> m_calls;
    std::unique_ptr<MprisMediaPlayer> m_player; // owns its adaptors
};
