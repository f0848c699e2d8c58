#include "CorePin.h"
#include "FakeDialogs.h"
#include "FloorRatio.h"
#include "RecordedProgramEnd.h"
#include "filesearch/VodAvav.h"
#include "platform/linux/LinuxDesktopFiles.h"
#include "platform/linux/PosixFolderReader.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// How long a search through the window runs on after Cancel. A second
// thread presses Cancel at points spread over the whole search's length, as
// a user pressing Escape would (a queued click, handled when the walk lets
// events run); each iteration's time is from that press until the search
// has returned and shows its results face. Three trees, made once under
// $QUILLBAY_BENCH_DIR (default /tmp/quillbay-search-bench) and kept:
//  - ordinary: 200,000 files in 2,000 folders of 100;
//  - bigLater: the same, walked first, beside a folder of 500,000 files
//    that the read-ahead reaches while the walk is still in the others;
//  - bigFirst: the folder of 500,000 files walked first, the 2,000 folders
//    after it.
// Arguments: read-ahead workers, and the cores the search runs on (one, two
// and all). Counters: the median and the longest time from the press to the
// walk's return, how much of it passed before the walk saw the press, how
// many results were added after the walk saw it (there should be none), and
// how many presses the walk saw in the ordinary folders (not on entering the
// big one, which may take its reading time) with the longest time of those;
// these are times a user waits, so they stay in milliseconds. The whole
// search the presses are spread over is "whole_ms", the median of three, and
// also "whole_x_floor", its ratio to the floor walk of the same tree timed
// after each of the three on the same cores ("whole_floor_ms"; see
// FileSearchBench.cpp for how to read it).

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string baseFolder()
{
    const char* base = std::getenv("QUILLBAY_BENCH_DIR");
    return base ? base : "/tmp/quillbay-search-bench";
}

