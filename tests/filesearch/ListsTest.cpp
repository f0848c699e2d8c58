#include "FakeFolderReader.h"
#include "TempTree.h"
#include "filesearch/DriveList.h"
#include "filesearch/FileList.h"
#include "filesearch/FilePattern.h"
#include "filesearch/FolderList.h"
#include "filesearch/FolderListing.h"
#include "filesearch/FolderPath.h"
#include "filesearch/NameKey.h"
#include "filesearch/ShownText.h"
#include "platform/linux/EntryKind.h"
#include "platform/linux/MountPoints.h"
#include "platform/linux/PosixFolderReader.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <ostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A folder list with a file list that follows it, as the search has them,
// counting the folder list's changes.
struct Lists : FolderListListener
{
    explicit Lists(FolderReader& reader) : folders(reader, *this) {}

    void folderListChanged() override
    {
        ++changes;
        files.setFolder(folders);
    }

    FolderList folders;
    FileList files;
    int changes = 0;
};

std::vector<std::string> subfolderNames(const FolderList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        names.emplace_back(list.subfolderName(i));
    return names;
}

std::vector<std::string> fileNames(const FileList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        names.emplace_back(list.name(i));
    return names;
}

// The names of the files the walk's pattern matched in the current folder.
std::vector<std::string> matchedNames(const FolderList& list)
{
    std::vector<std::string> names;
    for (const std::uint32_t i : *list.matches())
        names.emplace_back(list.listing()->fileName(i));
    return names;
}

TEST(FolderListTest, ShowsVisibleSubfoldersByNameWithoutCaseAndTiesByExactName)
{
    const TempTree tree{"beta/", "Alpha/", "alpha/", "ALPHA/", "gamma/", ".hidden/", "file.txt"};
    PosixFolderReader reader;
    Lists lists(reader);
    FolderList& list = lists.folders;
    ASSERT_EQ(list.setPath(tree.root), 0);
    EXPECT_THAT(subfolderNames(list), ElementsAre("ALPHA", "Alpha", "alpha", "beta", "gamma"));
}

TEST(FolderListTest, RowsAreTheChainFromRootThenTheSubfolders)
{
    const TempTree tree{"a/b/c/", "a/b/z/"};
    PosixFolderReader reader;
    Lists lists(reader);
    FolderList& list = lists.folders;
    ASSERT_EQ(list.setPath(tree.path("a/b/")), 0); // a trailing "/" is dropped
    EXPECT_EQ(list.path(), tree.path("a/b"));

    const int chain = list.chainLength();
    ASSERT_EQ(list.rowCount(), chain + 2);
    EXPECT_EQ(list.rowPath(0), "/");
    EXPECT_EQ(list.rowName(0), "/");
    EXPECT_EQ(list.rowPath(chain - 2), tree.path("a"));
    EXPECT_EQ(list.rowName(chain - 1), "b");
    EXPECT_EQ(list.rowPath(chain), tree.path("a/b/c"));
    EXPECT_EQ(list.rowName(chain + 1), "z");

    // The current folder is highlighted after every change; a click moves it.
    EXPECT_TRUE(list.highlightIsCurrent());
    list.highlight(chain + 1);
    EXPECT_FALSE(list.highlightIsCurrent());
    ASSERT_EQ(list.setPath(list.rowPath(list.highlightedRow())), 0);
    EXPECT_EQ(list.path(), tree.path("a/b/z"));
    EXPECT_TRUE(list.highlightIsCurrent());
}

TEST(FolderListTest, RootShowsOnlyItselfInTheChain)
{
    FakeFolderReader reader(FakeFolderReader::Source::Memory);
    reader.folders["/"] = {{"usr", FolderEntry::Kind::Folder}};
    Lists lists(reader);
    FolderList& list = lists.folders;
    ASSERT_EQ(list.setPath("/"), 0);
    EXPECT_EQ(list.chainLength(), 1);
    EXPECT_EQ(list.subfolderPath(0), "/usr");
}

TEST(FolderListTest, LinksToFoldersAreShownButNotWalkable)
{
    const TempTree tree{"real/", "link -> real", "dangling -> nowhere", "file.txt",
                        "filelink -> file.txt"};
    PosixFolderReader reader;
    Lists lists(reader);
    FolderList& list = lists.folders;
    ASSERT_EQ(list.setPath(tree.root), 0);
    ASSERT_THAT(subfolderNames(list), ElementsAre("link", "real"));
    EXPECT_FALSE(list.walkable(0));
    EXPECT_TRUE(list.walkable(1));

    FileList files;
    files.setFolder(list);
    EXPECT_THAT(fileNames(files), ElementsAre("file.txt", "filelink"));
}

