#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Each file whose write or removal the link rule refused (or whose read failed, see NoteUnreadFile),
// once for each file and reason for the life of the process, with the sentence that says why; the
// window layer shows them. Paths are kept as the program named them, cleaned and absolute.
struct RefusedLinkWrite {
    QString File;
    QString Reason;
    bool Read = false;      // a file of the program's own that it did not read
    bool Written = false;   // one it did not write or remove (a file may be both)
};
// The refusals no one told the user of yet; they count as told from now on.
QList<RefusedLinkWrite> TakeUntoldRefusedLinkWrites();
// The functions below ask about a file's last failure: only when that was a refusal. A failure for
// another reason since (a full disk) is told as any failure, even where a refusal was told before.
// A caller told the user of a failed write of this file in its own message (with the writer's
// reason): the refusal that was its last failure is not told again.
void RefusedLinkWriteTold(const QString &fileName);
// Whether the file's last failure was a refusal already told.
bool WasRefusedLinkWriteTold(const QString &fileName);
// Those of the files whose last failure was a refusal already told: a message about failed writes
// names none of them again.
QStringList FilesToldOf(const QStringList &files);
// The files of a message about failed writes, those whose last failure was a refusal told already
// left out; the rest count as told from now on (the message tells them).
QStringList FilesNotToldOf(QStringList files);
// Why the link rule refused this file at its last failure (empty when that was no refusal).
QString RefusedLinkWriteReason(const QString &fileName);
// Called (on the thread that met it, and under the registry's lock: it must not call the functions
// above) whenever a refusal of a file not refused before for that reason is noted.
void SetRefusedLinkWriteListener(std::function<void()> listener);

// Notes a refusal of the file's write or removal (`read`: of its reading), with the sentence that
// says why, and calls the listener when the file was not refused for that reason before.
// `through` is what does not count (the link, file or folder on the file's way, or the file
// itself): a refusal through one that a refusal noted before went through, or that was refused
// itself, counts as told with that one, so that what lies behind one link is told once.
void NoteRefusedLink(const QString &fileName, const QString &reason, bool read = false, const QString &through = QString());
// Notes that a write or removal of the file failed for another reason than the link rule.
void NoteFailedOtherwise(const QString &fileName);
// The sentence for a refusal through `link` (empty: the folders changed after the check), or
// because of another user's file or folder there.
QString RefusedLinkReason(const QString &fileName, const QString &link);

// ---- Files whose read failed --------------------------------------------------------------------
// A file of the program's own that is there but could not be read (a bad sector, a flaky stick, a
// soft network mount, no right to read it) was taken as absent, so what the program would write in
// its place was made without its contents: no whole-file write replaces it until the program
// starts again (AtomicFileWriter refuses it), and the user is told once which file and why, as a
// file not read. Not there (ENOENT), a folder in its place (EISDIR: no write replaces a folder) and
// a refusal noted for it (EPERM, a named pipe, a socket, a device) are no such failure.

// Notes the failed read; `words`: the system's reason (empty: SysErrorMessageW's for `code`).
void NoteUnreadFile(const QString &fileName, int code, const QString &words = QString());
// Why a write of the file is refused: its read failed in this run. Empty when it did not.
QString UnreadFileRefusal(const QString &fileName);
