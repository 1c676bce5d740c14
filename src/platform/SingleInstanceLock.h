#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// The one-instance check: a lock file named after the mutex ("Zorvane") in the user's runtime
// folder. The lock is held while the object lives; a lock left behind by a program that died is
// taken over.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString &mutexName);
    // true when this process now holds the lock (or already did); false when another running
    // instance holds it.
    bool TryAcquire();
    bool IsHeld() const;
    QString LockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};
