/*
 * Presses the CD transport's buttons against a simulated drive and checks the command strings
 * sent, the text on the displays and the playing flag. A typical test loads a disc of twelve
 * tracks, puts the drive at a place with standAt, calls a handler and reads the commands with
 * sent(). Reading takes the commands away, so the next sent() holds only what came later, and a
 * test that looks at several entries keeps the returned list. The track buttons, the move buttons
 * and the speed box run as tables of cases, while the other tests follow sequences of presses.
 */
#include "CdRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Handler = void (CdTransport::*)();

// Tracks count from 1, and minute and second are measured from the start of that track, not of the
// disc.
struct Place
{
    int track, minute, second;
};

// The track buttons: from a place seen by the last update, playing or not,
// the button sends one command and the update that follows shows where the
// drive went.
struct TrackCase
{
    const char* name;
    Handler handler;
    Place from;
    bool playing;
    // The first command the press sends. It is "play cd from" when the disc is to go on playing
    // and "seek cd to" when it is to stand still at the new place.
    const char* command;
    const char* shown;
    // Kept apart from playing because one press can end playback: Next on track 12 starts from a
    // playing disc and leaves it stopped at track 1.
    bool playingAfter;
};

class CdTrackButtons : public ::testing::TestWithParam<TrackCase>
{
};

// The command under test comes first, with no position query before it, because these buttons work
// from the place the last update saw. The media query right behind it shows that the handler runs
// a status update itself, so the display is already right when the handler returns.
TEST_P(CdTrackButtons, GoWhereTheRulesSay)
{
    const TrackCase& c = GetParam();
    CdRig rig(TwelveTracks);
    rig.load();
    rig.standAt(c.from.track, c.from.minute, c.from.second, c.playing);

    (rig.transport.*c.handler)();
    const auto sent = rig.sent();
    // The entries are indexed below, so a list that is too short has to end the test here. More
    // queries may follow the two that are checked.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], c.command);
    EXPECT_EQ(sent[1], "status cd media present");
    EXPECT_EQ(rig.display.timeWindow, c.shown);
    EXPECT_EQ(rig.cd.intPlaying, c.playingAfter);
    EXPECT_THAT(rig.dialogs.messages, IsEmpty());
}

// Previous depends on how far into the track the disc is. At 3 0:00 it goes to track 2, but one
// second later, at 3 0:01, it goes back to the start of track 3. From 1 0:00 it wraps to track 12,
// whereas Next on track 12 does not play on from track 1 but seeks there and stops. The name of
// each case becomes part of the test's name, so names must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Tracks, CdTrackButtons,
                         ::testing::Values(TrackCase{"NextWhilePlaying",
                                                     &CdTransport::ftrackClick,
                                                     {3, 1, 0},
                                                     true,
                                                     "play cd from 4",
                                                     "[04] 00:00",
                                                     true},
                                           TrackCase{"NextWhileStopped",
                                                     &CdTransport::ftrackClick,
                                                     {3, 1, 0},
                                                     false,
                                                     "seek cd to 4",
                                                     "[04] 00:00",
                                                     false},
                                           TrackCase{"NextOnTheLastTrackStops",
                                                     &CdTransport::ftrackClick,
                                                     {12, 2, 0},
                                                     true,
                                                     "seek cd to 1",
                                                     "[01] 00:00",
                                                     false},
                                           TrackCase{"PreviousAtTheStartOfTrackOneWraps",
                                                     &CdTransport::btrackClick,
                                                     {1, 0, 0},
                                                     false,
                                                     "seek cd to 12",
                                                     "[12] 00:00",
                                                     false},
                                           TrackCase{"PreviousAtTheStartOfTrackThree",
                                                     &CdTransport::btrackClick,
                                                     {3, 0, 0},
                                                     true,
                                                     "play cd from 2",
                                                     "[02] 00:00",
                                                     true},
                                           TrackCase{"PreviousLaterInTrackThree",
                                                     &CdTransport::btrackClick,
                                                     {3, 1, 30},
                                                     true,
                                                     "play cd from 3",
                                                     "[03] 00:00",
                                                     true},
                                           TrackCase{"PreviousOneSecondIntoTrackThree",
                                                     &CdTransport::btrackClick,
                                                     {3, 0, 1},
                                                     false,
                                                     "seek cd to 3",
                                                     "[03] 00:00",
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stop sends two commands, since stopping alone would leave the disc at 2:10 within track 4. The
// seek puts it at the start of the track, and so a plain "play cd" without a place is enough to
// start that track again.
TEST(CdTransport, StopGoesBackToTheTrackStartAndPlayStartsItAgain)
{
    CdRig rig(TwelveTracks);
    rig.load();
    rig.standAt(4, 2, 10, true);

    rig.transport.stopbtnClick();
    const auto sent = rig.sent();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], "stop cd wait");
    EXPECT_EQ(sent[1], "seek cd to 4");
    EXPECT_EQ(sent[2], "status cd media present");
    EXPECT_EQ(rig.display.timeWindow, "[04] 00:00");
    EXPECT_FALSE(rig.cd.intPlaying);

    rig.transport.playClick();
    // Play sends its command and no status query, so the display has to wait for the next update.
    // After three seconds that update shows 00:03, which proves that playback began at the start
    // of the track and not at 2:10.
    EXPECT_THAT(rig.sent(), ElementsAre("play cd"));
    EXPECT_TRUE(rig.cd.intPlaying);
    rig.drive.advance(3);
    rig.status.UpdateCdStatus();
    EXPECT_EQ(rig.display.timeWindow, "[04] 00:03");
}

