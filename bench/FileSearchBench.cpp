#include "AllocationCount.h"
#include "CorePin.h"
#include "FakeDialogs.h"
#include "FloorRatio.h"
#include "FloorWalk.h"
#include "RecordedProgramEnd.h"
#include "RunCost.h"
#include "filesearch/FileSearch.h"
#include "filesearch/VodAvav.h"
#include "platform/linux/LinuxDesktopFiles.h"
#include "platform/linux/PosixFolderReader.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The whole search (walk plus listing every match) on a generated tree of
// 100,000 files in 10,000 folders, one of them with 5,000 subfolders and one
// with 50,000 files, and on ten such trees side by side (1,000,000 files),
// next to find, fd and a bare getdents64 walk (the kernel's floor, in
// FloorWalk.c) on the same trees; and 100,000 matches in one folder. The
// tools' counters give their peak resident memory; "filesearch_bench
// --peak-memory" gives the growth of this process's peak over one whole
// search in the window, "filesearch_bench --allocations" the allocations a
// search through the window makes per folder, "filesearch_bench --repeat
// search|floor [ROUNDS [PATTERN]]" only the one or the other for perf to look
// at, with each round's cost, and "filesearch_bench --floor-ratios [ROUNDS]"
// the search of the million files as ratios to the floor walk, on one core,
// two and all, with every measurement between two floor walks. The trees are
// made once under $QUILLBAY_BENCH_DIR (default /tmp/quillbay-search-bench)
// and kept.
//
// Every search benchmark runs on one core, two and all ("cores:N", the last
// argument; the tools and the read-ahead's workers inherit it) and walks the
// floor of the same tree on the same cores, untimed, before its first timed
// run and after each. Its counters "floor_ms" (the floor's median) and
// "x_floor" (the median of each run over the mean of the floors either side
// of it) read as the --floor-ratios report does: 1.00 is the bare
// single-thread walk's speed, 1.15 is 15 % slower, below 1 is faster than one
// thread can walk. The times Google Benchmark prints are means in
// milliseconds, as before.

namespace {

namespace fs = std::filesystem;

// A search window's part without its widgets: events run at every folder,
// as the window lets them.
struct EventsView : FileSearchView
{
    void letEventsRun() override { QCoreApplication::processEvents(); }
    void endProgram(int) override {}
    void changed() override {}
};

// A search whose folders pass without events: the walk alone.
struct QuietView : FileSearchView
{
    void letEventsRun() override {}
    void endProgram(int) override {}
    void changed() override {}
};

// The search window over the real file system, as the program makes it, with
// stand-ins for its message boxes and the program's end, which no benchmark
// here reaches.
struct SearchWindowOnDisk
{
    PosixFolderReader reader;
    FakeDialogs dialogs;
    LinuxDesktopFiles desktop;
    RecordedProgramEnd programEnd;
    VodAvav window{{reader, dialogs, desktop}, programEnd.end, {"/"}};
};

std::string baseFolder()
{
    const char* base = std::getenv("QUILLBAY_BENCH_DIR");
    return base ? base : "/tmp/quillbay-search-bench";
}

void touch(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0)
        ::close(fd);
}

// Every third file is a ".txt" (one in six of them in capitals), the rest ".dat".
std::string fileName(int n)
{
    const char* ext = n % 3 != 0 ? ".dat" : (n % 18 == 0 ? ".TXT" : ".txt");
    return "file_" + std::to_string(n) + ext;
}

void makeTree(const std::string& root)
{
    fs::create_directories(root + "/wide");
    fs::create_directories(root + "/big");
    int file = 0;
    for (int i = 0; i < 5000; ++i) { // 5,000 subfolders with 5 files each
        const std::string folder = root + "/wide/w" + std::to_string(i);
        fs::create_directory(folder);
        for (int j = 0; j < 5; ++j)
            touch(folder + "/" + fileName(file++));
    }
    for (int i = 0; i < 50000; ++i)
        touch(root + "/big/" + fileName(file++));
    // 4,997 more folders, two levels deep, sharing the other 25,000 files.
    std::vector<std::string> folders;
    for (int i = 0; i < 4997; ++i) {
        const std::string group = root + "/g" + std::to_string(i / 50);
        folders.push_back(i % 50 == 0 ? group : group + "/s" + std::to_string(i));
        fs::create_directory(folders.back());
    }
    for (int i = 0; file < 100000; ++i)
        touch(folders[i % folders.size()] + "/" + fileName(file++));
}

