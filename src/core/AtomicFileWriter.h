#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <functional>

// A whole file written into a temporary file beside it and renamed over it only when every
// write, the sync to the disk and the close succeeded. QSaveFile is not used: the Qt of Debian 12
// can report a commit as done after its buffered data failed to reach a full disk, and then
// renames an empty file over the real one.
//
// On any failure the real file stays as it was, the temporary file is removed and ErrorText()
// holds "Cannot write file "<full path>". <system's reason>".
class AtomicFileWriter {
public:
    // NoSync skips the sync to the disk (for runs writing hundreds of rebuildable files): a
    // crash may then lose the new content, but a failed write still replaces nothing.
    enum class Sync { ToDisk, NoSync };
    // UsersOwn writes only a file that is the user's own (CheckUsersOwnPath: links followed only
    // where the folder holding them is the user's or root's) and writes it through what that
    // check judged: the folders of its real path are opened one by one from "/" without following
    // a link, the missing ones made on the way, and the owner of what stands there then is judged
    // again; the temporary file is made and renamed inside that folder. A link put in place after
    // the check is refused, never written through.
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
    void CloseAndRemove();
    bool OpenUsersOwnFolder();

    QString fileName_;
    QByteArray tempName_;        // a full path, or (UsersOwn) a name inside folderFd_
    QByteArray targetName_;      // the same for the file itself
    int folderFd_ = -1;          // UsersOwn: the checked folder; else AT_FDCWD
    Place place_ = Place::AsNamed;
    bool notUsersOwn_ = false;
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

// Writes data as the whole content of a file that is the user's own, through the folder its
// check judged (AtomicFileWriter::Place::UsersOwn), making the missing folders; nothing else is
// ever written.
FileWriteResult WriteUsersOwnFile(const QString &fileName, QByteArrayView data);
// Removes a file that is the user's own (a link of the user's to such a file: the link), by its
// name in the folder that was judged; a read-only file stays. A missing file is no failure.
FileWriteResult RemoveUsersOwnFile(const QString &fileName);

// While one of these lives, every write or removal of a user's own file calls it with the file's
// real path right after the ownership check and before anything is opened or made, so that tests
// can change the folders in between.
class UsersOwnWriteCheckedForTests {
public:
    explicit UsersOwnWriteCheckedForTests(std::function<void(const QString &realPath)> hook);
    ~UsersOwnWriteCheckedForTests();
    UsersOwnWriteCheckedForTests(const UsersOwnWriteCheckedForTests &) = delete;
    UsersOwnWriteCheckedForTests &operator=(const UsersOwnWriteCheckedForTests &) = delete;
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
