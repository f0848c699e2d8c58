#include "platform/linux/DesktopSleepInhibitor.h"

#include "platform/ProductName.h"
#include "platform/linux/BusObjects.h"
#include "platform/linux/LoginManagerProxy.h"
#include "platform/linux/PortalInhibitProxy.h"
#include "platform/linux/PortalRequestProxy.h"
#include "platform/linux/ScreenSaverProxy.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <optional>

namespace {

const QString Application = QLatin1String(ProductName);
const QString Reason = QStringLiteral("Playing an audio CD");
// The portal's flags: 4 suspending the machine, 8 the session going idle.
constexpr uint PortalSuspendAndIdle = 4 | 8;
// At the program's end the release is waited for, but not for long.
constexpr int EndTimeoutMs = 1000;
// Otherwise the bus's own time-out.
constexpr int DefaultTimeout = -1;

// The answer as the call's reply type has it; an answer of another type is
// no answer.
template <typename T> std::optional<T> answerOf(QDBusPendingCallWatcher* watcher)
{
    if (!watcher)
        return std::nullopt;
    const QDBusPendingReply<T> reply = *watcher;
    if (!reply.isValid())
        return std::nullopt;
    return reply.value();
}

} // namespace

DesktopSleepInhibitor::DesktopSleepInhibitor(QDBusConnection session,
                                             std::function<QDBusConnection()> system)
    : m_session(std::move(session)), m_connectSystem(std::move(system))
{
}

DesktopSleepInhibitor::~DesktopSleepInhibitor()
{
    release(true);
}

ScreenSaverProxy& DesktopSleepInhibitor::screenSaver()
{
    return madeOnce(m_screenSaver, busobject::ScreenSaver, m_session);
}

PortalInhibitProxy& DesktopSleepInhibitor::portal()
{
    return madeOnce(m_portal, busobject::Portal, m_session);
}

LoginManagerProxy& DesktopSleepInhibitor::login()
{
    return madeOnce(m_login, busobject::Login, systemBus());
}

const QDBusConnection& DesktopSleepInhibitor::systemBus()
{
    if (!m_system)
        m_system = m_connectSystem();
    return *m_system;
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
    const QDBusConnection& bus = step == Step::Login ? systemBus() : m_session;
    if (!bus.isConnected()) {
        answered(step, nullptr);
        return;
    }
    QDBusPendingCall call = [&]() -> QDBusPendingCall {
        switch (step) {
        case Step::ScreenSaver:
            return screenSaver().Inhibit(Application, Reason);
        case Step::Portal:
            return portal().Inhibit(QString(), PortalSuspendAndIdle,
                                    QVariantMap{{QStringLiteral("reason"), Reason}});
        case Step::Login:
            break;
        }
        return login().Inhibit(QStringLiteral("sleep:idle"), Application, Reason,
                               QStringLiteral("block"));
    }();
    m_asking = true;
    auto* watcher = new QDBusPendingCallWatcher(call, &m_answers);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_answers,
                     [this, step](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         answered(step, done);
                     });
}

void DesktopSleepInhibitor::answered(Step step, QDBusPendingCallWatcher* watcher)
{
    m_asking = false;
    bool ok = false;
    switch (step) {
    case Step::ScreenSaver:
        if (const auto cookie = answerOf<uint>(watcher)) {
            m_cookie = *cookie;
            m_held = Held::ScreenSaver;
            ok = true;
        }
        break;
    case Step::Portal:
        if (const auto request = answerOf<QDBusObjectPath>(watcher)) {
            m_request = request->path();
            m_requestOwner = watcher->reply().service();
            m_held = Held::Portal;
            ok = true;
        }
        break;
    case Step::Login:
        if (const auto lock = answerOf<QDBusUnixFileDescriptor>(watcher)) {
            m_lockFd = *lock;
            m_held = Held::Login;
            ok = true;
        }
        break;
    }
    if (!ok && m_wanted && step != Step::Login) {
        ask(step == Step::ScreenSaver ? Step::Portal : Step::Login);
        return;
    }
    if (!ok && step == Step::Login)
        m_noService = true;
    apply();
}

void DesktopSleepInhibitor::release(bool wait)
{
    if (m_held == Held::Nothing)
        return;
    if (m_held == Held::Login) {
        // logind holds the inhibition as long as this descriptor is open.
        m_lockFd = QDBusUnixFileDescriptor();
        m_held = Held::Nothing;
        return;
    }
    const int timeout = wait ? EndTimeoutMs : DefaultTimeout;
    QDBusPendingCall call = [&]() -> QDBusPendingCall {
        if (m_held == Held::ScreenSaver) {
            screenSaver().setTimeout(timeout);
            return screenSaver().UnInhibit(m_cookie);
        }
        // Made for the portal's unique name, Qt need not ask the bus daemon
        // who owns it, which it would, waiting, for the well-known name.
        PortalRequestProxy request(m_requestOwner, m_request, m_session);
        request.setTimeout(timeout);
        return request.Close();
    }();
    m_held = Held::Nothing;
    if (wait)
        call.waitForFinished();
}
