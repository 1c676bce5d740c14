#pragma once

#include <QString>

// The partial copies of the checked copies (CopyFileChecked and the game-file tools): hidden
// ".zvcopy-" files and folders beside their targets. Each one is written, durably, into a list
// of the process that makes it (in the "partial_copies" folder of the program folder) before it
// is made, and leaves the list once it is renamed onto its target or removed. Only what such a
// list names is ever removed, and only once the process that made it has ended: a file of the
// user's that happens to carry the prefix, and a partial of a copy still running in this or
// another instance, are never touched. No partial copy is made without its record: when the list
// cannot be written (a program folder that is not writable), the copy is refused.

// Makes a new, empty partial copy file in folder and records it first; the path goes to path.
// Returns the open descriptor (O_CLOEXEC, write only), or -errno (that of the record when it could
// not be written: see TakePartialCopyRecordFailure).
int CreatePartialCopyFile(const QString &folder, QString &path);
// The same for a folder (a set kept as a folder); returns 0 or errno.
int CreatePartialCopyFolder(const QString &folder, QString &path);
// Why this thread's last CreatePartialCopyFile or CreatePartialCopyFolder refused, taken once: the
// list that could not be written and the system's error number; Code 0 when it did not refuse for
// that.
struct PartialCopyRecordFailure {
    QString ListFile;
    int Code = 0;
};
PartialCopyRecordFailure TakePartialCopyRecordFailure();
// The partial was renamed onto its target or removed: it leaves the list.
void ForgetPartialCopy(const QString &path);
// Removes the partial copies recorded by processes that have ended, and their lists. Returns
// how many were removed. Reads and removes files: call it on a worker thread.
int RemoveLeftoverCopies();
// "<boot id>_<process id>_<start time>" of a running process, as its list is named; empty when
// the process does not run.
QString PartialCopyOwnerTag(qint64 processId);
