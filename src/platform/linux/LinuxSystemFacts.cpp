#include "platform/linux/LinuxSystemFacts.h"

#include "platform/linux/FactFiles.h"
#include "platform/linux/MountTable.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <gnu/libc-version.h>
#include <limits>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace factfiles;

namespace {

fs::path toPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::uint32_t processorType()
{
    utsname names{};
    if (uname(&names) != 0)
        return 0;
    const QByteArray machine(names.machine);
    if (machine == "i386")
        return 386;
    if (machine == "i486")
        return 486;
    if (machine == "i586" || machine == "i686")
        return 586;
    if (machine == "x86_64")
        return 8664;
    return 0;
}

std::uint32_t affinityMask(std::uint32_t count)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        std::uint32_t mask = 0;
        for (int cpu = 0; cpu < 32; ++cpu) {
            if (CPU_ISSET(cpu, &set))
                mask |= std::uint32_t{1} << cpu;
        }
        return mask;
    }
    return count >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << count) - 1;
}

} // namespace

LinuxSystemFacts::LinuxSystemFacts(QString fileRoot)
    : m_fileRoot(QFile::decodeName(normalMountPoint(QFile::encodeName(fileRoot))))
{
    if (m_fileRoot == QLatin1String("/"))
        m_fileRoot.clear();
}

QString LinuxSystemFacts::file(const QString& path) const
{
    return m_fileRoot + path;
}

LinuxSystemFacts::Drives LinuxSystemFacts::takeReading() const
{
    Drives drives{MountTable::read(m_fileRoot), {}, {}};
    for (const Drive& drive : drives.table.drives()) {
        const QString root = QFile::decodeName(drive.mountPoint);
        drives.position.insert(root, static_cast<std::size_t>(drives.roots.size()));
        drives.roots.append(root);
    }
    return drives;
}

void LinuxSystemFacts::readDrives()
{
    m_drives = takeReading();
}

const LinuxSystemFacts::Drives& LinuxSystemFacts::drives() const
{
    if (!m_drives)
        m_drives = takeReading();
    return *m_drives;
}

const Drive* LinuxSystemFacts::driveAt(const QString& root) const
{
    if (!root.startsWith(u'/'))
        return nullptr;
    const Drives& known = drives();
    const auto at =
        known.position.constFind(QFile::decodeName(normalMountPoint(QFile::encodeName(root))));
    return at == known.position.constEnd() ? nullptr : &known.table.drives()[*at];
}

// The kernel's name of a device node ("sda1"), following links such as
// /dev/mapper/... or /dev/disk/by-uuid/...; empty for a device that is not
// a node under /dev (tmpfs, a network share).
QString LinuxSystemFacts::canonicalDevice(const QString& device) const
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return QString();
    std::error_code error;
    const fs::path resolved = fs::canonical(toPath(file(device)), error);
    if (error)
        return QFileInfo(device).fileName();
    return fromPath(resolved.filename());
}

bool LinuxSystemFacts::removable(const QString& deviceName) const
{
    const QString block = file(QStringLiteral("/sys/class/block/") + deviceName);
    if (const auto flag = readFile(block + QStringLiteral("/removable")))
        return flag->trimmed() == "1";
    // A partition has no flag of its own; its disk is the folder above it.
    if (!QFileInfo::exists(block + QStringLiteral("/partition")))
        return false;
    std::error_code error;
    const fs::path disk = fs::canonical(toPath(block), error).parent_path();
    if (error)
        return false;
    const auto flag = readFile(fromPath(disk / "removable"));
    return flag && flag->trimmed() == "1";
}

std::optional<QString> LinuxSystemFacts::diskLinkName(const QString& folder,
                                                      const QString& device) const
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return std::nullopt;
    std::error_code error;
    const fs::path target = fs::canonical(toPath(file(device)), error);
    if (error)
        return std::nullopt;
    fs::directory_iterator entry(toPath(file(QStringLiteral("/dev/disk/") + folder)), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code linkError;
        if (fs::canonical(entry->path(), linkError) == target && !linkError)
            return udevDecoded(fromPath(entry->path().filename()));
    }
    return std::nullopt;
}

