#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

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
