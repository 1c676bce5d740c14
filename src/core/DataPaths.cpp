/*
 * Builds paths by plain concatenation onto the global ProgramFolder, which is read anew on each
 * call, so it has to be set beforehand and end with a separator. File names that belong to one
 * arcade system start with the key from Lower, so a change to those keys would detach existing
 * files. The path builders neither create folders nor look at the disk. The readers at the end put
 * these paths to use: they open the multicart and games-list files and parse them line by line.
 */
#include "core/DataPaths.h"

#include "core/TextLines.h"
#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/SafeName.h"
#include "core/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString Lower(int arcadeSystem) { return ArcadeSystemKey(arcadeSystem, true); }

// Kind 0 ignores the system, so the second 0 is only a filler.
QString ArcadeGamesFolder() { return GamesListFolder(0, 0); }

bool FileExists(const QString &path)
{
    // A folder that happens to bear the file's name does not count as the file.
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// The file's lines, CR LF or LF, decoded by the program's text rule.
bool ReadLines(const QString &path, QStringList &lines)
{
    RegularFile file(path);
    // On failure the caller's list is left as it was, so it has to be empty beforehand if
    // emptiness is to mean "nothing read".
    if (!OpenOwnFile(file))
        return false;
    lines = SplitTextLines(DecodeText(file.readAll()));
    return true;
}

}   // namespace

QString GetArcadeFolder() { return ProgramFolder + QStringLiteral("arcade/"); }
QString GetConsoleComputerFolder() { return ProgramFolder + QStringLiteral("console_computer/"); }
QString GetIniFilesFolder() { return ProgramFolder + QStringLiteral("ini_files/"); }
QString GetFavoritesFolder() { return ProgramFolder + QStringLiteral("favorites/"); }
QString GetDatafileFolder() { return GetArcadeFolder() + QStringLiteral("db_xml/"); }
QString GetCmdlineFolder() { return ProgramFolder + QStringLiteral("cmdline/"); }

QString GetCustomParamsFolder(int arcadeSystem)
{
    return GetArcadeFolder() + QStringLiteral("custom_params/") + Lower(arcadeSystem) + QLatin1Char('/');
}

QString GamesListFolder(int kind, int arcadeSystem)
{
    // Only kind 1 looks at arcadeSystem. With ProgramFolder "/p/", kind 2 gives
    // "/p/console_computer/games/".
    switch (kind) {
    case 0: return GetArcadeFolder() + QStringLiteral("games/");
    case 1: return GetArcadeFolder() + Lower(arcadeSystem) + QStringLiteral("_softwarelist_games/");
    case 2: return GetConsoleComputerFolder() + QStringLiteral("games/");
    case 3: return GetConsoleComputerFolder() + QStringLiteral("games_extra_data/");
    default: return {};
    }
}

QString GetMainIniFile() { return ProgramFolder + QStringLiteral("Zorvane.ini"); }
QString GetExtrasIniFile() { return ProgramFolder + QStringLiteral("zv_extras.ini"); }

QString GetVideoPreviewIniFile(bool defaultTwin)
{
    return GetIniFilesFolder() + (defaultTwin ? QStringLiteral("videopreview[default].ini")
                                              : QStringLiteral("videopreview.ini"));
}

QString GetCustomFontIniFile(bool night, bool bareName)
{
    const QString name = night ? QStringLiteral("sysgamecustomfont_nightmode.ini")
                               : QStringLiteral("sysgamecustomfont.ini");
    // The bare name is for callers that join it to a folder of their own.
    return bareName ? name : GetIniFilesFolder() + name;
}

QString GetFavoritesFile(const QString &profileFileName) { return GetFavoritesFolder() + profileFileName; }

// The comparison is case-sensitive: "Favorites.txt" is not taken for the default file.
bool IsDefaultFavoritesFile(const QString &name) { return name == QLatin1String("favorites.txt"); }

QString GetSpecialListFile() { return GetIniFilesFolder() + QStringLiteral("special.txt"); }
QString GetEmulatorsIniFile() { return GetArcadeFolder() + QStringLiteral("emulators.ini"); }
QString GetArcadeImageFoldersIniFile() { return GetArcadeFolder() + QStringLiteral("sysimagefolders_arcade.ini"); }
QString GetScreenshotLayoutsIniFile() { return GetIniFilesFolder() + QStringLiteral("screenshot_layouts.ini"); }
QString GetImageCategoryIniFile() { return GetIniFilesFolder() + QStringLiteral("image_category.ini"); }
QString GetLightModeIniFile() { return GetIniFilesFolder() + QStringLiteral("lightmode.ini"); }
QString GetGamesFiltersIniFile() { return GetIniFilesFolder() + QStringLiteral("games_filters.ini"); }
QString GetSplashIniFile() { return GetIniFilesFolder() + QStringLiteral("splash.ini"); }

QString GetColumnsProfileFile(int which)
{
    switch (which) {
    case 0: return GetIniFilesFolder() + QStringLiteral("columns_profile.ini");
    case 1: return GetIniFilesFolder() + QStringLiteral("columns_softlist_profile.ini");
    default: return {};
    }
}

