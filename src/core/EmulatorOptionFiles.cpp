/*
 * Finds the option files of the arcade emulators, takes their folders over into the registry and
 * looks up ROM sets and files there. GetEmulatorIniFile names the file; ReadArcadeSystemPaths
 * sends MAME-like systems to ReadEmulatorPaths and the others to ReadOtherEmulatorRomPaths, and
 * both hand their text to SetArcadeSystemRomPaths, which fills RomFolderList. FindRomFile and
 * FindFileInRomPaths walk that list in order, so the paths must have been read before a search can
 * succeed. WriteSnapshotDirectory goes the other way and puts a changed folder back into MAME's
 * file. The readers at the end take single values from the program's own text files.
 */
#include "core/EmulatorOptionFiles.h"

#include "core/TextLines.h"
#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/ProcessRunner.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"
#include "platform/PeVersion.h"
#include "core/IniFile.h"
#include "core/TextCodec.h"
#include "core/MameOptionFile.h"
#include "core/AtomicFileWriter.h"
#include "core/LinkRuleOperations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {


// The size test keeps a lone "/", so the root folder does not become empty text: "roms//" gives
// "roms", "/" stays "/".
QString StripTrailingSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

QString BaseNameOf(const QString &path)
{
    const QString name = ExtractFileNameW(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts no extension: "demul.exe" gives "demul", while ".demul" stays
    // whole.
    return dot > 0 ? name.left(dot) : name;
}

QString ExistingFile(const QString &path) { return FindFileIgnoringCase(path); }

// A path handed in has to be an existing file, otherwise the answer is empty; the registry is
// asked only when exePath is empty. Callers take an empty answer as "no emulator".
QString ResolveExe(const ArcadeEmulatorRegistry &registry, int system, const QString &exePath)
{
    if (!exePath.isEmpty())
        return QFileInfo(exePath).isFile() ? exePath : QString();
    return HasArcadeSystemEmulator(registry, system) ? registry.EmulatorFile[size_t(system)] : QString();
}

// Names from emulator output become one path component only when plain.
bool SafeComponent(const QString &name) { return IsSafeName(name); }

// The folder must already end in a separator, because the sub-folder is appended directly: "roms/"
// and "nes" give "roms/nes/".
QString JoinSub(const QString &folder, const QString &sub)
{
    return sub.isEmpty() ? folder : folder + sub + QLatin1Char('/');
}

} // namespace

QString MameMainOptionFileName(int system)
{
    return system == ArcadeSystemHbmame ? QStringLiteral("hbmame.ini") : QStringLiteral("mame.ini");
}

// The form of the answer depends on the system. MAME and HBMAME need exePath and get a name with
// its folder; Supermodel and Zinc give a bare file name. Demul gives a bare name for a given
// exePath, but the file beside the registered executable when exePath is empty, which is why the
// readers below pass an empty one. Empty text means that no executable is known or that the system
// has no such file.
QString GetEmulatorIniFile(const ArcadeEmulatorRegistry &registry, int system, const QString &exePath)
{
    switch (system) {
    case ArcadeSystemMame:
    case ArcadeSystemHbmame: {
        if (exePath.isEmpty())
            return {};
        const QString name = MameMainOptionFileName(system);
        const QStringList folders = MameIniFolders(exePath);
        const QString found = FindMameOptionFile(folders, name);
        if (!found.isEmpty())
            return found;
        // None yet: where "-createconfig" puts it.
        const QString target = MameOptionFileForChange(folders, name).Target;
        if (!target.isEmpty())
            return target;
        // Neither an existing file nor a target: a path is still put together, so that callers
        // have a name to test with isFile().
        return (folders.isEmpty() ? FolderOf(exePath) : folders.first()) + name;
    }
    case ArcadeSystemSupermodel: {
        const QString exe = exePath.isEmpty() ? registry.EmulatorFile[ArcadeSystemSupermodel] : exePath;
        return exe.isEmpty() ? QString() : BaseNameOf(exe) + QStringLiteral(".ini");
    }
    case ArcadeSystemDaphne:
        return GetEmulatorOptionsFolder(ArcadeSystemDaphne, true) + QStringLiteral("daphne_zv.ini");
    case ArcadeSystemDemul: {
        if (!exePath.isEmpty())
            return BaseNameOf(exePath) + QStringLiteral(".ini");
        const QString exe = registry.EmulatorFile[ArcadeSystemDemul];
        return exe.isEmpty() ? QString() : FolderOf(exe) + BaseNameOf(exe) + QStringLiteral(".ini");
    }
    case ArcadeSystemModel2: {
        const QString exe = exePath.isEmpty() ? registry.EmulatorFile[ArcadeSystemModel2] : exePath;
        return exe.isEmpty() ? QString() : FolderOf(exe) + QStringLiteral("emulator.ini");
    }
    case ArcadeSystemZinc:
        return QStringLiteral("zinc_zv.cfg");
    default:
        return {};
    }
}

