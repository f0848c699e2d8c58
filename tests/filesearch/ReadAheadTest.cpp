#include "filesearch/ReadAhead.h"

#include "FakeFolderReader.h"
#include "NumberedName.h"
#include "filesearch/FolderListing.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to ten seconds for done() to hold; returns whether it did.
template <typename Done> bool waitFor(Done done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// Lists an empty folder `name` in `parent`; returns its path.
std::string addFolder(FakeFolderReader& reader, const std::string& parent, const std::string& name)
{
    reader.folders[parent].push_back({name, FolderEntry::Kind::Folder});
    reader.folders[parent + "/" + name];
    return parent + "/" + name;
}

// Reads the walk's start folder, /r, and starts the read-ahead there.
ReadAhead::Taken startAtRoot(ReadAhead& readAhead, FakeFolderReader& reader)
{
    FolderEntries entries;
    std::unique_ptr<OpenFolder> open;
    EXPECT_EQ(reader.read("/r", entries, &open), 0);
    return readAhead.start(FolderListing::of(entries), std::move(open));
}

// Lists `count` empty folders in `parent`, named `prefix` and a number from
// `first` on, so that their order by name is their order by number.
void addNumberedFolders(FakeFolderReader& reader, const std::string& parent,
                        const std::string& prefix, int first, int count)
{
    for (int i = 0; i < count; ++i)
        addFolder(reader, parent, numberedName(prefix, first + i));
}

// With the walk held at its start folder, a lone worker reads the whole
// tree ahead, one folder at a time: always the earliest in the walk's order
// that is known and unread, so exactly the order the walk then enters them.
TEST(ReadAheadOrderTest, ALoneWorkerReadsAheadInTheWalksOrder)
{
    using Kind = FolderEntry::Kind;
    FakeFolderReader reader(FakeFolderReader::Source::Memory);
    const std::vector<std::pair<std::string, std::vector<std::string>>> tree{
        {"/r", {"a", "b", "c"}},
        {"/r/a", {"x", "y"}},
        {"/r/a/x", {}},
        {"/r/a/y", {"p"}},
        {"/r/a/y/p", {}},
        {"/r/b", {}},
        {"/r/c", {"k", "l", "m"}},
        {"/r/c/k", {}},
        {"/r/c/l", {}},
        {"/r/c/m", {}}};
    for (const auto& [path, subfolders] : tree) {
        auto& folder = reader.folders[path];
        for (const std::string& name : subfolders)
            folder.push_back({name, Kind::Folder});
    }
    std::mutex mutex;
    std::vector<std::string> order;
    reader.afterRead = [&](const std::string& path) {
        const std::lock_guard lock(mutex);
        order.push_back(path);
    };

    FolderEntries entries;
    std::unique_ptr<OpenFolder> open;
    ASSERT_EQ(reader.read("/r", entries, &open), 0);
    order.clear();
    ReadAhead readAhead(reader, 1);
    readAhead.start(FolderListing::of(entries), std::move(open));
    ASSERT_TRUE(waitFor([&] { return reader.totalReads() == static_cast<int>(tree.size()); }));
    const std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<std::string>{"/r/c", "/r/c/m", "/r/c/l", "/r/c/k", "/r/b", "/r/a",
                                               "/r/a/y", "/r/a/y/p", "/r/a/x"}));
    readAhead.stop();
}

