#pragma once

#include "app/MainLayout.h"
#include "app/StartupSequence.h"
#include "calculator/Calculator.h"
#include "calculator/CalculatorKeypad.h"
#include "cdplayer/CdClient.h"
#include "cdplayer/CdPlayerPanel.h"
#include "cdplayer/MciChannel.h"
#include "clock/MainClock.h"
#include "filesearch/VodAvav.h"
#include "platform/Platform.h"
#include "shell/ProgramEnd.h"
#include "shell/ShellPlayerApplication.h"
#include "shell/SingleWindow.h"
#include "shell/Tray.h"
#include "shell/WidgetWindowView.h"
#include "shell/WindowCommands.h"
#include "shell/frmabout.h"
#include "shell/frmhelp.h"
#include "sysinfo/frmSystemInfo.h"

#include <QIcon>
#include <QMainWindow>
#include <memory>

// The main window: the clock and alarm, the note boxes, the calculator and
// the CD player on one fixed surface, and the menu bar that opens the other
// windows. Its load handling is the program's start-up.
class frmmain : public QMainWindow, private StartupSteps
{
    Q_OBJECT
public:
    // The window and its tray holders show icon; the program passes the one
    // its tray icon shows, so the SVG is read and parsed once.
    explicit frmmain(Platform& platform, const QIcon& icon = programIcon());

    // The program's icon, read from its SVG.
    static QIcon programIcon();

    // The start-up; false when the program has ended during it. A second
    // start hands discNamed (the disc named on its command line, if any)
    // over to the instance that runs.
    bool load(const QString& discNamed = QString());

    const MainControls& controls() const { return m_c; }

    // The file search window, once the menu has opened it.
    VodAvav* searchWindow() const { return m_vodAvav.get(); }

protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Start-up steps
    void AddTrayIcon() override;
    bool anotherInstanceRunning() override;
    void handOverToRunningInstance() override;
    void stopTimer1() override;
    void setCdStartState() override;
    void startTimer1() override;
    void startTimer2() override;
    void ExpandEffect(int steps) override;
    void clearAlarmSetting() override;
    void setCalculatorStartState() override;
    void endProgram(int exitCode) override;

    void connectMenu();
    void resizeHandling(Qt::WindowStates before, Qt::WindowStates now);
    void ShowTitleTime();
    void CollapseEffect(int steps);
    void Command2Click();
    void seekClick();

    Platform& m_platform;
    QString m_discNamed;
    MainControls m_c;
    Tray m_tray;
    WidgetWindowView m_windowView{*this};
    WindowCommands m_windowCommands;
    ProgramEnd m_programEnd;
    ShellPlayerApplication m_playerApplication{m_windowCommands, m_programEnd};
    MciChannel m_mci;
    CdClient m_cdClient;
    SingleWindow<frmabout> m_about{this};
    SingleWindow<frmhelp> m_help{this};
    Calculator m_calculator;
    CalculatorKeypad m_keypad;
    CdPlayerPanel m_cdPanel;
    std::unique_ptr<frmSystemInfo> m_frmSystemInfo; // made on first showing
    MainClock m_clock;
    std::unique_ptr<VodAvav> m_vodAvav;
};
