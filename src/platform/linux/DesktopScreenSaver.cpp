#include "platform/linux/DesktopScreenSaver.h"

#include "platform/linux/BusObjects.h"
#include "platform/linux/GnomeScreenSaverProxy.h"
#include "platform/linux/ScreenSaverProxy.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QProcess>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// A screen saver service that answers SetActive within two seconds, with
// any answer but an error.
template <typename Proxy> bool askBus(const BusObject& object)
{
    Proxy screenSaver(object.service, object.path, QDBusConnection::sessionBus());
    screenSaver.setTimeout(2000);
    QDBusPendingReply<> answer = screenSaver.SetActive(true);
    answer.waitForFinished();
    return !answer.isError();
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
    return askBus<ScreenSaverProxy>(busobject::ScreenSaver) ||
           askBus<GnomeScreenSaverProxy>(busobject::GnomeScreenSaver) ||
           runs(QStringLiteral("xscreensaver-command"), {QStringLiteral("-activate")}) ||
           runs(QStringLiteral("xdg-screensaver"), {QStringLiteral("activate")}) ||
           activateXScreenSaver();
}
