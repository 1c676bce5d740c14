#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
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

// The copies of the program the user runs, whatever their single-instance setting: each holds a
// shared lock on one file beside the one-instance lock ("Zorvane.copies") from its start to its
// end. A copy that can make its lock the only one knows that no other copy of the user's runs.
class RunningCopies {
public:
    explicit RunningCopies(const QString &mutexName);   // joins the running copies
    ~RunningCopies();
    RunningCopies(const RunningCopies &) = delete;
    RunningCopies &operator=(const RunningCopies &) = delete;

    // Runs `work` only while no other copy runs, and no copy can start meanwhile (a start waits
    // until `work` has ended); false, without running it, when another copy runs or the lock file
    // cannot be used.
    bool WhileAlone(const std::function<void()> &work);
    QString LockFilePath() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
    bool alone_ = false;
};
