#include "platform/linux/MountTable.h"

#include "platform/linux/MountInfo.h"

#include <QFile>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool isBelow(const QByteArray& path, const QByteArray& folder)
{
    return path == folder || path.startsWith(folder + '/');
}

// A single file mounted over another (containers do it for /etc/hosts and
// the like) is no drive. The type is taken from the attributes the kernel
// already holds, so a network share that stopped answering does not block.
bool isFileMount(const QByteArray& point)
{
    struct statx info
    {
    };
    if (statx(AT_FDCWD, point.constData(),
              AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, STATX_TYPE, &info) != 0)
        return false;
    return (info.stx_mask & STATX_TYPE) != 0 && !S_ISDIR(info.stx_mode);
}

bool isDrive(const Drive& mount, const QByteArray& fileRoot)
{
    if (mount.mountPoint == "/")
        return true;
    if (!mount.mountPoint.startsWith('/') || mount.type == QLatin1String("autofs"))
        return false;
    for (const char* kernelView : {"/proc", "/sys", "/dev"}) {
        if (isBelow(mount.mountPoint, kernelView))
            return false;
    }
    if (!mount.device.startsWith('/') && !isRamType(mount.type) && !isNetworkType(mount.type))
        return false;
    return !isFileMount(fileRoot + mount.mountPoint);
}

} // namespace

MountTable MountTable::read(const QString& fileRoot)
{
    MountTable result;
    QByteArray root = normalMountPoint(QFile::encodeName(fileRoot));
    if (root == "/")
        root.clear();
    std::vector<MountInfoEntry> mounts;
    if (!readMountInfo((root + "/proc/self/mountinfo").toStdString(), mounts))
        return result;
    for (const MountInfoEntry& mount : mounts) {
        Drive drive{normalMountPoint(QByteArray::fromStdString(mount.target)),
                    QByteArray::fromStdString(mount.source), QString::fromStdString(mount.fsType)};
        if (isDrive(drive, root))
            result.add(std::move(drive));
    }
    return result;
}

void MountTable::add(Drive drive)
{
    const auto at = m_position.constFind(drive.mountPoint);
    if (at != m_position.constEnd()) {
        m_drives[*at] = std::move(drive);
        return;
    }
    m_position.insert(drive.mountPoint, m_drives.size());
    m_drives.push_back(std::move(drive));
}

QByteArray normalMountPoint(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

bool isRamType(const QString& type)
{
    return type == QLatin1String("tmpfs") || type == QLatin1String("ramfs");
}

bool isNetworkType(const QString& type)
{
    static const QStringList types = {
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),
        QStringLiteral("cifs"),       QStringLiteral("smb3"),
        QStringLiteral("smbfs"),      QStringLiteral("ncpfs"),
        QStringLiteral("afs"),        QStringLiteral("coda"),
        QStringLiteral("ceph"),       QStringLiteral("glusterfs"),
        QStringLiteral("lustre"),     QStringLiteral("9p"),
        QStringLiteral("davfs"),      QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.rclone"),
        QStringLiteral("fuse.s3fs"),  QStringLiteral("fuse.glusterfs"),
        QStringLiteral("fuse.davfs2")};
    return types.contains(type);
}
