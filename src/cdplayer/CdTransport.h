#pragma once

#include <QLocale>
#include <cstdint>
#include <string>

class CdStatus;
class Dialogs;
class MciChannel;
struct CdState;

// The CD player's buttons. Each turns into commands of the media channel,
// with failures reported to the user; most then run the status update so
// the displays follow at once.
class CdTransport
{
public:
    // Speeds the user types are read under the given locale.
    CdTransport(MciChannel& channel, CdState& state, CdStatus& status, Dialogs& dialogs,
                QLocale locale);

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
    void send(const std::string& command);
    // Plays from the start of the track when the disc plays, else moves there stopped.
    void goToTrack(int track);

    MciChannel& m_mci;
    CdState& m_cd;
    CdStatus& m_status;
    Dialogs& m_dialogs;
    QLocale m_locale;
};
