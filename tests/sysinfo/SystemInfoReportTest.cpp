#include "sysinfo/SystemInfoReport.h"

#include "FakeSystemFacts.h"
#include "sysinfo/System.h"

#include <gtest/gtest.h>

namespace {

// Facts of a small Linux machine, reporting itself as the classic platform 1.
FakeSystemFacts machine()
{
    FakeSystemFacts facts;
    facts.versionInfo = SystemFacts::Version{4, 10, SystemFacts::Win32Windows, {}};
    facts.memoryStatus = {37, std::uint64_t{16318012} * 1024, std::uint64_t{10281264} * 1024};
    facts.processorInfo = {0xF, 4, 8664};
    facts.roots = {"/", "/boot", "/media/usb", "/media/cdrom", "/run", "/tmp", "/mnt/nfs"};
    facts.types = {{"/", SystemFacts::FixedDrive},
                   {"/boot", SystemFacts::FixedDrive},
                   {"/media/usb", SystemFacts::RemovableDrive},
                   {"/media/cdrom", SystemFacts::CdRomDrive},
                   {"/run", SystemFacts::RamDisk},
                   {"/tmp", SystemFacts::RamDisk},
                   {"/mnt/nfs", SystemFacts::NetworkDrive}};
    facts.space = {{"/", {std::uint64_t{1} << 40, std::uint64_t{123456789} * 1024}}};
    return facts;
}

TEST(SystemInfoReport, WritesOneLabelledLinePerFact)
{
    const FakeSystemFacts facts = machine();
    const System system(facts);
    SystemInfoReport report(system);
    EXPECT_EQ(report.load().toStdString(), "Operating System     = Windows 95\r\n"
                                           "Windows version      = 4.10\r\n"
                                           "User name            = alice\r\n"
                                           "Windows Directory    = /etc/\r\n"
                                           "System Directory     = /lib/x86_64-linux-gnu/\r\n"
                                           "Temp Directory       = /tmp/\r\n"
                                           "Computer name        = quillhost\r\n"
                                           "Processors           = 4\r\n"
                                           "Total memory         = 16.318.012 KB\r\n"
                                           "Free memory          = 10.281.264 KB\r\n"
                                           "Memory load          = 37 %\r\n"
                                           "Removable drives     = 1\r\n"
                                           "Fixed drives         = 2\r\n"
                                           "CD-ROM drives        = 1\r\n"
                                           "RAM disks            = 2\r\n"
                                           "Network drives       = 1\r\n"
                                           "Free space on /      = 123.456.789 KB\r\n");
    EXPECT_EQ(report.strProcessor, "");
    EXPECT_EQ(report.lngActiveProcessor, 0xF);
}

TEST(SystemInfoReport, FailedQueriesLeaveTheirValuesEmpty)
{
    FakeSystemFacts facts;
    facts.versionInfo.reset();
    facts.configDir.reset();
    facts.systemDir.reset();
    facts.tempDir.reset();
    facts.computer.reset();
    facts.user.reset();
    const System system(facts);
    SystemInfoReport report(system);
    EXPECT_EQ(report.load().toStdString(), "Operating System     = \r\n"
                                           "Windows version      = 0.0\r\n"
                                           "User name            = \r\n"
                                           "Windows Directory    = \r\n"
                                           "System Directory     = \r\n"
                                           "Temp Directory       = \r\n"
                                           "Computer name        = \r\n"
                                           "Processors           = 0\r\n"
                                           "Total memory         = 0 KB\r\n"
                                           "Free memory          = 0 KB\r\n"
                                           "Memory load          = 0 %\r\n"
                                           "Removable drives     = 0\r\n"
                                           "Fixed drives         = 0\r\n"
                                           "CD-ROM drives        = 0\r\n"
                                           "RAM disks            = 0\r\n"
                                           "Network drives       = 0\r\n"
                                           "Free space on /      = 0 KB\r\n");
}

// Records the order in which the facts are asked for.
class RecordingFacts : public FakeSystemFacts
{
public:
    mutable QStringList calls;

    Memory memory() const override { return record("memory", FakeSystemFacts::memory()); }
    Processors processors() const override
    {
        return record("processors", FakeSystemFacts::processors());
    }
    QStringList driveRoots() const override
    {
        return record("drives", FakeSystemFacts::driveRoots());
    }
    std::optional<Version> version() const override
    {
        return record("version", FakeSystemFacts::version());
    }
    std::optional<QString> userName() const override
    {
        return record("user", FakeSystemFacts::userName());
    }
    std::optional<QString> configDirectory() const override
    {
        return record("config", FakeSystemFacts::configDirectory());
    }
    std::optional<QString> systemDirectory() const override
    {
        return record("system", FakeSystemFacts::systemDirectory());
    }
    std::optional<QString> tempDirectory() const override
    {
        return record("temp", FakeSystemFacts::tempDirectory());
    }
    std::optional<QString> computerName() const override
    {
        return record("computer", FakeSystemFacts::computerName());
    }
    std::optional<DiskSpace> diskSpace(const QString& root) const override
    {
        return record("space " + root, FakeSystemFacts::diskSpace(root));
    }

private:
    template <typename T> T record(const QString& call, T value) const
    {
        calls.append(call);
        return value;
    }
};

TEST(SystemInfoReport, GathersTheFiguresFirstThenEachValueAsItsLineIsWritten)
{
    RecordingFacts facts;
    const System system(facts);
    SystemInfoReport(system).load();
    EXPECT_EQ(facts.calls, QStringList({"memory", "processors", "drives", "version", "user",
                                        "config", "system", "temp", "computer", "space /"}));
}

} // namespace
