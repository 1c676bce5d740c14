/*
 * Provides masked folder searches, file facts, verified copies and moves, path splitting and
 * recursive folder scans on top of Qt and POSIX calls. A search keeps its position in the caller's
 * record, so the find functions must be given the same record from first to last. Moves try a
 * rename first and fall back to a copy only on EXDEV; the copy becomes visible under the target
 * name as its last step. The folder scans share one sorted listing helper and append to the
 * caller's list, while the public wrappers deal with clearing, empty input and sorting. Two
 * file-level variables let tests force a full disk or a move between file systems.
 */
#include "core/FileServices.h"

#include "platform/RegularFiles.h"

#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/DosDateTime.h"
#include "core/LeftoverTemporaryFiles.h"
#include "core/LinkRuleOperations.h"
#include "core/MessageDigests.h"
#include "platform/PeVersion.h"
#include "platform/RegularFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QStorageInfo>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

namespace {
// Index of the last separator, or -1. Callers add 1 to split, so -1 gives an empty folder part and
// the whole text as name. For "C:game.zip" the result is 1, which splits into "C:" and "game.zip".
qsizetype LastSeparator(const QString &path)
{
    qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // An old "X:name" drive form counts as a folder part too.
    if (at < 0 && path.size() >= 2 && path[1] == u':' && path[0].isLetter())
        at = 1;
    return at;
}

bool HasWildcards(const QString &name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// Builds the attribute bits from what a link points to, plus faSymLink for the link itself. A link
// to a folder thus carries faSymLink and faDirectory. A dangling link is neither folder nor file
// and gets faSysFile, so a search that does not ask for faSysFile passes it over.
int AttributesOf(const QFileInfo &info)
{
    int attr = 0;
    if (info.isSymLink())
        attr |= faSymLink;
    if (info.isDir())
        attr |= faDirectory;
    else if (info.isFile())
        attr |= faArchive;
    else
        attr |= faSysFile;
    if (info.fileName().startsWith(u'.'))
        attr |= faHidden;
    if (!info.isWritable())
        attr |= faReadOnly;
    return attr;
}

void FillSearchRec(TSearchRecW &rec, const QFileInfo &info)
{
    rec.FindData = info;
    rec.Name = info.fileName();
    rec.Attr = AttributesOf(info);
    rec.Size = info.isDir() ? 0 : info.size();
    rec.Time = DateTimeToFileDate(info.lastModified());
    rec.ShortName.clear();
}

// isDir() follows links, so the link test is needed to keep a recursive walk from leaving the tree
// or running in a circle.
bool IsRealFolder(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

// The entries of a folder in name order without regard to case (the file system's own order is
// arbitrary), without
// "." and "..", hidden ones included.
QFileInfoList FolderEntries(const QString &folder)
{
    // QDir::System is needed for pipes, sockets, devices and broken links to be listed. The list
    // is complete before the caller starts on it, so entries may be deleted while it is walked.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
}

// Entries that differ only in case count as one. The sort is stable, so the spelling added first
// survives: "Pac.zip" followed by "pac.zip" leaves "Pac.zip". Sorting must come first because
// std::unique compares neighbours only.
void SortWithoutDuplicates(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    list.erase(std::unique(list.begin(), list.end(), [](const QString &a, const QString &b) {
                   return a.compare(b, Qt::CaseInsensitive) == 0;
               }),
               list.end());
}
}

// ---- Searching ------------------------------------------------------------------------------

bool MatchesFileMask(QStringView mask, QStringView name)
{
    // The special case lets "*.*" match names without a dot, which the general matching below
    // would reject.
    if (mask == u"*" || mask == u"*.*")
        return true;
    // Iterative glob with backtracking to the last "*".
    qsizetype m = 0, n = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || mask[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == u'*') {
            // Remembers the star and first lets it stand for nothing; a later mismatch returns
            // here. For mask "a*b" and name "axbyb" the star grows over "x", then "b" matches too
            // early, the mask runs out with "yb" left, and the star grows again to "xby" before
            // the last "b" fits.
            starM = m++;
            starN = n;
        } else if (starM >= 0) {
            m = starM + 1;
            // The star takes one more character of the name, and matching resumes just after it in
            // the mask. Going back to the latest star is enough, since an earlier star could gain
            // nothing by growing.
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so whatever is left of the mask may only be stars, which match nothing
    // at all.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

// Moves the iterator on until an entry passes both the mask and the excluded attributes. A record
// without an iterator, whether closed or filled from a single name, answers ERROR_NO_MORE_FILES at
// once.
int FindNextW(TSearchRecW &rec)
{
    if (!rec.FindHandle)
        return ERROR_NO_MORE_FILES;
    while (rec.FindHandle->hasNext()) {
        rec.FindHandle->next();
        const QFileInfo info = rec.FindHandle->fileInfo();
        if (!MatchesFileMask(rec.FindMask, info.fileName()))
            continue;
        if (AttributesOf(info) & rec.ExcludeAttr)
            continue;
        FillSearchRec(rec, info);
        return 0;
    }
    return ERROR_NO_MORE_FILES;
}

int FindFirstW(const QString &pathOrMask, int attributes, TSearchRecW &rec)
{
    // Drops a search still open in a reused record, so that each early return below leaves it
    // closed.
    FindCloseW(rec);
    // Only these four kinds can be shut out; read-only and plain files are returned whatever is
    // asked. With attributes 0 hidden, system and folder entries are all skipped, while faAnyFile
    // (0x3F) gives an exclusion of 0.
    rec.ExcludeAttr = ~attributes & (faHidden | faSysFile | faVolumeID | faDirectory);
    const qsizetype sep = LastSeparator(pathOrMask);
    const QString folder = sep < 0 ? QStringLiteral(".") : pathOrMask.left(sep + 1);
    const QString mask = pathOrMask.mid(sep + 1);
    if (!QFileInfo(folder).isDir())
        return ERROR_PATH_NOT_FOUND;
    if (mask.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    if (!HasWildcards(mask)) {
        // One name: no listing needed (and no glob characters of the name to misread).
        const QFileInfo info(pathOrMask);
        // exists() follows links, so the second test is what lets a dangling link be found by its
        // name.
        if (!info.exists() && !info.isSymLink())
            return ERROR_FILE_NOT_FOUND;
        if (AttributesOf(info) & rec.ExcludeAttr)
            return ERROR_FILE_NOT_FOUND;
        FillSearchRec(rec, info);
        return 0;
    }
    rec.FindMask = mask;
    rec.FindHandle = std::make_shared<QDirIterator>(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The first match comes from the same loop as later ones, so both obey the same filters.
    // Matches arrive in the iterator's order, not sorted.
    const int result = FindNextW(rec);
    if (result != 0) {
        FindCloseW(rec);
        return ERROR_FILE_NOT_FOUND;
    }
    return 0;
}

void FindCloseW(TSearchRecW &rec)
{
    rec.FindHandle.reset();
}

// ---- Tests and file facts -------------------------------------------------------------------

bool IsExistingFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool IsReadOnlyFileW(const QString &path)
{
    // The owner's write bit, not the caller's rights: root counts a read-only file as one too.
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool FileExistsNotEmpty(const QString &path)
{
    // The first test is needed for its own sake: it turns away folders and missing paths before a
    // size is asked for.
    return IsExistingFile(path) && GetFileSizeW(path) > 0;
}

qint64 GetFileSizeW(const QString &path)
{
    if (path.isEmpty())
        return -1;
    // Any match will do here, a folder included, whose size is 0. The local record releases its
    // iterator when it goes out of scope.
    if (HasWildcards(ExtractFileNameW(path))) {
        TSearchRecW rec;
        if (FindFirstW(path, faAnyFile, rec) != 0)
            return -1;
        return rec.Size;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    return info.isDir() ? 0 : info.size();
}

qint32 GetFileAgeW(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return kNoDosDateTime;
    return DateTimeToFileDate(info.lastModified());
}

bool IsFileSystemFull(const QString &path)
{
    const QFileInfo info(path);
    // A path that is not a folder is judged by the folder it would lie in, so the file itself need
    // not exist yet.
    const QStorageInfo storage(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    // 1 << 20 bytes is 1 MiB. Storage that is not valid, or whose free space is reported as
    // negative, does not count as full.
    constexpr qint64 kRoomNeeded = 1 << 20;
    return storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < kRoomNeeded;
}

bool ForceFolders(const QString &folder)
{
    return !folder.isEmpty() && MakeFoldersUnderLinkRule(folder);
}

bool ForceFileFolder(const QString &fileName)
{
    // The check runs before anything is created, so a refused name leaves no new folders behind.
    // cleanPath resolves ".." in the text first: for "a/b/../c.cfg" the folder made is "a", and
    // "a/b" is not.
    return !fileName.isEmpty() && CheckFolderUnderLinkRule(fileName) == 0
        && MakeFoldersUnderLinkRule(QFileInfo(QDir::cleanPath(fileName)).absolutePath());
}

// ---- Moves and deletion ---------------------------------------------------------------------

namespace {

// Plain variables without a lock, read by every copy and move: set them while no other thread is
// doing either.
qint64 checkedCopyLimitForTests = -1;
bool movesAcrossFileSystemsForTests = false;

// Copies everything from one descriptor into another; 0 or the error number.
int CopyDescriptorBytes(int in, int out, qint64 &written)
{
    char buffer[1 << 16];
    for (;;) {
        // EINTR means a signal came before any data was read, so the read is simply repeated; 0 is
        // the end of the source.
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write() may take fewer bytes than offered, so the loop goes on from where it stopped
        // until the block is out. written counts what was really accepted, and the caller compares
        // it with the source's size.
        for (ssize_t done = 0; done < n;) {
            const ssize_t chunk = n - done;
            // Tested before the write, so the limit is never passed. With a limit of 100000 and
            // full 65536-byte blocks, the first block is written and the second fails, as 131072
            // would be too many.
            if (checkedCopyLimitForTests >= 0 && written + chunk > checkedCopyLimitForTests)
                return ENOSPC;
            const ssize_t w = write(out, buffer + done, size_t(chunk));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
            written += w;
        }
    }
}

}   // namespace

// Each step runs only while e is 0, so the first error is the one returned. Both descriptors are
// closed on every path, and the target's name is not touched until the rename.
int CopyFileChecked(const QString &source, const QString &target, CopyCheck check)
{
    // Without waiting, and only a regular file: a named pipe by a game's name holds nothing.
    const int in = OpenRegularFile(source, O_RDONLY);
    if (in < 0)
        return -in;
    struct stat st {};
    if (fstat(in, &st) != 0) {
        const int e = errno;
        close(in);
        return e;
    }
    // Asked before the temporary file is created, so a refusal has only the source descriptor to
    // clean up.
    if (const int refused = CheckFolderUnderLinkRule(target); refused != 0) {
        close(in);
        return refused;
    }
    QString partial;
    // The temporary file lies in the target's own folder so that the final rename stays within one
    // file system.
    const int out = CreatePartialCopyFile(QFileInfo(target).absolutePath(), partial);
    if (out < 0) {
        close(in);
        return -out;
    }
    const QByteArray temp = QFile::encodeName(partial);
    qint64 written = 0;
    int e = CopyDescriptorBytes(in, out, written);
    close(in);
    // The data must reach the disk before the rename; otherwise a power cut could leave the
    // target's name on an incomplete file.
    if (e == 0 && fsync(out) != 0)
        e = errno;
    if (e == 0) {
        // Set after the last write, since writing would change the modification time again. The
        // results of this call and of the permission change are ignored: a copy without them still
        // counts as good.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out, times);
        // As cp without -p: the source's permissions less the user's umask, never a set-id or
        // sticky bit (the copy is the user's, root's too, whoever owns the source).
        fchmod(out, st.st_mode & 0777 & ~ProcessUmask());
    }
    // Some file systems report a failed write only on close, so its result counts, though it must
    // not hide an earlier error.
    if (close(out) != 0 && e == 0)
        e = errno;
    // Catches a source that grew or shrank while it was read: st_size was taken before the first
    // byte was copied.
    if (e == 0 && written != qint64(st.st_size))
        e = EIO;
    // Reads both files again by name, so the check covers what the file system now returns and not
    // the copy loop's buffer. A checksum that cannot be computed counts as a mismatch.
    if (e == 0 && check == CopyCheck::SizeAndCrc32) {
        const std::optional<quint32> a = FileCrc32Value(source);
        const std::optional<quint32> b = FileCrc32Value(QFile::decodeName(temp));
        if (!a || !b || *a != *b)
            e = EIO;
    }
    if (e == 0)
        e = RenameUnderLinkRule(partial, target);
    if (e != 0)
        RemoveFileUnderLinkRule(partial);
    // lstat, not stat, looks at the name itself. The record of the temporary file is dropped only
    // once that name is gone.
    struct stat left {};
    if (lstat(temp.constData(), &left) != 0)
        ForgetPartialCopy(partial);   // renamed or removed; one still there is tidied up later
    return e;
}

int RenamePath(const QString &source, const QString &target)
{
    if (movesAcrossFileSystemsForTests)
        return EXDEV;
    return RenameUnderLinkRule(source, target);
}

int MoveFileChecked(const QString &source, const QString &target, CopyCheck check)
{
    // A rename opens nothing, but what a copy would refuse to open is no game file to move either.
    struct stat st {};
    // stat follows links, so a link to a pipe is refused like the pipe. EISDIR is let through
    // because a folder can still be renamed, and a failed stat leaves it to the rename to report
    // the error.
    if (stat(QFile::encodeName(source).constData(), &st) == 0)
        if (const int refused = NotRegularFileError(st.st_mode); refused != 0 && refused != EISDIR)
            return refused;
    int e = RenamePath(source, target);
    // Success and every error other than EXDEV end here; only a target on another file system goes
    // on to the copy.
    if (e != EXDEV)
        return e;
    e = CopyFileChecked(source, target, check);
    if (e != 0)
        return e;
    // The source is deleted only after the copy has been verified and renamed into place, so at
    // least one whole file exists at every moment.
    if (const FileWriteResult removed = RemoveFileUnderLinkRule(source); !removed) {
        RemoveFileUnderLinkRule(target);   // the source is still whole: the move did nothing
        return removed.errorCode;
    }
    return 0;
}

void SetCheckedCopyLimitForTests(qint64 bytes)
{
    checkedCopyLimitForTests = bytes;
}

void SetMovesAcrossFileSystemsForTests(bool on)
{
    movesAcrossFileSystemsForTests = on;
}

bool MoveFileToW(const QString &source, const QString &target, bool replace)
{
    if (source.isEmpty() || target.isEmpty())
        return false;
    const QFileInfo sourceInfo(source);
    // A dangling link does not "exist" to Qt but can still be moved, hence the second test.
    if (!sourceInfo.exists() && !sourceInfo.isSymLink())
        return false;
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.isSymLink()) {
        // Moving a path onto itself succeeds without touching the disk, even when replace is
        // false. The absolute paths are compared as text, so two different spellings of one file
        // are not recognised here.
        if (sourceInfo.absoluteFilePath() == targetInfo.absoluteFilePath())
            return true;
        // A folder, or a link to one, is never replaced, whatever replace says.
        if (!replace || targetInfo.isDir())
            return false;
    }
    // A folder or a link is only ever renamed; a copy across file systems is for plain files.
    if (!sourceInfo.isFile() || sourceInfo.isSymLink())
        return RenamePath(source, target) == 0;
    return MoveFileChecked(source, target, CopyCheck::Size) == 0;
}

void DeleteFolderContentsW(const QString &folder, bool recursive)
{
    if (folder.isEmpty())
        return;
    for (const QFileInfo &info : FolderEntries(folder)) {
        if (info.isSymLink()) {
            // A link to a folder is left in place and not entered; links to files and dangling
            // links are removed.
            if (!info.isDir())
                RemoveFileUnderLinkRule(info.filePath());   // the link, never its target
            continue;
        }
        if (info.isDir()) {
            if (recursive)
                DeleteFolderContentsW(info.filePath(), true);
            continue;
        }
        RemoveFileUnderLinkRule(info.filePath());
    }
}

// ---- Path forms -----------------------------------------------------------------------------

QString GetShortPathAnsi(const QString &path)
{
    return QFileInfo::exists(path) ? path : QString();
}

QString ExpandLongPathName(const QString &path)
{
    return path;
}

QString ExtractFileExtW(const QString &name)
{
    // Only the file name has an extension: a dot in a folder ("mame-0.251/card") is none, and
    // neither is the leading dot of a hidden file. "\" and ":" are ordinary characters of a
    // file name here.
    const qsizetype nameStart = name.lastIndexOf(u'/') + 1;
    // For "mame-0.251/card" the name starts at 11 and the last dot is at 6, so there is no
    // extension. For "roms/.hidden" both are 5, which the <= also turns away, and a missing dot
    // gives -1. "game.tar.gz" yields ".gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= nameStart)
        return QString();
    return name.mid(dot);
}

QString ChangeFileExtW(const QString &name, const QString &extension)
{
    // Cuts by the length of the extension, so a name without one loses nothing: "mame-0.251/card"
    // with ".cfg" becomes "mame-0.251/card.cfg". The new extension must bring its own dot.
    const QString current = ExtractFileExtW(name);
    return name.left(name.size() - current.size()) + extension;
}

QString ExtractFileNameW(const QString &path)
{
    return path.mid(LastSeparator(path) + 1);
}

QString ExtractFilePathW(const QString &path)
{
    return path.left(LastSeparator(path) + 1);
}

// ---- Folder scans ---------------------------------------------------------------------------

namespace {
// folder must already end with its separator, since paths are built by plain joining. The caller
// sorts the result and removes duplicates.
void CollectByExtension(const QString &folder, const QString &extension, const QString &mask,
                        QStringList &list, bool recursive, int mode)
{
    const bool anyExtension = extension == QLatin1String(".???");
    for (const QFileInfo &info : FolderEntries(folder)) {
        const QString name = info.fileName();
        // The mask applies to folders too: with "a*" a recursive scan does not enter a folder
        // called "backup".
        if (!MatchesFileMask(mask, name))
            continue;
        const bool isFolder = info.isDir();
        if (isFolder && recursive) {
            if (!info.isSymLink())
                CollectByExtension(folder + name + u'/', extension, mask, list, recursive, mode);
            continue;
        }
        const bool take = anyExtension ? !isFolder
                                       : ExtractFileExtW(name).compare(extension, Qt::CaseInsensitive) == 0;
        if (!take)
            continue;
        if (mode == 0)
            list << name;
        else if (mode == 1)
            list << folder + name;
    }
}

// Lists each folder before those inside it. A folder whose name begins with "." is left out
// together with everything below it.
void CollectFolderTree(const QString &folder, QStringList &list)
{
    for (const QFileInfo &info : FolderEntries(folder)) {
        if (!IsRealFolder(info) || info.fileName().startsWith(u'.'))
            continue;
        list << info.filePath();
        CollectFolderTree(info.filePath(), list);
    }
}

// seen holds the case-folded names and is passed down through the whole recursion, so a name found
// in two folders is listed once, in the spelling met first.
void CollectControllerNames(const QString &folder, QStringList &list, QSet<QString> &seen)
{
    auto add = [&](const QString &name) {
        const QString folded = name.toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            list << name;
        }
    };
    for (const QFileInfo &info : FolderEntries(folder)) {
        if (info.isDir()) {
            if (!info.isSymLink())
                CollectControllerNames(AppendBackslash(info.filePath()), list, seen);
            continue;
        }
        const QString name = info.fileName();
        const QString ext = ExtractFileExtW(name);
        // The two kinds share one name space: "Stick.zip" and "stick.cfg" give a single entry. A
        // "default.ini" in "ctrlr/Xarcade/" adds "Xarcade".
        if (ext.compare(QLatin1String(".zip"), Qt::CaseInsensitive) == 0
            || ext.compare(QLatin1String(".cfg"), Qt::CaseInsensitive) == 0)
            add(name.left(name.size() - ext.size()));
        else if (name.compare(QLatin1String("default.ini"), Qt::CaseInsensitive) == 0)
            add(QDir(folder).dirName());
    }
}

void CollectGameFiles(const QString &folder, const QString &extension, QStringList &list,
                      const QString &prefix, bool recursive)
{
    for (const QFileInfo &info : FolderEntries(folder)) {
        const QString name = info.fileName();
        if (info.isDir()) {
            // folder grows with each level while prefix stays the same, so every line starts with
            // the number and then the path from the scanned folder down.
            if (recursive && !info.isSymLink())
                CollectGameFiles(folder + name + u'/', extension, list, prefix, recursive);
            continue;
        }
        if (!extension.isEmpty() && ExtractFileExtW(name).compare(extension, Qt::CaseInsensitive) != 0)
            continue;
        list << prefix + folder + name;
    }
}
}

void ListFilesByExtension(const QString &folder, const QString &extension, const QString &mask,
                          QStringList &list, bool recursive, bool clear, int mode)
{
    if (clear)
        list.clear();
    if (folder.isEmpty())
        return;
    CollectByExtension(AppendBackslash(folder), extension, mask.isEmpty() ? QStringLiteral("*") : mask, list,
                       recursive, mode);
    // Covers the whole list, entries kept from before the call included. With mode 0 and
    // recursion, files of the same name in different folders become one entry.
    SortWithoutDuplicates(list);
}

void ListFolderTree(const QString &folder, QStringList &list, bool clear, bool recursive)
{
    if (clear)
        list.clear();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QString root = folder;
    // Stops at one character so that "/" stays the root folder; "roms//" becomes "roms".
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    list << root;
    if (recursive)
        CollectFolderTree(root, list);
}

void ListSubfolders(const QString &folder, QStringList &list, bool clear, bool fullPaths)
{
    if (clear)
        list.clear();
    if (folder.isEmpty())
        return;
    // The folders listed are the program's own (its icon sets, its overlay folders): listed through
    // the folder judged, without what another user put there where others may write.
    const QString prefix = AppendBackslash(folder);
    for (const QString &name : OwnFolderEntries(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (!name.startsWith(u'.'))
            list << (fullPaths ? prefix + name : name);
}

void ListControllerConfigNames(const QString &folder, QStringList &list, bool clear)
{
    if (clear)
        list.clear();
    if (folder.isEmpty())
        return;
    // Names already in the list are entered first, so a scan that does not clear the list adds
    // only new ones.
    QSet<QString> seen;
    for (const QString &name : std::as_const(list))
        seen.insert(name.toCaseFolded());
    CollectControllerNames(AppendBackslash(folder), list, seen);
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

void ListGameFilesForList(const QString &folder, const QString &extension, QStringList &list,
                          int systemNumber, bool recursive)
{
    if (folder.isEmpty())
        return;
    // The number and a blank form the prefix: system 3 and folder "roms" give "3 roms/pacman.zip".
    // The list is neither cleared nor sorted here.
    CollectGameFiles(AppendBackslash(folder), extension, list, QString::number(systemNumber) + u' ', recursive);
}

// ---- Version information --------------------------------------------------------------------

QString FileVersionText(const QString &path, bool shortForm)
{
    const std::optional<PeVersionInfo> info = ReadPeVersionInfo(path);
    // A version resource can hold strings without the fixed numeric block, and then there are no
    // numbers to format.
    if (!info || !info->hasFixedInfo)
        return QString();
    if (shortForm)
        return QStringLiteral("%1.%2").arg(info->major).arg(info->minor);
    return QStringLiteral("%1.%2.%3.%4").arg(info->major).arg(info->minor).arg(info->release).arg(info->build);
}

QString GetFileVersionString(const QString &path, const QString &key)
{
    const std::optional<PeVersionInfo> info = ReadPeVersionInfo(path);
    return info ? info->FirstTranslationString(key) : QString();
}
