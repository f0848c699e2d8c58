#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Mount tables in the kernel's /proc/self/mountinfo format, written below a
// folder that stands in for the machine's root.
namespace mountinfo {

// One line: id, parent, device numbers, root, mount point (already escaped
// as the kernel escapes it), options, separator, type, source, options.
inline QByteArray line(int id, const QByteArray& source, const QByteArray& point,
                       const QByteArray& type)
{
    return QByteArray::number(id) + " 1 0:" + QByteArray::number(id) + " / " + point +
           " rw,relatime shared:1 - " + type + ' ' + source + " rw\n";
}

inline bool write(const QString& fileRoot, const QByteArray& table)
{
    QDir().mkpath(fileRoot + QStringLiteral("/proc/self"));
    QFile file(fileRoot + QStringLiteral("/proc/self/mountinfo"));
    return file.open(QIODevice::WriteOnly) && file.write(table) == table.size();
}

// The table of a busy container host: the root, the kernel's own views and
// `mounts` more in five kinds taking turns, i running from 0:
//   i % 5 == 0  tmpfs   /var/lib/kubelet/pods/<i>/volumes/secret      RAM disk
//   i % 5 == 1  nfs4    /mnt/share <i>              (blank)           network
//   i % 5 == 2  overlay /var/lib/docker/overlay2/<i>/merged           no drive
//   i % 5 == 3  ext4    /snap/core/<i>\nnew         on /dev/loop<i>   fixed
//   i % 5 == 4  tmpfs   /media/\377<i>              (byte 0xFF)       RAM disk
inline QByteArray containerHost(int mounts)
{
    QByteArray table = line(1, "/dev/vda1", "/", "ext4") + line(2, "proc", "/proc", "proc") +
                       line(3, "sysfs", "/sys", "sysfs") + line(4, "udev", "/dev", "devtmpfs") +
                       line(5, "tmpfs", "/dev/shm", "tmpfs");
    for (int i = 0; i < mounts; ++i) {
        const QByteArray n = QByteArray::number(i);
        const int id = 10 + i;
        switch (i % 5) {
        case 0:
            table += line(id, "tmpfs", "/var/lib/kubelet/pods/" + n + "/volumes/secret", "tmpfs");
            break;
        case 1:
            table += line(id, "server:/export/" + n, "/mnt/share\\040" + n, "nfs4");
            break;
        case 2:
            table += line(id, "overlay", "/var/lib/docker/overlay2/" + n + "/merged", "overlay");
            break;
        case 3:
            table += line(id, "/dev/loop" + n, "/snap/core/" + n + "\\012new", "ext4");
            break;
        default:
            table += line(id, "tmpfs", "/media/\\377" + n, "tmpfs");
            break;
        }
    }
    return table;
}

} // namespace mountinfo
