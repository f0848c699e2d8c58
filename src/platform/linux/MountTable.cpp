#include "platform/linux/MountTable.h"

#include <QFile>
#include <QStringList>
#include <fcntl.h>
#include <libmount.h>
#include <memory>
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

QByteArray field(const char* text)
{
    return text ? QByteArray(text) : QByteArray();
}

struct TableDeleter
{
    void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};
struct IterDeleter
{
    void operator()(libmnt_iter* iter) const { mnt_free_iter(iter); }
};

} // namespace

MountTable MountTable::read(const QString& fileRoot)
{
    MountTable result;
    QByteArray root = normalMountPoint(QFile::encodeName(fileRoot));
    if (root == "/")
        root.clear();
    const std::unique_ptr<libmnt_table, TableDeleter> table(mnt_new_table());
    const std::unique_ptr<libmnt_iter, IterDeleter> iter(mnt_new_iter(MNT_ITER_FORWARD));
    if (!table || !iter)
        return result;
    // A line libmount cannot parse is skipped; the rest of the table counts.
    mnt_table_set_parser_errcb(table.get(), [](libmnt_table*, const char*, int) { return 1; });
    if (mnt_table_parse_file(table.get(), (root + "/proc/self/mountinfo").constData()) != 0)
        return result;
    libmnt_fs* fs = nullptr;
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0) {
        Drive drive{normalMountPoint(field(mnt_fs_get_target(fs))), field(mnt_fs_get_source(fs)),
                    QString::fromUtf8(field(mnt_fs_get_fstype(fs)))};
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
