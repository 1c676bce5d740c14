#include "core/AtomicFileWriter.h"

#include "core/FileServices.h"
#include "platform/PlatformServices.h"
#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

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

// The refusals of the link rule, by the file's cleaned absolute path: whether the user was told.
struct RefusedLinkEntry {
    QString Reason;
    bool Told = false;
};
QMutex refusedLock;
QHash<QString, RefusedLinkEntry> refusedWrites;   // guarded by refusedLock
QList<QString> refusedOrder;                      // guarded by refusedLock: in the order met
std::function<void()> refusedListener;            // guarded by refusedLock

QString RefusedLinkReason(const QString &fileName, const QString &link)
{
    if (link.isEmpty())
        return QStringLiteral("Its folder changed while it was written (a link may have been put in its way), so nothing was "
                              "written through it.");
    if (ReasonKey(link) == ReasonKey(fileName))
        return QStringLiteral("It is a link that another user could have put there, so the program does not go through it.");
    return QStringLiteral("It lies behind the link \"%1\", which another user could have put there, so the program does not "
                          "go through it.")
        .arg(QDir::toNativeSeparators(link));
}

void NoteRefusedLink(const QString &fileName, const QString &reason)
{
    // The listener is called under the lock, so that once it is replaced no call of the old one
    // is still under way.
    QMutexLocker lock(&refusedLock);
    const QString key = ReasonKey(fileName);
    if (refusedWrites.contains(key))
        return;
    refusedWrites.insert(key, {reason, false});
    refusedOrder.append(key);
    if (refusedListener)
        refusedListener();
}

// The folder of a checked real path, opened component by component from "/" without following
// a link: a link or a file where the check saw a folder (or nothing) means the tree changed since,
// and a folder that was not there at the check must be the user's.
struct CheckedFolder {
    int fd = -1;
    QByteArray leaf;   // the file's name inside it
    int error = 0;
    bool notOwn = false;   // changed since the check (or, for a user's own file, not the user's)
};

CheckedFolder OpenCheckedFolder(const QString &realPath, const QString &existingRealPath, bool makeFolders)
{
    CheckedFolder out;
    QStringList parts = realPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        out.error = EISDIR;
        return out;
    }
    out.leaf = QFile::encodeName(parts.takeLast());
    const qsizetype existingDepth = existingRealPath.split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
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
        if (makeFolders && i + 1 > existingDepth && (::fstat(fd, &st) != 0 || st.st_uid != geteuid())) {
            ::close(fd);
            out.notOwn = true;
            return out;
        }
    }
    out.fd = fd;
    return out;
}

// The folder holding the path's last name, reached under the link rule: the name itself is not
// followed. On a refusal `refusedLink` names the link, or is empty when the folders changed after
// the check.
struct RuleFolder {
    CheckedFolder folder;
    QString realPath;   // of the last name
    bool refused = false;
    QString refusedLink;
};

RuleFolder OpenFolderUnderLinkRule(const QString &path)
{
    RuleFolder out;
    const QFileInfo info(QDir::cleanPath(path));
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        out.folder.error = EINVAL;
        return out;
    }
    const LinkRulePath folder = ResolveUnderLinkRule(info.absolutePath());
    if (folder.RealPath.isEmpty()) {
        out.refused = !folder.RefusedLink.isEmpty();
        out.refusedLink = folder.RefusedLink;
        out.folder.error = out.refused ? EPERM : ENOENT;
        return out;
    }
    out.realPath = folder.RealPath == QLatin1String("/") ? u'/' + name : folder.RealPath + u'/' + name;
    RunCheckedHook(out.realPath);
    out.folder = OpenCheckedFolder(out.realPath, out.realPath, false);
    if (out.folder.notOwn) {
        out.refused = true;
        out.folder.error = EPERM;
    }
    return out;
}

