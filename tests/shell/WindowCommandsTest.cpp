#include "shell/WindowCommands.h"

#include "FakeDialogs.h"
#include "FakeScreenSaver.h"
#include "FakeTrayIcon.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class RecordingView : public WindowCommandsView
{
public:
    std::vector<std::string> calls;
    void hideWindow() override { calls.push_back("hide"); }
    void minimizeWindow() override { calls.push_back("minimize"); }
    void showWindow() override { calls.push_back("show"); }
};

class WindowCommandsTest : public ::testing::Test
{
protected:
    RecordingView view;
    FakeTrayIcon tray;
    FakeScreenSaver screenSaver;
    FakeDialogs dialogs;
    WindowCommands commands{view, {tray, screenSaver, dialogs}};

    using Calls = std::vector<std::string>;
};

TEST_F(WindowCommandsTest, WithATrayHostBothCommandsHideAndTheIconBringsTheWindowBack)
{
    commands.shrinkClick();
    tray.activity();
    std::vector<std::string> beforeStart;
    screenSaver.onStart = [&] { beforeStart = view.calls; };
    commands.saverClick();
    EXPECT_EQ(beforeStart, (Calls{"hide", "show", "hide"}));
    tray.activity();
    EXPECT_EQ(view.calls, (Calls{"hide", "show", "hide", "show"}));
    EXPECT_EQ(screenSaver.starts, 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WindowCommandsTest, WithoutATrayHostTheWindowIsMinimizedOrLeftAlone)
{
    tray.host = false;
    commands.shrinkClick();
    commands.saverClick();
    EXPECT_EQ(view.calls, (Calls{"minimize"}));
    EXPECT_EQ(screenSaver.starts, 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WindowCommandsTest, AHostArrivingLaterBringsHidingBack)
{
    tray.host = false;
    commands.shrinkClick();
    tray.host = true;
    commands.shrinkClick();
    EXPECT_EQ(view.calls, (Calls{"minimize", "hide"}));
}

TEST_F(WindowCommandsTest, NoScreenSaverAnsweringLeavesAHiddenWindowHiddenAndTellsAShownOne)
{
    screenSaver.answers = false;
    tray.host = true;
    commands.saverClick();
    EXPECT_EQ(view.calls, (Calls{"hide"}));
    EXPECT_TRUE(dialogs.messages.empty());
    tray.activity();
    EXPECT_EQ(view.calls, (Calls{"hide", "show"}));

    view.calls.clear();
    tray.host = false;
    commands.saverClick();
    EXPECT_TRUE(view.calls.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("No screen saver could be started."));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Quillbay"));
}

TEST_F(WindowCommandsTest, AHostGoingAwayBringsAHiddenWindowBackMinimized)
{
    tray.hostLost(); // shown: nothing to bring back
    EXPECT_TRUE(view.calls.empty());
    commands.shrinkClick();
    tray.host = false;
    tray.hostLost();
    tray.hostLost();
    EXPECT_EQ(view.calls, (Calls{"hide", "minimize"}));
}

} // namespace