// Stop fails here but its seek is still sent, and Play sets the playing flag although the drive
// refused. The flag therefore says what was asked for until the next status update reads the
// device. Two refused commands give two boxes, one each.
TEST(CdTransport, AFailedCommandIsShownOnceAndTheHandlerCarriesOn)
{
    CdRig rig(TwelveTracks);
    rig.load();
    rig.standAt(4, 2, 10, true);
    rig.drive.failing = {"stop cd wait", "play cd"};

    rig.transport.stopbtnClick();
    EXPECT_EQ(rig.sent()[1], "seek cd to 4");
    EXPECT_FALSE(rig.cd.intPlaying);
    rig.transport.playClick();
    EXPECT_TRUE(rig.cd.intPlaying);

    ASSERT_EQ(rig.dialogs.messages.size(), 2u);
    EXPECT_EQ(rig.dialogs.messages[0].text, "The drive refused the command.");
    rig.status.UpdateCdStatus();
    EXPECT_FALSE(rig.cd.intPlaying); // the update corrects the flag from the device
}

// An open door empties all three time displays and disables the transport buttons. Closing it must
// bring back the first track and the disc totals without a new load, and the third press shows
// that the toggle works again after a full round.
TEST(CdTransport, EjectTogglesTheDoorAndTheDisplaysFollow)
{
    CdRig rig(TwelveTracks);
    rig.load();

    rig.transport.ejectClick();
    EXPECT_EQ(rig.sent()[0], "set cd door open");
    EXPECT_TRUE(rig.cd.intDoorOpen);
    EXPECT_TRUE(rig.display.transportDisabled());
    EXPECT_EQ(rig.display.timeWindow, "");
    EXPECT_EQ(rig.display.totalplay, "");
    EXPECT_EQ(rig.display.tracktime, "");

    rig.transport.ejectClick();
    EXPECT_EQ(rig.sent()[0], "set cd door closed");
    EXPECT_FALSE(rig.cd.intDoorOpen);
    EXPECT_TRUE(rig.display.transportEnabled());
    EXPECT_EQ(rig.display.timeWindow, "[01] 00:00");
    EXPECT_EQ(rig.display.totalplay, "Tracks: 12  Total time: 41:25:00");

    rig.transport.ejectClick();
    EXPECT_EQ(rig.sent()[0], "set cd door open");
    EXPECT_TRUE(rig.display.transportDisabled());
    EXPECT_EQ(rig.display.timeWindow, "");

    // The eject button must not be switched off along with the others, or the user could not close
    // the door again. The loop looks through the recorded switches, so a brief switch-off would be
    // caught too.
    for (const auto& [button, on] : rig.display.switches)
        EXPECT_FALSE(button == CdButton::eject && !on);
}

// The handler asks for the mode first, because the same button pauses a playing disc and resumes a
// paused one. The three queries after "pause cd" belong to the status update that follows. Ten
// seconds pass in both halves: the paused disc stays at 00:30, and the resumed one reaches 00:40.
TEST(CdTransport, PauseHoldsThePlayingDiscAndASecondPressResumesIt)
{
    CdRig rig(TwelveTracks);
    rig.load();
    rig.standAt(2, 0, 30, true);

    rig.transport.pauseClick();
    EXPECT_THAT(rig.sent(), ElementsAre("status cd mode", "pause cd", "status cd media present",
                                        "status cd position", "status cd mode"));
    EXPECT_FALSE(rig.cd.intPlaying);
    rig.drive.advance(10);
    rig.status.UpdateCdStatus();
    EXPECT_EQ(rig.display.timeWindow, "[02] 00:30");

    // Drops the queries of the update above, so that index 0 below is the mode query of the second
    // press and index 1 its command.
    rig.sent();
    rig.transport.pauseClick();
    EXPECT_EQ(rig.sent()[1], "resume cd");
    EXPECT_TRUE(rig.cd.intPlaying);
    rig.drive.advance(10);
    rig.status.UpdateCdStatus();
    EXPECT_EQ(rig.display.timeWindow, "[02] 00:40");
}

