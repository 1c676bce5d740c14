#pragma once

#include <QByteArrayView>
#include <QString>

// Removes what writes of the file `name` left in the folder (a descriptor) when a kill or a crash
// ended them before their commit: only names of exactly the writer's form for that file (for an
// empty name, for any file), only the user's own plain files (no link), and only those whose
// writer is gone, as the writer's lock on them is free. Where the file system keeps no locks, a
// writer still at work cannot be told: then only those older than minimumAgeSeconds go, or, with
// usersOwnAtOnce (the caller knows no other copy of the user's runs), all. Returns how many went.
int RemoveLeftoverTemporaryFilesAt(int folder, QByteArrayView name, qint64 minimumAgeSeconds, bool usersOwnAtOnce);

// Removes what the atomic file writer left behind when a crash or a kill ended it before its
// commit: the hidden temporary files ("." + name + ".tmp" + a number in base 36, lower case) in
// folder and its sub-folders down to `depth` levels (links to folders are not followed), as
// RemoveLeftoverTemporaryFilesAt does: only the user's own, and only those whose writer is gone
// (it held a lock on the file); where the file system keeps no locks, only those older than
// minimumAgeSeconds, or with usersOwnAtOnce (the caller knows that no other copy of the user's
// runs) all. Returns how many were removed.
int RemoveLeftoverTemporaryFiles(const QString &folder, int depth, qint64 minimumAgeSeconds = 600,
                                 bool usersOwnAtOnce = false);

// The same for one file only: the temporary files that a write of that file cut short left
// beside it (those of no other file).
int RemoveLeftoverTemporaryFilesOf(const QString &fileName, qint64 minimumAgeSeconds = 600, bool usersOwnAtOnce = false);
