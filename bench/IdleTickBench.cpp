// What the main window's timer ticks cost while the program sits idle or
// plays: the main window on a private Xvfb display through Qt's xcb
// platform, each tick delivered to the real timer and the event loop run
// until what it changed has been painted and flushed to the X server. CPU
// time is the main thread's own; the X server's is not counted. With the
// argument 0 the ticks follow each other at once and caches stay warm; with
// a number of milliseconds the benchmark rests that long between ticks
// (untimed), as the program does between its ticks, and the figures come
// close to what a tick costs the running program.

#include "FakePlatform.h"
#include "PrivateDisplayMain.h"
#include "app/frmmain.h"
#include "ui/Look.h"

#include <QApplication>
#include <QTimer>
#include <QTimerEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>
#include <thread>

namespace {

// The main window on fake platform services, with a two-track disc in the
// drive whose position and mode the benchmarks set.
struct IdleDesktop
{
    FakePlatform fakes;
    Platform platform = fakes.platform();
    frmmain window{platform};

    IdleDesktop()
    {
        fakes.media.answerTwoTrackDisc();
        standAt(1, 0, false);
        window.load();
        // The ticks are delivered by hand, one per iteration; the timers
        // stay active (their ids are what a tick carries) but never fall due.
        window.controls().Timer1->setInterval(24 * 3600 * 1000);
        window.controls().Timer2->setInterval(24 * 3600 * 1000);
        window.show();
        settle();
        tick(window.controls().Timer2); // reads the disc
        settle();
    }

    // What the drive answers: track 1, at the given second, playing or not.
    void standAt(int track, int second, bool playing)
    {
        auto& answers = fakes.media.answers;
        answers["status cd position"] = {0, QStringLiteral("%1:%2:%3:00")
                                                .arg(track, 2, 10, QLatin1Char('0'))
                                                .arg(second / 60, 2, 10, QLatin1Char('0'))
                                                .arg(second % 60, 2, 10, QLatin1Char('0'))
                                                .toStdString()};
        answers["status cd mode"] = {0, playing ? "playing" : "stopped"};
    }

    // Runs the timer's handler as its own tick would.
    static void tick(QTimer* timer)
    {
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
    }

    // Lets posted events (the repaint among them) run until none is left.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
};

std::optional<IdleDesktop>* desktop = nullptr;

// Rests between ticks for the benchmark's argument in milliseconds, untimed.
void rest(benchmark::State& state)
{
    if (state.range(0) <= 0)
        return;
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
    state.ResumeTiming();
}

IdleDesktop& shown()
{
    if (!*desktop)
        desktop->emplace();
    return **desktop;
}

// One timed tick of the timer, drawn through to the screen, then the rest.
void tickAndRest(QTimer* timer, benchmark::State& state)
{
    IdleDesktop::tick(timer);
    IdleDesktop::settle();
    rest(state);
}

// Timer1 in a second that has moved on: the clock label's text changes.
void ClockTickNewSecond(benchmark::State& state)
{
    IdleDesktop& d = shown();
    for (auto _ : state) {
        d.fakes.clock.current = d.fakes.clock.current.addSecs(1);
        tickAndRest(d.window.controls().Timer1, state);
    }
}

// Timer1's second tick within the same second: the text is the same.
void ClockTickSameSecond(benchmark::State& state)
{
    IdleDesktop& d = shown();
    for (auto _ : state) {
        tickAndRest(d.window.controls().Timer1, state);
    }
}

// Timer2 with the disc read and stopped: nothing shown changes.
void CdTickStopped(benchmark::State& state)
{
    IdleDesktop& d = shown();
    d.standAt(1, 0, false);
    for (auto _ : state) {
        tickAndRest(d.window.controls().Timer2, state);
    }
}

// Timer2 while the disc plays a second further each time: the time box
// changes.
void CdTickPlaying(benchmark::State& state)
{
    IdleDesktop& d = shown();
    int second = 0;
    for (auto _ : state) {
        d.standAt(1, second, true);
        second = (second + 1) % 300;
        tickAndRest(d.window.controls().Timer2, state);
    }
}

BENCHMARK(ClockTickNewSecond)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClockTickNewSecond)->Arg(200)->Iterations(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClockTickSameSecond)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClockTickSameSecond)->Arg(200)->Iterations(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(CdTickStopped)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(CdTickStopped)->Arg(200)->Iterations(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(CdTickPlaying)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(CdTickPlaying)->Arg(200)->Iterations(40)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    std::optional<IdleDesktop> window;
    return runOnPrivateDisplay<QApplication>(
        argc, argv,
        [&window] {
            Q_INIT_RESOURCE(icons);
            look::installFontSubstitutions();
            desktop = &window;
        },
        [&window] { window.reset(); });
}
