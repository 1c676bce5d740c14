#include "core/LinkRuleOperations.h"

#include "core/FileStreams.h"
#include "core/RefusedLinkWrites.h"
#include "platform/JudgedPaths.h"
#include "platform/PlatformServices.h"
#include "platform/RegularFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QMutex checkedHookLock;
std::function<void(const QString &)> checkedHook;   // guarded by checkedHookLock
}   // namespace

int OpenRetrying(const char *path, int flags, mode_t mode)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenAtRetrying(int dir, const char *name, int flags, mode_t mode)
{
    int fd;
    do
        fd = ::openat(dir, name, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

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
    struct stat holder;
    if (fd < 0 || ::fstat(fd, &holder) != 0) {
        out.error = errno;
        if (fd >= 0)
            ::close(fd);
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
        // Each folder is judged again as it is entered: another user's folder put in the place of
        // one the check saw (in a folder others may write to and without the sticky bit, anyone
        // may rename what is there) is not gone into.
        struct stat st;
        if (::fstat(fd, &st) != 0 || !EntryCountsUnderLinkRule(holder, st)
            || (makeFolders && i + 1 > existingDepth && st.st_uid != geteuid())) {
            ::close(fd);
            out.notOwn = true;
            return out;
        }
        holder = st;
    }
    out.fd = fd;
    return out;
}

bool EntryCountsInFolder(int folder, const struct stat &entry)
{
    struct stat holder;
    return ::fstat(folder, &holder) == 0 && EntryCountsUnderLinkRule(holder, entry);
}

// The folder holding the path's last name, reached under the link rule: the name itself is not

namespace {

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
    // The name itself is not followed, but what another user put there is not theirs to have the
    // program remove, rename or replace.
    struct stat st;
    if (out.folder.fd >= 0 && ::fstatat(out.folder.fd, out.folder.leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && !EntryCountsInFolder(out.folder.fd, st)) {
        ::close(out.folder.fd);
        out.folder.fd = -1;
        out.folder.error = EPERM;
        out.refused = true;
        out.refusedLink = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    }
    return out;
}

// renameat2 with RENAME_NOREPLACE: 0 or the system's error number. Where the file system does not
// know it (NFS and sshfs answer EINVAL), a file gets a second name by a hard link, which never
// replaces what is there, and then loses its first one; a folder has no such way and stays.
int RenameWithoutReplacing(int fromFolder, const QByteArray &from, int toFolder, const QByteArray &to)
{
    if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int code = errno;
    if (code != EINVAL && code != ENOSYS && code != EOPNOTSUPP)
        return code;
    struct stat st;
    if (::fstatat(fromFolder, from.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return code;
    // Without AT_SYMLINK_FOLLOW a link is linked as the link itself.
    if (::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) != 0)
        return errno;
    if (::unlinkat(fromFolder, from.constData(), 0) != 0) {
        const int unlinked = errno;
        ::unlinkat(toFolder, to.constData(), 0);   // never two names where one was renamed
        return unlinked;
    }
    return 0;
}

// A refused change (`link`: the link that does not count, or empty when the folders changed after
// the check): noted for the user, the system's error number for the caller.
int NoteRefusal(const QString &fileName, const QString &link, bool read = false)
{
    NoteRefusedLink(fileName, RefusedLinkReason(fileName, link), read, link);
    return EPERM;
}

// A file of the program's own that is there but is no file (a named pipe, a socket, a device) is
// not read, as if it were not there, and the user is told once what it is. `code` is the open's
// error number; false for any other.
bool NoteNotRegularOwnFile(const QString &fileName, int code)
{
    const QString what = NotRegularFileText(code);
    if (what.isEmpty())
        return false;
    NoteRefusedLink(fileName, what, true, fileName);
    return true;
}

// Whether the link rule reaches `path`: 0, or EPERM with the refusal noted by `fileName`.
int NoteRefusalOnTheWay(const QString &fileName, const QString &path)
{
    const LinkRulePath resolved = ResolveUnderLinkRule(path);
    return resolved.RefusedLink.isEmpty() ? 0 : NoteRefusal(fileName, resolved.RefusedLink);
}
}   // namespace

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

FileWriteResult RemoveEmptiedFile(const QString &fileName)
{
    const QString refusal = UnreadFileRefusal(fileName);
    if (refusal.isEmpty())
        return RemoveFileUnderLinkRule(fileName);
    // Told once already, at the failed read: the refusal is not told again.
    NoteRefusedLink(fileName, refusal, false, fileName);
    FileWriteResult result;
    result.errorCode = EIO;
    result.errorText =
        QStringLiteral("Cannot delete file \"%1\". %2").arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), refusal);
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
    if (code == 0 && replace
        && ::renameat(from.folder.fd, from.folder.leaf.constData(), to.folder.fd, to.folder.leaf.constData()) != 0)
        code = errno;
    if (code == 0 && !replace)
        code = RenameWithoutReplacing(from.folder.fd, from.folder.leaf, to.folder.fd, to.folder.leaf);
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

// One change of the folder's own name (made or removed) inside the folder that holds it, reached
// under the link rule: 0 or the system's error number.
static int ChangeFolderNameUnderLinkRule(const QString &folder, int (*change)(int parent, const char *name))
{
    const RuleFolder opened = OpenFolderUnderLinkRule(folder);
    int code = opened.refused ? NoteRefusal(folder, opened.refusedLink) : opened.folder.error;
    if (opened.folder.fd >= 0) {
        code = change(opened.folder.fd, opened.folder.leaf.constData()) == 0 ? 0 : errno;
        ::close(opened.folder.fd);
    }
    return code;
}

int RemoveEmptyFolderUnderLinkRule(const QString &folder)
{
    return ChangeFolderNameUnderLinkRule(folder, [](int parent, const char *name) { return ::unlinkat(parent, name, AT_REMOVEDIR); });
}

int MakeFolderUnderLinkRule(const QString &folder)
{
    return ChangeFolderNameUnderLinkRule(folder, [](int parent, const char *name) { return ::mkdirat(parent, name, 0777); });
}

int MakeMissingFoldersUnderLinkRule(const QString &folder, QString *topMade)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return NoteRefusalOnTheWay(path, path);
    const QString parent = QFileInfo(path).path();
    if (parent == path)
        return ENOENT;
    if (const int code = MakeMissingFoldersUnderLinkRule(parent, topMade); code != 0)
        return code;
    const int made = MakeFolderUnderLinkRule(path);
    if (made == 0 && topMade && topMade->isEmpty())
        *topMade = path;   // made from the top down: the first one made is the topmost
    // One made meanwhile by someone else counts as there.
    return made == EEXIST && QFileInfo(path).isDir() ? 0 : made;
}

