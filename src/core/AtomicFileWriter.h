#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

#include <sys/types.h>

// A whole file written into a temporary file beside it and renamed over it only when every
// write, the sync to the disk and the close succeeded. QSaveFile is not used: the Qt of Debian 12
// can report a commit as done after its buffered data failed to reach a full disk, and then
// renames an empty file over the real one.
//
// On any failure the real file stays as it was, the temporary file is removed and ErrorText()
// holds "Cannot write file "<full path>". <system's reason>".
//
// The temporary file is locked while it is written, so that the leftovers of writers a kill or a
// crash ended can be told from the files of writers still at work: a write of the file (one
// synced to the disk) first removes the leftovers of earlier writes of that same file.
class AtomicFileWriter {
public:
    // NoSync skips the sync to the disk (for runs writing hundreds of rebuildable files): a
    // crash may then lose the new content, but a failed write still replaces nothing.
    enum class Sync { ToDisk, NoSync };
    // AsNamed writes the file the path names, through the links on its way (the file's own
    // included, which stays a link) that count under the link rule (ResolveUnderLinkRule); where
    // one does not, nothing is written (LinkRefused) and the user is told once (see
    // TakeUntoldRefusedLinkWrites). UsersOwn writes only a file that is the user's own
    // (CheckUsersOwnPath), the missing folders made on the way, and judges the owner of what
    // stands there once more. Either way the write goes through what the check judged: the folders
    // of the real path are opened one by one from "/" without following a link, and the temporary
    // file is made and renamed inside that folder, so a link put in place after the check is
    // refused, never written through.
    enum class Place { AsNamed, UsersOwn };
    explicit AtomicFileWriter(const QString &fileName, Sync sync = Sync::ToDisk, Place place = Place::AsNamed);
    ~AtomicFileWriter();   // an uncommitted write is dropped
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Creates the temporary file; false when it cannot be made.
    bool Open();
    // Writes all the bytes; after the first failure every later call fails too.
    bool Write(QByteArrayView data);
    // Syncs, closes and renames over the target; false (nothing replaced) when anything failed.
    bool Commit();
    // Drops what was written; the target stays.
    void Cancel();

    bool Failed() const { return failed_; }
    // UsersOwn: the file, or the folder a new one goes into, is not the user's own (or became
    // something else after the check).
    bool NotUsersOwn() const { return notUsersOwn_; }
    // A link on the way to the file does not count under the link rule, or the folders changed
    // after the check: nothing was written.
    bool LinkRefused() const { return linkRefused_; }
    // UsersOwn: the file exists and its owner has no write right.
    bool ReadOnly() const { return readOnly_; }
    // The failure came from a full disk or an exhausted quota.
    bool DiskFull() const { return diskFull_; }
    // The system's error number of the failure, 0 when none failed.
    int ErrorCode() const { return errorCode_; }
    const QString &ErrorText() const { return errorText_; }
    const QString &FileName() const { return fileName_; }

private:
    void Fail(int code, const QString &reason = QString());
    void RefuseLink(const QString &link);
    void CloseAndRemove();
    bool OpenUsersOwnFolder();
    bool OpenNamedFolder();
    bool MakeTemporaryFile(const QByteArray &hidden);

    QString fileName_;
    QByteArray tempName_;        // a full path, or (UsersOwn) a name inside folderFd_
    QByteArray targetName_;      // the same for the file itself
    int folderFd_ = -1;          // the checked folder
    Place place_ = Place::AsNamed;
    bool notUsersOwn_ = false;
    bool linkRefused_ = false;
    int lockFd_ = -1;            // holds the temporary file's lock until it is renamed or removed
    bool readOnly_ = false;
    int fd_ = -1;
    int dataFd_ = -1;            // where the bytes go: the temporary file, or the test's device
    Sync sync_ = Sync::ToDisk;
    bool failed_ = false;
    bool committed_ = false;
    bool diskFull_ = false;
    int errorCode_ = 0;
    QString errorText_;
};

// The outcome of one whole-file write.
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

// Writes data as the whole content of fileName through an AtomicFileWriter.
FileWriteResult WriteFileAtomically(const QString &fileName, QByteArrayView data,
                                    AtomicFileWriter::Sync sync = AtomicFileWriter::Sync::ToDisk);
// The same, with the reason (when it fails) put in *error when error is not null.
bool WriteFileAtomically(const QString &fileName, QByteArrayView data, QString *error);

// Writes the whole content of a (small) file as the content of another through an
// AtomicFileWriter: a copy that never writes through a link that does not count.
FileWriteResult CopyFileAtomically(const QString &source, const QString &target);

// Writes data as the whole content of a file that is the user's own, through the folder its
// check judged (AtomicFileWriter::Place::UsersOwn), making the missing folders; nothing else is
// ever written.
FileWriteResult WriteUsersOwnFile(const QString &fileName, QByteArrayView data);
// Removes a file that is the user's own (a link of the user's to such a file: the link), by its
// name in the folder that was judged; a read-only file stays. A missing file is no failure.
FileWriteResult RemoveUsersOwnFile(const QString &fileName);

// ---- The link rule for every other change of a file -------------------------------------------
// Each goes through the folders its check judged (opened from "/" without following a link), and
// none follows a link in the place of the file or folder it changes: that link itself is what is
// removed, renamed or replaced. Where a link on the way does not count, nothing is done, the
// result says so (linkRefused, or the error number EPERM) and the user is told once.

