#pragma once

#include "FakeBeeper.h"
#include "FakeClock.h"
#include "FakeDesktopFiles.h"
#include "FakeDialogs.h"
#include "FakeDiscChanger.h"
#include "FakeFolderReader.h"
#include "FakeInstanceLock.h"
#include "FakeMediaPlayerRemote.h"
#include "FakeMediaService.h"
#include "FakeProcessExit.h"
#include "FakeScreenOverlay.h"
#include "FakeScreenSaver.h"
#include "FakeSleepInhibitor.h"
#include "FakeSystemFacts.h"
#include "FakeTrayIcon.h"
#include "platform/Platform.h"

// Every platform service as a fake, and the Platform made of them.
struct FakePlatform
{
    FakeDialogs dialogs;
    FakeMediaService media;
    FakeDiscChanger discChanger;
    FakeTrayIcon tray;
    FakeScreenSaver screenSaver;
    FakeInstanceLock instanceLock;
    FakeClock clock;
    FakeProcessExit processExit;
    FakeScreenOverlay screenOverlay;
    FakeSystemFacts systemFacts;
    FakeBeeper beeper;
    FakeDesktopFiles desktopFiles;
    FakeFolderReader folderReader;
    FakeMediaPlayerRemote mediaRemote;
    FakeSleepInhibitor sleepInhibitor;

    // Desktop tests that draw on a real display pass the real overlay.
    Platform platform(ScreenOverlay* drawOn = nullptr)
    {
        ScreenOverlay& overlay = drawOn ? *drawOn : screenOverlay;
        return Platform{.dialogs = dialogs,
                        .media = media,
                        .discChanger = discChanger,
                        .tray = tray,
                        .screenSaver = screenSaver,
                        .instanceLock = instanceLock,
                        .clock = clock,
                        .processExit = processExit,
                        .screenOverlay = overlay,
                        .systemFacts = systemFacts,
                        .beeper = beeper,
                        .folderReader = folderReader,
                        .desktopFiles = desktopFiles,
                        .mediaRemote = mediaRemote,
                        .sleepInhibitor = sleepInhibitor};
    }
};
