#pragma once

#include "cdplayer/CdStatus.h"
#include "cdplayer/CdTransport.h"
#include "cdplayer/CdView.h"
#include "platform/ReentryGuard.h"

#include <QLocale>

class Dialogs;
class MciChannel;
class QPushButton;
struct CdState;
struct MainControls;

// The main window's CD player pane: forwards the CD buttons and the Timer2
// tick to the status update and the transport, one handler at a time, and
// shows their results in the pane's controls.
class CdPlayerPanel : public CdView
{
public:
    CdPlayerPanel(const MainControls& controls, MciChannel& channel, CdState& state,
                  Dialogs& dialogs, QLocale locale);

    void setButtonEnabled(CdButton button, bool enabled) override;
    void setTimeWindow(const QString& text) override;
    void setTotalplay(const QString& text) override;
    void setTracktime(const QString& text) override;
    void setTimeWindowTip(const QString& text) override;
    void setTotalplayTip(const QString& text) override;

private:
    void onClick(QPushButton* button, void (CdTransport::*handler)());
    QPushButton* button(CdButton which) const;

    const MainControls& m_c;
    CdStatus m_status;
    CdTransport m_transport;
    ReentryGuard m_guard;
};
