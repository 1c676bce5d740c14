#include "core/WriterTemporaryFiles.h"

#include "core/LinkRuleOperations.h"
#include "platform/PlatformServices.h"
#include "platform/SingleInstanceLock.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView TemporaryMark = ".zvwrite-";

// Whether a file looked at now (fstat, or lstat of its name) is the file judged before: as long as
// the file judged is not held open, its number may be given to a file made since, another user's
// too.
bool IsFileJudged(const struct stat &now, const struct stat &judged)
{
    return now.st_dev == judged.st_dev && now.st_ino == judged.st_ino && now.st_uid == judged.st_uid
           && (now.st_mode & S_IFMT) == (judged.st_mode & S_IFMT);
}

// Whether a leftover's writer is gone: its lock can be had. Where locks are not kept, its age
// decides. The lock stays held (in *held) until the file is removed.
bool WriterIsGone(int folder, const QByteArray &entry, const struct stat &st, qint64 minimumAgeSeconds, int *held)
{
    const int fd = OpenRegularFileAt(folder, entry.constData(), O_RDONLY | O_NOFOLLOW);
    struct stat opened;
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !IsFileJudged(opened, st))) {
        ::close(fd);
        return false;   // replaced meanwhile: left for the next time
    }
    const int locked = fd < 0 ? -fd : TryLockFile(fd);
    if (locked == 0) {
        *held = fd;
        return true;
    }
    if (fd >= 0)
        ::close(fd);
    if (locked == EWOULDBLOCK)
        return false;
    return qint64(st.st_mtime) < qint64(::time(nullptr)) - minimumAgeSeconds;
}

// The sub-folders of an open folder (no links), by name.
std::vector<QByteArray> SubfolderNames(int folder)
{
    std::vector<QByteArray> names = FolderEntries(folder);
    std::erase_if(names, [folder](const QByteArray &name) {
        struct stat st;
        return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode);
    });
    return names;
}

int RemoveLeftoversBelow(int folder, int depth, qint64 minimumAgeSeconds)
{
    int removed = 0;
    for (const QByteArray &entry : FolderEntries(folder))
        if (IsWriterTemporaryName(entry, {}) && RemoveLeftoverTemporaryFileAt(folder, entry, minimumAgeSeconds))
            ++removed;
    if (depth <= 0)
        return removed;
    for (const QByteArray &name : SubfolderNames(folder)) {
        const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            continue;
        removed += RemoveLeftoversBelow(inner, depth - 1, minimumAgeSeconds);
        ::close(inner);
    }
    return removed;
}

}   // namespace

QByteArray WriterTemporaryName(QByteArrayView name, int slot)
{
    return '.' + name.toByteArray() + TemporaryMark.toByteArray() + QByteArray::number(slot);
}

QByteArray WriterTemporaryNameAtRandom(QByteArrayView name)
{
    return '.' + name.toByteArray() + TemporaryMark.toByteArray() + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

bool IsWriterTemporaryName(QByteArrayView entry, QByteArrayView name)
{
    if (entry.size() < 2 || entry.front() != '.')
        return false;
    const qsizetype at = entry.lastIndexOf(TemporaryMark);
    if (at < 2 || (!name.isEmpty() && (at != name.size() + 1 || entry.sliced(1, at - 1) != name)))
        return false;
    // A slot number or a 32-bit number in base 36.
    const QByteArrayView number = entry.sliced(at + TemporaryMark.size());
    if (number.isEmpty() || number.size() > 7)
        return false;
    for (const char c : number)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

bool RemoveLeftoverTemporaryFileAt(int folder, const QByteArray &entry, qint64 minimumAgeSeconds)
{
    struct stat st;
    if (::fstatat(folder, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    int held = -1;
    if (!WriterIsGone(folder, entry, st, minimumAgeSeconds, &held))
        return false;
    // Only the file judged: not one made under its name since.
    struct stat now;
    const bool removed = ::fstatat(folder, entry.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && IsFileJudged(now, st)
                         && ::unlinkat(folder, entry.constData(), 0) == 0;
    if (held >= 0)
        ::close(held);
    return removed;
}

int RemoveLeftoverTemporaryFilesAt(int folder, QByteArrayView name, qint64 minimumAgeSeconds)
{
    int removed = 0;
    for (int slot = 0; slot < WriterTemporarySlots; ++slot)
        if (RemoveLeftoverTemporaryFileAt(folder, WriterTemporaryName(name, slot), minimumAgeSeconds))
            ++removed;
    return removed;
}

int RemoveLeftoverTemporaryFiles(const QString &folder, int depth, qint64 minimumAgeSeconds)
{
    const int top = OpenOwnFolder(folder);
    if (top < 0)
        return 0;
    const int removed = RemoveLeftoversBelow(top, depth, minimumAgeSeconds);
    ::close(top);
    return removed;
}

int RemoveLeftoverTemporaryFilesOf(const QString &fileName, qint64 minimumAgeSeconds)
{
    const QFileInfo target(fileName);
    if (target.fileName().isEmpty())
        return 0;
    const int folder = OpenOwnFolder(target.absolutePath());
    if (folder < 0)
        return 0;
    const int removed = RemoveLeftoverTemporaryFilesAt(folder, QFile::encodeName(target.fileName()), minimumAgeSeconds);
    ::close(folder);
    return removed;
}
