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

// A running copy's hold on a folder it works in (the games list folder while a list is made and
// swapped in): an exclusive lock on the folder itself, which the system lets go when the holder
// ends, however it ends, and which no program started meanwhile inherits. Another copy (or
// another hold in this one) finds it held and leaves what the folder holds alone.
class FolderInUseLock {
public:
    enum class State {
        Held,             // this object holds it
        HeldElsewhere,    // a running copy holds it
        Unavailable,      // the folder cannot be opened or its file system has no locks
    };
    explicit FolderInUseLock(const QString &folder);   // takes it if it can, without waiting
    ~FolderInUseLock();
    FolderInUseLock(const FolderInUseLock &) = delete;
    FolderInUseLock &operator=(const FolderInUseLock &) = delete;

    // Tries again, without waiting, when it is not held yet.
    State TryAgain();
    State GetState() const { return state_; }

private:
    QString folder_;
    int fd_ = -1;
    State state_ = State::Unavailable;
};

// An exclusive lock of the whole file, taken without waiting (flock, again when interrupted): 0,
// or the error number: EWOULDBLOCK while another open file holds it, ENOLCK where the file system
// keeps no locks (a network file system without a lock manager).
int TryLockFile(int fd);
// While one of these lives, every TryLockFile answers ENOLCK, as such a file system does.
class FileLocksUnkeptForTests {
public:
    FileLocksUnkeptForTests();
    ~FileLocksUnkeptForTests();
    FileLocksUnkeptForTests(const FileLocksUnkeptForTests &) = delete;
    FileLocksUnkeptForTests &operator=(const FileLocksUnkeptForTests &) = delete;
};
