#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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

// Notes a refusal of the file's write or removal, with the sentence that says why (the first one
// for a file holds), and calls the listener.
void NoteRefusedLink(const QString &fileName, const QString &reason);
// The sentence for a refusal through `link` (empty: the folders changed after the check).
QString RefusedLinkReason(const QString &fileName, const QString &link);