// A refused change (`link`: the link that does not count, or empty when the folders changed after
// the check): noted for the user, the system's error number for the caller.
int NoteRefusal(const QString &fileName, const QString &link)
{
    NoteRefusedLink(fileName, RefusedLinkReason(fileName, link));
    return EPERM;
}

// Whether the link rule reaches `path`: 0, or EPERM with the refusal noted by `fileName`.
int NoteRefusalOnTheWay(const QString &fileName, const QString &path)
{
    const LinkRulePath resolved = ResolveUnderLinkRule(path);
    return resolved.RefusedLink.isEmpty() ? 0 : NoteRefusal(fileName, resolved.RefusedLink);
}

bool IsTemporaryNameOf(QByteArrayView entry, QByteArrayView name)
{
    // "." + the file's name + ".tmp" + a 32-bit random number in base 36 (AtomicFileWriter::Open).
    if (entry.size() < 6 || entry.front() != '.')
        return false;
    const qsizetype at = entry.lastIndexOf(QByteArrayView(".tmp"));
    if (at < 2 || (!name.isEmpty() && (at != name.size() + 1 || entry.sliced(1, at - 1) != name)))
        return false;
    const QByteArrayView number = entry.sliced(at + 4);
    if (number.isEmpty() || number.size() > 7)
        return false;
    for (const char c : number)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// Whether a leftover's writer is gone: its lock can be had. Where locks are not kept, its age
// decides. The lock stays held (in *held) until the file is removed.
bool WriterIsGone(int folder, const QByteArray &entry, const struct stat &st, qint64 minimumAgeSeconds, bool atOnce, int *held)
{
    const int fd = OpenAtRetrying(folder, entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    struct stat opened;
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)) {
        ::close(fd);
        return false;   // replaced meanwhile: left for the next time
    }
    const int locked = fd < 0 ? errno : TryLockFile(fd);
    if (locked == 0) {
        *held = fd;
        return true;
    }
    if (fd >= 0)
        ::close(fd);
    if (locked == EWOULDBLOCK)
        return false;
    return atOnce || qint64(st.st_mtime) < qint64(::time(nullptr)) - minimumAgeSeconds;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &fileName, Sync sync, Place place)
    : fileName_(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath())), place_(place), sync_(sync)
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
    QMutexLocker lock(&reasonsLock);
    for (WriteFailureReasons *log : reasonLogs)
        log->Note(fileName_, reason);
}

void AtomicFileWriter::RefuseLink(const QString &link)
{
    const QString reason = RefusedLinkReason(fileName_, link);
    linkRefused_ = true;
    Fail(EPERM, reason);
    NoteRefusedLink(fileName_, reason);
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
        else if (S_ISDIR(st.st_mode))
            Fail(EISDIR);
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

bool AtomicFileWriter::MakeTemporaryFile(const QByteArray &hidden)
{
    // Hidden, so folder scans never list a file that is being written.
    // The mode 0666 lets the umask decide, as for any new file of the program.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        tempName_ = hidden + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd_ = OpenAtRetrying(folderFd_, tempName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd_ < 0) {
            if (errno != EEXIST)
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
    }
    if (fd_ < 0) {
        const int code = errno;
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
    if (folderFd_ < 0 && !(place_ == Place::UsersOwn ? OpenUsersOwnFolder() : OpenNamedFolder()))
        return false;
    // What earlier writes of this file left behind goes first; the runs that write hundreds of
    // rebuildable files (without a sync) leave that to the start's clean-up.
    if (sync_ == Sync::ToDisk)
        RemoveLeftoverTemporaryFilesAt(folderFd_, targetName_, 600, false);
    if (!MakeTemporaryFile("." + targetName_))
        return false;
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
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
    committed_ = true;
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
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        FileWriteResult result;
        result.errorCode = EIO;
        result.errorText = QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(source), in.errorString());
        return result;
    }
    const QByteArray bytes = in.readAll();
    return WriteFileAtomically(target, bytes);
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

