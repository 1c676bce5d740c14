#include "core/AtomicFileWriter.h"

#include "core/FileStreams.h"
#include "core/WriterTemporaryFiles.h"
#include "platform/PlatformServices.h"
#include "platform/RegularFiles.h"
#include "platform/SingleInstanceLock.h"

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
// The reason of each file's last write, for the files whose last write failed.
QHash<QString, QString> lastFailures;      // guarded by reasonsLock

QString ReasonKey(const QString &fileName) { return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()); }

const QString NotUsersOwnReason = QStringLiteral("It is not the user's own file, or its folder changed while it was written.");

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &fileName, Sync sync, Place place)
    : fileName_(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath())), namedFile_(fileName_), place_(place), sync_(sync)
{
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
    if (unread_) {
        // Its refusal is the one told at the failed read, not told again.
        NoteRefusedLink(namedFile_, reason, false, namedFile_);
    } else if (!linkRefused_) {
        // A named pipe, a socket or a device in the file's place is told once, as its reading is.
        if (const QString what = NotRegularFileText(code); !what.isEmpty())
            NoteRefusedLink(namedFile_, what, false, namedFile_);
        else
            NoteFailedOtherwise(namedFile_);
    }
    QMutexLocker lock(&reasonsLock);
    lastFailures.insert(namedFile_, reason);
    for (WriteFailureReasons *log : reasonLogs)
        log->Note(fileName_, reason);
}

void AtomicFileWriter::RefuseLink(const QString &link)
{
    const QString reason = RefusedLinkReason(fileName_, link);
    linkRefused_ = true;
    Fail(EPERM, reason);
    NoteRefusedLink(namedFile_, reason, false, link);
}

void AtomicFileWriter::KeepModeOf(const struct stat &st)
{
    // A replaced file keeps its permissions only when the check saw a plain file of the writer's
    // own there, not a link, and never its set-id or sticky bits: what another user put in its
    // place (in a folder anyone may write to) gives the new file a new file's usual mode. Nor
    // when it has a second name: another user may have linked the writer's own file of their
    // choosing (one they may write) into the file's place.
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1)
        keptMode_ = int(st.st_mode & 0777);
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
    const CheckedFolder folder = OpenCheckedFolder(check.RealPath, check.ExistingRealPath, true);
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
            Fail(NotRegularFileError(st.st_mode));
        } else if (!(st.st_mode & S_IWUSR)) {
            readOnly_ = true;
            Fail(EACCES, QStringLiteral("The file is read-only."));
        }
        KeepModeOf(st);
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

