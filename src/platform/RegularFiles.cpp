#include "platform/RegularFiles.h"

#include <QFile>
#include <QList>
#include <QMutex>

#include <atomic>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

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

QString OwnErrorNumberText(int code)
{
    if (code == ErrorNoProcessFiles)
        return QStringLiteral("The system's /proc is not mounted, and without it the program opens no file.");
    return NotRegularFileText(code);
}

namespace {

int OpenAtNoInterrupt(int folder, const char *name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::openat(folder, name, flags | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? -errno : fd;
}

// The file `place` (an O_PATH descriptor) stands for, opened as `flags` say: the very file looked
// at, whatever its name leads to by now. A name cannot be opened twice without a moment between:
// only the descriptor can.
int ReopenFile(int place, int flags)
{
    char name[32];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", place);
    // The name is a link of the system's own, which O_NOFOLLOW would refuse; the file is there, so
    // nothing is made.
    const int fd = OpenAtNoInterrupt(AT_FDCWD, name, (flags & ~(O_NOFOLLOW | O_CREAT | O_EXCL)) | O_NONBLOCK);
    return fd == -ENOENT && ::access("/proc/self/fd", F_OK) != 0 ? -ErrorNoProcessFiles : fd;
}

// The open itself, links on the way followed by hand for a file that is made (`links`: how many
// more may be).
int OpenRegularFileFollowing(int folder, const char *name, int flags, mode_t mode, int links)
{
    // Opened as a place only, which opens nothing (a device's open can act, as a tape's rewinds,
    // and a named pipe's waits): what it is decides, and only a regular file is opened for real.
    // A name not there yet is made new, O_CREAT with O_EXCL, which never opens what stands there.
    for (int tries = 0; tries < 100; ++tries) {
        const int place = OpenAtNoInterrupt(folder, name, O_PATH | (flags & O_NOFOLLOW));
        if (place >= 0) {
            struct stat st;
            int fd = ::fstat(place, &st) == 0 ? 0 : -errno;
            if (fd == 0 && S_ISLNK(st.st_mode))
                fd = -ELOOP;   // O_NOFOLLOW's answer for a link
            else if (fd == 0 && NotRegularFileError(st.st_mode) != 0)
                fd = -NotRegularFileError(st.st_mode);
            else if (fd == 0 && (flags & O_CREAT) && (flags & O_EXCL))
                fd = -EEXIST;
            else if (fd == 0)
                fd = ReopenFile(place, flags);
            ::close(place);
            return fd;
        }
        if (place != -ENOENT || !(flags & O_CREAT))
            return place;
        const int made = OpenAtNoInterrupt(folder, name, flags | O_EXCL | O_NONBLOCK, mode);
        if (made != -EEXIST || (flags & O_EXCL))
            return made;
        // Something is there after all: put there meanwhile, or a link to a file not there yet,
        // which an open that may make the file makes where it leads.
        if (!(flags & O_NOFOLLOW)) {
            std::string target(PATH_MAX, '\0');
            const ssize_t n = ::readlinkat(folder, name, target.data(), target.size());
            if (n > 0 && size_t(n) < target.size()) {
                if (links <= 0)
                    return -ELOOP;
                target.resize(size_t(n));
                const char *slash = std::strrchr(name, '/');
                if (target.front() != '/' && slash)
                    target.insert(0, name, size_t(slash - name) + 1);
                return OpenRegularFileFollowing(folder, target.c_str(), flags, mode, links - 1);
            }
        }
    }
    return -EEXIST;   // there and gone again each time it was looked at
}

}   // namespace

int OpenRegularFileAt(int folder, const char *name, int flags, mode_t mode)
{
    const int fd = OpenRegularFileFollowing(folder, name, flags, mode, 40);
    if (fd < 0)
        return fd;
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
}   // namespace

void FailReadsForTests(int fd)
{
    if (failingReadCount.load(std::memory_order_relaxed) == 0)
        return;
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
    if (!(mode & QIODevice::WriteOnly))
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
        const QString text = OwnErrorNumberText(code);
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