bool MakeFoldersUnderLinkRule(const QString &folder)
{
    return MakeMissingFoldersUnderLinkRule(folder, nullptr) == 0;
}

namespace {
// The folder of a checked path, as OpenCheckedFolder opens it. Where the check saw that folder, it
// is opened by its real path and kept only if it is the very folder judged, as the check saw it:
// the same folder as a walk from "/" reaches, for a fraction of its calls, as the program reads
// many files of its own. Any other (one put in its place, a link on the way, or one removed and
// made again under the same number) is judged by that walk, folder by folder.
CheckedFolder OpenJudgedFolder(const LinkRulePath &path)
{
    const QFileInfo real(path.RealPath);
    if (path.FolderKnown && !real.fileName().isEmpty()) {
        const int fd = OpenRetrying(QFile::encodeName(real.path()).constData(), O_PATH | O_DIRECTORY);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0
            && LinkRulePath::FolderSeen {quint64(st.st_dev), quint64(st.st_ino), uint(st.st_uid), uint(st.st_gid), uint(st.st_mode)}
                   == path.Folder) {
            CheckedFolder out;
            out.fd = fd;
            out.leaf = QFile::encodeName(real.fileName());
            return out;
        }
        if (fd >= 0)
            ::close(fd);
    }
    return OpenCheckedFolder(path.RealPath, path.ExistingRealPath, false);
}
}   // namespace

