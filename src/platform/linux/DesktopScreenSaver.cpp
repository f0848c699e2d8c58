#include "platform/linux/DesktopScreenSaver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <xcb/xcb.h>

namespace {

bool askBus(const QString& service, const QString& path, const QString& interface)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("SetActive"));
    call << true;
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    return answer.type() == QDBusMessage::ReplyMessage;
}

void activateXScreenSaver()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_force_screen_saver(x11->connection(), XCB_SCREEN_SAVER_ACTIVE);
    xcb_flush(x11->connection());
}

} // namespace

void DesktopScreenSaver::start()
{
    if (askBus(QStringLiteral("org.freedesktop.ScreenSaver"),
               QStringLiteral("/org/freedesktop/ScreenSaver"),
               QStringLiteral("org.freedesktop.ScreenSaver")))
        return;
    if (askBus(QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
               QStringLiteral("org.gnome.ScreenSaver")))
        return;
    activateXScreenSaver();
}
