#include "core/AtomicFileWriter.h"

#include "core/FileServices.h"
#include "platform/PlatformServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QMutex testTargetLock;
QByteArray testTarget;   // guarded by testTargetLock

QByteArray TestDataTarget()
{
    QMutexLocker lock(&testTargetLock);
    return testTarget;
}

QMutex reasonsLock;
QList<WriteFailureReasons *> reasonLogs;   // guarded by reasonsLock

QString ReasonKey(const QString &fileName) { return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()); }

int OpenRetrying(const char *path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenAtRetrying(int dir, const char *name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::openat(dir, name, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

QMutex checkedHookLock;
std::function<void(const QString &)> checkedHook;   // guarded by checkedHookLock

void RunCheckedHook(const QString &realPath)
{
    std::function<void(const QString &)> hook;
    {
        QMutexLocker lock(&checkedHookLock);
        hook = checkedHook;
    }
    if (hook)
        hook(realPath);
}

const QString NotUsersOwnReason = QStringLiteral("It is not the user's own file, or its folder changed while it was written.");

// The folder of a checked real path, opened component by component from "/" without following
// a link: a link or a file where the check saw a folder (or nothing) means the tree changed since,
// and a folder that was not there at the check must be the user's.
struct CheckedFolder {
    int fd = -1;
    QByteArray leaf;   // the file's name inside it
    int error = 0;
    bool notOwn = false;
};

CheckedFolder OpenCheckedFolder(const UsersOwnPathCheck &check, bool makeFolders)
{
    CheckedFolder out;
    QStringList parts = check.RealPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        out.error = EISDIR;
        return out;
    }
    out.leaf = QFile::encodeName(parts.takeLast());
    const qsizetype existingDepth = check.ExistingRealPath.split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
    int fd = OpenRetrying("/", O_PATH | O_DIRECTORY);
    if (fd < 0) {
        out.error = errno;
        return out;
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray part = QFile::encodeName(parts[i]);
        int next = OpenAtRetrying(fd, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW);
        if (next < 0 && errno == ENOENT && makeFolders) {
            if (::mkdirat(fd, part.constData(), 0777) == 0 || errno == EEXIST)
                next = OpenAtRetrying(fd, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW);
        }
        const int code = errno;
        ::close(fd);
        if (next < 0) {
            if (code == ELOOP || code == ENOTDIR)
                out.notOwn = true;
            else
                out.error = code;
            return out;
        }
        fd = next;
        struct stat st;
        if (i + 1 > existingDepth && (::fstat(fd, &st) != 0 || st.st_uid != geteuid())) {
            ::close(fd);
            out.notOwn = true;
            return out;
        }
    }
    out.fd = fd;
    return out;
}
}

AtomicFileWriter::AtomicFileWriter(const QString &fileName, Sync sync, Place place) : place_(place), sync_(sync)
{
    if (place == Place::UsersOwn) {
        fileName_ = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
        return;
    }
    // A link is written through, so the link itself stays.
    const QFileInfo info(fileName);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    fileName_ = QDir::cleanPath(target);
}

AtomicFileWriter::~AtomicFileWriter()
{
    Cancel();
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

void AtomicFileWriter::Fail(int code, const QString &why)
{
    if (failed_)
        return;
    failed_ = true;
    errorCode_ = code;
    diskFull_ = code == ENOSPC || code == EDQUOT;
    const QString reason = why.isEmpty() ? SysErrorMessageW(code) : why;
    errorText_ = QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(fileName_), reason);
    QMutexLocker lock(&reasonsLock);
    for (WriteFailureReasons *log : reasonLogs)
        log->Note(fileName_, reason);
}

bool AtomicFileWriter::OpenUsersOwnFolder()
{
    const UsersOwnPathCheck check = CheckUsersOwnPath(fileName_);
    if (!check.Own) {
        notUsersOwn_ = true;
        Fail(EPERM, NotUsersOwnReason);
        return false;
    }
    fileName_ = check.RealPath;
    RunCheckedHook(fileName_);
    const CheckedFolder folder = OpenCheckedFolder(check, true);
    if (folder.fd < 0) {
        notUsersOwn_ = folder.notOwn;
        Fail(folder.notOwn ? EPERM : folder.error, folder.notOwn ? NotUsersOwnReason : QString());
        return false;
    }
    folderFd_ = folder.fd;
    targetName_ = folder.leaf;
    // What stands there now is judged again: a link or a file of another owner put in place after
    // the check is not written over.
    struct stat st;
    if (::fstatat(folderFd_, targetName_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode) || !IsUsersOwnRealPath(fileName_, st.st_uid)) {
            notUsersOwn_ = true;
            Fail(EPERM, NotUsersOwnReason);
        } else if (!S_ISREG(st.st_mode)) {
            Fail(EISDIR);
        } else if (!(st.st_mode & S_IWUSR)) {
            readOnly_ = true;
            Fail(EACCES, QStringLiteral("The file is read-only."));
        }
    } else if (errno != ENOENT) {
        Fail(errno);
    } else if (::fstat(folderFd_, &st) != 0 || !IsUsersOwnRealPath(fileName_, st.st_uid)) {
        notUsersOwn_ = true;
        Fail(EPERM, NotUsersOwnReason);
    }
    if (failed_) {
        ::close(folderFd_);
        folderFd_ = -1;
        return false;
    }
    return true;
}

