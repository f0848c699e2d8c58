#include "platform/linux/LinuxDesktopFiles.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDesktopServices>
#include <QVariantMap>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString Portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString FileManager = QStringLiteral("org.freedesktop.FileManager1");

// The path's bytes as they are, also where they are not valid in the
// system's encoding (the URL keeps them percent-encoded).
QByteArray localPath(const QUrl& file)
{
    return QByteArray::fromPercentEncoding(file.path(QUrl::FullyEncoded).toLatin1());
}

QUrl folderOf(const QUrl& file)
{
    return file.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
}

bool serviceAvailable(const QString& name)
{
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return false;
    if (bus->isServiceRegistered(name))
        return true;
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

// Sends the call; when it fails, runs otherwise instead.
template <typename Fallback> void callOr(const QDBusMessage& call, Fallback otherwise)
{
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [otherwise](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             otherwise();
                         finished->deleteLater();
                     });
}

} // namespace

bool LinuxDesktopFiles::open(const QUrl& file)
{
    return QDesktopServices::openUrl(file);
}

bool LinuxDesktopFiles::canOpenWith()
{
    return serviceAvailable(Portal);
}

bool LinuxDesktopFiles::openWith(const QUrl& file)
{
    // The portal takes local files as a descriptor. O_PATH opens without
    // reading, so a named pipe or a device cannot hold the call.
    const int fd = ::open(localPath(file).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QDBusUnixFileDescriptor descriptor(fd); // keeps a copy of its own
    ::close(fd);

    QDBusMessage call = QDBusMessage::createMethodCall(
        Portal, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenFile"));
    call << QString() << QVariant::fromValue(descriptor)
         << QVariantMap{{QStringLiteral("ask"), true}};
    // A portal without the chooser still leaves the user with the file open.
    callOr(call, [file] { QDesktopServices::openUrl(file); });
    return true;
}

void LinuxDesktopFiles::showInFolder(const QUrl& file)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(FileManager, QStringLiteral("/org/freedesktop/FileManager1"),
                                       FileManager, QStringLiteral("ShowItems"));
    call << QStringList{QString::fromLatin1(file.toEncoded())} << QString();
    callOr(call, [file] { QDesktopServices::openUrl(folderOf(file)); });
}