TEST(FolderListTest, AFolderThatCannotBeReadChangesNothing)
{
    const TempTree tree{"here/x/"};
    PosixFolderReader reader;
    Lists lists(reader);
    FolderList& list = lists.folders;
    ASSERT_EQ(list.setPath(tree.path("here")), 0);
    EXPECT_EQ(list.setPath(tree.path("gone")), ENOENT);
    EXPECT_EQ(list.setPath(tree.path("here/x/../../nothing")), ENOENT);
    EXPECT_EQ(list.path(), tree.path("here"));
    EXPECT_THAT(subfolderNames(list), ElementsAre("x"));
    EXPECT_EQ(lists.changes, 1);
}

TEST(FolderListTest, AWalkReadsEachFolderOnceAndGoesDownByHandle)
{
    TempTree tree{"a/b/c/", "a/d/"};
    FakeFolderReader reader;
    Lists lists(reader);
    FolderList& list = lists.folders;
    ASSERT_EQ(list.setPath(tree.path("a")), 0);

    ASSERT_EQ(list.beginWalk(), 0); // the start folder is read afresh
    // Set again, the folder the walk is in is shown as it is: the highlight
    // comes back to it, the file list hears of it, and nothing is read.
    list.highlight(list.currentRow() + 1);
    const int changes = lists.changes;
    ASSERT_EQ(list.setPath(tree.path("a")), 0);
    EXPECT_TRUE(list.highlightIsCurrent());
    EXPECT_EQ(lists.changes, changes + 1);
    EXPECT_EQ(lists.files.folder(), tree.path("a"));
    ASSERT_EQ(list.enterSubfolder(1), 0);
    EXPECT_EQ(list.path(), tree.path("a/d"));
    ASSERT_EQ(list.setPath(tree.path("a")), 0);
    ASSERT_EQ(list.enterSubfolder(0), 0);
    ASSERT_EQ(list.enterSubfolder(0), 0);
    EXPECT_EQ(list.path(), tree.path("a/b/c"));
    for (const char* folder : {"a/b", "a"})
        ASSERT_EQ(list.setPath(tree.path(folder)), 0) << folder;
    EXPECT_EQ(reader.reads[tree.path("a")], 2);
    EXPECT_EQ(reader.reads[tree.path("a/b")], 1);
    EXPECT_EQ(reader.reads[tree.path("a/b/c")], 1);
    EXPECT_EQ(reader.reads[tree.path("a/d")], 1);

    // Outside a walk the lists show the folder as it is now.
    list.endWalk();
    tree.add("a/new/");
    ASSERT_EQ(list.setPath(tree.path("a")), 0);
    EXPECT_EQ(reader.reads[tree.path("a")], 3);
    EXPECT_THAT(subfolderNames(list), ElementsAre("b", "d", "new"));
}

TEST(FileListTest, FollowsFolderAndPatternLeavingHiddenFilesOut)
{
    const TempTree tree{"one/b.TXT",       "one/a.txt", "one/c.doc",
                        "one/.hidden.txt", "one/sub/",  "two/z.txt"};
    PosixFolderReader reader;
    Lists lists(reader);
    FolderList& folders = lists.folders;
    FileList& files = lists.files;

    ASSERT_EQ(folders.setPath(tree.path("one")), 0);
    EXPECT_THAT(fileNames(files), ElementsAre("a.txt", "b.TXT", "c.doc"));
    files.setPattern(QStringLiteral("*.txt"));
    EXPECT_THAT(fileNames(files), ElementsAre("a.txt", "b.TXT"));
    files.setPattern(QStringLiteral(".*"));
    EXPECT_THAT(fileNames(files), ElementsAre());

    files.setPattern(QStringLiteral("*.txt"));
    ASSERT_EQ(folders.setPath(tree.path("two")), 0);
    EXPECT_EQ(files.folder(), tree.path("two"));
    EXPECT_THAT(fileNames(files), ElementsAre("z.txt"));
}