void makeOneFolder(const std::string& folder)
{
    fs::create_directories(folder);
    for (int i = 0; i < 100000; ++i)
        touch(folder + "/match_" + std::to_string(i) + ".txt");
}

// A generated folder under the base folder, made once and kept for later
// runs; ".complete" marks one whose making was not interrupted.
std::string generated(const std::string& name, void (*make)(const std::string&))
{
    const std::string path = baseFolder() + "/" + name;
    if (!fs::exists(path + "/.complete")) {
        fs::remove_all(path);
        make(path);
        touch(path + "/.complete");
    }
    return path;
}

const std::string& tree()
{
    static const std::string root = generated("tree", makeTree);
    return root;
}

void makeTenTrees(const std::string& root)
{
    for (int i = 0; i < 10; ++i)
        makeTree(root + "/t" + std::to_string(i));
}

const std::string& tenTrees()
{
    static const std::string root = generated("ten", makeTenTrees);
    return root;
}

const std::string& oneFolder()
{
    static const std::string folder = generated("one", makeOneFolder);
    return folder;
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

std::size_t searchOnce(const std::string& start)
{
    PosixFolderReader reader;
    FakeDialogs dialogs;
    EventsView view;
    FileSearch search(reader, dialogs, view, {"/"});
    search.dirList.setPath(start);
    search.txtSearchSpecChange(QStringLiteral("*.txt"));
    search.cmdSearchClick();
    return search.lstFoundFiles.count();
}

// The last argument of a search benchmark: how many cores it runs on.
void onCores(benchmark::internal::Benchmark* benchmark)
{
    for (const int cores : CorePin::counts())
        benchmark->Arg(cores);
    benchmark->ArgName("cores");
}

// The first argument: read-ahead workers (0: the serial walk).
void onWorkersAndCores(benchmark::internal::Benchmark* benchmark,
                       const std::vector<std::int64_t>& workers)
{
    const std::vector<int> counts = CorePin::counts();
    benchmark->ArgsProduct({workers, {counts.begin(), counts.end()}});
    benchmark->ArgNames({"workers", "cores"});
}

void wholeSearch(benchmark::State& state)
{
    const CorePin pin(static_cast<int>(state.range(0)));
    FloorRatio ratio(tree());
    searchOnce(tree()); // warm the cache
    std::size_t found = 0;
    for (auto _ : state)
        ratio.time(state, [&] { found = searchOnce(tree()); });
    state.counters["found"] = static_cast<double>(found);
    ratio.report(state);
}
BENCHMARK(wholeSearch)->Apply(onCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same through the window, with its result list view showing the rows.
void searchInWindow(benchmark::State& state, const std::string& start, int cores, int workers = -1)
{
    // Pinned before the window is made, whose default number of workers
    // comes from the cores it may use.
    const CorePin pin(cores);
    FloorRatio ratio(start);
    SearchWindowOnDisk onDisk;
    VodAvav& window = onDisk.window;
    if (workers >= 0)
        window.search().dirList.readAheadWorkers = workers;
    window.show();
    const auto runSearch = [&] {
        window.search().dirList.setPath(start);
        window.search().txtSearchSpecChange(QStringLiteral("*.txt"));
        window.controls().cmdSearch->click(); // search
        QApplication::processEvents();
    };
    // Once untimed, as --floor-ratios does: the first search in a process
    // took about twice as long as later ones at a million files, and a
    // million-file row is often a single run.
    runSearch();
    window.controls().cmdSearch->click(); // reset
    std::size_t found = 0;
    for (auto _ : state) {
        ratio.time(state, runSearch);
        found = static_cast<std::size_t>(window.controls().lstFoundFiles->model()->rowCount());
        state.PauseTiming();
        window.controls().cmdSearch->click(); // reset
        state.ResumeTiming();
    }
    state.counters["found"] = static_cast<double>(found);
    ratio.report(state);
}

void wholeSearchInWindow(benchmark::State& state)
{
    searchInWindow(state, tree(), static_cast<int>(state.range(0)));
}
BENCHMARK(wholeSearchInWindow)->Apply(onCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void millionFilesInWindow(benchmark::State& state)
{
    searchInWindow(state, tenTrees(), static_cast<int>(state.range(0)));
}
BENCHMARK(millionFilesInWindow)->Apply(onCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a given number of read-ahead workers (0: the serial walk).
void wholeSearchInWindowWorkers(benchmark::State& state)
{
    searchInWindow(state, tree(), static_cast<int>(state.range(1)),
                   static_cast<int>(state.range(0)));
}
BENCHMARK(wholeSearchInWindowWorkers)
    ->Apply([](auto* benchmark) {
        onWorkersAndCores(benchmark, {0, 1, 2, 4, 8});
    }) -> Unit(benchmark::kMillisecond) -> UseRealTime();

void millionFilesInWindowWorkers(benchmark::State& state)
{
    searchInWindow(state, tenTrees(), static_cast<int>(state.range(1)),
                   static_cast<int>(state.range(0)));
}
BENCHMARK(millionFilesInWindowWorkers)
    ->Apply([](auto* benchmark) {
        onWorkersAndCores(benchmark, {0, 1, 2, 3, 4, 8});
    }) -> Unit(benchmark::kMillisecond) -> UseRealTime();

void hundredThousandInOneFolderInWindow(benchmark::State& state)
{
    searchInWindow(state, oneFolder(), static_cast<int>(state.range(0)));
}
BENCHMARK(hundredThousandInOneFolderInWindow)
    ->Apply(onCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Runs a tool to the end, its output thrown away; true when it could start.
bool runOnce(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started)
        waitpid(pid, &status, 0);
    return started;
}

// Runs a tool for each iteration; then once more under GNU time (Debian
// "time") for its peak resident memory, a counter. The rusage this process
// gets for its own child would count this process's memory too, which the
// child had until it ran the tool.
// The tool searches root, and inherits the cores this process is pinned to.
void runTool(benchmark::State& state, const std::string& root, const std::vector<std::string>& args)
{
    const CorePin pin(static_cast<int>(state.range(0)));
    FloorRatio ratio(root);
    bool started = true;
    for (auto _ : state) {
        ratio.time(state, [&] { started = runOnce(args); });
        if (!started) {
            state.SkipWithError("cannot start the tool");
            return;
        }
    }
    ratio.report(state);
    const std::string report = baseFolder() + "/.peak";
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), args.begin(), args.end());
    if (runOnce(timed)) {
        std::FILE* file = std::fopen(report.c_str(), "r");
        long kb = 0;
        if (file && std::fscanf(file, "%ld", &kb) == 1)
            state.counters["peak_rss_mb"] = static_cast<double>(kb) / 1024.0;
        if (file)
            std::fclose(file);
    }
}

void findTool(benchmark::State& state, const std::string& root)
{
    runTool(state, root, {"find", root, "-iname", "*.txt"});
}
BENCHMARK_CAPTURE(findTool, tree, tree())
    ->Apply(onCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(findTool, ten, tenTrees())
    ->Apply(onCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// fd without ignore files (-u), so it reads what the search reads.
void fdTool(benchmark::State& state, const std::string& root)
{
    runTool(state, root, {"fdfind", "-u", "-g", "*.txt", root});
}
BENCHMARK_CAPTURE(fdTool, tree, tree())
    ->Apply(onCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fdTool, ten, tenTrees())
    ->Apply(onCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void fdToolOneThread(benchmark::State& state, const std::string& root)
{
    runTool(state, root, {"fdfind", "-u", "-j", "1", "-g", "*.txt", root});
}
BENCHMARK_CAPTURE(fdToolOneThread, tree, tree())
    ->Apply(onCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fdToolOneThread, ten, tenTrees())
    ->Apply(onCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void getdentsWalk(benchmark::State& state, const std::string& root)
{
    std::size_t names = 0;
    for (auto _ : state)
        names = floorWalk(root.c_str());
    state.counters["names"] = static_cast<double>(names);
}
BENCHMARK_CAPTURE(getdentsWalk, tree, tree())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(getdentsWalk, ten, tenTrees())->Unit(benchmark::kMillisecond)->UseRealTime();

// kB from a "Name:   N kB" line of /proc/self/status.
long statusKb(const char* name)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = 0;
    const std::size_t length = std::strlen(name);
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, name, length) == 0)
            kb = std::atol(line + length);
    }
    if (status)
        std::fclose(status);
    return kb;
}

// One search of the ten trees through the shown window in a fresh process:
// how far it raises the process's peak resident memory above what the
// shown window held before, and what is still resident after it and after
// the Reset that follows.
int peakMemory()
{
    const std::string root = tenTrees();
    SearchWindowOnDisk onDisk;
    VodAvav& window = onDisk.window;
    window.show();
    window.search().dirList.setPath(root);
    window.search().txtSearchSpecChange(QStringLiteral("*.txt"));
    QApplication::processEvents();
    malloc_trim(0);
    const double heapBefore = static_cast<double>(heapInUse()) / 1048576.0;
    const long before = statusKb("VmRSS:");
    window.controls().cmdSearch->click();
    QApplication::processEvents();
    const long peak = statusKb("VmHWM:");
    const long after = statusKb("VmRSS:");
    const int found = window.controls().lstFoundFiles->model()->rowCount();
    const double heapAfter = static_cast<double>(heapInUse()) / 1048576.0;
    const double resultsHold =
        static_cast<double>(window.search().lstFoundFiles.bytesHeld()) / 1048576.0;
    window.controls().cmdSearch->click(); // reset
    QApplication::processEvents();
    const long reset = statusKb("VmRSS:");
    std::printf("found %d, resident before %ld kB, peak %ld kB, growth %.1f MB, results hold "
                "%.1f MB, main heap in use %.1f MB before and %.1f MB after; resident after "
                "the search %ld kB, after its Reset %ld kB\n",
                found, before, peak, static_cast<double>(peak - before) / 1024.0, resultsHold,
                heapBefore, heapAfter, after, reset);
    return 0;
}

// The allocations one search of the tree through the shown window makes, per
// folder it enters: serially and with the read-ahead's workers, after one
// search untimed (a process's first search sets up what later ones reuse).
int allocationsPerFolder()
{
    if (!allocationcount::counting()) {
        std::printf("allocations are not counted in a sanitizer build\n");
        return 1;
    }
    const std::string root = tree();
    std::size_t folders = 1;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory())
            ++folders;
    }
    SearchWindowOnDisk onDisk;
    VodAvav& window = onDisk.window;
    window.show();
    const auto search = [&](int workers) {
        window.search().dirList.readAheadWorkers = workers;
        window.search().dirList.setPath(root);
        window.search().txtSearchSpecChange(QStringLiteral("*.txt"));
        QApplication::processEvents();
        const std::size_t before = allocationcount::sinceStart();
        window.controls().cmdSearch->click(); // search
        QApplication::processEvents();
        const std::size_t made = allocationcount::sinceStart() - before;
        const int found = window.controls().lstFoundFiles->model()->rowCount();
        window.controls().cmdSearch->click(); // reset
        return std::pair(made, found);
    };
    search(0);
    for (const int workers : {0, ReadAhead::defaultWorkers()}) {
        const auto [made, found] = search(workers);
        std::printf("%d worker(s): %zu allocations for %zu folders and %d results, %.2f per "
                    "folder\n",
                    workers, made, folders, found,
                    static_cast<double>(made) / static_cast<double>(folders));
    }
    return 0;
}