// An empty exePath falls back to the registered executable here, which GetEmulatorIniFile does not
// do for MAME. An existing "ui.ini" comes first, then the place where a change would be written,
// then the executable's folder.
QString GetMameUiIniFile(const ArcadeEmulatorRegistry &registry, int system, const QString &exePath)
{
    // The range test has to come before the array access, since callers may pass a system number
    // outside the table.
    const QString exe = exePath.isEmpty() && system >= 0 && system < ArcadeSystemCount
        ? registry.EmulatorFile[size_t(system)] : exePath;
    if (exe.isEmpty())
        return {};
    const QStringList folders = MameIniFolders(exe);
    const QString found = FindMameOptionFile(folders, QStringLiteral("ui.ini"));
    if (!found.isEmpty())
        return found;
    const QString target = MameOptionFileForChange(folders, QStringLiteral("ui.ini")).Target;
    return !target.isEmpty() ? target : FolderOf(exe) + QStringLiteral("ui.ini");
}

// With `base` set the system does not matter; Daphne's file lies in that shared folder. Without
// it, systems other than Supermodel and Zinc have no folder of their own and get empty text.
QString GetEmulatorOptionsFolder(int system, bool base)
{
    const QString folder = GetArcadeFolder() + QStringLiteral("emulator_ini/");
    if (base)
        return folder;
    if (system == ArcadeSystemSupermodel)
        return folder + QStringLiteral("supermodel_ini/");
    if (system == ArcadeSystemZinc)
        return folder + QStringLiteral("zinc_cfg/");
    return {};
}

int GetEmulatorFileVersionNumber(const QString &exePath)
{
    if (!QFileInfo(exePath).isFile() || IsBatchFile(exePath))
        return -1;
    const std::optional<PeVersionInfo> info = ReadPeVersionInfo(exePath);
    // The answer is the minor part of the file version: 0.139 gives 139. A file without the fixed
    // version block gives -1, as a missing file or a script does.
    return info && info->hasFixedInfo ? int(info->minor) : -1;
}

// Three outcomes must be kept apart: nullopt when AskEmulator brings no answer, empty text when
// the file is missing or the process could not start, and otherwise the build text. The version
// resource is tried first because it needs no process.
std::optional<QString> ParseMameBuild(const QString &exePath, EmulatorWait wait)
{
    if (!QFileInfo(exePath).isFile())
        return QString();
    // A Windows build (run through the user's wrapper) names its build in its version resource; a
    // launcher script passes the question on to its MAME.
    if (!IsBatchFile(exePath)) {
        const QString resource = FileVersionText(exePath, true);
        if (!resource.isEmpty())
            return resource;
    }
    const std::optional<EmulatorAnswer> answer =
        AskEmulator({exePath, {QStringLiteral("-help")}, FolderOf(exePath), QString()}, wait);
    if (!answer)
        return std::nullopt;
    return answer->ExitCode == ProcessStartFailed ? QString() : ParseMameBuildFromHelp(answer->Output);
}

// True when the main option file is there or could be made. An existing file ends the call at
// once, so options already set are not touched.
bool RunCreateConfig(const QString &exePath, int system)
{
    const QString name = MameMainOptionFileName(system);
    if (!FindMameOptionFile(exePath, name).isEmpty())
        return true;
    return !MakeMameOptionFileForSave(exePath, name).isEmpty();
}

bool EnsureEmulatorIniExists(const ArcadeEmulatorRegistry &registry, const QString &exePath, int system)
{
    if (!HasArcadeSystemEmulator(registry, system))
        return false;
    // The result of RunCreateConfig is not used: the path is asked for again afterwards, as a new
    // file may lie elsewhere than the first answer said, and its presence on disk decides.
    if (!QFileInfo(GetEmulatorIniFile(registry, system, exePath)).isFile())
        RunCreateConfig(exePath, system);
    return QFileInfo(GetEmulatorIniFile(registry, system, exePath)).isFile();
}