// The mode query is the only command sent: a stopped disc is neither paused nor resumed, and no
// status update follows.
TEST(CdTransport, PauseOnAStoppedDiscDoesNothing)
{
    CdRig rig(TwelveTracks);
    rig.load();
    rig.standAt(2, 0, 30, false);
    rig.transport.pauseClick();
    EXPECT_THAT(rig.sent(), ElementsAre("status cd mode"));
    EXPECT_FALSE(rig.cd.intPlaying);
}

// Rewind and fast forward move by the fast-forward speed across track
// boundaries, stay on the disc, and play on only when the disc was playing.
struct MoveCase
{
    const char* name;
    Handler handler;
    // Seconds to move, with a sign: a negative speed turns the direction of the button round.
    std::int32_t speed;
    Place from;
    bool playing;
    // The place is written as track:minute:second:frame. A second on a CD has 75 frames, so the
    // frame runs from 0 to 74.
    const char* command;
    const char* shown;
};

class CdMoveButtons : public ::testing::TestWithParam<MoveCase>
{
};

// Unlike the track buttons, these ask the drive for its position before they move, since a jump of
// a few seconds needs the exact place. The speed is set after standAt, and the playing state must
// be the same before and after the move.
TEST_P(CdMoveButtons, MoveByTheSpeed)
{
    const MoveCase& c = GetParam();
    CdRig rig(TwelveTracks);
    rig.load();
    rig.standAt(c.from.track, c.from.minute, c.from.second, c.playing);
    rig.status.setFfSeconds(c.speed);

    (rig.transport.*c.handler)();
    const auto sent = rig.sent();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], "status cd position");
    EXPECT_EQ(sent[1], c.command);
    EXPECT_EQ(sent[2], "status cd media present");
    EXPECT_EQ(rig.display.timeWindow, c.shown);
    EXPECT_EQ(rig.cd.intPlaying, c.playing);
    EXPECT_THAT(rig.dialogs.messages, IsEmpty());
}

// This value has no positive counterpart in 32 bits, so negating it for a rewind would overflow in
// that type.
constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();