FileWriteResult RemoveFileUnderLinkRule(const QString &fileName)
{
    FileWriteResult result;
    const RuleFolder opened = OpenFolderUnderLinkRule(fileName);
    int code = opened.refused ? NoteRefusal(fileName, opened.refusedLink) : opened.folder.error;
    if (opened.folder.fd >= 0) {
        code = ::unlinkat(opened.folder.fd, opened.folder.leaf.constData(), 0) == 0 ? 0 : errno;
        ::close(opened.folder.fd);
    }
    result.ok = code == 0;
    result.linkRefused = opened.refused;
    result.errorCode = code;
    if (code != 0)
        result.errorText = QStringLiteral("Cannot delete file \"%1\". %2")
                               .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()),
                                    opened.refused ? RefusedLinkReason(fileName, opened.refusedLink) : SysErrorMessageW(code));
    return result;
}

int RenameUnderLinkRule(const QString &source, const QString &target, bool replace)
{
    const RuleFolder from = OpenFolderUnderLinkRule(source);
    const RuleFolder to = OpenFolderUnderLinkRule(target);
    int code = from.refused    ? NoteRefusal(source, from.refusedLink)
               : to.refused    ? NoteRefusal(target, to.refusedLink)
               : from.folder.error ? from.folder.error
                                   : to.folder.error;
    if (code == 0
        && ::renameat2(from.folder.fd, from.folder.leaf.constData(), to.folder.fd, to.folder.leaf.constData(),
                       replace ? 0 : RENAME_NOREPLACE)
               != 0)
        code = errno;
    for (const int fd : {from.folder.fd, to.folder.fd})
        if (fd >= 0)
            ::close(fd);
    return code;
}

bool RemoveFolderUnderLinkRule(const QString &folder)
{
    const RuleFolder opened = OpenFolderUnderLinkRule(QDir::cleanPath(folder));
    if (opened.refused)
        NoteRefusal(folder, opened.refusedLink);
    if (opened.folder.fd < 0)
        return opened.folder.error == ENOENT;
    const int parent = opened.folder.fd;
    const char *name = opened.folder.leaf.constData();
    bool gone = false;
    struct stat st;
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        gone = errno == ENOENT;
    } else if (!S_ISDIR(st.st_mode)) {
        gone = ::unlinkat(parent, name, 0) == 0;   // a link in its place goes as a link
    } else if (const int inner = OpenAtRetrying(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW); inner >= 0) {
        EmptyFolderAt(inner);
        ::close(inner);
        gone = ::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
    }
    ::close(parent);
    return gone;
}

int CheckFolderUnderLinkRule(const QString &fileName)
{
    return NoteRefusalOnTheWay(fileName, QFileInfo(QDir::cleanPath(fileName)).absolutePath());
}

int MakeFolderUnderLinkRule(const QString &folder)
{
    const RuleFolder opened = OpenFolderUnderLinkRule(folder);
    int code = opened.refused ? NoteRefusal(folder, opened.refusedLink) : opened.folder.error;
    if (opened.folder.fd >= 0) {
        code = ::mkdirat(opened.folder.fd, opened.folder.leaf.constData(), 0777) == 0 ? 0 : errno;
        ::close(opened.folder.fd);
    }
    return code;
}

bool MakeFoldersUnderLinkRule(const QString &folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return NoteRefusalOnTheWay(path, path) == 0;
    const QString parent = QFileInfo(path).path();
    if (parent == path || !MakeFoldersUnderLinkRule(parent))
        return false;
    const int made = MakeFolderUnderLinkRule(path);
    return made == 0 || (made == EEXIST && QFileInfo(path).isDir());
}

