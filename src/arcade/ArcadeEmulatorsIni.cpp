/*
 * Moves the emulator entries between the registry, an editable copy and "emulators.ini". The setup
 * takes a copy from the registry, edits it, and hands it to the save together with the original,
 * which decides per entry whether its keys are deleted, kept or rewritten. Systems and the two
 * AlterMAME builds share one entry numbering, so a single loop serves both. The save also updates
 * the edited copy through references, so applying it to the registry afterwards carries over the
 * versions just found.
 */
#include "arcade/ArcadeEmulatorsIni.h"

#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Where an entry of the setup is kept in "emulators.ini": a system's section, or AlterMAME's keys
// in MAME's; no build key for an emulator other than a MAME.
struct EmulatorsIniKeys {
    QString section;
    QString file, version, date, build;
};

// Entry 10 gives "emu_AlterMAME2File" and its siblings in MAME's own section. Because that section
// is shared, an entry has to be removed key by key, not by dropping the section.
EmulatorsIniKeys EmulatorsIniKeysOf(int entry)
{
    if (entry >= AlterMameEntry1) {
        const QString prefix = entry == AlterMameEntry1 ? QStringLiteral("emu_AlterMAME") : QStringLiteral("emu_AlterMAME2");
        return {ArcadeSystemKey(ArcadeSystemMame), prefix + QStringLiteral("File"), prefix + QStringLiteral("Version"),
                prefix + QStringLiteral("DateTime"), prefix + QStringLiteral("Build")};
    }
    return {ArcadeSystemKey(entry), QStringLiteral("emu_FileName"), QStringLiteral("emu_VersionInfo"),
            QStringLiteral("emu_DateTime"), IsMameLikeArcadeSystem(entry) ? QStringLiteral("emu_Build") : QString()};
}

void DeleteVersionKeys(IniFile &ini, const EmulatorsIniKeys &keys)
{
    ini.DeleteKey(keys.section, keys.version);
    ini.DeleteKey(keys.section, keys.date);
    if (!keys.build.isEmpty())
        ini.DeleteKey(keys.section, keys.build);
}

} // namespace

ArcadeEmulatorsCopy ArcadeEmulatorsCopy::From(const ArcadeEmulatorRegistry &r)
{
    ArcadeEmulatorsCopy c;
    c.file = r.EmulatorFile;
    c.file[0].clear();   // entry 0 holds the side panel's machine, not an emulator
    c.version = r.EmulatorVersion;
    c.date = r.EmulatorDate;
    c.mameBuild = r.MameBuild;
    c.hbmameBuild = r.HbmameBuild;
    c.alterFile = r.AlterMameFile;
    c.alterVersion = r.AlterMameVersion;
    c.alterBuild = r.AlterMameBuild;
    c.alterDate = r.AlterMameDate;
    // The registry's versions are taken to belong to the paths stored beside them. This runs after
    // entry 0 is cleared, so both arrays agree there too.
    c.versionFile = c.file;
    c.alterVersionFile = c.alterFile;
    return c;
}

void ArcadeEmulatorsCopy::ApplyTo(ArcadeEmulatorRegistry &r) const
{
    // Starts at 1 because From blanked entry 0: copying it back would wipe the side panel's
    // machine in the registry.
    for (int s = 1; s < ArcadeSystemCount; ++s) {
        r.EmulatorFile[size_t(s)] = file[size_t(s)];
        r.EmulatorVersion[size_t(s)] = version[size_t(s)];
        r.EmulatorDate[size_t(s)] = date[size_t(s)];
    }
    r.MameBuild = mameBuild;
    r.HbmameBuild = hbmameBuild;
    for (int a = 1; a <= 2; ++a) {
        const bool found = IsExistingFile(alterFile[size_t(a)]);
        r.AlterMameFile[size_t(a)] = found ? alterFile[size_t(a)] : QString();
        r.AlterMameVersion[size_t(a)] = found ? alterVersion[size_t(a)] : QString();
        r.AlterMameBuild[size_t(a)] = found ? alterBuild[size_t(a)] : QString();
        r.AlterMameDate[size_t(a)] = found ? alterDate[size_t(a)] : -1;
    }
}

ArcadeEmulatorsCopy::Entry ArcadeEmulatorsCopy::EntryOf(int entry)
{
    // The returned references point into this copy, so writing to them edits it and they must not
    // outlive it. Entry 10 becomes index 10 - 9 + 1 = 2.
    if (entry >= AlterMameEntry1) {
        const size_t a = size_t(entry - AlterMameEntry1 + 1);
        return {alterFile[a], alterVersion[a], &alterBuild[a], alterDate[a], alterVersionFile[a]};
    }
    const size_t s = size_t(entry);
    // Build answers MAME's build for every system but HBMAME, so the null pointer keeps other
    // emulators from overwriting it.
    return {file[s], version[s], IsMameLikeArcadeSystem(entry) ? &Build(entry) : nullptr, date[s], versionFile[s]};
}

