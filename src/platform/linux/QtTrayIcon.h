#pragma once

#include "platform/TrayIcon.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

// The tray icon on QSystemTrayIcon (StatusNotifierItem or XEmbed, as Qt
// picks). Activations count as mouse activity; where Qt docks the icon as
// an XEmbed window of its own, mere pointer movement over it counts too.
// Qt tells no one when the tray host goes away, so while the icon is up
// the host is looked for once a second.
class QtTrayIcon : public QObject, public TrayIcon
{
    Q_OBJECT
public:
    explicit QtTrayIcon(const QIcon& icon);

    void add(const QString& tip) override;
    void modify(const QString& tip) override;
    void remove() override;
    bool hostAvailable() const override;
    void setListener(TrayIconListener& listener) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchEmbeddedIconWindow();
    void reportActivity();
    void checkHost();

    QSystemTrayIcon m_icon;
    TrayIconListener* m_listener = nullptr;
    QTimer m_hostCheck;
    mutable bool m_hostSeen = false;
};
