#include "platform/linux/MprisRemote.h"

#include "platform/linux/MprisAdaptors.h"

#include <QCoreApplication>
#include <QDBusMessage>

namespace {

const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString ServiceName = QStringLiteral("org.mpris.MediaPlayer2.quillbay");

} // namespace

MprisRemote::MprisRemote(QDBusConnection bus) : m_bus(std::move(bus)) {}

MprisRemote::~MprisRemote()
{
    if (m_object) {
        m_bus.unregisterObject(ObjectPath);
        m_bus.unregisterService(ServiceName);
    }
}

void MprisRemote::publish(MediaPlayerCommands& player, MediaPlayerApplication& application)
{
    if (m_object || !m_bus.isConnected())
        return;
    m_object = std::make_unique<QObject>();
    new MprisRootAdaptor(m_object.get(), application, m_bus);
    m_player = new MprisPlayerAdaptor(m_object.get(), player);
    m_bus.registerObject(ObjectPath, m_object.get(), QDBusConnection::ExportAdaptors);
    // Another player of this name (another user's session sharing the bus)
    // leaves this one the instance name MPRIS provides for the case.
    if (!m_bus.registerService(ServiceName))
        m_bus.registerService(ServiceName + QStringLiteral(".instance") +
                              QString::number(QCoreApplication::applicationPid()));
}

void MprisRemote::changed(int changes)
{
    if (!m_player)
        return;
    QStringList names;
    if (changes & PlaybackChanged)
        names << QStringLiteral("PlaybackStatus");
    if (changes & MetadataChanged)
        names << QStringLiteral("Metadata");
    if (changes & CapabilitiesChanged)
        names << QStringLiteral("CanPlay") << QStringLiteral("CanPause")
              << QStringLiteral("CanGoNext") << QStringLiteral("CanGoPrevious")
              << QStringLiteral("CanSeek");
    if (names.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << PlayerInterface << m_player->properties(names) << QStringList();
    m_bus.send(signal);
}

void MprisRemote::seeked(qint64 positionMicroseconds)
{
    if (m_player)
        emit m_player->Seeked(positionMicroseconds);
}
