#pragma once

#include <QString>
#include <functional>

// The notification-area icon, shown with the window's icon image.
class TrayIcon
{
public:
    virtual ~TrayIcon() = default;

    virtual void add(const QString& tip) = 0;
    virtual void modify(const QString& tip) = 0;
    virtual void remove() = 0;

    // Called for any mouse activity over the icon, whichever event it was.
    virtual void setActivityHandler(std::function<void()> handler) = 0;

    // Whether a tray host (a panel's notification area) can show the icon now.
    virtual bool hostAvailable() const = 0;
    // Called when the host that could show the icon goes away.
    virtual void setHostLostHandler(std::function<void()> handler) = 0;
};
