#pragma once

#include "FakeBeeper.h"
#include "FakeDesktopFiles.h"
#include "FakeDialogs.h"
#include "FakeFolderReader.h"
#include "FakeMediaPlayerRemote.h"
#include "FakeMediaService.h"
#include "FakeScreenOverlay.h"
#include "FakeSleepInhibitor.h"
#include "FakeSystemFacts.h"
#include "platform/Clock.h"
#include "platform/InstanceLock.h"
#include "platform/Platform.h"
#include "platform/ProcessExit.h"
#include "platform/ScreenSaver.h"
#include "platform/TrayIcon.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Records the icon calls: "add <tip>", "modify <tip>", "remove". A tray
// host shows the icon unless a test takes it away.
class FakeTrayIcon : public TrayIcon
{
public:
    std::vector<QString> calls;
    std::function<void()> activity;
    bool host = true;
    std::function<void()> hostLost;

    void add(const QString& tip) override { calls.push_back(QStringLiteral("add ") + tip); }
    void modify(const QString& tip) override { calls.push_back(QStringLiteral("modify ") + tip); }
    void remove() override { calls.push_back(QStringLiteral("remove")); }
    void setActivityHandler(std::function<void()> handler) override { activity = handler; }
    bool hostAvailable() const override { return host; }
    void setHostLostHandler(std::function<void()> handler) override { hostLost = handler; }
};

// Counts the requests; answers them unless a test says nothing answers.
class FakeScreenSaver : public ScreenSaver
{
public:
    int starts = 0;
    bool answers = true;
    std::function<void()> onStart;
    bool start() override
    {
        ++starts;
        if (onStart)
            onStart();
        return answers;
    }
};

class FakeInstanceLock : public InstanceLock
{
public:
    bool otherInstance = false;
    bool anotherInstanceRunning() override { return otherInstance; }
};

class FakeClock : public Clock
{
public:
    QDateTime current = QDateTime(QDate(1998, 12, 19), QTime(17, 25, 0));
    QDateTime now() const override { return current; }
};

// Records the exit instead of leaving the test.
class FakeProcessExit : public ProcessExit
{
public:
    std::optional<int> exitCode;
    void exitNow(int code) override { exitCode = code; }
};

// Every platform service as a fake, and the Platform made of them.
struct FakePlatform
{
    FakeDialogs dialogs;
    FakeMediaService media;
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
