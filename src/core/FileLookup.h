#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

// The one lookup of names that other programs own (ROM sets, CHDs, images, icons, option files,
// hash files, datafiles): the exact name first, then a match without regard to case among the
// folder's entries. Folder listings are cached per folder and listed again when the folder's
// modification time changes; writers that must be seen at once call InvalidateFolderListing.
// Safe to call from worker threads.

// The full path of the entry (file or folder) called name inside folder; empty when none.
QString FindInFolder(const QString &folder, const QString &name);
// The same for a path: the last component is looked up inside the folder part as written.
QString FindFileCaseInsensitive(const QString &path);
// Every component of the path after the deepest one that exists as written is looked up
// without regard to case; empty when some component is not found.
QString ResolvePathCaseInsensitive(const QString &path);

// A folder's entries as the lookups above see them (the same cached listing), for scans that
// walk folders and must agree with the lookups.
struct FolderNames {
    bool Exists = false;                    // the folder could be listed
    QHash<QString, QString> ByFoldedName;   // case-folded name -> the name on disk
    QSet<QString> Files;                    // names on disk of files (links to files included)
    QSet<QString> Subfolders;               // names on disk of folders that are not links
};
// keepAlive, when given, is called every 256 entries while the folder is read from the disk (one
// folder of a quarter of a million pictures takes seconds): a caller on the window thread keeps the
// window alive through it. A listing from the cache calls it not at all.
using FolderListingKeepAlive = std::function<void()>;
FolderNames ListFolderNames(const QString &folder, const FolderListingKeepAlive &keepAlive = {});

void InvalidateFolderListing(const QString &folder);
void ClearFolderListingCache();
