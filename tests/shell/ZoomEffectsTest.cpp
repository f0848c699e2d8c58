#include "shell/ZoomEffects.h"

#include "FakeScreenOverlay.h"

#include <QColor>
#include <QRect>
#include <gtest/gtest.h>

namespace {

// Corners as (left, top)-(right, bottom), the way the rectangles are drawn.
struct Corners
{
    int left, top, right, bottom;
    bool operator==(const Corners&) const = default;
};

std::vector<Corners> corners(const std::vector<QRect>& rectangles)
{
    std::vector<Corners> result;
    for (const QRect& r : rectangles)
        result.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return result;
}

const QRect Window(QPoint(100, 100), QSize(400, 300)); // (100, 100)-(500, 400)
const QColor Navy(0, 0, 128);
const QColor Black(0, 0, 0);

// The four-step example: the halves at 212.5 and 137.5 go to the even
// neighbour, 212 and 138.
const std::vector<Corners> FourSteps = {
    {250, 212, 350, 287},
    {200, 175, 400, 325},
    {150, 138, 450, 363},
    {100, 100, 500, 400},
};

TEST(ZoomEffects, ExpandDrawsTheFourStepExampleInTheBackgroundColour)
{
    FakeScreenOverlay overlay;
    zoom::ExpandEffect(overlay, Window, Navy, 4);
    ASSERT_EQ(overlay.drawn.size(), 1u);
    EXPECT_EQ(corners(overlay.drawn[0].rectangles), FourSteps);
    EXPECT_EQ(QColor(overlay.drawn[0].fill), Navy);
}

TEST(ZoomEffects, CollapseDrawsTheSameRectanglesInReverseOrder)
{
    FakeScreenOverlay overlay;
    zoom::CollapseEffect(overlay, Window, Black, 4);
    ASSERT_EQ(overlay.drawn.size(), 1u);
    const std::vector<Corners> reversed(FourSteps.rbegin(), FourSteps.rend());
    EXPECT_EQ(corners(overlay.drawn[0].rectangles), reversed);
    EXPECT_EQ(QColor(overlay.drawn[0].fill), Black);
}

TEST(ZoomEffects, OneStepDrawsExactlyTheWindowRectangle)
{
    const std::vector<Corners> whole = {{100, 100, 500, 400}};
    EXPECT_EQ(corners(zoom::expandSeries(Window, 1)), whole);
    EXPECT_EQ(corners(zoom::collapseSeries(Window, 1)), whole);
}

TEST(ZoomEffects, SeriesOfTheStartUpEndOnTheWindowAndStayCentred)
{
    // An odd-sized window at a negative position, as the main window is
    // first placed, with the step counts the program uses.
    const QRect window(QPoint(-2, 38), QSize(645, 441));
    for (int steps : {3000, 2000, 1000, 600, 300}) {
        SCOPED_TRACE(steps);
        const auto grow = zoom::expandSeries(window, steps);
        const auto shrink = zoom::collapseSeries(window, steps);
        ASSERT_EQ(grow.size(), static_cast<size_t>(steps));
        ASSERT_EQ(shrink.size(), static_cast<size_t>(steps));
        EXPECT_EQ(grow.back(), window);
        EXPECT_EQ(shrink.front(), window);
        for (size_t k = 0; k < grow.size(); ++k) {
            const QRect& r = grow[k];
            EXPECT_EQ(shrink[grow.size() - 1 - k], r);
            // Centred: the margins on either side differ by rounding only.
            const int leftMargin = r.left() - window.left();
            const int rightMargin = window.left() + window.width() - (r.left() + r.width());
            const int topMargin = r.top() - window.top();
            const int bottomMargin = window.top() + window.height() - (r.top() + r.height());
            EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << k;
            EXPECT_LE(std::abs(topMargin - bottomMargin), 1) << k;
            if (k > 0) {
                EXPECT_GE(r.width(), grow[k - 1].width()) << k;
                EXPECT_GE(r.height(), grow[k - 1].height()) << k;
            }
        }
    }
}

TEST(ZoomEffects, AWindowWithoutWidthOrHeightDrawsDegenerateRectangles)
{
    struct Case
    {
        QRect window;
        std::vector<Corners> expected;
    };
    const Case cases[] = {
        // Width 0: every rectangle is a vertical line through x = 100.
        {QRect(QPoint(100, 100), QSize(0, 300)),
         {{100, 212, 100, 287}, {100, 175, 100, 325}, {100, 138, 100, 363}, {100, 100, 100, 400}}},
        // Height 0: horizontal lines through y = 100.
        {QRect(QPoint(100, 100), QSize(400, 0)),
         {{250, 100, 350, 100}, {200, 100, 400, 100}, {150, 100, 450, 100}, {100, 100, 500, 100}}},
        {QRect(QPoint(7, 9), QSize(0, 0)),
         {{7, 9, 7, 9}, {7, 9, 7, 9}, {7, 9, 7, 9}, {7, 9, 7, 9}}},
    };
    for (const Case& c : cases) {
        FakeScreenOverlay overlay;
        zoom::ExpandEffect(overlay, c.window, Navy, 4);
        ASSERT_EQ(overlay.drawn.size(), 1u);
        EXPECT_EQ(corners(overlay.drawn[0].rectangles), c.expected);
    }
}

} // namespace
