#pragma once

#include <QString>

// Told what happens to the tray icon.
class TrayIconListener
{
public:
    virtual ~TrayIconListener() = default;

    // Any mouse activity over the icon, whichever event it was.
    virtual void trayActivity() = 0;
    // The host that could show the icon went away.
    virtual void trayHostLost() = 0;
};

// The notification-area icon, shown with the window's icon image.
class TrayIcon
{
public:
    virtual ~TrayIcon() = default;

    virtual void add(const QString& tip) = 0;
    virtual void modify(const QString& tip) = 0;
    virtual void remove() = 0;

    // Whether a tray host (a panel's notification area) can show the icon now.
    virtual bool hostAvailable() const = 0;

    // The one listener told of activity over the icon and of its host's
    // going; it must outlive the icon's events.
    virtual void setListener(TrayIconListener& listener) = 0;
};