// 100,000 matches in one folder; the counters give the heap the results
// hold per entry, and the heap the whole search state holds afterwards
// (results plus the folder's listing, which the file list keeps).
void hundredThousandInOneFolder(benchmark::State& state)
{
    const CorePin pin(static_cast<int>(state.range(0)));
    FloorRatio ratio(oneFolder());
    searchOnce(oneFolder());
    std::size_t found = 0;
    for (auto _ : state)
        ratio.time(state, [&] { found = searchOnce(oneFolder()); });

    PosixFolderReader reader;
    FakeDialogs dialogs;
    QuietView view;
    FileSearch search(reader, dialogs, view, {"/"});
    search.dirList.setPath(oneFolder());
    search.txtSearchSpecChange(QStringLiteral("*.txt"));
    const std::size_t before = heapInUse();
    search.cmdSearchClick();
    const std::size_t after = heapInUse();
    const double entries = static_cast<double>(search.lstFoundFiles.count());
    state.counters["found"] = static_cast<double>(found);
    state.counters["results_bytes_per_entry"] =
        static_cast<double>(search.lstFoundFiles.bytesHeld()) / entries;
    state.counters["heap_growth_per_entry"] = static_cast<double>(after - before) / entries;
    ratio.report(state);
}
BENCHMARK(hundredThousandInOneFolder)->Apply(onCores)->Unit(benchmark::kMillisecond)->UseRealTime();

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The machine's load over the last 1, 5 and 15 minutes, as uptime gives it,
// with a newline.
std::string loadAverage()
{
    char load[128] = "unknown\n";
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(load, sizeof load, file))
            std::strcpy(load, "unknown\n");
        std::fclose(file);
    }
    return load;
}

