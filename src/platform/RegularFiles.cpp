#include "platform/RegularFiles.h"

#include <QFile>
#include <QList>
#include <QMutex>

#include <atomic>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int NotRegularFileError(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    if (S_ISDIR(mode))
        return EISDIR;
    if (S_ISFIFO(mode))
        return ErrorNamedPipe;
    if (S_ISSOCK(mode))
        return ErrorSocket;
    return ErrorDevice;
}

QString NotRegularFileText(int code)
{
    switch (code) {
    case ErrorNamedPipe:
        return QStringLiteral("It is a named pipe, not a file, so the program does not open it.");
    case ErrorSocket:
        return QStringLiteral("It is a socket, not a file, so the program does not open it.");
    case ErrorDevice:
        return QStringLiteral("It is a device, not a file, so the program does not open it.");
    default:
        return {};
    }
}

int OpenRegularFileAt(int folder, const char *name, int flags, mode_t mode)
{
    // A look first, so that no device is opened (opening one can act, as a tape's rewinds); a
    // name not there yet is left to the open, which makes it or fails.
    struct stat st;
    const int look = ::fstatat(folder, name, &st, (flags & O_NOFOLLOW) ? AT_SYMLINK_NOFOLLOW : 0);
    if (look == 0 && !S_ISLNK(st.st_mode)) {
        if (const int refused = NotRegularFileError(st.st_mode); refused != 0)
            return -refused;
        if (flags & O_EXCL)
            return -EEXIST;
    }
    int fd;
    do
        fd = ::openat(folder, name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -errno;
    // What was opened may have been put in place after the look.
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return -code;
    }
    if (const int refused = NotRegularFileError(st.st_mode); refused != 0) {
        ::close(fd);
        return -refused;
    }
    // Of the status flags only these can be set again: the ones asked for, without the
    // O_NONBLOCK the open added.
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, flags & (O_APPEND | O_ASYNC | O_DIRECT | O_NOATIME));
    return fd;
}

int OpenRegularFile(const QString &path, int flags, mode_t mode)
{
    if (path.isEmpty())
        return -ENOENT;
    return OpenRegularFileAt(AT_FDCWD, QFile::encodeName(path).constData(), flags, mode);
}

int OpenFlagsFor(QIODevice::OpenMode mode)
{
    const bool read = mode & QIODevice::ReadOnly;
    const bool write = mode & (QIODevice::WriteOnly | QIODevice::Append);
    int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    if (write && !(mode & QIODevice::ExistingOnly))
        flags |= O_CREAT;
    if (write && (mode & QIODevice::NewOnly))
        flags |= O_CREAT | O_EXCL;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    else if (write && ((mode & QIODevice::Truncate) || !read))
        flags |= O_TRUNC;
    return flags;
}

namespace {
std::atomic<int> failingReadCount{0};
QMutex failingReadsLock;
QList<std::pair<dev_t, ino_t>> failingReads;   // guarded by failingReadsLock

// Puts a descriptor whose reads fail in the place of `fd` when it is a file a test made fail.
void FailReadsForTests(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return;
    {
        QMutexLocker lock(&failingReadsLock);
        if (!failingReads.contains(std::pair(st.st_dev, st.st_ino)))
            return;
    }
    const int failing = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (failing < 0)
        return;
    ::dup3(failing, fd, O_CLOEXEC);
    ::close(failing);
}
}   // namespace

FileReadFailsForTests::FileReadFailsForTests(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    armed_ = true;
    QMutexLocker lock(&failingReadsLock);
    failingReads.append(std::pair(device_, inode_));
    ++failingReadCount;
}

FileReadFailsForTests::~FileReadFailsForTests()
{
    if (!armed_)
        return;
    QMutexLocker lock(&failingReadsLock);
    failingReads.removeOne(std::pair(device_, inode_));
    --failingReadCount;
}

bool RegularFile::OpenDescriptor(int fd, QIODevice::OpenMode mode)
{
    if (failingReadCount.load(std::memory_order_relaxed) > 0 && !(mode & QIODevice::WriteOnly))
        FailReadsForTests(fd);
    if (open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

bool OpenRegularFile(RegularFile &file, QIODevice::OpenMode mode, QString *errorText)
{
    const int fd = OpenRegularFile(file.fileName(), OpenFlagsFor(mode));
    if (fd >= 0 && file.OpenDescriptor(fd, mode))
        return true;
    if (errorText) {
        const int code = fd < 0 ? -fd : EIO;
        const QString text = NotRegularFileText(code);
        *errorText = text.isEmpty() ? QString::fromLocal8Bit(std::strerror(code)) : text;
    }
    return false;
}

mode_t ProcessUmask()
{
    // Linux 4.7 and later tell it in the process's status; an older one leaves only the set.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}
