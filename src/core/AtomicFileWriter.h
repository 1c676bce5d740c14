#pragma once

#include "core/LinkRuleOperations.h"
#include "core/RefusedLinkWrites.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

#include <sys/types.h>

struct stat;

// A whole file written into a temporary file beside it and renamed over it only when every
// write, the sync to the disk and the close succeeded. QSaveFile is not used: the Qt of Debian 12
// can report a commit as done after its buffered data failed to reach a full disk, and then
// renames an empty file over the real one.
//
// On any failure the real file stays as it was, the temporary file is removed and ErrorText()
// holds "Cannot write file "<full path>". <system's reason>". A file whose read failed in this run
// is never written (what would replace it was made without its contents).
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
    bool MakeTemporaryFile();
    void KeepModeOf(const struct stat &st);

    QString fileName_;
    QString namedFile_;          // as the caller named it: the refusals' registry knows it so
    QByteArray tempName_;        // a full path, or (UsersOwn) a name inside folderFd_
    QByteArray targetName_;      // the same for the file itself
    int folderFd_ = -1;          // the checked folder
    Place place_ = Place::AsNamed;
    bool notUsersOwn_ = false;
    bool linkRefused_ = false;
    bool unread_ = false;        // the file's read failed in this run: refused, told at the read
    int lockFd_ = -1;            // holds the temporary file's lock until it is renamed or removed
    bool readOnly_ = false;
    int keptMode_ = -1;          // the permissions a replaced file passes on, as its check saw them
    int fd_ = -1;
    int dataFd_ = -1;            // where the bytes go: the temporary file, or the test's device
    Sync sync_ = Sync::ToDisk;
    bool failed_ = false;
    bool committed_ = false;
    bool diskFull_ = false;
    int errorCode_ = 0;
    QString errorText_;
};

// Writes data as the whole content of fileName through an AtomicFileWriter.
FileWriteResult WriteFileAtomically(const QString &fileName, QByteArrayView data,
                                    AtomicFileWriter::Sync sync = AtomicFileWriter::Sync::ToDisk);
// The same, with the reason (when it fails) put in *error when error is not null.
bool WriteFileAtomically(const QString &fileName, QByteArrayView data, QString *error);

// Writes the whole content of a (small) file of the program's own, read under the link rule
// (ReadOwnFile), as the content of another through an AtomicFileWriter: a copy that never reads or
// writes through a link that does not count.
FileWriteResult CopyFileAtomically(const QString &source, const QString &target);

// Writes data as the whole content of a file that is the user's own, through the folder its
// check judged (AtomicFileWriter::Place::UsersOwn), making the missing folders; nothing else is
// ever written.
FileWriteResult WriteUsersOwnFile(const QString &fileName, QByteArrayView data);
// Removes a file that is the user's own (a link of the user's to such a file: the link), by its
// name in the folder that was judged; a read-only file stays. A missing file is no failure.
FileWriteResult RemoveUsersOwnFile(const QString &fileName);

// Why the last whole-file write of the file failed (the system's reason, or the refusal's), so
// that a box that learns only that a file was not written can say why; empty when its last write
// succeeded or none was tried.
QString WriteFailureReason(const QString &fileName);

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
