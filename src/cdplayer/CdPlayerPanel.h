#pragma once

#include "cdplayer/CdButtons.h"
#include "cdplayer/CdDiscChange.h"
#include "cdplayer/CdMediaControls.h"
#include "cdplayer/CdPlayerControls.h"
#include "cdplayer/CdPlayerServices.h"
#include "cdplayer/CdStatus.h"
#include "cdplayer/CdTransport.h"
#include "cdplayer/CdView.h"
#include "platform/ReentryGuard.h"

#include <QFont>
#include <QLocale>
#include <functional>

class CdClient;
class QPushButton;
class QWidget;

// The main window's CD player pane: forwards the CD buttons and the Timer2
// tick to the status update and the transport, one handler at a time, and
// shows their results in the pane's controls. The desktop's media controls
// press the same buttons; after every handler they are told what changed,
// and the desktop is kept awake while the disc plays.
class CdPlayerPanel : public CdView, private CdButtons
{
public:
    CdPlayerPanel(const CdPlayerControls& controls, CdClient& client,
                  const CdPlayerServices& services, QLocale locale);

    MediaPlayerCommands& mediaControls() { return m_mediaControls; }
    const CdState& state() const { return m_status.state(); }
    // The start-up's values (CdStatus::setStartState).
    void setStartState() { m_status.setStartState(); }

    // Puts the disc image in and plays it from track 1 (CdDiscChange). While
    // another of the player's handlers runs (a box of it is open) the change
    // waits for it, as a button press of the user's would.
    void changeDisc(const QString& imagePath) override;

    void setButtonEnabled(CdButton button, bool enabled) override;
    void setTimeWindow(const QString& text) override;
    void setTotalplay(const QString& text) override;
    void setTracktime(const QString& text) override;
    void setTimeWindowTip(const QString& text) override;
    void setTotalplayTip(const QString& text) override;

private:
    bool isEnabled(CdButton button) const override;
    void press(CdButton button) override;
    void moveBy(std::int64_t seconds) override;
    void toTrackStart() override;
    void setVolume(int thousandths) override;

    void onClick(QPushButton* button, void (CdTransport::*handler)());
    // Runs a handler through the gate, then passes on what it changed.
    bool runHandler(const std::function<void()>& handler);
    QPushButton* button(CdButton which) const;

    // How far into the time box's text the box shows, measured once for
    // each new beginning rather than at every second.
    class ShownBeginning
    {
    public:
        // The length of the shortest beginning of text wider than the box:
        // a change from there on cannot be seen. Past the end when all of
        // the text fits.
        qsizetype hiddenFrom(const QString& text, const QWidget& box);

    private:
        QString m_beginning; // that beginning, of the text measured last
        QFont m_font;
        int m_width = 0;
        qsizetype m_from = -1; // its length; -1 when nothing is measured
    };

    const CdPlayerControls& m_c;
    CdClient& m_client;
    SleepInhibitor& m_sleep;
    CdStatus m_status;
    CdTransport m_transport;
    CdDiscChange m_discChange;
    CdMediaControls m_mediaControls;
    ReentryGuard m_guard;
    ShownBeginning m_timeShown;
};
