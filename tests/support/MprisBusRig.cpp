#include "MprisBusRig.h"

#include "EventLoopWait.h"

#include <QDBusConnectionInterface>
#include <QDBusVariant>

MprisBusRig::MprisBusRig()
{
    using namespace mprisbus;
    desktop.connect(QString(), Path, Properties, QStringLiteral("PropertiesChanged"), &signals_,
                    SLOT(record(QDBusMessage)));
    desktop.connect(QString(), Path, PlayerInterface, QStringLiteral("Seeked"), &signals_,
                    SLOT(record(QDBusMessage)));
    PrivateSessionBus::settle(desktop);
}

bool MprisBusRig::publish()
{
    remote = std::make_unique<MprisRemote>(program);
    remote->publish(player, application);
    // The name is asked for without waiting for the answer; calls to the
    // player go once it holds a name (its own, or the instance name after
    // the daemon's first answer).
    return waitUntil([this] {
        for (const QString& name : playerNames())
            if (desktop.interface()->serviceOwner(name).value() == program.baseService())
                return true;
        return false;
    });
}

QStringList MprisBusRig::playerNames()
{
    QStringList names;
    for (const QString& name : desktop.interface()->registeredServiceNames().value())
        if (name.startsWith(QLatin1String("org.mpris.MediaPlayer2.")))
            names << name;
    return names;
}

QDBusPendingCall MprisBusRig::send(const QString& interface, const QString& method)
{
    return desktop.asyncCall(
        QDBusMessage::createMethodCall(mprisbus::Service, mprisbus::Path, interface, method));
}

QDBusMessage MprisBusRig::call(const QString& interface, const QString& method,
                               const QVariantList& args)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(mprisbus::Service, mprisbus::Path, interface, method);
    message.setArguments(args);
    return desktop.call(message, QDBus::BlockWithGui, 10000);
}

QVariant MprisBusRig::property(const QString& name)
{
    const QDBusMessage reply =
        call(mprisbus::Properties, QStringLiteral("Get"), {mprisbus::PlayerInterface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
}
