#include "CdRig.h"
#include "FakeMediaService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The status update over a media service that answers from a table the test
// fills in.
struct CdStatusFromTable : ::testing::Test, CdStatusOverMedia
{
};

TEST(CdStatus, ReadsANewDiscAndShowsTrackOneStopped)
{
    CdRig rig(TwelveTracks);
    rig.drive.run("seek cd to 5:1:0"); // wherever the drive stood before
    rig.status.UpdateCdStatus();

    std::vector<std::string> expected{"status cd media present", "status cd number of tracks wait",
                                      "status cd length wait"};
    for (int n = 1; n <= 12; ++n)
        expected.push_back("status cd length track " + std::to_string(n));
    expected.emplace_back("status cd title");
    expected.emplace_back("status cd performer");
    for (int n = 1; n <= 12; ++n) {
        expected.push_back("status cd title track " + std::to_string(n));
        expected.push_back("status cd performer track " + std::to_string(n));
    }
    for (const char* command : {"seek cd to 1", "status cd position", "status cd mode"})
        expected.emplace_back(command);
    EXPECT_THAT(rig.sent(), ElementsAreArray(expected));

    EXPECT_THAT(rig.display.switches,
                ElementsAre(std::pair{CdButton::eject, true}, std::pair{CdButton::play, true},
                            std::pair{CdButton::pause, true}, std::pair{CdButton::ff, true},
                            std::pair{CdButton::rew, true}, std::pair{CdButton::ftrack, true},
                            std::pair{CdButton::btrack, true}, std::pair{CdButton::stopbtn, true}));
    EXPECT_EQ(rig.display.totalplay, "Tracks: 12  Total time: 41:25:00");
    EXPECT_EQ(rig.display.timeWindow, "[01] 00:00");
    EXPECT_EQ(rig.display.tracktime, "Track time: 03:20:00");
    EXPECT_TRUE(rig.cd.intDiscLoaded);
    EXPECT_FALSE(rig.cd.intPlaying);
    EXPECT_EQ(rig.cd.strTrackLength.value(2), "04:00:00");
    // A disc without names: the time box's tooltip is its whole text, totalplay has none.
    EXPECT_EQ(rig.display.timeWindowTip, "[01] 00:00");
    EXPECT_EQ(rig.display.totalplayTip, "");
}

TEST(CdStatus, NamesAreReadOnceAndShownAsTooltips)
{
    CdRig rig({200, 185, 240});
    const std::string longTitle(600, 'x');
    rig.drive.name({"Nächte", "Das Quartett"}, {{"Eins", "Gast"}, {"", "Solo"}, {longTitle, ""}});
    rig.status.UpdateCdStatus();
    EXPECT_EQ(rig.display.totalplayTip, "Nächte\nDas Quartett");
    EXPECT_EQ(rig.display.timeWindowTip, "[01] 00:00\nEins\nGast");

    rig.sent();
    rig.mci.SendMciCommand("play cd from 2", true);
    rig.drive.advance(65);
    rig.status.UpdateCdStatus();
    EXPECT_THAT(rig.sent(), ElementsAre("play cd from 2", "status cd media present",
                                        "status cd position", "status cd mode"));
    EXPECT_EQ(rig.display.timeWindowTip, "[02] 01:05\nSolo");

    // A name far longer than strReply comes whole.
    rig.mci.SendMciCommand("seek cd to 3", true);
    rig.status.UpdateCdStatus();
    EXPECT_EQ(rig.display.timeWindowTip, "[03] 00:00\n" + QString::fromStdString(longTitle));

    rig.drive.setDoorByHand(true);
    rig.status.UpdateCdStatus();
    EXPECT_EQ(rig.display.timeWindowTip, "");
    EXPECT_EQ(rig.display.totalplayTip, "");
}

TEST_F(CdStatusFromTable, ANameQueryThatFailsGivesNoNameAndLeavesStrReply)
{
    media.answers["status cd media present"] = {0, "true"};
    media.answers["status cd number of tracks wait"] = {0, "2"};
    media.answers["status cd title"] = {277, "Stale"};
    media.answers["status cd performer"] = {0, "Chor"};
    media.answers["status cd title track 1"] = {0, "Kyrie"};
    media.answers["status cd position"] = {0, "01:00:00:00"};
    status.UpdateCdStatus();
    EXPECT_EQ(display.totalplayTip, "Chor");
    EXPECT_EQ(display.timeWindowTip, "[01] 00:00\nKyrie");
    EXPECT_TRUE(dialogs.messages.empty());
}

