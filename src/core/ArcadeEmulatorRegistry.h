#pragma once

#include "core/ArcadeSystems.h"
#include "core/EmulatorWait.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// Per arcade system the emulator's executable, version text, file date (packed DOS date-time,
// -1 unknown) and build, the two alternative MAME builds, and the folders read from the
// emulators' option files. Owned by the main window for the whole run.
struct ArcadeEmulatorRegistry {
    // 1..8: the executable, empty when none is set. Entry 0 is no emulator.
    std::array<QString, ArcadeSystemCount> EmulatorFile;
    std::array<QString, ArcadeSystemCount> EmulatorVersion;
    std::array<qint32, ArcadeSystemCount> EmulatorDate{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    QString MameBuild;     // "0." and the build number
    QString HbmameBuild;
    // Index 1 and 2: AlterMAME 1 and 2 (index 0 unused).
    std::array<QString, 3> AlterMameFile;
    std::array<QString, 3> AlterMameVersion;
    std::array<QString, 3> AlterMameBuild;
    std::array<qint32, 3> AlterMameDate{-1, -1, -1};
    // ROM folders as written in the option file (relative ones resolved on use) and the ini
    // folder (absolute, with a trailing "/", or empty).
    std::array<QStringList, ArcadeSystemCount> RomFolderList;
    std::array<QString, ArcadeSystemCount> IniFolder;
    // MAME-like systems: the hash folders ("hashpath"), absolute with a trailing "/".
    std::array<QStringList, ArcadeSystemCount> HashFolderList;
    // The machine focused in the machines side panel (kept apart from the executables).
    QString ChosenMachineName;
    // Set when 7z archives can be read (the game-file services decide).
    bool SevenZipUsable = true;

    void Reset() { *this = ArcadeEmulatorRegistry(); }
};

// Reads "emulators.ini"; false when it is missing (registry untouched) or when a set executable
// does not exist. A missing date is taken from the executable itself, so it is not re-probed.
bool LoadEmulatorsIni(ArcadeEmulatorRegistry &registry, const QString &iniFile);
bool LoadEmulatorsIni(ArcadeEmulatorRegistry &registry);   // the program's own file

// The system is 1..8, its executable is set and is an existing file (folders do not count).
bool HasArcadeSystemEmulator(const ArcadeEmulatorRegistry &registry, int system);

// Name as it stands when absolute; else the folder of the system's executable (alterIndex -1)
// or of AlterMAME alterIndex, then Name. Mode 0 ensures a trailing "/", mode 1 too unless the
// result names a ".zip", other modes leave it.
QString ResolveEmulatorPath(const ArcadeEmulatorRegistry &registry, const QString &name, int system,
                            int alterIndex, int mode);
// Name as it stands when absolute; else the folder of baseFile (or the program folder) + Name;
// a trailing "/" unless keepAsFile.
QString ResolveConfiguredPath(const QString &name, const QString &baseFile, bool keepAsFile);
// Absolute in the Linux sense or in the "X:\" form an old settings file may hold.
bool IsAbsoluteConfiguredPath(const QString &path);

// Mode 0: given, else the stored version of the system or of AlterMAME alterIndex. Mode 1 is the
// selected game's title, which the caller passes as `given`. Other modes: empty.
QString GetEmulatorVersionText(const ArcadeEmulatorRegistry &registry, int mode, int system, int alterIndex,
                               const QString &given);

// The stored build as a number ("0.226" gives 226); -1 when empty, not a number, or the system
// is neither MAME nor HBMAME.
int GetMameVersionNumber(const ArcadeEmulatorRegistry &registry, int system, int alterIndex = -1);

struct EmulatorVersionInfo {
    // What the windows show: the version, "Unknown" where a probe of Supermodel, Demul or a
    // datafile found none, empty where MAME's is not known.
    QString VersionText;
    QString Build;         // MAME-like systems only
    // Whether it is a fact to store: the emulator (or its files) gave a version. False where it
    // has not answered (yet), its run failed or its answer held no version: nothing of it (an
    // empty version or build, "Unknown", the file's date) is stored, and it is asked again.
    bool Known = true;
    // Asked and not answered yet: its answer is still to come (the window is told when it does).
    bool Awaited = false;
    // Nothing asked, nothing known.
    static EmulatorVersionInfo NotKnown() { return {QString(), QString(), false}; }
};
// A version text that names a version: neither empty nor the "Unknown" of a probe that found none.
bool IsKnownVersionText(const QString &versionText);
// Whether a stored version is one the emulator gave: a known text and, for a MAME build, its build
// named in it. Anything else (an older copy stored "Unknown" or a MAME without its build) is asked
// again.
bool IsKnownStoredVersion(const QString &versionText, const QString &build, bool mameLike);
// Asks the emulator (or its files) for its version, waiting for it within the time limit or not at
// all (then it gives what is in, and the window is told when the rest comes).
EmulatorVersionInfo DetectEmulatorVersion(int system, const QString &exePath,
                                          EmulatorWait wait = EmulatorWait::WithinLimit);
// The SEGA Model 2 emulator 1.1 and later: its "emulator.ini" is missing or has an "FSAA" line.
bool IsModel2EmulatorV11(const QString &exePath);

// The pure parsers behind the probes, on the emulators' captured output.
QString ParseMameBuildFromHelp(const QByteArray &helpOutput);   // empty without " v"
QString ParseSupermodelVersion(const QByteArray &output, const QString &dateText);
QString ParseDemulVersion(const QByteArray &output);
QString ReadDatDescription(const QString &datFile);
// "(mmm dd yyyy)" of a packed DOS date-time; empty for -1.
QString FormatEmulatorDateText(qint32 dosDateTime);

// The first activation's probe of builds still unknown (MAME, HBMAME, AlterMAME 1 and 2 with
// an executable set); kept in memory only. It waits for no answer: one still to come is told to
// the window, which probes again then.
void ProbeMissingMameBuilds(ArcadeEmulatorRegistry &registry);

// The start-up check, entries 1..8 and, as 9 and 10, AlterMAME 1 and 2. Where an executable's date
// is known and differs from the stored one, the version is asked (waiting as `replaced` says); where
// no version the emulator gave is stored (none at all included), it is asked without waiting. Only
// a known answer is stored, with the date and build (one not known keeps what was stored, so that
// the next check asks again). Returns the entries that changed.
using VersionDetector = std::function<EmulatorVersionInfo(int system, const QString &exePath, EmulatorWait wait)>;
QList<int> CheckEmulatorVersions(ArcadeEmulatorRegistry &registry, const VersionDetector &detect = DetectEmulatorVersion,
                                 EmulatorWait replaced = EmulatorWait::WithinLimit);
inline constexpr int AlterMameEntry1 = 9;
inline constexpr int AlterMameEntry2 = 10;
// Rewrites the version, date and build keys of the changed entries; other keys and sections
// stay. False when the file is read-only or cannot be written.
bool SaveEmulatorVersions(const ArcadeEmulatorRegistry &registry, const QList<int> &changed,
                          const QString &iniFile);
