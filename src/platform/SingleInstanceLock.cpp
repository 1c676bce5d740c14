#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString InstanceLockFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder + u'/';
}

// A lock of the whole file held by the open file itself (not by the process), so that it is
// changed from shared to exclusive and back in one step, and no other descriptor of this process
// takes it away by closing.
bool SetCopiesLock(int fd, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

}   // namespace

SingleInstanceLock::SingleInstanceLock(const QString &mutexName)
{
    path_ = InstanceLockFolder() + mutexName + QLatin1String(".lock");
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

RunningCopies::RunningCopies(const QString &mutexName) : path_(InstanceLockFolder() + mutexName + QLatin1String(".copies"))
{
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Another copy holds the lock alone only for a moment: the join waits for it.
    if (fd_ >= 0 && !SetCopiesLock(fd_, F_RDLCK, true)) {
        ::close(fd_);
        fd_ = -1;
    }
}

RunningCopies::~RunningCopies()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RunningCopies::WhileAlone(const std::function<void()> &work)
{
    // Asked again from inside, the lock would be shared again before the outer work ended.
    if (fd_ < 0 || alone_ || !SetCopiesLock(fd_, F_WRLCK, false))
        return false;
    alone_ = true;
    work();
    alone_ = false;
    SetCopiesLock(fd_, F_RDLCK, true);
    return true;
}

FolderInUseLock::FolderInUseLock(const QString &folder) : folder_(folder)
{
    TryAgain();
}

FolderInUseLock::~FolderInUseLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FolderInUseLock::State FolderInUseLock::TryAgain()
{
    if (state_ == State::Held)
        return state_;
    // flock belongs to the open folder, not to the process: a second hold in this process is
    // refused as another copy's would be, and closing the descriptor lets it go.
    if (fd_ < 0)
        fd_ = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        state_ = State::Unavailable;
        return state_;
    }
    int result;
    do
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    state_ = result == 0 ? State::Held : errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    return state_;
}

namespace {
std::atomic<int> locksUnkeptForTests{0};
}

int TryLockFile(int fd)
{
    if (locksUnkeptForTests.load() > 0)
        return ENOLCK;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

FileLocksUnkeptForTests::FileLocksUnkeptForTests()
{
    ++locksUnkeptForTests;
}

FileLocksUnkeptForTests::~FileLocksUnkeptForTests()
{
    --locksUnkeptForTests;
}
