#include "sysinfo/System.h"

#include "platform/SystemFacts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int16_t Max16 = std::numeric_limits<std::int16_t>::max();

// The name queries hand the system a buffer of 50 characters, the
// terminating NUL included; a longer name does not fit and fails.
constexpr qsizetype NameBufferSize = 50;

std::int32_t saturated32(std::uint64_t value)
{
    return value > static_cast<std::uint64_t>(Max32) ? Max32 : static_cast<std::int32_t>(value);
}

std::int32_t saturated32(double value)
{
    if (!(value >= 0))
        return 0;
    return value >= static_cast<double>(Max32) ? Max32 : static_cast<std::int32_t>(value);
}

std::int16_t saturated16(std::uint32_t value)
{
    return value > static_cast<std::uint32_t>(Max16) ? Max16 : static_cast<std::int16_t>(value);
}

// Kilobytes of 1024 bytes, rounded to the nearest whole number with halves
// going to the even neighbour (nearbyint under the default rounding mode).
std::int32_t kilobytes(std::uint64_t bytes)
{
    return saturated32(std::nearbyint(static_cast<double>(bytes) / 1024.0));
}

void countOne(std::int16_t& counter)
{
    if (counter < Max16)
        ++counter;
}

} // namespace

QString System::CutAtNull(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

// The system's texts come whole, without the blank padding of a fixed
// buffer, so there are no trailing blanks to remove: a name that really ends
// in blanks keeps them.
QString System::nameText(const std::optional<QString>& name)
{
    if (!name)
        return QString();
    const QString text = CutAtNull(*name);
    if (text.toLocal8Bit().size() >= NameBufferSize)
        return QString();
    return text;
}

// Directory paths are returned whole, whatever their length, and always end
// with the folder separator.
QString System::directoryText(const std::optional<QString>& path)
{
    if (!path)
        return QString();
    QString text = CutAtNull(*path);
    if (text.isEmpty())
        return QString();
    if (!text.endsWith(u'/'))
        text += u'/';
    return text;
}

void System::DriveInfo(const QString& strRoot, std::int32_t& lngTotalSpace,
                       std::int32_t& lngFreeSpace) const
{
    const auto space = m_facts.diskSpace(strRoot);
    lngTotalSpace = space ? saturated32(space->totalBytes) : 0;
    lngFreeSpace = space ? saturated32(space->freeBytes) : 0;
}

void System::Drives(std::int16_t& intRemovable, std::int16_t& intNotRemovable, std::int16_t& intCD,
                    std::int16_t& intRAM, std::int16_t& intNetwork) const
{
    for (const QString& root : m_facts.driveRoots()) {
        const QString type = DriveType(root);
        if (type == QLatin1String("Removable drive"))
            countOne(intRemovable);
        else if (type == QLatin1String("Fixed drive"))
            countOne(intNotRemovable);
        else if (type == QLatin1String("Network drive"))
            countOne(intNetwork);
        else if (type == QLatin1String("CD-ROM drive"))
            countOne(intCD);
        else if (type == QLatin1String("RAM-disk"))
            countOne(intRAM);
    }
}

QString System::DriveType(const QString& strRoot) const
{
    switch (m_facts.driveType(strRoot)) {
    case SystemFacts::RemovableDrive:
        return QStringLiteral("Removable drive");
    case SystemFacts::FixedDrive:
        return QStringLiteral("Fixed drive");
    case SystemFacts::NetworkDrive:
        return QStringLiteral("Network drive");
    case SystemFacts::CdRomDrive:
        return QStringLiteral("CD-ROM drive");
    case SystemFacts::RamDisk:
        return QStringLiteral("RAM-disk");
    default:
        return QString();
    }
}

QString System::PutPoints(std::int32_t lngNumber)
{
    const bool negative = lngNumber < 0;
    // Widened first, so that the most negative number has a magnitude.
    const QString d = QString::number(std::abs(static_cast<std::int64_t>(lngNumber)));
    const qsizetype L = d.size();
    qsizetype k = L / 3;
    if (L % 3 == 0)
        --k;
    QString tail;
    for (qsizetype b = 0; b < k; ++b)
        tail.prepend(u'.' + d.mid(L - 3 * (b + 1), 3));
    return (negative ? QStringLiteral("-") : QString()) + d.left(L - 3 * k) + tail;
}

std::int32_t System::FastDiskSpace(const QString& strRoot) const
{
    const auto space = m_facts.diskSpace(strRoot);
    return space ? saturated32(space->freeBytes / 1024) : 0;
}

void System::FreeMemory(std::uint8_t& btePercentUsed, std::int32_t& lngTotalRam,
                        std::int32_t& lngFreeRam) const
{
    const SystemFacts::Memory memory = m_facts.memory();
    btePercentUsed = static_cast<std::uint8_t>(std::min<std::uint32_t>(memory.loadPercent, 255));
    lngTotalRam = kilobytes(memory.totalBytes);
    lngFreeRam = kilobytes(memory.availableBytes);
}

std::uint8_t System::FunctionKeys() const
{
    const int keys = m_facts.keyboard().functionKeys;
    return static_cast<std::uint8_t>(std::clamp(keys, 0, 255));
}

QString System::KeyboardType() const
{
    switch (m_facts.keyboard().type) {
    case 1:
        return QStringLiteral("IBM PC/XT or compatible (83 key)");
    case 2:
        return QStringLiteral("Olivetti \"ico\" (102 key)");
    case 3:
        return QStringLiteral("IBM PC/AT or compatible (84 key)");
    case 4:
        return QStringLiteral("IBM enhanced (101 or 102 key)");
    case 5:
        return QStringLiteral("Nokia 1050 or compatible");
    case 6:
        return QStringLiteral("Nokia 9140 or compatible");
    case 7:
        return QStringLiteral("Japanese");
    default:
        return QString();
    }
}

void System::SystemInfo(QString& strProcessor, std::int32_t& lngNumOfProcessors,
                        std::int32_t& lngActiveProcessor) const
{
    const SystemFacts::Processors processors = m_facts.processors();
    // The mask is a bit pattern: processor 31 shows as the sign bit.
    lngActiveProcessor = static_cast<std::int32_t>(processors.activeMask);
    lngNumOfProcessors = saturated32(static_cast<std::uint64_t>(processors.count));
    switch (processors.type) {
    case 386:
        strProcessor = QStringLiteral("80386");
        break;
    case 486:
        strProcessor = QStringLiteral("80486");
        break;
    case 586:
        strProcessor = QStringLiteral("Intel Pentium");
        break;
    default:
        break;
    }
}

QString System::TempDir() const
{
    return directoryText(m_facts.tempDirectory());
}

QString System::SystemDir() const
{
    return directoryText(m_facts.systemDirectory());
}

QString System::ComputerName() const
{
    return nameText(m_facts.computerName());
}

QString System::UserName() const
{
    return nameText(m_facts.userName());
}

QString System::SerialNumber(const QString& strRoot) const
{
    const auto serial = m_facts.volumeSerial(strRoot);
    if (!serial)
        return QStringLiteral("0000-0000");
    const QString hex = QStringLiteral("%1").arg(*serial, 8, 16, QChar(u'0')).toUpper();
    return hex.left(4) + u'-' + hex.right(4);
}

QString System::VolumeLabel(const QString& strRoot) const
{
    const auto label = m_facts.volumeLabel(strRoot);
    if (!label)
        return QString();
    const QString text = CutAtNull(*label);
    return text.isEmpty() ? QStringLiteral("NoName") : text;
}

QString System::WinDir() const
{
    return directoryText(m_facts.configDirectory());
}

void System::WinVer(std::int16_t& intMajor, std::int16_t& intMinor, QString& strPlatform) const
{
    const auto version = m_facts.version();
    if (!version) {
        intMajor = 0;
        intMinor = 0;
        strPlatform = QString();
        return;
    }
    intMajor = saturated16(version->major);
    intMinor = saturated16(version->minor);
    switch (version->platformId) {
    case SystemFacts::Win32s:
        strPlatform = QStringLiteral("Windows %1.%2").arg(intMajor).arg(intMinor);
        break;
    case SystemFacts::Win32Windows:
        strPlatform = QStringLiteral("Windows 95");
        break;
    case SystemFacts::Win32NT:
        strPlatform = QStringLiteral("Windows NT");
        break;
    case SystemFacts::Linux:
        strPlatform = version->platformName;
        break;
    default:
        break;
    }
}
