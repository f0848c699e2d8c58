#include "AskService.h"
#include "MadeDiscImage.h"
#include "PrivateSoundServer.h"
#include "platform/media/SystemMediaService.h"
#include "platform/media/images/DiscImage.h"
#include "platform/media/images/FfmpegAudioFile.h"
#include "platform/media/images/PlainFile.h"
#include "platform/media/images/SndfileAudioFile.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

// Disc images as rippers write them: what playing each codec costs the
// process beside the same disc as a raw bin, what a seek into the middle of
// a ten-minute track costs, and how long opening an album of one file a
// track takes (20 tracks, and the most a disc holds, 99), and opening a
// 99-track cdrdao table and Nero image. Images come from
// tools/make-cd-image.py as WAV files, encoded here by flac, wavpack, jmac
// (Monkey's Audio) and ffmpeg (ALAC); playing goes to a private PulseAudio
// server with a null sink, started here. FLAC is also decoded by FFmpeg
// beside libsndfile, to show which of the two should read it.

namespace {

// The codecs an argument picks: 0 raw bin, 1 FLAC, 2 WavPack, 3 Monkey's
// Audio, 4 ALAC.
struct Codec
{
    const char* name;
    const char* extension;
    const char* encode; // from {in} (a WAV file) to {out}
};
const std::array<Codec, 5> codecs{{
    {"raw", "bin", nullptr},
    {"FLAC", "flac", "flac --silent -f {in} -o {out}"},
    {"WavPack", "wv", "wavpack -q -y {in} -o {out}"},
    {"Monkey's Audio", "ape", "jmac c2 {in} {out} > /dev/null"},
    {"ALAC", "m4a", "ffmpeg -loglevel error -y -i {in} -c:a alac {out}"},
}};

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Makes an image of the given track lengths in codec, one file for the disc
// or one a track; returns its sheet, or "" when a tool failed.
std::string makeImage(const MadeDiscImage& image, int codec, const std::string& lengths,
                      bool perTrack, const std::string& extra = "")
{
    const std::string layout = perTrack ? " --per-track" : "";
    if (codec == 0)
        return image.make("disc.cue", extra + layout, lengths);
    const std::string sheet = image.make("disc.cue", "--format wav " + extra + layout, lengths);
    if (sheet.empty())
        return {};
    std::vector<std::string> files;
    if (!perTrack) {
        files.push_back("disc");
    } else {
        int count = 0;
        for (std::size_t at = 0; (at = lengths.find_first_not_of(' ', at)) != std::string::npos;
             at = lengths.find(' ', at))
            ++count;
        for (int t = 1; t <= count; ++t) {
            char name[16];
            std::snprintf(name, sizeof name, "disc-%02d", t);
            files.emplace_back(name);
        }
    }
    const Codec& c = codecs[static_cast<std::size_t>(codec)];
    for (const std::string& file : files) {
        const std::string wav = image.path(file + ".wav");
        const std::string out = image.path(file + "." + c.extension);
        const std::string command =
            replaced(replaced(c.encode, "{in}", "'" + wav + "'"), "{out}", "'" + out + "'");
        if (std::system(command.c_str()) != 0)
            return {};
        ::unlink(wav.c_str());
        image.edit("disc.cue", file + ".wav", file + "." + c.extension);
    }
    return sheet;
}

double processorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Sixty seconds of playing with the program's once-a-second status update,
// of the same disc in each codec.
void playingCost(benchmark::State& state)
{
    MadeDiscImage image;
    const std::string sheet = makeImage(image, static_cast<int>(state.range(0)), "65", false);
    PrivateSoundServer server;
    if (sheet.empty() || !server.running()) {
        state.SkipWithError("no image, or pulseaudio could not be started");
        return;
    }
    state.SetLabel(codecs[static_cast<std::size_t>(state.range(0))].name);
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
BENCHMARK(playingCost)->DenseRange(0, 4)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A seek into the middle of a ten-minute track and the first chunk
// playing reads there (13 sectors), alternating between two places a
// second apart so that every read seeks; in each codec.
void seekIntoLongTrack(benchmark::State& state)
{
    MadeDiscImage image;
    const std::string sheet =
        makeImage(image, static_cast<int>(state.range(0)), "10:00", false, "--amplitude 0.3");
    std::string error;
    const auto drive = sheet.empty() ? nullptr : openDiscImage(sheet, error);
    if (!drive) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(codecs[static_cast<std::size_t>(state.range(0))].name);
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
BENCHMARK(seekIntoLongTrack)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// A ten-minute FLAC file decoded whole, and read at places a minute apart
// (each read seeks), by libsndfile (0) and by FFmpeg (1): which should read
// FLAC.
void flacByEachDecoder(benchmark::State& state)
{
    MadeDiscImage image;
    const std::string sheet = makeImage(image, 1, "10:00", false, "--amplitude 0.3");
    std::string error;
    const int fd = sheet.empty() ? -1 : plainfile::open(image.path("disc.flac"), error);
    if (fd < 0) {
        state.SkipWithError("no image");
        return;
    }
    bool readByLibsndfile = false;
    std::unique_ptr<ImageAudioFile> file;
    if (state.range(0) == 0)
        file = SndfileAudioFile::open(fd, readByLibsndfile, error);
    else
        file = FfmpegAudioFile::open(fd, error);
    if (!file) {
        ::close(fd);
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(state.range(0) == 0 ? "libsndfile" : "FFmpeg");
    const bool seeking = state.range(1) == 1;
    std::vector<std::uint8_t> buffer(13 * CdDrive::SectorBytes);
    constexpr std::int64_t Chunk = 13 * CdDrive::SectorFrames;
    for (auto _ : state) {
        if (seeking) {
            for (std::int64_t minute = 9; minute >= 0; --minute)
                file->read(minute * 60 * 44100 + 17, Chunk, buffer.data());
        } else {
            for (std::int64_t frame = 0; frame < file->frames(); frame += Chunk)
                file->read(frame, Chunk, buffer.data());
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(flacByEachDecoder)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"ffmpeg", "seek"})
    ->Unit(benchmark::kMillisecond);

// Opening an album of one file a track through the media service, as the
// program does at start-up, up to knowing its number of tracks: 20 tracks
// in each codec, and 99 tracks (the most a disc holds) of FLAC and WavPack.
void openAlbum(benchmark::State& state)
{
    const int tracks = static_cast<int>(state.range(1));
    MadeDiscImage image;
    std::string lengths;
    for (int t = 0; t < tracks; ++t)
        lengths += " 4";
    const std::string sheet = makeImage(image, static_cast<int>(state.range(0)), lengths, true);
    if (sheet.empty()) {
        state.SkipWithError("no image");
        return;
    }
    state.SetLabel(codecs[static_cast<std::size_t>(state.range(0))].name);
    for (auto _ : state) {
        const auto service = createSystemMediaService(sheet);
        ask(*service, "open cdaudio alias cd wait shareable");
        if (ask(*service, "status cd number of tracks wait") != std::to_string(tracks))
            state.SkipWithError("the album did not open with all its tracks");
        ask(*service, "close cd");
    }
}
BENCHMARK(openAlbum)
    ->ArgNames({"codec", "tracks"})
    ->Args({1, 20})
    ->Args({2, 20})
    ->Args({3, 20})
    ->Args({4, 20})
    ->Args({1, 99})
    ->Args({2, 99})
    ->Unit(benchmark::kMillisecond);

// Opening a cdrdao table of contents and a Nero image of 99 tracks (the
// most a disc holds) over one raw file, as the program does at start-up, up
// to knowing the number of tracks; both readers take the goal of 100 ms.
void openTocAndNero(benchmark::State& state)
{
    const char* const name = state.range(0) == 0 ? "disc.toc" : "disc.nrg";
    MadeDiscImage image;
    std::string lengths;
    for (int t = 0; t < 99; ++t)
        lengths += " 4";
    const std::string path = image.make(name, "--title Album --track-title One", lengths);
    if (path.empty()) {
        state.SkipWithError("no image");
        return;
    }
    state.SetLabel(state.range(0) == 0 ? "cdrdao .toc" : "Nero .nrg");
    for (auto _ : state) {
        const auto service = createSystemMediaService(path);
        ask(*service, "open cdaudio alias cd wait shareable");
        if (ask(*service, "status cd number of tracks wait") != "99")
            state.SkipWithError("the image did not open with all its tracks");
        ask(*service, "close cd");
    }
}
BENCHMARK(openTocAndNero)->ArgName("nero")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