TEST(FileListTest, AWalkWithAPatternBringsEachFoldersMatchesAndAnotherPatternMatchesAfresh)
{
    const TempTree tree{"top/a.txt", "top/b.doc",     "top/one/c.TXT", "top/one/d.txt",
                        "top/one/e", "top/two/f.doc", "top/two/.g.txt"};
    for (const int workers : {0, 2}) {
        SCOPED_TRACE(workers);
        PosixFolderReader reader;
        Lists lists(reader);
        FolderList& folders = lists.folders;
        folders.readAheadWorkers = workers;
        FileList& files = lists.files;
        ASSERT_EQ(folders.setPath(tree.path("top")), 0);
        EXPECT_EQ(folders.walkPattern(), nullptr);
        EXPECT_EQ(folders.matches(), nullptr);

        files.setPattern(QStringLiteral("*.txt"));
        ASSERT_EQ(folders.beginWalk(FilePattern(QStringLiteral("*.TXT"))), 0);
        ASSERT_NE(folders.matches(), nullptr);
        EXPECT_THAT(matchedNames(folders), ElementsAre("a.txt"));
        EXPECT_THAT(fileNames(files), ElementsAre("a.txt"));

        ASSERT_EQ(folders.enterSubfolder(0), 0);
        ASSERT_NE(folders.matches(), nullptr);
        EXPECT_THAT(matchedNames(folders), ElementsAre("c.TXT", "d.txt"));
        EXPECT_THAT(fileNames(files), ElementsAre("c.TXT", "d.txt"));
        // A pattern changed during the walk is matched by the file list itself.
        files.setPattern(QStringLiteral("?"));
        EXPECT_THAT(fileNames(files), ElementsAre("e"));

        files.setPattern(QStringLiteral("*.txt"));
        ASSERT_EQ(folders.setPath(tree.path("top")), 0); // back up, kept from the walk
        EXPECT_THAT(fileNames(files), ElementsAre("a.txt"));
        ASSERT_EQ(folders.enterSubfolder(1), 0);
        ASSERT_NE(folders.matches(), nullptr);
        EXPECT_THAT(matchedNames(folders), ElementsAre()); // hidden names are not listed
        EXPECT_THAT(fileNames(files), ElementsAre());

        folders.endWalk();
        EXPECT_EQ(folders.walkPattern(), nullptr);
        EXPECT_EQ(folders.matches(), nullptr);
        // The folder the walk ended in stays shown once the walk lets go of it.
        EXPECT_EQ(folders.path(), tree.path("top/two"));
        ASSERT_NE(folders.listing(), nullptr);
        ASSERT_EQ(folders.listing()->fileCount(), 1u);
        EXPECT_EQ(folders.listing()->fileName(0), "f.doc");
        ASSERT_EQ(folders.setPath(tree.path("top/one")), 0);
        EXPECT_EQ(folders.matches(), nullptr);
        EXPECT_THAT(fileNames(files), ElementsAre("c.TXT", "d.txt"));

        // The next walk's pattern is another: the file list matches its own
        // rather than take that walk's matches, in every folder of it.
        ASSERT_EQ(folders.setPath(tree.path("top")), 0);
        ASSERT_EQ(folders.beginWalk(FilePattern(QStringLiteral("*.doc"))), 0);
        EXPECT_THAT(matchedNames(folders), ElementsAre("b.doc"));
        EXPECT_THAT(fileNames(files), ElementsAre("a.txt"));
        ASSERT_EQ(folders.enterSubfolder(0), 0);
        EXPECT_THAT(fileNames(files), ElementsAre("c.TXT", "d.txt"));
        folders.endWalk();
    }
}

struct Listed
{
    std::string name;
    std::string key; // files: the key; folders: "walkable" or ""
};

std::vector<Listed> foldersOf(const FolderListing& listing)
{
    std::vector<Listed> folders;
    for (std::size_t i = 0; i < listing.folderCount(); ++i)
        folders.push_back(
            {std::string(listing.folderName(i)), listing.walkable(i) ? "walkable" : ""});
    return folders;
}

// The files as every pattern matches them: in name order.
std::vector<Listed> filesOf(const FolderListing& listing)
{
    std::vector<Listed> files;
    for (const std::uint32_t i : listing.matching(FilePattern()))
        files.push_back({std::string(listing.fileName(i)), std::string(listing.fileKey(i))});
    return files;
}

bool operator==(const Listed& a, const Listed& b)
{
    return a.name == b.name && a.key == b.key;
}

void PrintTo(const Listed& listed, std::ostream* out)
{
    *out << '"' << listed.name << "\" (" << listed.key << ')';
}

