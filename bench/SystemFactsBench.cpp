#include "platform/linux/LinuxSystemFacts.h"
#include "sysinfo/System.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// What counting the drives costs when the window loads on a machine with
// many mounts: a container host or cluster node can hold thousands of RAM
// disks (one per mounted secret), each of which is a drive.

namespace {

void countDrives(benchmark::State& state)
{
    QTemporaryDir root;
    QDir().mkpath(root.path() + QStringLiteral("/proc/self"));
    QFile table(root.path() + QStringLiteral("/proc/self/mounts"));
    if (!table.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the mount table");
        return;
    }
    table.write("/dev/vda / ext4 rw 0 0\n");
    for (int i = 0; i < state.range(0); ++i)
        table.write("tmpfs /var/lib/kubelet/pods/" + QByteArray::number(i) +
                    "/volumes/secret tmpfs rw 0 0\n");
    table.close();

    const LinuxSystemFacts facts(root.path());
    const System system(facts);
    std::int16_t ram = 0;
    for (auto _ : state) {
        std::int16_t removable = 0, fixed = 0, cd = 0, network = 0;
        ram = 0;
        system.Drives(removable, fixed, cd, ram, network);
        benchmark::DoNotOptimize(fixed);
    }
    if (ram != state.range(0))
        state.SkipWithError("wrong number of RAM disks counted");
}
BENCHMARK(countDrives)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
