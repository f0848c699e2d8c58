/*
 * Calls the MPRIS player's methods and compares the drive commands, properties and change signals
 * with what the CD pane's own buttons cause. A pane is built around a fake drive and a fake clock;
 * readDisc loads the disc, standAt places it, and tick lets the pane see the new state. A method
 * counts as ignored when sent() is empty afterwards, so leftovers must be read away before the
 * call under test. The later tests follow metadata, signals and the sleep inhibitor through whole
 * sequences.
 */
#include "CdPane.h"
#include "FakeMediaPlayerApplication.h"
#include "platform/linux/MprisMediaPlayer.h"

#include <QApplication>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

// MPRIS gives positions, offsets and lengths in microseconds.
constexpr qlonglong Second = 1000000;

// The CD pane with the MPRIS player interface over it, as the bus would call it.
struct MprisPane : CdPane
{
    using CdPane::CdPane;

    // Returns the commands added since the last call and moves the mark to the end, so each
    // command is handed out once. The drive's own list stays whole.
    std::vector<std::string> sent()
    {
        std::vector<std::string> result(drive.commands.begin() + seen, drive.commands.end());
        seen = drive.commands.size();
        return result;
    }
    // The drive stands at the given place, playing or not, and one tick saw it.
    void standAt(const std::string& where, bool playing)
    {
        // Moves the drive directly, without the pane's buttons, so the pane learns of the new
        // place only through the tick. The closing sent() then drops what the set-up left behind.
        drive.run((playing ? "play cd from " : "seek cd to ") + where);
        tick();
        sent();
    }
    QVariantMap metadata() const { return player.metadata(); }

    FakeMediaPlayerApplication application;
    // Needs the panel from the base class and the application above, so it has to be declared
    // after the application.
    MprisMediaPlayer player{panel.mediaControls(), application};
    std::size_t seen = 0;
};

using Method = std::function<void(MprisMediaPlayer&)>;

struct MirrorCase
{
    const char* name;
    bool playing;
    Method method;
    // Points to a member of MainControls and not to one button, so the same case can be applied to
    // either pane.
    QPushButton* MainControls::*button;
};

// Two panes are brought to the same state, then one gets a mouse click and the other the method
// call. Commands, playback status and time display must agree. Seek by 5 seconds matches one press
// of fast forward or rewind, and SetPosition to 35 seconds is the same move because the disc
// stands at 30.
TEST(MprisPlayer, EachMethodSendsWhatItsButtonSends)
{
    const QDBusObjectPath track2(QStringLiteral("/io/github/quillbay/Quillbay/Track/2"));
    const std::vector<MirrorCase> cases{
        {"Play", false, [](auto& p) { p.Play(); }, &MainControls::play},
        {"PlayPause stopped", false, [](auto& p) { p.PlayPause(); }, &MainControls::play},
        {"Pause", true, [](auto& p) { p.Pause(); }, &MainControls::pause},
        {"PlayPause playing", true, [](auto& p) { p.PlayPause(); }, &MainControls::pause},
        {"Stop", true, [](auto& p) { p.Stop(); }, &MainControls::stopbtn},
        {"Next", true, [](auto& p) { p.Next(); }, &MainControls::ftrack},
        {"Next stopped", false, [](auto& p) { p.Next(); }, &MainControls::ftrack},
        {"Previous", true, [](auto& p) { p.Previous(); }, &MainControls::btrack},
        {"Seek forward", true, [](auto& p) { p.Seek(5 * Second); }, &MainControls::ff},
        {"Seek back", true, [](auto& p) { p.Seek(-5 * Second); }, &MainControls::rew},
        {"SetPosition", true, [=](auto& p) { p.SetPosition(track2, 35 * Second); },
         &MainControls::ff},
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        MprisPane clicked;
        MprisPane called;
        for (MprisPane* p : {&clicked, &called}) {
            p->readDisc();
            p->standAt("2:0:30", c.playing);
        }
        QTest::mouseClick(clicked.controls.*c.button, Qt::LeftButton);
        c.method(called.player);
        const std::vector<std::string> expected = clicked.sent();
        // Two empty lists would compare equal, so a button that does nothing has to fail here.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(called.sent(), expected);
        EXPECT_EQ(called.player.playbackStatus(), clicked.player.playbackStatus());
        EXPECT_EQ(called.controls.timeWindow->text(), clicked.controls.timeWindow->text());
    }
}

