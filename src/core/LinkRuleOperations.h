#pragma once

#include "platform/RegularFiles.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/types.h>

struct stat;
class QProcess;

// The outcome of one whole-file write (or removal).
struct FileWriteResult {
    bool ok = false;
    bool diskFull = false;
    bool notUsersOwn = false;   // a write or removal of the user's own file found it was not
    bool linkRefused = false;   // a link on the way does not count: nothing was written or removed
    bool readOnly = false;      // the same, for a file whose owner has no write right
    int errorCode = 0;   // the system's error number of a failure
    QString errorText;
    explicit operator bool() const { return ok; }
};

// ---- The link rule for every other change of a file -------------------------------------------
// Each goes through the folders its check judged (opened from "/" without following a link), and
// none follows a link in the place of the file or folder it changes: that link itself is what is
// removed, renamed or replaced. Where a link on the way does not count, nothing is done, the
// result says so (linkRefused, or the error number EPERM) and the user is told once.

// Removes a file (a link: the link), e.g. a list's file, a journal or a game file.
FileWriteResult RemoveFileUnderLinkRule(const QString &fileName);
// Removes the file as a save does that leaves it nothing to hold (a list whose last entry went,
// settings all back to none): as RemoveFileUnderLinkRule, but refused, as AtomicFileWriter refuses
// a write, while the file's read failed in this run (what was emptied was never read).
FileWriteResult RemoveEmptiedFile(const QString &fileName);
// Renames a file or folder in one step, an existing file at the target replaced unless `replace`
// is false (then EEXIST): 0 or the system's error number (EXDEV between file systems, EPERM for a
// link that does not count).
int RenameUnderLinkRule(const QString &source, const QString &target, bool replace = true);
// Removes a folder with everything in it, nothing below it followed (a link in it or in its place
// goes as a link) and nothing on another file system entered; true when it is gone.
bool RemoveFolderUnderLinkRule(const QString &folder);
// Removes one empty folder by its name in the folder that was judged: 0 or the system's error
// number (ENOTEMPTY for a folder with something in it, ENOTDIR for a link in its place, which
// stays; EPERM for a link on the way that does not count, noted for the user).
int RemoveEmptyFolderUnderLinkRule(const QString &folder);
// Whether the folder that holds the file is reached under the link rule: 0, or EPERM with the
// refusal noted by the file's name (a copy asks before it makes its partial file beside it).
int CheckFolderUnderLinkRule(const QString &fileName);
// Makes one folder (its parent must be there): 0 or the system's error number.
int MakeFolderUnderLinkRule(const QString &folder);
// Makes the folder and every missing folder above it, each as MakeFolderUnderLinkRule does; true
// when it is there.
bool MakeFoldersUnderLinkRule(const QString &folder);
// The same: 0 or the system's error number (EPERM for a link on the way that does not count, EEXIST
// for something that is no folder in the place of one); *topMade (when not null and empty) takes
// the topmost folder it made, so that a failure after can take back what it made.
int MakeMissingFoldersUnderLinkRule(const QString &folder, QString *topMade = nullptr);
// Opens (and with O_CREAT makes, mode given) the file the path names, through the links on its
// way that count, its own included, as AtomicFileWriter does: a link put in the file's place after
// the check is refused. The descriptor (O_CLOEXEC), or -errno.
int OpenFileUnderLinkRule(const QString &fileName, int flags, mode_t mode = 0666);
// Why the link rule refuses a write of the file now: a sentence that names the link; empty when
// it does not.
QString LinkRuleRefusal(const QString &fileName);

// ---- Reading the program's own files under the same rule --------------------------------------
// What the program reads of its own files (its settings, lists, favourites, played games, custom
// parameters, journals, emulators.ini and the emulators' settings files it prepares) is reached as
// what it writes: through links that count only, and in a folder others may write to, nothing
// another user put there (their link, file or folder) is read or gone into. Such a file is taken
// as absent, and the user is told once which file and why (a refusal noted as a file not read).
// Every such open is made without waiting and keeps only a regular file (RegularFiles.h).

