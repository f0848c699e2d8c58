#pragma once

#include "platform/MediaPlayerRemote.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>

class MprisPlayerAdaptor;

// The player on the session bus as an MPRIS 2 media player
// (org.mpris.MediaPlayer2.quillbay at /org/mpris/MediaPlayer2). Nothing is
// sent but the answers to callers and the signals for what changed, so an
// idle player makes no bus traffic.
class MprisRemote : public MediaPlayerRemote
{
public:
    explicit MprisRemote(QDBusConnection bus = QDBusConnection::sessionBus());
    ~MprisRemote() override;

    void publish(MediaPlayerCommands& player, MediaPlayerApplication& application) override;
    void changed(int changes) override;
    void seeked(qint64 positionMicroseconds) override;

private:
    QDBusConnection m_bus;
    std::unique_ptr<QObject> m_object;
    MprisPlayerAdaptor* m_player = nullptr; // owned by m_object
};
