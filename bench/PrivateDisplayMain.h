#pragma once

#include "XvfbServer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

// The main() of a benchmark that draws on a real X server: the benchmarks run
// on a private Xvfb display of their own, with no session bus to reach, inside
// an App (QGuiApplication or QApplication) that setUp() prepares first;
// tearDown() ends what they left before the App ends.
template <typename App, typename SetUp, typename TearDown>
int runOnPrivateDisplay(int argc, char** argv, SetUp setUp, TearDown tearDown)
{
    XvfbServer display;
    if (!display.start())
        return 1;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillbay-bench-bus", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    {
        App app(argc, argv);
        setUp();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        tearDown();
    }
    display.stop();
    return 0;
}