// Opens `file` read-only so; false with *errorText (when given) holding "Cannot open file "<full
// path>". <reason>".
bool OpenOwnFile(RegularFile &file, QString *errorText = nullptr);
// The whole content of such a file. Error: 0, ENOENT when it is not there, EPERM when the rule
// refused it, one of RegularFiles.h's numbers or the system's; ErrorText says it in words. A file
// there that could not be read is noted as such (NoteUnreadFile): nothing replaces it in this run.
struct OwnFileContent {
    std::optional<QByteArray> Data;
    int Error = 0;
    QString ErrorText;
};
OwnFileContent ReadOwnFile(const QString &fileName);
// Whether a file or folder of the program's own (to list, enter or read) is reached under the rule:
// true (also when it is not there), or false with the refusal noted as not read. A file that is not
// there is never a refusal to tell of, for these reads as for the ones above.
bool ReachableForReading(const QString &path);
// Whether the rule keeps the program from a file of its own that it looked for: another user's
// file, or their link or folder on its way, whether or not anything is there behind it. It is
// noted as not read (where nothing is there, the link or folder), so the user is told once why;
// such a file is not listed again as missing or unreadable.
bool KeptFromReading(const QString &path);
// Sets the process up to start the program (a path, or a name looked up in PATH), judged by the
// walk that opens it (JudgedPaths.h): what starts is exactly the file judged, or nothing. Another
// user's program, or one behind another user's link or folder, in a folder others may write to is
// not started, nor any program in such a folder of another user's to run in (its working folder,
// entered as the very folder judged). Call once the process's arguments, environment, working
// folder and child modifier are set (RunInGroupOfItsOwn). Why it must not start, as a failed start
// is told: a refusal, the program's own reason, without a number ("Cannot run "<path>". <reason>",
// or "Cannot run "<path>" in the folder "<folder>". <reason>" for its working folder's); the
// system's error with its number ("2: No such file or directory" for a program that is not there);
// empty when it may.
QString SetProgramUnderLinkRule(QProcess &process, const QString &program);
// Whether a file of the program's may be handed by its path to another program (a document to the
// desktop's viewer, the dummy video to the player, a settings file named on an emulator's command
// line): what that program opens is whatever stands at the path then, so not where a folder on its
// way is one that others may write to without the sticky bit. False, with the refusal noted as
// not read (told once for each such folder), for such a file; true otherwise (also when it is not
// there). The link rule is ReachableForReading's.
bool StableForHandingOn(const QString &path);
// Opens a folder of the program's own, to list it or go into it, through the folders the check
// judged, and judges the folder itself as an entry of the one holding it: the descriptor (O_RDONLY,
// O_DIRECTORY), or -errno (EPERM where the rule refuses it, not noted).
int OpenOwnFolder(const QString &folder);
// The path by which the folder open as `fd` is listed (QDir): the folder itself, whatever its
// names lead to by now.
QString OpenFolderPath(int fd);

// The names in one of the program's own folders, as QDir::entryList gives them, without what
// another user put there where others may write (each noted once as not read); none when the
// folder itself is not reached under the rule.
QStringList OwnFolderEntries(const QString &folder, const QStringList &nameFilters, QDir::Filters filters,
                             QDir::SortFlags sort = QDir::NoSort);
QStringList OwnFolderEntries(const QString &folder, QDir::Filters filters, QDir::SortFlags sort = QDir::NoSort);

// While one of these lives, every write or removal calls it with the file's real path right after
// its check and before anything is opened or made, so that tests can change the folders in between.
class FileWriteCheckedForTests {
public:
    explicit FileWriteCheckedForTests(std::function<void(const QString &realPath)> hook);
    ~FileWriteCheckedForTests();
    FileWriteCheckedForTests(const FileWriteCheckedForTests &) = delete;
    FileWriteCheckedForTests &operator=(const FileWriteCheckedForTests &) = delete;
};

// ---- For the writers of core: the checked folders they share ---------------------------------

// open(2) and openat(2) with O_CLOEXEC, retried on EINTR.
int OpenRetrying(const char *path, int flags, mode_t mode = 0);
int OpenAtRetrying(int dir, const char *name, int flags, mode_t mode = 0);
// Calls the hook of a living FileWriteCheckedForTests, if any.
void RunCheckedHook(const QString &realPath);

// The folder of a checked real path, opened component by component from "/" without following
// a link: a link or a file where the check saw a folder (or nothing) means the tree changed since,
// and a folder that was not there at the check must be the user's.
struct CheckedFolder {
    int fd = -1;
    QByteArray leaf;   // the file's name inside it
    int error = 0;
    bool notOwn = false;   // changed since the check (or, for a user's own file, not the user's)
};


CheckedFolder OpenCheckedFolder(const QString &realPath, const QString &existingRealPath, bool makeFolders);
// Whether an entry (lstat'ed) of the folder open as `folder` counts under the rule.
bool EntryCountsInFolder(int folder, const struct stat &entry);
