#include "cdplayer/CdPlayerPanel.h"

#include "CdPane.h"
#include "EventLoopWait.h"
#include "FakeDialogs.h"
#include "FakeMediaService.h"
#include "FakePlatform.h"
#include "QStringPrinter.h"
#include "app/MainLayout.h"
#include "app/frmmain.h"
#include "cdplayer/CdState.h"
#include "cdplayer/MciChannel.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Pane = CdPane;

TEST(CdPlayerPanel, TheTimerReadsTheDiscIntoThePane)
{
    Pane p;
    p.controls.Timer2->start();
    ASSERT_TRUE(waitUntil([&] { return p.controls.play->isEnabled(); }));
    for (QPushButton* button : {p.controls.pause, p.controls.ff, p.controls.rew, p.controls.ftrack,
                                p.controls.btrack, p.controls.stopbtn, p.controls.eject})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(p.controls.timeWindow->text(), "[01] 00:00");
    // The box is narrower than the text; it must show the track number.
    EXPECT_EQ(p.controls.timeWindow->cursorPosition(), 0);
    EXPECT_EQ(p.controls.totalplay->text(), "Tracks: 3  Total time: 10:25:00");
    EXPECT_EQ(p.controls.tracktime->text(), "Track time: 03:20:00");
    EXPECT_EQ(p.controls.timeWindow->toolTip(), "[01] 00:00");
    EXPECT_EQ(p.controls.totalplay->toolTip(), "");
}

TEST(CdPlayerPanel, NamesAreTooltipsAndTheShownTextsStayAsTheyWere)
{
    Pane p;
    p.drive.name({"Lieder", "Ensemble"}, {{"Morgen", "Sopran"}});
    p.controls.Timer2->start();
    ASSERT_TRUE(waitUntil([&] { return p.controls.play->isEnabled(); }));
    EXPECT_EQ(p.controls.timeWindow->toolTip(), "[01] 00:00\nMorgen\nSopran");
    EXPECT_EQ(p.controls.totalplay->toolTip(), "Lieder\nEnsemble");
    EXPECT_EQ(p.controls.timeWindow->text(), "[01] 00:00");
    EXPECT_EQ(p.controls.totalplay->text(), "Tracks: 3  Total time: 10:25:00");

    p.controls.eject->click();
    EXPECT_EQ(p.controls.timeWindow->toolTip(), "");
    EXPECT_EQ(p.controls.totalplay->toolTip(), "");
}

TEST(CdPlayerPanel, EachButtonRunsItsOwnHandler)
{
    const std::vector<std::pair<QPushButton * MainControls::*, std::string>> cases{
        {&MainControls::play, "play cd"},           {&MainControls::stopbtn, "stop cd wait"},
        {&MainControls::ftrack, "seek cd to 2"},    {&MainControls::btrack, "seek cd to 3"},
        {&MainControls::ff, "seek cd to 1:0:5:0"},  {&MainControls::rew, "seek cd to 1:0:0:0"},
        {&MainControls::eject, "set cd door open"},
    };
    for (const auto& [button, command] : cases) {
        Pane p;
        p.controls.Timer2->start();
        ASSERT_TRUE(waitUntil([&] { return p.controls.play->isEnabled(); }));
        p.controls.Timer2->stop();
        p.drive.commands.clear();
        QTest::mouseClick(p.controls.*button, Qt::LeftButton);
        EXPECT_EQ(p.asked(command), 1) << command;
    }

    // Pause acts only on a playing disc.
    {
        Pane p;
        p.controls.Timer2->start();
        ASSERT_TRUE(waitUntil([&] { return p.controls.play->isEnabled(); }));
        p.controls.Timer2->stop();
        QTest::mouseClick(p.controls.play, Qt::LeftButton);
        p.drive.commands.clear();
        QTest::mouseClick(p.controls.pause, Qt::LeftButton);
        EXPECT_EQ(p.asked("pause cd"), 1);
    }

    Pane p;
    p.dialogs.answers.push_back(QStringLiteral("8"));
    QTest::mouseClick(p.controls.Command4, Qt::LeftButton);
    EXPECT_EQ(p.cd.lngFfSeconds, 8);
}

// A failure box runs a nested event loop, in which Timer2 keeps falling due;
// no update may run until the box has closed, whether a button or the update
// itself opened it.
TEST(CdPlayerPanel, TicksWaitWhileAFailureBoxIsOpen)
{
    struct BoxCase
    {
        const char* name;
        const char* failing;
        QPushButton* MainControls::*press; // null: the tick that reads the disc opens the box
    };
    for (const BoxCase& c : {BoxCase{"stop button", "stop cd wait", &MainControls::stopbtn},
                             BoxCase{"disc read", "seek cd to 1", nullptr}}) {
        SCOPED_TRACE(c.name);
        Pane p;
        p.drive.failing.insert(c.failing);
        long ticksDuringBox = -1;
        p.dialogs.onMessage = [&] {
            const long before = p.asked("status cd media present");
            QTest::qWait(100);
            ticksDuringBox = p.asked("status cd media present") - before;
        };
        p.controls.Timer2->start();
        ASSERT_TRUE(waitUntil([&] { return p.controls.play->isEnabled(); }));
        if (c.press)
            QTest::mouseClick(p.controls.*c.press, Qt::LeftButton);
        EXPECT_EQ(ticksDuringBox, 0);
        EXPECT_EQ(p.dialogs.messages.size(), 1u);
        // Once the box has closed, the update runs again at each tick.
        const long after = p.asked("status cd media present");
        EXPECT_TRUE(waitUntil([&] { return p.asked("status cd media present") > after; }));
    }
}

TEST(CdPlayerPanel, TheMainWindowPollsTheDriveOnceStarted)
{
    FakePlatform fakes;
    fakes.media.answers["status cd media present"] = {0, "true"};
    fakes.media.answers["status cd number of tracks wait"] = {0, "2"};
    fakes.media.answers["status cd length wait"] = {0, "07:00:00"};
    fakes.media.answers["status cd length track 1"] = {0, "03:00:00"};
    fakes.media.answers["status cd length track 2"] = {0, "04:00:00"};
    fakes.media.answers["status cd position"] = {0, "01:00:00:00"};
    fakes.media.answers["status cd mode"] = {0, "stopped"};
    Platform platform = fakes.platform();
    frmmain window(platform);
    ASSERT_TRUE(window.load());

    ASSERT_TRUE(waitUntil([&] { return window.controls().play->isEnabled(); }));
    EXPECT_EQ(window.controls().timeWindow->text(), "[01] 00:00");
    EXPECT_EQ(window.controls().tracktime->text(), "Track time: 03:00:00");
}

} // namespace
