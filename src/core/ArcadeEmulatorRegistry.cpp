/*
 * Finds out which version the configured arcade emulators have and keeps it, with path and file
 * date, in the ArcadeEmulatorRegistry. LoadEmulatorsIni fills the registry; CheckEmulatorVersions
 * then compares the stored dates with the executables and asks those that changed or lack a known
 * version; SaveEmulatorVersions writes the entries it reports. The parsers turn an emulator's
 * printed output into version text. A date of -1 means unknown, and the two alternative MAME
 * entries sit beside the numbered systems in arrays of their own. The path helpers resolve
 * configured names against an emulator's folder.
 */
#include "core/ArcadeEmulatorRegistry.h"

#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/ProcessRunner.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/TextCodec.h"
#include "core/TextHelpers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

const QString MameSection = QStringLiteral("MAME");

// Accepts 1 to ArcadeSystemCount - 1, the range LoadEmulatorsIni fills; 0 is not an entry.
bool ValidSystem(int system) { return system >= 1 && system < ArcadeSystemCount; }


// Handles both line endings: the "\r" of a Windows line is cut off after splitting at "\n". Empty
// output still gives a list of one empty line, so callers have to look at the text as well.
QList<QByteArray> OutputLines(const QByteArray &output)
{
    QList<QByteArray> lines = output.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// The character references of XML text in the datafiles' descriptions.
QString DecodeXmlEntities(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // A reference may hold at most nine characters between "&" and ";". A lone "&" in a title,
        // with no ";" or one further away, is copied as it stands.
        const int semi = text[i] == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i) : -1;
        if (semi < 0 || semi - i > 10) {
            out += text[i];
            continue;
        }
        const QString entity = text.mid(i + 1, semi - i - 1);
        QString replacement;
        if (entity == QLatin1String("amp")) replacement = QStringLiteral("&");
        else if (entity == QLatin1String("lt")) replacement = QStringLiteral("<");
        else if (entity == QLatin1String("gt")) replacement = QStringLiteral(">");
        else if (entity == QLatin1String("quot")) replacement = QStringLiteral("\"");
        else if (entity == QLatin1String("apos")) replacement = QStringLiteral("'");
        else if (entity.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = entity.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                ? entity.mid(2).toUInt(&ok, 16) : entity.mid(1).toUInt(&ok, 10);
            // Zero and numbers above the last Unicode code point give no replacement, so such a
            // reference stays in the text as written. "&#39;" and "&#x27;" both become an
            // apostrophe.
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        }
        // For an unknown name only the "&" is copied here; the loop then goes on with the
        // characters behind it.
        if (replacement.isEmpty()) {
            out += text[i];
            continue;
        }
        out += replacement;
        // Jumps to the ";" so that the replacement is not decoded again: "&amp;lt;" becomes "&lt;"
        // and not "<".
        i = semi;
    }
    return out;
}

// Only Windows executables carry a version resource; an ELF program gives an empty text.
QString FourPartFileVersion(const QString &exePath) { return FileVersionText(exePath, false); }


// A version holds a number: a line without a digit (a usage line, an error) names none.
bool VersionLineHoldsDigit(QByteArrayView text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QString Model2DateText(bool v11)
{
    return v11 ? QStringLiteral("SEGA Model 2 Emulator v1.1a (Jan 02 2014)")
               : QStringLiteral("SEGA Model 2 Emulator v1.0 (Dec 31 2010)");
}

} // namespace