bool AtomicFileWriter::OpenNamedFolder()
{
    const LinkRulePath path = ResolveUnderLinkRule(fileName_);
    if (path.RealPath.isEmpty()) {
        if (!path.RefusedLink.isEmpty())
            RefuseLink(path.RefusedLink);
        else
            Fail(ELOOP);
        return false;
    }
    RunCheckedHook(path.RealPath);
    const CheckedFolder folder = OpenCheckedFolder(path.RealPath, path.ExistingRealPath, false);
    if (folder.fd < 0) {
        if (folder.notOwn)
            RefuseLink(QString());
        else
            Fail(folder.error);
        return false;
    }
    folderFd_ = folder.fd;
    targetName_ = folder.leaf;
    // The check followed the file's own link where it counts: a link there now came after it.
    struct stat st;
    if (::fstatat(folderFd_, targetName_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            RefuseLink(QString());
        else if (!EntryCountsInFolder(folderFd_, st))
            RefuseLink(namedFile_);   // another user's file put there after the check
        else if (!S_ISREG(st.st_mode))
            Fail(NotRegularFileError(st.st_mode));
        KeepModeOf(st);
    } else if (errno != ENOENT) {
        Fail(errno);
    }
    if (failed_) {
        ::close(folderFd_);
        folderFd_ = -1;
        return false;
    }
    fileName_ = path.RealPath;   // a link's target is the file written
    return true;
}

bool AtomicFileWriter::MakeTemporaryFile()
{
    // Hidden, so folder scans never list a file that is being written.
    // The mode 0666 lets the umask decide, as for any new file of the program.
    // The file's own slots first: a slot a killed writer left is taken over. Where every slot is
    // taken (writers at work, another user's files), a name at random.
    int code = 0;
    const auto create = [this, &code] {
        fd_ = OpenAtRetrying(folderFd_, tempName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        code = fd_ < 0 ? errno : 0;
    };
    for (int attempt = 0; attempt < WriterTemporarySlots + 100 && fd_ < 0; ++attempt) {
        const bool slot = attempt < WriterTemporarySlots;
        tempName_ = slot ? WriterTemporaryName(targetName_, attempt) : WriterTemporaryNameAtRandom(targetName_);
        create();
        if (code == EEXIST && slot && RemoveLeftoverTemporaryFileAt(folderFd_, tempName_, 600))
            create();
        if (fd_ < 0) {
            if (code != EEXIST)
                break;
            continue;
        }
        // Locked for as long as it is written. A removal of leftovers may have taken the file
        // between its making and the lock (it then holds the lock, or has removed the file):
        // another name is taken then. Where locks are not kept it is written unlocked.
        const int locked = TryLockFile(fd_);
        struct stat st;
        if (locked == 0 && ::fstat(fd_, &st) == 0 && st.st_nlink > 0) {
            lockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);   // the lock outlives the close before the rename
            break;
        }
        if (locked != 0 && locked != EWOULDBLOCK)
            break;
        ::close(fd_);   // the removal that holds it removes it
        fd_ = -1;
        code = EEXIST;
    }
    if (fd_ < 0) {
        tempName_.clear();
        Fail(code == 0 ? EEXIST : code);
        return false;
    }
    return true;
}

bool AtomicFileWriter::Open()
{
    if (fd_ >= 0 || failed_ || committed_)
        return fd_ >= 0 && !failed_;   // a committed writer never starts a second file
    if (const QString refusal = UnreadFileRefusal(namedFile_); !refusal.isEmpty()) {
        unread_ = true;
        Fail(EIO, refusal);
        return false;
    }
    if (folderFd_ < 0 && !(place_ == Place::UsersOwn ? OpenUsersOwnFolder() : OpenNamedFolder()))
        return false;
    // What earlier writes of this file left behind goes first; the runs that write hundreds of
    // rebuildable files (without a sync) leave that to the start's clean-up.
    if (sync_ == Sync::ToDisk)
        RemoveLeftoverTemporaryFilesAt(folderFd_, targetName_, 600);
    if (!MakeTemporaryFile())
        return false;
    if (keptMode_ >= 0)
        (void)::fchmod(fd_, mode_t(keptMode_));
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
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
    committed_ = true;
    {
        QMutexLocker lock(&reasonsLock);
        lastFailures.remove(namedFile_);
    }
    if (sync_ == Sync::NoSync)
        return true;
    // The rename itself reaches the disk with the folder's sync.
    const int dir = OpenAtRetrying(folderFd_, ".", O_RDONLY | O_DIRECTORY);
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
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
}

FileWriteResult WriteFileAtomically(const QString &fileName, QByteArrayView data, AtomicFileWriter::Sync sync)
{
    AtomicFileWriter writer(fileName, sync);
    FileWriteResult result;
    result.ok = writer.Open() && writer.Write(data) && writer.Commit();
    result.diskFull = writer.DiskFull();
    result.linkRefused = writer.LinkRefused();
    result.errorCode = writer.ErrorCode();
    result.errorText = writer.ErrorText();
    return result;
}

FileWriteResult CopyFileAtomically(const QString &source, const QString &target)
{
    // The source is one of the program's own files too (a profile, a settings file's twin).
    const OwnFileContent bytes = ReadOwnFile(source);
    if (!bytes.Data) {
        FileWriteResult result;
        result.errorCode = bytes.Error;
        result.linkRefused = bytes.Error == EPERM;
        result.errorText = bytes.ErrorText;
        return result;
    }
    return WriteFileAtomically(target, *bytes.Data);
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
    const CheckedFolder opened = OpenCheckedFolder(entry.RealPath, entry.ExistingRealPath, false);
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

QString WriteFailureReason(const QString &fileName)
{
    QMutexLocker lock(&reasonsLock);
    return lastFailures.value(ReasonKey(fileName));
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
