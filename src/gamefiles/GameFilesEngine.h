#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Deleting, copying and moving a game's files one by one. Nothing is lost on a failure: a copy
// is written under a temporary name beside its target and renamed only once it is complete and
// its size (and for an archive its CRC-32) matches the source; a move that cannot rename
// copies that way and deletes the source only afterwards; a file is never copied onto itself;
// folders that are symbolic links are never entered.

enum class GameFilesOperation { Delete = 0, Copy = 1, Move = 2 };
// "Delete", "Copy" or "Move", as the tools' texts name the operation.
QString GameFilesOperationWord(GameFilesOperation operation);

// Where a file goes: destination + [system folder] + [software list] + ["chd_files"], or for a
// console game destination + [system folder] + [media id]. Always ends with "/".
struct GameFileTarget {
    bool Console = false;
    QString SystemFolder;        // ArcadeSystemKey, or the console system's display name
    int MediaKind = -1;          // console games, 1..6
    QString SoftwareList;
    bool Chd = false;
};
QString GameFileTargetFolder(const QString &destination, const GameFileTarget &target, bool addSystemFolder);
// The folder name of a system: its display name with "/" and "\\" made "-".
QString GameFileSystemFolderName(const QString &systemName);

// The outcome of one file: Done, or the failure's system code and its log line.
struct GameFileActionResult {
    bool Done = false;
    int Code = 0;
    QString LogLine;             // "[Error n: message] action ..."
    // Done: a line like LogLine for each member of a set's folder that is no file (a named pipe, a
    // socket, a device), which a copy leaves out and a move across file systems leaves where it was.
    QStringList LeftOut;
};

// Deletes a file, or a set kept as a folder (links inside are removed, never followed); a link
// to a set's folder is removed as a link, the files it points to stay.
GameFileActionResult DeleteGameFile(const QString &path);
// Copies into targetFolder (created when missing) under the source's name; a set kept as a
// folder (or a link to one) is copied as a folder of its files. A failure leaves no folder it
// made. A named pipe, a socket or a device is never opened: refused as the file to copy, left out
// (and named) as a member of a set's folder.
GameFileActionResult CopyGameFile(const QString &path, const QString &targetFolder, bool overwrite);
// Moves into targetFolder: a rename, else a checked copy followed by the source's deletion; a
// failure leaves the source as it was and no partial target. A link to a set's folder: its files
// are copied to the target, then the link is removed (the files it points to stay). A named pipe,
// a socket or a device is refused as the copy refuses it, on one file system too; a set's folder
// renamed on one file system takes its members along, one copied across leaves them in it.
GameFileActionResult MoveGameFile(const QString &path, const QString &targetFolder, bool overwrite);

// The check boxes and destination the file tools start with and give back.
struct GameFileToolOptions {
    bool Rom = true;
    bool Chd = false;
    bool Cfg = true;
    bool DeleteGameFromGamesList = true;
    bool DeleteGameFileFromDisk = true;
    QString DestinationFolder;
    bool OverwriteFiles = false;
    bool AddSystemFolder = true;
};

// [DeleteFiles] for a delete, [CopyMoveFiles] for a copy or move, in zv_extras.ini. Nothing is
// read or written when the file does not exist; a read-only file is left alone (false).
GameFileToolOptions DefaultGameFileToolOptions(GameFilesOperation operation);
// A switch that is neither 0 nor 1 keeps its default and is noted in `outOfRange` as
// "[section] key=value".
void LoadGameFileToolOptions(GameFileToolOptions &options, GameFilesOperation operation, const QString &iniFile,
                             QStringList *outOfRange = nullptr);
bool SaveGameFileToolOptions(const GameFileToolOptions &options, GameFilesOperation operation, const QString &iniFile,
                             QString *error = nullptr);

// The run's error log and its closing texts.
class GameFilesRunLog {
public:
    GameFilesRunLog(GameFilesOperation operation, QString caption, bool overwrite);
    void AddError(const QString &line);
    int Errors() const { return errors_; }
    // The log as the window shows it at the end: the count in front of the first line.
    QString Text() const;
    // "Operation canceled by user! " or "Operation finished! ", then "No errors. " or the failure text.
    QString ResultText(bool cancelled) const;

private:
    GameFilesOperation operation_;
    QString caption_;
    bool overwrite_;
    int errors_ = 0;
    QStringList lines_;
};