QStringList LinuxSystemFacts::driveRoots() const
{
    return drives().roots;
}

std::vector<std::string> LinuxSystemFacts::driveMountPaths() const
{
    std::vector<std::string> paths;
    for (const Drive& drive : drives().table.drives())
        paths.push_back(drive.mountPoint.toStdString());
    return paths;
}

int LinuxSystemFacts::driveType(const QString& root) const
{
    const Drive* mount = driveAt(root);
    if (!mount)
        return NoRootDir;
    const QString name = canonicalDevice(QFile::decodeName(mount->device));
    if (name.startsWith(QLatin1String("sr")) || mount->type == QLatin1String("iso9660") ||
        mount->type == QLatin1String("udf"))
        return CdRomDrive;
    if (isRamType(mount->type) || name.startsWith(QLatin1String("zram")))
        return RamDisk;
    if (isNetworkType(mount->type))
        return NetworkDrive;
    if (!name.isEmpty() && removable(name))
        return RemovableDrive;
    return FixedDrive;
}

std::optional<SystemFacts::DiskSpace> LinuxSystemFacts::diskSpace(const QString& root) const
{
    if (!root.startsWith(u'/'))
        return std::nullopt;
    struct statvfs info
    {
    };
    if (statvfs(QFile::encodeName(file(root)).constData(), &info) != 0)
        return std::nullopt;
    const std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    return DiskSpace{static_cast<std::uint64_t>(info.f_blocks) * unit,
                     static_cast<std::uint64_t>(info.f_bavail) * unit};
}

SystemFacts::Memory LinuxSystemFacts::memory() const
{
    Memory memory;
    const auto text = readFile(file(QStringLiteral("/proc/meminfo")));
    if (!text)
        return memory;
    // Values are in kilobytes of 1024 bytes.
    auto field = [&](const QByteArray& name) -> std::optional<std::uint64_t> {
        for (const QByteArray& line : text->split('\n')) {
            if (!line.startsWith(name + ':'))
                continue;
            bool ok = false;
            const qulonglong kb =
                line.mid(name.size() + 1).trimmed().split(' ').value(0).toULongLong(&ok);
            if (!ok)
                return std::nullopt;
            return std::min<std::uint64_t>(kb, std::numeric_limits<std::uint64_t>::max() / 1024) *
                   1024;
        }
        return std::nullopt;
    };
    memory.totalBytes = field("MemTotal").value_or(0);
    // Kernels before 3.14 do not estimate the available memory.
    if (const auto available = field("MemAvailable"))
        memory.availableBytes = *available;
    else
        memory.availableBytes = field("MemFree").value_or(0) + field("Buffers").value_or(0) +
                                field("Cached").value_or(0);
    memory.availableBytes = std::min(memory.availableBytes, memory.totalBytes);
    if (memory.totalBytes > 0) {
        const double used = static_cast<double>(memory.totalBytes - memory.availableBytes);
        memory.loadPercent = static_cast<std::uint32_t>(
            std::lround(100.0 * used / static_cast<double>(memory.totalBytes)));
    }
    return memory;
}

SystemFacts::Processors LinuxSystemFacts::processors() const
{
    Processors processors;
    std::optional<std::uint32_t> count;
    if (const auto online = readFile(file(QStringLiteral("/sys/devices/system/cpu/online"))))
        count = countRanges(*online);
    if (!count) {
        const long configured = sysconf(_SC_NPROCESSORS_ONLN);
        count = configured > 0 ? static_cast<std::uint32_t>(configured) : 1;
    }
    processors.count = *count;
    processors.activeMask = affinityMask(processors.count);
    processors.type = processorType();
    return processors;
}