// While one worker lists a big folder that the walk enters first, the other
// reads on into later folders until the window is full. When the big
// folder's listing comes, its subfolders are the walk's next folders: the
// workers must read them too, rather than wait for the walk to take the
// later folders that fill the window.
TEST(ReadAheadWindowTest, SubfoldersOfAFolderListedLateAreReadThoughLaterFoldersFillTheWindow)
{
    FakeFolderReader reader(FakeFolderReader::Source::Memory);
    const int later = ReadAhead::MostListings + ReadAhead::MostEarly + 200;
    const int bigSubfolders = 600;
    addNumberedFolders(reader, "/r", "a", 10000, later);
    addFolder(reader, "/r", "z"); // last by name, so the walk's first
    addNumberedFolders(reader, "/r/z", "s", 10000, bigSubfolders);

    std::atomic<int> laterRead{0};
    std::atomic<int> bigSubfoldersRead{0};
    // The worker reading z may have claimed a few later folders with it,
    // which it holds unread meanwhile: the others fill the rest.
    reader.afterRead = [&](const std::string& path) {
        if (path == "/r/z")
            waitFor([&] { return laterRead >= ReadAhead::MostListings - ReadAhead::MostClaimed; });
        else if (startsWith(path, "/r/a"))
            ++laterRead;
        else if (startsWith(path, "/r/z/"))
            ++bigSubfoldersRead;
    };

    ReadAhead readAhead(reader, 2);
    const ReadAhead::Taken start = startAtRoot(readAhead, reader);

    EXPECT_TRUE(waitFor([&] { return bigSubfoldersRead == bigSubfolders; }))
        << bigSubfoldersRead << " of the big folder's subfolders were read ahead";
    // The later folders that filled the window were kept for the walk.
    EXPECT_LT(laterRead, later);

    const ReadAhead::Taken big = readAhead.take(start.folder, later);
    ASSERT_EQ(big.error, 0);
    for (int i = bigSubfolders - 1; i >= 0; --i)
        ASSERT_EQ(readAhead.take(big.folder, i).error, 0);
    // A worker that found no room may be reading a later folder early.
    readAhead.stop();
    ASSERT_TRUE(waitFor([&] { return readAhead.finished(); }));
    EXPECT_EQ(reader.totalReads(), 2 + bigSubfolders + laterRead);
}

// The walk is held inside b, whose leaves fill the window, while a, the
// last of the top folders in the walk's order, is to come after all of them.
// The worker reads a anyway, as the folder nearest the top, and a few more
// of b's leaves than the window holds, within the early bound; most of b's
// leaves wait for the walk. The walk then takes every folder, each read once,
// and a walk that leaves b early instead lets go of what was read early.
TEST(ReadAheadWindowTest, AFolderNearTheTopIsReadEarlyWhileTheWindowIsFull)
{
    using Kind = FolderEntry::Kind;
    const int leaves = ReadAhead::MostListings + ReadAhead::MostEarly + 200;
    for (const bool takeAll : {true, false}) {
        SCOPED_TRACE(takeAll ? "walk to the end" : "leave b early");
        FakeFolderReader reader(FakeFolderReader::Source::Memory);
        reader.folders["/r"] = {{"a", Kind::Folder}, {"b", Kind::Folder}};
        reader.folders["/r/a"] = {{"inner", Kind::Folder}};
        reader.folders["/r/a/inner"];
        addNumberedFolders(reader, "/r/b", "l", 10000, leaves);
        std::atomic<int> leavesRead{0};
        std::atomic<bool> aRead{false};
        std::atomic<bool> bRead{false};
        reader.afterRead = [&](const std::string& path) {
            if (path == "/r/a")
                aRead = true;
            else if (path == "/r/b")
                bRead = true;
            else if (startsWith(path, "/r/b/"))
                ++leavesRead;
        };

        {
            // One worker, which reads b first and then queues its leaves
            // before a: only an early read reaches a before the walk does.
            ReadAhead readAhead(reader, 1);
            const ReadAhead::Taken root = startAtRoot(readAhead, reader);
            ASSERT_TRUE(waitFor([&] { return bRead.load(); }));
            const ReadAhead::Taken b = readAhead.take(root.folder, 1);
            ASSERT_EQ(b.error, 0);
            ASSERT_TRUE(waitFor([&] { return aRead.load(); }))
                << leavesRead << " of b's leaves were read, and a was not";
            ASSERT_TRUE(waitFor([&] { return leavesRead >= ReadAhead::MostListings; }));
            EXPECT_LE(leavesRead, ReadAhead::MostListings + ReadAhead::MostEarly);
            if (takeAll) {
                for (int i = leaves - 1; i >= 0; --i)
                    ASSERT_EQ(readAhead.take(b.folder, i).error, 0) << i;
                readAhead.leave(b.folder);
                const ReadAhead::Taken a = readAhead.take(root.folder, 0);
                ASSERT_EQ(a.error, 0);
                ASSERT_EQ(a.listing->folderCount(), 1u);
                ASSERT_EQ(readAhead.take(a.folder, 0).error, 0);
                readAhead.leave(a.folder);
            } else {
                readAhead.leave(b.folder);
            }
            readAhead.leave(root.folder);
        } // the workers are joined
        if (takeAll) {
            EXPECT_EQ(leavesRead, leaves);
            EXPECT_EQ(reader.reads["/r/a/inner"], 1);
        }
        for (const auto& [path, times] : reader.reads)
            EXPECT_LE(times, 1) << path;
        EXPECT_EQ(reader.openNow(), 0);
    }
}

