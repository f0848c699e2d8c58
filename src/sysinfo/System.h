#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class SystemFacts;

// Queries about the drives, memory, keyboard, processor, directories, names,
// volumes and version of the system, as values and fixed English texts.
// Results go out through the reference parameters the way each query names
// them. No query keeps anything between calls, shows a message or throws:
// a fact the system cannot give yields the query's neutral value.
// Numbers too large for their output saturate at the output's maximum.
class System
{
public:
    explicit System(const SystemFacts& facts) : m_facts(facts) {}

    // Total and free bytes of the drive; 0 and 0 when it cannot be read.
    void DriveInfo(const QString& strRoot, std::int32_t& lngTotalSpace,
                   std::int32_t& lngFreeSpace) const;
    // Adds the drives of each type to the counters passed in.
    void Drives(std::int16_t& intRemovable, std::int16_t& intNotRemovable, std::int16_t& intCD,
                std::int16_t& intRAM, std::int16_t& intNetwork) const;
    QString DriveType(const QString& strRoot) const;
    // The number with "." between groups of three digits, whatever the locale.
    static QString PutPoints(std::int32_t lngNumber);
    // Free kilobytes of the drive; 0 when it cannot be read.
    std::int32_t FastDiskSpace(const QString& strRoot) const;
    // Memory load in percent, total and free physical memory in kilobytes.
    void FreeMemory(std::uint8_t& btePercentUsed, std::int32_t& lngTotalRam,
                    std::int32_t& lngFreeRam) const;
    std::uint8_t FunctionKeys() const;
    QString KeyboardType() const;
    // strProcessor changes only for a processor type with a text of its own.
    void SystemInfo(QString& strProcessor, std::int32_t& lngNumOfProcessors,
                    std::int32_t& lngActiveProcessor) const;
    QString TempDir() const;
    QString SystemDir() const;
    QString ComputerName() const;
    QString UserName() const;
    // The volume's serial number as "XXXX-XXXX"; "0000-0000" when there is none.
    QString SerialNumber(const QString& strRoot) const;
    // "NoName" for a volume without a label; "" when the root is no drive.
    QString VolumeLabel(const QString& strRoot) const;
    QString WinDir() const;
    // strPlatform changes only for a platform with a text of its own.
    void WinVer(std::int16_t& intMajor, std::int16_t& intMinor, QString& strPlatform) const;

private:
    static QString CutAtNull(const QString& text);
    static QString nameText(const std::optional<QString>& name);
    static QString directoryText(const std::optional<QString>& path);

    const SystemFacts& m_facts;
};
