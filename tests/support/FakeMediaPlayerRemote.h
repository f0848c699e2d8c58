#pragma once

#include "platform/MediaPlayerRemote.h"

#include <vector>

// Records what the player publishes and tells the desktop's media controls.
class FakeMediaPlayerRemote : public MediaPlayerRemote
{
public:
    MediaPlayerCommands* player = nullptr;
    MediaPlayerApplication* application = nullptr;
    std::vector<int> changes;
    std::vector<qint64> seeks;
    std::vector<QString> handOvers;

    void publish(MediaPlayerCommands& published, MediaPlayerApplication& app) override
    {
        player = &published;
        application = &app;
    }
    void changed(int which) override { changes.push_back(which); }
    void seeked(qint64 positionMicroseconds) override { seeks.push_back(positionMicroseconds); }
    void handOver(const QString& imagePath) override { handOvers.push_back(imagePath); }
};
