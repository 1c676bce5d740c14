#pragma once

#include "core/SharedTables.h"
#include "core/uCommonCustom.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The per-system settings of the 66 console, computer and handheld systems, held for the whole
// run and kept in four INI files of the console folder, each section named by the system's
// display name:
//   "sysemulators.ini"     emulators, titles, slot in use, mounting, parameter sets
//   "sysgamefolders.ini"   game folders per media kind, each folder followed by ";"
//   "sysimagefolders.ini"  one folder per image category
//   "emulator_parameters.ini" / "emulator_parameters[default].ini"  the parameter templates and
//                          the virtual drive tool (read by the launcher and the setup window)
// Every file is written whole through a temporary file: a failed write leaves the old file.

inline constexpr int EmulatorSlotCount = 4;

struct ConsoleEmulatorSettings {
    std::array<QString, EmulatorSlotCount + 1> Path;    // 1..4
    std::array<QString, EmulatorSlotCount + 1> Title;   // 1..4
    int UseEmulator = 1;                                // 1..4
    bool MountDaemonTools = false;
    bool PlayWithAssociatedApp = false;
    std::array<int, MediaKindCount + 1> UseParameterIndex{1, 1, 1, 1, 1, 1, 1};   // per media kind 1..6: 1 or 2

    const QString &SelectedPath() const { return Path[size_t(UseEmulator)]; }
};

struct VirtualDriveSettings {
    QString Tool;
    QString Mount;
    QString Unmount;
};

inline constexpr const char *DefaultMountParameters = "-mount scsi, 0, \"%s\"";
inline constexpr const char *DefaultUnmountParameters = "-unmount scsi, 0";

// Game folders of one system and media kind: no list, or the folders in file order.
using GameFolderList = std::optional<QStringList>;

struct ConsoleSystemSettings {
    std::array<ConsoleEmulatorSettings, ConsoleSystemCount + 1> Emulators;                           // 1..66
    std::array<std::array<GameFolderList, MediaKindCount + 1>, ConsoleSystemCount + 1> GameFolders;  // [system][media 1..6]
    std::array<std::array<QString, ImageCategoryCount>, ConsoleSystemCount + 1> ImageFolders;        // [system][category]
    VirtualDriveSettings VirtualDrive;

    const QStringList &Folders(int system, int mediaKind) const;   // empty when none
};

// File names, bare or in the console folder.
QString GetSysEmulatorsIniName(bool withFolder = true);
QString GetSysGameFoldersIniName(bool withFolder = true);
QString GetSysImageFoldersIniName(bool withFolder = true);
// which: 0 the user's file, 1 the shipped defaults.
QString GetEmulatorParametersIniName(bool withFolder = true, int which = 0);
QString GetMiscSettingsIniName(bool withFolder = true);
QString GetSystemGamesListFileName(int system);   // console games folder + the system's list file

// The INI key suffix of the parameter-set setting of a media kind ("Cartridge" ... "HardDiskDrive").
QString ParameterIndexKey(int mediaKind);

// Start-up defaults: slot 1, parameter set 1, mounting only for "PC Engine CD", no emulators,
// no folders.
void ResetSystemSettings(ConsoleSystemSettings &s);

// Reading leaves the reset values where the file is missing or a key is absent. A slot in use
// outside 1..4 (a stored -1 included) is read as 1.
void LoadSystemEmulators(ConsoleSystemSettings &s, const QString &file = QString());
// fullRewrite: the file is built anew, slot entries only for slots with a path (the setup window).
// selectionOnly (without fullRewrite): only "UseEmulator" is written (the emulator choice window).
// Neither: the slot entries stay as the file holds them (shutdown). False when writing failed.
bool SaveSystemEmulators(const ConsoleSystemSettings &s, bool fullRewrite, bool selectionOnly, const QString &file = QString());

// The folders of a "sysgamefolders.ini" value: each ";" ends one folder (an empty text between two
// ";" is an empty entry); a last folder without its ";" is kept too, so a hand-edited value loses
// nothing.
QStringList SplitGameFolders(const QString &value);
QString JoinGameFolders(const QStringList &folders);
void LoadSystemGameFolders(ConsoleSystemSettings &s, const QString &file = QString());
// Rewrites the file; a file that would hold no folder at all is removed instead.
bool SaveSystemGameFolders(const ConsoleSystemSettings &s, const QString &file = QString());

void LoadSystemImageFolders(ConsoleSystemSettings &s, const QString &file = QString());
bool SaveSystemImageFolders(const ConsoleSystemSettings &s, const QString &file = QString());

// True when the system has a non-empty folder list for one of its media kinds.
bool SystemHasGameFolders(const ConsoleSystemSettings &s, int system);
bool HasGameFoldersForMedia(const ConsoleSystemSettings &s, int system, int mediaKind);

// The section of the virtual drive tool's parameters, by its executable's name.
QString GetVirtualDriveToolName(const QString &toolExecutable);
// The tool ("File" of "Daemon Tools", or `toolOverride` when given) and its mount and unmount
// parameters from the user's parameter file, with the defaults where absent.
VirtualDriveSettings LoadVirtualDriveSettings(const std::optional<QString> &toolOverride = std::nullopt,
                                              const QString &parametersFile = QString());