QString GetControlTypeIniFile(int arcadeSystem)
{
    return GetArcadeFolder() + QStringLiteral("filters/") + Lower(arcadeSystem) + QStringLiteral("_control_type.ini");
}

QString GetSamplesListFile(int arcadeSystem)
{
    return ArcadeGamesFolder() + GetEmulatorListFileName(arcadeSystem, ListKindSamples);
}

QString GetDeviceSetsIniFile(int arcadeSystem) { return ArcadeGamesFolder() + Lower(arcadeSystem) + QStringLiteral("_devicesets.ini"); }
QString GetBiosSetsIniFile(int arcadeSystem) { return ArcadeGamesFolder() + Lower(arcadeSystem) + QStringLiteral("_biossets.ini"); }
QString GetRamSizeIniFile(int arcadeSystem) { return ArcadeGamesFolder() + Lower(arcadeSystem) + QStringLiteral("_ramsize.ini"); }

QString GetListSlotsFile(int arcadeSystem, bool withFolder)
{
    const QString name = Lower(arcadeSystem) + QStringLiteral("_listslots.txt");
    return withFolder ? ArcadeGamesFolder() + name : name;
}

QString GetListMediaFile(int arcadeSystem, bool withFolder)
{
    const QString name = Lower(arcadeSystem) + QStringLiteral("_listmedia.txt");
    return withFolder ? ArcadeGamesFolder() + name : name;
}

QString GetMainCpuIniFile(int arcadeSystem) { return ArcadeGamesFolder() + Lower(arcadeSystem) + QStringLiteral("_maincpu.ini"); }
QString GetMemcardSupportIniFile(int arcadeSystem) { return ArcadeGamesFolder() + Lower(arcadeSystem) + QStringLiteral("_memcard_support.ini"); }
QString GetMachineMediaFile(int arcadeSystem) { return ArcadeGamesFolder() + Lower(arcadeSystem) + QStringLiteral("_machine_media.txt"); }

QString GetMemcardLastUsedFile(int arcadeSystem, const QString &machine)
{
    // The machine name becomes part of a path, so a name IsSafeName refuses gives an empty result.
    // Callers have to test for that before opening or writing.
    if (!IsSafeName(machine))
        return {};
    return GetArcadeFolder() + QStringLiteral("memcard_lastused/") + Lower(arcadeSystem) + QLatin1Char('/') + machine
           + QStringLiteral(".ini");
}

QString GetCrc32CollisionFile(int arcadeSystem)
{
    return ArcadeGamesFolder() + GetEmulatorListFileName(arcadeSystem, ListKindCrc32Collision);
}

QString GetArcadePlayedGamesFile(int arcadeSystem)
{
    return GetArcadeFolder() + QStringLiteral("played_games/") + Lower(arcadeSystem) + QStringLiteral(".txt");
}

QString GetMultiSlotMachinesFile(int arcadeSystem)
{
    return GetArcadeFolder() + Lower(arcadeSystem) + QStringLiteral("_multislot_machines.txt");
}

QString GetMulticartIniFile(int arcadeSystem, const QString &name, bool withFolder)
{
    // The check comes before the name is built in, and an empty result means refusal even when
    // only the bare file name was asked for.
    if (!IsSafeName(name))
        return {};
    const QString file = Lower(arcadeSystem) + QStringLiteral("_multicart_") + name + QStringLiteral(".ini");
    return withFolder ? ArcadeGamesFolder() + file : file;
}

QString GetMachinesIniFile(int which, int arcadeSystem)
{
    switch (which) {
    case 0: return ArcadeGamesFolder() + Lower(arcadeSystem) + QStringLiteral("_machines.ini");
    case 1: return GetArcadeFolder() + Lower(arcadeSystem) + QStringLiteral("_machines_usercustom.ini");
    default: return {};
    }
}

QString GetMachinesCustomGamesIniFile(int arcadeSystem)
{
    return GetConsoleComputerFolder() + Lower(arcadeSystem) + QStringLiteral("_machines_customgames.ini");
}

QString GetSoftlistExcludeFile(int arcadeSystem) { return GetArcadeFolder() + Lower(arcadeSystem) + QStringLiteral("_softlist_exclude.txt"); }

QString GetSoftlistRequirementsFile(int arcadeSystem)
{
    return ArcadeGamesFolder() + GetEmulatorListFileName(arcadeSystem, ListKindSoftlistReq);
}

QString GetSystemsSoftwareListIniFile(int arcadeSystem)
{
    return GetConsoleComputerFolder() + Lower(arcadeSystem) + QStringLiteral("_systems_softwarelist.ini");
}

QString GetMachinesExcludeFile(int arcadeSystem) { return GetArcadeFolder() + Lower(arcadeSystem) + QStringLiteral("_machines_exclude.txt"); }

