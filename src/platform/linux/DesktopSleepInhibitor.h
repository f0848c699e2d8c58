#pragma once

#include "platform/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class LoginManagerProxy;
class PortalInhibitProxy;
class QDBusPendingCallWatcher;
class ScreenSaverProxy;

// Holds off the screen saver and sleep through whichever desktop service
// answers first: the session bus's org.freedesktop.ScreenSaver, then the
// desktop portal's Inhibit, then logind on the system bus. The asks are
// asynchronous, so a slow or missing service never holds up the window;
// a release asked for while an ask is under way follows its answer. Each
// service's proxy is made when it is first asked, and kept. The system bus
// is connected to only when logind is first asked, since most desktops
// answer on the session bus and the connecting would otherwise hold up the
// program's start.
class DesktopSleepInhibitor : public SleepInhibitor
{
public:
    // system connects to the system bus; it is called once, when logind is
    // first asked.
    explicit DesktopSleepInhibitor(
        QDBusConnection session = QDBusConnection::sessionBus(),
        std::function<QDBusConnection()> system = &QDBusConnection::systemBus);
    ~DesktopSleepInhibitor() override;

    void setInhibited(bool inhibited) override;
    void releaseNow() override;

private:
    enum class Held
    {
        Nothing,
        ScreenSaver,
        Portal,
        Login
    };
    enum class Step
    {
        ScreenSaver,
        Portal,
        Login
    };

    void apply();
    void ask(Step step);
    void answered(Step step, QDBusPendingCallWatcher* watcher);
    void release(bool wait);
    ScreenSaverProxy& screenSaver();
    PortalInhibitProxy& portal();
    LoginManagerProxy& login();
    const QDBusConnection& systemBus();

    QObject m_answers; // receives the answers; gone with this object, so none comes late
    QDBusConnection m_session;
    std::function<QDBusConnection()> m_connectSystem;
    std::optional<QDBusConnection> m_system;
    std::unique_ptr<ScreenSaverProxy> m_screenSaver;
    std::unique_ptr<PortalInhibitProxy> m_portal;
    std::unique_ptr<LoginManagerProxy> m_login;
    bool m_wanted = false;
    bool m_asking = false;
    // No service answered the last ask; the next one waits for the next
    // time the inhibition is wanted anew, so a desktop without any service
    // sees three calls per play, not a stream of them.
    bool m_noService = false;
    Held m_held = Held::Nothing;
    uint m_cookie = 0;                // from the screen saver
    QString m_request;                // the portal's request object
    QString m_requestOwner;           // the portal that made it, by its unique name
    QDBusUnixFileDescriptor m_lockFd; // from logind: held while open
};
