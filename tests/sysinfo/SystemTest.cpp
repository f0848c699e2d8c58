#include "sysinfo/System.h"

#include "FakeSystemFacts.h"

#include <array>
#include <gtest/gtest.h>

namespace {

const QChar Nul(u'\0');

QString withNul(const QString& before, const QString& after)
{
    return before + Nul + after;
}

TEST(PutPoints, GroupsDigitsInThreesWithPoints)
{
    const struct
    {
        std::int32_t number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {65536, "65.536"},
        {123456, "123.456"},
        {1234567, "1.234.567"},
        {2147483647, "2.147.483.647"},
        {-1234, "-1.234"},
        {-123456, "-123.456"},
        {-2147483647 - 1, "-2.147.483.648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(System::PutPoints(c.number), QLatin1String(c.text)) << c.number;
}

TEST(SerialNumber, WritesEightHexDigitsSplitInTwo)
{
    FakeSystemFacts facts;
    facts.serials = {{"/", 0x1234ABCDu}, {"/boot", 0x1F2Eu}, {"/media/usb", 0xFFFFFFFFu}};
    const System system(facts);
    EXPECT_EQ(system.SerialNumber("/"), "1234-ABCD");
    EXPECT_EQ(system.SerialNumber("/boot"), "0000-1F2E");
    EXPECT_EQ(system.SerialNumber("/media/usb"), "FFFF-FFFF");
    EXPECT_EQ(system.SerialNumber("/media/cdrom"), "0000-0000");
}

TEST(VolumeLabel, NoNameForAnEmptyLabelAndNothingForNoDrive)
{
    FakeSystemFacts facts;
    facts.labels = {{"/", ""},
                    {"/data", "DATA"},
                    {"/usb", withNul("STICK", "junk")},
                    {"/odd", withNul("", "junk")}};
    const System system(facts);
    EXPECT_EQ(system.VolumeLabel("/"), "NoName");
    EXPECT_EQ(system.VolumeLabel("/data"), "DATA");
    EXPECT_EQ(system.VolumeLabel("/usb"), "STICK");
    EXPECT_EQ(system.VolumeLabel("/odd"), "NoName");
    EXPECT_EQ(system.VolumeLabel("/missing"), "");
}

TEST(DirectoryQueries, EndWithOneSlashAndReadUpToNul)
{
    const QString longPath = QStringLiteral("/home/someone/") + QString(60, u'x');
    const struct
    {
        std::optional<QString> fact;
        QString result;
    } cases[] = {
        {QStringLiteral("/etc"), "/etc/"},
        {QStringLiteral("/tmp/"), "/tmp/"},
        {QStringLiteral("/"), "/"},
        {withNul("/var/tmp", "/garbage"), "/var/tmp/"},
        {withNul("", "/garbage"), ""},
        {longPath, longPath + "/"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        FakeSystemFacts facts;
        facts.configDir = facts.systemDir = facts.tempDir = c.fact;
        const System system(facts);
        const QString shown = c.fact.value_or("(none)");
        EXPECT_EQ(system.WinDir(), c.result) << qPrintable(shown);
        EXPECT_EQ(system.SystemDir(), c.result) << qPrintable(shown);
        EXPECT_EQ(system.TempDir(), c.result) << qPrintable(shown);
    }
}

TEST(NameQueries, ReadUpToNulAndFailWhenTooLongForTheirBuffer)
{
    const struct
    {
        std::optional<QString> fact;
        QString result;
    } cases[] = {
        {QStringLiteral("alice"), "alice"},
        {withNul("alice", "bob"), "alice"},
        {withNul("", "bob"), ""},
        {QStringLiteral("two words  "), "two words  "},
        {QString(49, u'n'), QString(49, u'n')},
        {QString(50, u'n'), ""},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        FakeSystemFacts facts;
        facts.user = facts.computer = c.fact;
        const System system(facts);
        const QString shown = c.fact.value_or("(none)");
        EXPECT_EQ(system.UserName(), c.result) << qPrintable(shown);
        EXPECT_EQ(system.ComputerName(), c.result) << qPrintable(shown);
    }
}

TEST(DriveType, NamesEachKnownCode)
{
    FakeSystemFacts facts;
    const System system(facts);
    const char* texts[] = {
        "", "", "Removable drive", "Fixed drive", "Network drive", "CD-ROM drive", "RAM-disk", ""};
    for (int code = 0; code < 8; ++code) {
        facts.types["/x"] = code;
        EXPECT_EQ(system.DriveType("/x"), QLatin1String(texts[code])) << code;
    }
    EXPECT_EQ(system.DriveType("/not-mounted"), "");
}

TEST(Drives, AddsEachDriveToTheCounterOfItsType)
{
    FakeSystemFacts facts;
    facts.roots = {"/media/usb", "/", "/media/cdrom"};
    facts.types = {{"/media/usb", SystemFacts::RemovableDrive},
                   {"/", SystemFacts::FixedDrive},
                   {"/media/cdrom", SystemFacts::CdRomDrive}};
    const System system(facts);

    std::int16_t removable = 0, fixed = 0, cd = 0, ram = 0, network = 0;
    system.Drives(removable, fixed, cd, ram, network);
    EXPECT_EQ((std::array<int, 5>{removable, fixed, cd, ram, network}),
              (std::array<int, 5>{1, 1, 1, 0, 0}));

    system.Drives(removable, fixed, cd, ram, network);
    EXPECT_EQ((std::array<int, 5>{removable, fixed, cd, ram, network}),
              (std::array<int, 5>{2, 2, 2, 0, 0}));
}

TEST(Drives, CountsRamAndNetworkAndSkipsRootsWithoutAType)
{
    FakeSystemFacts facts;
    facts.roots = {"/", "/run", "/tmp", "/mnt/nfs", "/gone", "/odd"};
    facts.types = {{"/", SystemFacts::FixedDrive},
                   {"/run", SystemFacts::RamDisk},
                   {"/tmp", SystemFacts::RamDisk},
                   {"/mnt/nfs", SystemFacts::NetworkDrive},
                   {"/odd", SystemFacts::UnknownDrive}};
    const System system(facts);

    std::int16_t removable = 5, fixed = 0, cd = 0, ram = 0, network = 0;
    system.Drives(removable, fixed, cd, ram, network);
    EXPECT_EQ((std::array<int, 5>{removable, fixed, cd, ram, network}),
              (std::array<int, 5>{5, 1, 0, 2, 1}));
}

TEST(Drives, SingleRootIsOneFixedDrive)
{
    FakeSystemFacts facts;
    facts.roots = {"/"};
    facts.types = {{"/", SystemFacts::FixedDrive}};
    std::int16_t removable = 0, fixed = 0, cd = 0, ram = 0, network = 0;
    System(facts).Drives(removable, fixed, cd, ram, network);
    EXPECT_EQ((std::array<int, 5>{removable, fixed, cd, ram, network}),
              (std::array<int, 5>{0, 1, 0, 0, 0}));
}

TEST(DiskSpace, BytesSaturateAndKilobytesCoverLargeDrives)
{
    FakeSystemFacts facts;
    const std::uint64_t tib = std::uint64_t{1} << 40;
    facts.space = {{"/", {1000000, 250000}},
                   {"/big", {5 * tib, 3 * tib}},
                   {"/data", {tib, 10 * (std::uint64_t{1} << 30) + 1023}}};
    const System system(facts);

    std::int32_t total = -1, free = -1;
    system.DriveInfo("/", total, free);
    EXPECT_EQ(total, 1000000);
    EXPECT_EQ(free, 250000);
    system.DriveInfo("/big", total, free);
    EXPECT_EQ(total, 2147483647);
    EXPECT_EQ(free, 2147483647);
    system.DriveInfo("/missing", total, free);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(free, 0);

    EXPECT_EQ(system.FastDiskSpace("/data"), 10485760);
    EXPECT_EQ(system.FastDiskSpace("/big"), 2147483647);
    EXPECT_EQ(system.FastDiskSpace("/missing"), 0);
}

TEST(FreeMemory, KilobytesRoundHalfToEvenAndSaturate)
{
    const std::uint64_t kib = 1024;
    const struct
    {
        std::uint64_t bytes;
        std::int32_t kilobytes;
    } cases[] = {
        {33030144, 32256},
        {1536, 2},
        {2560, 2},
        {3584, 4},
        {1535, 1},
        {(std::uint64_t{1} << 41) - kib, 2147483647}, // just below 2 TiB: exact
        {std::uint64_t{1} << 41, 2147483647},
        {std::uint64_t{1} << 45, 2147483647},
    };
    for (const auto& c : cases) {
        FakeSystemFacts facts;
        facts.memoryStatus = {37, c.bytes, c.bytes / 2};
        std::uint8_t load = 0;
        std::int32_t total = 0, free = 0;
        System(facts).FreeMemory(load, total, free);
        EXPECT_EQ(load, 37);
        EXPECT_EQ(total, c.kilobytes) << c.bytes;
    }

    FakeSystemFacts facts;
    facts.memoryStatus = {0, 8 * kib * kib * kib, 2560};
    std::uint8_t load = 9;
    std::int32_t total = 0, free = 0;
    System(facts).FreeMemory(load, total, free);
    EXPECT_EQ(load, 0);
    EXPECT_EQ(total, 8388608);
    EXPECT_EQ(free, 2);
}

TEST(Keyboard, TypeTextsAndFunctionKeys)
{
    const char* texts[] = {"",
                           "IBM PC/XT or compatible (83 key)",
                           "Olivetti \"ico\" (102 key)",
                           "IBM PC/AT or compatible (84 key)",
                           "IBM enhanced (101 or 102 key)",
                           "Nokia 1050 or compatible",
                           "Nokia 9140 or compatible",
                           "Japanese",
                           ""};
    FakeSystemFacts facts;
    const System system(facts);
    for (int code = 0; code < 9; ++code) {
        facts.keyboardInfo = {code, 12};
        EXPECT_EQ(system.KeyboardType(), QLatin1String(texts[code])) << code;
        EXPECT_EQ(system.FunctionKeys(), 12);
    }
    facts.keyboardInfo = {};
    EXPECT_EQ(system.FunctionKeys(), 0);
}

TEST(SystemInfo, ProcessorTextOnlyForKnownTypes)
{
    const struct
    {
        std::uint32_t type;
        const char* text;
    } cases[] = {
        {386, "80386"}, {486, "80486"}, {586, "Intel Pentium"}, {8664, "kept"}, {0, "kept"}};
    for (const auto& c : cases) {
        FakeSystemFacts facts;
        facts.processorInfo = {0x80000005u, 4, c.type};
        QString processor = QStringLiteral("kept");
        std::int32_t count = 0, mask = 0;
        System(facts).SystemInfo(processor, count, mask);
        EXPECT_EQ(processor, QLatin1String(c.text)) << c.type;
        EXPECT_EQ(count, 4);
        EXPECT_EQ(static_cast<std::uint32_t>(mask), 0x80000005u);
    }
}

TEST(WinVer, PlatformTextsAndFailureValues)
{
    const struct
    {
        std::optional<SystemFacts::Version> version;
        int major;
        int minor;
        const char* platform;
    } cases[] = {
        {SystemFacts::Version{4, 10, SystemFacts::Win32Windows, {}}, 4, 10, "Windows 95"},
        {SystemFacts::Version{3, 10, SystemFacts::Win32s, {}}, 3, 10, "Windows 3.10"},
        {SystemFacts::Version{4, 0, SystemFacts::Win32NT, {}}, 4, 0, "Windows NT"},
        {SystemFacts::Version{6, 1, SystemFacts::Linux, "Debian GNU/Linux 12 (bookworm)"}, 6, 1,
         "Debian GNU/Linux 12 (bookworm)"},
        {SystemFacts::Version{5, 2, 7, {}}, 5, 2, "kept"},
        {SystemFacts::Version{70000, 3, 7, {}}, 32767, 3, "kept"},
        {std::nullopt, 0, 0, ""},
    };
    for (const auto& c : cases) {
        FakeSystemFacts facts;
        facts.versionInfo = c.version;
        std::int16_t major = -1, minor = -1;
        QString platform = QStringLiteral("kept");
        System(facts).WinVer(major, minor, platform);
        EXPECT_EQ(major, c.major) << c.platform;
        EXPECT_EQ(minor, c.minor) << c.platform;
        EXPECT_EQ(platform, QLatin1String(c.platform));
    }
}

} // namespace