// A length the device does not give is never shown as another reply: the
// disc is read again at the next update, until every length comes.
TEST_F(CdStatusFromTable, ALengthQueryThatFailsLeavesTheDiscUnreadUntilItAnswers)
{
    media.answerTwoTrackDisc();
    media.answers["status cd position"] = {0, "01:00:00:00"};
    media.answers["status cd length track 2"] = {263, ""};
    status.UpdateCdStatus();
    EXPECT_EQ(media.commands.back(), "status cd length track 2");
    EXPECT_FALSE(cd.intDiscLoaded);
    EXPECT_TRUE(display.transportDisabled());
    EXPECT_EQ(display.totalplay, "");

    media.answers["status cd length track 2"] = {0, "05:00"};
    status.UpdateCdStatus();
    EXPECT_TRUE(cd.intDiscLoaded);
    EXPECT_EQ(display.totalplay, "Tracks: 2  Total time: 10:00");
    EXPECT_EQ(cd.strTrackLength, (QStringList{"05:00", "05:00"}));
}

// The reply area still holds the count of a one-track disc when the volume
// query fails; the volume read before stays.
TEST_F(CdStatusFromTable, AVolumeThatCannotBeReadKeepsTheLastOneRead)
{
    media.answers["status cd volume"] = {0, "600"};
    status.readVolume();
    EXPECT_EQ(cd.volume, 600);

    media.answers["status cd media present"] = {0, "true"};
    media.answers["status cd number of tracks wait"] = {0, "1"};
    media.answers["status cd volume"] = {263, ""};
    status.UpdateCdStatus();
    ASSERT_EQ(mci.reply(), "1");
    status.readVolume();
    EXPECT_EQ(cd.volume, 600);
    media.answers["status cd volume"] = {0, "1001"};
    status.readVolume();
    EXPECT_EQ(cd.volume, 600);
}

TEST(CdStatus, LaterUpdatesAskOnlyPositionAndModeAndFollowThePlayingDisc)
{
    CdRig rig(TwelveTracks);
    rig.load();
    rig.drive.commands.clear();
    rig.seen = 0;
    rig.mci.SendMciCommand("play cd from 3", true);
    rig.drive.advance(2 * 60 + 45);
    rig.sent();

    rig.status.UpdateCdStatus();
    EXPECT_THAT(rig.sent(),
                ElementsAre("status cd media present", "status cd position", "status cd mode"));
    EXPECT_EQ(rig.display.timeWindow, "[03] 02:45");
    EXPECT_EQ(rig.display.tracktime, "Track time: 04:00:00");
    EXPECT_TRUE(rig.cd.intPlaying);
    EXPECT_EQ(rig.cd.intTrack, 3);
    EXPECT_EQ(rig.cd.intMinute, 2);
    EXPECT_EQ(rig.cd.intSecond, 45);
}

TEST(CdStatus, PausedAndEndedDiscsAreNotPlaying)
{
    CdRig rig(TwelveTracks);
    rig.load();
    rig.mci.SendMciCommand("play cd from 12", true);
    rig.status.UpdateCdStatus();
    ASSERT_TRUE(rig.cd.intPlaying);

    rig.mci.SendMciCommand("pause cd", true);
    rig.status.UpdateCdStatus();
    EXPECT_FALSE(rig.cd.intPlaying);

    rig.mci.SendMciCommand("resume cd", true);
    rig.drive.advance(10 * 60);
    rig.status.UpdateCdStatus();
    EXPECT_FALSE(rig.cd.intPlaying);
    EXPECT_EQ(rig.display.timeWindow, "[12] 03:30");
}

TEST(CdStatus, AOneTrackDiscIsAskedAgainAndNeverLoaded)
{
    CdRig rig({300});
    for (int tick = 0; tick < 2; ++tick) {
        rig.status.UpdateCdStatus();
        EXPECT_THAT(rig.sent(),
                    ElementsAre("status cd media present", "status cd number of tracks wait"));
    }
    EXPECT_THAT(rig.display.switches,
                ElementsAre(std::pair{CdButton::eject, true}, std::pair{CdButton::eject, true}));
    EXPECT_FALSE(rig.cd.intDiscLoaded);
    EXPECT_EQ(rig.display.timeWindow, "[00]");
    EXPECT_EQ(rig.display.totalplay, "");
    EXPECT_EQ(rig.display.tracktime, "");
}