int OpenFileUnderLinkRule(const QString &fileName, int flags, mode_t mode)
{
    if (fileName.isEmpty())
        return -ENOENT;   // as OpenRegularFile answers: no name is no file, never the current folder
    const QString named = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    const bool read = (flags & O_ACCMODE) == O_RDONLY;
    const LinkRulePath path = ResolveUnderLinkRule(named);
    if (path.RealPath.isEmpty()) {
        if (path.RefusedLink.isEmpty())
            return -ELOOP;
        // A file that is not there is not read: there is no refusal to tell of.
        if (read && !(flags & O_CREAT) && !QFileInfo::exists(named))
            return -ENOENT;
        return -NoteRefusal(named, path.RefusedLink, read);
    }
    RunCheckedHook(path.RealPath);
    // Past the check, a refusal means the folders changed after it: no link to name.
    const CheckedFolder folder = OpenJudgedFolder(path);
    // A failure for another reason than the rule is told as any failure, whatever was refused
    // before.
    const auto failed = [&named, read](int code) {
        if (!(read && (code == ENOENT || NoteNotRegularOwnFile(named, code))))
            NoteFailedOtherwise(named);
        return -code;
    };
    if (folder.fd < 0)
        return folder.notOwn ? -NoteRefusal(named, QString(), read) : failed(folder.error);
    int fd = OpenRegularFileAt(folder.fd, folder.leaf.constData(), flags | O_NOFOLLOW, mode);
    // Another user's file put in the place of the one the check saw is not used either.
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !EntryCountsInFolder(folder.fd, st))) {
        ::close(fd);
        fd = -ELOOP;
    }
    ::close(folder.fd);
    if (fd == -ELOOP)
        return -NoteRefusal(named, QString(), read);
    return fd < 0 ? failed(-fd) : fd;
}

int OpenOwnFolder(const QString &folder)
{
    const LinkRulePath path = ResolveUnderLinkRule(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    if (path.RealPath.isEmpty())
        return path.RefusedLink.isEmpty() ? -ELOOP : -EPERM;
    RunCheckedHook(path.RealPath);
    const CheckedFolder holder = OpenCheckedFolder(path.RealPath, path.ExistingRealPath, false);
    if (holder.fd < 0)
        return holder.notOwn ? -EPERM : -holder.error;
    int fd = OpenAtRetrying(holder.fd, holder.leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    const int code = errno;
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !EntryCountsInFolder(holder.fd, st))) {
        ::close(fd);
        fd = -EPERM;
    } else if (fd < 0) {
        fd = code == ELOOP || code == ENOTDIR ? -EPERM : -code;   // put in the folder's place
    }
    ::close(holder.fd);
    return fd;
}

QString OpenFolderPath(int fd)
{
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

namespace {
// Opens the QFile (its name set) read-only as OpenFileUnderLinkRule does: 0 or the error number.
int OpenOwnFileForReading(RegularFile &file)
{
    const int fd = OpenFileUnderLinkRule(file.fileName(), O_RDONLY);
    if (fd < 0)
        return -fd;
    return file.OpenDescriptor(fd, QIODevice::ReadOnly) ? 0 : EIO;
}

QString OwnFileOpenError(const QString &fileName, int code)
{
    const QString refused = code == EPERM ? RefusedLinkWriteReason(fileName) : QString();
    return QStringLiteral("Cannot open file \"%1\". %2")
        .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), refused.isEmpty() ? SysErrorMessageW(code) : refused);
}
}   // namespace

bool OpenOwnFile(RegularFile &file, QString *errorText)
{
    const QString name = file.fileName();
    const int code = OpenOwnFileForReading(file);
    if (code != 0 && errorText)
        *errorText = OwnFileOpenError(name, code);
    return code == 0;
}

OwnFileContent ReadOwnFile(const QString &fileName)
{
    OwnFileContent out;
    RegularFile file(fileName);
    out.Error = OpenOwnFileForReading(file);
    if (out.Error != 0) {
        out.ErrorText = OwnFileOpenError(fileName, out.Error);
        NoteUnreadFile(fileName, out.Error);
        return out;
    }
    out.Data = ReadWholeFile(file, fileName, &out.ErrorText);
    if (!out.Data) {
        out.Error = EIO;
        NoteUnreadFile(fileName, out.Error, file.errorString());
    }
    return out;
}

