#pragma once

#include "XvfbServer.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

// The main() of a GoogleTest program whose tests need a real X server: a
// private Xvfb, no session bus (Qt must not reach the user's own desktop
// services), Qt's xcb platform, and one application made before the tests
// run. `setUp` runs once the application exists (resources, fonts).
template <typename SetUp> int runTestsOnPrivateDisplay(int argc, char** argv, SetUp setUp)
{
    XvfbServer display;
    if (!display.start()) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillbay-test-bus", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 1;
    {
        QApplication app(argc, argv);
        setUp();
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    display.stop();
    return result;
}