bool AtomicFileWriter::Open()
{
    if (fd_ >= 0 || failed_ || committed_)
        return fd_ >= 0 && !failed_;   // a committed writer never starts a second file
    QByteArray hidden;
    if (place_ == Place::UsersOwn) {
        if (folderFd_ < 0 && !OpenUsersOwnFolder())
            return false;
        hidden = "." + targetName_;
    } else {
        folderFd_ = AT_FDCWD;
        targetName_ = QFile::encodeName(fileName_);
        const QFileInfo info(fileName_);
        hidden = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName());
    }
    // Hidden, so folder scans never list a file that is being written.
    // The mode 0666 lets the umask decide, as for any new file of the program.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        tempName_ = hidden + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd_ = OpenAtRetrying(folderFd_, tempName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int code = errno;
        tempName_.clear();
        Fail(code);
        return false;
    }
    struct stat old;
    if (::fstatat(folderFd_, targetName_.constData(), &old, 0) == 0)
        (void)::fchmod(fd_, old.st_mode & 07777);   // a replaced file keeps its permissions
    dataFd_ = fd_;
    const QByteArray device = TestDataTarget();
    if (!device.isEmpty()) {
        dataFd_ = OpenRetrying(device.constData(), O_WRONLY);
        if (dataFd_ < 0) {
            Fail(errno);
            CloseAndRemove();
            return false;
        }
    }
    return true;
}

