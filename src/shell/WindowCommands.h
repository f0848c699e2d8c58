#pragma once

#include "platform/TrayIcon.h"
#include "shell/ShellServices.h"

// What the window commands do to the main window; the window carries it out.
class WindowCommandsView
{
public:
    virtual ~WindowCommandsView() = default;

    // Hidden completely: off the screen and out of the taskbar.
    virtual void hideWindow() = 0;
    // Minimized the ordinary way, to the taskbar or dock.
    virtual void minimizeWindow() = 0;
    // Back from hidden, minimized or covered: shown at its normal size, in
    // front and active.
    virtual void showWindow() = 0;
};

// "Minimize", "Start Screen Saver" and the tray icon's bringing the window
// back. The window is hidden to the tray only while a tray host shows the
// icon; without one it would be lost, so it is minimized the ordinary way
// instead, and a window hidden when the host goes away comes back.
class WindowCommands : private TrayIconListener
{
public:
    WindowCommands(WindowCommandsView& view, const ShellServices& services);

    void shrinkClick();
    void saverClick();
    // Activity over the tray icon; the desktop's media controls' Raise and a
    // second start of the program too.
    void trayActivity() override;

private:
    void trayHostLost() override;

    WindowCommandsView& m_view;
    TrayIcon& m_tray;
    ScreenSaver& m_screenSaver;
    Dialogs& m_dialogs;
    bool m_hiddenToTray = false;
};
