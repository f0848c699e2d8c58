#include "FakePlatform.h"
#include "app/frmmain.h"
#include "shell/ZoomEffects.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The screen is drawn in device pixels: at scale 2 every series must cover
// the window's frame at twice the size Qt reports it in.
QRect devicePixels(const QRect& frame)
{
    return QRect(frame.topLeft() * 2, frame.size() * 2);
}

TEST(ZoomAtScaleTwo, SeriesCoverTheFrameInDevicePixels)
{
    FakePlatform fakes;
    Platform platform = fakes.platform();
    frmmain window(platform);
    ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), 2.0);

    ASSERT_TRUE(window.load());
    const QRect atStart = devicePixels(window.frameGeometry());
    ASSERT_EQ(fakes.screenOverlay.drawn.size(), 5u);
    for (const auto& series : fakes.screenOverlay.drawn) {
        ASSERT_FALSE(series.rectangles.empty());
        EXPECT_EQ(series.rectangles.back(), atStart);
        EXPECT_LE(std::abs(series.rectangles.front().center().x() - atStart.center().x()), 1);
        EXPECT_LE(std::abs(series.rectangles.front().center().y() - atStart.center().y()), 1);
    }

    window.show();
    const QRect shown = devicePixels(window.frameGeometry());
    fakes.screenOverlay.drawn.clear();
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_EQ(fakes.screenOverlay.drawn.size(), 1u);
    EXPECT_EQ(fakes.screenOverlay.drawn[0].rectangles.front(), shown);
}

TEST(ZoomAtScaleTwo, AWindowOnTheSecondScreenIsFoundWhereItIs)
{
    // Two screens side by side, 1280 device pixels wide each; the second
    // starts at device pixel 1280, and at 1280 in Qt's pixels too, but is
    // only 640 of them wide. The series must start where the window is.
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens[1]->geometry(), QRect(1280, 0, 640, 400));

    QWidget window;
    window.setGeometry(1300, 50, 201, 101);
    window.show();
    ASSERT_EQ(window.screen(), screens[1]);
    ASSERT_EQ(window.frameGeometry(), QRect(1300, 50, 201, 101));
    EXPECT_EQ(zoom::screenRectangle(window), QRect(1280 + 20 * 2, 100, 402, 202));
}

} // namespace
