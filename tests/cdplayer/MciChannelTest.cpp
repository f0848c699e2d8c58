/*
 * Sends command strings through the channel to a fake media service and checks the return value,
 * the stored result code, the reply text and the message boxes. Commands and queries treat failure
 * differently: a failed command stores its code, while a failed query leaves the last reply and
 * result as they were.
 */
#include "cdplayer/MciChannel.h"

#include "FakeDialogs.h"
#include "FakeMediaService.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test. The fakes are declared before the channel because
// members are built in that order and the channel is constructed from them.
struct Channel : ::testing::Test
{
    FakeMediaService media;
    FakeDialogs dialogs;
    MciChannel channel{media, dialogs};
};

TEST_F(Channel, SuccessShowsNothingAndReportsOk)
{
    EXPECT_TRUE(channel.SendMciCommand("play cd", true));
    EXPECT_EQ(channel.lngMciResult(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(media.commands, std::vector<std::string>{"play cd"});
}

TEST_F(Channel, EachReportedFailureShowsOneBoxWithTheServiceMessage)
{
    media.answers["play cd"] = {274, ""};
    media.messages[274] = "The media could not be played.";
    EXPECT_FALSE(channel.SendMciCommand("play cd", true));
    EXPECT_FALSE(channel.SendMciCommand("play cd", true));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    for (const auto& box : dialogs.messages) {
        EXPECT_EQ(box.text, QStringLiteral("The media could not be played."));
        EXPECT_EQ(box.title, QStringLiteral("Quillbay"));
        EXPECT_EQ(box.icon, Dialogs::Icon::None);
    }
    EXPECT_EQ(channel.lngMciResult(), 274);
    EXPECT_EQ(channel.strMciError(), "The media could not be played.");
}

// The flag silences only the box. The return value and the stored code still tell the caller that
// the command failed.
TEST_F(Channel, FailureWithReportOffShowsNothing)
{
    media.answers["close all"] = {263, ""};
    EXPECT_FALSE(channel.SendMciCommand("close all", false));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(channel.lngMciResult(), 263);
}

// No text is registered for code 99, and the user must not be shown an empty box.
TEST_F(Channel, ServiceWithoutMessageStillGivesABoxWithText)
{
    media.answers["play cd"] = {99, ""};
    channel.SendMciCommand("play cd", true);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(dialogs.messages[0].text.isEmpty());
}

TEST_F(Channel, FailingQueryKeepsThePreviousReplyAndResult)
{
    media.answers["status cd position"] = {0, "03:02:45:10"};
    channel.QueryMciStatus("status cd position");
    EXPECT_EQ(channel.reply(), "03:02:45:10");

    media.answers["status cd mode"] = {263, "ignored"};
    channel.QueryMciStatus("status cd mode");
    EXPECT_EQ(channel.reply(), "03:02:45:10");
    // The result stays 0 and does not become 263, so it cannot tell a caller that this query
    // failed.
    EXPECT_EQ(channel.lngMciResult(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

// "12" is written over the longer "45:12:70", and nothing of the old text may show behind it. A
// reply of 40 characters is cut to ReplyLength - 1, which leaves room for the closing NUL.
TEST_F(Channel, ReplyIsReadToItsNulAndTheAreaHoldsTwentyNineCharacters)
{
    EXPECT_EQ(channel.reply(), "");
    media.answers["status cd length wait"] = {0, "45:12:70"};
    channel.QueryMciStatus("status cd length wait");
    media.answers["status cd number of tracks wait"] = {0, "12"};
    channel.QueryMciStatus("status cd number of tracks wait");
    EXPECT_EQ(channel.reply(), "12");

    media.answers["status cd mode"] = {0, std::string(40, 'x')};
    channel.QueryMciStatus("status cd mode");
    EXPECT_EQ(channel.reply(), std::string(MciChannel::ReplyLength - 1, 'x'));
}

} // namespace