TEST(MprisPlayer, RequestsNoButtonWouldCarryOutDoNothing)
{
    // The pause button resumes a paused disc; Pause must not.
    {
        // Has a scope and pane of its own, since this case needs a paused disc and the cases below
        // a stopped one.
        MprisPane p;
        p.readDisc();
        p.standAt("2:0:30", true);
        p.player.Pause();
        ASSERT_EQ(p.player.playbackStatus(), "Paused");
        p.sent();
        p.player.Pause();
        EXPECT_TRUE(p.sent().empty()) << "Pause while paused";
        EXPECT_EQ(p.player.playbackStatus(), "Paused");
    }

    // One pane serves all the cases, because none of them may change its state. Track 2 lasts 185
    // seconds, so 186 lies past its end, and a third of a second is too little for a move in whole
    // seconds. A SetPosition that names track 1 is out of date while track 2 is current.
    MprisPane p;
    p.readDisc();
    p.standAt("2:0:30", false);
    const std::vector<std::pair<const char*, Method>> cases{
        {"Pause while stopped", [](auto& a) { a.Pause(); }},
        {"Seek less than half a second", [](auto& a) { a.Seek(Second / 3); }},
        {"SetPosition on another track",
         [](auto& a) {
             a.SetPosition(QDBusObjectPath(QStringLiteral("/io/github/quillbay/Quillbay/Track/1")),
                           10 * Second);
         }},
        {"SetPosition past the track's end",
         [](auto& a) {
             a.SetPosition(QDBusObjectPath(QStringLiteral("/io/github/quillbay/Quillbay/Track/2")),
                           186 * Second);
         }},
        {"SetPosition before its start",
         [](auto& a) {
             a.SetPosition(QDBusObjectPath(QStringLiteral("/io/github/quillbay/Quillbay/Track/2")),
                           -Second);
         }},
        {"OpenUri of no local file", [](auto& a) { a.OpenUri(QStringLiteral("http://x/a.cue")); }},
    };
    for (const auto& [name, method] : cases) {
        method(p.player);
        EXPECT_TRUE(p.sent().empty()) << name;
    }
}

// Both limits belong to the track: 0 and exactly 185 seconds move the disc, while one microsecond
// outside either limit is ignored. Each case gets a new pane, because a move would change the
// starting place of the next one.
TEST(MprisPlayer, SetPositionTakesBothEndsOfTheTrackAndNothingBeyond)
{
    const QDBusObjectPath track2(QStringLiteral("/io/github/quillbay/Quillbay/Track/2"));
    const struct
    {
        qint64 position;
        bool moves;
    } cases[]{{0, true}, {-1, false}, {185 * Second, true}, {185 * Second + 1, false}};
    for (const auto& c : cases) {
        MprisPane p;
        p.readDisc();
        p.standAt("2:0:30", true);
        p.player.SetPosition(track2, c.position);
        EXPECT_EQ(!p.sent().empty(), c.moves) << c.position;
    }
}

// Shared by the two tests that expect these calls to be ignored. The names serve only to tell
// which method broke the rule.
const std::vector<std::pair<const char*, Method>> everyMethod{
    {"Play", [](auto& p) { p.Play(); }},
    {"Pause", [](auto& p) { p.Pause(); }},
    {"PlayPause", [](auto& p) { p.PlayPause(); }},
    {"Stop", [](auto& p) { p.Stop(); }},
    {"Next", [](auto& p) { p.Next(); }},
    {"Previous", [](auto& p) { p.Previous(); }},
    {"Seek", [](auto& p) { p.Seek(10 * Second); }},
    {"SetPosition",
     [](auto& p) {
         p.SetPosition(QDBusObjectPath(QStringLiteral("/io/github/quillbay/Quillbay/Track/1")),
                       10 * Second);
     }},
};

