#include "AskService.h"
#include "DiscImageFixture.h"
#include "PrivateSoundServer.h"
#include "platform/media/SystemMediaService.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <thread>

// The media service on a generated disc image: what a status query costs
// the user-interface thread, stopped and while the disc plays, and what
// playing costs the process in processor time and memory. Playing goes to a
// private PulseAudio server with a null sink, started here.

namespace {

// Three tracks of a minute each.
struct Rig
{
    DiscImageFixture disc;
    PrivateSoundServer server;
    std::unique_ptr<MediaService> service;

    Rig()
    {
        ::setenv("QUILLBAY_CD", disc.write("disc", {{4500}, {4500}, {4500}}).c_str(), 1);
        ::setenv("PULSE_SERVER", server.address().c_str(), 1);
        service = createSystemMediaService();
        ask(*service, "open cdaudio alias cd wait shareable");
        ask(*service, "set cd time format tmsf wait");
    }
};

double processorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

// Starts the disc playing; false, with the benchmark marked skipped, where
// the sound server could not be started.
bool startPlaying(Rig& rig, benchmark::State& state)
{
    if (!rig.server.running()) {
        state.SkipWithError("pulseaudio could not be started");
        return false;
    }
    ask(*rig.service, "play cd from 1");
    return true;
}

void statusPositionStopped(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        benchmark::DoNotOptimize(ask(*rig.service, "status cd position"));
}
BENCHMARK(statusPositionStopped)->Unit(benchmark::kMicrosecond);

void statusPositionPlaying(benchmark::State& state)
{
    Rig rig;
    if (!startPlaying(rig, state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(ask(*rig.service, "status cd position"));
    ask(*rig.service, "stop cd wait");
}
BENCHMARK(statusPositionPlaying)->Unit(benchmark::kMicrosecond);

// The queries of one status update as the CD pane sends them each second
// (media present, position, mode, then the volume its handlers read):
// stopped, and while the disc plays with the sound server's sink running,
// as it is a second after a play. What a tick costs the user-interface
// thread beyond the text it shows.
void askUpdate(MediaService& service)
{
    benchmark::DoNotOptimize(ask(service, "status cd media present"));
    benchmark::DoNotOptimize(ask(service, "status cd position"));
    benchmark::DoNotOptimize(ask(service, "status cd mode"));
    benchmark::DoNotOptimize(ask(service, "status cd volume"));
}

void statusUpdateStopped(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        askUpdate(*rig.service);
}
BENCHMARK(statusUpdateStopped)->Unit(benchmark::kMicrosecond);

void statusUpdatePlaying(benchmark::State& state)
{
    Rig rig;
    if (!startPlaying(rig, state))
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (auto _ : state)
        askUpdate(*rig.service);
    ask(*rig.service, "stop cd wait");
}
BENCHMARK(statusUpdatePlaying)->Unit(benchmark::kMicrosecond);

// Ten seconds of playing with the program's once-a-second status update:
// processor time of the whole process as a share of one core, and how much
// its resident memory grew.
void playbackCost(benchmark::State& state)
{
    Rig rig;
    if (!rig.server.running()) {
        state.SkipWithError("pulseaudio could not be started");
        return;
    }
    double cpuShare = 0;
    long grownKb = 0;
    for (auto _ : state) {
        const long memoryBefore = residentKilobytes();
        const double cpuBefore = processorSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        ask(*rig.service, "play cd from 1");
        for (int second = 0; second < 10; ++second) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            ask(*rig.service, "status cd media present");
            ask(*rig.service, "status cd position");
            ask(*rig.service, "status cd mode");
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        cpuShare = (processorSeconds() - cpuBefore) / wall * 100.0;
        grownKb = residentKilobytes() - memoryBefore;
        ask(*rig.service, "stop cd wait");
    }
    state.counters["cpu_percent_of_one_core"] = cpuShare;
    state.counters["rss_growth_kb"] = static_cast<double>(grownKb);
}
BENCHMARK(playbackCost)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
