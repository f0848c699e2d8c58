#include "EventLoopWait.h"
#include "MprisBusRig.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace mprisbus;

// The remote published on a private bus, called from a second connection as
// the desktop's media controls would call it.
struct CallsRig : MprisBusRig
{
    CallsRig() { EXPECT_TRUE(publish()); }
};

bool allAnswered(const std::vector<QDBusPendingCall>& calls)
{
    return std::all_of(calls.begin(), calls.end(), [](const QDBusPendingCall& call) {
        return call.isFinished() && !call.isError();
    });
}

TEST(MprisCalls, CallsAreCarriedOutInTheOrderTheyCame)
{
    CallsRig rig;
    std::vector<QDBusPendingCall> calls;
    std::vector<std::string> expected;
    for (int i = 0; i < 30; ++i) {
        const bool next = i % 3 != 0;
        calls.push_back(
            rig.send(PlayerInterface, next ? QStringLiteral("Next") : QStringLiteral("Previous")));
        expected.push_back(next ? "next" : "previous");
    }
    ASSERT_TRUE(waitUntil([&] { return allAnswered(calls); }));
    ASSERT_TRUE(waitUntil([&] { return rig.player.calls.size() == expected.size(); }));
    EXPECT_EQ(rig.player.calls, expected);
}

TEST(MprisCalls, NothingIsCarriedOutOnceQuitHasCome)
{
    CallsRig rig;
    std::vector<QDBusPendingCall> calls;
    for (int i = 0; i < 3; ++i)
        calls.push_back(rig.send(PlayerInterface, QStringLiteral("Next")));
    calls.push_back(rig.send(RootInterface, QStringLiteral("Quit")));
    for (const char* method : {"Play", "Next", "Stop"})
        calls.push_back(rig.send(PlayerInterface, QLatin1String(method)));
    calls.push_back(rig.send(RootInterface, QStringLiteral("Raise")));
    ASSERT_TRUE(waitUntil([&] { return allAnswered(calls); }));
    ASSERT_TRUE(waitUntil([&] {
        return std::count(rig.application.calls.begin(), rig.application.calls.end(), "quit") == 1;
    }));
    // Let anything still queued have its turn.
    QTest::qWait(100);
    EXPECT_EQ(rig.application.calls, std::vector<std::string>{"quit"});
    EXPECT_LE(rig.player.calls.size(), 3u);
    for (const std::string& call : rig.player.calls)
        EXPECT_EQ(call, "next");
}

TEST(MprisCalls, ChangesWithinOneTurnGoOutAsOneSignalWithTheLatestValues)
{
    CallsRig rig;
    rig.player.shown.canPlay = true;
    for (int i = 1; i <= 100; ++i) {
        rig.player.shown.volume = i / 100.0;
        rig.remote->changed(i % 2 ? MediaPlayerRemote::VolumeChanged
                                  : MediaPlayerRemote::CapabilitiesChanged);
    }
    ASSERT_TRUE(waitUntil([&] { return !rig.signals_.received.isEmpty(); }));
    QTest::qWait(100);
    ASSERT_EQ(rig.signals_.received.size(), 1);
    const QVariantMap changed =
        qdbus_cast<QVariantMap>(rig.signals_.received[0].arguments().value(1));
    EXPECT_DOUBLE_EQ(changed.value(QStringLiteral("Volume")).toDouble(), 1.0);
    EXPECT_TRUE(changed.value(QStringLiteral("CanPlay")).toBool());
}

TEST(MprisCalls, OpenUriTakesLocalFilesAndRefusesOtherSchemes)
{
    CallsRig rig;
    const auto openUri = [&](const char* uri) {
        return rig.call(PlayerInterface, QStringLiteral("OpenUri"), {QString::fromLatin1(uri)});
    };
    const QDBusMessage refused = openUri("https://example.org/album.cue");
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
    EXPECT_EQ(openUri("file:///music/an%20album.cue").type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitUntil([&] { return !rig.player.calls.empty(); }));
    EXPECT_EQ(rig.player.calls, std::vector<std::string>{"openDisc /music/an album.cue"});
}

} // namespace
