#pragma once

#include <QString>
#include <QStringList>

// What is true of a settings file whose write failed, as a sentence: "The file keeps its earlier
// contents." when a file stood there, "The file was not there and was not made." when nothing
// did, "Nothing there was changed." for anything else (a folder in its place).
QString UnwrittenFileState(const QString &file);

// The box of a settings file that could not be written: the file, the system's reason (when
// given) and what became of the file, under "Settings not saved.".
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
