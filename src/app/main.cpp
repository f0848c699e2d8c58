#include "app/CommandLine.h"
#include "app/frmmain.h"
#include "platform/ProductName.h"
#include "platform/linux/DesktopScreenSaver.h"
#include "platform/linux/DesktopSleepInhibitor.h"
#include "platform/linux/DesktopTrayIcon.h"
#include "platform/linux/FontconfigSetUp.h"
#include "platform/linux/ImmediateProcessExit.h"
#include "platform/linux/LinuxDesktopFiles.h"
#include "platform/linux/LinuxSystemFacts.h"
#include "platform/linux/LockFileInstanceLock.h"
#include "platform/linux/MprisRemote.h"
#include "platform/linux/PosixFolderReader.h"
#include "platform/linux/QtDialogs.h"
#include "platform/linux/SystemBeeper.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/X11ScreenOverlay.h"
#include "platform/media/ImageDiscChanger.h"
#include "platform/media/SystemMediaService.h"
#include "ui/AccessibleWindows.h"
#include "ui/DeferredIconStyle.h"
#include "ui/Look.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStyle>
#include <cstdio>
#include <memory>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    // Read before the application object exists: that object needs a display.
    const CommandLine commandLine = parseCommandLine(argumentsOf(argc, argv));
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::BadUsage:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stderr);
        return ExitBadUsage;
    case CommandLine::Action::Run:
        break;
    }

    // While the application connects to the display (about 10 ms), the
    // fonts are set up beside it.
    const FontconfigSetUp fontSetUp;
    QApplication app(argc, argv);
    // Before any widget: the main window's menu bar asks the style for an icon.
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
    Q_INIT_RESOURCE(icons);
    QApplication::setApplicationName(QLatin1String(ProductName));
    QApplication::setDesktopFileName(QStringLiteral("io.github.quillbay.quillbay"));
    // The tray icon and the hidden main window must not end the program when
    // the last visible window closes; only the program's own end does.
    QApplication::setQuitOnLastWindowClosed(false);
    look::installFontSubstitutions();
    installAccessibleWindows();

    const QIcon icon = frmmain::programIcon();
    QtDialogs dialogs;
    const std::unique_ptr<TrayIcon> tray = makeDesktopTrayIcon(icon);
    DesktopScreenSaver screenSaver;
    LockFileInstanceLock instanceLock;
    SystemClock clock;
    ImmediateProcessExit processExit;
    X11ScreenOverlay screenOverlay;
    LinuxSystemFacts systemFacts;
    SystemBeeper beeper;
    LinuxDesktopFiles desktopFiles;
    const std::unique_ptr<MciInterpreter> media =
        createSystemMediaService(QFile::encodeName(commandLine.disc).toStdString());
    ImageDiscChanger discChanger(*media);
    PosixFolderReader folderReader;
    MprisRemote mediaRemote;
    DesktopSleepInhibitor sleepInhibitor;
    Platform platform{.dialogs = dialogs,
                      .media = *media,
                      .discChanger = discChanger,
                      .tray = *tray,
                      .screenSaver = screenSaver,
                      .instanceLock = instanceLock,
                      .clock = clock,
                      .processExit = processExit,
                      .screenOverlay = screenOverlay,
                      .systemFacts = systemFacts,
                      .beeper = beeper,
                      .folderReader = folderReader,
                      .desktopFiles = desktopFiles,
                      .mediaRemote = mediaRemote,
                      .sleepInhibitor = sleepInhibitor};

    frmmain window(platform, icon);
    dialogs.setParentWindow(&window);
    if (!window.load(commandLine.disc))
        return 0;
    window.show();
    return app.exec();
}
