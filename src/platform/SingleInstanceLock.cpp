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
