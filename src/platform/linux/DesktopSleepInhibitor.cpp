#include "platform/linux/DesktopSleepInhibitor.h"

#include "platform/ProductName.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString Application = QLatin1String(ProductName);
const QString Reason = QStringLiteral("Playing an audio CD");
// The portal's flags: 4 suspending the machine, 8 the session going idle.
constexpr uint PortalSuspendAndIdle = 4 | 8;
// At the program's end the release is waited for, but not for long.
constexpr int EndTimeoutMs = 1000;

} // namespace

DesktopSleepInhibitor::DesktopSleepInhibitor(QDBusConnection session, QDBusConnection system)
    : m_session(std::move(session)), m_system(std::move(system))
{
}

DesktopSleepInhibitor::~DesktopSleepInhibitor()
{
    release(true);
}

void DesktopSleepInhibitor::setInhibited(bool inhibited)
{
    if (!inhibited)
        m_noService = false;
    m_wanted = inhibited;
    apply();
}

void DesktopSleepInhibitor::releaseNow()
{
    m_wanted = false;
    release(true);
}

void DesktopSleepInhibitor::apply()
{
    if (m_asking)
        return; // the answer brings the state in line
    if (m_wanted && m_held == Held::Nothing && !m_noService)
        ask(Step::ScreenSaver);
    else if (!m_wanted && m_held != Held::Nothing)
        release(false);
}

void DesktopSleepInhibitor::ask(Step step)
{
    QDBusMessage call;
    QDBusConnection* bus = &m_session;
    switch (step) {
    case Step::ScreenSaver:
        call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                                              QStringLiteral("org.freedesktop.ScreenSaver"),
                                              QStringLiteral("Inhibit"));
        call << Application << Reason;
        break;
    case Step::Portal:
        call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                              QStringLiteral("/org/freedesktop/portal/desktop"),
                                              QStringLiteral("org.freedesktop.portal.Inhibit"),
                                              QStringLiteral("Inhibit"));
        call << QString() << PortalSuspendAndIdle
             << QVariantMap{{QStringLiteral("reason"), Reason}};
        break;
    case Step::Login:
        bus = &m_system;
        call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
        call << QStringLiteral("sleep:idle") << Application << Reason << QStringLiteral("block");
        break;
    }
    if (!bus->isConnected()) {
        answered(step, nullptr);
        return;
    }
    m_asking = true;
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(call), &m_answers);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_answers,
                     [this, step](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         answered(step, done);
                     });
}

void DesktopSleepInhibitor::answered(Step step, QDBusPendingCallWatcher* watcher)
{
    m_asking = false;
    const QDBusMessage reply = watcher ? watcher->reply() : QDBusMessage();
    const bool ok = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
    if (ok) {
        const QVariant value = reply.arguments().constFirst();
        switch (step) {
        case Step::ScreenSaver:
            m_cookie = value.toUInt();
            m_held = Held::ScreenSaver;
            break;
        case Step::Portal:
            m_request = qvariant_cast<QDBusObjectPath>(value).path();
            m_held = Held::Portal;
            break;
        case Step::Login:
            m_lockFd = qvariant_cast<QDBusUnixFileDescriptor>(value);
            m_held = Held::Login;
            break;
        }
    } else if (m_wanted && step != Step::Login) {
        ask(step == Step::ScreenSaver ? Step::Portal : Step::Login);
        return;
    } else if (step == Step::Login) {
        m_noService = true;
    }
    apply();
}

void DesktopSleepInhibitor::release(bool wait)
{
    QDBusMessage call;
    switch (m_held) {
    case Held::Nothing:
        return;
    case Held::ScreenSaver:
        call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                                              QStringLiteral("org.freedesktop.ScreenSaver"),
                                              QStringLiteral("UnInhibit"));
        call << m_cookie;
        break;
    case Held::Portal:
        call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), m_request,
            QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close"));
        break;
    case Held::Login:
        // logind holds the inhibition as long as this descriptor is open.
        m_lockFd = QDBusUnixFileDescriptor();
        m_held = Held::Nothing;
        return;
    }
    m_held = Held::Nothing;
    if (wait)
        m_session.call(call, QDBus::Block, EndTimeoutMs);
    else
        m_session.asyncCall(call);
}