QString SetProgramUnderLinkRule(QProcess &process, const QString &program)
{
    const JudgedProgram judged = JudgeProgram(program, process.workingDirectory());
    // A refusal is the program's own reason, no error of the system's: it carries no number.
    if (!judged.Walk.Refused.isEmpty())
        return QStringLiteral("Cannot run \"%1\". %2")
            .arg(QDir::toNativeSeparators(judged.Path), RefusedLinkReason(judged.Path, judged.Walk.Refused));
    // The folder it would run in, where it is not the program's own to blame.
    if (judged.Walk.Fd >= 0 && !judged.Folder.isEmpty() && judged.FolderWalk.Fd < 0) {
        const QString cannot = QStringLiteral("Cannot run \"%1\" in the folder \"%2\". ")
                                   .arg(QDir::toNativeSeparators(judged.Path), QDir::toNativeSeparators(judged.Folder));
        if (!judged.FolderWalk.Refused.isEmpty())
            return cannot + RefusedLinkReason(judged.Folder, judged.FolderWalk.Refused);
        return QString::number(judged.FolderWalk.Error) + QStringLiteral(": ") + cannot + SysErrorMessageW(judged.FolderWalk.Error);
    }
    const int code = judged.MayStart() ? SetJudgedProgram(process, judged) : judged.Walk.Error;
    if (code == 0)
        return {};
    // "<number>: <words>" as StartErrorText gives a start's failure: the words end no sentence.
    QString words = SysErrorMessageW(code);
    if (NotRegularFileText(code).isEmpty() && words.endsWith(QLatin1Char('.')))
        words.chop(1);
    return QString::number(code) + QStringLiteral(": ") + words;
}

bool StableForHandingOn(const QString &path)
{
    const QString named = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // A file that is not there is not handed on: there is no refusal to tell of.
    const QString folder = QFileInfo::exists(named) ? OpenFolderOnTheWay(named) : QString();
    if (folder.isEmpty())
        return true;
    NoteRefusedLink(named, OpenFolderReason(folder), true, folder);
    return false;
}

bool ReachableForReading(const QString &path)
{
    const QString named = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const LinkRulePath resolved = ResolveUnderLinkRule(named);
    if (!resolved.RefusedLink.isEmpty()) {
        // A file that is not there is not read: there is no refusal to tell of.
        if (!QFileInfo::exists(named))
            return true;
        NoteRefusal(named, resolved.RefusedLink, true);
        return false;
    }
    // Looked at, never opened: a named pipe there is told as such without waiting on it.
    struct stat st;
    if (resolved.RealPath.isEmpty() || ::stat(QFile::encodeName(resolved.RealPath).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return true;
    return !NoteNotRegularOwnFile(named, NotRegularFileError(st.st_mode));
}

bool KeptFromReading(const QString &path)
{
    const QString named = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString refused = ResolveUnderLinkRule(named).RefusedLink;
    if (refused.isEmpty())
        return false;
    // Where nothing is there behind another user's link or folder, that link or folder is told.
    NoteRefusal(QFileInfo::exists(named) ? named : refused, refused, true);
    return true;
}

QString LinkRuleRefusal(const QString &fileName)
{
    const LinkRulePath path = ResolveUnderLinkRule(fileName);
    return path.RefusedLink.isEmpty() ? QString() : RefusedLinkReason(fileName, path.RefusedLink);
}

QStringList OwnFolderEntries(const QString &folder, const QStringList &nameFilters, QDir::Filters filters,
                             QDir::SortFlags sort)
{
    if (!ReachableForReading(folder))
        return {};
    // Listed through the folder judged, not by its name again.
    const int fd = OpenOwnFolder(folder);
    if (fd < 0)
        return {};
    QStringList names = QDir(OpenFolderPath(fd)).entryList(nameFilters, filters, sort);
    struct stat holder;
    // In a folder of the user's or root's that no one else may write to, every entry counts.
    if (!names.isEmpty() && ::fstat(fd, &holder) == 0
        && (OthersMayWriteInto(holder) || (holder.st_uid != 0 && holder.st_uid != ::geteuid()))) {
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        names.removeIf([&](const QString &name) {
            struct stat entry;
            if (::fstatat(fd, QFile::encodeName(name).constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0
                || EntryCountsUnderLinkRule(holder, entry))
                return false;
            ReachableForReading(prefix + name);   // notes the refusal, once, with its reason
            return true;
        });
    }
    ::close(fd);
    return names;
}

QStringList OwnFolderEntries(const QString &folder, QDir::Filters filters, QDir::SortFlags sort)
{
    return OwnFolderEntries(folder, {}, filters, sort);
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
