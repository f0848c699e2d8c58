#include "filesearch/ReadAhead.h"

#include "FakeFolderReader.h"
#include "NumberedName.h"
#include "filesearch/FolderListing.h"

#include <atomic>
#include <chrono>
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
    using Kind = FolderEntry::Kind;
    FakeFolderReader reader(FakeFolderReader::Source::Memory);
    const int later = ReadAhead::MostListings + 200;
    const int bigSubfolders = 600;
    auto& root = reader.folders["/r"];
    for (int i = 0; i < later; ++i) {
        const std::string name = numberedName("a", 10000 + i);
        root.push_back({name, Kind::Folder});
        reader.folders["/r/" + name];
    }
    root.push_back({"z", Kind::Folder}); // last by name, so the walk's first
    for (int i = 0; i < bigSubfolders; ++i) {
        const std::string name = numberedName("s", 10000 + i);
        reader.folders["/r/z"].push_back({name, Kind::Folder});
        reader.folders["/r/z/" + name];
    }

    std::atomic<int> laterRead{0};
    std::atomic<int> bigSubfoldersRead{0};
    reader.afterRead = [&](const std::string& path) {
        if (path == "/r/z")
            waitFor([&] { return laterRead >= ReadAhead::MostListings - 1; });
        else if (startsWith(path, "/r/a"))
            ++laterRead;
        else if (startsWith(path, "/r/z/"))
            ++bigSubfoldersRead;
    };

    FolderEntries entries;
    std::unique_ptr<OpenFolder> open;
    ASSERT_EQ(reader.read("/r", entries, &open), 0);
    ReadAhead readAhead(reader, 2);
    const ReadAhead::Taken start = readAhead.start(FolderListing::of(entries), std::move(open));

    EXPECT_TRUE(waitFor([&] { return bigSubfoldersRead == bigSubfolders; }))
        << bigSubfoldersRead << " of the big folder's subfolders were read ahead";
    // The later folders that filled the window were kept for the walk.
    EXPECT_LT(laterRead, later);

    const ReadAhead::Taken big = readAhead.take(start.folder, later);
    ASSERT_EQ(big.error, 0);
    for (int i = bigSubfolders - 1; i >= 0; --i)
        ASSERT_EQ(readAhead.take(big.folder, i).error, 0);
    EXPECT_EQ(reader.totalReads(), 2 + bigSubfolders + laterRead);
    readAhead.stop();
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
        for (int i = 0; i < 10; ++i) {
            const std::string name = numberedName("s", 10 + i);
            reader.folders["/r/z"].push_back({name, Kind::Folder});
            reader.folders["/r/z/" + name];
        }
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

        FolderEntries entries;
        std::unique_ptr<OpenFolder> open;
        ASSERT_EQ(reader.read("/r", entries, &open), 0);
        {
            ReadAhead readAhead(reader, 1);
            const ReadAhead::Taken root =
                readAhead.start(FolderListing::of(entries), std::move(open));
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

} // namespace
