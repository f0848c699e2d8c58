#include "platform/linux/MprisRemote.h"

#include "EventLoopWait.h"
#include "MprisBusRig.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <gtest/gtest.h>

namespace {

using namespace mprisbus;

constexpr qlonglong Second = 1000000;

// A disc in the drive, playing track 2 of 3 at half a minute, with names.
MediaPlayerStatus playingTrack2()
{
    MediaPlayerStatus s;
    s.playback = MediaPlayerStatus::Playback::Playing;
    s.track = 2;
    s.trackId = QStringLiteral("/io/github/quillbay/Quillbay/Track/2");
    s.lengthMicroseconds = 185 * Second;
    s.positionMicroseconds = 30 * Second;
    s.title = QStringLiteral("Abend");
    s.artist = QStringLiteral("Sopran");
    s.album = QStringLiteral("Lieder");
    s.albumArtist = QStringLiteral("Ensemble");
    s.canPlay = s.canPause = s.canGoNext = s.canGoPrevious = s.canSeek = true;
    return s;
}

// The door is open: nothing to play or seek in.
MediaPlayerStatus noDisc()
{
    MediaPlayerStatus s;
    s.trackId = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    return s;
}

// The remote on a private bus, with a disc playing.
struct Rig : MprisBusRig
{
    Rig() { player.shown = playingTrack2(); }
};

// The changed properties of a PropertiesChanged signal, by name.
QVariantMap changedProperties(const QDBusMessage& signal)
{
    return qdbus_cast<QVariantMap>(signal.arguments().value(1));
}

TEST(MprisRemote, OwnsOneNameOnTheBus)
{
    // With the name free the player takes it; where another player holds it,
    // the player takes the instance name MPRIS provides instead, and only it.
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "name taken" : "name free");
        Rig rig;
        QDBusConnection other = rig.bus.connect(QStringLiteral("other"));
        if (taken) {
            ASSERT_TRUE(other.registerService(Service));
        }
        ASSERT_TRUE(rig.publish());
        const QString own =
            taken ? Service + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid())
                  : Service;
        QStringList expected{Service};
        if (taken)
            expected << own;
        QStringList names = rig.playerNames();
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
        EXPECT_EQ(rig.desktop.interface()->serviceOwner(own).value(), rig.program.baseService());
    }
}

TEST(MprisRemote, MethodsAndPropertiesReachThePlayerOverTheBus)
{
    Rig rig;
    ASSERT_TRUE(rig.publish());
    const QDBusObjectPath track2(QStringLiteral("/io/github/quillbay/Quillbay/Track/2"));
    const struct
    {
        const char* method;
        QVariantList args;
        std::string call;
    } cases[]{
        {"Play", {}, "play"},
        {"Pause", {}, "pause"},
        {"PlayPause", {}, "playPause"},
        {"Stop", {}, "stop"},
        {"Next", {}, "next"},
        {"Previous", {}, "previous"},
        {"Seek", {qlonglong{-5 * Second}}, "seek -5000000"},
        {"SetPosition",
         {QVariant::fromValue(track2), qlonglong{40 * Second}},
         "setPosition /io/github/quillbay/Quillbay/Track/2 40000000"},
        {"OpenUri", {QStringLiteral("file:///tmp/disc.cue")}, "openDisc /tmp/disc.cue"},
    };
    for (const auto& c : cases) {
        rig.player.calls.clear();
        const QDBusMessage reply = rig.call(PlayerInterface, QLatin1String(c.method), c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << c.method << ": " << reply.errorMessage().toStdString();
        // The call is answered at once and carried out in a later turn.
        EXPECT_TRUE(waitUntil([&] { return !rig.player.calls.empty(); })) << c.method;
        EXPECT_EQ(rig.player.calls, std::vector<std::string>{c.call}) << c.method;
    }

    EXPECT_EQ(
        rig.call(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"), {}).type(),
        QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitUntil([&] { return !rig.application.calls.empty(); }));
    EXPECT_EQ(rig.application.calls, std::vector<std::string>{"raise"});

    EXPECT_EQ(rig.property(QStringLiteral("PlaybackStatus")).toString(), "Playing");
    EXPECT_EQ(rig.property(QStringLiteral("Position")).toLongLong(), 30 * Second);
    // Metadata as the bus carries it: artists arrive as lists of strings.
    const QVariantMap metadata = qdbus_cast<QVariantMap>(rig.property(QStringLiteral("Metadata")));
    EXPECT_EQ(metadata.value("xesam:artist").metaType(), QMetaType::fromType<QStringList>());
    EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"Sopran"});
    EXPECT_EQ(metadata.value("xesam:albumArtist").metaType(), QMetaType::fromType<QStringList>());
    EXPECT_EQ(metadata.value("xesam:title").metaType(), QMetaType::fromType<QString>());
    EXPECT_EQ(metadata.value("xesam:trackNumber").toInt(), 2);
}

