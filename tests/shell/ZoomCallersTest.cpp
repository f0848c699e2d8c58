#include "FakePlatform.h"
#include "app/frmmain.h"

#include <QColor>
#include <QCoreApplication>
#include <QMainWindow>
#include <QShowEvent>
#include <gtest/gtest.h>

namespace {

struct MainWindowZoom : ::testing::Test
{
    FakePlatform fakes;
    Platform platform = fakes.platform();
    frmmain window{platform};
};

TEST_F(MainWindowZoom, StartUpGrowsFiveSeriesInNavyOverTheWindowBeforeShowingIt)
{
    std::vector<bool> visibleWhileDrawing;
    fakes.screenOverlay.onDraw = [&] { visibleWhileDrawing.push_back(window.isVisible()); };
    ASSERT_TRUE(window.load());

    const QRect frame = window.frameGeometry();
    ASSERT_EQ(fakes.screenOverlay.drawn.size(), 5u);
    const int counts[] = {3000, 2000, 1000, 600, 300};
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(counts[k]);
        const auto& series = fakes.screenOverlay.drawn[k];
        EXPECT_EQ(QColor(series.fill), QColor(0, 0, 128));
        ASSERT_EQ(series.rectangles.size(), static_cast<size_t>(counts[k]));
        EXPECT_EQ(series.rectangles.back(), frame);
        // Growing from the centre: the first is the smallest, around the
        // window's centre.
        const QRect& first = series.rectangles.front();
        EXPECT_LE(first.width(), frame.width() / counts[k] + 1);
        EXPECT_LE(std::abs(first.center().x() - frame.center().x()), 1);
        EXPECT_LE(std::abs(first.center().y() - frame.center().y()), 1);
    }
    EXPECT_EQ(visibleWhileDrawing, std::vector<bool>(5, false));
}

TEST_F(MainWindowZoom, MinimizingShrinksOneSeriesInTheForegroundColourThenShowsTheTime)
{
    ASSERT_TRUE(window.load());
    window.show();
    const QRect frame = window.frameGeometry();
    fakes.screenOverlay.drawn.clear();
    QString titleWhileDrawing;
    fakes.screenOverlay.onDraw = [&] { titleWhileDrawing = window.windowTitle(); };

    window.setWindowState(Qt::WindowMinimized);
    ASSERT_EQ(fakes.screenOverlay.drawn.size(), 1u);
    const auto& series = fakes.screenOverlay.drawn[0];
    EXPECT_EQ(QColor(series.fill), window.palette().color(QPalette::WindowText));
    EXPECT_EQ(QColor(series.fill), QColor(0, 0, 0));
    ASSERT_EQ(series.rectangles.size(), 300u);
    EXPECT_EQ(series.rectangles.front(), frame);
    EXPECT_LT(series.rectangles.back().width(), series.rectangles.front().width());
    EXPECT_EQ(titleWhileDrawing, QStringLiteral("Quillbay"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("05:25 PM"));

    // Restoring draws nothing.
    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(fakes.screenOverlay.drawn.size(), 1u);
}

// Some window managers map a window they restore before they clear its
// iconic state, so it is shown again while it still counts as minimized.
TEST_F(MainWindowZoom, AShowingWhileStillMinimizedPlaysNoSecondCollapse)
{
    ASSERT_TRUE(window.load());
    window.show();
    fakes.screenOverlay.drawn.clear();
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_EQ(fakes.screenOverlay.drawn.size(), 1u);

    QShowEvent shown;
    QCoreApplication::sendEvent(&window, &shown);
    EXPECT_EQ(fakes.screenOverlay.drawn.size(), 1u);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("05:25 PM"));

    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(fakes.screenOverlay.drawn.size(), 1u);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillbay"));
}

} // namespace
