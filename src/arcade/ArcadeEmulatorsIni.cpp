#include "arcade/ArcadeEmulatorsIni.h"

#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

void DeleteKeys(IniFile &ini, const QString &section, std::initializer_list<const char *> keys)
{
    for (const char *k : keys)
        ini.DeleteKey(section, QLatin1String(k));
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
    return c;
}

void ArcadeEmulatorsCopy::ApplyTo(ArcadeEmulatorRegistry &r) const
{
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

QString ArcadeEmulatorsCopy::EntryText(int entry) const
{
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

    for (int s = 1; s < ArcadeSystemCount; ++s) {
        const QString section = ArcadeSystemKey(s);
        const QString &exe = edited.file[size_t(s)];
        const bool mameLike = IsMameLikeArcadeSystem(s);
        if (!IsExistingFile(exe)) {
            DeleteKeys(ini, section, {"emu_FileName", "emu_VersionInfo", "emu_DateTime"});
            if (mameLike)
                DeleteKeys(ini, section, {"emu_ListXML", "emu_Build"});
            continue;
        }
        const bool stored = ini.ValueExists(section, QStringLiteral("emu_FileName"));
        if (stored && edited.EntryText(s) == original.EntryText(s))
            continue;
        if (mameLike && hooks.ensureIni)
            hooks.ensureIni(exe, s);
        const qint32 date = hooks.fileDate ? hooks.fileDate(exe) : edited.date[size_t(s)];
        // What the window already had of this very file (its date unchanged since) stays when the
        // emulator gives no answer now, say while another question to it is still awaited.
        bool known = IsKnownStoredVersion(edited.version[size_t(s)], mameLike ? edited.Build(s) : QString(), mameLike)
            && edited.date[size_t(s)] == date && date != -1;
        if (hooks.detect) {
            const EmulatorVersionInfo info = hooks.detect(s, exe, EmulatorWait::WithinLimit);
            if (info.Known) {
                edited.version[size_t(s)] = info.VersionText;
                if (mameLike)
                    edited.Build(s) = info.Build;
            }
            known = known || info.Known;
        }
        if (!known) {
            edited.version[size_t(s)].clear();
            if (mameLike)
                edited.Build(s).clear();
        }
        if (hooks.fileDate)
            edited.date[size_t(s)] = known ? date : -1;
        ini.WriteString(section, QStringLiteral("emu_FileName"), exe);
        // A version the emulator did not give is no fact: its keys stay out, and the next start
        // asks again (or the window stores the answer when it comes).
        if (!known) {
            DeleteKeys(ini, section, {"emu_VersionInfo", "emu_DateTime", "emu_Build"});
            continue;
        }
        ini.WriteString(section, QStringLiteral("emu_VersionInfo"), edited.version[size_t(s)]);
        ini.WriteInteger(section, QStringLiteral("emu_DateTime"), edited.date[size_t(s)]);
        if (mameLike)
            ini.WriteString(section, QStringLiteral("emu_Build"), edited.Build(s));
    }

    const QString mame = ArcadeSystemKey(ArcadeSystemMame);
    for (int a = 1; a <= 2; ++a) {
        const QString prefix = a == 1 ? QStringLiteral("emu_AlterMAME") : QStringLiteral("emu_AlterMAME2");
        const size_t i = size_t(a);
        if (!IsExistingFile(edited.alterFile[i])) {
            for (const char *k : {"File", "Version", "DateTime", "Build"})
                ini.DeleteKey(mame, prefix + QLatin1String(k));
            continue;
        }
        const bool stored = ini.ValueExists(mame, prefix + QStringLiteral("File"));
        if (stored && edited.EntryText(8 + a) == original.EntryText(8 + a))
            continue;
        ini.WriteString(mame, prefix + QStringLiteral("File"), edited.alterFile[i]);
        if (!IsKnownStoredVersion(edited.alterVersion[i], edited.alterBuild[i], true)) {
            for (const char *k : {"Version", "DateTime", "Build"})
                ini.DeleteKey(mame, prefix + QLatin1String(k));
            continue;
        }
        ini.WriteString(mame, prefix + QStringLiteral("Version"), edited.alterVersion[i]);
        ini.WriteInteger(mame, prefix + QStringLiteral("DateTime"), edited.alterDate[i]);
        ini.WriteString(mame, prefix + QStringLiteral("Build"), edited.alterBuild[i]);
    }

    result.changed = ini.ToText() != before;
    if (!result.changed)
        return result;
    if (IniFile::IsReadOnly(iniFile)) {
        result.readOnly = true;
        return result;
    }
    QFileInfo(iniFile).dir().mkpath(QStringLiteral("."));
    result.written = ini.UpdateFile();
    return result;
}