TEST(MprisPlayer, NothingHappensWhileTheButtonsAreDisabled)
{
    // No disc has been read, so the pane still has its buttons disabled.
    MprisPane p;
    for (const auto& [name, method] : everyMethod) {
        method(p.player);
        EXPECT_TRUE(p.sent().empty()) << name;
    }
}

TEST(MprisPlayer, NothingHappensWhileAHandlersBoxIsOpen)
{
    MprisPane p;
    p.readDisc();
    p.standAt("2:0:30", true);
    // The stop button's failure box stands open while the methods arrive.
    p.drive.failing.insert("stop cd wait");
    std::vector<std::pair<const char*, long>> sentDuringBox;
    // Runs inside the stop handler, while its box is open. Counting the drive's commands before
    // and after each call leaves out those that the stop button itself has sent. The counts are
    // kept and checked after the click.
    p.dialogs.onMessage = [&] {
        for (const auto& [name, method] : everyMethod) {
            const std::size_t before = p.drive.commands.size();
            method(p.player);
            sentDuringBox.emplace_back(name, p.drive.commands.size() - before);
        }
    };
    QTest::mouseClick(p.controls.stopbtn, Qt::LeftButton);
    // Shows that the box opened exactly once. Without this, a box that never opened would leave
    // the list empty and the loop below would pass without checking anything.
    ASSERT_EQ(sentDuringBox.size(), everyMethod.size());
    for (const auto& [name, count] : sentDuringBox)
        EXPECT_EQ(count, 0) << name;

    // Any other modal box keeps the buttons from being pressed as well.
    p.standAt("2:0:30", true);
    // show() returns at once, where exec() would wait for the user, so the calls below run while
    // the box is up. The dialog is declared after the pane and so destroyed before its parent
    // window, which therefore does not try to delete it.
    QDialog box(&p.window);
    box.setModal(true);
    box.show();
    ASSERT_TRUE(QApplication::activeModalWidget());
    for (const auto& [name, method] : everyMethod) {
        method(p.player);
        EXPECT_TRUE(p.sent().empty()) << name;
    }
}

// The D-Bus type a metadata value goes out as.
std::string signature(const QVariantMap& metadata, const char* key)
{
    return QDBusMetaType::typeToSignature(metadata.value(key).metaType());
}

