#include "AskService.h"
#include "MadeDiscImage.h"
#include "PrivateSoundServer.h"
#include "platform/media/SystemMediaService.h"
#include "platform/media/images/DiscImage.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>
#include <thread>

// Disc images as rippers write them: what playing one FLAC file costs the
// process beside the same disc as a raw bin, what a seek into the middle of
// a long FLAC track costs, and how long opening a 20-track album of one FLAC
// file a track takes. Images come from tools/make-cd-image.py; playing goes
// to a private PulseAudio server with a null sink, started here.

namespace {

double processorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Sixty seconds of playing with the program's once-a-second status update;
// range 0 plays the raw bin, 1 the same disc as one FLAC file.
void playingCost(benchmark::State& state)
{
    MadeDiscImage image;
    const std::string sheet = image.make("disc.cue", state.range(0) ? "--format flac" : "", "65");
    PrivateSoundServer server;
    if (sheet.empty() || !server.running()) {
        state.SkipWithError("no image, or pulseaudio could not be started");
        return;
    }
    ::setenv("PULSE_SERVER", server.address().c_str(), 1);
    const auto service = createSystemMediaService(sheet);
    ask(*service, "open cdaudio alias cd wait shareable");
    double share = 0;
    int played = 0;
    for (auto _ : state) {
        const double cpuBefore = processorSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        ask(*service, "play cd from 1");
        for (int second = 0; second < 60; ++second) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            ask(*service, "status cd media present");
            ask(*service, "status cd position");
            ask(*service, "status cd mode");
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        share = (processorSeconds() - cpuBefore) / wall * 100.0;
        // The position (msf, from the disc's start with its lead-in) shows
        // that the minute was played and not spent failing.
        const std::string position = ask(*service, "status cd position");
        played = std::stoi(position.substr(0, 2)) * 60 + std::stoi(position.substr(3, 2)) - 2;
        ask(*service, "stop cd wait");
    }
    state.counters["cpu_percent_of_one_core"] = share;
    state.counters["played_seconds"] = played;
    ::unsetenv("PULSE_SERVER");
}
BENCHMARK(playingCost)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A seek into the middle of a ten-minute FLAC track and the first chunk
// playing reads there (13 sectors), alternating between two places a
// second apart so that every read seeks.
void seekIntoLongFlacTrack(benchmark::State& state)
{
    MadeDiscImage image;
    const std::string sheet = image.make("long.cue", "--format flac --amplitude 0.3", "10:00");
    std::string error;
    const auto drive = sheet.empty() ? nullptr : openDiscImage(sheet, error);
    if (!drive) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::uint8_t> buffer(13 * CdDrive::SectorBytes);
    const int middle = 5 * 60 * 75;
    int turn = 0;
    for (auto _ : state) {
        const int at = middle + (turn++ % 2) * 75;
        if (!drive->readAudio(at, 13, buffer.data()))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(seekIntoLongFlacTrack)->Unit(benchmark::kMillisecond);

// Opening an album of 20 FLAC files through the media service, as the
// program does at start-up, up to knowing its number of tracks.
void openTwentyTrackAlbum(benchmark::State& state)
{
    MadeDiscImage image;
    std::string lengths;
    for (int t = 0; t < 20; ++t)
        lengths += " 4";
    const std::string sheet = image.make("album.cue", "--format flac --per-track", lengths);
    if (sheet.empty()) {
        state.SkipWithError("no image");
        return;
    }
    for (auto _ : state) {
        const auto service = createSystemMediaService(sheet);
        ask(*service, "open cdaudio alias cd wait shareable");
        if (ask(*service, "status cd number of tracks wait") != "20")
            state.SkipWithError("the album did not open with 20 tracks");
        ask(*service, "close cd");
    }
}
BENCHMARK(openTwentyTrackAlbum)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