// Tells the two versions apart by the settings file beside the executable: v1.1a when it has an
// FSAA key, v1.0 when it can be read and has none. A file that is missing or cannot be opened
// counts as v1.1a.
bool IsModel2EmulatorV11(const QString &exePath)
{
    const QString ini = FindFileIgnoringCase(FolderOf(exePath) + QStringLiteral("emulator.ini"));
    if (ini.isEmpty())
        return true;
    // The emulator's settings file, which the program prepares for its runs.
    RegularFile file(ini);
    if (!OpenOwnFile(file))
        return true;
    for (const QByteArray &line : OutputLines(file.readAll())) {
        // Just the key matters, not its value: " fsaa = 0" counts too, while ";FSAA=0" does not
        // because the key then starts with ";".
        const qsizetype eq = line.indexOf('=');
        if (eq > 0 && line.first(eq).trimmed().compare("FSAA", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool IsAbsoluteConfiguredPath(const QString &path)
{
    // Qt's test follows the running platform, so outside Windows it does not recognise a drive
    // letter. The second test catches that, and it also takes "C:roms" without a slash as
    // absolute.
    if (QDir::isAbsolutePath(path))
        return true;
    // "C:\..." or "C:/..." from a settings file written on Windows.
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter();
}

// False when the file is missing or when a numbered system names an executable that does not
// exist. The registry is filled in the second case all the same.
bool LoadEmulatorsIni(ArcadeEmulatorRegistry &registry, const QString &iniFile)
{
    if (!QFileInfo(iniFile).isFile())
        return false;
    const IniFile ini(iniFile);
    bool allFound = true;
    for (int s = 1; s < ArcadeSystemCount; ++s) {
        const QString section = ArcadeSystemKey(s);
        QString &file = registry.EmulatorFile[size_t(s)];
        file = ini.ReadString(section, QStringLiteral("emu_FileName"), QString());
        registry.EmulatorVersion[size_t(s)] = ini.ReadString(section, QStringLiteral("emu_VersionInfo"), QString());
        registry.EmulatorDate[size_t(s)] = ini.ReadInteger(section, QStringLiteral("emu_DateTime"), -1);
        // Without a stored date the executable's present one is taken. CheckEmulatorVersions then
        // sees equal dates and asks the emulator only when the stored version is not a known one.
        if (registry.EmulatorDate[size_t(s)] == -1 && QFileInfo(file).isFile())
            registry.EmulatorDate[size_t(s)] = FileDosDateTime(file);
        if (!file.isEmpty() && !QFileInfo(file).isFile())
            allFound = false;
    }
    registry.MameBuild = ini.ReadString(MameSection, QStringLiteral("emu_Build"), QString());
    registry.HbmameBuild = ini.ReadString(QStringLiteral("HBMAME"), QStringLiteral("emu_Build"), QString());
    // The first alternative has no number in its keys and the second has a 2: "emu_AlterMAMEFile"
    // and "emu_AlterMAME2File". A missing alternative executable does not change the result.
    for (int a = 1; a <= 2; ++a) {
        const QString prefix = a == 1 ? QStringLiteral("emu_AlterMAME") : QStringLiteral("emu_AlterMAME2");
        registry.AlterMameFile[size_t(a)] = ini.ReadString(MameSection, prefix + QStringLiteral("File"), QString());
        registry.AlterMameVersion[size_t(a)] = ini.ReadString(MameSection, prefix + QStringLiteral("Version"), QString());
        registry.AlterMameDate[size_t(a)] = ini.ReadInteger(MameSection, prefix + QStringLiteral("DateTime"), -1);
        registry.AlterMameBuild[size_t(a)] = ini.ReadString(MameSection, prefix + QStringLiteral("Build"), QString());
        if (registry.AlterMameDate[size_t(a)] == -1 && QFileInfo(registry.AlterMameFile[size_t(a)]).isFile())
            registry.AlterMameDate[size_t(a)] = FileDosDateTime(registry.AlterMameFile[size_t(a)]);
    }
    return allFound;
}

bool LoadEmulatorsIni(ArcadeEmulatorRegistry &registry)
{
    return LoadEmulatorsIni(registry, GetEmulatorsIniFile());
}

bool HasArcadeSystemEmulator(const ArcadeEmulatorRegistry &registry, int system)
{
    if (!ValidSystem(system))
        return false;
    const QString &file = registry.EmulatorFile[size_t(system)];
    return !file.isEmpty() && QFileInfo(file).isFile();
}

// Makes a configured name absolute and gives it the form the caller needs. Mode 0 ends it as a
// folder, mode 1 does so unless the path contains ".zip" in any case, and any other mode leaves it
// as it is. An empty name stays empty, so it never turns into the emulator's own folder.
QString ResolveEmulatorPath(const ArcadeEmulatorRegistry &registry, const QString &name, int system,
                            int alterIndex, int mode)
{
    if (name.isEmpty())
        return {};
    QString result = name;
    if (!IsAbsoluteConfiguredPath(name)) {
        QString exe;
        // An alternative MAME takes precedence over the system number. If neither index is in
        // range, exe stays empty and no registry entry is read.
        if (alterIndex == 1 || alterIndex == 2)
            exe = registry.AlterMameFile[size_t(alterIndex)];
        else if (system >= 0 && system < ArcadeSystemCount)
            exe = registry.EmulatorFile[size_t(system)];
        result = FolderOf(exe) + name;
    }
    if (mode == 0 || (mode == 1 && !result.toLower().contains(QLatin1String(".zip"))))
        result = AppendBackslash(result);
    return result;
}

QString ResolveConfiguredPath(const QString &name, const QString &baseFile, bool keepAsFile)
{
    if (name.isEmpty())
        return {};
    QString result = name;
    // A relative name belongs to the folder of baseFile, or to the program folder when there is no
    // base file.
    if (!IsAbsoluteConfiguredPath(name))
        result = (baseFile.isEmpty() ? ProgramFolder : FolderOf(baseFile)) + name;
    return keepAsFile ? result : AppendBackslash(result);
}

// Mode 1 returns the given text even when it is empty. Mode 0 prefers it but falls back to the
// registry, where an alternative MAME comes before the system. Any other mode gives an empty text.
QString GetEmulatorVersionText(const ArcadeEmulatorRegistry &registry, int mode, int system, int alterIndex,
                               const QString &given)
{
    if (mode == 1)
        return given;
    if (mode != 0)
        return {};
    if (!given.isEmpty())
        return given;
    if (alterIndex == 1 || alterIndex == 2)
        return registry.AlterMameVersion[size_t(alterIndex)];
    return ValidSystem(system) ? registry.EmulatorVersion[size_t(system)] : QString();
}

// Turns the build text into a number that can be compared: "0.261" gives 261 and "0.078" gives 78.
// The result is -1 for systems other than MAME and HBMAME without an alternative index, for a
// build shorter than three characters, and for one with a letter after the first two characters,
// such as "0.37b5".
int GetMameVersionNumber(const ArcadeEmulatorRegistry &registry, int system, int alterIndex)
{
    QString build;
    if (alterIndex == 1 || alterIndex == 2)
        build = registry.AlterMameBuild[size_t(alterIndex)];
    else if (system == ArcadeSystemMame)
        build = registry.MameBuild;
    else if (system == ArcadeSystemHbmame)
        build = registry.HbmameBuild;
    else
        return -1;
    if (build.size() < 3)
        return -1;
    const QString digits = build.mid(2);
    for (QChar c : digits)
        if (!c.isDigit())
            return -1;
    // The digits alone do not ensure a number: a value too large for int fails here and gives -1.
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? number : -1;
}

QString FormatEmulatorDateText(qint32 dos)
{
    if (dos == -1)
        return {};
    // The upper 16 bits of a DOS date hold seven bits of years since 1980, four of month and five
    // of day; the time in the lower half is ignored. 0x44220000 gives year 34, month 1 and day 2,
    // so "(Jan 02 2014)" in an English locale.
    const quint32 packed = quint32(dos);
    const QDate date(int((packed >> 25) & 0x7F) + 1980, int((packed >> 21) & 0x0F), int((packed >> 16) & 0x1F));
    // A packed value with month or day 0 is no date and gives an empty text, as -1 does.
    if (!date.isValid())
        return {};
    return QStringLiteral("(") + QLocale().toString(date, QStringLiteral("MMM dd yyyy")) + QStringLiteral(")");
}

QString ParseMameBuildFromHelp(const QByteArray &helpOutput)
{
    const QList<QByteArray> lines = OutputLines(helpOutput);
    if (lines.isEmpty())
        return {};
    const QString first = DecodeText(lines.first());
    const int a = first.indexOf(QLatin1String(" v"));
    if (a < 0)
        return {};   // without " v" there is no build, not a piece of the line
    // The search starts behind " v", so a "." earlier in the line is not mistaken for the one in
    // the build.
    const int b = first.indexOf(QLatin1Char('.'), a + 2);
    if (b < 0)
        return {};
    // Takes what stands between "v" and the ".", the "." itself and three more characters. In
    // "MAME v0.261 (mame0261)" a is 4 and b is 7, so five characters from position 6 give "0.261".
    // Trimming removes the blank behind a build with two decimals.
    return first.mid(a + 2, b - a + 2).trimmed();
}

QString ParseSupermodelVersion(const QByteArray &output, const QString &dateText)
{
    const QList<QByteArray> lines = OutputLines(output);
    if (lines.isEmpty() || !VersionLineHoldsDigit(lines.first()))
        return {};
    // Rewrites a first line ending in "(Version 0.2a)" so that it ends in "v0.2a": the last
    // character is cut off, then the nine characters of "(Version " are replaced by "v". The
    // executable's date follows when there is one.
    QString text = DecodeText(lines.first());
    text.chop(1);
    const int at = text.indexOf(QLatin1String("(Version "), 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, 9, QStringLiteral("v"));
    if (!dateText.isEmpty())
        text += QLatin1Char(' ') + dateText;
    return text;
}

QString ParseDemulVersion(const QByteArray &output)
{
    const QList<QByteArray> lines = OutputLines(output);
    // The digit has to stand behind the first ")", because the part before it is dropped below.
    // Without a ")" the index is -1 and the whole line is tested.
    if (lines.isEmpty() || !VersionLineHoldsDigit(lines.first().sliced(lines.first().indexOf(')') + 1)))
        return {};
    const QString first = DecodeText(lines.first());
    const int paren = first.indexOf(QLatin1Char(')'));
    // The emulator's own title replaces everything up to the first ")". The second line, less its
    // first 12 characters, is added in parentheses, so no file date is needed here.
    QString text = ArcadeSystemTitle(ArcadeSystemDemul) + QLatin1Char(' ') + first.mid(paren + 1).trimmed();
    // Output of one line has no build date line.
    if (lines.size() >= 2 && !lines[1].trimmed().isEmpty())
        text += QStringLiteral(" (") + DecodeText(lines[1]).mid(12) + QLatin1Char(')');
    return text;
}

// Returns the first description in the file and reads no further, which spares loading a long
// datafile. The tag has to open its line, apart from blanks; if the closing tag is not on the same
// line, the rest of that line is taken.
QString ReadDatDescription(const QString &datFile)
{
    RegularFile file(datFile);
    if (!OpenOwnFile(file))
        return {};
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith("<description>"))
            continue;
        // 13 is the length of "<description>".
        QByteArray text = line.mid(13);
        const qsizetype end = text.indexOf("</description>");
        if (end >= 0)
            text.truncate(end);
        return DecodeXmlEntities(DecodeText(text));
    }
    return {};
}

// "Unknown" is the text DetectEmulatorVersion stores when it finds nothing, so it must not pass
// for a version. The comparison is exact.
bool IsKnownVersionText(const QString &versionText)
{
    return !versionText.trimmed().isEmpty() && versionText != QLatin1String("Unknown");
}

// For MAME-like systems text and build have to agree: a text with "v0.261" is known with build
// "0.261", but not with "0.262" or an empty build.
bool IsKnownStoredVersion(const QString &versionText, const QString &build, bool mameLike)
{
    // A build probed into memory meanwhile makes no text without it a version.
    return IsKnownVersionText(versionText) && (!mameLike || (!build.isEmpty() && versionText.contains(build)));
}

// Gets the version in the way each system allows: from the executable's version resource, a
// datafile, the settings file, or by running the emulator. wait is passed on where a program is
// asked; if its answer is still to come, Awaited is set and the caller can try again later.
EmulatorVersionInfo DetectEmulatorVersion(int system, const QString &exePath, EmulatorWait wait)
{
    EmulatorVersionInfo info;
    const QString dateText = FormatEmulatorDateText(FileDosDateTime(exePath));
    const QString fileName = ExtractFileNameW(exePath);
    const auto withDate = [&](const QString &text) {
        return dateText.isEmpty() ? text : text + QLatin1Char(' ') + dateText;
    };

    switch (system) {
    case ArcadeSystemMame:
    case ArcadeSystemHbmame: {
        // The executable's name decides between the programs that can stand in the MAME entry, and
        // "fba" is tested before "raine". These two are identified by their version resource and
        // not by running them.
        const bool fba = system == ArcadeSystemMame && fileName.contains(QLatin1String("fba"));
        const bool raine = system == ArcadeSystemMame && !fba && fileName.contains(QLatin1String("raine"));
        if (fba || raine) {
            info.Build = FourPartFileVersion(exePath);
            const QString prefix = fba ? QStringLiteral("FinalBurn Alpha ") : QStringLiteral("RAINE Arcade Emulator ");
            info.VersionText = info.Build.isEmpty() ? dateText : prefix + withDate(QStringLiteral("v") + info.Build);
        } else {
            // Without a build there is no version: MAME did not answer (yet), its run failed or
            // it printed no version line.
            const std::optional<QString> build = ParseMameBuild(exePath, wait);
            info.Build = build.value_or(QString());
            // Separates an answer still on its way from a run that is known to have given none;
            // only the first is worth asking about again.
            info.Awaited = !build && !EmulatorGaveNoAnswer(exePath);
            if (!info.Build.isEmpty())
                info.VersionText = withDate(WithVersion(ArcadeSystemTitle(system, true, exePath), info.Build));
        }
        // Returns here because for these systems the build decides. FBA without a build leaves
        // just the date as its text, which the test at the end would take for a version.
        info.Known = !info.Build.isEmpty();
        return info;
    }
    case ArcadeSystemDaphne: {
        // The build is the executable's version resource: without one it is left out, words and all.
        const QString build = FourPartFileVersion(exePath);
        const QString daphne = QStringLiteral("Daphne v1.0");
        info.VersionText = withDate(build.isEmpty() ? daphne : WithVersion(daphne + QStringLiteral(" build"), build));
        return info;
    }
    case ArcadeSystemDice:
    case ArcadeSystemZinc:
        info.VersionText = ReadDatDescription(GetDatafileFolder() + ArcadeSystemKey(system)
                                              + QStringLiteral("_xml.dat"));
        break;
    case ArcadeSystemModel2:
        info.VersionText = Model2DateText(IsModel2EmulatorV11(exePath));
        return info;
    case ArcadeSystemSupermodel:
    case ArcadeSystemDemul: {
        // Without the executable nothing is started, and the text becomes "Unknown" below.
        if (!QFileInfo(exePath).isFile())
            break;
        const QStringList args{system == ArcadeSystemSupermodel ? QStringLiteral("-h") : QStringLiteral("-version")};
        const std::optional<EmulatorAnswer> answer = AskEmulator({exePath, args, FolderOf(exePath), QString()}, wait);
        // A failed start or empty output leaves VersionText empty, so the parsers see real output
        // only. The Supermodel parser needs the file date, while the Demul parser finds a date in
        // the output.
        if (answer && answer->ExitCode != ProcessStartFailed && !answer->Output.isEmpty())
            info.VersionText = system == ArcadeSystemSupermodel ? ParseSupermodelVersion(answer->Output, dateText)
                                                                : ParseDemulVersion(answer->Output);
        info.Awaited = !answer && !EmulatorGaveNoAnswer(exePath);
        break;
    }
    default:
        break;
    }
    info.Known = IsKnownVersionText(info.VersionText);
    if (!info.Known)
        info.VersionText = QStringLiteral("Unknown");
    return info;
}

// Fills in builds that are empty although an executable is configured, without waiting: one whose
// answer is not ready stays empty for a later call. Version texts and dates are left alone, and
// nothing is saved.
void ProbeMissingMameBuilds(ArcadeEmulatorRegistry &registry)
{
    const auto probe = [](QString &build, const QString &exe) {
        if (build.isEmpty() && !exe.isEmpty())
            build = ParseMameBuild(exe, EmulatorWait::NotAtAll).value_or(QString());
    };
    probe(registry.MameBuild, registry.EmulatorFile[ArcadeSystemMame]);
    probe(registry.HbmameBuild, registry.EmulatorFile[ArcadeSystemHbmame]);
    for (size_t a = 1; a <= 2; ++a)
        probe(registry.AlterMameBuild[a], registry.AlterMameFile[a]);
}

// Returns the entries whose date, version and build were renewed in the registry, for
// SaveEmulatorVersions. An entry that gave no known version keeps its old values, so its date
// still differs and the next call tries again.
QList<int> CheckEmulatorVersions(ArcadeEmulatorRegistry &registry, const VersionDetector &detect, EmulatorWait replaced)
{
    // The entry's known answer with the executable's date, where it is asked (waited for as its
    // date says) and answers.
    struct Checked {
        qint32 Date;
        EmulatorVersionInfo Info;
    };
    const auto check = [&detect, replaced](int system, const QString &file, qint32 storedDate, const QString &version,
                                           const QString &build) -> std::optional<Checked> {
        if (file.isEmpty())
            return std::nullopt;
        const qint32 date = FileDosDateTime(file);
        // No date means there is no file to ask, and the stored version stays.
        if (date == -1)
            return std::nullopt;
        const bool storedKnown = IsKnownStoredVersion(version, build, IsMameLikeArcadeSystem(system));
        // Equal dates alone are not enough: an entry with the right date but no known version is
        // asked again.
        if (date == storedDate && storedKnown)
            return std::nullopt;
        // Only a version given for another file is worth holding the start for: where none is
        // stored (no date either, as after an Ok the emulator did not answer), nothing wrong shows
        // meanwhile.
        const EmulatorWait wait = date != storedDate && storedKnown ? replaced : EmulatorWait::NotAtAll;
        EmulatorVersionInfo info = detect(system, file, wait);
        // Dropping an unknown answer keeps a stored version from being overwritten with "Unknown".
        if (!info.Known)
            return std::nullopt;
        return Checked{date, std::move(info)};
    };
    QList<int> changed;
    for (int s = 1; s < ArcadeSystemCount; ++s) {
        const size_t i = size_t(s);
        const QString &file = registry.EmulatorFile[i];
        // Only MAME and HBMAME have a build field among the numbered systems; for the others the
        // pointer is null and the build counts as empty.
        QString *build = s == ArcadeSystemMame ? &registry.MameBuild : s == ArcadeSystemHbmame ? &registry.HbmameBuild : nullptr;
        const std::optional<Checked> checked =
            check(s, file, registry.EmulatorDate[i], registry.EmulatorVersion[i], build ? *build : QString());
        if (!checked)
            continue;
        registry.EmulatorDate[i] = checked->Date;
        registry.EmulatorVersion[i] = checked->Info.VersionText;
        if (build)
            *build = checked->Info.Build;
        changed << s;
    }
    for (int a = 1; a <= 2; ++a) {
        const size_t i = size_t(a);
        const QString &file = registry.AlterMameFile[i];
        // The alternatives are checked as MAME, so their version is known only together with its
        // build.
        const std::optional<Checked> checked =
            check(ArcadeSystemMame, file, registry.AlterMameDate[i], registry.AlterMameVersion[i], registry.AlterMameBuild[i]);
        if (!checked)
            continue;
        registry.AlterMameDate[i] = checked->Date;
        registry.AlterMameVersion[i] = checked->Info.VersionText;
        registry.AlterMameBuild[i] = checked->Info.Build;
        // Alternatives are reported by their own entry codes, since the loop index 1 or 2 would be
        // read as a system number when saving.
        changed << (a == 1 ? AlterMameEntry1 : AlterMameEntry2);
    }
    return changed;
}

// Rewrites only the version keys of the changed entries. The file is loaded first, so its other
// keys survive, among them the emulator paths. No changes count as success without touching the
// file.
bool SaveEmulatorVersions(const ArcadeEmulatorRegistry &registry, const QList<int> &changed, const QString &iniFile)
{
    if (changed.isEmpty())
        return true;
    if (IniFile::IsReadOnly(iniFile))
        return false;
    IniFile ini(iniFile);
    for (int entry : changed) {
        // System numbers are tested first, so the codes of the alternative entries have to lie
        // outside 1 to ArcadeSystemCount - 1 to reach the second branch.
        if (ValidSystem(entry)) {
            const QString section = ArcadeSystemKey(entry);
            ini.WriteString(section, QStringLiteral("emu_VersionInfo"), registry.EmulatorVersion[size_t(entry)]);
            // Version and date have to be stored together: a new version beside the old date would
            // be checked again at the next start.
            ini.WriteInteger(section, QStringLiteral("emu_DateTime"), registry.EmulatorDate[size_t(entry)]);
            if (entry == ArcadeSystemMame)
                ini.WriteString(section, QStringLiteral("emu_Build"), registry.MameBuild);
            else if (entry == ArcadeSystemHbmame)
                ini.WriteString(section, QStringLiteral("emu_Build"), registry.HbmameBuild);
        } else if (entry == AlterMameEntry1 || entry == AlterMameEntry2) {
            const int a = entry == AlterMameEntry1 ? 1 : 2;
            const QString prefix = a == 1 ? QStringLiteral("emu_AlterMAME") : QStringLiteral("emu_AlterMAME2");
            // These keys belong to the MAME section and must match the prefixes LoadEmulatorsIni
            // reads.
            ini.WriteString(MameSection, prefix + QStringLiteral("Version"), registry.AlterMameVersion[size_t(a)]);
            ini.WriteInteger(MameSection, prefix + QStringLiteral("DateTime"), registry.AlterMameDate[size_t(a)]);
            ini.WriteString(MameSection, prefix + QStringLiteral("Build"), registry.AlterMameBuild[size_t(a)]);
        }
    }
    return ini.UpdateFile();
}
