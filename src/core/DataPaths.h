#pragma once

#include "core/SafeName.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

// Every file and folder the program keeps lives under ProgramFolder; these routines are the one
// place where those paths are spelled. Folder results end with "/", file results do not.

// Kinds of games-list files (the ending added to the list's stem).
enum GamesListFileKind {
    ListKindGames = 0,          // ".zv"
    ListKindRoms = 1,           // ".zvrom"
    ListKindStatus = 2,         // ".zvstatus"
    ListKindMissing = 3,        // ".miss"
    ListKindSamples = 4,        // ".zvsamples"
    ListKindSoftlists = 5,      // ".zvsoftlist"
    ListKindSoftlistReq = 6,    // ".zvsoftlistreq"
    ListKindBareStem = 7,       // the stem alone (8 likewise)
    ListKindCrc32Collision = 9, // "_crc32collision.txt"
    ListKindRomsNoDump = 10,    // "_romsnodump.txt"
};

// Folders
QString GetArcadeFolder();
QString GetConsoleComputerFolder();
QString GetIniFilesFolder();
QString GetFavoritesFolder();
QString GetCmdlineFolder();
// The datafiles (XML databases) the lists of the other arcade emulators are made from.
QString GetDatafileFolder();
QString GetCustomParamsFolder(int arcadeSystem);
// 0 arcade games, 1 software-list games of a MAME-like system, 2 console/computer games,
// 3 console/computer games extra data; any other kind gives an empty path.
QString GamesListFolder(int kind, int arcadeSystem);

// Files
QString GetMainIniFile();
QString GetExtrasIniFile();
QString GetVideoPreviewIniFile(bool defaultTwin = false);
QString GetCustomFontIniFile(bool night, bool bareName = false);
QString GetFavoritesFile(const QString &profileFileName = QStringLiteral("favorites.txt"));
bool IsDefaultFavoritesFile(const QString &name);
QString GetSpecialListFile();
QString GetEmulatorsIniFile();
QString GetArcadeImageFoldersIniFile();
QString GetScreenshotLayoutsIniFile();
QString GetImageCategoryIniFile();
QString GetLightModeIniFile();
QString GetGamesFiltersIniFile();
QString GetSplashIniFile();
QString GetColumnsProfileFile(int which);   // 0 games list, 1 software lists; else empty
QString GetControlTypeIniFile(int arcadeSystem);
QString GetSamplesListFile(int arcadeSystem);
QString GetDeviceSetsIniFile(int arcadeSystem);
QString GetBiosSetsIniFile(int arcadeSystem);
QString GetRamSizeIniFile(int arcadeSystem);
QString GetListSlotsFile(int arcadeSystem, bool withFolder);
QString GetListMediaFile(int arcadeSystem, bool withFolder);
QString GetMainCpuIniFile(int arcadeSystem);
QString GetMemcardSupportIniFile(int arcadeSystem);
// The media of each machine as the machine list reports them ("_machine_media.txt").
QString GetMachineMediaFile(int arcadeSystem);
// Empty when the machine name is empty or not a plain file name.
QString GetMemcardLastUsedFile(int arcadeSystem, const QString &machine);
QString GetCrc32CollisionFile(int arcadeSystem);
QString GetArcadePlayedGamesFile(int arcadeSystem);
QString GetMultiSlotMachinesFile(int arcadeSystem);
// Empty when the name is not a plain file name.
QString GetMulticartIniFile(int arcadeSystem, const QString &name, bool withFolder);
QString GetMachinesIniFile(int which, int arcadeSystem);   // 0 generated, 1 user's; else empty
QString GetMachinesCustomGamesIniFile(int arcadeSystem);
QString GetSoftlistExcludeFile(int arcadeSystem);
QString GetSoftlistRequirementsFile(int arcadeSystem);
QString GetSystemsSoftwareListIniFile(int arcadeSystem);
QString GetMachinesExcludeFile(int arcadeSystem);
// A bare file name: the list's stem (the software list's name for MAME and HBMAME when one is
// given) and the kind's ending.
QString GetEmulatorListFileName(int arcadeSystem, int kind, const QString &softwareList = QString());
// The version text of an emulator's games list ("info_file" / "version" of its ".zv" file), "-"
// when there is none. Only the file's leading section is read: the lists are large.
QString GetGamesListVersion(int arcadeSystem);

// String helpers
QString JoinFolderAndName(const QString &name, const QString &folder);
QString AppendBackslash(const QString &folder);   // appends the "/" separator unless it ends with one

// Readers built on the paths

// The four multicart lists (name=value): MAME "neogeo", MAME "stv", HBMAME "neogeo", HBMAME "stv".
struct MulticartLists {
    std::array<QHash<QString, QString>, 4> Slots;
};
bool LoadMulticartList(MulticartLists &lists, int arcadeSystem, const QString &name, int slot);
bool LoadMulticartLists(MulticartLists &lists, int arcadeSystem);