// Not a mere check: a missing option file is created on the way, and a system is listed only if
// that did not work. Systems without an emulator are passed over and are no failures.
QList<MameIniFailure> CheckMameIniFiles(const ArcadeEmulatorRegistry &registry)
{
    QList<MameIniFailure> failures;
    for (int s = 1; s < ArcadeSystemCount; ++s) {
        if (!IsMameLikeArcadeSystem(s) || !HasArcadeSystemEmulator(registry, s))
            continue;
        const QString exe = registry.EmulatorFile[size_t(s)];
        if (!EnsureEmulatorIniExists(registry, exe, s))
            failures.append({s, ArcadeSystemTitle(s, true, exe), exe});
    }
    return failures;
}

void ReadAllArcadeSystemPaths(ArcadeEmulatorRegistry &registry, ArcadeImageFolders *images)
{
    // System numbers start at 1, so entry 0 of the tables is left out.
    for (int s = 1; s < ArcadeSystemCount; ++s)
        ReadArcadeSystemPaths(registry, s, images);
}

// `images` matters to the MAME-like branch alone, as the snapshot folder is read from MAME's
// option file; the other branch leaves it untouched.
void ReadArcadeSystemPaths(ArcadeEmulatorRegistry &registry, int system, ArcadeImageFolders *images)
{
    if (IsMameLikeArcadeSystem(system))
        ReadEmulatorPaths(registry, system, QString(), images);
    else
        ReadOtherEmulatorRomPaths(registry, system);
}

// Each early return leaves the registry and `images` as they were. Once the file is loaded, the
// ROM, hash and ini folders are all replaced. The lines are read in file order and overwrite each
// other, so the last of repeated options counts.
void ReadEmulatorPaths(ArcadeEmulatorRegistry &registry, int system, const QString &exePath, ArcadeImageFolders *images)
{
    if (!IsMameLikeArcadeSystem(system))
        return;
    const QString exe = ResolveExe(registry, system, exePath);
    if (exe.isEmpty())
        return;
    const MameOptionFile file(GetEmulatorIniFile(registry, system, exe));
    if (!file.IsLoaded())
        return;

    // Stays empty when the file has no ROM path line, which clears the list further down. A line
    // without a value is different: it stands for "roms".
    QString romText;
    QString hashText = QStringLiteral("hash");
    QString iniPath;
    bool hasIniPath = false;
    for (int i = 0; i < file.LineCount(); ++i) {
        // Commented lines (also "# inipath ...") are never options.
        const QByteArray name = MameIniLineName(file.Line(i));
        if (name.isEmpty())
            continue;
        const QString value = ExpandMameValue(DecodeText(MameIniLineValue(file.Line(i))));
        if (name == "rompath" || name == "rp") {
            romText = value.isEmpty() ? QStringLiteral("roms") : value;
        } else if (name == "hashpath" || name == "hash_directory") {
            hashText = value.isEmpty() ? QStringLiteral("hash") : value;
        } else if (name == "snapshot_directory") {
            const QString folder = value.isEmpty() ? QStringLiteral("snap") : value;
            // The table keeps the text as written, while the list holds its entries one by one,
            // unresolved and without ".". Both are set together so that they describe the same
            // folder.
            if (images) {
                images->Table[size_t(system)][1] = folder;
                images->Lists[size_t(ArcadeImageFolders::ListSet(system))][1] =
                    BuildPathList(registry, system, folder, exe, false);
            }
        } else if (name == "inipath") {
            hasIniPath = true;
            // These values name no folder of the user's, so "ini" is taken for them.
            if (value.contains(QLatin1String("<NULL>")) || value.isEmpty() || value == QLatin1String(".")
                || value == QLatin1String(".;ini"))
                iniPath = QStringLiteral("ini");
            else {
                // Only the first folder of a list is kept: "cfg;ini" gives "cfg". A list that
                // starts with "." such as ".;cfg" ends up as "ini".
                iniPath = value.section(QLatin1Char(';'), 0, 0);
                if (iniPath == QLatin1String("."))
                    iniPath = QStringLiteral("ini");
            }
        }
    }
    SetArcadeSystemRomPaths(registry, romText, system);
    registry.HashFolderList[size_t(system)] = BuildPathList(registry, system, hashText, exe, true);
    if (hasIniPath)
        registry.IniFolder[size_t(system)] = ResolveConfiguredPath(iniPath, exe, false);
    else {
        // Without an "inipath" line, builds 0 to 60 get the executable's folder. A negative number
        // fails the test and gives an empty folder, the same as build 61 and later.
        const int build = GetMameVersionNumber(registry, system);
        registry.IniFolder[size_t(system)] = build >= 0 && build <= 60 ? FolderOf(exe) : QString();
    }
}

