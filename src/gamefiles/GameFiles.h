#pragma once

#include "gamefiles/RomAudit.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <vector>

struct TEasyGameInfo;
struct UserMessage;

// The files of a game that the delete, copy and move tools act on: the archive of its ROMs,
// its CHD images, and the configuration and non-volatile memory files its emulator writes (or
// the single file of a console game). Archives and CHDs are found through the ROM audit's own
// search, so the tools and the audit agree on what belongs to a game.

namespace GameFileClass {
constexpr int Archive = 0;     // the set's archive; a console game's file
constexpr int Chd = 1;
constexpr int Settings = 255;  // configuration or non-volatile memory file
}   // namespace GameFileClass

namespace GameSettingsFileKind {
constexpr int Config = 0, Nvram = 1, Eeprom = 2, Sram = 3, Flash = 4;
}   // namespace GameSettingsFileKind

struct GameFileRow {
    int Class = GameFileClass::Archive;
    int Kind = 0;                // settings kind, the CHD's RomEntryKind, 0 for an archive
    int MediaKind = -1;          // console games
    bool Console = false;
    bool Merged = false;         // the parent's archive of a merged clone
    bool Parent = false;         // a CHD found under the parent's disk name
    QString Path;
    qint64 Size = 0;
    int ChdVersion = 0;          // a CHD's header version; 0 when the header is not valid
    bool Folder = false;         // a set kept as a folder of ROM files
    QString LinkTarget;          // where Path, a symbolic link, points; empty for a plain entry
    // The set whose file this is when it is not the game's own (a merged clone's parent archive,
    // a CHD in the parent's folder): other games need it too.
    QString SharedWith;
};

// A file other games need: it starts unticked, is named as such and goes only after its own Yes.
inline bool IsSharedGameFile(const GameFileRow &row) { return !row.SharedWith.isEmpty(); }

// The emulator's cfg and nvram folders (empty: that kind is not looked for).
struct GameSettingsFolders {
    QString Cfg;
    QString Nvram;
};

// The kind of a file found in a game's NVRAM sub-folder, by its name.
int GetSettingsFileKindByName(const QString &path);
// The caption of a file's type, as the tools show it.
QString GetGameFileTypeCaption(int arcadeSystem, int fileClass, int mediaKind, bool console, int kind);
// The caption a tool shows for a row: the file type ("  Game ROMs [folder, symbolic link]" for a
// set kept as a linked folder), then for a file other games need whose file it is.
QString GameFileRowCaption(int arcadeSystem, const GameFileRow &row);
// "  [needed by puckman and its clones]" for a shared file, else empty.
QString SharedGameFileNote(const GameFileRow &row);
// What a delete (or a move) does to a set kept as a link to a folder, said before it is done;
// empty for a row that is no link.
QString LinkedSetNote(const GameFileRow &row, bool deleting);
// "Merged Set", "Device", "Bios", "Parent Bios" ...; empty for a plain file.
QString GameFileRowTag(const GameFileRow &row, int iconType);

// The row text of a listed file. Path column: "[tag] " and the path shortened to fill the rest
// of `width` characters, blank-padded to it (a console game's path is never tagged). Detail
// column: size, date, for a CHD its header version and for a link where it points.
QString GameFileRowPathText(const GameFileRow &row, const QString &tag, int width);
QString GameFileRowDetailText(const GameFileRow &row);
// The date a file (or a set's folder) shows with, "mmm/dd/yyyy hh:nn:ss".
QString GameFileDateText(const QString &path);
// The position of a row's icon in the file tools' type icons (GameFileTypeIconFiles order).
int GameFileIconIndex(const GameFileRow &row);
// The icon files of the file types, in the order GameFileIconIndex counts.
QStringList GameFileTypeIconFiles();
// The type icon's file of a row ("zipfile.ico", "chd.ico" ...).
QString GameFileTypeIconFile(const GameFileRow &row);

// The archive (or, for a merged clone without its own, the parent's, flagged merged), then
// every dumped CHD. Names that could leave their folder are never looked up. Files of the
// parent's set (its archive, a CHD found in its folder or under its disk name) are marked shared.
std::vector<GameFileRow> ListGameFiles(const TEasyGameInfo &game, AuditFiles &files);
// The games of the list (same emulator and software list as game) that lose ROMs when the files
// of game's own set and of the sets in otherSets leave the ROM folders: those sets themselves,
// their clones (a merged or split clone reads its parent's files) and the games that use them
// as their BIOS. Indexes into items, in list order.
std::vector<int> GamesLosingFiles(const std::vector<TEasyGameInfo> &items, const TEasyGameInfo &game,
                                  const QStringList &otherSets);
// A console game's one file, found beforehand in its system's game folders; nothing when the
// path is empty.
std::vector<GameFileRow> ListConsoleGameFile(const TEasyGameInfo &game, const QString &foundPath);
// The settings files of kinds 0 to 4 in order (not for Daphne). severalGames: the files of the
// NVRAM sub-folders replace the ".nv" file when there are any; one game lists both. Folders that
// are symbolic links are not entered. What stands in a settings file's place, or in an NVRAM
// sub-folder, and is no file (a named pipe, a socket, a device) is not listed but goes, with why,
// to leftOut when given.
std::vector<GameFileRow> ListGameSettingsFiles(const TEasyGameInfo &game, const GameSettingsFolders &folders,
                                               bool severalGames, QList<RomFolderFiles::RefusedFile> *leftOut = nullptr);
// The box a file tool shows before it opens when its listing leaves out what stands in the place of
// a game's archive, set's folder or CHD and is no file (a named pipe, a socket, a device): caption
// and title as the tool's boxes, each such file with why. word: "delete", "copy" or "move".
// The same files told after a box's own text that nothing is left to act on; nothing when none.
void AddLeftOutGameFiles(UserMessage &message, const QList<RomFolderFiles::RefusedFile> &leftOut);
UserMessage LeftOutGameFilesMessage(const QString &caption, const QString &title, const QString &word,
                                    const QList<RomFolderFiles::RefusedFile> &leftOut);
