#pragma once

#include "platform/SystemFacts.h"
#include "platform/linux/MountTable.h"

#include <QHash>
#include <optional>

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

    void readDrives() override;
    QStringList driveRoots() const override;
    std::vector<std::string> driveMountPaths() const override;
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
    // One reading of the mount table, and its drives by the roots this
    // interface names them with.
    struct Drives
    {
        MountTable table;
        QStringList roots;
        QHash<QString, std::size_t> position; // in table.drives()
    };

    QString file(const QString& path) const;
    Drives takeReading() const;
    const Drives& drives() const;
    const Drive* driveAt(const QString& root) const;
    QString canonicalDevice(const QString& device) const;
    bool removable(const QString& deviceName) const;
    // The name of the entry in /dev/disk/<folder> that links to the device.
    std::optional<QString> diskLinkName(const QString& folder, const QString& device) const;

    QString m_fileRoot;
    // Kept between questions until the next reading; the facts are asked on
    // one thread only.
    mutable std::optional<Drives> m_drives;
};
