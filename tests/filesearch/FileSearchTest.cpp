#include "filesearch/FileSearch.h"

#include "FakeDialogs.h"
#include "FakeFolderReader.h"
#include "NumberedName.h"
#include "RecordingSearchView.h"
#include "TempTree.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Face = FileSearch::Face;

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::vector<std::string> found(const FileSearch& search)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < search.lstFoundFiles.count(); ++i)
        paths.push_back(search.lstFoundFiles.path(i));
    return paths;
}

// A search window's behaviour over a real temporary tree, started at its root.
struct Searcher
{
    // Two read-ahead workers unless told otherwise, whatever the machine has.
    explicit Searcher(TempTree& tree, std::size_t capacity = FoundFiles::DefaultCapacity,
                      int workers = 2)
        : search(reader, dialogs, view, {"/"}, capacity)
    {
        search.dirList.readAheadWorkers = workers;
        view.onFolder = [this] {
            entered.push_back(search.dirList.path());
            counts.push_back(search.lblCountText());
            if (onFolder)
                onFolder();
        };
        EXPECT_EQ(search.dirList.setPath(tree.root), 0);
    }

    FileSearch::Focus run(const QString& pattern)
    {
        search.txtSearchSpecChange(pattern);
        return search.cmdSearchClick();
    }

    FakeFolderReader reader;
    FakeDialogs dialogs;
    RecordingSearchView view;
    FileSearch search;
    std::vector<std::string> entered;
    std::vector<QString> counts;
    const std::vector<int>& endedWith = view.endedWith;
    std::function<void()> onFolder;
};

struct OrderCase
{
    const char* title;
    std::vector<std::string> tree;
    const char* pattern;
    std::vector<std::string> expected; // relative to the start folder
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.title;
}

// Each tree with no read-ahead, a pool of one, and a pool of three.
class WalkOrderTest : public ::testing::TestWithParam<std::tuple<OrderCase, int>>
{
};

TEST_P(WalkOrderTest, ListsDeepestFirstLastSubfolderFirstOwnFilesLast)
{
    const auto& [c, workers] = GetParam();
    TempTree tree;
    for (const std::string& entry : c.tree)
        tree.add(entry);
    Searcher s(tree, FoundFiles::DefaultCapacity, workers);

    EXPECT_EQ(s.run(QString::fromUtf8(c.pattern)), FileSearch::Focus::SearchButton);

    EXPECT_THAT(found(s.search), ElementsAreArray(tree.paths(c.expected)));
    EXPECT_EQ(s.search.face(), Face::Results);
    EXPECT_EQ(s.search.cmdSearchCaption(), "&Reset");
    EXPECT_EQ(s.search.cmdExitCaption(), "E&xit");
    EXPECT_EQ(s.search.lblCountText(), c.expected.empty()
                                           ? QStringLiteral("0")
                                           : QStringLiteral(" %1").arg(c.expected.size()));
    // The walk leaves the folder list, and so the file list, at the start folder.
    EXPECT_EQ(s.search.dirList.path(), tree.root);
    EXPECT_EQ(s.search.filList.folder(), tree.root);
    EXPECT_TRUE(s.dialogs.messages.empty());
    EXPECT_TRUE(s.endedWith.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Trees, WalkOrderTest,
    ::testing::Combine(
        ::testing::Values(
            OrderCase{"abcd",
                      {"a1.txt", "a2.txt", "B/b.txt", "B/D/d.txt", "C/c.txt"},
                      "*.*",
                      {"C/c.txt", "B/D/d.txt", "B/b.txt", "a1.txt", "a2.txt"}},
            OrderCase{"no_subfolders", {"x.txt", "y.doc", "w.txt"}, "*.txt", {"w.txt", "x.txt"}},
            OrderCase{"no_match", {"a.doc", "B/b.doc", "C/"}, "*.txt", {}},
            OrderCase{"empty_folders", {"B/", "C/D/"}, "*.*", {}},
            OrderCase{"semicolon_parts",
                      {"a.txt", "b.doc", "c.bmp", "S/d.DOC"},
                      " *.txt ; *.doc",
                      {"S/d.DOC", "a.txt", "b.doc"}},
            OrderCase{"case_and_ties",
                      {"Readme.TXT", "readme.txt", "zeta.Txt", "alpha.txt", "a2/x", "A1/x", "B/x"},
                      "*.txt;x",
                      {"B/x", "a2/x", "A1/x", "alpha.txt", "Readme.TXT", "readme.txt", "zeta.Txt"}},
            OrderCase{"hidden_files_and_folders",
                      {".hidden.txt", ".secret/a.txt", "shown.txt", "Sub/.x.txt", "Sub/y.txt"},
                      "*.txt",
                      {"Sub/y.txt", "shown.txt"}},
            OrderCase{"link_loop_not_followed",
                      {"Sub/x.txt", "Sub/up -> ..", "Sub/self -> .", "side -> Sub"},
                      "*",
                      {"Sub/x.txt"}},
            OrderCase{"empty_pattern", {"README", "a.b"}, "", {"a.b", "README"}},
            // Names are the file system's bytes, whatever they hold.
            OrderCase{"newline_and_invalid_utf8",
                      {"new\nline.txt", "bad\xff.txt", "Sub\x01/x.txt"},
                      "*.txt",
                      {"Sub\x01/x.txt", "bad\xff.txt", "new\nline.txt"}}),
        ::testing::Values(0, 1, 3)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).title) + "_workers" +
               std::to_string(std::get<1>(info.param));
    });

