#include "app/frmmain.h"
#include "platform/Clock.h"
#include "platform/ProcessExit.h"
#include "platform/linux/DesktopScreenSaver.h"
#include "platform/linux/LinuxSystemFacts.h"
#include "platform/linux/LockFileInstanceLock.h"
#include "platform/linux/QtDialogs.h"
#include "platform/linux/QtTrayIcon.h"
#include "platform/linux/SystemBeeper.h"
#include "platform/linux/X11ScreenOverlay.h"
#include "platform/media/SystemMediaService.h"
#include "ui/AccessibleWindows.h"
#include "ui/Look.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(icons);
    QApplication::setApplicationName(QStringLiteral("Quillbay"));
    QApplication::setDesktopFileName(QStringLiteral("quillbay"));
    // The tray icon and the hidden main window must not end the program when
    // the last visible window closes; only the program's own end does.
    QApplication::setQuitOnLastWindowClosed(false);
    look::installFontSubstitutions();
    installAccessibleWindows();

    const QIcon icon(QStringLiteral(":/icons/quillbay.svg"));
    QtDialogs dialogs;
    QtTrayIcon tray(icon);
    DesktopScreenSaver screenSaver;
    LockFileInstanceLock instanceLock;
    SystemClock clock;
    ImmediateProcessExit processExit;
    X11ScreenOverlay screenOverlay;
    LinuxSystemFacts systemFacts;
    SystemBeeper beeper;
    const std::unique_ptr<MediaService> media = createSystemMediaService();
    Platform platform{dialogs, *media,      tray,          screenSaver, instanceLock,
                      clock,   processExit, screenOverlay, systemFacts, beeper};

    frmmain window(platform);
    dialogs.setParentWindow(&window);
    if (!window.load())
        return 0;
    window.show();
    return app.exec();
}
