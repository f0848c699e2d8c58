#include "platform/Look.h"

#include <QApplication>
#include <gtest/gtest.h>

// GoogleTest main for tests that need widgets: a QApplication on the
// platform CTest sets (offscreen), with the design fonts mapped.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    look::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
