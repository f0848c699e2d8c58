#include "platform/linux/X11ScreenOverlay.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// The offscreen platform answers the X11 interface with no connection
// behind it; drawing there must be a quiet no-op, not a crash.
TEST(X11ScreenOverlay, DrawsNothingWithoutAnXConnection)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    X11ScreenOverlay overlay;
    overlay.drawRectangles({QRect(10, 10, 100, 80), QRect(0, 0, 200, 160)}, Qt::darkBlue);
    SUCCEED();
}

} // namespace
