#include "platform/linux/MountTable.h"

#include "MountInfoFixture.h"
#include "filesearch/DriveList.h"
#include "platform/linux/LinuxSystemFacts.h"
#include "sysinfo/System.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A container host's 5,000 mounts, with blanks, line breaks and the byte
// 0xFF in mount points: the search window's drive list and the system
// queries see the same drives, by their real names.
TEST(MountTable, ManyMountsWithOddNamesGiveBothWindowsTheSameDrives)
{
    QTemporaryDir root;
    ASSERT_TRUE(mountinfo::write(root.path(), mountinfo::containerHost(5000)));

    LinuxSystemFacts facts(root.path());
    facts.readDrives();
    const std::vector<std::string> listed = facts.driveMountPaths();
    const QStringList roots = facts.driveRoots();

    // The root and four of the five kinds of mount, a thousand each.
    ASSERT_EQ(listed.size(), 4001u);
    ASSERT_EQ(roots.size(), 4001);
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(QFile::decodeName(QByteArray::fromStdString(listed[i])), roots[int(i)]) << i;

    auto isListed = [&](const std::string& path) {
        return std::find(listed.begin(), listed.end(), path) != listed.end();
    };
    for (const char* drive :
         {"/", "/var/lib/kubelet/pods/0/volumes/secret", "/mnt/share 1", "/snap/core/3\nnew",
          "/media/\xff"
          "4",
          "/media/\xff"
          "4999"})
        EXPECT_TRUE(isListed(drive)) << drive;
    for (const char* other :
         {"/proc", "/sys", "/dev", "/dev/shm", "/var/lib/docker/overlay2/2/merged",
          "/mnt/share\\0401", "/media/\\3774"})
        EXPECT_FALSE(isListed(other)) << other;

    const System system(facts);
    const struct
    {
        QString root;
        const char* type;
    } cases[] = {
        {"/", "Fixed drive"},
        {"/var/lib/kubelet/pods/4995/volumes/secret", "RAM-disk"},
        {"/mnt/share 4996", "Network drive"},
        {"/snap/core/4998\nnew", "Fixed drive"},
        {QFile::decodeName("/media/\xff"
                           "4999"),
         "RAM-disk"},
        {"/var/lib/docker/overlay2/4997/merged", ""},
        {"/mnt/share 4995", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(system.DriveType(c.root), QLatin1String(c.type)) << qPrintable(c.root);

    std::int16_t removable = 0, fixed = 0, cd = 0, ram = 0, network = 0;
    system.Drives(removable, fixed, cd, ram, network);
    EXPECT_EQ(removable, 0);
    EXPECT_EQ(fixed, 1001);
    EXPECT_EQ(cd, 0);
    EXPECT_EQ(ram, 2000);
    EXPECT_EQ(network, 1000);
}

TEST(MountTable, NoTableNoDrives)
{
    QTemporaryDir root;
    EXPECT_TRUE(MountTable::read(root.path()).drives().empty());
    const LinuxSystemFacts facts(root.path());
    EXPECT_TRUE(facts.driveMountPaths().empty());
    // The search window's list has its root drive all the same.
    EXPECT_EQ(DriveList(facts.driveMountPaths()).count(), 1);
}

} // namespace