// The walk leaves a folder with its subfolders untaken (it was cancelled
// inside it, or the results list is full), with or without stopping the
// read-ahead first, while a worker reads the first of them. No worker then
// starts on the others; unless stopped, the workers still read what is
// queued outside that folder.
TEST(ReadAheadCancelTest, NoSubfolderOfALeftFolderIsReadAndNothingAfterStop)
{
    using Kind = FolderEntry::Kind;
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop" : "leave");
        FakeFolderReader reader(FakeFolderReader::Source::Memory);
        reader.folders["/r"] = {{"a", Kind::Folder}, {"z", Kind::Folder}};
        reader.folders["/r/a"];
        addNumberedFolders(reader, "/r/z", "s", 10, 10);
        const std::string first = "/r/z/s19"; // the walk's first below z
        std::atomic<bool> firstReading{false};
        std::atomic<bool> mayGoOn{false};
        reader.afterRead = [&](const std::string& path) {
            if (path == first) {
                firstReading = true;
                waitFor([&] { return mayGoOn.load(); });
            }
        };
        auto readsBelowZ = [&] {
            int below = 0;
            for (int i = 0; i < 10; ++i)
                below += reader.reads["/r/z/" + numberedName("s", 10 + i)];
            return below;
        };

        {
            ReadAhead readAhead(reader, 1);
            const ReadAhead::Taken root = startAtRoot(readAhead, reader);
            // The worker starts on z, the earliest in the walk's order, and
            // goes on below it.
            ASSERT_TRUE(waitFor([&] { return reader.totalReads() >= 2; }));
            const ReadAhead::Taken z = readAhead.take(root.folder, 1);
            ASSERT_EQ(z.error, 0);
            ASSERT_TRUE(waitFor([&] { return firstReading.load(); }));
            // As a cancelled walk does: it stops the read-ahead, then leaves
            // the folders it is in.
            if (stop)
                readAhead.stop();
            readAhead.leave(z.folder);
            mayGoOn = true;
            if (!stop) {
                EXPECT_TRUE(waitFor([&] { return reader.totalReads() >= 4; }));
            }
        } // the workers are joined
        EXPECT_EQ(readsBelowZ(), 1);
        EXPECT_EQ(reader.reads["/r/a"], stop ? 0 : 1);
    }
}