// MAME-like systems are turned away, since their folders come from ReadEmulatorPaths. A return
// before the last line keeps the ROM folders the registry already has; reaching it replaces them.
void ReadOtherEmulatorRomPaths(ArcadeEmulatorRegistry &registry, int system, const QString &exePath)
{
    if (system < 1 || system >= ArcadeSystemCount || IsMameLikeArcadeSystem(system))
        return;
    const QString exe = ResolveExe(registry, system, exePath);
    QString text;
    switch (system) {
    case ArcadeSystemSupermodel:
    case ArcadeSystemZinc: {
        // These two have their ROM folders in the program's own ini file, so no executable is
        // needed. A missing file keeps the old list, a missing or empty key gives "roms".
        const QString iniFile = GetEmulatorsIniFile();
        if (!QFileInfo(iniFile).isFile())
            return;
        text = IniFile(iniFile).ReadString(ArcadeSystemKey(system), QStringLiteral("roms_path"), QString());
        if (text.isEmpty())
            text = QStringLiteral("roms");
        break;
    }
    case ArcadeSystemDaphne:
    case ArcadeSystemDice:
        if (exe.isEmpty())
            return;
        text = FolderOf(exe) + QStringLiteral("roms");
        break;
    case ArcadeSystemDemul: {
        if (exe.isEmpty())
            return;
        const QString iniFile = ExistingFile(GetEmulatorIniFile(registry, ArcadeSystemDemul, QString()));
        if (!iniFile.isEmpty()) {
            const IniFile ini(iniFile);
            const QString files = QStringLiteral("files");
            // The count comes from the emulator's file: a damaged value must not drive the loop.
            constexpr int MaxDemulRomPaths = 64;
            const int count = std::clamp(ini.ReadInteger(files, QStringLiteral("romsPathsCount"), 1), 1, MaxDemulRomPaths);
            // With a count of 3 the keys roms0, roms1 and roms2 are read. The first is taken as
            // written, and the following ones are resolved against the executable before they are
            // joined with ";".
            text = ini.ReadString(files, QStringLiteral("roms0"), QStringLiteral("roms"));
            for (int i = 1; i < count; ++i)
                text += QLatin1Char(';')
                    + ResolveConfiguredPath(ini.ReadString(files, QStringLiteral("roms") + QString::number(i),
                                                           QStringLiteral("roms")),
                                            exe, false);
        }
        // Reached with empty text when there is no ini file, or when "roms0" is empty and is the
        // only entry.
        if (text.isEmpty())
            text = ResolveConfiguredPath(QStringLiteral("roms"), exe, false);
        break;
    }
    case ArcadeSystemModel2: {
        if (exe.isEmpty())
            return;
        QStringList entries;
        const QString iniFile = ExistingFile(FolderOf(exe) + QStringLiteral("emulator.ini"));
        if (!iniFile.isEmpty()) {
            const IniFile ini(iniFile);
            const QStringList values = ini.ReadSectionValues(QStringLiteral("RomDirs"));
            for (const QString &line : values) {
                // Everything after the first "=" is the folder, so a path may hold further ones:
                // "Dir1=C:/a=b" gives "C:/a=b".
                const QString value = line.section(QLatin1Char('='), 1);
                if (!value.isEmpty())
                    entries << ResolveConfiguredPath(value, exe, false);
            }
        }
        // Added last, so configured folders are searched first and the list has an entry even
        // without an ini file.
        entries << ResolveConfiguredPath(QStringLiteral("ROMs"), exe, false);
        text = entries.join(QLatin1Char(';'));
        break;
    }
    default:
        return;
    }
    SetArcadeSystemRomPaths(registry, text, system);
}

