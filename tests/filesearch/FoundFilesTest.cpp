#include "filesearch/FoundFiles.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(FoundFilesTest, GivesBackEveryPathAcrossBlocksAndFolders)
{
    FoundFiles found;
    std::string deep; // longer than a block
    for (int i = 0; i < 7000; ++i)
        deep += "/dddddddddd";
    std::vector<std::string> expected;
    // Enough names to fill several blocks, in folders that change now and then.
    for (int i = 0; i < 20000; ++i) {
        const std::string folder = i % 7000 == 6999 ? deep : "/data/f" + std::to_string(i / 100);
        const std::string name = "file_" + std::to_string(i) + (i % 2 ? ".txt" : "\xff\n");
        ASSERT_TRUE(found.add(folder, name));
        expected.push_back(folder + "/" + name);
    }
    ASSERT_TRUE(found.add("/", "vmlinuz"));
    expected.push_back("/vmlinuz");

    ASSERT_EQ(found.count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(found.path(i), expected[i]) << i;
    // About a result's name and six bytes, a folder's name and a dozen (the
    // deep one is made twice), and the last blocks partly filled.
    EXPECT_LT(found.bytesHeld(), 20000u * 24 + 2 * 7000 * 24 + 2 * TextBlocks::BlockSize);

    found.clear();
    EXPECT_EQ(found.count(), 0u);
    EXPECT_LT(found.bytesHeld(), 100u);
    ASSERT_TRUE(found.add("/a", "b"));
    EXPECT_EQ(found.path(0), "/a/b");
}

TEST(FoundFilesTest, FoldersInsideAndBesideEachOtherKeepTheirPaths)
{
    // The walk's order: deepest first, a folder's own results after its
    // subfolders'; and folders whose paths start like the last one's.
    const std::vector<std::string> folders{"/a/b/c", "/a/b", "/a/bc", "/a/b",  "/a",
                                           "/ab",    "/",    "/z/y",  "/a/b/c"};
    FoundFiles found;
    for (const std::string& folder : folders)
        ASSERT_TRUE(found.add(folder, "n"));
    for (std::size_t i = 0; i < folders.size(); ++i)
        EXPECT_EQ(found.path(i), (folders[i] == "/" ? "" : folders[i]) + "/n");
}

TEST(FoundFilesTest, AFolderDifferingFromTheLastAtAnyByteKeepsItsPath)
{
    // Folders that go back and forth between one path and the same path
    // with one byte changed, at each place in and around its first words.
    const std::string base = "/aaaaaaa/bbbbbbbb/cc"; // levels end at bytes 8, 17 and 20
    std::vector<std::string> folders;
    for (std::size_t i = 1; i < base.size(); ++i) {
        std::string changed = base;
        changed[i] = changed[i] == '/' ? 'z' : 'y';
        folders.push_back(base);
        folders.push_back(changed);
        if (base[i] != '/')
            folders.push_back(base.substr(0, i + 1)); // ends at the changed byte
    }
    FoundFiles found;
    for (const std::string& folder : folders)
        ASSERT_TRUE(found.add(folder, "n"));
    for (std::size_t i = 0; i < folders.size(); ++i)
        ASSERT_EQ(found.path(i), folders[i] + "/n") << i;
}

TEST(FoundFilesTest, IsFullAtItsCapacity)
{
    FoundFiles found(2);
    EXPECT_TRUE(found.add("/a", "1"));
    EXPECT_TRUE(found.add("/a", "2"));
    EXPECT_FALSE(found.add("/a", "3"));
    EXPECT_EQ(found.count(), 2u);
}

} // namespace
