#include "cdplayer/CdDiscChange.h"

#include "CdRig.h"
#include "FakeDiscChanger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::Contains;
using ::testing::Not;

namespace {

struct DiscChangeRig : CdRig
{
    DiscChangeRig() : CdRig({200, 185, 240})
    {
        load();
        standAt(3, 1, 10, true);
    }

    FakeDiscChanger changer;
    CdDiscChange change{changer, client, status, dialogs};
};

TEST(CdDiscChange, AUsableImageReplacesTheDiscAndPlaysFromTrackOne)
{
    DiscChangeRig rig;
    rig.changer.onChange = [&] { rig.drive.insertDisc({30, 40}); };
    rig.change.changeDisc(QStringLiteral("/music/other album.cue"));

    EXPECT_EQ(rig.changer.changes, std::vector<std::string>{"/music/other album.cue"});
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_THAT(rig.sent(), Contains("play cd from 1"));
    EXPECT_EQ(rig.display.totalplay, "Tracks: 2  Total time: 01:10:00");
    EXPECT_EQ(rig.display.timeWindow, "[01] 00:00");
    EXPECT_EQ(rig.cd.intTrackCount, 2);
    EXPECT_TRUE(rig.cd.intPlaying);
    EXPECT_EQ(rig.drive.run("status cd mode"), "playing");
}

TEST(CdDiscChange, AnUnusableImageKeepsTheDiscAndSaysWhy)
{
    DiscChangeRig rig;
    rig.changer.refusal = "The disc image /music/junk.cue cannot be used: line 1: no FILE.";
    rig.change.changeDisc(QStringLiteral("/music/junk.cue"));

    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_TRUE(rig.dialogs.messages[0].text.startsWith(
        QStringLiteral("The disc image /music/junk.cue cannot be used: line 1: no FILE.")));
    EXPECT_TRUE(rig.dialogs.messages[0].text.contains(QStringLiteral("stays in")));
    EXPECT_EQ(rig.dialogs.messages[0].title, QStringLiteral("Quillbay"));
    EXPECT_TRUE(rig.sent().empty()) << "the player is not touched";
    EXPECT_EQ(rig.cd.intTrackCount, 3);
    EXPECT_EQ(rig.cd.intTrack, 3);
    EXPECT_TRUE(rig.cd.intPlaying);
}

TEST(CdDiscChange, ADiscOfOneTrackIsPutInButNotPlayed)
{
    DiscChangeRig rig;
    rig.changer.onChange = [&] { rig.drive.insertDisc({30}); };
    rig.change.changeDisc(QStringLiteral("/music/single.cue"));

    EXPECT_THAT(rig.sent(), Not(Contains("play cd from 1")));
    EXPECT_FALSE(rig.cd.intDiscLoaded);
    EXPECT_FALSE(rig.cd.intPlaying);
    EXPECT_TRUE(rig.display.transportDisabled());
    EXPECT_EQ(rig.display.totalplay, "");
}

} // namespace