// Quotes are dropped wherever they stand, and each entry loses its trailing separators:
// "/a/roms/;/b/" gives "/a/roms" and "/b".
QStringList SplitRomPathText(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString unquoted = text;
    unquoted.remove(QLatin1Char('"'));
    QStringList entries = unquoted.split(QLatin1Char(';'));
    // A closing ";" leaves one empty entry at the end, which is no folder. Empty entries in the
    // middle stay, and the searches below skip them.
    if (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast();
    for (QString &entry : entries)
        entry = StripTrailingSeparator(entry);
    return entries;
}

void SetArcadeSystemRomPaths(ArcadeEmulatorRegistry &registry, const QString &text, int system)
{
    if (system < 0 || system >= ArcadeSystemCount)
        return;
    QStringList &list = registry.RomFolderList[size_t(system)];
    // Cleared before the text is looked at, so empty text means "no folders" and not "keep the old
    // ones".
    list.clear();
    if (text.isEmpty())
        return;
    // For these two systems the text is one folder built from the executable's path; splitting it
    // would break a path that holds ";" or lose its quotes.
    if (system == ArcadeSystemDaphne || system == ArcadeSystemDice)
        list << StripTrailingSeparator(text);
    else
        list = SplitRomPathText(text);
}

// The counterpart of SplitRomPathText: "a" and "b" give "a;b". A caption that itself holds ";"
// would come back as two entries.
QString JoinListViewCaptions(const QStringList &captions)
{
    return captions.join(QLatin1Char(';'));
}

// Turns a ";" list into entries, either as written or resolved against the executable. For
// ".;hash" with "/opt/mame/mame", resolving gives "/opt/mame/" and the resolved "hash"; without it
// only "hash" remains. An empty exePath means the registered executable.
QStringList BuildPathList(const ArcadeEmulatorRegistry &registry, int system, const QString &text,
                          const QString &exePath, bool resolve)
{
    if (text.isEmpty())
        return {};
    QString unquoted = text;
    unquoted.remove(QLatin1Char('"'));
    const QString exe = !exePath.isEmpty() ? exePath
        : (system >= 0 && system < ArcadeSystemCount ? registry.EmulatorFile[size_t(system)] : QString());
    QStringList list;
    for (const QString &entry : unquoted.split(QLatin1Char(';'))) {
        if (!resolve) {
            if (entry != QLatin1String("."))
                list << entry;
            continue;
        }
        list << (entry == QLatin1String(".") ? FolderOf(exe) : ResolveConfiguredPath(entry, exe, false));
    }
    return list;
}

// `kind` picks the row of the table: 0 artwork, 1 input, 2 samples, 3 state. The answer is the
// option's text with MAME's variables expanded, not a resolved path, and may be a whole ";" list.
// The default folder name stands in when there is no emulator, no such line or no value.
QString GetMameIniDirectory(const ArcadeEmulatorRegistry &registry, int system, const QString &exePath, int kind)
{
    struct Kind {
        const char *name1;
        const char *name2;
        const char *folder;
    };
    static const Kind kinds[] = {
        {"artpath", "artwork_directory", "artwork"},
        {"input_directory", nullptr, "inp"},
        {"samplepath", "sp", "samples"},
        {"state_directory", nullptr, "sta"},
    };
    if (kind < 0 || kind > 3)
        return {};
    const Kind &k = kinds[kind];
    const QString fallback = QString::fromLatin1(k.folder);
    const QString exe = ResolveExe(registry, system, exePath);
    if (exe.isEmpty())
        return fallback;
    const MameOptionFile file(GetEmulatorIniFile(registry, system, exe));
    for (int i = 0; i < file.LineCount(); ++i) {
        const QByteArray name = MameIniLineName(file.Line(i));
        // Some options have a second name. The null test must come first, as rows without one hold
        // nullptr.
        if (name.isEmpty() || (name != k.name1 && (!k.name2 || name != k.name2)))
            continue;
        const QString value = ExpandMameValue(DecodeText(MameIniLineValue(file.Line(i))));
        return value.isEmpty() ? fallback : value;
    }
    return fallback;
}

// A folder stays empty where nothing is known for the system: Zinc sets only Cfg, Demul only
// Nvram, and a system without an emulator neither.
CfgNvramFolders GetEmulatorCfgNvramFolders(const ArcadeEmulatorRegistry &registry, int system)
{
    CfgNvramFolders folders;
    if (!HasArcadeSystemEmulator(registry, system))
        return folders;
    const QString exe = registry.EmulatorFile[size_t(system)];
    const auto beside = [&](const char *name) { return FolderOf(exe) + QLatin1String(name) + QLatin1Char('/'); };
    switch (system) {
    case ArcadeSystemMame:
    case ArcadeSystemHbmame: {
        // MAME's own defaults stand for lines the option file lacks.
        const MameOptionFile file(GetEmulatorIniFile(registry, system, exe));
        const auto folderOf = [&](const char *option, const char *fallback) {
            // A missing option and one without a value are treated alike. Of a list only the first
            // folder is used: "cfg;old" gives "cfg", resolved for this system.
            QString value = file.Value(option).value_or(QString());
            value = ExpandMameValue(value.isEmpty() ? QLatin1String(fallback) : value);
            return ResolveEmulatorPath(registry, value.section(QLatin1Char(';'), 0, 0), system, -1, 0);
        };
        folders.Cfg = folderOf("cfg_directory", "cfg");
        folders.Nvram = folderOf("nvram_directory", "nvram");
        break;
    }
    case ArcadeSystemSupermodel:
        folders.Cfg = beside("config");
        folders.Nvram = beside("nvram");
        break;
    // The ini path is asked for with an empty exePath to get the name with its folder; a given
    // path would yield the bare file name.
    case ArcadeSystemDemul: {
        // Demul's own ini lies beside its executable.
        const QString iniFile = ExistingFile(GetEmulatorIniFile(registry, ArcadeSystemDemul, QString()));
        if (!iniFile.isEmpty()) {
            const QString nvram = IniFile(iniFile).ReadString(QStringLiteral("files"), QStringLiteral("nvram"), QString());
            folders.Nvram = ResolveEmulatorPath(registry, nvram, system, -1, 0);
        }
        break;
    }
    case ArcadeSystemModel2:
        folders.Cfg = beside("cfg");
        folders.Nvram = beside("nvdata");
        break;
    case ArcadeSystemZinc:
        folders.Cfg = beside("cfg");
        break;
    default:
        break;
    }
    return folders;
}

// Tells only whether the system may have 7z sets at all; FindRomFile also wants SevenZipUsable
// before it looks for one.
bool ArcadeSystemAllows7z(int system)
{
    return system == ArcadeSystemMame || system == ArcadeSystemDemul || system == ArcadeSystemHbmame;
}

namespace {

// A set folder holding at least one file other than a CHD: MAME reports a set whose folder holds
// nothing (or only disks) as not found, and its archives beside the folder still count.
bool HoldsSetFiles(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // Hidden and system files count as well, but sub-folders are not entered.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    // One file that is no CHD settles it: "disk.chd" alone gives false, "disk.chd" and "a.bin"
    // give true.
    while (it.hasNext())
        if (!it.next().endsWith(QLatin1String(".chd"), Qt::CaseInsensitive))
            return true;
    return false;
}

}  // namespace

// Answers with the set's folder or its archive, so callers must be ready for both, and with empty
// text when nothing is found. The name and sub-folder become parts of a path and are refused
// unless plain.
QString FindRomFile(const ArcadeEmulatorRegistry &registry, const QString &name, int system, const QString &subFolder)
{
    if (system < 1 || system >= ArcadeSystemCount || !SafeComponent(name)
        || (!subFolder.isEmpty() && !SafeComponent(subFolder)))
        return {};
    const QString exe = registry.EmulatorFile[size_t(system)];
    const bool try7z = ArcadeSystemAllows7z(system) && registry.SevenZipUsable;
    const bool tryFolder = IsMameLikeArcadeSystem(system);
    // All forms are tried in one ROM folder before the next is opened, so a zip in the first
    // folder wins over a set folder in the second.
    for (const QString &entry : registry.RomFolderList[size_t(system)]) {
        if (entry.isEmpty())
            continue;
        const QString base = JoinSub(ResolveConfiguredPath(entry, exe, false), subFolder) + name;
        // MAME opens "<folder>/<set>/<rom>" before it looks into "<set>.zip" and "<set>.7z" of the
        // same folder (the set folder's listing takes the archives' members it lacks).
        if (tryFolder && HoldsSetFiles(base))
            return base;
        QString found = ExistingFile(base + QStringLiteral(".zip"));
        if (found.isEmpty() && try7z)
            found = ExistingFile(base + QStringLiteral(".7z"));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Looks for a single file, such as a disk, in each ROM folder in turn. A file name that is not
// plain ends the search at once, while such a game, alternative or parent folder only drops its
// own candidate.
QString FindFileInRomPaths(const ArcadeEmulatorRegistry &registry, const QString &fileName,
                           const QString &gameFolder, const QString &subFolder, int system,
                           const QString &altFolder, const QString &parentFolder)
{
    if (system < 1 || system >= ArcadeSystemCount || !SafeComponent(fileName))
        return {};
    const QString exe = registry.EmulatorFile[size_t(system)];
    for (const QString &entry : registry.RomFolderList[size_t(system)]) {
        if (entry.isEmpty())
            continue;
        const QString folder = ResolveConfiguredPath(entry, exe, false);
        const QString s = subFolder.isEmpty() || !SafeComponent(subFolder) ? folder : JoinSub(folder, subFolder);
        // For file "f" and game "g" in "roms/", the order is "roms/f", "roms/g/f", then the
        // alternative folder and the parent's. The first one that exists is taken.
        QStringList candidates{s + fileName};
        if (SafeComponent(gameFolder))
            candidates << s + gameFolder + QLatin1Char('/') + fileName;
        if (!altFolder.isEmpty() && SafeComponent(altFolder))
            candidates << s + altFolder + QLatin1Char('/') + fileName;
        // The parent's folder counts only for MAME-like systems and without a sub-folder. It is
        // left out when it equals the game's folder, which is already in the list.
        if (IsMameLikeArcadeSystem(system) && subFolder.isEmpty() && !parentFolder.isEmpty()
            && parentFolder != gameFolder && SafeComponent(parentFolder))
            candidates << folder + parentFolder + QLatin1Char('/') + fileName;
        // Names owned by the ROM sets: the exact name first, then without regard to case.
        for (const QString &candidate : candidates) {
            const QString found = ResolvePathCaseInsensitive(candidate);
            if (!found.isEmpty() && QFileInfo(found).isFile())
                return found;
        }
    }
    return {};
}

namespace {

// The last "snapshot_directory" line (MAME keeps the last of repeated options); -1 for none.
int SnapshotDirectoryLine(const MameOptionFile &file)
{
    int last = -1;
    // The second test takes a line that holds the bare name without a value. The loop runs to the
    // end so that the last match stays.
    for (int i = 0; i < file.LineCount(); ++i)
        if (MameIniLineName(file.Line(i)) == "snapshot_directory" || file.Line(i).trimmed() == "snapshot_directory")
            last = i;
    return last;
}

// `line` must come from SnapshotDirectoryLine and be 0 or more. A line without a value means
// MAME's default "snap".
QString SnapshotDirectoryValue(const MameOptionFile &file, int line)
{
    const QString value = DecodeText(MameIniLineValue(file.Line(line)));
    return value.isEmpty() ? QStringLiteral("snap") : value;
}

}   // namespace

// nullopt means that the file has no such line; a line without a value gives "snap" instead, so
// callers can tell the two apart.
std::optional<QString> ReadSnapshotDirectory(const QString &optionFile)
{
    const MameOptionFile file(optionFile);
    const int line = SnapshotDirectoryLine(file);
    if (line < 0)
        return std::nullopt;
    return SnapshotDirectoryValue(file, line);
}

std::optional<QString> ReadSnapshotDirectory(const ArcadeEmulatorRegistry &registry, int system)
{
    if (!IsMameLikeArcadeSystem(system) || !HasArcadeSystemEmulator(registry, system))
        return std::nullopt;
    // Uses the file MAME would read now and creates none.
    return ReadSnapshotDirectory(FindMameOptionFile(registry.EmulatorFile[size_t(system)], MameMainOptionFileName(system)));
}

// True also stands for "nothing to write": no MAME-like emulator, no snapshot line, or the same
// folder as before. False means that a needed change could not be saved. `file` is filled only
// once a change is needed, then on success and failure alike, so the caller can name the file.
bool WriteSnapshotDirectory(ArcadeEmulatorRegistry &registry, const QString &folder, int system, QString *file,
                            bool *notUsersOwn)
{
    if (notUsersOwn)
        *notUsersOwn = false;
    if (!IsMameLikeArcadeSystem(system) || !HasArcadeSystemEmulator(registry, system))
        return true;
    const QString exe = registry.EmulatorFile[size_t(system)];
    const QString name = MameMainOptionFileName(system);
    const QStringList folders = MameIniFolders(exe);
    const MameOptionFile read(FindMameOptionFile(folders, name));
    const int readLine = SnapshotDirectoryLine(read);
    if (readLine < 0)
        return true;
    const QString value = StripTrailingSeparator(folder.isEmpty() ? QStringLiteral("snap") : folder);
    // Both sides are compared without trailing separators, so "snap/" against "snap" causes no
    // write.
    if (StripTrailingSeparator(SnapshotDirectoryValue(read, readLine)) == value)
        return true;
    const MameOptionFileTarget change = MameOptionFileForChange(folders, name);
    // Without a target the name falls back to the wanted file, then to the one that was read, so a
    // failure can still be reported with a file name.
    if (file)
        *file = change.Target.isEmpty() ? (change.Wanted.isEmpty() ? read.FileName() : change.Wanted) : change.Target;
    if (change.Target.isEmpty()) {
        // a file the user may not change, and no copy of the user's may be written
        if (notUsersOwn)
            *notUsersOwn = change.Refused == MameChangeRefusal::NotOwn;
        return false;
    }
    // The lines MAME reads now, with the one change; a new copy is read by MAME from then on.
    MameOptionFile target(read);
    // readLine was found in `read`; it fits here because `target` starts as a copy with the same
    // lines.
    target.ReplaceLine(readLine, FormatMameIniLine("snapshot_directory", value.toUtf8()));
    if (const FileWriteResult saved = target.SaveUsersOwn(change.Target); !saved) {
        if (notUsersOwn)
            *notUsersOwn = saved.notUsersOwn;
        return false;
    }
    // The change went into another file than the one it came from. The folder listing and the
    // remembered ini folders have to be dropped first, otherwise ReadEmulatorPaths could still
    // find the old file.
    if (change.Target != change.Source) {
        InvalidateFolderListing(FolderOf(change.Target));
        ForgetMameIniFolders();
        ReadEmulatorPaths(registry, system, exe);
    }
    return true;
}

// The list name becomes part of a file name, so only a plain one is accepted. The first
// "description=" line answers; 12 is the length of that prefix. A missing file or line gives empty
// text.
QString GetSoftwareListDescription(const QString &listName, int system)
{
    if (!SafeComponent(listName))
        return {};
    RegularFile file(GamesListFolder(1, system) + listName + QStringLiteral(".zv"));
    if (!OpenOwnFile(file))
        return {};
    const QByteArray data = file.readAll();
    LineSplitter lines(data);
    QByteArrayView line;
    while (lines.Next(line))
        if (line.startsWith("description="))
            return DecodeText(line.sliced(12));
    return {};
}

QString ReadMachinesUserCustomValue(const QString &key, int system)
{
    RegularFile file(GetMachinesIniFile(1, system));
    // An empty key must be refused, since it would match a line that starts with "=".
    if (key.isEmpty() || !OpenOwnFile(file))
        return {};
    const QByteArray data = file.readAll();
    LineSplitter lines(data);
    QByteArrayView line;
    while (lines.Next(line)) {
        const qsizetype eq = line.indexOf('=');
        // Keys are compared without regard to case and the first match wins. The value runs from
        // the first "=" to the end of the line: "Key=a=b" gives "a=b".
        if (eq >= 0 && DecodeText(line.first(eq)).compare(key, Qt::CaseInsensitive) == 0)
            return DecodeText(line.sliced(eq + 1));
    }
    return {};
}

// The system's display name is the section and the media kind the key. A missing file and a
// missing key both give empty text.
QString ReadMachinesCustomGamesValue(const QString &systemDisplayName, const QString &mediaKindId, int arcadeSystem)
{
    const QString path = GetMachinesCustomGamesIniFile(arcadeSystem);
    if (!QFileInfo(path).isFile())
        return {};
    return IniFile(path).ReadString(systemDisplayName, mediaKindId, QString());
}

// Splits the stored value at its first colon: "a:b:c" gives "a" and "b:c". Without a colon the
// whole value is the second part and the first stays empty; a missing file or key leaves both
// empty.
std::pair<QString, QString> ReadSoftlistRequirement(int system, const QString &game, const QString &section)
{
    const QString path = GetSoftlistRequirementsFile(system);
    if (!QFileInfo(path).isFile())
        return {};
    const QString value = IniFile(path).ReadString(section, game, QString());
    const int colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {QString(), value};
    return {value.left(colon), value.mid(colon + 1)};
}