// MPRIS has Rate writable and lets a player ignore rates it cannot play.
TEST(MprisRemote, ARateSetOnTheBusIsTakenAndTheRateStaysOne)
{
    Rig rig;
    ASSERT_TRUE(rig.publish());
    const QDBusMessage reply =
        rig.call(Properties, QStringLiteral("Set"),
                 {PlayerInterface, QStringLiteral("Rate"), QVariant::fromValue(QDBusVariant(2.0))});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_DOUBLE_EQ(rig.property(QStringLiteral("Rate")).toDouble(), 1.0);
    EXPECT_TRUE(rig.player.calls.empty());
}

TEST(MprisRemote, EachChangeSendsItsPropertiesWithTheirNewValues)
{
    using Remote = MediaPlayerRemote;
    const struct
    {
        const char* name;
        MediaPlayerStatus status;
        int changes;
        QVariantMap sent;
    } cases[]{
        {"playback", playingTrack2(), Remote::PlaybackChanged, {{"PlaybackStatus", "Playing"}}},
        {"capabilities after eject",
         noDisc(),
         Remote::CapabilitiesChanged,
         {{"CanPlay", false},
          {"CanPause", false},
          {"CanGoNext", false},
          {"CanGoPrevious", false},
          {"CanSeek", false}}},
        {"everything after eject",
         noDisc(),
         Remote::PlaybackChanged | Remote::MetadataChanged | Remote::CapabilitiesChanged,
         {{"PlaybackStatus", "Stopped"},
          {"CanPlay", false},
          {"CanPause", false},
          {"CanGoNext", false},
          {"CanGoPrevious", false},
          {"CanSeek", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ASSERT_TRUE(rig.publish());
        rig.player.shown = c.status;
        rig.remote->changed(c.changes);
        ASSERT_TRUE(waitUntil([&] { return !rig.signals_.received.isEmpty(); }));
        const QDBusMessage signal = rig.signals_.received.constFirst();
        EXPECT_EQ(signal.member(), "PropertiesChanged");
        EXPECT_EQ(signal.arguments().value(0).toString(), PlayerInterface);
        QVariantMap sent = changedProperties(signal);
        // Metadata is a map of its own; its track id tells which track it is.
        if (c.changes & Remote::MetadataChanged) {
            const QVariantMap metadata = qdbus_cast<QVariantMap>(sent.take("Metadata"));
            EXPECT_EQ(qvariant_cast<QDBusObjectPath>(metadata.value("mpris:trackid")).path(),
                      c.status.trackId);
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_TRUE(qdbus_cast<QStringList>(signal.arguments().value(2)).isEmpty());
    }
}

TEST(MprisRemote, AJumpIsSignalledWithTheNewPositionAndNoChangeSendsNothing)
{
    Rig rig;
    ASSERT_TRUE(rig.publish());
    // Nothing changed: nothing goes out. The Seeked after it shows that the
    // watcher would have heard anything sent before.
    rig.remote->changed(0);
    rig.remote->seeked(35 * Second);
    ASSERT_TRUE(waitUntil([&] { return !rig.signals_.received.isEmpty(); }));
    ASSERT_EQ(rig.signals_.received.size(), 1);
    const QDBusMessage signal = rig.signals_.received.constFirst();
    EXPECT_EQ(signal.member(), "Seeked");
    EXPECT_EQ(signal.arguments().value(0).toLongLong(), 35 * Second);
}

} // namespace
