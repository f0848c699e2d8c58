#include "shell/WindowCommands.h"

#include "platform/Dialogs.h"
#include "platform/ProductName.h"
#include "platform/ScreenSaver.h"
#include "platform/TrayIcon.h"

#include <QString>

WindowCommands::WindowCommands(WindowCommandsView& view, const ShellServices& services)
    : m_view(view), m_tray(services.tray), m_screenSaver(services.screenSaver),
      m_dialogs(services.dialogs)
{
    m_tray.setListener(*this);
}

void WindowCommands::shrinkClick()
{
    if (m_tray.hostAvailable()) {
        m_view.hideWindow();
        m_hiddenToTray = true;
    } else {
        m_view.minimizeWindow();
    }
}

void WindowCommands::saverClick()
{
    if (m_tray.hostAvailable()) {
        m_view.hideWindow();
        m_hiddenToTray = true;
    }
    if (m_screenSaver.start())
        return;
    // Hidden to the tray, the window waits there for a touch of the icon as
    // it would after a screen saver; only a window that stayed on the screen
    // has anyone to tell that nothing started.
    if (m_hiddenToTray)
        return;
    m_dialogs.message(QStringLiteral("No screen saver could be started."),
                      QLatin1String(ProductName));
}

void WindowCommands::trayActivity()
{
    m_view.showWindow();
    m_hiddenToTray = false;
}

void WindowCommands::trayHostLost()
{
    if (!m_hiddenToTray)
        return;
    m_view.minimizeWindow();
    m_hiddenToTray = false;
}
