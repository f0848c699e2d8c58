#include "platform/linux/QtTrayIcon.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

QtTrayIcon::QtTrayIcon(const QIcon& icon) : m_icon(icon)
{
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this] { reportActivity(); });
    m_hostCheck.setInterval(1000);
    connect(&m_hostCheck, &QTimer::timeout, this, &QtTrayIcon::checkHost);
}

void QtTrayIcon::add(const QString& tip)
{
    m_icon.setToolTip(tip);
    m_icon.show();
    hostAvailable();
    m_hostCheck.start();
    // Qt creates the XEmbed icon window when the tray is found, which can be
    // after show() returns; look for it once the event loop has run.
    QTimer::singleShot(0, this, [this] { watchEmbeddedIconWindow(); });
    QTimer::singleShot(1000, this, [this] { watchEmbeddedIconWindow(); });
}

void QtTrayIcon::modify(const QString& tip)
{
    m_icon.setToolTip(tip);
}

void QtTrayIcon::remove()
{
    m_hostCheck.stop();
    m_icon.hide();
}

bool QtTrayIcon::hostAvailable() const
{
    // Remembered, so that a host seen when the window was hidden to it counts
    // as lost even if it goes before the next look.
    m_hostSeen = QSystemTrayIcon::isSystemTrayAvailable();
    return m_hostSeen;
}

void QtTrayIcon::setListener(TrayIconListener& listener)
{
    m_listener = &listener;
}

void QtTrayIcon::checkHost()
{
    const bool seen = m_hostSeen;
    const bool available = hostAvailable();
    if (available)
        watchEmbeddedIconWindow(); // a host that came late docks the icon anew
    else if (seen && m_listener)
        m_listener->trayHostLost();
}

void QtTrayIcon::watchEmbeddedIconWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->inherits("QSystemTrayIconSys")) {
            window->removeEventFilter(this);
            window->installEventFilter(this);
        }
    }
}

bool QtTrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        reportActivity();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void QtTrayIcon::reportActivity()
{
    if (m_listener)
        m_listener->trayActivity();
}