TEST(WalkPrefixTest, RootGetsNoSecondSlashAndOtherFileSystemsAreNotEntered)
{
    FakeFolderReader reader(FakeFolderReader::Source::Memory);
    reader.folders["/"] = {{"vmlinuz", FolderEntry::Kind::File},
                           {"boot", FolderEntry::Kind::Folder},
                           {"mnt", FolderEntry::Kind::OtherFileSystem},
                           {"vol", FolderEntry::Kind::Folder}};
    reader.folders["/boot"] = {{"grub.cfg", FolderEntry::Kind::File},
                               {"efi", FolderEntry::Kind::Folder},
                               {"grub", FolderEntry::Kind::Folder}};
    reader.folders["/boot/efi"] = {{"boot.efi", FolderEntry::Kind::File}};
    reader.folders["/boot/grub"] = {{"x.mod", FolderEntry::Kind::File}};
    reader.folders["/mnt"] = {{"elsewhere.cfg", FolderEntry::Kind::File}};
    // Listed as a folder, found on another device only when entered: not
    // entered either, and not a folder that could not be read.
    reader.folders["/vol"] = {{"volume.cfg", FolderEntry::Kind::File}};
    reader.otherDevice = {"/vol"};
    FakeDialogs dialogs;
    RecordingSearchView view;
    FileSearch search(reader, dialogs, view, {"/", "/mnt"});
    ASSERT_EQ(search.dirList.setPath("/"), 0);
    reader.reads.clear();

    search.cmdSearchClick();
    EXPECT_THAT(found(search), ElementsAre("/boot/grub/x.mod", "/boot/efi/boot.efi",
                                           "/boot/grub.cfg", "/vmlinuz"));
    EXPECT_EQ(dialogs.messages.size(), 0u);
    // Going back from a folder below the root to the root, and from /boot
    // to /boot between its subfolders, reads nothing again.
    EXPECT_EQ(reader.reads.size(), 4u);
    for (const auto& [folder, reads] : reader.reads)
        EXPECT_EQ(reads, 1) << folder;
    EXPECT_EQ(search.dirList.path(), "/");
}

// A chain of folders "d/d/.../d" with one file at the bottom, made and
// removed through descriptors, since its path is longer than PATH_MAX.
class DeepChain
{
public:
    DeepChain(const std::string& root, int depth, const std::string& file)
        : m_root(root), m_depth(depth), m_file(file)
    {
        int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < depth && fd >= 0; ++i) {
            mkdirat(fd, "d", 0755);
            const int below = openat(fd, "d", O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = below;
        }
        EXPECT_GE(fd, 0);
        close(openat(fd, file.c_str(), O_CREAT | O_WRONLY, 0644));
        close(fd);
    }

