#include "filesearch/FileSearch.h"
#include "filesearch/VodAvav.h"
#include "platform/Dialogs.h"
#include "platform/linux/LinuxDesktopFiles.h"
#include "platform/linux/PosixFolderReader.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The whole search (walk plus listing every match) on a generated tree of
// 100,000 files in 10,000 folders, one of them with 5,000 subfolders and one
// with 50,000 files, next to find and fd on the same tree; and 100,000
// matches in one folder. The trees are made once under
// $QUILLBAY_BENCH_DIR (default /tmp/quillbay-search-bench) and kept.

namespace {

namespace fs = std::filesystem;

struct SilentDialogs : Dialogs
{
    void message(const QString&, const QString&, Icon, const QObject*) override {}
    QString input(const QString&, const QString&, const QString&, const QObject*) override
    {
        return {};
    }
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
    SilentDialogs dialogs;
    FileSearch search(reader, dialogs, {"/"});
    search.hooks.letEventsRun = [] { QCoreApplication::processEvents(); };
    search.dirList.setPath(start);
    search.txtSearchSpecChange(QStringLiteral("*.txt"));
    search.cmdSearchClick();
    return search.lstFoundFiles.count();
}

void wholeSearch(benchmark::State& state)
{
    searchOnce(tree()); // warm the cache
    std::size_t found = 0;
    for (auto _ : state)
        found = searchOnce(tree());
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(wholeSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same through the window, with its result list view showing the rows.
void searchInWindow(benchmark::State& state, const std::string& start)
{
    PosixFolderReader reader;
    SilentDialogs dialogs;
    LinuxDesktopFiles desktop;
    VodAvav window(reader, dialogs, desktop, {"/"});
    window.show();
    std::size_t found = 0;
    for (auto _ : state) {
        window.search().dirList.setPath(start);
        window.search().txtSearchSpecChange(QStringLiteral("*.txt"));
        window.controls().cmdSearch->click(); // search
        QApplication::processEvents();
        found = static_cast<std::size_t>(window.controls().lstFoundFiles->model()->rowCount());
        state.PauseTiming();
        window.controls().cmdSearch->click(); // reset
        state.ResumeTiming();
    }
    state.counters["found"] = static_cast<double>(found);
}

void wholeSearchInWindow(benchmark::State& state)
{
    searchInWindow(state, tree());
}
BENCHMARK(wholeSearchInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void hundredThousandInOneFolderInWindow(benchmark::State& state)
{
    searchInWindow(state, oneFolder());
}
BENCHMARK(hundredThousandInOneFolderInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void runTool(benchmark::State& state, std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the tool");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

void findTool(benchmark::State& state)
{
    runTool(state, {"find", tree(), "-name", "*.txt"});
}
BENCHMARK(findTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void fdTool(benchmark::State& state)
{
    runTool(state, {"fdfind", "-g", "*.txt", tree()});
}
BENCHMARK(fdTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void fdToolOneThread(benchmark::State& state)
{
    runTool(state, {"fdfind", "-j", "1", "-g", "*.txt", tree()});
}
BENCHMARK(fdToolOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 matches in one folder; the counters give the heap the results
// hold per entry, and the heap the whole search state holds afterwards
// (results plus the folder's listing, which the file list keeps).
void hundredThousandInOneFolder(benchmark::State& state)
{
    searchOnce(oneFolder());
    std::size_t found = 0;
    for (auto _ : state)
        found = searchOnce(oneFolder());

    PosixFolderReader reader;
    SilentDialogs dialogs;
    FileSearch search(reader, dialogs, {"/"});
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
}
BENCHMARK(hundredThousandInOneFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
