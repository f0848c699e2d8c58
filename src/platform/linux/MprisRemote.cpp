/*
 * Puts the player on the session bus, tells clients what changed, and lets a second start pass its
 * work to the running player. publish() builds the call queue, the player object and its adaptors,
 * exports them and then asks for the name. After that changed() and seeked() only note what
 * happened and start a timer, and sendChanges() sends it all on the next turn. handOver() is the
 * client's side: it needs no publish() and calls the player that already holds the name.
 */
#include "platform/linux/MprisRemote.h"

#include "platform/linux/BusObjects.h"
#include "platform/linux/MprisCallQueue.h"
#include "platform/linux/MprisMediaPlayer.h"
#include "platform/linux/MprisPlayerAdaptor.h"
#include "platform/linux/MprisPlayerProxy.h"
#include "platform/linux/MprisRootAdaptor.h"
#include "platform/linux/MprisRootProxy.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>
#include <utility>

namespace {

// A second start waits this long for each answer of the running player.
constexpr int HandOverTimeoutMs = 5000;

// RequestName's flag and answers, as the bus daemon's interface numbers them.
constexpr uint DoNotQueue = 4;
constexpr uint PrimaryOwner = 1;
// The same number as DoNotQueue but from another set: that one is a flag sent with the request,
// this one an answer to it.
constexpr uint AlreadyOwner = 4;

} // namespace

MprisRemote::MprisRemote(QDBusConnection bus) : m_bus(std::move(bus))
{
    m_changesDue.setSingleShot(true);
    m_changesDue.setInterval(0);
    QObject::connect(&m_changesDue, &QTimer::timeout, [this] { sendChanges(); });
}

// Undoes only what was done: m_player is set by publish(), m_ownName by the daemon's answer. The
// members then go in reverse order of declaration, the player before the queue it points to.
MprisRemote::~MprisRemote()
{
    if (m_player)
        m_bus.unregisterObject(busobject::MprisPlayer.path);
    if (!m_ownName.isEmpty())
        m_bus.unregisterService(m_ownName);
}

void MprisRemote::publish(MediaPlayerCommands& player, MediaPlayerApplication& application)
{
    // Without a bus m_player stays null, which turns changed() and seeked() into no-ops. A second
    // publish() is ignored.
    if (m_player || !m_bus.isConnected())
        return;
    m_calls = std::make_unique<MprisCallQueue>();
    m_player = std::make_unique<MprisMediaPlayer>(player, application, m_calls.get());
    // Attached through their parent, which also deletes them.
    new MprisRootAdaptor(m_player.get());
    new MprisPlayerAdaptor(m_player.get());
    // Exported before the name is asked for, so that a client that sees the name finds the object
    // behind it.
    m_bus.registerObject(busobject::MprisPlayer.path, m_player.get(),
                         QDBusConnection::ExportAdaptors);
    requestName(busobject::MprisPlayer.service, false);
}

// Tries name and, unless last is set, once more with the process id added, such as
// ".instance4321". When that fails too, m_ownName stays empty and the player goes on without a
// name.
void MprisRemote::requestName(const QString& name, bool last)
{
    QDBusMessage request =
        QDBusMessage::createMethodCall(busobject::BusDaemon.service, busobject::BusDaemon.path,
                                       busobject::BusDaemon.service, QStringLiteral("RequestName"));
    request << name << DoNotQueue;
    // m_answers owns the watcher and is the connection's context, so an answer that comes after
    // this object is gone calls nothing.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(request), &m_answers);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_answers,
                     [this, name, last](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         const QDBusPendingReply<uint> answer = *done;
                         if (answer.isValid() &&
                             (answer.value() == PrimaryOwner || answer.value() == AlreadyOwner)) {
                             m_ownName = name;
                             return;
                         }
                         // Another player of this name (another user's session
                         // sharing the bus) leaves this one the instance name
                         // MPRIS provides for the case.
                         if (!last)
                             requestName(name + QStringLiteral(".instance") +
                                             QString::number(QCoreApplication::applicationPid()),
                                         true);
                     });
}

void MprisRemote::changed(int changes)
{
    if (!m_player || changes == 0)
        return;
    // The changes are bits and add up: playback and then volume in one turn give a single signal
    // that names both.
    m_changes |= changes;
    m_changesDue.start();
}

void MprisRemote::seeked(qint64 positionMicroseconds)
{
    if (!m_player)
        return;
    // The last position wins: seeks to 1000000 and 5000000 in one turn send only 5000000. It is an
    // optional because 0 is a real position.
    m_seekedTo = positionMicroseconds;
    m_changesDue.start();
}

void MprisRemote::sendChanges()
{
    // Cleared before anything is sent, so a change noted meanwhile is kept for the next turn.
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
            busobject::MprisPlayer.path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        // The arguments of PropertiesChanged: the interface, the changed values as read now, and
        // the names sent without a value, of which there are none.
        signal << QString::fromLatin1(MprisPlayerProxy::staticInterfaceName())
               << m_player->properties(names) << QStringList();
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
    const BusObject& running = busobject::MprisPlayer;
    MprisRootProxy root(running.service, running.path, m_bus);
    root.setTimeout(HandOverTimeoutMs);
    // Raise and OpenUri are waited for in turn, up to 5 seconds each, and a failure of the first
    // does not stop the second.
    root.Raise().waitForFinished();
    // The running player has another working folder: the image goes by its
    // whole path.
    if (!imagePath.isEmpty()) {
        MprisPlayerProxy player(running.service, running.path, m_bus);
        player.setTimeout(HandOverTimeoutMs);
        player
            .OpenUri(QUrl::fromLocalFile(QFileInfo(imagePath).absoluteFilePath())
                         .toString(QUrl::FullyEncoded))
            .waitForFinished();
    }
}
