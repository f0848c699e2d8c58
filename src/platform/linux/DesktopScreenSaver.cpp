#include "platform/linux/DesktopScreenSaver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <cstdlib>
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

// A helper program that exits with 0 once it has started the screen saver.
// One that is missing, fails or hangs counts as not answering.
bool runs(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(2000))
        return false;
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool activateXScreenSaver()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    xcb_get_screen_saver_reply_t* setting =
        xcb_get_screen_saver_reply(connection, xcb_get_screen_saver(connection), nullptr);
    const bool switchedOn = setting && setting->timeout != 0;
    std::free(setting);
    if (!switchedOn)
        return false;
    xcb_force_screen_saver(connection, XCB_SCREEN_SAVER_ACTIVE);
    xcb_flush(connection);
    return true;
}

} // namespace

bool DesktopScreenSaver::start()
{
    return askBus(QStringLiteral("org.freedesktop.ScreenSaver"),
                  QStringLiteral("/org/freedesktop/ScreenSaver"),
                  QStringLiteral("org.freedesktop.ScreenSaver")) ||
           askBus(QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
                  QStringLiteral("org.gnome.ScreenSaver")) ||
           runs(QStringLiteral("xscreensaver-command"), {QStringLiteral("-activate")}) ||
           runs(QStringLiteral("xdg-screensaver"), {QStringLiteral("activate")}) ||
           activateXScreenSaver();
}
