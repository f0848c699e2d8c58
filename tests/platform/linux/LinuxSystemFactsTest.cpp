#include "platform/linux/LinuxSystemFacts.h"

#include "MountInfoFixture.h"
#include "sysinfo/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// A folder tree standing in for the root of a machine's file system.
class FileTree
{
public:
    QString root() const { return m_dir.path(); }

    void write(const QString& path, const QByteArray& content)
    {
        const QString full = root() + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    void link(const QString& path, const QString& target)
    {
        const QString full = root() + path;
        QDir().mkpath(QFileInfo(full).path());
        std::filesystem::create_symlink(target.toStdString(), full.toStdString());
    }

private:
    QTemporaryDir m_dir;
};

// A desktop machine: two disks with partitions, a USB stick, a CD, RAM
// disks, an NFS share, and mounts that are no drives: the kernel's own and a
// file mounted over a file.
void buildMachine(FileTree& tree)
{
    using mountinfo::line;
    tree.write(
        "/proc/self/mountinfo",
        line(21, "/dev/sda1", "/", "ext4") + line(22, "proc", "/proc", "proc") +
            line(23, "sysfs", "/sys", "sysfs") + line(24, "tmpfs", "/dev/shm", "tmpfs") +
            line(25, "/dev/sda2", "/home", "ext4") +
            line(26, "/dev/sdb1", "/media/usb\\040stick", "vfat") +
            line(27, "/dev/sr0", "/media/cdrom", "iso9660") + line(28, "tmpfs", "/run", "tmpfs") +
            line(29, "server:/export", "/mnt/nfs", "nfs4") +
            line(30, "systemd-1", "/auto", "autofs") +
            line(31, "gvfsd-fuse", "/run/user/1000/gvfs", "fuse.gvfsd-fuse") +
            line(32, "/dev/zram0", "/var/cache", "ext4") +
            line(33, "/dev/sda1", "/etc/hosts", "ext4") + "a-broken-line\n" +
            line(34, "/dev/sda3", "/home", "ext4") + line(35, "/dev/sda4", "/sysroot", "ext4") +
            line(36, "tmpfs", "/devel", "tmpfs") +
            line(37, "/dev/loop0", "/media/udf\\040image", "udf") +
            line(38, "/dev/sda1", "/run/secrets/quillbay-token", "ext4"));
    for (const char* node : {"/dev/sda1", "/dev/sda2", "/dev/sda3", "/dev/sda4", "/dev/sdb1",
                             "/dev/sr0", "/dev/loop0"})
        tree.write(node, "");
    // Single files mounted over others, as containers do: one the machine
    // running the test has too, and one it has not.
    tree.write("/etc/hosts", "127.0.0.1 localhost\n");
    tree.write("/run/secrets/quillbay-token", "secret\n");
    tree.write("/sys/devices/pci0/block/sda/removable", "0\n");
    tree.write("/sys/devices/usb1/block/sdb/removable", "1\n");
    for (const char* part : {"sda/sda1", "sda/sda2", "sda/sda3"}) {
        tree.write(QStringLiteral("/sys/devices/pci0/block/%1/partition").arg(part), "1\n");
        tree.link(QStringLiteral("/sys/class/block/%1").arg(QString(part).mid(4)),
                  QStringLiteral("../../devices/pci0/block/%1").arg(part));
    }
    tree.write("/sys/devices/usb1/block/sdb/sdb1/partition", "1\n");
    tree.link("/sys/class/block/sdb1", "../../devices/usb1/block/sdb/sdb1");
    tree.link("/dev/disk/by-uuid/1b4e28ba-2fa1-11d2-883f-0016d3cca427", "../../sda1");
    tree.link("/dev/disk/by-uuid/0123456789ABCDEF", "../../sda3");
    tree.link("/dev/disk/by-uuid/ABCD-1234", "../../sdb1");
    tree.link("/dev/disk/by-uuid/dead-link", "../../sdz9");
    tree.link("/dev/disk/by-label/My\\x20Stick", "../../sdb1");
    tree.write("/proc/meminfo", "MemTotal:       16318012 kB\n"
                                "MemFree:         1234567 kB\n"
                                "MemAvailable:   10281264 kB\n");
    tree.write("/proc/sys/kernel/osrelease", "6.1.0-13-amd64\n");
    tree.write("/etc/os-release", "NAME=\"Debian GNU/Linux\"\n"
                                  "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    tree.write("/etc/default/keyboard", "# keyboard\nXKBMODEL=\"pc105\"\nXKBLAYOUT=\"de\"\n");
    tree.write("/sys/devices/system/cpu/online", "0-3,6\n");
}

std::array<int, 5> driveCounts(const System& system)
{
    std::int16_t removable = 0, fixed = 0, cd = 0, ram = 0, network = 0;
    system.Drives(removable, fixed, cd, ram, network);
    return {removable, fixed, cd, ram, network};
}

TEST(LinuxSystemFacts, DrivesAreTheMountedFileSystemsByType)
{
    FileTree tree;
    buildMachine(tree);
    const LinuxSystemFacts facts(tree.root());
    const System system(facts);

    EXPECT_EQ(facts.driveRoots(),
              QStringList({"/", "/home", "/media/usb stick", "/media/cdrom", "/run", "/mnt/nfs",
                           "/var/cache", "/sysroot", "/devel", "/media/udf image"}));
    const struct
    {
        const char* root;
        const char* type;
    } cases[] = {
        {"/", "Fixed drive"},
        {"/home/", "Fixed drive"},
        {"/media/usb stick", "Removable drive"},
        {"/media/cdrom", "CD-ROM drive"},
        {"/run", "RAM-disk"},
        {"/var/cache", "RAM-disk"},
        {"/mnt/nfs", "Network drive"},
        // Below the kernel's views, or only named like them.
        {"/proc", ""},
        {"/dev/shm", ""},
        {"/sysroot", "Fixed drive"},
        {"/devel", "RAM-disk"},
        // A disc image mounted from a loop device.
        {"/media/udf image", "CD-ROM drive"},
        {"/etc/hosts", ""},
        {"/run/secrets/quillbay-token", ""},
        {"/home/alice", ""},
        {"relative", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(system.DriveType(c.root), QLatin1String(c.type)) << c.root;
    // removable, fixed, CD-ROM, RAM disk, network
    EXPECT_EQ(driveCounts(system), (std::array<int, 5>{1, 3, 2, 3, 1}));
}

// The facts live as long as the program: a drive mounted or unmounted while
// it runs shows at the next reading of the drives, and only then, so that
// one user action answers all its questions from one reading.
TEST(LinuxSystemFacts, DrivesFollowTheMountTableFromOneReadingToTheNext)
{
    FileTree tree;
    const QByteArray root = mountinfo::line(1, "/dev/vda", "/", "ext4");
    tree.write("/proc/self/mountinfo", root);
    LinuxSystemFacts facts(tree.root());
    const System system(facts);
    EXPECT_EQ(driveCounts(system), (std::array<int, 5>{0, 1, 0, 0, 0}));
    EXPECT_EQ(system.DriveType("/mnt/nfs"), "");

    tree.write("/proc/self/mountinfo",
               root + mountinfo::line(2, "server:/export", "/mnt/nfs", "nfs4"));
    EXPECT_EQ(system.DriveType("/mnt/nfs"), "");
    facts.readDrives();
    EXPECT_EQ(system.DriveType("/mnt/nfs"), "Network drive");
    EXPECT_EQ(driveCounts(system), (std::array<int, 5>{0, 1, 0, 0, 1}));

    tree.write("/proc/self/mountinfo", "");
    EXPECT_EQ(system.DriveType("/"), "Fixed drive");
    facts.readDrives();
    EXPECT_EQ(system.DriveType("/"), "");
    EXPECT_TRUE(facts.driveRoots().isEmpty());
}

TEST(LinuxSystemFacts, SerialNumbersAndLabelsComeFromTheDiskLinks)
{
    FileTree tree;
    buildMachine(tree);
    const LinuxSystemFacts facts(tree.root());
    const System system(facts);

    const struct
    {
        const char* root;
        const char* serial;
        const char* label;
    } cases[] = {
        {"/", "1B4E-28BA", "NoName"},
        {"/home", "89AB-CDEF", "NoName"},
        {"/media/usb stick/", "ABCD-1234", "My Stick"},
        {"/run", "0000-0000", "NoName"},
        {"/media/cdrom", "0000-0000", "NoName"},
        {"/nowhere", "0000-0000", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system.SerialNumber(c.root), QLatin1String(c.serial)) << c.root;
        EXPECT_EQ(system.VolumeLabel(c.root), QLatin1String(c.label)) << c.root;
    }
}

TEST(LinuxSystemFacts, MemoryVersionKeyboardAndProcessorsFromTheirFiles)
{
    FileTree tree;
    buildMachine(tree);
    const LinuxSystemFacts facts(tree.root());
    const System system(facts);

    std::uint8_t load = 0;
    std::int32_t total = 0, free = 0;
    system.FreeMemory(load, total, free);
    EXPECT_EQ(total, 16318012);
    EXPECT_EQ(free, 10281264);
    EXPECT_EQ(load, 37);

    std::int16_t major = 0, minor = 0;
    QString platform;
    system.WinVer(major, minor, platform);
    EXPECT_EQ(major, 6);
    EXPECT_EQ(minor, 1);
    EXPECT_EQ(platform, "Debian GNU/Linux 12 (bookworm)");

    EXPECT_EQ(system.KeyboardType(), "IBM enhanced (101 or 102 key)");
    EXPECT_EQ(system.FunctionKeys(), 12);

    QString processor;
    std::int32_t count = 0, mask = 0;
    system.SystemInfo(processor, count, mask);
    EXPECT_EQ(count, 5);
    EXPECT_NE(mask, 0);

    std::int32_t space = 0, freeSpace = 0;
    system.DriveInfo("/", space, freeSpace);
    EXPECT_GT(space, 0);
    system.DriveInfo("/not/there", space, freeSpace);
    EXPECT_EQ(space, 0);
    EXPECT_EQ(system.FastDiskSpace("/not/there"), 0);
}

TEST(LinuxSystemFacts, OtherWaysTheFilesAreWritten)
{
    FileTree tree;
    // An older kernel without an estimate of the available memory.
    tree.write("/proc/meminfo", "MemTotal: 2048 kB\nMemFree: 512 kB\nBuffers: 256 kB\n"
                                "Cached: 256 kB\n");
    // No os-release in /etc, one without a pretty name in /usr/lib.
    tree.write("/usr/lib/os-release", "NAME=Linux\n");
    tree.write("/proc/sys/kernel/osrelease", "5\n");
    // The keyboard setting as systemd-localed writes it.
    tree.write("/etc/X11/xorg.conf.d/00-keyboard.conf",
               "Section \"InputClass\"\n  Option \"XkbModel\" \"jp106\"\nEndSection\n");
    tree.write("/proc/self/mountinfo", mountinfo::line(1, "/dev/vda", "/", "ext4"));
    const LinuxSystemFacts facts(tree.root());
    const System system(facts);

    std::uint8_t load = 0;
    std::int32_t total = 0, free = 0;
    system.FreeMemory(load, total, free);
    EXPECT_EQ(total, 2048);
    EXPECT_EQ(free, 1024);
    EXPECT_EQ(load, 50);

    std::int16_t major = -1, minor = -1;
    QString platform;
    system.WinVer(major, minor, platform);
    EXPECT_EQ(major, 5);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(platform, "Linux");

    EXPECT_EQ(system.KeyboardType(), "Japanese");
    EXPECT_EQ(driveCounts(system), (std::array<int, 5>{0, 1, 0, 0, 0}));
}

TEST(LinuxSystemFacts, MissingAndOddFilesGiveTheFailureValues)
{
    FileTree empty;
    FileTree odd;
    const QByteArray longPoint = "/media/" + QByteArray(300, 'x');
    odd.write("/proc/self/mountinfo", QByteArray("\0\xff\xfe junk\n\n  \n", 13) +
                                          mountinfo::line(7, "/dev/sda1", longPoint, "ext4"));
    odd.write("/proc/meminfo", "MemTotal: lots kB\nMemAvailable: 99999999999999999999999 kB\n");
    odd.write("/proc/sys/kernel/osrelease", "unknown\n");
    odd.write("/etc/default/keyboard", "XKBMODEL=macintosh\n");
    odd.write("/sys/devices/system/cpu/online", "3-1\n");

    for (const FileTree* tree : {&empty, &odd}) {
        const LinuxSystemFacts facts(tree->root());
        const System system(facts);
        std::uint8_t load = 9;
        std::int32_t total = 9, free = 9;
        system.FreeMemory(load, total, free);
        EXPECT_EQ(load, 0);
        EXPECT_EQ(total, 0);
        EXPECT_EQ(free, 0);
        EXPECT_EQ(system.KeyboardType(), "");
        EXPECT_EQ(system.FunctionKeys(), 0);
        EXPECT_EQ(system.SerialNumber("/"), "0000-0000");
        QString processor;
        std::int32_t count = 0, mask = 0;
        system.SystemInfo(processor, count, mask);
        EXPECT_GE(count, 1);
    }

    const LinuxSystemFacts emptyFacts(empty.root());
    const System emptySystem(emptyFacts);
    EXPECT_EQ(driveCounts(emptySystem), (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(emptySystem.DriveType("/"), "");
    EXPECT_EQ(emptySystem.VolumeLabel("/"), "");

    const LinuxSystemFacts oddFacts(odd.root());
    const System oddSystem(oddFacts);
    EXPECT_EQ(oddFacts.driveRoots(), QStringList({QString::fromLatin1(longPoint)}));
    std::int16_t major = 9, minor = 9;
    QString platform = QStringLiteral("kept");
    oddSystem.WinVer(major, minor, platform);
    EXPECT_EQ(major, 0);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(platform, "");
}

TEST(LinuxSystemFacts, TempDirIsTmpdirWhenItNamesAFolder)
{
    FileTree tree;
    tree.write("/scratch/space/keep", "");
    const LinuxSystemFacts facts(tree.root());
    const System system(facts);
    const QByteArray saved = qgetenv("TMPDIR");
    const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");

    const struct
    {
        const char* variable;
        const char* result;
    } cases[] = {
        {"/scratch/space", "/scratch/space/"},
        {"/scratch/space/", "/scratch/space/"},
        {"/scratch/none", "/tmp/"},
        {"scratch/space", "/tmp/"},
        {"", "/tmp/"},
    };
    for (const auto& c : cases) {
        qputenv("TMPDIR", c.variable);
        EXPECT_EQ(system.TempDir(), QLatin1String(c.result)) << c.variable;
    }
    if (wasSet)
        qputenv("TMPDIR", saved);
    else
        qunsetenv("TMPDIR");
}

TEST(LinuxSystemFacts, RealMachine)
{
    const LinuxSystemFacts facts;
    const System system(facts);

    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(system.UserName(), QString::fromLocal8Bit(entry->pw_name));

    const QString temp = system.TempDir();
    EXPECT_TRUE(temp.endsWith('/'));
    EXPECT_TRUE(QFileInfo(temp).isDir()) << qPrintable(temp);
    EXPECT_EQ(system.WinDir(), "/etc/");
    const QString systemDir = system.SystemDir();
    EXPECT_TRUE(QFileInfo(systemDir).isDir()) << qPrintable(systemDir);

    // The root file system is always a drive, whatever its type.
    EXPECT_FALSE(system.DriveType("/").isEmpty());
    const std::array<int, 5> counts = driveCounts(system);
    EXPECT_GE(counts[0] + counts[1] + counts[2] + counts[3] + counts[4], 1);

    std::int32_t total = 0, free = 0;
    system.DriveInfo("/", total, free);
    EXPECT_GT(total, 0);
    std::uint8_t load = 0;
    std::int32_t ram = 0, freeRam = 0;
    system.FreeMemory(load, ram, freeRam);
    EXPECT_GT(ram, 0);
    EXPECT_LE(load, 100);

    // The rest must answer without failing, whatever the machine has.
    for (const QString& root : facts.driveRoots()) {
        system.SerialNumber(root);
        system.VolumeLabel(root);
        system.FastDiskSpace(root);
    }
    system.ComputerName();
    system.KeyboardType();
    std::int16_t major = 0, minor = 0;
    QString platform;
    system.WinVer(major, minor, platform);
    EXPECT_GT(major, 0);
    EXPECT_FALSE(platform.isEmpty());
}

} // namespace