// The share of a run's wall-clock time the machine took from it: its wait
// for a core, less what this process's other threads ran meanwhile (on one
// core the walk waits for them too, and they are the search's own), and the
// steal time of the cores it may use, per core.
double disturbance(const RunCost& cost, int cores)
{
    const double waitedForOthers = std::max(0.0, cost.waited - cost.othersCpu());
    return (waitedForOthers + cost.stolen / cores) / cost.wall;
}

// Only the serial search of the ten trees through the shown window (for
// "*.txt" or another pattern: one that matches nothing leaves the results
// out), or only their floor walk, rounds times, so that perf can be run on
// either alone.
// Each round's cost is printed too, so that a slow round shows whether the
// machine took the time (waits, steal) or the run did (CPU, page faults).
int repeatOnly(const char* what, int rounds, const char* pattern = "*.txt")
{
    const std::string root = tenTrees();
    const bool floor = std::strcmp(what, "floor") == 0;
    if (!floor && std::strcmp(what, "search") != 0) {
        std::printf("--repeat takes \"search\" or \"floor\"\n");
        return 1;
    }
    SearchWindowOnDisk onDisk;
    VodAvav& window = onDisk.window;
    window.show();
    window.search().dirList.readAheadWorkers = 0;
    window.search().txtSearchSpecChange(QString::fromUtf8(pattern));
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        window.search().dirList.setPath(root);
        const RunCost cost = RunCost::of([&] {
            if (floor) {
                floorWalk(root.c_str());
                return;
            }
            window.controls().cmdSearch->click(); // search
            QApplication::processEvents();
        });
        if (!floor)
            window.controls().cmdSearch->click(); // reset
        seconds.push_back(cost.wall);
        std::printf("round %d: %.1f ms, CPU %.1f ms (user %.1f, system %.1f; other threads "
                    "%.1f), %ld page faults, %ld switches, waited %.1f ms, stolen %.1f ms",
                    round + 1, cost.wall * 1e3, cost.cpu() * 1e3, cost.user * 1e3,
                    cost.system * 1e3, cost.othersCpu() * 1e3, cost.minorFaults,
                    cost.involuntarySwitches, cost.waited * 1e3, cost.stolen * 1e3);
        if (RunCost::countsCycles()) {
            std::printf("; cycles %.0f M user, %.0f M kernel; instructions %.0f M user, %.0f M "
                        "kernel",
                        cost.userCycles / 1e6, cost.kernelCycles / 1e6, cost.userInstructions / 1e6,
                        cost.kernelInstructions / 1e6);
        }
        std::printf("\n");
    }
    std::printf("%s: %d rounds, median %.1f ms; load average after: %s", what, rounds,
                median(seconds) * 1e3, loadAverage().c_str());
    return 0;
}