QString ArcadeEmulatorsCopy::EntryText(int entry) const
{
    // The line breaks keep neighbouring fields apart: "ab" and "c" must not compare equal to "a"
    // and "bc". The version's file is left out, so a difference there alone is no change.
    if (entry >= 9) {
        const size_t a = size_t(entry - 8);
        return alterFile[a] + QLatin1Char('\n') + alterVersion[a] + QLatin1Char('\n') + alterBuild[a]
            + QLatin1Char('\n') + QString::number(alterDate[a]);
    }
    QString text = file[size_t(entry)] + QLatin1Char('\n') + version[size_t(entry)] + QLatin1Char('\n')
        + QString::number(date[size_t(entry)]);
    if (entry == ArcadeSystemMame)
        text += QLatin1Char('\n') + mameBuild;
    else if (entry == ArcadeSystemHbmame)
        text += QLatin1Char('\n') + hbmameBuild;
    return text;
}

bool HasNoEmulatorSelected(const ArcadeEmulatorsCopy &copy)
{
    // AlterMAME entries do not count: with only those set the answer is still true.
    for (int s = 1; s < ArcadeSystemCount; ++s)
        if (!copy.file[size_t(s)].isEmpty())
            return false;
    return true;
}

ArcadeEmulatorsSaveResult SaveArcadeEmulatorsSetup(ArcadeEmulatorsCopy &edited, const ArcadeEmulatorsCopy &original,
                                                  const QString &iniFile, const ArcadeEmulatorsSaveHooks &hooks)
{
    ArcadeEmulatorsSaveResult result;
    IniFile ini(iniFile);
    const QByteArray before = ini.ToText();

    for (int entry = 1; entry <= AlterMameEntry2; ++entry) {
        const EmulatorsIniKeys keys = EmulatorsIniKeysOf(entry);
        const ArcadeEmulatorsCopy::Entry e = edited.EntryOf(entry);
        const bool system = entry < ArcadeSystemCount;
        // Tested before the comparison below, so an unchanged entry whose executable has vanished
        // loses its keys as well.
        if (!IsExistingFile(e.file)) {
            ini.DeleteKey(keys.section, keys.file);
            DeleteVersionKeys(ini, keys);
            // AlterMAME shares MAME's section, so a missing AlterMAME must not take MAME's
            // "emu_ListXML" with it.
            if (system && IsMameLikeArcadeSystem(entry))
                ini.DeleteKey(keys.section, QStringLiteral("emu_ListXML"));
            continue;
        }
        // An unchanged entry is still written when its file key is absent from the ini.
        if (ini.ValueExists(keys.section, keys.file) && edited.EntryText(entry) == original.EntryText(entry))
            continue;
        if (system && IsMameLikeArcadeSystem(entry) && hooks.ensureIni)
            hooks.ensureIni(e.file, entry);
        // Without a date hook the entry's own date is compared with itself, so only -1 can fail
        // the date test.
        const qint32 date = hooks.fileDate ? hooks.fileDate(e.file) : e.date;
        // What the window already had of this very file (the same path, its date unchanged since)
        // is its answer: it is not asked again. A version of the file the entry named before is
        // none of this one's.
        bool known = IsKnownStoredVersion(e.version, e.build ? *e.build : QString(), bool(e.build))
            && e.versionFile == e.file && e.date == date && date != -1;
        if (hooks.detect && !known) {
            const EmulatorVersionInfo info = hooks.detect(ArcadeEmulatorsCopy::SystemOf(entry), e.file, EmulatorWait::WithinLimit);
            if (info.Known) {
                e.version = info.VersionText;
                if (e.build)
                    *e.build = info.Build;
            }
            known = known || info.Known;
        }
        // These are references, so the edited copy also drops a version that belonged to another
        // file.
        if (!known) {
            e.version.clear();
            if (e.build)
                e.build->clear();
        }
        if (hooks.fileDate)
            e.date = known ? date : -1;
        // Set even when nothing was learned; the emptied version then keeps the entry from passing
        // as known.
        e.versionFile = e.file;
        ini.WriteString(keys.section, keys.file, e.file);
        // A version the emulator did not give is no fact: its keys stay out, and the next start
        // asks again (or the window stores the answer when it comes).
        if (!known) {
            DeleteVersionKeys(ini, keys);
            continue;
        }
        ini.WriteString(keys.section, keys.version, e.version);
        ini.WriteInteger(keys.section, keys.date, e.date);
        if (e.build)
            ini.WriteString(keys.section, keys.build, *e.build);
    }

    // Compares the whole text, so keys rewritten with the same values do not count as a change.
    result.changed = ini.ToText() != before;
    if (!result.changed)
        return result;
    // The edited copy keeps its new values here although the file stays as it was.
    if (IniFile::IsReadOnly(iniFile)) {
        result.readOnly = true;
        return result;
    }
    ForceFileFolder(iniFile);
    result.written = ini.UpdateFile();
    return result;
}
