#pragma once

#include "platform/SystemFacts.h"

#include <QFile>
#include <QMap>

// System facts that answer from their fields; a root not in a map is no drive.
class FakeSystemFacts : public SystemFacts
{
public:
    QStringList roots;
    int drivesRead = 0; // readings taken

    QMap<QString, int> types;
    QMap<QString, DiskSpace> space;
    Memory memoryStatus;
    Processors processorInfo;
    Keyboard keyboardInfo;
    std::optional<QString> configDir = QStringLiteral("/etc");
    std::optional<QString> systemDir = QStringLiteral("/lib/x86_64-linux-gnu");
    std::optional<QString> tempDir = QStringLiteral("/tmp/");
    std::optional<QString> computer = QStringLiteral("quillhost");
    std::optional<QString> user = QStringLiteral("alice");
    QMap<QString, std::uint32_t> serials;
    QMap<QString, QString> labels;
    std::optional<Version> versionInfo =
        Version{6, 1, Linux, QStringLiteral("Debian GNU/Linux 12")};

    void readDrives() override { ++drivesRead; }
    QStringList driveRoots() const override { return roots; }
    std::vector<std::string> driveMountPaths() const override
    {
        std::vector<std::string> paths;
        for (const QString& root : roots)
            paths.push_back(QFile::encodeName(root).toStdString());
        return paths;
    }
    int driveType(const QString& root) const override { return types.value(root, NoRootDir); }
    std::optional<DiskSpace> diskSpace(const QString& root) const override
    {
        if (!space.contains(root))
            return std::nullopt;
        return space.value(root);
    }
    Memory memory() const override { return memoryStatus; }
    Processors processors() const override { return processorInfo; }
    Keyboard keyboard() const override { return keyboardInfo; }
    std::optional<QString> configDirectory() const override { return configDir; }
    std::optional<QString> systemDirectory() const override { return systemDir; }
    std::optional<QString> tempDirectory() const override { return tempDir; }
    std::optional<QString> computerName() const override { return computer; }
    std::optional<QString> userName() const override { return user; }
    std::optional<std::uint32_t> volumeSerial(const QString& root) const override
    {
        if (!serials.contains(root))
            return std::nullopt;
        return serials.value(root);
    }
    std::optional<QString> volumeLabel(const QString& root) const override
    {
        if (!labels.contains(root))
            return std::nullopt;
        return labels.value(root);
    }
    std::optional<Version> version() const override { return versionInfo; }
};
