#include "platform/linux/MountTable.h"

#include <QFile>
#include <QList>
#include <QStringList>

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// "\040" and the like stand for the byte with that octal value.
QString unescaped(const QByteArray& field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            bytes += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                       (field[i + 3] - '0'));
            i += 3;
        } else {
            bytes += field[i];
        }
    }
    return QFile::decodeName(bytes);
}

bool isBelow(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

std::vector<MountEntry> parseMountTable(const QByteArray& text)
{
    std::vector<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        entries.push_back({unescaped(fields[0]), unescaped(fields[1]), unescaped(fields[2])});
    }
    return entries;
}

QString normalMountPoint(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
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

bool isDrive(const MountEntry& mount)
{
    const QString point = normalMountPoint(mount.mountPoint);
    if (point == QLatin1String("/"))
        return true;
    if (!point.startsWith(u'/') || mount.type == QLatin1String("autofs"))
        return false;
    for (const char* kernelView : {"/proc", "/sys", "/dev"}) {
        if (isBelow(point, QLatin1String(kernelView)))
            return false;
    }
    return mount.device.startsWith(u'/') || isRamType(mount.type) || isNetworkType(mount.type);
}
