#include "platform/linux/MprisRemote.h"

#include "platform/linux/MprisAdaptors.h"
#include "platform/linux/MprisCallQueue.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>
#include <utility>

namespace {

const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString RootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString ServiceName = QStringLiteral("org.mpris.MediaPlayer2.quillbay");
// A second start waits this long for each answer of the running player.
constexpr int HandOverTimeoutMs = 5000;

} // namespace

MprisRemote::MprisRemote(QDBusConnection bus) : m_bus(std::move(bus))
{
    m_changesDue.setSingleShot(true);
    m_changesDue.setInterval(0);
    QObject::connect(&m_changesDue, &QTimer::timeout, [this] { sendChanges(); });
}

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
    m_calls = std::make_unique<MprisCallQueue>();
    m_object = std::make_unique<MprisObject>();
    new MprisRootAdaptor(m_object.get(), application, m_bus, m_calls.get());
    m_player = new MprisPlayerAdaptor(m_object.get(), player, m_calls.get());
    m_bus.registerObject(ObjectPath, m_object.get(), QDBusConnection::ExportAdaptors);
    // Another player of this name (another user's session sharing the bus)
    // leaves this one the instance name MPRIS provides for the case.
    if (!m_bus.registerService(ServiceName))
        m_bus.registerService(ServiceName + QStringLiteral(".instance") +
                              QString::number(QCoreApplication::applicationPid()));
}

void MprisRemote::changed(int changes)
{
    if (!m_player || changes == 0)
        return;
    m_changes |= changes;
    m_changesDue.start();
}

void MprisRemote::seeked(qint64 positionMicroseconds)
{
    if (!m_player)
        return;
    m_seekedTo = positionMicroseconds;
    m_changesDue.start();
}

void MprisRemote::sendChanges()
{
    const int changes = std::exchange(m_changes, 0);
    QStringList names;
    if (changes & PlaybackChanged)
        names << QStringLiteral("PlaybackStatus");
    if (changes & MetadataChanged)
        names << QStringLiteral("Metadata");
    if (changes & VolumeChanged)
        names << QStringLiteral("Volume");
    if (changes & CapabilitiesChanged)
        names << QStringLiteral("CanPlay") << QStringLiteral("CanPause")
              << QStringLiteral("CanGoNext") << QStringLiteral("CanGoPrevious")
              << QStringLiteral("CanSeek");
    if (!names.isEmpty()) {
        QDBusMessage signal = QDBusMessage::createSignal(
            ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        signal << PlayerInterface << m_player->properties(names) << QStringList();
        m_bus.send(signal);
    }
    // After the track's metadata, so that the position is taken as the new
    // track's.
    if (m_seekedTo)
        emit m_player->Seeked(*std::exchange(m_seekedTo, std::nullopt));
}

void MprisRemote::handOver(const QString& imagePath)
{
    if (!m_bus.isConnected())
        return;
    const auto call = [this](const QString& interface, const QString& method,
                             const QVariantList& arguments) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(ServiceName, ObjectPath, interface, method);
        message.setArguments(arguments);
        m_bus.call(message, QDBus::Block, HandOverTimeoutMs);
    };
    call(RootInterface, QStringLiteral("Raise"), {});
    // The running player has another working folder: the image goes by its
    // whole path.
    if (!imagePath.isEmpty())
        call(PlayerInterface, QStringLiteral("OpenUri"),
             {QUrl::fromLocalFile(QFileInfo(imagePath).absoluteFilePath())
                  .toString(QUrl::FullyEncoded)});
}
