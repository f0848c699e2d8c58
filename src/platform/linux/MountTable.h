#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The kernel's mount table and which of its entries are drives.

struct MountEntry
{
    QString device;
    QString mountPoint;
    QString type;
};

// The entries of a mount table in the kernel's format (/proc/self/mounts):
// device, mount point and type, with the kernel's octal escapes of blanks,
// tabs, line breaks and backslashes undone. Lines with fewer than three
// fields are skipped.
std::vector<MountEntry> parseMountTable(const QByteArray& text);

// A mount point without trailing slashes ("/" stays "/").
QString normalMountPoint(QString path);

bool isRamType(const QString& type);
bool isNetworkType(const QString& type);

// Which mounted file systems count as drives: the root always; otherwise
// those on a device node or file, RAM disks and network shares, but not the
// kernel's own views under /proc, /sys and /dev nor automount triggers.
bool isDrive(const MountEntry& mount);
