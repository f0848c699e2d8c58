#include "platform/linux/LinuxDesktopFiles.h"

#include "platform/linux/BusObjects.h"
#include "platform/linux/FileManagerProxy.h"
#include "platform/linux/PortalOpenUriProxy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDesktopServices>
#include <QVariantMap>
#include <fcntl.h>
#include <unistd.h>

namespace {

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

// The call under way; when it fails, runs otherwise instead.
template <typename Fallback> void callOr(const QDBusPendingCall& call, Fallback otherwise)
{
    auto* watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [otherwise](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             otherwise();
                         finished->deleteLater();
                     });
}

} // namespace

LinuxDesktopFiles::LinuxDesktopFiles() = default;
LinuxDesktopFiles::~LinuxDesktopFiles() = default;

bool LinuxDesktopFiles::open(const QUrl& file)
{
    return QDesktopServices::openUrl(file);
}

bool LinuxDesktopFiles::canOpenWith()
{
    return serviceAvailable(busobject::Portal.service);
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

    const QDBusPendingCall call =
        madeOnce(m_openUri, busobject::Portal, QDBusConnection::sessionBus())
            .OpenFile(QString(), descriptor, QVariantMap{{QStringLiteral("ask"), true}});
    // A portal without the chooser still leaves the user with the file open.
    callOr(call, [file] { QDesktopServices::openUrl(file); });
    return true;
}

void LinuxDesktopFiles::showInFolder(const QUrl& file)
{
    const QDBusPendingCall call =
        madeOnce(m_fileManager, busobject::FileManager, QDBusConnection::sessionBus())
            .ShowItems({QString::fromLatin1(file.toEncoded())}, QString());
    callOr(call, [file] { QDesktopServices::openUrl(folderOf(file)); });
}
