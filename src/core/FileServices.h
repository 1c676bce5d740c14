#pragma once

#include "core/FileStreams.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QDirIterator;

// File and folder services that every subsystem calls. Paths use "/"; a "\" is accepted as a
// separator where a name is split. Nothing here keeps state between calls, so worker threads
// call these as freely as the user-interface thread. Recursive scans and deletes never descend
// through a symbolic link to a folder.

// ---- Searching ------------------------------------------------------------------------------

enum : int {
    faReadOnly = 0x01,    // not writable by this user
    faHidden = 0x02,      // a name beginning with "."
    faSysFile = 0x04,     // devices, sockets, pipes
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,     // a plain file
    faAnyFile = 0x3F,
    faSymLink = 0x400,    // the entry is a symbolic link (reported, never asked for)
};

enum : int { ERROR_FILE_NOT_FOUND = 2, ERROR_PATH_NOT_FOUND = 3, ERROR_NO_MORE_FILES = 18 };

// One search over a folder with a mask ("*" and "?", without regard to case; "*.*" is every
// entry). "." and ".." are never returned.
struct TSearchRecW {
    qint32 Time = -1;       // last write, local DOS date-time
    qint64 Size = 0;
    int Attr = 0;
    QString Name;
    QByteArray ShortName;   // always empty: no 8.3 names here
    int ExcludeAttr = 0;
    std::shared_ptr<QDirIterator> FindHandle;   // null when closed
    QString FindMask;
    QFileInfo FindData;
};

// 0 on success, else an error code (the search is then closed).
int FindFirstW(const QString &pathOrMask, int attributes, TSearchRecW &rec);
int FindNextW(TSearchRecW &rec);   // 0, or ERROR_NO_MORE_FILES at the end
void FindCloseW(TSearchRecW &rec);
// A mask of "*" and "?" against a name, without regard to case.
bool MatchesFileMask(QStringView mask, QStringView name);

// ---- Tests and file facts -------------------------------------------------------------------

bool IsExistingFile(const QString &path);   // a folder is no file
inline bool IsExistingFileW(const QString &path) { return IsExistingFile(path); }
// An existing file or folder that this user may not write.
bool IsReadOnlyFileW(const QString &path);
bool FileExistsNotEmpty(const QString &path);
// Size of a file; 0 for a folder; -1 when nothing is found. A path with wildcards gives the
// first match's size.
qint64 GetFileSizeW(const QString &path);
inline qint64 GetFileSize64(const QString &path) { return GetFileSizeW(path); }
// Local DOS date-time of the last write; -1 for a missing path or a folder.
qint32 GetFileAgeW(const QString &path);
// The file system holding the path (a file or a folder; a missing file counts by its folder) has
// less room left than any list or settings file needs, so a cut or empty file written there was
// most likely cut by the full disk.
bool IsFileSystemFull(const QString &path);
// Creates the folder and every missing parent under the link rule (MakeFoldersUnderLinkRule); false
// on failure, behind a link that does not count, or for an empty path.
bool ForceFolders(const QString &folder);
// Creates the folder a file is to be written in, and every missing one above it, as ForceFolders
// does; a link on the way that does not count is noted by the file's name, as its write would be,
// so a writer that goes on and is refused tells the user of one file. false on failure.
bool ForceFileFolder(const QString &fileName);

// ---- Moves and deletion ---------------------------------------------------------------------

// How a checked copy is verified once it is written: its size, or its size and its CRC-32.
enum class CopyCheck { Size, SizeAndCrc32 };
// Copies a regular file under a temporary name beside target, syncs it, compares it with the
// source and only then renames it over target (an existing target is replaced). 0 or the system
// error number; a failure leaves no temporary file and the target as it was.
int CopyFileChecked(const QString &source, const QString &target, CopyCheck check);
// rename(2) of a file or folder: 0 or the error number (EXDEV between file systems).
int RenamePath(const QString &source, const QString &target);
// Renames a file; across file systems a checked copy followed by the source's deletion, and when
// the source cannot be deleted the copy is taken back, so a failure never leaves two files or
// none. An existing target is replaced. 0 or the system error number. A named pipe, a socket or a
// device (or a link to one) is refused as the copy refuses it, on one file system too.
int MoveFileChecked(const QString &source, const QString &target, CopyCheck check);
// Tests: every checked copy fails as on a full disk once this many bytes are written (-1: no
// limit); moves act as if source and target were on different file systems.
void SetCheckedCopyLimitForTests(qint64 bytes);
void SetMovesAcrossFileSystemsForTests(bool on);
// Moves or renames a file, with a checked copy across file systems; replace allows an existing
// target to be replaced. true on success.
bool MoveFileToW(const QString &source, const QString &target, bool replace);
inline bool RenameFileToW(const QString &s, const QString &t, bool replace) { return MoveFileToW(s, t, replace); }
inline bool MoveFileTo(const QString &s, const QString &t, bool replace) { return MoveFileToW(s, t, replace); }
inline bool RenameFileTo(const QString &s, const QString &t, bool replace) { return MoveFileToW(s, t, replace); }
// Deletes every file in the folder (and, with recursive, in every folder below it); folders
// stay; failures are ignored. A link is removed as a file and never followed.
void DeleteFolderContentsW(const QString &folder, bool recursive);

// ---- Path forms -----------------------------------------------------------------------------

// There are no short names: the path itself when it exists, else empty.
QString GetShortPathAnsi(const QString &path);
// Names on disk are already long: the path as given.
QString ExpandLongPathName(const QString &path);
// The extension of a path's file name, with its dot, or empty: from the last dot after the last
// "/", unless that dot begins the name (".hidden" has none). Every change or removal of an
// extension goes through these, so a dot in a folder name never cuts a path short.
QString ExtractFileExtW(const QString &name);
// The path with its file name's extension replaced (added when it has none).
QString ChangeFileExtW(const QString &name, const QString &extension);
inline QString RemoveFileExtW(const QString &name) { return ChangeFileExtW(name, QString()); }
QString ExtractFileNameW(const QString &path);   // after the last "/" or "\"
QString ExtractFilePathW(const QString &path);   // up to and including the last "/" or "\"

// ---- Folder scans (each adds to the caller's list; an empty folder does nothing) -------------

// mode 0 names, 1 full paths. extension ".???" means any extension, files only. The result is
// sorted and free of duplicates (both without regard to case).
void ListFilesByExtension(const QString &folder, const QString &extension, const QString &mask,
                          QStringList &list, bool recursive, bool clear, int mode);
// The folder itself and, with recursive, every folder below it, as full paths without "/" at the end.
void ListFolderTree(const QString &folder, QStringList &list, bool clear, bool recursive);
void ListSubfolders(const QString &folder, QStringList &list, bool clear, bool fullPaths);
// ".zip" and ".cfg" names without extension and, for each "default.ini", the name of its folder;
// no duplicates; sorted.
void ListControllerConfigNames(const QString &folder, QStringList &list, bool clear);
// One line per file: "<system> <folder>/<name>"; extension with its dot, empty for all.
void ListGameFilesForList(const QString &folder, const QString &extension, QStringList &list,
                          int systemNumber, bool recursive);

// ---- Version information of executables -----------------------------------------------------

// From the version resource of a Windows executable; empty when the file has none (any ELF
// program). short: "major.minor", else "major.minor.release.build".
QString FileVersionText(const QString &path, bool shortForm);
// The string of key ("FileVersion", "FileDescription" ...) in the file's first translation.
QString GetFileVersionString(const QString &path, const QString &key);
inline QString GetFileVersionStringW(const QString &path, const QString &key) { return GetFileVersionString(path, key); }