QString GetEmulatorListFileName(int arcadeSystem, int kind, const QString &softwareList)
{
    // Indexed by GamesListFileKind, so the order here and the enum's values have to change
    // together. The two empty entries hold places 7 and 8, which keeps 9 and 10 on their endings.
    static constexpr const char *endings[] = {".zv", ".zvrom", ".zvstatus", ".miss", ".zvsamples", ".zvsoftlist",
                                              ".zvsoftlistreq", "", "", "_crc32collision.txt", "_romsnodump.txt"};
    // A software list's name replaces the system key only for a MAME-like system; for others it is
    // ignored. With no such name and a system outside 1..ArcadeSystemCount-1 the stem stays empty,
    // so system 0 with kind 0 gives just ".zv".
    QString stem;
    if (IsMameLikeArcadeSystem(arcadeSystem) && !softwareList.isEmpty())
        stem = softwareList;
    else if (arcadeSystem >= 1 && arcadeSystem < ArcadeSystemCount)
        stem = Lower(arcadeSystem);
    // A kind outside the table adds nothing and so gives the stem alone, as 7 and 8 do.
    if (kind >= 0 && kind < int(std::size(endings)))
        stem += QLatin1String(endings[kind]);
    return stem;
}

QString JoinFolderAndName(const QString &name, const QString &folder)
{
    // The name comes first in the parameters but last in the result: name "n" and folder "f" give
    // "f/n". The separator is added without looking at the folder's end, so pass a folder that has
    // none.
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

QString AppendBackslash(const QString &folder)
{
    // An empty folder stays empty, because a lone "/" would turn a relative path into one from the
    // root. A trailing backslash counts as a separator too.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

bool LoadMulticartList(MulticartLists &lists, int arcadeSystem, const QString &name, int slot)
{
    const QString path = GetMulticartIniFile(arcadeSystem, name, true);
    // A refused name and a missing file both end here, with the lists untouched.
    if (path.isEmpty() || !FileExists(path))
        return false;
    // Systems 1 and 5 have two places each: system 1 uses 0 and 1, system 5 uses slot + 2, so its
    // slot 1 lands in place 3. Any other system or slot keeps -1: nothing is stored, yet the
    // result is still true because the file exists.
    int target = -1;
    if (arcadeSystem == 1 && (slot == 0 || slot == 1))
        target = slot;
    else if (arcadeSystem == 5 && (slot == 0 || slot == 1))
        target = slot + 2;
    if (target >= 0) {
        QStringList lines;
        ReadLines(path, lines);
        QHash<QString, QString> list;
        for (const QString &line : std::as_const(lines)) {
            // "name=value" or, as list creation writes it, the name alone.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Only the first "=" splits, so "a=b=c" gives the key "a" and the value "b=c". A name
            // alone is trimmed, which makes a line of blanks empty and lets the next test drop it;
            // a line that starts with "=" has no name and is dropped as well.
            const QString key = eq < 0 ? line.trimmed() : line.left(eq);
            if (eq != 0 && !key.isEmpty() && !list.contains(key))
                list.insert(key, eq < 0 ? QString() : line.mid(eq + 1));   // the first entry of a name wins
        }
        // The finished list replaces the former one whole, so loading again leaves no entries of
        // the earlier file behind.
        lists.Slots[target] = std::move(list);
    }
    return true;
}

bool LoadMulticartLists(MulticartLists &lists, int arcadeSystem)
{
    // Both loads run before the results are combined; written as one && expression, a missing
    // "neogeo" file would keep "stv" from being loaded.
    const bool neogeo = LoadMulticartList(lists, arcadeSystem, QStringLiteral("neogeo"), 0);
    const bool stv = LoadMulticartList(lists, arcadeSystem, QStringLiteral("stv"), 1);
    return neogeo && stv;
}

QString GetGamesListVersion(int arcadeSystem)
{
    RegularFile file(GamesListFolder(0, arcadeSystem) + GetEmulatorListFileName(arcadeSystem, 0));
    if (!OpenOwnFile(file))
        return QStringLiteral("-");
    // "[info_file]" leads the file; its keys end at the next section head.
    bool inInfo = false;
    // The two limits bound the work on a large or malformed file: at most 64 reads of up to 4096
    // bytes. A longer line arrives in pieces, and each piece counts as a line.
    for (int lines = 0; lines < 64 && !file.atEnd(); ++lines) {
        const QByteArray line = file.readLine(4096).trimmed();
        // Sections before "[info_file]" are passed over; the first head after it ends the search.
        // The head is matched in any case, the key "version=" only in lower case.
        if (line.startsWith('[')) {
            if (inInfo)
                break;
            inInfo = line.compare("[info_file]", Qt::CaseInsensitive) == 0;
        } else if (inInfo && line.startsWith("version=")) {
            // The 8 is the length of "version=", so "version=0.9" gives "0.9". A key with nothing
            // behind it reports "-" like a missing one.
            const QString version = DecodeText(line.mid(8)).trimmed();
            return version.isEmpty() ? QStringLiteral("-") : version;
        }
    }
    return QStringLiteral("-");
}