// Keys for unknown names are left out altogether and not sent as empty strings. Only the first two
// tracks are named here, so track 3 has its number but no title.
TEST(MprisPlayer, MetadataWithAndWithoutNames)
{
    // Without a disc there is no track, and no track number or length.
    {
        MprisPane empty;
        const QVariantMap m = empty.metadata();
        EXPECT_EQ(m.keys(), QStringList{"mpris:trackid"});
    }

    MprisPane plain;
    plain.readDisc();
    QVariantMap m = plain.metadata();
    EXPECT_EQ(qvariant_cast<QDBusObjectPath>(m.value("mpris:trackid")).path(),
              "/io/github/quillbay/Quillbay/Track/1");
    EXPECT_EQ(m.value("xesam:trackNumber").toInt(), 1);
    EXPECT_EQ(m.value("mpris:length").toLongLong(), 200 * Second);
    for (const char* name : {"xesam:title", "xesam:artist", "xesam:album", "xesam:albumArtist"})
        EXPECT_FALSE(m.contains(name)) << name;

    MprisPane named;
    named.drive.name({"Lieder", "Ensemble"}, {{"Morgen", "Sopran"}, {"Abend", ""}});
    named.readDisc();
    m = named.metadata();
    EXPECT_EQ(m.value("xesam:title").toString(), "Morgen");
    EXPECT_EQ(m.value("xesam:artist").toStringList(), QStringList{"Sopran"});
    EXPECT_EQ(m.value("xesam:album").toString(), "Lieder");
    EXPECT_EQ(m.value("xesam:albumArtist").toStringList(), QStringList{"Ensemble"});
    // Artists are lists of strings on the bus, titles plain strings.
    EXPECT_EQ(signature(m, "xesam:artist"), "as");
    EXPECT_EQ(signature(m, "xesam:albumArtist"), "as");
    EXPECT_EQ(signature(m, "xesam:title"), "s");
    EXPECT_EQ(signature(m, "xesam:album"), "s");
    EXPECT_EQ(signature(m, "xesam:trackNumber"), "i");
    EXPECT_EQ(signature(m, "mpris:length"), "x");
    EXPECT_EQ(signature(m, "mpris:trackid"), "o");
    // The metadata is read again without a tick, since Next brings the pane up to date itself.
    named.player.Next();
    m = named.metadata();
    EXPECT_EQ(m.value("xesam:trackNumber").toInt(), 2);
    EXPECT_EQ(m.value("mpris:length").toLongLong(), 185 * Second);
    EXPECT_EQ(m.value("xesam:title").toString(), "Abend");
    // A track without a performer of its own is the disc's performer's.
    EXPECT_EQ(m.value("xesam:artist").toStringList(), QStringList{"Ensemble"});

    named.player.Next();
    m = named.metadata();
    EXPECT_EQ(m.value("xesam:trackNumber").toInt(), 3);
    EXPECT_FALSE(m.contains("xesam:title"));
}

