#pragma once

#include "platform/SystemFacts.h"

#include <QByteArray>
#include <QHash>
#include <vector>

// System facts of a Linux machine, read from /proc, /sys, /dev/disk and /etc
// and from the C library. Files that are missing or malformed give the
// fact's empty value; nothing here throws.
//
// Every file is looked up below fileRoot (empty: the real root), so that the
// file-based facts can be read from a prepared folder tree. Mount points,
// devices and paths keep their names as the system gives them.
class LinuxSystemFacts : public SystemFacts
{
public:
    explicit LinuxSystemFacts(QString fileRoot = QString());

    QStringList driveRoots() const override;
    int driveType(const QString& root) const override;
    std::optional<DiskSpace> diskSpace(const QString& root) const override;
    Memory memory() const override;
    Processors processors() const override;
    Keyboard keyboard() const override;
    std::optional<QString> configDirectory() const override;
    std::optional<QString> systemDirectory() const override;
    std::optional<QString> tempDirectory() const override;
    std::optional<QString> computerName() const override;
    std::optional<QString> userName() const override;
    std::optional<std::uint32_t> volumeSerial(const QString& root) const override;
    std::optional<QString> volumeLabel(const QString& root) const override;
    std::optional<Version> version() const override;

private:
    struct Mount
    {
        QString device;
        QString mountPoint;
        QString type;
    };

    // The drives of the mount table, in its order, and where each mount
    // point stands among them.
    struct DriveTable
    {
        bool parsed = false;
        QByteArray source; // the mount table's text they were read from
        std::vector<Mount> drives;
        QHash<QString, std::size_t> position;
    };

    QString file(const QString& path) const;
    const DriveTable& driveTable() const;
    std::optional<Mount> driveAt(const QString& root) const;
    QString canonicalDevice(const QString& device) const;
    bool removable(const QString& deviceName) const;
    // The name of the entry in /dev/disk/<folder> that links to the device.
    std::optional<QString> diskLinkName(const QString& folder, const QString& device) const;

    QString m_fileRoot;
    // Kept between questions; the facts are asked on one thread only.
    mutable DriveTable m_driveTable;
};