TEST(CdStatus, ADiscThatGoesDisablesTheTransportAndEmptiesTheDisplaysOnce)
{
    CdRig rig(TwelveTracks);
    rig.load();
    rig.mci.SendMciCommand("play cd", true);
    rig.status.UpdateCdStatus();
    rig.display.switches.clear();

    rig.drive.setDoorByHand(true);
    rig.status.UpdateCdStatus();
    EXPECT_THAT(rig.display.switches,
                ElementsAre(std::pair{CdButton::play, false}, std::pair{CdButton::pause, false},
                            std::pair{CdButton::ff, false}, std::pair{CdButton::rew, false},
                            std::pair{CdButton::ftrack, false}, std::pair{CdButton::btrack, false},
                            std::pair{CdButton::stopbtn, false}));
    EXPECT_TRUE(rig.display.enabled[CdButton::eject]);
    EXPECT_FALSE(rig.cd.intDiscLoaded);
    EXPECT_FALSE(rig.cd.intPlaying);
    EXPECT_EQ(rig.display.timeWindow, "");
    EXPECT_EQ(rig.display.totalplay, "");
    EXPECT_EQ(rig.display.tracktime, "");

    rig.sent();
    rig.display.switches.clear();
    rig.status.UpdateCdStatus();
    EXPECT_THAT(rig.sent(), ElementsAre("status cd media present"));
    EXPECT_TRUE(rig.display.switches.empty());
}

TEST(CdStatus, AFailedSeekToTrackOneIsReportedOnceAndTheUpdateGoesOn)
{
    CdRig rig(TwelveTracks);
    rig.drive.failing.insert("seek cd to 1");
    rig.status.UpdateCdStatus();
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].text, "The drive refused the command.");
    EXPECT_EQ(rig.dialogs.messages[0].title, "Quillbay");
    EXPECT_TRUE(rig.cd.intDiscLoaded);
    EXPECT_EQ(rig.display.timeWindow, "[01] 00:00");
}

// Replies that cannot be read: the update stops where it is, shows nothing,
// keeps the last position it read, and the next update with readable replies
// works as usual.
struct UnreadableCase
{
    const char* name;
    const char* command;
    const char* reply;
    bool loadedFirst; // a disc was read before the bad reply came
    bool loadedAfter;
};

class CdStatusUnreadable : public CdStatusFromTable,
                           public ::testing::WithParamInterface<UnreadableCase>
{
};

TEST_P(CdStatusUnreadable, StopsTheUpdateAndTheNextOneRecovers)
{
    const UnreadableCase& c = GetParam();
    media.answers["status cd media present"] = {0, "TRUE"};
    media.answers["status cd number of tracks wait"] = {0, "3"};
    media.answers["status cd length wait"] = {0, "10:00:00"};
    for (int n = 1; n <= 3; ++n)
        media.answers["status cd length track " + std::to_string(n)] = {0, "03:20:00"};
    media.answers["status cd position"] = {0, "02:01:07:33"};
    media.answers["status cd mode"] = {0, "playing"};
    if (c.loadedFirst)
        status.UpdateCdStatus();
    const CdState before = cd;
    const QString timeBefore = display.timeWindow;

    const auto good = media.answers[c.command];
    media.answers[c.command] = {0, c.reply};
    media.commands.clear();
    status.UpdateCdStatus();
    EXPECT_EQ(media.commands.back(), c.command);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(cd.intDiscLoaded, c.loadedAfter);
    EXPECT_EQ(cd.intTrack, before.intTrack);
    EXPECT_EQ(cd.intPlaying, before.intPlaying);
    EXPECT_EQ(display.timeWindow, timeBefore);

    media.answers[c.command] = good;
    status.UpdateCdStatus();
    EXPECT_TRUE(cd.intDiscLoaded);
    EXPECT_EQ(display.timeWindow, "[02] 01:07");
    EXPECT_TRUE(cd.intPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CdStatusUnreadable,
    ::testing::Values(
        UnreadableCase{"MediaNeitherTrueNorFalse", "status cd media present", "yes", true, true},
        UnreadableCase{"MediaEmpty", "status cd media present", "", false, false},
        UnreadableCase{"CountNotANumber", "status cd number of tracks wait", "x3", false, false},
        UnreadableCase{"CountZero", "status cd number of tracks wait", "0", false, false},
        UnreadableCase{"PositionNotANumber", "status cd position", "02:a1:07:33", true, true},
        UnreadableCase{"PositionModeLeftBehind", "status cd position", "playing", true, true},
        UnreadableCase{"PositionShort", "status cd position", "02:01", true, true},
        UnreadableCase{"TrackZero", "status cd position", "00:01:07:33", true, true},
        UnreadableCase{"TrackPastTheLast", "status cd position", "04:01:07:33", true, true},
        UnreadableCase{"PositionOnNewDisc", "status cd position", "not ready", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