SystemFacts::Keyboard LinuxSystemFacts::keyboard() const
{
    std::optional<QString> model;
    if (const auto text = readFile(file(QStringLiteral("/etc/default/keyboard"))))
        model = assignment(*text, "XKBMODEL");
    if (!model) {
        // The file systemd-localed writes: Option "XkbModel" "pc105"
        static const QRegularExpression option(
            QStringLiteral("Option\\s+\"XkbModel\"\\s+\"([^\"]*)\""));
        if (const auto text =
                readFile(file(QStringLiteral("/etc/X11/xorg.conf.d/00-keyboard.conf")))) {
            const auto match = option.match(QString::fromUtf8(*text));
            if (match.hasMatch())
                model = match.captured(1);
        }
    }
    if (!model)
        return {};
    static const QStringList enhanced = {QStringLiteral("pc101"), QStringLiteral("pc102"),
                                         QStringLiteral("pc104"), QStringLiteral("pc104alt"),
                                         QStringLiteral("pc105")};
    if (enhanced.contains(*model))
        return {4, 12};
    if (*model == QLatin1String("jp106"))
        return {7, 12};
    return {};
}

std::optional<QString> LinuxSystemFacts::configDirectory() const
{
    return QStringLiteral("/etc");
}

// The folder the C library was loaded from, the system's own library folder.
std::optional<QString> LinuxSystemFacts::systemDirectory() const
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&gnu_get_libc_version), &info) == 0 || !info.dli_fname)
        return std::nullopt;
    const QString library = QFile::decodeName(info.dli_fname);
    if (!library.startsWith(u'/'))
        return std::nullopt;
    return QFileInfo(library).path();
}

// $TMPDIR when it names a folder, as the C library's temporary files take it;
// otherwise /tmp.
std::optional<QString> LinuxSystemFacts::tempDirectory() const
{
    const QString variable = qEnvironmentVariable("TMPDIR");
    if (variable.startsWith(u'/') && QFileInfo(file(variable)).isDir())
        return variable;
    return QStringLiteral("/tmp");
}

std::optional<QString> LinuxSystemFacts::computerName() const
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(name);
}

std::optional<QString> LinuxSystemFacts::userName() const
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found)) ==
               ERANGE &&
           buffer.size() < 1024 * 1024)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found || !found->pw_name)
        return std::nullopt;
    return QString::fromLocal8Bit(found->pw_name);
}

std::optional<std::uint32_t> LinuxSystemFacts::volumeSerial(const QString& root) const
{
    const Drive* mount = driveAt(root);
    if (!mount)
        return std::nullopt;
    const auto uuid = diskLinkName(QStringLiteral("by-uuid"), QFile::decodeName(mount->device));
    return uuid ? serialFromUuid(*uuid) : std::nullopt;
}

std::optional<QString> LinuxSystemFacts::volumeLabel(const QString& root) const
{
    const Drive* mount = driveAt(root);
    if (!mount)
        return std::nullopt;
    return diskLinkName(QStringLiteral("by-label"), QFile::decodeName(mount->device))
        .value_or(QString());
}

std::optional<SystemFacts::Version> LinuxSystemFacts::version() const
{
    QString release;
    if (const auto text = readFile(file(QStringLiteral("/proc/sys/kernel/osrelease")))) {
        release = QString::fromUtf8(text->trimmed());
    } else {
        utsname names{};
        if (uname(&names) == 0)
            release = QString::fromUtf8(names.release);
    }
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
    const auto match = numbers.match(release);
    if (!match.hasMatch())
        return std::nullopt;
    auto number = [](const QString& digits) {
        bool ok = false;
        const qulonglong value = digits.toULongLong(&ok);
        return ok ? static_cast<std::uint32_t>(
                        std::min<qulonglong>(value, std::numeric_limits<std::uint32_t>::max()))
                  : std::numeric_limits<std::uint32_t>::max();
    };
    Version version;
    version.major = number(match.captured(1));
    version.minor = match.capturedLength(2) > 0 ? number(match.captured(2)) : 0;
    version.platformId = Linux;
    // An os-release without a pretty name stands for plain "Linux".
    std::optional<QByteArray> osRelease = readFile(file(QStringLiteral("/etc/os-release")));
    if (!osRelease)
        osRelease = readFile(file(QStringLiteral("/usr/lib/os-release")));
    const QString pretty =
        osRelease ? assignment(*osRelease, "PRETTY_NAME").value_or(QString()) : QString();
    version.platformName = pretty.isEmpty() ? QStringLiteral("Linux") : pretty;
    return version;
}
