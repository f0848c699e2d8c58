#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Raw facts about the machine, its drives and the operating system, as the
// system gives them. The System queries turn them into their values and texts.
// No fact throws; a fact the system cannot give is empty (or its zero value).
class SystemFacts
{
public:
    // Drive type codes, numbered as the classic drive-type query numbers them.
    enum DriveCode : int
    {
        UnknownDrive = 0,
        NoRootDir = 1,
        RemovableDrive = 2,
        FixedDrive = 3,
        NetworkDrive = 4,
        CdRomDrive = 5,
        RamDisk = 6
    };

    // Platform identifiers: 0 to 2 are the classic Windows families; a Linux
    // system reports its own identifier together with its distribution's name.
    enum PlatformId : std::uint32_t
    {
        Win32s = 0,
        Win32Windows = 1,
        Win32NT = 2,
        Linux = 10
    };

    struct DiskSpace
    {
        std::uint64_t totalBytes = 0;
        std::uint64_t freeBytes = 0; // available to the current user
    };

    struct Memory
    {
        std::uint32_t loadPercent = 0; // share of physical memory in use
        std::uint64_t totalBytes = 0;
        std::uint64_t availableBytes = 0;
    };

    struct Processors
    {
        std::uint32_t activeMask = 0; // bit n set: processor n may run this process
        std::uint32_t count = 0;
        std::uint32_t type = 0; // 386, 486, 586 (Pentium class), 8664 (x86-64), 0 unknown
    };

    struct Keyboard
    {
        int type = 0; // 1 to 7 as the classic keyboard-type query numbers them; 0 unknown
        int functionKeys = 0;
    };

    struct Version
    {
        std::uint32_t major = 0;
        std::uint32_t minor = 0;
        std::uint32_t platformId = Win32NT;
        QString platformName; // the system's own name, for the Linux identifier
    };

    virtual ~SystemFacts() = default;

    // Takes a new reading of the mounted drives. Every drive question is
    // answered from the latest reading (the first question takes one when
    // none was taken), so a user action that starts with this reads the
    // system's table once, however many drives it asks about.
    virtual void readDrives() = 0;
    // Roots of the drives, in the system's order ("/" is the root drive).
    virtual QStringList driveRoots() const = 0;
    // The same drives' mount points byte for byte, for the file lists, which
    // keep names as the file system holds them: a root above may have lost
    // bytes that are no text.
    virtual std::vector<std::string> driveMountPaths() const = 0;
    virtual int driveType(const QString& root) const = 0;
    virtual std::optional<DiskSpace> diskSpace(const QString& root) const = 0;
    virtual Memory memory() const = 0;
    virtual Processors processors() const = 0;
    virtual Keyboard keyboard() const = 0;

    // Directories and names, whole; the texts may contain a NUL, after which
    // nothing counts.
    virtual std::optional<QString> configDirectory() const = 0;
    virtual std::optional<QString> systemDirectory() const = 0;
    virtual std::optional<QString> tempDirectory() const = 0;
    virtual std::optional<QString> computerName() const = 0;
    virtual std::optional<QString> userName() const = 0;

    virtual std::optional<std::uint32_t> volumeSerial(const QString& root) const = 0;
    // Empty text: the volume has no label; no value: the root is no drive.
    virtual std::optional<QString> volumeLabel(const QString& root) const = 0;

    virtual std::optional<Version> version() const = 0;
};