    ~DeepChain()
    {
        int fd = open(m_root.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < m_depth && fd >= 0; ++i) {
            const int below = openat(fd, "d", O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = below;
        }
        unlinkat(fd, m_file.c_str(), 0);
        for (int i = 0; i < m_depth && fd >= 0; ++i) {
            const int above = openat(fd, "..", O_RDONLY | O_DIRECTORY);
            close(fd);
            unlinkat(above, "d", AT_REMOVEDIR);
            fd = above;
        }
        close(fd);
    }

    std::string bottom() const
    {
        std::string path = m_root;
        for (int i = 0; i < m_depth; ++i)
            path += "/d";
        return path + "/" + m_file;
    }

private:
    std::string m_root;
    int m_depth;
    std::string m_file;
};

TEST(WalkByHandleTest, AFolderSwappedForALinkAfterItWasListedIsNotFollowed)
{
    const TempTree outside{"secret.txt", "more/deeper.txt"};
    TempTree tree{"B/b.txt", "C/c.txt", "a.txt"};
    // Without read-ahead B is read only when it is entered, after the swap.
    Searcher s(tree, FoundFiles::DefaultCapacity, 0);
    // C is entered before B, and B was listed with the start folder.
    s.onFolder = [&] {
        if (s.search.dirList.path() == tree.path("C")) {
            std::filesystem::remove_all(tree.path("B"));
            std::filesystem::create_directory_symlink(outside.root, tree.path("B"));
        }
    };
    s.run(QStringLiteral("*.txt"));

    EXPECT_THAT(found(s.search), ElementsAreArray(tree.paths({"C/c.txt", "a.txt"})));
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.dialogs.messages[0].text,
              "1 folder could not be read and was left out of the search:\n\n" + q(tree.path("B")));
    EXPECT_TRUE(s.endedWith.empty());
}

TEST(WalkByHandleTest, FindsAFileThreeThousandFoldersDownHoldingFewOfThemOpen)
{
    TempTree tree{"top.txt"};
    const DeepChain chain(tree.root, 3000, "bottom.txt");
    ASSERT_GT(chain.bottom().size(), 4096u);
    Searcher s(tree);
    s.run(QStringLiteral("*.txt"));

    EXPECT_THAT(found(s.search), ElementsAre(chain.bottom(), tree.path("top.txt")));
    EXPECT_EQ(s.entered.size(), 3001u);
    EXPECT_TRUE(s.dialogs.messages.empty());
    EXPECT_EQ(s.search.dirList.path(), tree.root);
    // A folder is let go of once its only subfolder is opened, so at most
    // the walk and its two workers each hold the folder they read through
    // and the one they open, however deep the walk goes.
    EXPECT_LE(s.reader.mostOpen(), 6);
    EXPECT_EQ(s.reader.openNow(), 0);
}

class ReadAheadTest : public ::testing::TestWithParam<int>
{
};

TEST_P(ReadAheadTest, AFolderThatVanishesOrBecomesALinkWhileQueuedIsNotEntered)
{
    const TempTree outside{"secret.txt"};
    TempTree tree{"A/X/x.txt", "A/L/l.txt", "A/keep/k.txt", "a.txt"};
    Searcher s(tree, FoundFiles::DefaultCapacity, GetParam());
    // Right after A is read, before any of its subfolders can be.
    s.reader.afterRead = [&](const std::string& path) {
        if (path == tree.path("A")) {
            std::filesystem::remove_all(tree.path("A/X"));
            std::filesystem::remove_all(tree.path("A/L"));
            std::filesystem::create_directory_symlink(outside.root, tree.path("A/L"));
        }
    };
    s.run(QStringLiteral("*.txt"));

    EXPECT_THAT(found(s.search), ElementsAreArray(tree.paths({"A/keep/k.txt", "a.txt"})));
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.dialogs.messages[0].text,
              "2 folders could not be read and were left out of the search:\n\n" +
                  q(tree.path("A/X")) + '\n' + q(tree.path("A/L")));
}

