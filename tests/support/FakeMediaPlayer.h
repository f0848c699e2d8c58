#pragma once

#include "platform/MediaPlayerRemote.h"

#include <QString>
#include <string>
#include <vector>

// A player whose status the test sets; records each request it is given.
class FakeMediaPlayer : public MediaPlayerCommands
{
public:
    MediaPlayerStatus shown;
    std::vector<std::string> calls;

    void play() override { calls.push_back("play"); }
    void pause() override { calls.push_back("pause"); }
    void playPause() override { calls.push_back("playPause"); }
    void stop() override { calls.push_back("stop"); }
    void next() override { calls.push_back("next"); }
    void previous() override { calls.push_back("previous"); }
    void seek(qint64 offsetMicroseconds) override
    {
        calls.push_back("seek " + std::to_string(offsetMicroseconds));
    }
    void setPosition(const QString& trackId, qint64 positionMicroseconds) override
    {
        calls.push_back("setPosition " + trackId.toStdString() + " " +
                        std::to_string(positionMicroseconds));
    }
    void openDisc(const QString& imagePath) override
    {
        calls.push_back("openDisc " + imagePath.toStdString());
    }
    void setVolume(double volume) override
    {
        calls.push_back("setVolume " + std::to_string(volume));
    }
    MediaPlayerStatus status() const override { return shown; }
    qint64 positionNow() const override { return shown.positionMicroseconds; }
};
