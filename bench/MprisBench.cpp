#include "FakeClock.h"
#include "PrivateSessionBus.h"
#include "cdplayer/CdButtons.h"
#include "cdplayer/CdMediaControls.h"
#include "cdplayer/CdState.h"
#include "platform/linux/MprisRemote.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <benchmark/benchmark.h>

// What the desktop's media controls add to each status update while a disc
// plays: the comparison with the last update when nothing but the position
// moved on (59 of every 60 updates), and a track change, which sends
// PropertiesChanged to a private session bus started here. A second of
// playback costs one update, so the time per update over a second is the
// share of a core the adaptor takes.

namespace {

class AllEnabled : public CdButtons
{
public:
    bool isEnabled(CdButton) const override { return true; }
    void press(CdButton) override {}
    void moveBy(std::int64_t) override {}
    void toTrackStart() override {}
    void changeDisc(const QString&) override {}
    void setVolume(int) override {}
};

struct Rig
{
    CdState cd;
    AllEnabled buttons;
    FakeClock clock;
    MprisRemote remote;
    CdMediaControls controls{cd, buttons, remote, clock};

    explicit Rig(const QDBusConnection& bus) : remote(bus)
    {
        cd.intDiscLoaded = true;
        cd.intPlaying = true;
        cd.intTrackCount = 12;
        cd.intTrack = 1;
        for (int n = 1; n <= 12; ++n) {
            cd.strTrackLength << QStringLiteral("04:00:00");
            cd.trackFrames << 4 * 60 * 75;
            cd.strTrackTitle << QStringLiteral("Track title %1").arg(n);
            cd.strTrackPerformer << QString();
        }
        cd.strDiscTitle = QStringLiteral("An album");
        cd.strDiscPerformer = QStringLiteral("A performer");
        remote.publish(controls, application);
        controls.statusUpdated();
    }

    struct : MediaPlayerApplication
    {
        void raiseMainWindow() override {}
        void quitProgram() override {}
    } application;

    // The next update a second later, as playback moves on.
    void secondLater()
    {
        clock.current = clock.current.addSecs(1);
        if (++cd.intSecond == 60) {
            cd.intSecond = 0;
            cd.intMinute = static_cast<std::int16_t>(cd.intMinute == 3 ? 0 : cd.intMinute + 1);
        }
    }
};

PrivateSessionBus* g_bus = nullptr;

void BM_UpdateWhilePlaying(benchmark::State& state)
{
    Rig rig(g_bus->connect(QStringLiteral("playing")));
    for (auto _ : state) {
        rig.secondLater();
        rig.controls.statusUpdated();
    }
}
BENCHMARK(BM_UpdateWhilePlaying);

void BM_UpdateWithTrackChange(benchmark::State& state)
{
    Rig rig(g_bus->connect(QStringLiteral("track change")));
    for (auto _ : state) {
        rig.cd.intTrack = static_cast<std::int16_t>(rig.cd.intTrack % 12 + 1);
        rig.controls.statusUpdated();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_UpdateWithTrackChange);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PrivateSessionBus bus;
    g_bus = &bus;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
