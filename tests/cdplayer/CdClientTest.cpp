#include "cdplayer/CdClient.h"

#include "FakeDialogs.h"
#include "FakeMediaService.h"
#include "QStringPrinter.h"
#include "cdplayer/MciChannel.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Failed = 263;

struct Client : ::testing::Test
{
    FakeMediaService media;
    FakeDialogs dialogs;
    MciChannel mci{media, dialogs};
    CdClient cd{mci};
};

// Every operation once, in the order a session meets them, and the exact
// text it sends. Every command but the open fails here, so the log also shows
// which failures are reported: a box follows each reported one at once.
TEST_F(Client, EveryOperationSendsItsCommandTextAndReportsAsItShould)
{
    media.unlisted = {Failed, ""};
    media.answers["open cdaudio alias cd wait shareable"] = {0, ""};
    std::vector<std::string> log;
    media.onCommand = [&](const std::string& command) { log.push_back(command); };
    dialogs.onMessage = [&] { log.emplace_back("box"); };

    cd.closeAll();
    EXPECT_TRUE(cd.open());
    cd.mediaPresent();
    cd.trackCount();
    cd.discLength();
    cd.trackLength(12);
    cd.discTitle();
    cd.discPerformer();
    cd.trackTitle(3);
    cd.trackPerformer(3);
    cd.seekTo(1);
    cd.position();
    cd.mode();
    cd.volume();
    EXPECT_FALSE(cd.play());
    cd.pause();
    cd.resume();
    cd.playFrom(4);
    cd.playFrom(TrackPosition{3, 1, 5, 0});
    cd.seekTo(TrackPosition{12, 3, 29, 74});
    cd.stop();
    cd.seekTo(10);
    cd.setDoor(true);
    cd.setDoor(false);
    cd.setVolume(600);

    const std::vector<std::string> expected{"close all",
                                            "open cdaudio alias cd wait shareable",
                                            "set cd time format tmsf wait",
                                            "box",
                                            "status cd media present",
                                            "status cd number of tracks wait",
                                            "status cd length wait",
                                            "status cd length track 12",
                                            "status cd title",
                                            "status cd performer",
                                            "status cd title track 3",
                                            "status cd performer track 3",
                                            "seek cd to 1",
                                            "box",
                                            "status cd position",
                                            "status cd mode",
                                            "status cd volume",
                                            "play cd",
                                            "box",
                                            "pause cd",
                                            "box",
                                            "resume cd",
                                            "box",
                                            "play cd from 4",
                                            "box",
                                            "play cd from 3:1:5:0",
                                            "box",
                                            "seek cd to 12:3:29:74",
                                            "box",
                                            "stop cd wait",
                                            "box",
                                            "seek cd to 10",
                                            "box",
                                            "set cd door open",
                                            "box",
                                            "set cd door closed",
                                            "box",
                                            "set cd audio volume to 600",
                                            "box"};
    EXPECT_EQ(log, expected);
}

// A failed query gives nothing, although the reply area still holds an
// older reply of the same kind that would read well.
TEST_F(Client, AFailedQueryNeverGivesTheReplyLeftBehind)
{
    struct Query
    {
        const char* command;
        const char* reply;
        std::function<bool(CdClient&)> answered;
    };
    const std::vector<Query> queries{
        {"status cd media present", "true",
         [](CdClient& c) { return c.mediaPresent().has_value(); }},
        {"status cd number of tracks wait", "12",
         [](CdClient& c) { return c.trackCount().has_value(); }},
        {"status cd length wait", "41:25:00",
         [](CdClient& c) { return c.discLength().has_value(); }},
        {"status cd length track 2", "03:05:00",
         [](CdClient& c) { return c.trackLength(2).has_value(); }},
        {"status cd position", "03:02:45:10", [](CdClient& c) { return c.position().has_value(); }},
        {"status cd mode", "playing", [](CdClient& c) { return c.mode().has_value(); }},
        {"status cd volume", "600", [](CdClient& c) { return c.volume().has_value(); }},
        {"status cd title", "Lieder", [](CdClient& c) { return c.discTitle().has_value(); }},
        {"status cd performer track 2", "Chor",
         [](CdClient& c) { return c.trackPerformer(2).has_value(); }},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.command);
        media.answers[q.command] = {0, q.reply};
        EXPECT_TRUE(q.answered(cd));
        media.answers[q.command] = {Failed, q.reply};
        EXPECT_FALSE(q.answered(cd));
    }
    EXPECT_EQ(mci.reply(), "600") << "the area keeps the last reply that came";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Client, RepliesAreReadByTheirShape)
{
    media.answers["status cd position"] = {0, "03:02:45:10"};
    const auto at = cd.position();
    ASSERT_TRUE(at);
    EXPECT_EQ(at->track, 3);
    EXPECT_EQ(at->minute, 2);
    EXPECT_EQ(at->second, 45);
    EXPECT_EQ(at->frame, 10);
    media.answers["status cd position"] = {0, "03:02:45"};
    ASSERT_TRUE(cd.position());
    EXPECT_EQ(cd.position()->frame, 0);

    media.answers["status cd length track 1"] = {0, "04:00:10"};
    EXPECT_EQ(cd.trackLength(1)->text, "04:00:10");
    EXPECT_EQ(cd.trackLength(1)->frames, 4 * 60 * 75 + 10);
    // A length of another shape is still shown as it came.
    media.answers["status cd length track 1"] = {0, "05:00"};
    EXPECT_EQ(cd.trackLength(1)->text, "05:00");
    EXPECT_FALSE(cd.trackLength(1)->frames);

    // Only the first two characters hold the count.
    media.answers["status cd number of tracks wait"] = {0, "123"};
    EXPECT_EQ(cd.trackCount(), 12);

    // An unknown name is there, and empty; names come in UTF-8.
    media.answers["status cd title"] = {0, ""};
    EXPECT_EQ(cd.discTitle(), QString());
    media.answers["status cd title"] = {0, "Nächte"};
    EXPECT_EQ(cd.discTitle(), QStringLiteral("Nächte"));
}

TEST_F(Client, ModeAndVolumeReplies)
{
    const std::vector<std::pair<const char*, std::optional<CdMode>>> modes{
        {"playing", CdMode::Playing}, {"playing on", CdMode::Playing}, {"paused", CdMode::Paused},
        {"stopped", CdMode::Other},   {"open", CdMode::Other},         {"playin", CdMode::Other},
    };
    for (const auto& [reply, mode] : modes) {
        media.answers["status cd mode"] = {0, reply};
        EXPECT_EQ(cd.mode(), mode) << reply;
    }

    const std::vector<std::pair<const char*, std::optional<int>>> volumes{
        {"0", 0}, {"1000", 1000}, {"1001", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [reply, volume] : volumes) {
        media.answers["status cd volume"] = {0, reply};
        EXPECT_EQ(cd.volume(), volume) << reply;
    }
}

} // namespace
