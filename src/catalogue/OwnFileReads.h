#pragma once

#include "platform/RegularFiles.h"

#include <QString>
#include <QStringList>

// Whose file a reader opens. The program's own files (its lists, favourites, played games, the
// emulators' outputs it has written into its folders) are read under the link rule: in a folder
// others may write to, what another user put there is not read and counts as absent (the refusal
// noted once for the user). Another program's file (a hash file, an emulator's own data file) is
// read where it is. Either way the open never waits and keeps only a regular file.
enum class FileOwner { Program, Other };

// Opens `file` read-only so. False with the system's error number in *code (ENOENT when it is not
// there, EPERM when the link rule refused it, one of RegularFiles.h's numbers for a pipe, socket or
// device) and the reason alone, in words, in *reason.
bool OpenFileForReading(RegularFile &file, FileOwner owner, QString *reason = nullptr, int *code = nullptr);
