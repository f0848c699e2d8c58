#pragma once

#include "platform/MediaPlayerRemote.h"

#include <QDateTime>
#include <optional>

class CdButtons;
class Clock;
struct CdState;

// The CD player as the desktop's media controls see and drive it: each
// command presses the button that does the same, and after each status
// update the remote is told what changed. A position that moves on with
// playback is not a change; one that jumps is, and so is a new track entered
// anywhere but at its start.
class CdMediaControls : public MediaPlayerCommands
{
public:
    CdMediaControls(const CdState& state, CdButtons& buttons, MediaPlayerRemote& remote,
                    const Clock& clock);

    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void previous() override;
    void seek(qint64 offsetMicroseconds) override;
    void setPosition(const QString& trackId, qint64 positionMicroseconds) override;
    void openDisc(const QString& imagePath) override;
    void setVolume(double volume) override;
    MediaPlayerStatus status() const override { return m_shown; }
    qint64 positionNow() const override;

    // To be called after each status update and each handler of the player.
    void statusUpdated();

    static QString trackId(int track);

private:
    MediaPlayerStatus currentStatus() const;
    void moveBy(qint64 microseconds);

    const CdState& m_cd;
    CdButtons& m_buttons;
    MediaPlayerRemote& m_remote;
    const Clock& m_clock;
    // When the status was shown, and how long ago, in milliseconds. A local
    // time is turned into a count since the epoch through the time zone
    // (a look at its file each time), so the last update's is worked out
    // once; a playing disc's update needs it every second.
    qint64 shownAtMsecs() const;
    qint64 msecsSinceShown(const QDateTime& now) const;

    MediaPlayerStatus m_shown;
    QDateTime m_shownAt;
    mutable std::optional<qint64> m_shownAtMsecs; // m_shownAt since the epoch, once worked out
    bool m_moveAsked = false; // a seek came from the desktop since the last update
};
