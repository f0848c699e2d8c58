#include "platform/linux/DesktopSleepInhibitor.h"

#include "EventLoopWait.h"
#include "PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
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

// The request object a stand-in portal hands out; Close ends its inhibition.
class FakePortalRequest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    explicit FakePortalRequest(QStringList& calls) : m_calls(calls) {}

public Q_SLOTS:
    void Close() { m_calls << QStringLiteral("Close"); }

private:
    QStringList& m_calls;
};

// A stand-in org.freedesktop.portal.Inhibit: records each Inhibit's flags and
// reason, and answers with its one request object.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

public:
    static inline const QString RequestPath =
        QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/t");
    QStringList calls;
    FakePortalRequest request{calls};

public Q_SLOTS:
    QDBusObjectPath Inhibit(const QString& window, uint flags, const QVariantMap& options)
    {
        calls << QStringLiteral("Inhibit '%1' %2: %3")
                     .arg(window)
                     .arg(flags)
                     .arg(options.value(QStringLiteral("reason")).toString());
        return QDBusObjectPath(RequestPath);
    }
};

struct Rig
{
    PrivateSessionBus bus;
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    QDBusConnection service = bus.connect(QStringLiteral("service"));
    // No system bus: logind is not there to answer. Counts its openings.
    int systemBusOpenings = 0;
    DesktopSleepInhibitor inhibitor{program, [this] {
                                        ++systemBusOpenings;
                                        return QDBusConnection(QString());
                                    }};
    FakeScreenSaver screenSaver;

    void startService()
    {
        service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                               QDBusConnection::ExportAllSlots);
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }

    FakePortal portal;
    void startPortal()
    {
        service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                               QDBusConnection::ExportAllSlots);
        service.registerObject(FakePortal::RequestPath, &portal.request,
                               QDBusConnection::ExportAllSlots);
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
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
    // The screen saver answered: the system bus was never needed.
    EXPECT_EQ(rig.systemBusOpenings, 0);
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
    EXPECT_EQ(rig.systemBusOpenings, 0);
    rig.inhibitor.setInhibited(true);
    // Every service has failed to answer; none is asked again while the
    // disc goes on playing, even once one appears.
    QTest::qWait(300);
    // logind was asked last, on the system bus, connected to once for it.
    EXPECT_TRUE(waitUntil([&] { return rig.systemBusOpenings == 1; }));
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
    EXPECT_EQ(rig.systemBusOpenings, 1);
}

// Where no screen saver answers, the portal is asked: to hold off suspending
// (4) and the session going idle (8), and given back through its request.
TEST(DesktopSleepInhibitor, ThePortalHoldsOffSuspendAndIdleWhereNoScreenSaverAnswers)
{
    for (const bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd ? "released at the program's end" : "released after play");
        Rig rig;
        rig.startPortal();
        rig.inhibitor.setInhibited(true);
        ASSERT_TRUE(waitUntil([&] { return rig.portal.calls.size() == 1; }))
            << rig.portal.calls.join(", ").toStdString();
        EXPECT_EQ(rig.portal.calls[0], "Inhibit '' 12: Playing an audio CD");
        if (atTheEnd)
            rig.inhibitor.releaseNow();
        else
            rig.inhibitor.setInhibited(false);
        EXPECT_TRUE(waitUntil([&] { return rig.portal.calls.size() == 2; }));
        EXPECT_EQ(rig.portal.calls.last(), "Close");
        EXPECT_TRUE(rig.screenSaver.calls.isEmpty());
    }
}

} // namespace

#include "DesktopSleepInhibitorTest.moc"
