#include "platform/linux/LockFileInstanceLock.h"

#include <QDir>
#include <QStandardPaths>

LockFileInstanceLock::LockFileInstanceLock(const QString& path) : m_lock(path)
{
    // A running instance holds its lock for as long as it runs, however long
    // that is; only a lock whose process is gone counts as stale.
    m_lock.setStaleLockTime(0);
}

QString LockFileInstanceLock::defaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/quillbay.lock");
}

bool LockFileInstanceLock::anotherInstanceRunning()
{
    if (!m_checked) {
        m_checked = true;
        // A lock file that cannot be written at all (no runtime directory,
        // no permission) tells nothing about other instances: run on.
        m_otherInstance = !m_lock.tryLock(0) && m_lock.error() == QLockFile::LockFailedError;
    }
    return m_otherInstance;
}
