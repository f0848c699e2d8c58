#pragma once

#include <QLocale>
#include <cstdint>

class CdClient;
class CdStatus;
class Dialogs;
struct CdState;

// The CD player's buttons. Each turns into commands of the CD client, with
// failures reported to the user; a handler then carries on as if the command
// had worked. Most then run the status update so the displays follow at once.
class CdTransport
{
public:
    // Speeds the user types are read under the given locale.
    CdTransport(CdClient& client, CdStatus& status, Dialogs& dialogs, QLocale locale);

    void playClick();
    void pauseClick();
    void stopbtnClick();
    void btrackClick();
    void ftrackClick();
    void rewClick();
    void ffClick();
    void ejectClick();
    void Command4Click();
    // Moves the position by the given seconds (negative: back) across the
    // disc, as rewind and fast forward do by the fast-forward speed.
    void moveBy(std::int64_t seconds);
    // Back to the start of the track the last update saw, playing on if the
    // disc played.
    void toTrackStart();

private:
    const CdState& cd() const;
    // Plays from the start of the track when the disc plays, else moves there stopped.
    void goToTrack(int track);

    CdClient& m_client;
    CdStatus& m_status;
    Dialogs& m_dialogs;
    QLocale m_locale;
};