bool AtomicFileWriter::Write(QByteArrayView data)
{
    if (failed_ || (fd_ < 0 && !Open()))
        return false;
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(dataFd_, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            CloseAndRemove();
            return false;
        }
        if (n == 0) {   // no progress and no reason: take it as a full device
            Fail(ENOSPC);
            CloseAndRemove();
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (failed_ || (fd_ < 0 && !Open()))
        return false;
    // Space a file system reserves lazily runs out at the sync or the close, not at the write.
    if (sync_ == Sync::ToDisk && ::fsync(fd_) != 0) {
        Fail(errno);
        CloseAndRemove();
        return false;
    }
    if (dataFd_ != fd_)
        ::close(dataFd_);
    dataFd_ = -1;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        Fail(errno);
        CloseAndRemove();
        return false;
    }
    if (::renameat(folderFd_, tempName_.constData(), folderFd_, targetName_.constData()) != 0) {
        Fail(errno);
        CloseAndRemove();
        return false;
    }
    tempName_.clear();
    committed_ = true;
    if (sync_ == Sync::NoSync)
        return true;
    // The rename itself reaches the disk with the folder's sync.
    const int dir = place_ == Place::UsersOwn
        ? OpenAtRetrying(folderFd_, ".", O_RDONLY | O_DIRECTORY)
        : OpenRetrying(QFile::encodeName(QFileInfo(fileName_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFileWriter::Cancel()
{
    CloseAndRemove();
}

void AtomicFileWriter::CloseAndRemove()
{
    if (dataFd_ >= 0 && dataFd_ != fd_)
        ::close(dataFd_);
    dataFd_ = -1;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!tempName_.isEmpty())
        ::unlinkat(folderFd_, tempName_.constData(), 0);
    tempName_.clear();
}

FileWriteResult WriteFileAtomically(const QString &fileName, QByteArrayView data, AtomicFileWriter::Sync sync)
{
    AtomicFileWriter writer(fileName, sync);
    FileWriteResult result;
    result.ok = writer.Open() && writer.Write(data) && writer.Commit();
    result.diskFull = writer.DiskFull();
    result.errorCode = writer.ErrorCode();
    result.errorText = writer.ErrorText();
    return result;
}

FileWriteResult WriteUsersOwnFile(const QString &fileName, QByteArrayView data)
{
    AtomicFileWriter writer(fileName, AtomicFileWriter::Sync::ToDisk, AtomicFileWriter::Place::UsersOwn);
    FileWriteResult result;
    result.ok = writer.Open() && writer.Write(data) && writer.Commit();
    result.diskFull = writer.DiskFull();
    result.notUsersOwn = writer.NotUsersOwn();
    result.readOnly = writer.ReadOnly();
    result.errorCode = writer.ErrorCode();
    result.errorText = writer.ErrorText();
    return result;
}

FileWriteResult RemoveUsersOwnFile(const QString &fileName)
{
    FileWriteResult result;
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink()) {
        result.ok = true;
        return result;
    }
    const auto fail = [&](int code, const QString &reason) {
        result.errorCode = code;
        result.errorText = QStringLiteral("Cannot delete file \"%1\". %2")
                               .arg(QDir::toNativeSeparators(info.absoluteFilePath()), reason.isEmpty() ? SysErrorMessageW(code) : reason);
        return result;
    };
    // The file is judged with its links followed; the name removed is the one in the folder.
    const UsersOwnPathCheck file = CheckUsersOwnPath(fileName);
    const UsersOwnPathCheck folder = CheckUsersOwnPath(info.absolutePath());
    if (!file.Own || folder.RealPath.isEmpty()) {
        result.notUsersOwn = true;
        return fail(EPERM, NotUsersOwnReason);
    }
    RunCheckedHook(file.RealPath);
    UsersOwnPathCheck entry;
    entry.RealPath = folder.RealPath + QLatin1Char('/') + info.fileName();
    entry.ExistingRealPath = entry.RealPath;
    const CheckedFolder opened = OpenCheckedFolder(entry, false);
    if (opened.fd < 0) {
        result.notUsersOwn = opened.notOwn;
        if (opened.error == ENOENT) {
            result.ok = true;
            return result;
        }
        return fail(opened.notOwn ? EPERM : opened.error, opened.notOwn ? NotUsersOwnReason : QString());
    }
    struct stat st;
    if (::fstatat(opened.fd, opened.leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int code = errno;
        ::close(opened.fd);
        result.ok = code == ENOENT;
        return result.ok ? result : fail(code, QString());
    }
    // A link goes as a link (its target was judged above); a file must still be the user's.
    if (!S_ISLNK(st.st_mode)) {
        if (!S_ISREG(st.st_mode) || !IsUsersOwnRealPath(entry.RealPath, st.st_uid)) {
            ::close(opened.fd);
            result.notUsersOwn = true;
            return fail(EPERM, NotUsersOwnReason);
        }
        if (!(st.st_mode & S_IWUSR)) {
            ::close(opened.fd);
            result.readOnly = true;
            return fail(EACCES, QStringLiteral("The file is read-only."));
        }
    }
    const int removed = ::unlinkat(opened.fd, opened.leaf.constData(), 0);
    const int code = errno;
    ::close(opened.fd);
    if (removed != 0)
        return fail(code, QString());
    result.ok = true;
    return result;
}

UsersOwnWriteCheckedForTests::UsersOwnWriteCheckedForTests(std::function<void(const QString &)> hook)
{
    QMutexLocker lock(&checkedHookLock);
    checkedHook = std::move(hook);
}

UsersOwnWriteCheckedForTests::~UsersOwnWriteCheckedForTests()
{
    QMutexLocker lock(&checkedHookLock);
    checkedHook = nullptr;
}

bool WriteFileAtomically(const QString &fileName, QByteArrayView data, QString *error)
{
    const FileWriteResult result = WriteFileAtomically(fileName, data);
    if (!result.ok && error)
        *error = result.errorText;
    return result.ok;
}

AtomicWriteDataTargetForTests::AtomicWriteDataTargetForTests(const QString &devicePath)
{
    QMutexLocker lock(&testTargetLock);
    testTarget = QFile::encodeName(devicePath);
}

AtomicWriteDataTargetForTests::~AtomicWriteDataTargetForTests()
{
    QMutexLocker lock(&testTargetLock);
    testTarget.clear();
}

WriteFailureReasons::WriteFailureReasons()
{
    QMutexLocker lock(&reasonsLock);
    reasonLogs.append(this);
}

WriteFailureReasons::~WriteFailureReasons()
{
    QMutexLocker lock(&reasonsLock);
    reasonLogs.removeOne(this);
}

void WriteFailureReasons::Note(const QString &fileName, const QString &reason)
{
    reasons_.insert(ReasonKey(fileName), reason);
}

QString WriteFailureReasons::ReasonFor(const QString &fileName) const
{
    QMutexLocker lock(&reasonsLock);
    const QString key = ReasonKey(fileName);
    QString reason = reasons_.value(key);
    // A link is written through: its target is the file named.
    if (const QString target = QFileInfo(fileName).canonicalFilePath(); reason.isEmpty() && !target.isEmpty())
        reason = reasons_.value(ReasonKey(target));
    return reason;
}
