#pragma once

#include "core/ArcadeEmulatorRegistry.h"
#include "core/EmulatorProbe.h"

#include <QString>

#include <array>
#include <functional>

// The emulators setup works on a copy of the registry's emulator entries and writes the changed
// ones back into "emulators.ini".
struct ArcadeEmulatorsCopy {
    std::array<QString, ArcadeSystemCount> file;
    std::array<QString, ArcadeSystemCount> version;
    std::array<qint32, ArcadeSystemCount> date{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    QString mameBuild;
    QString hbmameBuild;
    std::array<QString, 3> alterFile;     // 1 and 2
    std::array<QString, 3> alterVersion;
    std::array<QString, 3> alterBuild;
    std::array<qint32, 3> alterDate{-1, -1, -1};
    // The executable each entry's version, build and date belong to (the one asked for them): a
    // path typed since names another file, of which nothing is known.
    std::array<QString, ArcadeSystemCount> versionFile;
    std::array<QString, 3> alterVersionFile;

    static ArcadeEmulatorsCopy From(const ArcadeEmulatorRegistry &registry);
    // The executables, versions, dates and builds go back into the registry; AlterMAME entries
    // whose executable is missing are cleared there.
    void ApplyTo(ArcadeEmulatorRegistry &registry) const;

    QString &Build(int system) { return system == ArcadeSystemHbmame ? hbmameBuild : mameBuild; }

    // One entry: a system (1..8) or, as 9 and 10, AlterMAME 1 and 2; its build only for a MAME.
    struct Entry {
        QString &file;
        QString &version;
        QString *build;
        qint32 &date;
        QString &versionFile;
    };
    Entry EntryOf(int entry);
    // The system an entry's version is asked as: AlterMAME is a MAME.
    static int SystemOf(int entry) { return entry >= AlterMameEntry1 ? ArcadeSystemMame : entry; }
    // The entry as one comparable text.
    QString EntryText(int entry) const;
};

struct ArcadeEmulatorsSaveHooks {
    VersionDetector detect = DetectEmulatorVersion;
    // Makes sure a MAME-like emulator's option file exists (may run it with -createconfig).
    std::function<void(const QString &exe, int system)> ensureIni;
    std::function<qint32(const QString &exe)> fileDate = FileDosDateTime;
};

struct ArcadeEmulatorsSaveResult {
    bool changed = false;     // the file's keys changed
    bool written = false;     // ... and the file was written
    bool readOnly = false;    // the file is read-only and was left as it is
};

// Ok of the emulators setup: entries (AlterMAME 1 and 2 included) whose executable exists and that
// changed since the window opened have their keys written. The version, build and date are what
// the window has of that very file (a known version given for the same path, its date the file's);
// without that the file is probed, and when the probe gives no version either (not answered in
// time, failed, no version in its answer) the version, date and build keys are left out and
// cleared in `edited`. Entries without an existing executable have their keys deleted; unchanged
// entries keep their keys as stored. The file is written only when something in it changed and it
// is not read-only.
ArcadeEmulatorsSaveResult SaveArcadeEmulatorsSetup(ArcadeEmulatorsCopy &edited, const ArcadeEmulatorsCopy &original,
                                                  const QString &iniFile, const ArcadeEmulatorsSaveHooks &hooks = {});

// True when no system 1..8 has an executable path set.
bool HasNoEmulatorSelected(const ArcadeEmulatorsCopy &copy);
