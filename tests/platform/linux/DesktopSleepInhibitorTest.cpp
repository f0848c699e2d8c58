#include "platform/linux/DesktopSleepInhibitor.h"

#include "EventLoopWait.h"
#include "PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A stand-in org.freedesktop.ScreenSaver: records Inhibit and UnInhibit.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;

public Q_SLOTS:
    uint Inhibit(const QString& application, const QString& reason)
    {
        calls << QStringLiteral("Inhibit %1: %2").arg(application, reason);
        return 41 + static_cast<uint>(calls.size());
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

struct Rig
{
    PrivateSessionBus bus;
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    QDBusConnection service = bus.connect(QStringLiteral("service"));
    // No system bus: logind is not there to answer.
    DesktopSleepInhibitor inhibitor{program, QDBusConnection(QString())};
    FakeScreenSaver screenSaver;

    void startService()
    {
        service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                               QDBusConnection::ExportAllSlots);
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }
};

TEST(DesktopSleepInhibitor, TakenWhilePlayingAndGivenBackOnce)
{
    Rig rig;
    rig.startService();
    rig.inhibitor.setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return rig.screenSaver.calls.size() == 1; }))
        << rig.screenSaver.calls.join(", ").toStdString();
    EXPECT_EQ(rig.screenSaver.calls[0], "Inhibit Quillbay: Playing an audio CD");
    // Asked again at every status update while playing: nothing more is sent.
    for (int i = 0; i < 5; ++i)
        rig.inhibitor.setInhibited(true);
    rig.inhibitor.setInhibited(false);
    rig.inhibitor.setInhibited(false);
    ASSERT_TRUE(waitUntil([&] { return rig.screenSaver.calls.size() == 2; }))
        << rig.screenSaver.calls.join(", ").toStdString();
    EXPECT_EQ(rig.screenSaver.calls[1], "UnInhibit 42");

    // The program's end gives it back before going on.
    rig.inhibitor.setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return rig.screenSaver.calls.size() == 3; }))
        << rig.screenSaver.calls.join(", ").toStdString();
    rig.inhibitor.releaseNow();
    QTest::qWait(50);
    EXPECT_EQ(rig.screenSaver.calls.last(), "UnInhibit 44");
}

TEST(DesktopSleepInhibitor, ARevokedWishWhileAskingIsGivenBackWhenTheAnswerComes)
{
    Rig rig;
    rig.startService();
    rig.inhibitor.setInhibited(true);
    rig.inhibitor.setInhibited(false); // before the service has answered
    ASSERT_TRUE(waitUntil([&] { return rig.screenSaver.calls.size() == 2; }))
        << rig.screenSaver.calls.join(", ").toStdString();
    EXPECT_EQ(rig.screenSaver.calls[1], "UnInhibit 42");
}

TEST(DesktopSleepInhibitor, WithoutAnyServiceItStopsAskingUntilTheNextPlay)
{
    Rig rig;
    rig.inhibitor.setInhibited(true);
    // Every service has failed to answer; none is asked again while the
    // disc goes on playing, even once one appears.
    QTest::qWait(300);
    rig.startService();
    for (int i = 0; i < 5; ++i) {
        rig.inhibitor.setInhibited(true);
        QTest::qWait(20);
    }
    EXPECT_TRUE(rig.screenSaver.calls.isEmpty());
    // The next play asks again.
    rig.inhibitor.setInhibited(false);
    rig.inhibitor.setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return rig.screenSaver.calls.size() == 1; }))
        << rig.screenSaver.calls.join(", ").toStdString();
}

} // namespace

#include "DesktopSleepInhibitorTest.moc"
