#include "platform/linux/SystemBeeper.h"
#include "platform/media/sound/ToneBeeper.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// What one ringing of the alarm costs the user-interface thread: 886 beep
// requests in a row. Run on X11 (QT_QPA_PLATFORM=xcb with a display) it
// measures the X11 bell with the tone requests; elsewhere the tone requests
// alone.

namespace {

constexpr int AlarmBeeps = 886;

void alarmThroughSystemBeeper(benchmark::State& state)
{
    SystemBeeper beeper;
    for (auto _ : state)
        for (int i = 0; i < AlarmBeeps; ++i)
            beeper.beep();
    state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(alarmThroughSystemBeeper)->Unit(benchmark::kMillisecond);

void alarmThroughTones(benchmark::State& state)
{
    ToneBeeper beeper;
    for (auto _ : state)
        for (int i = 0; i < AlarmBeeps; ++i)
            beeper.beep();
}
BENCHMARK(alarmThroughTones)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