int OpenFileUnderLinkRule(const QString &fileName, int flags, mode_t mode)
{
    const QString named = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    const LinkRulePath path = ResolveUnderLinkRule(named);
    if (path.RealPath.isEmpty())
        return path.RefusedLink.isEmpty() ? -ELOOP : -NoteRefusal(named, path.RefusedLink);
    RunCheckedHook(path.RealPath);
    // Past the check, a refusal means the folders changed after it: no link to name.
    const CheckedFolder folder = OpenCheckedFolder(path.RealPath, path.ExistingRealPath, false);
    if (folder.fd < 0)
        return folder.notOwn ? -NoteRefusal(named, QString()) : -folder.error;
    const int fd = OpenAtRetrying(folder.fd, folder.leaf.constData(), flags | O_NOFOLLOW, mode);
    const int code = errno;
    ::close(folder.fd);
    if (fd < 0)
        return code == ELOOP ? -NoteRefusal(named, QString()) : -code;
    return fd;
}

QString LinkRuleRefusal(const QString &fileName)
{
    const LinkRulePath path = ResolveUnderLinkRule(fileName);
    return path.RefusedLink.isEmpty() ? QString() : RefusedLinkReason(fileName, path.RefusedLink);
}

QList<RefusedLinkWrite> TakeUntoldRefusedLinkWrites()
{
    QMutexLocker lock(&refusedLock);
    QList<RefusedLinkWrite> untold;
    for (const QString &key : std::as_const(refusedOrder)) {
        RefusedLinkEntry &entry = refusedWrites[key];
        if (!entry.Told)
            untold.append({key, entry.Reason});
        entry.Told = true;
    }
    return untold;
}

void RefusedLinkWriteTold(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    const auto it = refusedWrites.find(ReasonKey(fileName));
    if (it != refusedWrites.end())
        it->Told = true;
}

bool WasRefusedLinkWriteTold(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    return refusedWrites.value(ReasonKey(fileName)).Told;
}

QStringList FilesNotToldOf(QStringList files)
{
    files.removeIf(WasRefusedLinkWriteTold);
    for (const QString &file : std::as_const(files))
        RefusedLinkWriteTold(file);
    return files;
}

QString RefusedLinkWriteReason(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    return refusedWrites.value(ReasonKey(fileName)).Reason;
}

void SetRefusedLinkWriteListener(std::function<void()> listener)
{
    QMutexLocker lock(&refusedLock);
    refusedListener = std::move(listener);
}

int RemoveLeftoverTemporaryFilesAt(int folder, QByteArrayView name, qint64 minimumAgeSeconds, bool usersOwnAtOnce)
{
    int removed = 0;
    for (const QByteArray &entry : FolderEntries(folder)) {
        struct stat st;
        if (!IsTemporaryNameOf(entry, name) || ::fstatat(folder, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        int held = -1;
        if (!WriterIsGone(folder, entry, st, minimumAgeSeconds, usersOwnAtOnce, &held))
            continue;
        // Only the file judged: not one made under its name since.
        struct stat now;
        if (::fstatat(folder, entry.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev
            && now.st_ino == st.st_ino && ::unlinkat(folder, entry.constData(), 0) == 0)
            ++removed;
        if (held >= 0)
            ::close(held);
    }
    return removed;
}

FileWriteCheckedForTests::FileWriteCheckedForTests(std::function<void(const QString &)> hook)
{
    QMutexLocker lock(&checkedHookLock);
    checkedHook = std::move(hook);
}

FileWriteCheckedForTests::~FileWriteCheckedForTests()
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

// (Added for the game file tools; belongs with the link rule's other folder operations above.)
int RemoveEmptyFolderUnderLinkRule(const QString &folder)
{
    const RuleFolder opened = OpenFolderUnderLinkRule(folder);
    int code = opened.refused ? NoteRefusal(folder, opened.refusedLink) : opened.folder.error;
    if (opened.folder.fd >= 0) {
        code = ::unlinkat(opened.folder.fd, opened.folder.leaf.constData(), AT_REMOVEDIR) == 0 ? 0 : errno;
        ::close(opened.folder.fd);
    }
    return code;
}
