#include "filesearch/FoundFiles.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(FoundFilesTest, GivesBackEveryPathAcrossBlocksAndFolders)
{
    FoundFiles found;
    const std::string deep = "/" + std::string(70000, 'd'); // longer than a block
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
    // About a result's name and eight bytes, not a string apiece.
    EXPECT_LT(found.bytesHeld(), 20000u * 40 + 2 * 70000);

    found.clear();
    EXPECT_EQ(found.count(), 0u);
    EXPECT_LT(found.bytesHeld(), 100u);
    ASSERT_TRUE(found.add("/a", "b"));
    EXPECT_EQ(found.path(0), "/a/b");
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
