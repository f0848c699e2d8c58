#pragma once

#include "platform/InstanceLock.h"

#include <QLockFile>
#include <QString>
#include <memory>

// One instance per user: a lock file in the user's runtime directory. A lock
// left by an instance that crashed names a process that is gone, and QLockFile
// takes it over.
class LockFileInstanceLock : public InstanceLock
{
public:
    explicit LockFileInstanceLock(const QString& path = defaultPath());

    bool anotherInstanceRunning() override;

    static QString defaultPath();

private:
    QLockFile m_lock;
    bool m_checked = false;
    bool m_otherInstance = false;
};