INSTANTIATE_TEST_SUITE_P(Pools, ReadAheadTest, ::testing::Values(0, 1, 2));

TEST(ReadAheadCancelTest, NothingIsAddedAfterCancelAndTheWorkersStop)
{
    TempTree tree;
    for (int i = 0; i < 300; ++i)
        tree.add(numberedName("f", 1000 + i) + "/x");
    // Declared before the search, which a worker finishing its read after
    // the walk's end may still report to until the search goes.
    std::atomic<bool> cancelled{false};
    std::atomic<int> readsAfterCancel{0};
    Searcher s(tree, FoundFiles::DefaultCapacity, 2);
    s.reader.afterRead = [&](const std::string&) {
        if (cancelled)
            ++readsAfterCancel;
        // A slow disk, so that folders are still to read at the cancel.
        if (std::this_thread::get_id() != s.reader.owner())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    s.onFolder = [&] {
        if (s.entered.size() == 3) {
            cancelled = true;
            s.search.cmdExitClick();
        }
    };
    s.run(QStringLiteral("*"));

    EXPECT_THAT(s.entered, ElementsAreArray(tree.paths({"", "f1299", "f1298"})));
    EXPECT_THAT(found(s.search), ElementsAre(tree.path("f1299/x")));
    // At most the reads under way at the cancel were finished.
    EXPECT_LE(readsAfterCancel.load(), 2);
    // The cancel came while the workers still had folders to read, so the
    // test saw them stop rather than run out of work. How far they got
    // depends on how the threads were scheduled; only the whole tree (the
    // start folder and its 300 subfolders) would mean they were not stopped.
    EXPECT_LT(s.reader.totalReads(), 301);
}

// Cancelled inside a folder whose subfolders, and theirs, were read ahead:
// the walk leaves that folder with subfolders untaken, and what was read
// below it is let go of with it (the leak-checked run of these tests shows
// any that is not).
TEST(ReadAheadCancelTest, ACancelInsideAFolderLetsGoOfWhatWasReadAheadBelowIt)
{
    TempTree tree;
    for (int i = 0; i < 40; ++i)
        tree.add(numberedName("A/s", 10 + i) + "/t/x");
    Searcher s(tree, FoundFiles::DefaultCapacity, 2);
    s.onFolder = [&] {
        if (s.entered.size() == 3) {
            // Some of A's other subfolders are read ahead by now.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (s.reader.totalReads() < 20 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            s.search.cmdExitClick();
        }
    };
    s.run(QStringLiteral("*"));

    EXPECT_THAT(s.entered, ElementsAreArray(tree.paths({"", "A", "A/s49"})));
    EXPECT_THAT(found(s.search), ElementsAre());
    EXPECT_GE(s.reader.totalReads(), 20);
}

// Opened once; a reader waiting for it gives up after ten seconds, so that
// a walk that waits for that reader still ends, and fails its test.
class Gate
{
public:
    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }
    bool wait()
    {
        std::unique_lock lock(m_mutex);
        return m_opened.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// Cancelled in ordinary folders while a worker still reads a folder ahead
// that takes long (as one of half a million names does): the search ends at
// once, without waiting for that read, and shows what it found.
TEST(ReadAheadCancelTest, ACancelDoesNotWaitForAFolderStillBeingReadAhead)
{
    TempTree tree{"a_big/b", "z/s1/x", "z/s2/x", "z/s3/x"};
    Gate bigStarted;
    Gate bigMayEnd;
    std::atomic<bool> bigEnded{false};
    Searcher s(tree, FoundFiles::DefaultCapacity, 1);
    s.reader.afterRead = [&](const std::string& path) {
        if (path == tree.path("a_big")) {
            bigStarted.open();
            bigMayEnd.wait();
            bigEnded = true;
        }
    };
    s.onFolder = [&] {
        if (s.search.dirList.path() == tree.path("z/s1")) {
            EXPECT_TRUE(bigStarted.wait());
            s.search.cmdExitClick();
        }
    };
    s.run(QStringLiteral("*"));
    EXPECT_FALSE(bigEnded);
    bigMayEnd.open();

    EXPECT_THAT(s.entered, ElementsAreArray(tree.paths({"", "z", "z/s3", "z/s2", "z/s1"})));
    EXPECT_THAT(found(s.search), ElementsAreArray(tree.paths({"z/s3/x", "z/s2/x"})));
    EXPECT_EQ(s.search.face(), Face::Results);
}

// While a worker reads the folder the walk needs next, the walk waits for
// it rather than read later folders itself: any of them may take long to
// read, and a Cancel would wait for it. So between two folders entered, the
// walk's own thread reads only the folder it then enters.
TEST(ReadAheadCancelTest, TheWalkReadsNoFolderButTheOneItEntersNext)
{
    TempTree tree;
    for (int i = 0; i < 100; ++i)
        tree.add(numberedName("f", 1000 + i) + "/x");
    std::vector<std::string> readByWalk; // since the last folder entered
    std::vector<std::string> strays;
    Searcher s(tree, FoundFiles::DefaultCapacity, 2);
    s.reader.afterRead = [&](const std::string& path) {
        if (std::this_thread::get_id() == s.reader.owner())
            readByWalk.push_back(path);
        else // a slow disk, so that the walk often catches up with the workers
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    s.onFolder = [&] {
        for (const std::string& path : readByWalk) {
            if (path != s.search.dirList.path())
                strays.push_back(path);
        }
        readByWalk.clear();
    };
    s.run(QStringLiteral("*"));

    EXPECT_EQ(found(s.search).size(), 100u);
    EXPECT_THAT(strays, ElementsAre());
}

TEST(WalkCountTest, CountLabelGrowsByOneAfterEachEntry)
{
    TempTree tree{"x1/a", "x2/b", "x3/c"};
    Searcher s(tree);
    EXPECT_EQ(s.search.lblCountText(), "0");
    s.run(QStringLiteral("*"));
    // Each folder is entered with the count of the entries added before it.
    EXPECT_THAT(s.entered, ElementsAreArray(tree.paths({"", "x3", "x2", "x1"})));
    EXPECT_THAT(s.counts, ElementsAre("0", "0", " 1", " 2"));
    EXPECT_EQ(s.search.lblCountText(), " 3");
}

TEST(WalkCountTest, EachFolderIsReadOncePerSearch)
{
    TempTree tree{"a/b/c/f", "a/b/d/f", "a/e/f", "g/f", "h/", "f"};
    Searcher s(tree);
    s.reader.reads.clear();
    s.run(QStringLiteral("*"));
    EXPECT_EQ(found(s.search).size(), 5u);
    EXPECT_EQ(s.reader.reads.size(), 8u);
    for (const auto& [folder, reads] : s.reader.reads)
        EXPECT_EQ(reads, 1) << folder;
}

TEST(WalkCountTest, FindsWhatWasAddedToTheStartFolderAfterItWasShown)
{
    TempTree tree{"old.txt"};
    Searcher s(tree);
    tree.add("new.txt");
    tree.add("Sub/inner.txt");
    s.run(QStringLiteral("*.txt"));
    EXPECT_THAT(found(s.search),
                ElementsAreArray(tree.paths({"Sub/inner.txt", "new.txt", "old.txt"})));
}

TEST(FailureTest, AStartFolderRemovedBeforeTheSearchIsSaidAndFindsNothing)
{
    TempTree tree{"gone/a.txt"};
    Searcher s(tree);
    ASSERT_EQ(s.search.dirList.setPath(tree.path("gone")), 0);
    std::filesystem::remove_all(tree.path("gone"));
    s.run(QStringLiteral("*.txt"));

    EXPECT_TRUE(found(s.search).empty());
    EXPECT_EQ(s.search.face(), Face::Results);
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.dialogs.messages[0].text,
              "1 folder could not be read and was left out of the search:\n\n" +
                  q(tree.path("gone")));
    EXPECT_TRUE(s.endedWith.empty());
}

TEST(WalkCancelTest, StopsAtTheNextFolderKeepingWhatWasFound)
{
    TempTree tree{"x1/a", "x2/b", "x3/c", "x3/deep/d", "top"};
    Searcher s(tree);
    s.onFolder = [&] {
        EXPECT_EQ(s.search.cmdExitCaption(), "Cancel");
        EXPECT_EQ(s.search.cmdSearchCaption(), "&Search");
        if (s.entered.size() == 4) {
            EXPECT_FALSE(s.search.cmdExitClick()); // Cancel, not hide
        }
    };
    s.run(QStringLiteral("*"));

    EXPECT_THAT(s.entered, ElementsAreArray(tree.paths({"", "x3", "x3/deep", "x2"})));
    EXPECT_THAT(found(s.search), ElementsAreArray(tree.paths({"x3/deep/d", "x3/c"})));
    EXPECT_EQ(s.search.lblCountText(), " 2");
    EXPECT_EQ(s.search.face(), Face::Results);
    EXPECT_EQ(s.search.cmdExitCaption(), "E&xit");
    // The folder list stays at the folder that was being entered.
    EXPECT_EQ(s.search.dirList.path(), tree.path("x2"));
    EXPECT_FALSE(s.search.searching());
}

TEST(WalkCancelTest, PressingSearchDuringAWalkStartsNoSecondOne)
{
    TempTree tree{"x1/a", "x2/b"};
    Searcher s(tree);
    s.onFolder = [&] { EXPECT_EQ(s.search.cmdSearchClick(), FileSearch::Focus::Unchanged); };
    s.run(QStringLiteral("*"));
    EXPECT_EQ(s.entered.size(), 3u);
    EXPECT_THAT(found(s.search), ElementsAreArray(tree.paths({"x2/b", "x1/a"})));
}

TEST(ResetTest, EmptiesResultsAndReturnsListsToTheProcessFolder)
{
    TempTree tree{"start/sub/a.txt", "start/b.txt", "elsewhere/"};
    const CurrentDirectory cwd(tree.path("elsewhere"));
    Searcher s(tree);
    ASSERT_EQ(s.search.dirList.setPath(tree.path("start")), 0);
    s.run(QStringLiteral("*.txt"));
    ASSERT_EQ(s.search.lstFoundFiles.count(), 2u);

    EXPECT_EQ(s.search.cmdSearchClick(), FileSearch::Focus::SearchSpec);
    EXPECT_EQ(s.search.lstFoundFiles.count(), 0u);
    EXPECT_EQ(s.search.lblCountText(), "0");
    EXPECT_EQ(s.search.face(), Face::Setup);
    EXPECT_EQ(s.search.cmdSearchCaption(), "&Search");
    EXPECT_EQ(s.search.cmdExitCaption(), "E&xit");
    EXPECT_EQ(s.search.dirList.path(), tree.path("elsewhere"));
    EXPECT_EQ(s.search.filList.folder(), tree.path("elsewhere"));
    EXPECT_EQ(s.search.txtSearchSpec(), "*.txt");

    // Another search after the reset counts from zero again.
    ASSERT_EQ(s.search.dirList.setPath(tree.path("start/sub")), 0);
    s.search.cmdSearchClick();
    EXPECT_THAT(found(s.search), ElementsAre(tree.path("start/sub/a.txt")));
    EXPECT_EQ(s.search.lblCountText(), " 1");
}

TEST(HighlightTest, FirstPressOpensTheHighlightedFolderAndTheSecondSearchesIt)
{
    TempTree tree{"one/x.txt", "two/y.txt", "z.txt"};
    Searcher s(tree);
    FolderList& dirs = s.search.dirList;
    dirs.highlight(dirs.chainLength() + 1); // "two", one click

    EXPECT_EQ(s.search.cmdSearchClick(), FileSearch::Focus::Unchanged);
    EXPECT_EQ(dirs.path(), tree.path("two"));
    EXPECT_EQ(s.search.filList.folder(), tree.path("two"));
    EXPECT_EQ(s.search.face(), Face::Setup);
    EXPECT_TRUE(s.entered.empty());

    EXPECT_EQ(s.search.cmdSearchClick(), FileSearch::Focus::SearchButton);
    EXPECT_THAT(found(s.search), ElementsAre(tree.path("two/y.txt")));
}

TEST(CapacityTest, AFullListEndsTheWalkWithOneMessageAndMatchingCount)
{
    TempTree tree{"x1/a", "x1/b", "x2/c", "x2/d", "e"};
    Searcher s(tree, 3);
    s.run(QStringLiteral("*"));

    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.dialogs.messages[0].text, "You've filled the list box. Abandoning search...");
    EXPECT_EQ(s.dialogs.messages[0].title, "Quillbay");
    EXPECT_THAT(found(s.search), ElementsAreArray(tree.paths({"x2/c", "x2/d", "x1/a"})));
    EXPECT_EQ(s.search.lblCountText(), " 3");
    EXPECT_EQ(s.search.face(), Face::Results);
    EXPECT_TRUE(s.endedWith.empty());
}

TEST(FailureTest, UnreadableFoldersAreSkippedAndCountedInOneMessage)
{
    TempTree tree{"A/a", "A/deep/d", "B/b", "C/c", "top"};
    Searcher s(tree);
    s.reader.unreadable = {tree.path("A"), tree.path("C")};
    s.run(QStringLiteral("*"));

    EXPECT_THAT(found(s.search), ElementsAreArray(tree.paths({"B/b", "top"})));
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    // In the order the walk came to them: the last subfolder first.
    EXPECT_EQ(s.dialogs.messages[0].text,
              "2 folders could not be read and were left out of the search:\n\n" +
                  q(tree.path("C")) + '\n' + q(tree.path("A")));
    EXPECT_EQ(s.search.face(), Face::Results);
    EXPECT_TRUE(s.endedWith.empty());

    // After Reset, a search that reads every folder has nothing to say.
    s.search.cmdSearchClick();
    ASSERT_EQ(s.search.dirList.setPath(tree.root), 0);
    s.reader.unreadable.clear();
    s.dialogs.messages.clear();
    s.run(QStringLiteral("*"));
    EXPECT_EQ(found(s.search).size(), 5u);
    EXPECT_TRUE(s.dialogs.messages.empty());
}

TEST(FailureTest, TheMessageNamesTheFirstFiveFoldersAndCountsTheRest)
{
    for (const int unreadable : {5, 6, 12}) {
        SCOPED_TRACE(unreadable);
        TempTree tree{"top"};
        std::vector<std::string> names;
        for (int i = 0; i < unreadable; ++i) {
            names.push_back(numberedName("f", 10 + i)); // sorted as numbered
            tree.add(names.back() + "/x");
        }
        Searcher s(tree);
        for (const std::string& name : names)
            s.reader.unreadable.insert(tree.path(name));
        s.run(QStringLiteral("*"));

        QString expected =
            QStringLiteral("%1 folders could not be read and were left out of the search:\n")
                .arg(unreadable);
        // The walk comes to the last subfolder first.
        for (int i = 0; i < std::min(unreadable, 5); ++i)
            expected += '\n' + q(tree.path(names[static_cast<std::size_t>(unreadable - 1 - i)]));
        if (unreadable > 5)
            expected += QStringLiteral("\n… and %1 more").arg(unreadable - 5);
        ASSERT_EQ(s.dialogs.messages.size(), 1u);
        EXPECT_EQ(s.dialogs.messages[0].text, expected);
    }
}

// B is removed as the walk enters one folder. The walk learns that B went
// when it cannot enter B, or one of B's subfolders; either way B is named
// and nothing more of it is listed, not even its files, read before it went.
// Once B's last subfolder is entered there is nothing more to enter, and B
// is listed as it was read.
TEST(FailureTest, AFolderRemovedDuringTheWalkIsNamedAndNothingMoreOfItListed)
{
    const struct
    {
        const char* removedIn;
        std::vector<std::string> found;
        bool named;
    } cases[] = {
        {"C", {"C/c", "a"}, true},                             // before B is entered
        {"B", {"C/c", "a"}, true},                             // B just entered
        {"B/E", {"C/c", "B/E/e", "a"}, true},                  // in B's first subfolder
        {"B/D", {"C/c", "B/E/e", "B/D/d", "B/b", "a"}, false}, // in B's last subfolder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removedIn);
        TempTree tree{"B/b", "B/D/d", "B/E/e", "C/c", "a"};
        Searcher s(tree, FoundFiles::DefaultCapacity, 0);
        s.onFolder = [&] {
            if (s.search.dirList.path() == tree.path(c.removedIn))
                std::filesystem::remove_all(tree.path("B"));
        };
        s.run(QStringLiteral("*"));

        EXPECT_THAT(found(s.search), ElementsAreArray(tree.paths(c.found)));
        if (c.named) {
            ASSERT_EQ(s.dialogs.messages.size(), 1u);
            EXPECT_EQ(s.dialogs.messages[0].text,
                      "1 folder could not be read and was left out of the search:\n\n" +
                          q(tree.path("B")));
        } else {
            EXPECT_TRUE(s.dialogs.messages.empty());
        }
        EXPECT_TRUE(s.endedWith.empty());
    }
}

TEST(FailureTest, AnUnexpectedFailureIsShownAndEndsTheProgram)
{
    TempTree tree{"B/b", "a"};
    Searcher s(tree);
    s.reader.throwing = {tree.path("B")};
    s.run(QStringLiteral("*"));

    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.dialogs.messages[0].text, "The disk stopped answering.");
    EXPECT_THAT(s.endedWith, ElementsAre(1));
}

