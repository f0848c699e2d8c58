#include "shell/Tray.h"

#include "platform/ProductName.h"
#include "platform/TrayIcon.h"

#include <QString>

void Tray::AddTrayIcon()
{
    // The icon is added under a provisional tip that SetTrayIcon replaces
    // straight away, so the user only ever sees the product name.
    m_icon.add(QStringLiteral("Shell_NotifyIcon Test"));
    SetTrayIcon();
}

void Tray::SetTrayIcon()
{
    m_icon.modify(QLatin1String(ProductName));
}

void Tray::RemoveTrayIcon()
{
    m_icon.remove();
}
