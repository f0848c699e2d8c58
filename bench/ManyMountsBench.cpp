#include "FakeDesktopFiles.h"
#include "FakeDialogs.h"
#include "MountInfoFixture.h"
#include "RecordedProgramEnd.h"
#include "filesearch/DriveList.h"
#include "filesearch/VodAvav.h"
#include "platform/linux/LinuxSystemFacts.h"
#include "platform/linux/PosixFolderReader.h"
#include "sysinfo/System.h"
#include "sysinfo/SystemInfoReport.h"
#include "sysinfo/frmSystemInfo.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Opening the two windows that list drives on a machine with many mounts (a
// container host, a CI runner): 5,000 by default, the goal is 0.3 s each.
// The data alone (the drive list of the search window; the drive reading and
// the whole report of the information window) and the windows as made on
// the offscreen platform, each from a mount table read below a prepared root.

namespace {

// A folder with the mount table of a container host of `mounts` mounts.
class HostRoot
{
public:
    explicit HostRoot(int mounts)
    {
        m_ready = mountinfo::write(m_dir.path(), mountinfo::containerHost(mounts));
    }
    bool ready() const { return m_ready; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

void searchWindowDrives(benchmark::State& state)
{
    const HostRoot root(static_cast<int>(state.range(0)));
    if (!root.ready())
        return state.SkipWithError("cannot write the mount table");
    LinuxSystemFacts facts(root.path());
    int count = 0;
    for (auto _ : state) {
        facts.readDrives();
        count = DriveList(facts.driveMountPaths()).count();
    }
    state.counters["drives"] = count;
}
BENCHMARK(searchWindowDrives)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void systemInfoReport(benchmark::State& state)
{
    const HostRoot root(static_cast<int>(state.range(0)));
    if (!root.ready())
        return state.SkipWithError("cannot write the mount table");
    LinuxSystemFacts facts(root.path());
    const System system(facts);
    int count = 0;
    for (auto _ : state) {
        facts.readDrives();
        SystemInfoReport report(system);
        benchmark::DoNotOptimize(report.load());
        count = report.intNotRemovable + report.intRAM + report.intNetwork;
    }
    state.counters["drives"] = count;
}
BENCHMARK(systemInfoReport)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void searchWindowOpens(benchmark::State& state)
{
    const HostRoot root(static_cast<int>(state.range(0)));
    if (!root.ready())
        return state.SkipWithError("cannot write the mount table");
    LinuxSystemFacts facts(root.path());
    PosixFolderReader reader;
    FakeDialogs dialogs;
    FakeDesktopFiles desktop;
    RecordedProgramEnd programEnd;
    for (auto _ : state) {
        facts.readDrives();
        VodAvav window({reader, dialogs, desktop}, programEnd.end, facts.driveMountPaths());
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(searchWindowOpens)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void systemInfoWindowOpens(benchmark::State& state)
{
    const HostRoot root(static_cast<int>(state.range(0)));
    if (!root.ready())
        return state.SkipWithError("cannot write the mount table");
    LinuxSystemFacts facts(root.path());
    for (auto _ : state) {
        frmSystemInfo window({facts});
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(systemInfoWindowOpens)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
