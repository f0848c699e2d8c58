#include "ui/Look.h"

#include <QApplication>
#include <gtest/gtest.h>

static void initResources()
{
    Q_INIT_RESOURCE(icons);
}

// GoogleTest main for tests that need widgets: a QApplication on the
// platform CTest sets (offscreen), with the design fonts mapped and the
// program's icons loaded.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initResources();
    look::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