void touchIn(int folder, const std::string& name)
{
    const int fd = ::openat(folder, name.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

void makeFiles(const std::string& folder, int count, const char* prefix)
{
    fs::create_directories(folder);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < count; ++i) {
        // Appended, not concatenated: GCC 12 warns wrongly about the latter.
        std::string name = prefix;
        name += std::to_string(i);
        name += i % 3 == 0 ? ".txt" : ".dat";
        touchIn(fd, name);
    }
    ::close(fd);
}

void makeOrdinary(const std::string& root)
{
    for (int i = 0; i < 2000; ++i) {
        std::string folder = root;
        folder += "/d";
        folder += std::to_string(10000 + i);
        makeFiles(folder, 100, "f");
    }
}

// A generated tree under the base folder, made once and kept for later runs;
// ".complete" marks one whose making was not interrupted.
std::string generated(const std::string& name, void (*make)(const std::string&))
{
    const std::string path = baseFolder() + "/cancel-" + name;
    if (!fs::exists(path + "/.complete")) {
        fs::remove_all(path);
        make(path);
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        touchIn(fd, ".complete");
        ::close(fd);
    }
    return path;
}

// Folders are walked from the last by name to the first.
void makeBigLater(const std::string& root)
{
    makeOrdinary(root + "/z_ordinary");
    makeFiles(root + "/a_big", 500000, "b");
}

void makeBigFirst(const std::string& root)
{
    makeOrdinary(root + "/a_ordinary");
    makeFiles(root + "/z_big", 500000, "b");
}

struct Window
{
    Window() : window({reader, dialogs, desktop}, programEnd.end, {"/"})
    {
        window.show();
        QObject::connect(window.controls().cmdExit, &QPushButton::clicked, [this] {
            seenAt = Clock::now();
            foundWhenSeen = found();
            const std::string& at = window.search().dirList.path();
            seenInBig = at.size() >= 4 && at.compare(at.size() - 4, 4, "_big") == 0;
        });
    }

    int found() { return static_cast<int>(window.search().lstFoundFiles.count()); }

    // One whole search of start; returns how long it took.
    Clock::duration search(const std::string& start)
    {
        prepare(start);
        const auto begin = Clock::now();
        window.controls().cmdSearch->click();
        const auto end = Clock::now();
        reset();
        return end - begin;
    }

    void prepare(const std::string& start)
    {
        window.search().dirList.setPath(start);
        window.search().txtSearchSpecChange(QStringLiteral("*.txt"));
        QApplication::processEvents();
    }

    void reset()
    {
        window.controls().cmdSearch->click(); // "&Reset"
        QApplication::processEvents();
    }

    PosixFolderReader reader;
    FakeDialogs dialogs;
    LinuxDesktopFiles desktop;
    RecordedProgramEnd programEnd;
    VodAvav window;
    Clock::time_point seenAt;
    int foundWhenSeen = 0;
    bool seenInBig = false; // the walk saw the press on entering the big folder
};

double ms(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void cancelDuring(benchmark::State& state, const std::string& start)
{
    const CorePin pin(static_cast<int>(state.range(1)));
    Window w;
    w.window.search().dirList.readAheadWorkers = static_cast<int>(state.range(0));
    w.search(start); // warm the cache
    FloorRatio ratio(start);
    ratio.walkFloor();
    std::vector<Clock::duration> wholes;
    for (int i = 0; i < 3; ++i) {
        wholes.push_back(w.search(start));
        ratio.add(std::chrono::duration<double>(wholes.back()).count());
        ratio.walkFloor();
    }
    std::sort(wholes.begin(), wholes.end());
    const Clock::duration whole = wholes[1];

    constexpr int Points = 10;
    std::vector<double> latencies;
    std::vector<double> unseen;
    std::vector<double> inOrdinary; // press to return, seen in an ordinary folder
    int addedAfterSeen = 0;
    int point = 0;
    for (auto _ : state) {
        const auto delay = whole * (2 * (point++ % Points) + 1) / (2 * Points);
        w.prepare(start);
        Clock::time_point pressedAt;
        QPushButton* cancel = w.window.controls().cmdExit;
        w.seenAt = {};
        std::thread user([&] {
            std::this_thread::sleep_for(delay);
            pressedAt = Clock::now();
            QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
        });
        w.window.controls().cmdSearch->click();
        const auto returned = Clock::now();
        user.join();
        // A press after the walk ended went to the results face's "E&xit".
        QApplication::processEvents();
        if (!w.window.isVisible())
            w.window.show();
        if (pressedAt < returned && w.seenAt != Clock::time_point{}) {
            latencies.push_back(ms(returned - pressedAt));
            unseen.push_back(ms(w.seenAt - pressedAt));
            if (!w.seenInBig)
                inOrdinary.push_back(ms(returned - pressedAt));
            addedAfterSeen = std::max(addedAfterSeen, w.found() - w.foundWhenSeen);
            state.SetIterationTime(ms(returned - pressedAt) / 1000);
        } else {
            state.SetIterationTime(0);
        }
        w.reset();
    }
    state.counters["whole_ms"] = ms(whole);
    ratio.report(state, "whole_");
    state.counters["cancels"] = static_cast<double>(latencies.size());
    state.counters["median_ms"] = median(latencies);
    state.counters["max_ms"] =
        latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    state.counters["max_unseen_ms"] =
        unseen.empty() ? 0 : *std::max_element(unseen.begin(), unseen.end());
    state.counters["added_after"] = addedAfterSeen;
    state.counters["in_ordinary"] = static_cast<double>(inOrdinary.size());
    state.counters["in_ordinary_max_ms"] =
        inOrdinary.empty() ? 0 : *std::max_element(inOrdinary.begin(), inOrdinary.end());
}

void cancelOrdinary(benchmark::State& state)
{
    cancelDuring(state, generated("ordinary", makeOrdinary));
}

void cancelBigLater(benchmark::State& state)
{
    cancelDuring(state, generated("big-later", makeBigLater));
}

void cancelBigFirst(benchmark::State& state)
{
    cancelDuring(state, generated("big-first", makeBigFirst));
}

// Read-ahead workers: 0, the serial walk; 3, the most a search uses.
void onWorkersAndCores(benchmark::internal::Benchmark* benchmark)
{
    const std::vector<int> counts = CorePin::counts();
    benchmark->ArgsProduct({{0, 3}, {counts.begin(), counts.end()}});
    benchmark->ArgNames({"workers", "cores"});
}

BENCHMARK(cancelOrdinary)
    ->Apply(onWorkersAndCores)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(cancelBigLater)
    ->Apply(onWorkersAndCores)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(cancelBigFirst)
    ->Apply(onWorkersAndCores)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
