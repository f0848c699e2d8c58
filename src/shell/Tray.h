#pragma once

class TrayIcon;

// The program's notification-area icon: added first thing at start-up, its
// tip set to the product name at once, and removed at every end.
class Tray
{
public:
    explicit Tray(TrayIcon& icon) : m_icon(icon) {}

    void AddTrayIcon();
    void SetTrayIcon();
    void RemoveTrayIcon();

private:
    TrayIcon& m_icon;
};
