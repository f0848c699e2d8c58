#pragma once

#include "EventLoopWait.h"
#include "FakeClock.h"
#include "FakeDialogs.h"
#include "FakeDiscChanger.h"
#include "FakeMediaPlayerRemote.h"
#include "FakeMediaService.h"
#include "FakeSleepInhibitor.h"
#include "QStringPrinter.h"
#include "app/MainLayout.h"
#include "cdplayer/CdClient.h"
#include "cdplayer/CdPlayerPanel.h"
#include "cdplayer/CdState.h"
#include "cdplayer/MciChannel.h"

#include <QIcon>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

// The main window's controls with the CD pane wired to a drive, a clock and
// desktop services the test controls.
struct CdPane
{
    explicit CdPane(std::vector<int> trackSeconds = {200, 185, 240})
        : controls(layoutMain(&window, QIcon())), drive(std::move(trackSeconds))
    {
        panel.setStartState();
        controls.Timer2->setInterval(10);
    }

    long asked(const std::string& command) const
    {
        return std::count(drive.commands.begin(), drive.commands.end(), command);
    }

    // Lets the timer read the disc, then leaves the ticks to the test. A disc
    // that is never read fails the test that asked.
    void readDisc()
    {
        controls.Timer2->start();
        EXPECT_TRUE(waitUntil([this] { return controls.play->isEnabled(); }))
            << "the disc was not read";
        controls.Timer2->stop();
    }

    // One Timer2 tick, as the timer delivers it.
    void tick() { QMetaObject::invokeMethod(controls.Timer2, "timeout", Qt::DirectConnection); }

    QMainWindow window;
    MainControls controls;
    FakeMediaService drive;
    FakeDialogs dialogs;
    MciChannel mci{drive, dialogs};
    CdClient client{mci};
    FakeMediaPlayerRemote remote;
    FakeSleepInhibitor sleep;
    FakeClock clock;
    FakeDiscChanger discs;
    CdPlayerPanel panel{controls, client, {dialogs, remote, sleep, clock, discs}, QLocale::c()};
    const CdState& cd = panel.state();
};
