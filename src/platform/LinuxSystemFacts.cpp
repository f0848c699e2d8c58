#include "platform/LinuxSystemFacts.h"

#include "platform/MountTable.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <gnu/libc-version.h>
#include <limits>
#include <pwd.h>
#include <sched.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Larger than any real /proc or /etc file the facts read; a file that is
// bigger is odd and read no further.
constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

std::optional<QByteArray> readFile(const QString& path)
{
    // Read with the system calls: files under /proc and /sys report a size
    // of 0, which buffered readers take for an empty file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray content;
    char chunk[4096];
    while (content.size() < MaxFileSize) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        content.append(chunk, n);
    }
    ::close(fd);
    return content;
}

fs::path toPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool isBelow(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

bool isRamType(const QString& type)
{
    return type == QLatin1String("tmpfs") || type == QLatin1String("ramfs");
}

bool isNetworkType(const QString& type)
{
    static const QStringList types = {
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),
        QStringLiteral("cifs"),       QStringLiteral("smb3"),
        QStringLiteral("smbfs"),      QStringLiteral("ncpfs"),
        QStringLiteral("afs"),        QStringLiteral("coda"),
        QStringLiteral("ceph"),       QStringLiteral("glusterfs"),
        QStringLiteral("lustre"),     QStringLiteral("9p"),
        QStringLiteral("davfs"),      QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.rclone"),
        QStringLiteral("fuse.s3fs"),  QStringLiteral("fuse.glusterfs"),
        QStringLiteral("fuse.davfs2")};
    return types.contains(type);
}

// Which mounted file systems count as drives: the root always; otherwise
// those on a device node or file, RAM disks and network shares, but not the
// kernel's own views under /proc, /sys and /dev nor automount triggers.
bool isDrive(const MountEntry& mount)
{
    const QString point = withoutTrailingSlash(mount.mountPoint);
    if (point == QLatin1String("/"))
        return true;
    if (!point.startsWith(u'/') || mount.type == QLatin1String("autofs"))
        return false;
    for (const char* kernelView : {"/proc", "/sys", "/dev"}) {
        if (isBelow(point, QLatin1String(kernelView)))
            return false;
    }
    return mount.device.startsWith(u'/') || isRamType(mount.type) || isNetworkType(mount.type);
}

// udev writes characters outside a safe set as "\xHH" in its link names.
QString udevDecoded(const QString& name)
{
    const QByteArray encoded = QFile::encodeName(name);
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        bool ok = false;
        if (encoded[i] == '\\' && i + 3 < encoded.size() && encoded[i + 1] == 'x') {
            const int value = encoded.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                bytes += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        bytes += encoded[i];
    }
    return QString::fromUtf8(bytes);
}

// A file system UUID as a 32-bit serial number: a FAT or exFAT volume ID
// ("ABCD-1234") is one already; of a 64-bit NTFS serial the low half counts,
// as other systems show it; of a 128-bit UUID the first eight digits.
std::optional<std::uint32_t> serialFromUuid(const QString& uuid)
{
    QString digits = uuid;
    digits.remove(u'-');
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    if (digits.size() < 8 || !hex.match(digits).hasMatch())
        return std::nullopt;
    const QString part = digits.size() == 16 ? digits.right(8) : digits.left(8);
    bool ok = false;
    const std::uint32_t value = part.toUInt(&ok, 16);
    return ok ? std::optional<std::uint32_t>(value) : std::nullopt;
}

// The value of NAME=VALUE in a file of shell-style assignments (os-release,
// /etc/default/keyboard), with its quotes removed.
std::optional<QString> assignment(const QByteArray& text, const QByteArray& name)
{
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.startsWith(name + '='))
            continue;
        const QByteArray value = line.mid(name.size() + 1);
        QByteArray result;
        if (!value.isEmpty() && (value[0] == '"' || value[0] == '\'')) {
            const char quote = value[0];
            for (qsizetype i = 1; i < value.size() && value[i] != quote; ++i) {
                if (quote == '"' && value[i] == '\\' && i + 1 < value.size())
                    ++i;
                result += value[i];
            }
        } else {
            const qsizetype end = value.indexOf('#');
            result = (end < 0 ? value : value.left(end)).trimmed();
        }
        return QString::fromUtf8(result);
    }
    return std::nullopt;
}

// "0-3,6" counts five processors.
std::optional<std::uint32_t> countRanges(const QByteArray& text)
{
    std::uint64_t count = 0;
    const QByteArray list = text.trimmed();
    if (list.isEmpty())
        return std::nullopt;
    for (const QByteArray& range : list.split(',')) {
        const QList<QByteArray> ends = range.split('-');
        bool okFirst = false;
        bool okLast = false;
        const qulonglong first = ends.value(0).toULongLong(&okFirst);
        const qulonglong last = ends.size() == 2 ? ends[1].toULongLong(&okLast) : first;
        if (!okFirst || (ends.size() == 2 && !okLast) || ends.size() > 2 || last < first)
            return std::nullopt;
        count += std::min<qulonglong>(last - first + 1, std::numeric_limits<std::uint32_t>::max());
    }
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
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

LinuxSystemFacts::LinuxSystemFacts(QString fileRoot) : m_fileRoot(withoutTrailingSlash(fileRoot))
{
    if (m_fileRoot == QLatin1String("/"))
        m_fileRoot.clear();
}

QString LinuxSystemFacts::file(const QString& path) const
{
    return m_fileRoot + path;
}

std::vector<LinuxSystemFacts::Mount> LinuxSystemFacts::drives() const
{
    std::optional<QByteArray> table = readFile(file(QStringLiteral("/proc/self/mounts")));
    if (!table)
        table = readFile(file(QStringLiteral("/proc/mounts")));
    std::vector<Mount> result;
    if (!table)
        return result;
    for (const MountEntry& entry : parseMountTable(*table)) {
        if (!isDrive(entry))
            continue;
        Mount mount{entry.device, withoutTrailingSlash(entry.mountPoint), entry.type};
        // A later mount on the same point hides the earlier one.
        auto same = std::find_if(result.begin(), result.end(),
                                 [&](const Mount& m) { return m.mountPoint == mount.mountPoint; });
        if (same == result.end())
            result.push_back(mount);
        else
            *same = mount;
    }
    return result;
}

std::optional<LinuxSystemFacts::Mount> LinuxSystemFacts::driveAt(const QString& root) const
{
    if (!root.startsWith(u'/'))
        return std::nullopt;
    const QString point = withoutTrailingSlash(root);
    for (const Mount& mount : drives()) {
        if (mount.mountPoint == point)
            return mount;
    }
    return std::nullopt;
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
    QStringList roots;
    for (const Mount& mount : drives())
        roots.append(mount.mountPoint);
    return roots;
}

int LinuxSystemFacts::driveType(const QString& root) const
{
    const auto mount = driveAt(root);
    if (!mount)
        return NoRootDir;
    const QString name = canonicalDevice(mount->device);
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
    const auto mount = driveAt(root);
    if (!mount)
        return std::nullopt;
    const auto uuid = diskLinkName(QStringLiteral("by-uuid"), mount->device);
    return uuid ? serialFromUuid(*uuid) : std::nullopt;
}

std::optional<QString> LinuxSystemFacts::volumeLabel(const QString& root) const
{
    const auto mount = driveAt(root);
    if (!mount)
        return std::nullopt;
    return diskLinkName(QStringLiteral("by-label"), mount->device).value_or(QString());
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
