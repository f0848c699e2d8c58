#include "filesearch/FilesMimeData.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <string>
#include <vector>

// Copying every row of a search that found a million files (Ctrl+A, Ctrl+C):
// what the copy itself costs in time and memory, and what writing the URI
// list and the text costs when an application pastes them.

namespace {

const std::vector<std::string>& millionPaths()
{
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> made;
        made.reserve(1'000'000);
        for (int i = 0; i < 1'000'000; ++i)
            made.push_back("/home/user/projects/some folder/sub" + std::to_string(i / 100) +
                           "/file-" + std::to_string(i) + ".txt");
        return made;
    }();
    return paths;
}

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void copyAMillionFiles(benchmark::State& state)
{
    const std::vector<std::string>& paths = millionPaths();
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        FilesMimeData copied(paths, FilesMimeData::Carry::Files);
        held = heapInUse() - before;
        benchmark::DoNotOptimize(copied.formats());
    }
    state.counters["MB_held"] = static_cast<double>(held) / 1e6;
}
BENCHMARK(copyAMillionFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void pasteAMillionFiles(benchmark::State& state, const char* format)
{
    const FilesMimeData copied(millionPaths(), FilesMimeData::Carry::Files);
    for (auto _ : state)
        benchmark::DoNotOptimize(copied.data(QString::fromLatin1(format)));
}
BENCHMARK_CAPTURE(pasteAMillionFiles, uriList, "text/uri-list")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(pasteAMillionFiles, text, "text/plain;charset=utf-8")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
