#pragma once

#include <QString>
#include <QStringList>

// What is true of a settings file whose write failed, as a sentence: "The file keeps its earlier
// contents." when a file stood there, "The file was not there and was not made." when nothing
// did, "Nothing there was changed." for anything else (a folder in its place).
QString UnwrittenFileState(const QString &file);
// Why a settings file was not written, as a sentence: the system's reason of its last failed write,
// the refusal noted for it (a link, a read that failed), "The file is read-only." or "The disk is
// full."; empty when none of these is known.
QString UnwrittenFileReason(const QString &file);
// The line under a file in a box of files not written: why (`reason`, else UnwrittenFileReason,
// else "The file could not be written.") and what became of it (UnwrittenFileState).
QString UnwrittenFileLine(const QString &file, const QString &reason = QString());

// The box of a settings file that could not be written: the file, the reason (the one given, else
// each file's own: UnwrittenFileReason) and what became of the file, under "Settings not saved.".
void ShowSettingsNotSaved(const QString &caption, const QString &file, const QString &error = QString(),
                          bool usedUntilExit = false);
// The same box for several files at once; `usedUntilExit` adds that the changes still apply while
// the program runs.
void ShowSettingsNotSaved(const QString &caption, const QStringList &files, const QString &error = QString(),
                          bool usedUntilExit = false);

// The box of a window that read its settings outside their range (`values` as "[section]
// key=value", read as their defaults), under "Damaged settings files." as at start-up. Nothing
// when there are none.
void ShowSettingsOutOfRange(const QString &caption, const QString &file, const QStringList &values);
