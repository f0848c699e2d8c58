#include "platform/CopyBytes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Every length on both sides of each width's bounds: the bytes copied are the
// source's, at every offset of source and target, and none past the end of
// the target is written.
TEST(CopyBytesTest, CopiesExactlyTheBytesAskedForAtEveryLengthAndOffset)
{
    const std::string source = [] {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += static_cast<char>('!' + i % 90);
        return text;
    }();
    for (const std::size_t n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 255}) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE(testing::Message() << "length " << n << ", offset " << offset);
            std::string target(n + 32, '#');
            copyBytes(target.data() + offset, source.data() + offset, n);
            EXPECT_EQ(target.substr(0, offset), std::string(offset, '#'));
            EXPECT_EQ(target.substr(offset, n), source.substr(offset, n));
            EXPECT_EQ(target.substr(offset + n), std::string(32 - offset, '#'));
        }
    }
}

} // namespace
