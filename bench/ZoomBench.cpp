// The zoom effects drawn on a private Xvfb display: the five series of the
// start-up and one collapse, straight on the root window and on the overlay
// used under a compositing manager.

#include "Compositor.h"
#include "PrivateDisplayMain.h"
#include "platform/linux/X11ScreenOverlay.h"
#include "shell/ZoomEffects.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// The main window's outer rectangle at its first place.
const QRect MainWindow(QPoint(-2, 38), QSize(644, 437));

// Runs body with or without a compositing manager on the display, as the
// benchmark's argument says.
template <typename Body> void withDesktop(benchmark::State& state, Body body)
{
    Compositor compositor;
    if (state.range(0) && !compositor.start()) {
        state.SkipWithError("xcompmgr could not be started");
        return;
    }
    state.SetLabel(state.range(0) ? "overlay under a compositor" : "root window");
    body();
}

void StartUpSeries(benchmark::State& state)
{
    withDesktop(state, [&] {
        X11ScreenOverlay overlay;
        for (auto _ : state)
            for (int steps : {3000, 2000, 1000, 600, 300})
                zoom::ExpandEffect(overlay, MainWindow, QColor(0, 0, 128), steps);
        state.counters["rectangles"] =
            benchmark::Counter(6900.0 * state.iterations(), benchmark::Counter::kIsRate);
    });
}

void Collapse(benchmark::State& state)
{
    withDesktop(state, [&] {
        X11ScreenOverlay overlay;
        for (auto _ : state)
            zoom::CollapseEffect(overlay, MainWindow, QColor(0, 0, 0), 300);
        state.counters["rectangles"] =
            benchmark::Counter(300.0 * state.iterations(), benchmark::Counter::kIsRate);
    });
}

BENCHMARK(StartUpSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Collapse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runOnPrivateDisplay<QGuiApplication>(
        argc, argv, [] {}, [] {});
}