// Removes a file (a link: the link), e.g. a list's file, a journal or a game file.
FileWriteResult RemoveFileUnderLinkRule(const QString &fileName);
// Renames a file or folder in one step, an existing file at the target replaced unless `replace`
// is false (then EEXIST): 0 or the system's error number (EXDEV between file systems, EPERM for a
// link that does not count).
int RenameUnderLinkRule(const QString &source, const QString &target, bool replace = true);
// Removes a folder with everything in it, nothing below it followed (a link in it or in its place
// goes as a link) and nothing on another file system entered; true when it is gone.
bool RemoveFolderUnderLinkRule(const QString &folder);
// Whether the folder that holds the file is reached under the link rule: 0, or EPERM with the
// refusal noted by the file's name (a copy asks before it makes its partial file beside it).
int CheckFolderUnderLinkRule(const QString &fileName);
// Makes one folder (its parent must be there): 0 or the system's error number.
int MakeFolderUnderLinkRule(const QString &folder);
// Makes the folder and every missing folder above it, each as MakeFolderUnderLinkRule does; true
// when it is there.
bool MakeFoldersUnderLinkRule(const QString &folder);
// Opens (and with O_CREAT makes, mode given) the file the path names, through the links on its
// way that count, its own included, as AtomicFileWriter does: a link put in the file's place after
// the check is refused. The descriptor (O_CLOEXEC), or -errno.
int OpenFileUnderLinkRule(const QString &fileName, int flags, mode_t mode = 0666);
// Why the link rule refuses a write of the file now: a sentence that names the link; empty when
// it does not.
QString LinkRuleRefusal(const QString &fileName);

// Each file whose write or removal the link rule refused, once for the life of the process, with
// the sentence that says why; the window layer shows them. Paths are kept as the program named
// them, cleaned and absolute.
struct RefusedLinkWrite {
    QString File;
    QString Reason;
};
// The refusals no one told the user of yet; they count as told from now on.
QList<RefusedLinkWrite> TakeUntoldRefusedLinkWrites();
// A caller told the user of a failed write of this file in its own message (with the writer's
// reason): a refusal of it is not told again.
void RefusedLinkWriteTold(const QString &fileName);
// Whether a refusal of this file was already told.
bool WasRefusedLinkWriteTold(const QString &fileName);
// The files of a message about failed writes, those whose refusal was told already left out; the
// rest count as told from now on (the message tells them).
QStringList FilesNotToldOf(QStringList files);
// Why the link rule refused this file (empty when it did not).
QString RefusedLinkWriteReason(const QString &fileName);
// Called (on the thread that met it, and under the registry's lock: it must not call the functions
// above) whenever a refusal of a file not refused before is noted.
void SetRefusedLinkWriteListener(std::function<void()> listener);

// Removes what writes of the file `name` left in the folder (a descriptor) when a kill or a crash
// ended them before their commit: only names of exactly the writer's form for that file (for an
// empty name, for any file), only the user's own plain files (no link), and only those whose
// writer is gone, as the writer's lock on them is free. Where the file system keeps no locks, a
// writer still at work cannot be told: then only those older than minimumAgeSeconds go, or, with
// usersOwnAtOnce (the caller knows no other copy of the user's runs), all. Returns how many went.
int RemoveLeftoverTemporaryFilesAt(int folder, QByteArrayView name, qint64 minimumAgeSeconds, bool usersOwnAtOnce);

// While one of these lives, every write or removal calls it with the file's real path right after
// its check and before anything is opened or made, so that tests can change the folders in between.
class FileWriteCheckedForTests {
public:
    explicit FileWriteCheckedForTests(std::function<void(const QString &realPath)> hook);
    ~FileWriteCheckedForTests();
    FileWriteCheckedForTests(const FileWriteCheckedForTests &) = delete;
    FileWriteCheckedForTests &operator=(const FileWriteCheckedForTests &) = delete;
};

// While one of these lives, the system's reason of every whole-file write of the process that
// fails is kept by the file's path, so that a caller that learns only that a file was not written
// (a settings saver's false) can still tell the user why.
class WriteFailureReasons {
public:
    WriteFailureReasons();
    ~WriteFailureReasons();
    WriteFailureReasons(const WriteFailureReasons &) = delete;
    WriteFailureReasons &operator=(const WriteFailureReasons &) = delete;
    // The reason of the last failed write of the file (empty when none failed).
    QString ReasonFor(const QString &fileName) const;

private:
    friend class AtomicFileWriter;
    void Note(const QString &fileName, const QString &reason);   // under the writers' lock
    QHash<QString, QString> reasons_;   // by cleaned absolute path
};

// While one of these lives, every AtomicFileWriter of the process sends its bytes to the given
// device (such as /dev/full) instead of its temporary file, so tests can make any writer of the
// program meet a full disk.
class AtomicWriteDataTargetForTests {
public:
    explicit AtomicWriteDataTargetForTests(const QString &devicePath);
    ~AtomicWriteDataTargetForTests();
    AtomicWriteDataTargetForTests(const AtomicWriteDataTargetForTests &) = delete;
    AtomicWriteDataTargetForTests &operator=(const AtomicWriteDataTargetForTests &) = delete;
};

// (Added for the game file tools; belongs with the link rule's other folder operations above.)
// Removes one empty folder by its name in the folder that was judged: 0 or the system's error
// number (ENOTEMPTY for a folder with something in it, ENOTDIR for a link in its place, which
// stays; EPERM for a link on the way that does not count, noted for the user).
int RemoveEmptyFolderUnderLinkRule(const QString &folder);
