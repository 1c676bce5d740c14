#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The atomic file writer's temporary files, and the removal of what writers a kill or a crash
// ended before their commit left.
//
// A temporary file is named "." + the file's name + ".zvwrite-" + a slot: one of the file's
// WriterTemporarySlots numbered slots ("0" to "15"), or, where every slot is taken (writers at work,
// files of another user), a random number in base 36. A form of the program's own, so no file of
// the user's is taken for one; and as the slots are few, a write finds what earlier writes of its
// file left by looking at those names alone, without listing the folder.
inline constexpr int WriterTemporarySlots = 16;
QByteArray WriterTemporaryName(QByteArrayView name, int slot);
QByteArray WriterTemporaryNameAtRandom(QByteArrayView name);
// Whether entry has the form of a temporary file of `name` (for an empty name, of any file).
bool IsWriterTemporaryName(QByteArrayView entry, QByteArrayView name);

// Removes the temporary file `entry` of the folder (a descriptor) when it is a leftover: a plain
// file (no link) of the user's own whose writer is gone, as the writer's lock on it is free. Where
// the file system keeps no locks, a writer still at work cannot be told: then only one older than
// minimumAgeSeconds goes. True when it was removed.
bool RemoveLeftoverTemporaryFileAt(int folder, const QByteArray &entry, qint64 minimumAgeSeconds);

// The same for every slot of the file `name` in the folder; a random-numbered one is left to the
// start's clean-up. Returns how many went.
int RemoveLeftoverTemporaryFilesAt(int folder, QByteArrayView name, qint64 minimumAgeSeconds);

// The start's clean-up: every temporary file of the writer's form in folder and its sub-folders
// down to `depth` levels (links to folders are not followed), each as RemoveLeftoverTemporaryFileAt
// judges it. Returns how many were removed.
int RemoveLeftoverTemporaryFiles(const QString &folder, int depth, qint64 minimumAgeSeconds = 600);

// The same for one file only: the temporary files that a write of that file cut short left in its
// slots beside it (those of no other file).
int RemoveLeftoverTemporaryFilesOf(const QString &fileName, qint64 minimumAgeSeconds = 600);