// One figure of --floor-ratios: a run a round, each between two floor walks
// of the same trees on the same cores, the one before it and the one after.
// A run is set against the mean of its two floors: a load that comes or goes
// during a round moves both sides of the ratio, and neither the floor before
// nor the one after is chosen for being the slower.
struct FloorFigure
{
    std::string name;
    std::vector<RunCost> runs, floorBefore, floorAfter;

    double ratio(std::size_t round) const
    {
        return runs[round].wall / ((floorBefore[round].wall + floorAfter[round].wall) / 2);
    }
    double cpuRatio(std::size_t round) const
    {
        return runs[round].cpu() / ((floorBefore[round].cpu() + floorAfter[round].cpu()) / 2);
    }
    // A counter of the run over the mean of its floor walks'.
    double ratio(std::size_t round, double RunCost::*counter) const
    {
        return runs[round].*counter /
               ((floorBefore[round].*counter + floorAfter[round].*counter) / 2);
    }
};

// The search of the ten trees (1,000,000 files) as ratios to the floor walk
// of the same trees in the same run: on one core, two cores and every core
// this process may use, set by its affinity mask, which the read-ahead's
// workers inherit and count; and fd and find doing the same search, under the
// same affinity. The machine may be shared, so the rounds interleave every
// measurement, a floor walk before and after each, and each figure is a
// median of rounds, printed with what the machine took from the runs.
int floorRatios(int rounds)
{
    const std::string root = tenTrees();
    const std::vector<int> coreCounts = CorePin::counts();

    SearchWindowOnDisk onDisk;
    VodAvav& window = onDisk.window;
    window.show();
    std::size_t found = 0;
    const auto searchWindow = [&](int workers) {
        window.search().dirList.readAheadWorkers = workers;
        window.search().dirList.setPath(root);
        window.search().txtSearchSpecChange(QStringLiteral("*.txt"));
        const RunCost cost = RunCost::of([&] {
            window.controls().cmdSearch->click(); // search
            QApplication::processEvents();
        });
        found = static_cast<std::size_t>(window.controls().lstFoundFiles->model()->rowCount());
        window.controls().cmdSearch->click(); // reset
        return cost;
    };
    std::size_t names = 0;
    const auto walkFloor = [&] { return RunCost::of([&] { names = floorWalk(root.c_str()); }); };

    // The figures in the order each round runs them.
    enum
    {
        InWindow,
        Serial,
        WithoutWindow,
        Fd,
        Find,
        FigureCount
    };
    struct OnCores
    {
        std::vector<FloorFigure> figures{FigureCount};
        std::vector<RunCost> floors;
    };
    const std::string loadBefore = loadAverage();
    std::vector<OnCores> onCores(coreCounts.size());
    floorWalk(root.c_str()); // warm the cache
    searchWindow(ReadAhead::defaultWorkers());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t c = 0; c < coreCounts.size(); ++c) {
            const CorePin pin(coreCounts[c]);
            OnCores& on = onCores[c];
            const auto between = [&](int figure, auto run) {
                FloorFigure& f = on.figures[figure];
                f.floorBefore.push_back(on.floors.back());
                f.runs.push_back(run());
                on.floors.push_back(walkFloor());
                f.floorAfter.push_back(on.floors.back());
            };
            on.floors.push_back(walkFloor());
            between(InWindow, [&] { return searchWindow(ReadAhead::defaultWorkers()); });
            between(Serial, [&] { return searchWindow(0); });
            between(WithoutWindow, [&] { return RunCost::of([&] { searchOnce(root); }); });
            // The tools inherit this process's affinity.
            between(Fd, [&] {
                return RunCost::of([&] { runOnce({"fdfind", "-u", "-g", "*.txt", root}); });
            });
            between(Find, [&] {
                return RunCost::of([&] { runOnce({"find", root, "-iname", "*.txt"}); });
            });
        }
    }

    std::printf("floor walk: %zu names; search: %zu found; %d rounds, medians; load average "
                "before: %s",
                names, found, rounds, loadBefore.c_str());
    for (std::size_t c = 0; c < coreCounts.size(); ++c) {
        OnCores& on = onCores[c];
        const int cores = coreCounts[c];
        const int workers = [&] {
            const CorePin pin(cores);
            return ReadAhead::defaultWorkers();
        }();
        on.figures[InWindow].name = "in window, " + std::to_string(workers) + " worker(s)";
        on.figures[Serial].name = "in window, serial";
        on.figures[WithoutWindow].name = "without window";
        on.figures[Fd].name = "fd -u";
        on.figures[Find].name = "find";
        const auto of = [](const std::vector<RunCost>& costs, auto figure) {
            std::vector<double> values;
            for (const RunCost& cost : costs)
                values.push_back(figure(cost));
            return values;
        };
        const auto fastest = [](const std::vector<double>& values) {
            return *std::min_element(values.begin(), values.end());
        };
        const std::vector<double> floorWall =
            of(on.floors, [](const RunCost& r) { return r.wall; });
        std::printf("%2d core(s): floor %.1f ms (CPU %.1f ms, %.0f page faults); each run over "
                    "the mean of the floor walks before and after it:\n",
                    cores, median(floorWall) * 1e3,
                    median(of(on.floors, [](const RunCost& r) { return r.cpu(); })) * 1e3,
                    median(of(on.floors, [](const RunCost& r) {
                        return static_cast<double>(r.minorFaults);
                    })));
        for (const FloorFigure& f : on.figures) {
            const auto figure = &f - on.figures.data();
            // A search on one thread waits only for others' work; with
            // workers, and for a tool it waits for, the wait is its own.
            const bool oneThread =
                figure == Serial ||
                (workers == 0 && (figure == InWindow || figure == WithoutWindow));
            std::vector<double> ratios;
            std::vector<double> cpuRatios;
            // The rounds whose floor walks (and run, on one thread) lost
            // less than 2 % to the machine.
            std::vector<double> undisturbed;
            const auto quiet = [&](const RunCost& cost) { return disturbance(cost, cores) < 0.02; };
            for (std::size_t r = 0; r < f.runs.size(); ++r) {
                ratios.push_back(f.ratio(r));
                cpuRatios.push_back(f.cpuRatio(r));
                if (quiet(f.floorBefore[r]) && quiet(f.floorAfter[r]) &&
                    (!oneThread || quiet(f.runs[r])))
                    undisturbed.push_back(f.ratio(r));
            }
            const auto wall = [](const RunCost& r) { return r.wall; };
            // Over the fastest of the floor walks beside its own runs, two
            // for each run: a fastest walk is one caught at a quiet moment,
            // which more walks are likelier to catch, so this never favours
            // the search.
            std::vector<double> besideFloors = of(f.floorBefore, wall);
            const std::vector<double> after = of(f.floorAfter, wall);
            besideFloors.insert(besideFloors.end(), after.begin(), after.end());
            std::printf("    %-24s %.2fx (rounds %.2f-%.2fx; CPU %.2fx), fastest over fastest "
                        "%.2fx, %.0f page faults; ",
                        f.name.c_str(), median(ratios), fastest(ratios),
                        *std::max_element(ratios.begin(), ratios.end()), median(cpuRatios),
                        fastest(of(f.runs, wall)) / fastest(besideFloors),
                        median(of(f.runs, [](const RunCost& r) {
                            return static_cast<double>(r.minorFaults);
                        })));
            if (undisturbed.empty())
                std::printf("no round undisturbed\n");
            else
                std::printf("undisturbed rounds %.2fx (%zu of %zu)\n", median(undisturbed),
                            undisturbed.size(), ratios.size());
            if (!RunCost::countsCycles())
                continue;
            // Whether the kernel does more for the search than for the
            // floor, or the same work more slowly (caches, memory).
            std::vector<double> kernelCycles;
            std::vector<double> kernelInstructions;
            for (std::size_t r = 0; r < f.runs.size(); ++r) {
                kernelCycles.push_back(f.ratio(r, &RunCost::kernelCycles));
                kernelInstructions.push_back(f.ratio(r, &RunCost::kernelInstructions));
            }
            std::printf("    %-24s kernel cycles %.3fx, kernel instructions %.3fx the floor's; "
                        "user cycles %.0f M, instructions %.0f M\n",
                        "", median(kernelCycles), median(kernelInstructions),
                        median(of(f.runs, [](const RunCost& r) { return r.userCycles; })) / 1e6,
                        median(of(f.runs, [](const RunCost& r) { return r.userInstructions; })) /
                            1e6);
        }
        // Each round's own times, for seeing where a median that moves
        // comes from: the floor, the search or both.
        std::printf("    rounds, ms (floor, in window, floor, serial, floor):");
        for (std::size_t r = 0; r < on.figures[InWindow].runs.size(); ++r) {
            std::printf(" %.0f/%.0f/%.0f/%.0f/%.0f", on.figures[InWindow].floorBefore[r].wall * 1e3,
                        on.figures[InWindow].runs[r].wall * 1e3,
                        on.figures[Serial].floorBefore[r].wall * 1e3,
                        on.figures[Serial].runs[r].wall * 1e3,
                        on.figures[Serial].floorAfter[r].wall * 1e3);
        }
        // What the machine took: a run that waited for a core or whose cores
        // the hypervisor stole was slowed from outside. Only runs on one
        // thread are counted, the floor walks and the serial searches: with
        // workers, the walk thread also waits for its own workers.
        const auto disturbed = [&](const std::vector<RunCost>& costs) {
            const std::vector<double> shares =
                of(costs, [&](const RunCost& r) { return disturbance(r, cores); });
            return std::pair(median(shares) * 100,
                             *std::max_element(shares.begin(), shares.end()) * 100);
        };
        const auto [floorShare, floorMost] = disturbed(on.floors);
        std::vector<RunCost> serial = on.figures[Serial].runs;
        if (workers == 0) // one core: the search in the window is serial too
            serial.insert(serial.end(), on.figures[InWindow].runs.begin(),
                          on.figures[InWindow].runs.end());
        const auto [serialShare, serialMost] = disturbed(serial);
        // The search's other threads, such as the GUI's thread pool, which
        // the window's painting may hand work to.
        const double othersShare =
            median(of(serial, [](const RunCost& r) { return r.othersCpu() / r.wall; }));
        std::printf("\n    taken by the machine (waits for a core, steal), median and most: "
                    "floor walks %.1f %% and %.1f %%, serial searches %.1f %% and %.1f %%; the "
                    "serial searches' other threads ran %.1f %% of their time\n",
                    floorShare, floorMost, serialShare, serialMost, othersShare * 100);
    }
    std::printf("load average after: %s", loadAverage().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--peak-memory") == 0)
        return peakMemory();
    if (argc > 2 && std::strcmp(argv[1], "--repeat") == 0)
        return repeatOnly(argv[2], argc > 3 ? std::max(1, std::atoi(argv[3])) : 5,
                          argc > 4 ? argv[4] : "*.txt");
    if (argc > 1 && std::strcmp(argv[1], "--allocations") == 0)
        return allocationsPerFolder();
    if (argc > 1 && std::strcmp(argv[1], "--floor-ratios") == 0)
        return floorRatios(argc > 2 ? std::max(1, std::atoi(argv[2])) : 7);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
