#include "CdPane.h"
#include "FakeMediaPlayerApplication.h"
#include "platform/linux/MprisMediaPlayer.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

constexpr qlonglong Second = 1000000;

// The CD pane (tracks of 200, 185 and 240 s) with the MPRIS player interface
// over it, called as the program's own code would call it.
struct Pane : CdPane
{
    Pane()
    {
        readDisc();
        remote.seeks.clear();
    }
    void standAt(const std::string& where, bool playing)
    {
        drive.run((playing ? "play cd from " : "seek cd to ") + where);
        tick();
        remote.seeks.clear();
    }
    std::string position() { return drive.run("status cd position"); }

    FakeMediaPlayerApplication application;
    MprisMediaPlayer player{panel.mediaControls(), application};
};

TEST(MprisRequests, SeekPastTheEndIsNextAndBeforeTheStartIsTheTracksStart)
{
    const struct
    {
        qlonglong offset;
        const char* lands;
    } cases[] = {
        {200 * Second, "03:00:00:00"}, // past the end of track 2 (185 s)
        {155 * Second, "03:00:00:00"}, // exactly at its end
        {154 * Second, "02:03:04:00"}, // its last second
        {-29 * Second, "02:00:01:00"}, // a second after its start
        {-30 * Second, "02:00:00:00"}, // its start
        {-31 * Second, "02:00:00:00"}, // before it: not into track 1
        {-500 * Second, "02:00:00:00"},
    };
    for (const bool playing : {true, false}) {
        for (const auto& c : cases) {
            Pane p;
            p.standAt("2:0:30", playing);
            p.player.Seek(c.offset);
            EXPECT_EQ(p.position(), c.lands) << c.offset / Second << " s, playing " << playing;
            EXPECT_EQ(p.drive.run("status cd mode"), playing ? "playing" : "stopped");
        }
    }
}

TEST(MprisRequests, PositionHasFramePrecisionAndMovesOnWhilePlaying)
{
    Pane p;
    p.standAt("2:0:30:40", false);
    EXPECT_EQ(p.player.position(), 30 * Second + 40 * Second / 75);
    p.clock.current = p.clock.current.addMSecs(250);
    EXPECT_EQ(p.player.position(), 30 * Second + 40 * Second / 75) << "stopped, it stays";

    p.standAt("2:0:30:40", true);
    p.clock.current = p.clock.current.addMSecs(250);
    EXPECT_EQ(p.player.position(), 30 * Second + 40 * Second / 75 + Second / 4);
    // Never past the track's end, however late the next update comes.
    p.clock.current = p.clock.current.addSecs(1000);
    EXPECT_EQ(p.player.position(), 185 * Second);
}

TEST(MprisRequests, ANewTrackEnteredPastItsStartIsSignalledWithItsOwnPosition)
{
    Pane p;
    p.standAt("2:3:2", true);
    QTest::mouseClick(p.controls.ff, Qt::LeftButton); // 5 s on: 2 s into track 3
    ASSERT_EQ(p.position().substr(0, 8), "03:00:02");
    ASSERT_EQ(p.remote.seeks.size(), 1u);
    EXPECT_EQ(p.remote.seeks[0], 2 * Second);
    ASSERT_FALSE(p.remote.changes.empty());
    EXPECT_TRUE(p.remote.changes.back() & MediaPlayerRemote::MetadataChanged);

    // At a track's start, as the next track button goes, is no jump.
    p.player.Next();
    EXPECT_EQ(p.position(), "01:00:00:00");
    EXPECT_EQ(p.remote.seeks.size(), 1u);
}

TEST(MprisRequests, OpenUriPlaysALocalImageFromTrackOne)
{
    Pane p;
    p.standAt("2:0:30", true);
    p.discs.onChange = [&] { p.drive.insertDisc({30, 40, 50, 60}); };
    p.player.OpenUri(QStringLiteral("file:///music/other%20album.cue"));
    EXPECT_EQ(p.discs.changes, std::vector<std::string>{"/music/other album.cue"});
    EXPECT_EQ(p.controls.totalplay->text(), "Tracks: 4  Total time: 03:00:00");
    EXPECT_EQ(p.position(), "01:00:00:00");
    EXPECT_EQ(p.player.playbackStatus(), "Playing");
    EXPECT_EQ(p.player.metadata().value("xesam:trackNumber").toInt(), 1);

    for (const char* uri : {"http://example.org/a.cue", "not a uri at all%", ""})
        p.player.OpenUri(QLatin1String(uri));
    EXPECT_EQ(p.discs.changes.size(), 1u);
}

} // namespace
