#include "FakePlatform.h"
#include "TempTree.h"
#include "app/frmmain.h"
#include "filesearch/VodAvav.h"

#include <QAction>
#include <QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// The main window's menu item opens one search window, and that window ends
// the program through the main window's own end.
TEST(SeekMenuTest, OpensOneSearchWindowWhoseClosingEndsTheProgram)
{
    const TempTree tree{"a.txt"};
    const CurrentDirectory cwd(tree.root);
    FakePlatform fakes;
    fakes.systemFacts.roots = {"/srv", "/", "/media/usb"};
    Platform platform = fakes.platform();
    frmmain main(platform);
    EXPECT_EQ(main.searchWindow(), nullptr);

    main.controls().seek->trigger();
    VodAvav* search = main.searchWindow();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(search->parent(), nullptr);
    // The drives of one reading, the same the information window counts.
    EXPECT_EQ(fakes.systemFacts.drivesRead, 1);
    const DriveList& drives = search->search().drvList;
    ASSERT_EQ(drives.count(), 3);
    EXPECT_EQ(drives.drive(0), "/");
    EXPECT_EQ(drives.drive(1), "/media/usb");
    EXPECT_EQ(drives.drive(2), "/srv");

    search->controls().cmdSearch->click();
    search->controls().cmdExit->click();
    EXPECT_FALSE(search->isVisible());
    main.controls().seek->trigger();
    EXPECT_EQ(main.searchWindow(), search);
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(search->controls().cmdSearch->text(), "&Reset");

    search->close();
    EXPECT_THAT(fakes.tray.calls, ElementsAre("remove"));
    EXPECT_EQ(fakes.processExit.exitCode, 0);
}

} // namespace
