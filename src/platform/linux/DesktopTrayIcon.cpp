#include "platform/linux/DesktopTrayIcon.h"

#include "platform/linux/BusObjects.h"
#include "platform/linux/QtTrayIcon.h"
#include "platform/linux/XEmbedTrayIcon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>

namespace {

// Asked of the bus daemon once; Qt decides the same way, once per process.
bool statusNotifierWatcherRuns()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(busobject::StatusNotifierWatcher.service);
}

} // namespace

std::unique_ptr<TrayIcon> makeDesktopTrayIcon(const QIcon& icon)
{
    const bool x11 = qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || statusNotifierWatcherRuns())
        return std::make_unique<QtTrayIcon>(icon);
    return std::make_unique<XEmbedTrayIcon>(icon);
}