// Follows one pane from the empty drive to the open door. Property changes arrive as bit flags,
// one entry for each notice, while jumps in position are reported separately in seeks. The lists
// are cleared or compared in full between steps, so a notice too many fails as well as a missing
// one.
TEST(MprisPlayer, PropertiesAndSignalsFollowTheStatusUpdate)
{
    using Remote = MediaPlayerRemote;
    MprisPane p;
    EXPECT_EQ(p.player.playbackStatus(), "Stopped");
    EXPECT_FALSE(p.player.canPlay());
    // Before the first update there is no track, and the track id says so.
    EXPECT_EQ(qvariant_cast<QDBusObjectPath>(p.metadata().value("mpris:trackid")).path(),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    p.readDisc();
    EXPECT_EQ(p.player.playbackStatus(), "Stopped");
    for (bool can : {p.player.canPlay(), p.player.canPause(), p.player.canGoNext(),
                     p.player.canGoPrevious(), p.player.canSeek(), p.player.canControl()})
        EXPECT_TRUE(can);
    ASSERT_FALSE(p.remote.changes.empty());
    EXPECT_TRUE(p.remote.changes.back() & Remote::MetadataChanged);
    EXPECT_TRUE(p.remote.changes.back() & Remote::CapabilitiesChanged);

    // Idle ticks change nothing and say nothing.
    p.remote.changes.clear();
    for (int i = 0; i < 3; ++i)
        p.tick();
    EXPECT_TRUE(p.remote.changes.empty());
    EXPECT_TRUE(p.remote.seeks.empty());

    p.player.Play();
    EXPECT_EQ(p.player.playbackStatus(), "Playing");
    // Equality with a single flag shows that starting playback sends one notice, and that neither
    // metadata nor capabilities are reported along with it.
    EXPECT_EQ(p.remote.changes, std::vector<int>{Remote::PlaybackChanged});

    // A position that moves on with the clock is no change.
    p.remote.changes.clear();
    for (int second = 1; second <= 5; ++second) {
        // Drive and clock move on by the same second, so that the new position is the one to be
        // expected from the time that has passed.
        p.drive.advance(1);
        p.clock.current = p.clock.current.addSecs(1);
        p.tick();
    }
    EXPECT_EQ(p.player.position(), 5 * Second);
    EXPECT_TRUE(p.remote.changes.empty());
    EXPECT_TRUE(p.remote.seeks.empty());

    // A jump is: from the desktop, from a button, or from anywhere else.
    p.player.Seek(30 * Second);
    EXPECT_EQ(p.player.position(), 35 * Second);
    EXPECT_EQ(p.remote.seeks, std::vector<qint64>{35 * Second});
    // Playback going on after the jump is no jump again.
    for (int second = 1; second <= 2; ++second) {
        p.drive.advance(1);
        p.clock.current = p.clock.current.addSecs(1);
        p.tick();
    }
    EXPECT_EQ(p.remote.seeks, std::vector<qint64>{35 * Second});
    QTest::mouseClick(p.controls.rew, Qt::LeftButton);
    // The disc was at 35 and played on for 2 seconds, so the rewind by 5 starts from 37 and lands
    // on 32.
    EXPECT_EQ(p.remote.seeks, (std::vector<qint64>{35 * Second, 32 * Second}));
    // Moves the drive behind the pane's back, so the jump can be noticed only at the next tick.
    // Two minutes into track 1 are 120 seconds.
    p.drive.run("play cd from 1:2:0");
    p.tick();
    EXPECT_EQ(p.remote.seeks.back(), 120 * Second);
    EXPECT_TRUE(p.remote.changes.empty());

    p.player.Next();
    // Going to another track while playing changes the metadata only; status and capabilities stay
    // the same and are not announced.
    EXPECT_EQ(p.remote.changes, std::vector<int>{Remote::MetadataChanged});
    p.player.Pause();
    EXPECT_EQ(p.player.playbackStatus(), "Paused");
    EXPECT_EQ(p.remote.changes.back(), Remote::PlaybackChanged);
    // The disc is paused and not stopped, so this resumes it.
    p.player.PlayPause();
    EXPECT_EQ(p.player.playbackStatus(), "Playing");

    // The door opens: nothing to play, no track.
    p.remote.changes.clear();
    QTest::mouseClick(p.controls.eject, Qt::LeftButton);
    EXPECT_EQ(p.player.playbackStatus(), "Stopped");
    EXPECT_EQ(qvariant_cast<QDBusObjectPath>(p.metadata().value("mpris:trackid")).path(),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_EQ(p.metadata().keys(), QStringList{"mpris:trackid"});
    EXPECT_FALSE(p.player.canPlay());
    EXPECT_FALSE(p.player.canSeek());
    // Opening the door changes three things at once, and they must arrive as one notice with the
    // flags combined, not as three.
    EXPECT_EQ(p.remote.changes, std::vector<int>{Remote::PlaybackChanged | Remote::MetadataChanged |
                                                 Remote::CapabilitiesChanged});
}

// Each inhibit must be matched by one release, whichever way playback ends: by Pause, by Stop, at
// the end of the disc or by opening the door. Reading the disc alone must not keep the desktop
// awake.
TEST(MprisPlayer, TheDesktopStaysAwakeOnlyWhileTheDiscPlays)
{
    MprisPane p({3, 4});
    p.readDisc();
    EXPECT_TRUE(p.sleep.calls.empty());
    p.player.Play();
    p.player.Pause();
    p.player.Play();
    p.player.Stop();
    p.player.Play();
    // Played to the end of the disc.
    p.drive.advance(10);
    p.tick();
    EXPECT_EQ(p.cd.intPlaying, false);
    p.player.Play();
    QTest::mouseClick(p.controls.eject, Qt::LeftButton);
    // Four starts and four ends give eight calls in strict turn. A second inhibit without a
    // release between them would break the sequence.
    EXPECT_EQ(p.sleep.calls,
              (std::vector<std::string>{"inhibit", "release", "inhibit", "release", "inhibit",
                                        "release", "inhibit", "release"}));
}

} // namespace
