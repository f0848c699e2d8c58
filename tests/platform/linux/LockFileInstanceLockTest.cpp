#include "platform/linux/LockFileInstanceLock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(InstanceLock, FirstInstanceRunsAndASecondSeesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillbay.lock"));
    LockFileInstanceLock first(path);
    EXPECT_FALSE(first.anotherInstanceRunning());
    EXPECT_FALSE(first.anotherInstanceRunning());

    // QLockFile locks per process, so the second instance is a child process.
    const pid_t child = fork();
    if (child == 0) {
        LockFileInstanceLock second(path);
        _exit(second.anotherInstanceRunning() ? 7 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(InstanceLock, LockLeftByACrashedInstanceDoesNotBlock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillbay.lock"));
    const pid_t child = fork();
    if (child == 0) {
        auto* crashed = new LockFileInstanceLock(path);
        _exit(crashed->anotherInstanceRunning() ? 7 : 0); // leaves the lock file behind
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(path));

    LockFileInstanceLock next(path);
    EXPECT_FALSE(next.anotherInstanceRunning());
}

TEST(InstanceLock, UnwritablePlaceDoesNotStopTheProgram)
{
    LockFileInstanceLock lock(QStringLiteral("/nonexistent-folder/quillbay.lock"));
    EXPECT_FALSE(lock.anotherInstanceRunning());
}

} // namespace
