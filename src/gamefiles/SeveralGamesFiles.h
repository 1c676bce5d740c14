#pragma once

#include "gamefiles/ConsoleGamesLists.h"

#include "catalogue/GamesListItems.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/GameFilesEngine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class AuditFiles;

// The files of many selected games at once, as the several-games file tool lists them, chooses
// among them by file type and hands them to the engine. Console games have one file (or, when
// only their games-list lines are removed, just their name).

// One selected game and what was found of it.
struct SeveralGamesEntry {
    int Item = -1;                     // the game's index in the games list
    TEasyGameInfo Game;
    std::vector<GameFileRow> Files;    // archive, CHDs, settings files; a console game's file
    qint64 ArchiveBytes = 0;
    qint64 ChdBytes = 0;
    qint64 SettingsBytes = 0;
    qint64 ConsoleBytes = 0;

    bool IsConsole() const { return Game.GameKind != 0; }
    bool HasClass(int fileClass) const;
};

// What the collection needs of the program: the ROM search and the settings folders of an
// arcade system, the file of a console game (empty when not found), and a call made after
// every game so the window stays alive.
struct SeveralGamesSources {
    std::function<AuditFiles *(int arcadeSystem)> RomFiles;
    std::function<GameSettingsFolders(int arcadeSystem)> SettingsFolders;
    std::function<QString(const TEasyGameInfo &game)> ConsoleFile;
    std::function<void()> KeepAlive;
};

// The several-games tool's own mode besides delete, copy and move: only the console games'
// lines leave their games-list files; no file is touched.
struct SeveralGamesMode {
    GameFilesOperation Operation = GameFilesOperation::Delete;
    bool ListsOnly = false;
};

// Collects the files of the selected items in selection order: an arcade game is kept when it
// has at least one file, a console game when its file was found (when only removing list lines:
// every console game, under its listed name; arcade games are left out). Settings files only
// for a delete, never for Daphne or software-list games. Sorted by title afterwards. A settings
// file that is no file (a named pipe, a socket, a device) goes, with why, to leftOut when given.
std::vector<SeveralGamesEntry> CollectSeveralGamesFiles(const std::vector<TEasyGameInfo> &items,
                                                       const std::vector<int> &selected, SeveralGamesMode mode,
                                                       const SeveralGamesSources &sources,
                                                       bool disableNaturalSorting = false,
                                                       QList<RomFolderFiles::RefusedFile> *leftOut = nullptr);

// The file types the user chose.
struct SeveralGamesChoice {
    bool Rom = true;
    bool Chd = false;
    bool Cfg = true;                   // a delete only
    bool ConsoleFiles = true;          // "Delete Game File From Disk"; always for a copy or move
};

// Whether a listed file takes part in the run (the file view greys out the others).
bool IsSeveralGamesFileChosen(const SeveralGamesEntry &entry, const GameFileRow &row, GameFilesOperation operation,
                              const SeveralGamesChoice &choice);

// Games of more than one system (emulator, software list or console system) are copied into
// system folders whatever the user chose, so their files cannot meet.
bool IsMixedSeveralGamesSelection(const std::vector<SeveralGamesEntry> &entries);

// One file of the run: entry and row of the listing.
struct SeveralGamesFileRef {
    int Entry = 0;
    int Row = 0;
};

// The chosen files of every game in list order, each file once: a parent's file that a clone
// also lists (merged archive, CHD) goes with the parent when it is selected, and in a mixed copy a file
// shared with a MAME game goes with the MAME game.
std::vector<SeveralGamesFileRef> ChooseSeveralGamesFiles(const std::vector<SeveralGamesEntry> &entries,
                                                         GameFilesOperation operation, const SeveralGamesChoice &choice);

// The chosen files of a delete or a move that other games need (a parent's archive listed for a
// merged clone, a CHD of the parent's folder) and that no chosen game owns: each goes only after
// its own Yes. None for a copy, which takes nothing away.
std::vector<SeveralGamesFileRef> SharedSeveralGamesFiles(const std::vector<SeveralGamesEntry> &entries,
                                                         const std::vector<SeveralGamesFileRef> &chosen,
                                                         GameFilesOperation operation);
// Whether a listed file waits for its own Yes in that run (the file view greys it).
bool WaitsForItsOwnYes(const GameFileRow &row, GameFilesOperation operation);
// What the run does to the chosen sets kept as links to folders, one line each.
QStringList SeveralGamesLinkNotes(const std::vector<SeveralGamesEntry> &entries,
                                  const std::vector<SeveralGamesFileRef> &chosen, GameFilesOperation operation);

// Count and bytes of the chosen files by class.
struct SeveralGamesTotals {
    int Archives = 0, Chds = 0, Settings = 0, ConsoleFiles = 0;
    qint64 ArchiveBytes = 0, ChdBytes = 0, SettingsBytes = 0, ConsoleBytes = 0;
    int Count() const { return Archives + Chds + Settings + ConsoleFiles; }
    qint64 Bytes() const { return ArchiveBytes + ChdBytes + SettingsBytes + ConsoleBytes; }
};
SeveralGamesTotals TotalSeveralGamesFiles(const std::vector<SeveralGamesEntry> &entries,
                                          const std::vector<SeveralGamesFileRef> &files);

// The refusal of the action button, empty when the run may go on. The file-type boxes count
// only when they are shown (arcade types with arcade games, the console file with console
// games); free space is asked of the destination only for a copy or move.
struct SeveralGamesCheck {
    SeveralGamesMode Mode;
    SeveralGamesChoice Choice;
    bool HasArcadeGames = false;
    bool HasConsoleGames = false;
    QString Destination;
    qint64 Bytes = 0;                  // of the chosen files
    std::function<std::optional<qint64>(const QString &folder)> FreeSpace;
};
QString SeveralGamesRefusal(const SeveralGamesCheck &check);

// What a delete or a move changed, for the audit that follows: arcade systems whose games lost
// an archive or a CHD, and the software lists (with their system) whose games did.
struct SeveralGamesChanges {
    std::vector<int> Systems;
    std::vector<std::pair<int, QString>> SoftwareLists;
    bool Any() const { return !Systems.empty() || !SoftwareLists.empty(); }
};
SeveralGamesChanges SeveralGamesDeletions(const std::vector<SeveralGamesEntry> &entries,
                                          const std::vector<SeveralGamesFileRef> &files, const std::vector<bool> &deleted);

// Removes, for each (list file, key), the first line of the file that holds the key. Each file
// is read once and, only when a line went, written back whole (atomically); a missing file is
// skipped, a read-only or unwritable one is reported and left as it was.
struct ConsoleListsRemoval {
    int Removed = 0;
    QStringList Unwritten;             // "path: reason"
};
ConsoleListsRemoval RemoveConsoleGamesFromListFiles(const std::vector<std::pair<QString, QByteArray>> &lines);
