#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

// A mounted file system that counts as a drive.
struct Drive
{
    QByteArray mountPoint; // the kernel's bytes, without a trailing "/" ("/" stays "/")
    QByteArray device;     // the mount source: a device node, "tmpfs", "server:/export"
    QString type;
};

// One reading of the kernel's mount table, reduced to the drives in it. A
// user action that asks about drives (opening a window) takes one reading
// and answers every question from it: with thousands of mounts, a reading
// per question freezes the window for tens of seconds.
//
// The one rule for what a drive is, used by the search window's drive list
// and by the system facts alike: the root always; otherwise a file system on
// a device node or file, a RAM disk or a network share, mounted on a
// folder, but not the kernel's own views under /proc, /sys and /dev nor an
// automount trigger. A later mount on the same point hides the earlier one.
class MountTable
{
public:
    // The drives of <fileRoot>/proc/self/mountinfo as libmount parses it
    // (so the kernel's escapes of blanks, line breaks and other bytes are
    // undone); none when the table cannot be read. Mount points are checked
    // below fileRoot too, which is empty for the real root.
    static MountTable read(const QString& fileRoot = QString());

    // In the table's order.
    const std::vector<Drive>& drives() const { return m_drives; }

private:
    void add(Drive drive);

    std::vector<Drive> m_drives;
    QHash<QByteArray, std::size_t> m_position;
};

// A mount point without trailing slashes ("/" stays "/").
QByteArray normalMountPoint(QByteArray path);

bool isRamType(const QString& type);
bool isNetworkType(const QString& type);
