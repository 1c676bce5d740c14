#pragma once

#include <QString>
#include <QStringList>

// Finding a console or computer game's file in the game folders the user set for its system and
// media kind ("sysgamefolders.ini" in the console folder).

// The folders stored for a system (its display name is the section) and media kind (the key is
// the media type name: "ROM", "ISO", "FLOPPY", "CASSETTE", "HARDDISK"), in list order, split as
// SplitGameFolders splits them.
QStringList ReadSystemGameFolders(const QString &iniFile, int system, int mediaKind);
QString GetSystemGameFoldersIniFile();

// Looks for the file in the folder, then in every folder beneath it (sorted by name, links to
// folders not followed); the first hit sets path. With preferSheet a disc index sheet of the same
// name beside the hit (".m3u", ".cue", ...) is taken instead. notAFile, when given, gets the first
// path met under the name that is no file nor folder (a named pipe, a socket, a device), if still empty.
bool FindFileInFolderTree(const QString &folder, const QString &fileName, QString &path, bool preferSheet,
                          QString *notAFile = nullptr);

// The game file of a console item in its system's game folders, in list order. The sheet is
// preferred only for disc images and only when asked. With showBusyBox the busy box tells the
// user while the folders are searched. When no file is found, notAFile (if given) names what
// stands under the game's name and is no file nor folder (a named pipe, a socket, a device), or is
// empty; it is always empty when a file is found.
bool FindGameFileInFolders(const QString &fileName, int system, QString &path, bool showBusyBox, bool useSheet,
                           int mediaKind, const QString &iniFile = QString(), QString *notAFile = nullptr);
// The same over a folder list (the system's folders as the settings hold them).
bool FindGameFileInFolderList(const QStringList &folders, const QString &fileName, QString &path, bool showBusyBox,
                              bool useSheet, int mediaKind, QString *notAFile = nullptr);
// The system has at least one folder for the media kind.
bool HasGameFoldersForMedia(int system, int mediaKind, const QString &iniFile = QString());
