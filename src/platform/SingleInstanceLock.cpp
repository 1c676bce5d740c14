#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QStandardPaths>

SingleInstanceLock::SingleInstanceLock(const QString &mutexName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    path_ = folder + u'/' + mutexName + QLatin1String(".lock");
    lock_ = std::make_unique<QLockFile>(path_);
    // Never give up a live owner's lock because it is old; a dead owner's lock is still taken over.
    lock_->setStaleLockTime(0);
}

bool SingleInstanceLock::TryAcquire()
{
    return lock_->isLocked() || lock_->tryLock(0);
}

bool SingleInstanceLock::IsHeld() const
{
    return lock_->isLocked();
}