TEST(FolderListingTest, SortsByKeyThenExactNameAndKeepsEachNamesKey)
{
    using Kind = FolderEntry::Kind;
    const std::string longest(255, 'N');
    const std::string tooLong(256, 'n');
    const std::string longestUndecodable(255, '\xff'); // each byte folds to U+FFFD
    std::string replacements;
    for (int i = 0; i < 255; ++i)
        replacements += "\xef\xbf\xbd";
    struct Case
    {
        const char* what;
        std::vector<FakeFolderReader::Entry> entries;
        std::vector<Listed> folders;
        std::vector<Listed> files;
    };
    const Case cases[] = {
        {"empty", {}, {}, {}},
        {"only hidden names",
         {{".", Kind::Folder}, {"..", Kind::Folder}, {".git", Kind::Folder}, {".profile"}},
         {},
         {}},
        {"mixed case: keys tie, exact bytes decide",
         {{"b.TXT"}, {"a.txt"}, {"B.txt"}, {"A.TXT"}, {".A.txt"}},
         {},
         {{"A.TXT", "a.txt"}, {"a.txt", "a.txt"}, {"B.txt", "b.txt"}, {"b.TXT", "b.txt"}}},
        {"folded keys shorter, as long and longer than their names",
         {{"Zebra"},
          {"\xc3\x84pfel"},    // Ä: as long folded
          {"\xc3\xa4pfel"},    // ä: its own key
          {"\xe2\x84\xaaiwi"}, // Kelvin sign: folds to one byte
          {"kiwi"},
          {"apfel"},
          {"bad\xff"}}, // one byte folds to three
         {},
         {{"apfel", "apfel"},
          {"bad\xff", "bad\xef\xbf\xbd"},
          {"kiwi", "kiwi"},
          {"\xe2\x84\xaaiwi", "kiwi"},
          {"Zebra", "zebra"},
          {"\xc3\x84pfel", "\xc3\xa4pfel"},
          {"\xc3\xa4pfel", "\xc3\xa4pfel"}}},
        {"folders and files apart, only real folders walkable",
         {{"file"},
          {"Mount", Kind::OtherFileSystem},
          {"real", Kind::Folder},
          {"link", Kind::FolderLink},
          {"Real", Kind::Folder},
          {".hidden", Kind::Folder}},
         {{"link", ""}, {"Mount", ""}, {"Real", "walkable"}, {"real", "walkable"}},
         {{"file", "file"}}},
        {"names of 255 bytes are kept, longer ones left out",
         {{longest}, {tooLong}, {longestUndecodable}, {longest, Kind::Folder}},
         {{longest, "walkable"}},
         {{longest, std::string(255, 'n')}, {longestUndecodable, replacements}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FolderEntries entries;
        for (const auto& entry : c.entries)
            entries.add(entry.name, entry.kind);
        const auto listing = FolderListing::of(entries);
        EXPECT_THAT(foldersOf(*listing), ElementsAreArray(c.folders));
        EXPECT_THAT(filesOf(*listing), ElementsAreArray(c.files));
    }
}

TEST(FolderListingTest, ALargeFolderListsEveryNameInTheOrderOfItsKeys)
{
    // Names in an order unlike their sorted one, every seventh with capitals.
    std::vector<std::string> names;
    for (int i = 0; i < 60000; ++i) {
        const int n = (i * 7919) % 60000;
        names.push_back((n % 7 == 0 ? "File_" : "file_") + std::to_string(n) + ".txt");
    }
    FolderEntries entries;
    for (const std::string& name : names)
        entries.add(name, FolderEntry::Kind::File);
    const auto listing = FolderListing::of(entries);

    std::vector<std::pair<std::string, std::string>> expected;
    for (const std::string& name : names)
        expected.emplace_back(namekey::fold(name), name);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(listing->fileCount(), expected.size());
    EXPECT_EQ(listing->folderCount(), 0u);
    const std::vector<std::uint32_t> matches = listing->matching(FilePattern());
    ASSERT_EQ(matches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(listing->fileName(matches[i]), expected[i].second) << i;
        ASSERT_EQ(listing->fileKey(matches[i]), expected[i].first) << i;
    }
    // Made for a pattern, the listing holds the same matches itself.
    const FilePattern every;
    const auto matched = FolderListing::of(entries, &every);
    ASSERT_NE(matched->matches(), nullptr);
    EXPECT_THAT(*matched->matches(), ElementsAreArray(matches));
}

// The names of the files a listing made for a pattern holds as matched.
std::vector<std::string> heldMatches(const FolderListing& listing)
{
    std::vector<std::string> names;
    for (const std::uint32_t i : *listing.matches())
        names.emplace_back(listing.fileName(i));
    return names;
}

TEST(FolderListingTest, AListingMadeForAPatternHoldsTheFilesItMatchesByTheirKeys)
{
    using Kind = FolderEntry::Kind;
    // Keys made each way: none (the name), ASCII capitals lowered, Unicode
    // folding that changes the name and Unicode that leaves it.
    const std::vector<FakeFolderReader::Entry> listed{
        {"README.TXT"},       {"notes.txt"}, {"\xc3\x84RGER.TXT"},      {"\xc3\xa4rger.txt"},
        {"\xe2\x84\xaa.txt"}, {"data.dat"},  {"sub.txt", Kind::Folder}, {".hidden.txt"}};
    struct Case
    {
        const char* pattern;
        std::vector<std::string> matched;
    };
    const Case cases[] = {
        {"*.txt",
         {"\xe2\x84\xaa.txt", "notes.txt", "README.TXT", "\xc3\x84RGER.TXT", "\xc3\xa4rger.txt"}},
        {"readme.*", {"README.TXT"}},
        {"K.TXT", {"\xe2\x84\xaa.txt"}},
        {"\xc3\x84*", {"\xc3\x84RGER.TXT", "\xc3\xa4rger.txt"}},
        {"*.dat", {"data.dat"}},
        {"sub.*", {}},
        {"zzz", {}},
    };
    FolderEntries entries;
    for (const auto& entry : listed)
        entries.add(entry.name, entry.kind);
    EXPECT_EQ(FolderListing::of(entries)->matches(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const FilePattern pattern{QString::fromUtf8(c.pattern)};
        const auto listing = FolderListing::of(entries, &pattern);
        ASSERT_NE(listing->matches(), nullptr);
        EXPECT_THAT(heldMatches(*listing), ElementsAreArray(c.matched));
        const auto plain = FolderListing::of(entries);
        std::vector<std::string> matchedAfter;
        for (const std::uint32_t i : plain->matching(pattern))
            matchedAfter.emplace_back(plain->fileName(i));
        EXPECT_THAT(matchedAfter, ElementsAreArray(c.matched));
    }
}

TEST(FolderListingTest, ManyNamesSharingAStartSortByTheirWholeKeysAndTiesByExactName)
{
    // Past a few dozen names the listing sorts by the bytes after the start
    // all keys share, and past a few hundred by those bytes a byte at a
    // time: keys equal there, shorter than eight bytes past it, or the shared
    // start itself must still come in key order, and keys that tie in exact
    // name order, for files and folders alike, on both sides of each size.
    for (const int numbers : {8, 10, 80, 90}) {
        SCOPED_TRACE(numbers);
        std::vector<std::string> names{"shared_", "Shared_", "shared_a", "shared_\xc3\x84",
                                       "shared_\xc3\xa4"};
        for (int i = 0; i < numbers; ++i) {
            const std::string number = std::to_string(i * 37 % numbers);
            names.push_back("shared_start_" + number + "_tail");
            names.push_back("SHARED_start_" + number + "_tail");
            names.push_back("shared_start_" + number);
        }
        for (const FolderEntry::Kind kind : {FolderEntry::Kind::File, FolderEntry::Kind::Folder}) {
            FolderEntries entries;
            for (const std::string& name : names)
                entries.add(name, kind);
            const auto listing = FolderListing::of(entries);
            std::vector<std::pair<std::string, std::string>> expected;
            for (const std::string& name : names)
                expected.emplace_back(namekey::fold(name), name);
            std::sort(expected.begin(), expected.end());
            std::vector<std::string> listed;
            if (kind == FolderEntry::Kind::File) {
                for (const Listed& file : filesOf(*listing))
                    listed.push_back(file.name);
            } else {
                for (const Listed& folder : foldersOf(*listing))
                    listed.push_back(folder.name);
            }
            ASSERT_EQ(listed.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(listed[i], expected[i].second) << i;
        }
    }
}

TEST(FolderPathTest, NormalPathsHaveNoEmptyDotOrDotDotPartsAndNoTrailingSlash)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},
        {"/a/b", "/a/b"},
        {"/a/b/", "/a/b"},
        {"//a//b", "/a/b"},
        {"/a/./b", "/a/b"},
        {"/a/../b", "/b"},
        {"/a/.", "/a"},
        {"/a/b/..", "/a"},
        {"/..", "/"},
        {"/.hidden", "/.hidden"},
        {"/a..b/...", "/a..b/..."},
    };
    for (const auto& [path, normal] : cases)
        EXPECT_EQ(folderpath::normal(path), normal) << path;
}

TEST(ShownTextTest, ControlCharactersAndInvalidBytesStayVisibleOnOneLine)
{
    const QString replacement(QChar::ReplacementCharacter);
    EXPECT_EQ(shownText("/tmp/Grüße.txt"), QString::fromUtf8("/tmp/Grüße.txt"));
    EXPECT_EQ(shownText("new\nline\t.txt"), "new" + replacement + "line" + replacement + ".txt");
    EXPECT_EQ(shownText("bell\x07\x7f"), "bell" + replacement + replacement);
    EXPECT_EQ(shownText("bad\xff.txt"), "bad" + replacement + ".txt");
}

TEST(DriveListTest, RootFirstThenMountPathsByNameAndEachFolderOnItsDeepestDrive)
{
    const DriveList drives({"/media/usb", "/boot", "/Data", "/boot/efi", "/", "/media/usb/"});
    ASSERT_EQ(drives.count(), 5);
    EXPECT_EQ(drives.drive(0), "/");
    EXPECT_EQ(drives.drive(1), "/boot");
    EXPECT_EQ(drives.drive(2), "/boot/efi");
    EXPECT_EQ(drives.drive(3), "/Data");
    EXPECT_EQ(drives.drive(4), "/media/usb");

    EXPECT_EQ(drives.driveOf("/"), 0);
    EXPECT_EQ(drives.driveOf("/home/user"), 0);
    EXPECT_EQ(drives.driveOf("/boot/efi/EFI"), 2);
    EXPECT_EQ(drives.driveOf("/boot/grub"), 1);
    EXPECT_EQ(drives.driveOf("/bootleg"), 0);

    // "/" is always there, even when the system does not report it.
    EXPECT_EQ(DriveList({"/srv"}).drive(0), "/");
}

} // namespace