TEST(DriveTest, PickingADriveMovesTheListsAndAnUnusableOneSnapsBack)
{
    TempTree tree{"sub/x.txt"};
    FakeDialogs dialogs;
    FakeFolderReader reader;
    RecordingSearchView view;
    FileSearch search(reader, dialogs, view, {"/", tree.root, "/no/such/mount"});
    ASSERT_EQ(search.drvList.drive(1), "/no/such/mount");
    ASSERT_EQ(search.drvList.drive(2), tree.root);
    ASSERT_EQ(search.dirList.setPath(tree.path("sub")), 0);
    search.drvList.setIndex(2);

    search.drvListChange(1);
    EXPECT_EQ(search.drvList.index(), 2);
    EXPECT_EQ(search.dirList.path(), tree.path("sub"));
    EXPECT_TRUE(dialogs.messages.empty());

    // The drive already shown keeps its folder.
    search.drvListChange(2);
    EXPECT_EQ(search.dirList.path(), tree.path("sub"));

    search.drvListChange(0);
    EXPECT_EQ(search.drvList.index(), 0);
    EXPECT_EQ(search.dirList.path(), "/");
    EXPECT_EQ(search.filList.folder(), "/");
}

TEST(OpenFolderTest, AFolderThatCannotBeOpenedIsSaidAndTheListStays)
{
    TempTree tree{"ok/", "locked/"};
    FakeDialogs dialogs;
    FakeFolderReader reader;
    reader.unreadable = {tree.path("locked")};
    RecordingSearchView view;
    FileSearch search(reader, dialogs, view, {"/"});
    ASSERT_EQ(search.dirList.setPath(tree.root), 0);
    const int locked = search.dirList.chainLength();

    search.dirList.highlight(locked);
    search.dirListLostFocus();
    EXPECT_EQ(search.dirList.path(), tree.root);
    EXPECT_TRUE(search.dirList.highlightIsCurrent());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QString::fromStdString(tree.path("locked"))));

    search.openFolder(locked + 1);
    EXPECT_EQ(search.dirList.path(), tree.path("ok"));
}

} // namespace