// Track 3 is four minutes long, so 3:58 plus 5 seconds is 3 seconds into track 4, and 2 seconds
// into track 4 minus 5 is 3:57 in track 3. Track 12 ends at 3:30: from 3:28 the sum would be 3:33,
// so the move stops at 3:29:74, one frame before the end. At the other end, 3 minus 5 is held at
// 1:0:0:0. Rewinding at the lowest speed is a huge move forward and must be held at the same last
// frame.
INSTANTIATE_TEST_SUITE_P(Moves, CdMoveButtons,
                         ::testing::Values(MoveCase{"ForwardWithinATrack",
                                                    &CdTransport::ffClick,
                                                    5,
                                                    {3, 1, 0},
                                                    true,
                                                    "play cd from 3:1:5:0",
                                                    "[03] 01:05"},
                                           MoveCase{"ForwardIntoTheNextTrack",
                                                    &CdTransport::ffClick,
                                                    5,
                                                    {3, 3, 58},
                                                    false,
                                                    "seek cd to 4:0:3:0",
                                                    "[04] 00:03"},
                                           MoveCase{"BackIntoThePreviousTrack",
                                                    &CdTransport::rewClick,
                                                    5,
                                                    {4, 0, 2},
                                                    true,
                                                    "play cd from 3:3:57:0",
                                                    "[03] 03:57"},
                                           MoveCase{"BackStopsAtTheDiscStart",
                                                    &CdTransport::rewClick,
                                                    5,
                                                    {1, 0, 3},
                                                    false,
                                                    "seek cd to 1:0:0:0",
                                                    "[01] 00:00"},
                                           MoveCase{"ForwardStopsJustBeforeTheEnd",
                                                    &CdTransport::ffClick,
                                                    5,
                                                    {12, 3, 28},
                                                    false,
                                                    "seek cd to 12:3:29:74",
                                                    "[12] 03:29"},
                                           MoveCase{"ANegativeSpeedMovesBack",
                                                    &CdTransport::ffClick,
                                                    -5,
                                                    {2, 0, 10},
                                                    false,
                                                    "seek cd to 2:0:5:0",
                                                    "[02] 00:05"},
                                           MoveCase{"RewindAtTheLowestSpeedMovesToTheEnd",
                                                    &CdTransport::rewClick,
                                                    Lowest,
                                                    {5, 1, 0},
                                                    false,
                                                    "seek cd to 12:3:29:74",
                                                    "[12] 03:29"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CdTransport, MovesAreSkippedWhenThePositionCannotBeRead)
{
    CdRig rig(TwelveTracks);
    rig.load();
    rig.drive.failing.insert("status cd position"); // the reply area keeps an older reply
    // Leaves a reply that is a mode and not a position. The handler must notice that its own query
    // failed; if it read the reply area regardless, it would work out a move from this text. It
    // sends nothing more and shows no box.
    rig.mci.QueryMciStatus("status cd mode");
    rig.sent();
    rig.transport.ffClick();
    EXPECT_THAT(rig.sent(), ElementsAre("status cd position"));
    EXPECT_THAT(rig.dialogs.messages, IsEmpty());
}

// The speed box: what the user types, read under the user's locale.
struct SpeedCase
{
    const char* locale;
    const char* entry;
    std::int32_t speed;
};

class CdSpeedEntry : public ::testing::TestWithParam<SpeedCase>
{
};

// The speed starts at 5, so an expected 5 means the entry was turned down, and it is turned down
// without a box. Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is
// that of a 32-bit integer, so 2147483648 is refused while -2147483648 is taken. The decimal sign
// must be that of the locale: "2,5" counts in German and is refused in US English, and "2.5" the
// other way round.
TEST_P(CdSpeedEntry, SetsTheSpeedOrLeavesIt)
{
    const SpeedCase& c = GetParam();
    CdRig rig(TwelveTracks, QLocale(QString::fromLatin1(c.locale)));
    rig.dialogs.answers.push_back(QString::fromUtf8(c.entry));
    rig.transport.Command4Click();
    EXPECT_EQ(rig.cd.lngFfSeconds, c.speed);
    EXPECT_THAT(rig.dialogs.messages, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CdSpeedEntry,
    ::testing::Values(
        SpeedCase{"en_US", "7", 7}, SpeedCase{"en_US", " 12 ", 12}, SpeedCase{"en_US", "2.5", 2},
        SpeedCase{"en_US", "3.5", 4}, SpeedCase{"en_US", "-3", -3}, SpeedCase{"en_US", "+4", 4},
        SpeedCase{"en_US", "1.5e1", 15}, SpeedCase{"en_US", "abc", 5}, SpeedCase{"en_US", "", 5},
        SpeedCase{"en_US", "7 x", 5}, SpeedCase{"en_US", "nan", 5}, SpeedCase{"en_US", "inf", 5},
        SpeedCase{"en_US", "2147483648", 5}, SpeedCase{"en_US", "-2147483648", Lowest},
        SpeedCase{"en_US", "2,5", 5}, SpeedCase{"de_DE", "2,5", 2}, SpeedCase{"de_DE", "3,5", 4},
        SpeedCase{"de_DE", "2.5", 5}));

// The first answer sets 9, and the second box must offer that 9 and not the starting 5. Changing
// the speed is a matter of the program alone, so the drive gets no command.
TEST(CdTransport, TheSpeedBoxOffersTheCurrentSpeedAndCancelKeepsIt)
{
    CdRig rig(TwelveTracks);
    rig.dialogs.answers.push_back(QStringLiteral("9"));
    rig.transport.Command4Click();
    rig.transport.Command4Click(); // an empty queue answers as Cancel does
    ASSERT_EQ(rig.dialogs.inputs.size(), 2u);
    EXPECT_EQ(rig.dialogs.inputs[0].prompt, "Enter the new speed");
    EXPECT_EQ(rig.dialogs.inputs[0].title, "Fast Forward Speed");
    EXPECT_EQ(rig.dialogs.inputs[0].defaultText, "5");
    EXPECT_EQ(rig.dialogs.inputs[1].defaultText, "9");
    EXPECT_EQ(rig.cd.lngFfSeconds, 9);
    EXPECT_THAT(rig.sent(), IsEmpty());
}

} // namespace
