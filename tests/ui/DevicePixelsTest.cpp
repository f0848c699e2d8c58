#include "ui/DevicePixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Two screens side by side, 1280 device pixels wide each, at scale 2: the
// second starts at device pixel 1280, and at 1280 in Qt's pixels too, but is
// only 640 of them wide.
struct TwoScreens : ::testing::Test
{
    void SetUp() override
    {
        screens = QGuiApplication::screens();
        ASSERT_EQ(screens.size(), 2);
        ASSERT_EQ(screens[0]->geometry(), QRect(0, 0, 640, 400));
        ASSERT_EQ(screens[1]->geometry(), QRect(1280, 0, 640, 400));
    }
    QList<QScreen*> screens;
};

TEST_F(TwoScreens, QtPixelsBecomeDevicePixelsAboutEachScreensCorner)
{
    EXPECT_EQ(devicePixels::fromLogical(QRect(-2, 38, 644, 433), screens[0]),
              QRect(-4, 76, 1288, 866));
    EXPECT_EQ(devicePixels::fromLogical(QRect(1300, 50, 201, 101), screens[1]),
              QRect(1320, 100, 402, 202));
}

TEST_F(TwoScreens, AnAreaIsCoveredOnTheScreenThatShowsItsCentre)
{
    struct Case
    {
        QRect area; // device pixels
        int screen;
    };
    const Case cases[] = {
        {QRect(-4, 76, 1288, 866), 0}, // the main window's first place
        {QRect(101, 203, 77, 55), 0},  // odd corners and sizes
        {QRect(1320, 100, 402, 202), 1}, {QRect(1281, 7, 3, 1), 1},
        {QRect(1200, 300, 300, 40), 1}, // across the border, centre on the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.x());
        const QRect logical = devicePixels::coveringLogical(c.area);
        const QRect covered = devicePixels::fromLogical(logical, screens[c.screen]);
        EXPECT_TRUE(covered.contains(c.area)) << covered.x() << "," << covered.y() << " "
                                              << covered.width() << "x" << covered.height();
        // No more than a pixel or two of Qt's beyond the area on any side.
        EXPECT_LE(covered.width() - c.area.width(), 2 * 2 + 2);
        EXPECT_LE(covered.height() - c.area.height(), 2 * 2 + 2);
    }
}

} // namespace
