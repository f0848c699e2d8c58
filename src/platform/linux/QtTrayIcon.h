#pragma once

#include "platform/TrayIcon.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

// The tray icon on QSystemTrayIcon (StatusNotifierItem or XEmbed, as Qt
// picks). Activations count as mouse activity; where Qt docks the icon as
// an XEmbed window of its own, mere pointer movement over it counts too.
class QtTrayIcon : public QObject, public TrayIcon
{
    Q_OBJECT
public:
    explicit QtTrayIcon(const QIcon& icon);

    void add(const QString& tip) override;
    void modify(const QString& tip) override;
    void remove() override;
    void setActivityHandler(std::function<void()> handler) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchEmbeddedIconWindow();
    void reportActivity();

    QSystemTrayIcon m_icon;
    std::function<void()> m_handler;
};
