#pragma once

#include <QString>

// Whether the program may write into its own folder (ProgramFolder) now: empty when it may, else
// the system's reason ("Permission denied", "Read-only file system"), as for a program folder
// installed by another user.
QString ProgramFolderWriteError();

// The user has been told that the program folder cannot be written. From now on a write that
// fails for that same cause is not told again file by file: a file in that folder whose nearest
// folder that is there cannot be written either.
void NoteProgramFolderNotWritableTold();
// Whether the failed write of this file is one the user was told of that way.
bool IsToldAsInUnwritableProgramFolder(const QString &fileName);