namespace {

TEST(PosixFolderReaderTest, TellsFoldersOfOtherFileSystemsApart)
{
    // /proc is always a file system of its own, below the root's.
    PosixFolderReader reader;
    FolderEntries entries;
    ASSERT_EQ(reader.read("/", entries), 0);
    const auto proc = std::find_if(entries.begin(), entries.end(),
                                   [](const FolderEntry& e) { return e.name == "proc"; });
    ASSERT_NE(proc, entries.end());
    EXPECT_EQ((*proc).kind, FolderEntry::Kind::OtherFileSystem);
}

TEST(PosixFolderReaderTest, EntersOnlyRealSubfoldersOfTheSameFileSystem)
{
    const TempTree tree{"real/x", "link -> real", "file"};
    PosixFolderReader reader;
    FolderEntries entries;
    std::unique_ptr<OpenFolder> folder;
    ASSERT_EQ(reader.read(tree.root, entries, &folder), 0);
    ASSERT_TRUE(folder);
    EXPECT_EQ(reader.readSubfolder(*folder, "real", entries), 0);
    EXPECT_EQ(std::distance(entries.begin(), entries.end()), 1);
    EXPECT_EQ(reader.readSubfolder(*folder, "link", entries), ENOTDIR); // not followed
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(reader.readSubfolder(*folder, "file", entries), ENOTDIR);
    EXPECT_EQ(reader.readSubfolder(*folder, "gone", entries), ENOENT);

    std::unique_ptr<OpenFolder> root;
    ASSERT_EQ(reader.read("/", entries, &root), 0);
    EXPECT_EQ(reader.readSubfolder(*root, "proc", entries), EXDEV);
}

TEST(PosixFolderReaderTest, HandsOverAFolderOnlyWhenItHoldsASubfolder)
{
    // Nothing is entered through a folder without a subfolder, so no handle
    // of it is kept; a link to a folder is not entered either.
    const TempTree tree{"files/a",   "files/b",    "linked/a", "linked/to -> ../sub",
                        "sub/deep/", "sub/deep/x", "top/sub/", "top/sub/x"};
    struct Case
    {
        const char* folder;
        bool handedOver;
    };
    for (const Case c : {Case{"files", false}, Case{"linked", false}, Case{"sub/deep", false},
                         Case{"sub", true}, Case{"top", true}}) {
        PosixFolderReader reader;
        FolderEntries entries;
        std::unique_ptr<OpenFolder> folder;
        ASSERT_EQ(reader.read(tree.path(c.folder), entries, &folder), 0) << c.folder;
        EXPECT_FALSE(entries.empty()) << c.folder;
        EXPECT_EQ(folder != nullptr, c.handedOver) << c.folder;
    }
    // The same through a parent's handle, which enters the subfolder.
    PosixFolderReader reader;
    FolderEntries entries;
    std::unique_ptr<OpenFolder> top;
    ASSERT_EQ(reader.read(tree.path("top"), entries, &top), 0);
    ASSERT_TRUE(top);
    std::unique_ptr<OpenFolder> sub;
    ASSERT_EQ(reader.readSubfolder(*top, "sub", entries, &sub), 0);
    ASSERT_EQ(std::distance(entries.begin(), entries.end()), 1);
    EXPECT_EQ((*entries.begin()).name, "x");
    EXPECT_FALSE(sub);
    std::unique_ptr<OpenFolder> root;
    ASSERT_EQ(reader.read(tree.root, entries, &root), 0);
    ASSERT_TRUE(root);
    ASSERT_EQ(reader.readSubfolder(*root, "sub", entries, &sub), 0);
    EXPECT_TRUE(sub);
}

// In a child with a mount namespace of its own: reads root, then mounts a
// file system on root/later, which the mount table read with root does not
// know of, and enters root/plain and root/later through root's handle.
// Without openat2 the child's calls to it fail as on kernels before 5.6.
// Exits 0 when plain is entered and later refused with EXDEV, 77 when the
// namespace or the mount cannot be made.
[[noreturn]] void enterFolderMountedAfterTheRead(const TempTree& tree, bool withoutOpenat2)
{
    if (withoutOpenat2) {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            _exit(77);
    }
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
        _exit(77);
    PosixFolderReader reader;
    FolderEntries entries;
    std::unique_ptr<OpenFolder> root;
    if (reader.read(tree.root, entries, &root) != 0)
        _exit(1);
    if (mount("quillbay-test", tree.path("later").c_str(), "tmpfs", 0, nullptr) != 0)
        _exit(77);
    if (reader.readSubfolder(*root, "plain", entries) != 0)
        _exit(2);
    _exit(reader.readSubfolder(*root, "later", entries) == EXDEV ? 0 : 3);
}

TEST(PosixFolderReaderTest, AFolderMountedOnAfterTheMountTableWasReadIsNotEntered)
{
    const TempTree tree{"plain/", "later/"};
    for (const bool withoutOpenat2 : {false, true}) {
        SCOPED_TRACE(withoutOpenat2 ? "without openat2" : "with openat2");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            enterFolderMountedAfterTheRead(tree, withoutOpenat2);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "no mount namespace of its own for this test";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST(PosixFolderReaderTest, AFolderOfMoreNamesThanOneReadTakesListsEachNameOnce)
{
    // About 90 kB of directory records: several reads of the kernel's
    // records, and a buffer that grows while it is filled. The same buffer
    // then takes a small folder, holding nothing of the big one.
    TempTree tree{"small/only"};
    std::vector<std::pair<std::string, FolderEntry::Kind>> expected{
        {"small", FolderEntry::Kind::Folder}};
    for (int i = 0; i < 1500; ++i) {
        const std::string name = "a-file-with-a-rather-long-name-" + std::to_string(i) + ".txt";
        tree.add(name);
        expected.emplace_back(name, FolderEntry::Kind::File);
    }
    std::sort(expected.begin(), expected.end());
    const auto read = [](const FolderEntries& entries) {
        std::vector<std::pair<std::string, FolderEntry::Kind>> names;
        for (const FolderEntry entry : entries)
            names.emplace_back(entry.name, entry.kind);
        std::sort(names.begin(), names.end());
        return names;
    };
    PosixFolderReader reader;
    FolderEntries entries;
    entries.add("stale", FolderEntry::Kind::File);
    ASSERT_EQ(reader.read(tree.root, entries), 0);
    EXPECT_EQ(read(entries), expected);
    ASSERT_EQ(reader.read(tree.path("small"), entries), 0);
    EXPECT_THAT(read(entries),
                ElementsAre(std::pair{std::string("only"), FolderEntry::Kind::File}));
}

TEST(PosixFolderReaderTest, NamesOfEveryLengthAreReadWhole)
{
    // A record ends 8-byte aligned after its name's zero: names from one byte
    // to past five words cover every place the zero can take in the record's
    // last word, and records too short for a whole word; the longest name a
    // file system allows, a folder among them, and bytes with the top bit
    // set, which the search for the zero must not take for it.
    TempTree tree;
    std::vector<std::string> expected;
    for (std::size_t length = 1; length <= 41; ++length) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i)
            name += static_cast<char>('a' + i % 26);
        if (length == 2 || length == 3)
            name[0] = 'x'; // not "." or ".."
        tree.add(name);
        expected.push_back(name);
    }
    tree.add(std::string(255, 'z'));
    expected.push_back(std::string(255, 'z'));
    tree.add("folder-of-sixteen/");
    expected.push_back("folder-of-sixteen");
    tree.add("bytes_hi\x80\x81\x80x");
    expected.push_back("bytes_hi\x80\x81\x80x");
    std::sort(expected.begin(), expected.end());

    PosixFolderReader reader;
    FolderEntries entries;
    ASSERT_EQ(reader.read(tree.root, entries), 0);
    std::vector<std::string> names;
    for (const FolderEntry entry : entries)
        names.emplace_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

TEST(PosixFolderReaderTest, EntryKindsAreTheSameWithTheRecordsTypeAndWithoutOne)
{
    // File systems that give no type in their records (DT_UNKNOWN) must list
    // the same as those that do; "proc" below "/" is another file system's
    // folder, told by its device when there is no type to go by, and by the
    // mount table when there is.
    const TempTree tree{"file", "folder/", "folderlink -> folder", "filelink -> file",
                        "dangling -> nowhere"};
    ASSERT_EQ(mkfifo(tree.path("pipe").c_str(), 0600), 0);
    using Kind = FolderEntry::Kind;
    struct Case
    {
        const char* name;
        unsigned char type;
        std::optional<Kind> kind; // none: not reported
    };
    const Case cases[] = {
        {"file", DT_REG, Kind::File},
        {"folder", DT_DIR, Kind::Folder},
        {"folderlink", DT_LNK, Kind::FolderLink},
        {"filelink", DT_LNK, Kind::File},
        {"dangling", DT_LNK, std::nullopt},
        {"pipe", DT_FIFO, std::nullopt},
        {"gone", DT_REG, Kind::File}, // a record's type is believed
    };
    const int fd = open(tree.root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    struct stat folder;
    ASSERT_EQ(fstat(fd, &folder), 0);
    const auto kindOf = [](int dirFd, const char* name, unsigned char type, dev_t device,
                           bool mountPoint) -> std::optional<Kind> {
        Kind kind = Kind::File;
        if (!entryKind(dirFd, name, type, device, mountPoint, kind))
            return std::nullopt;
        return kind;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kindOf(fd, c.name, c.type, folder.st_dev, false), c.kind);
        if (std::string_view(c.name) != "gone") {
            EXPECT_EQ(kindOf(fd, c.name, DT_UNKNOWN, folder.st_dev, false), c.kind);
        }
    }
    EXPECT_EQ(kindOf(fd, "gone", DT_UNKNOWN, folder.st_dev, false), std::nullopt);
    EXPECT_EQ(kindOf(fd, "folder", DT_DIR, folder.st_dev, true), Kind::OtherFileSystem);
    EXPECT_EQ(kindOf(fd, "folder", DT_UNKNOWN, folder.st_dev, true), Kind::OtherFileSystem);
    close(fd);

    const int root = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(root, 0);
    struct stat rootStat;
    ASSERT_EQ(fstat(root, &rootStat), 0);
    EXPECT_EQ(kindOf(root, "proc", DT_UNKNOWN, rootStat.st_dev, false), Kind::OtherFileSystem);
    close(root);
}

TEST(MountPointsTest, AFoldersPlaceLeadsToTheMountPointsBelowIt)
{
    MountPoints points;
    for (const char* target : {"/", "/proc", "/home/user/usb", "/home/user/usb/inner", "/srv/"})
        points.add(target);
    const MountPoints::Folder* user = points.at("/home/user");
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(user->mounted);
    const MountPoints::Folder* usb = MountPoints::below(user, "usb");
    ASSERT_NE(usb, nullptr);
    EXPECT_TRUE(usb->mounted);
    EXPECT_TRUE(MountPoints::below(usb, "inner")->mounted);
    EXPECT_EQ(MountPoints::below(user, "us"), nullptr);
    EXPECT_EQ(MountPoints::below(user, "usb2"), nullptr);
    EXPECT_TRUE(points.at("/")->mounted);
    EXPECT_TRUE(points.at("/srv")->mounted);
    EXPECT_TRUE(MountPoints::below(points.at("/"), "proc")->mounted);
    // A folder with no mount point at or below it has no place, nor have its
    // subfolders.
    EXPECT_EQ(points.at("/home/other"), nullptr);
    EXPECT_EQ(points.at("/usr/share"), nullptr);
    EXPECT_EQ(MountPoints::below(nullptr, "usb"), nullptr);
}

TEST(PosixFolderReaderTest, AFolderWithoutReadPermissionIsAnError)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    const TempTree tree{"locked/inside"};
    std::filesystem::permissions(tree.path("locked"), std::filesystem::perms::none);
    PosixFolderReader reader;
    FolderEntries entries;
    EXPECT_EQ(reader.read(tree.path("locked"), entries), EACCES);
    EXPECT_TRUE(entries.empty());
    std::filesystem::permissions(tree.path("locked"), std::filesystem::perms::owner_all);
}

} // namespace