// Makes a tree of about 3,100 folders in memory, and returns how many: twelve
// top folders of up to 40 subfolders, some with a few of their own and a link
// among them, and one folder of 2,600 leaves, more than the window holds, so
// that the workers claim batches, wait for room and are woken for it.
int makeHandOverTree(FakeFolderReader& reader)
{
    using Kind = FolderEntry::Kind;
    reader.folders["/r"];
    for (int top = 0; top < 12; ++top) {
        const std::string folder = addFolder(reader, "/r", numberedName("t", 10 + top));
        reader.folders[folder].push_back({"link", Kind::FolderLink});
        for (int sub = 0; sub < (top * 7) % 41; ++sub) {
            const std::string below = addFolder(reader, folder, numberedName("s", 10 + sub));
            addNumberedFolders(reader, below, "l", 10, sub % 4);
        }
    }
    addNumberedFolders(reader, addFolder(reader, "/r", "wide"), "w", 10000, 2600);
    return static_cast<int>(reader.folders.size());
}

// The walk of ReadAhead::take: from each folder its walkable subfolders from
// the last to the first, the folders entered in order; it stops once it has
// entered stopAfter of them, leaving the folders it is in as the folder list
// does.
std::vector<std::string> walkTaking(ReadAhead& readAhead, FakeFolderReader& reader,
                                    int stopAfter = -1)
{
    std::vector<std::string> entered{"/r"};
    const std::function<bool(const ReadAhead::Taken&, std::string)> walk =
        [&](const ReadAhead::Taken& at, std::string path) {
            for (int i = static_cast<int>(at.listing->folderCount()) - 1; i >= 0; --i) {
                if (!at.listing->walkable(i))
                    continue;
                if (static_cast<int>(entered.size()) == stopAfter)
                    return false;
                const ReadAhead::Taken below = readAhead.take(at.folder, i);
                EXPECT_EQ(below.error, 0);
                if (below.error != 0)
                    return false;
                entered.push_back(path + "/" + std::string(at.listing->folderName(i)));
                // Now and then the walk is slow, and the workers fill the window.
                if (entered.size() % 400 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const bool done = walk(below, entered.back());
                readAhead.leave(below.folder);
                if (!done)
                    return false;
            }
            return true;
        };
    const ReadAhead::Taken start = startAtRoot(readAhead, reader);
    walk(start, "/r");
    readAhead.leave(start.folder);
    return entered;
}

// Four workers and the walk share the tree, the workers' reads and the
// walk's own pace uneven, so that the walk sometimes waits for a folder,
// sometimes reads one a worker had claimed, and sometimes finds it ready:
// it enters exactly the serial walk's folders in the serial walk's order,
// and every folder is read once, by one of them. A walk stopped halfway
// leaves no folder held open behind it.
TEST(ReadAheadHandOverTest, ManyWorkersHandTheWalkEveryFolderOnceInItsOrder)
{
    FakeFolderReader serialReader(FakeFolderReader::Source::Memory);
    const int folderCount = makeHandOverTree(serialReader);
    std::vector<std::string> serial;
    {
        ReadAhead readAhead(serialReader, 0);
        serial = walkTaking(readAhead, serialReader);
    }
    ASSERT_EQ(static_cast<int>(serial.size()), folderCount);

    for (const int stopAfter : {-1, folderCount / 2}) {
        SCOPED_TRACE(stopAfter);
        FakeFolderReader reader(FakeFolderReader::Source::Memory);
        makeHandOverTree(reader);
        std::atomic<int> reads{0};
        reader.afterRead = [&](const std::string&) {
            const int n = ++reads;
            if (n % 97 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            else if (n % 13 == 0)
                std::this_thread::yield();
        };
        std::vector<std::string> entered;
        {
            ReadAhead readAhead(reader, 4);
            entered = walkTaking(readAhead, reader, stopAfter);
        }
        if (stopAfter < 0) {
            EXPECT_EQ(entered, serial);
            EXPECT_EQ(reader.totalReads(), folderCount);
        } else {
            EXPECT_EQ(entered,
                      std::vector<std::string>(serial.begin(), serial.begin() + stopAfter));
        }
        for (const auto& [path, times] : reader.reads)
            EXPECT_EQ(times, 1) << path;
        EXPECT_EQ(reader.openNow(), 0);
    }
}

} // namespace
