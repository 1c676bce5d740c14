#pragma once

#include <QString>

// Removes what the atomic file writer left behind when a crash or a kill ended it before its
// commit: the hidden temporary files ("." + name + ".tmp" + a number in base 36, lower case) in
// folder and its sub-folders down to `depth` levels (links to folders are not followed). Files
// younger than minimumAgeSeconds are kept, as another running instance may still be writing
// them. Returns how many were removed.
int RemoveLeftoverTemporaryFiles(const QString &folder, int depth, qint64 minimumAgeSeconds = 600);

// The same for one file only: the temporary files that a write of that file cut short left
// beside it (those of no other file).
int RemoveLeftoverTemporaryFilesOf(const QString &fileName, qint64 minimumAgeSeconds = 600);

// The same for the checked copies (CopyFileChecked and the game-file tools): the hidden
// ".zvcopy-" files and folders that a killed copy or move left beside its targets. A folder
// counts as touched when anything inside it was; what was touched within minimumAgeSeconds is
// kept, as a copy may still be writing it. Links are removed as links, never followed.
int RemoveLeftoverCopies(const QString &folder, int depth, qint64 minimumAgeSeconds = 60);
