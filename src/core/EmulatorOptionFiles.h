#pragma once

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeImageFolders.h"
#include "core/EmulatorProbe.h"
#include "core/MameIniPath.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The option file of an emulator. MAME-like: the first "mame.ini" ("hbmame.ini") on MAME's
// inipath (see MameIniPath.h); when none exists, the one "-createconfig" would write. Empty when
// the executable is not known.
QString GetEmulatorIniFile(const ArcadeEmulatorRegistry &registry, int system, const QString &exePath);
QString MameMainOptionFileName(int system);
// MAME's "ui.ini": the first on its inipath; else where a new one would go. The path is given
// even when the file is missing.
QString GetMameUiIniFile(const ArcadeEmulatorRegistry &registry, int system, const QString &exePath);

// The program's folder of emulator option copies ("arcade/emulator_ini/", then
// "supermodel_ini/" or "zinc_cfg/" unless base is asked; empty for the other systems).
QString GetEmulatorOptionsFolder(int system, bool base);

// The minor part of a Windows executable's file version; -1 for a missing file, a script or an
// executable without one (every ELF program).
int GetEmulatorFileVersionNumber(const QString &exePath);
// "0." and the build number: a Windows build's version resource, else MAME's "-help" output (a
// launcher script's MAME asked through the script); empty when its answer names none or it could
// not be run. Nothing where MAME has not answered (yet): unknown, not empty.
std::optional<QString> ParseMameBuild(const QString &exePath, EmulatorWait wait = EmulatorWait::WithinLimit);
// With no main option file on MAME's inipath, MAME's "-createconfig" one is made where a save
// writes (see MakeMameOptionFileForSave); an existing one, system-wide or not, is left alone. False
// when there is none afterwards.
bool RunCreateConfig(const QString &exePath, int system = ArcadeSystemMame);
bool EnsureEmulatorIniExists(const ArcadeEmulatorRegistry &registry, const QString &exePath, int system);

// One MAME-like emulator whose option file is missing and could not be created.
struct MameIniFailure {
    int System = 0;
    QString Title;     // with the UME check
    QString ExePath;
};
QList<MameIniFailure> CheckMameIniFiles(const ArcadeEmulatorRegistry &registry);
// The message texts of the start-up box: caption, title and the body line.
inline constexpr const char *MameIniFailureCaption = "Error: Startup";
inline constexpr const char *MameIniFailureTitle = "File access error.";
inline constexpr const char *MameIniFailureText = "Initialization file is missing and failed to be created.";

void ReadAllArcadeSystemPaths(ArcadeEmulatorRegistry &registry, ArcadeImageFolders *images = nullptr);
void ReadArcadeSystemPaths(ArcadeEmulatorRegistry &registry, int system, ArcadeImageFolders *images = nullptr);
// MAME and HBMAME: ROM folders ("rompath"/"rp"), hash folders, the snapshot folder and the ini
// folder from the option file; "~" and "$VAR" are expanded as MAME does.
void ReadEmulatorPaths(ArcadeEmulatorRegistry &registry, int system, const QString &exePath = QString(),
                       ArcadeImageFolders *images = nullptr);
void ReadOtherEmulatorRomPaths(ArcadeEmulatorRegistry &registry, int system, const QString &exePath = QString());
// The ";"-separated entries of a ROM folder text, quotes dropped, without trailing separator;
// a trailing ";" adds nothing, ";;" adds an empty entry.
QStringList SplitRomPathText(const QString &text);
void SetArcadeSystemRomPaths(ArcadeEmulatorRegistry &registry, const QString &text, int system);
// The entries of a folder list view's captions joined back ("a;b").
QString JoinListViewCaptions(const QStringList &captions);

// Empty for an empty text. With resolve, "." is the executable's folder and every entry is made
// absolute against it; without, entries stay as written and "." is skipped.
QStringList BuildPathList(const ArcadeEmulatorRegistry &registry, int system, const QString &text,
                          const QString &exePath, bool resolve);

// Kind 0 art, 1 input, 2 samples, 3 states: the folder text of the option file, or the default.
QString GetMameIniDirectory(const ArcadeEmulatorRegistry &registry, int system, const QString &exePath, int kind);
struct CfgNvramFolders {
    QString Cfg;     // absolute with a trailing "/", or empty
    QString Nvram;
};
CfgNvramFolders GetEmulatorCfgNvramFolders(const ArcadeEmulatorRegistry &registry, int system);

// ZIP then (where the system allows 7z and it can be read) 7z, folder by folder; for MAME and
// HBMAME a set kept as a folder of that name comes first (its path is then the folder's).
QString FindRomFile(const ArcadeEmulatorRegistry &registry, const QString &name, int system,
                    const QString &subFolder = QString());
QString FindFileInRomPaths(const ArcadeEmulatorRegistry &registry, const QString &fileName,
                           const QString &gameFolder, const QString &subFolder, int system,
                           const QString &altFolder, const QString &parentFolder);
bool ArcadeSystemAllows7z(int system);

// The value of MAME's "snapshot_directory" in an option file as written there ("~" and "$VAR"
// unexpanded): the last line whose option name is exactly that (commented lines never count),
// "snap" for an empty value. Nothing when the file is missing or has no such line.
std::optional<QString> ReadSnapshotDirectory(const QString &optionFile);
// The same of the option file MAME reads; nothing without an emulator.
std::optional<QString> ReadSnapshotDirectory(const ArcadeEmulatorRegistry &registry, int system);
// Puts `folder` into that line when its value differs from it (trailing separators aside). The
// line goes where a save of MAME's option file goes (MameOptionFileForChange): the user's own
// file, or the user's copy of the file MAME reads, made now; every other byte stays. Nothing is
// written without such a line. False when the change could not be written; *file then names the
// file it was meant for, and *notUsersOwn says whether it was left alone as a system file or
// another user's.
bool WriteSnapshotDirectory(ArcadeEmulatorRegistry &registry, const QString &folder, int system,
                            QString *file = nullptr, bool *notUsersOwn = nullptr);

QString GetSoftwareListDescription(const QString &listName, int system);
QString ReadMachinesUserCustomValue(const QString &key, int system);
// Section = the console system's display name, key = the media kind's identifier.
QString ReadMachinesCustomGamesValue(const QString &systemDisplayName, const QString &mediaKindId,
                                     int arcadeSystem = ArcadeSystemMame);
// (before, after) the first ":" of the value; without one, before is empty.
std::pair<QString, QString> ReadSoftlistRequirement(int system, const QString &game, const QString &section);
