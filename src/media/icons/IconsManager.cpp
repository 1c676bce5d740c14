/*
 * Finds games without an icon and icon files that no game uses, and keeps the settings, exclude
 * list and icon histories of the window that shows them. ScanMissingIcons compares the files it
 * finds with the placeholder hashes from LoadNotWorkingIconHashes and marks the matches; the
 * marked rows go through NotWorkingRows and NotWorkingTarget to ApplyNotWorkingAction, which
 * hashes the file again before it deletes or replaces it. Several functions build paths by plain
 * concatenation, so the folder strings handed in need an ending slash.
 */
#include "media/icons/IconsManager.h"

#include "core/FileServices.h"
#include "core/ArcadeSystems.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/MessageDigests.h"
#include "core/TextCodec.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListItems.h"
#include "media/preview/PictureDecode.h"
#include "platform/NaturalCompare.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrlQuery>

namespace {

QString Stem(const QString &driver)
{
    return RemoveFileExtW(driver);
}

// The ".ico" files directly in a folder (no links to folders, no recursion), with what the
// listing read of them.
QFileInfoList IcoFileInfosIn(const QString &folder, const QString &mask = QStringLiteral("*.ico"), QDir::SortFlags sort = QDir::Name)
{
    QFileInfoList files;
    QDir dir(folder);
    if (!dir.exists())
        return files;
    // A mask such as "zzz*" says nothing of the extension, so the suffix is tested as well:
    // "A.ICO" passes, "zzz.txt" does not. Hidden files are listed too.
    for (const QFileInfo &info : dir.entryInfoList({mask}, QDir::Files | QDir::Hidden, sort))
        if (info.suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0)
            files << info;
    return files;
}

QStringList IcoFilesIn(const QString &folder, const QString &mask = QStringLiteral("*.ico"))
{
    QStringList files;
    for (const QFileInfo &info : IcoFileInfosIn(folder, mask))
        files << info.absoluteFilePath();
    return files;
}

// The sub-folder of that name inside the folder (the exact name first, then without regard to
// case, as the icon lookups find it); empty when there is none or it is a link to a folder.
// The manager deletes what its scans list, so they never step through a link out of the
// icon folders.
QString RealSubfolder(const QString &folder, QString name)
{
    // The name may come with an ending slash, which the names in the listing do not carry. An
    // empty name stands for the folder itself, which is then returned as it is.
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (name.isEmpty())
        return folder;
    const FolderNames names = ListFolderNames(folder);
    if (names.Subfolders.contains(name))
        return folder + name + QLatin1Char('/');
    const QString onDisk = names.ByFoldedName.value(name.toCaseFolded());
    // The name found without regard to case must be among Subfolders as well; an entry known to
    // ByFoldedName alone gives an empty string.
    return names.Subfolders.contains(onDisk) ? folder + onDisk + QLatin1Char('/') : QString();
}

// The folders the scans of one system read: each icon folder's system sub-folder and the "icons/"
// folder inside it, leaving out any that is a link.
QStringList IconScanFolders(const QStringList &folders, int arcadeSystem)
{
    QStringList scanned;
    for (QString folder : folders) {
        folder = AppendBackslash(folder);
        const QString system = RealSubfolder(folder, IconSubfolder(arcadeSystem));
        // Without a real system sub-folder the icon folder is passed over as a whole, with the
        // "icons/" folder in it. Otherwise one folder can give two entries, such as "/a/sys/" and
        // "/a/sys/icons/".
        if (system.isEmpty())
            continue;
        scanned << system;
        if (const QString icons = RealSubfolder(system, QStringLiteral("icons")); !icons.isEmpty())
            scanned << icons;
    }
    return scanned;
}

// The folder of a file the scans found, when it is one of the folders they read.
bool InScannedFolder(const QString &path, const QStringList &scanned)
{
    // Both sides go through cleanPath, which drops an ending slash: the scanned "/a/icons/" and a
    // file's folder "/a/icons" then compare equal.
    const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    for (const QString &f : scanned)
        if (QDir::cleanPath(QFileInfo(f).absoluteFilePath()) == folder)
            return true;
    return false;
}

}   // namespace

// Maps the MD5 of each placeholder icon, in lower case, to its file name. Placeholders are the
// icon files beginning with "zzz" in each folder and in its "icons/" folder. Files with the same
// content share one key, and the last one read gives the name. A file that cannot be hashed adds
// no key.
QHash<QString, QString> LoadNotWorkingIconHashes(const QStringList &folders)
{
    QHash<QString, QString> hashes;
    QStringList seen;
    for (const QString &folder : folders)
        for (const QString &sub : {QString(), QStringLiteral("icons/")})
            for (const QString &path : IcoFilesIn(folder + sub, QStringLiteral("zzz*"))) {
                // A folder given twice lists its files twice; this saves hashing them again.
                if (seen.contains(path))
                    continue;
                seen << path;
                if (const std::optional<QString> md5 = FileMD5(path))
                    hashes.insert(md5->toLower(), QFileInfo(path).fileName());
            }
    return hashes;
}

// The tests run from cheap to costly: the record's own fields, then the lookup on disk, and the
// MD5 only for a file that was found. A game is listed when it has no file, or when its file is a
// placeholder copy, whose path then goes into FoundPath for the later actions. A stopped scan
// returns an empty list and not the part done so far, so the result alone does not tell it from a
// scan that found nothing.
QList<IconGame> ScanMissingIcons(const QList<IconGame> &games, const GameIconSources &sources,
                                 const MissingIconScanOptions &options, const QHash<QString, QString> &notWorking,
                                 const ScanProgress &progress)
{
    QList<IconGame> listed;
    // Worked out once before the loop, because it reads folder listings and is the same for each
    // game.
    const QStringList scanned = IconScanFolders(sources.Folders(), options.ArcadeSystem);
    qsizetype done = 0;
    for (const IconGame &game : games) {
        if (ScanStopped(progress, done++, games.size()))
            return {};
        if (game.ArcadeSystem != options.ArcadeSystem || !game.SoftwareList.isEmpty())
            continue;
        if (IsDeviceIconType(game.IconType) && !options.DeviceSets)
            continue;
        if (!game.Parent.isEmpty() && !options.Clones)
            continue;
        const QString found = sources.LocateInFolders(game.SetName, QString(), game.ArcadeSystem);
        IconGame item = game;
        if (found.isEmpty()) {
            // The row is a copy of the caller's record, whose flag may still be set from an
            // earlier scan.
            item.NotWorking = false;
            listed << item;
            continue;
        }
        // A placeholder copy reached through a link to a folder is left alone: its game is
        // offered for the placeholder actions, which delete and replace files.
        if (notWorking.isEmpty() || !InScannedFolder(found, scanned))
            continue;
        const std::optional<QString> md5 = FileMD5(found);
        // The keys are in lower case, hence toLower. A game whose file has any other content has
        // an icon and is not listed.
        if (md5 && notWorking.contains(md5->toLower())) {
            item.NotWorking = true;
            item.FoundPath = found;
            listed << item;
        }
    }
    std::sort(listed.begin(), listed.end(), [](const IconGame &a, const IconGame &b) {
        return a.Title.compare(b.Title, Qt::CaseInsensitive) < 0;
    });
    return listed;
}

// Tries the BIOS name, then the driver name without its extension, then the set name, and returns
// the first file found. The set name is always in the list, so a forced choice that has no file
// falls back to the game's own icon. With forceBios, a set "game1" with BIOS "bios1" is looked up
// as "bios1" and then as "game1".
QString MissingGameIconFile(const IconGame &game, const GameIconSources &sources, bool forceBios, bool forceDriver)
{
    QStringList names;
    if (forceBios && !game.Bios.isEmpty())
        names << game.Bios;
    if (forceDriver && !game.Driver.isEmpty())
        names << Stem(game.Driver);
    names << game.SetName;
    for (const QString &name : names) {
        // Names come from the games list: only plain file names become paths.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')))
            continue;
        const QString found = sources.LocateInFolders(name, game.SoftwareList, game.ArcadeSystem);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Gives the folder in which the icon lookup finds the named file. absolutePath leaves the ending
// slash off, so it is added here; when nothing is found the result is empty and not "/".
QString PlaceholderFolder(const QStringList &folders, const QString &name)
{
    const QString found = GameIconSources(folders, false, {}).LocateInFolders(name, QString(), ArcadeSystemMame);
    return found.isEmpty() ? QString() : QFileInfo(found).absolutePath() + QLatin1Char('/');
}

// Copying works on the rows picked by the user, while the other modes go through the whole list
// and ignore the selection. Picked rows are checked and taken once: {3, 3, 9} in a list of five
// rows gives {3}. Update takes each row marked NotWorking; any other mode takes only those of them
// whose DriverStatus is not 2.
QList<int> NotWorkingRows(const QList<IconGame> &missing, int mode, const QList<int> &selected)
{
    QList<int> rows;
    if (mode == NotWorkingCopy) {
        for (int i : selected)
            if (i >= 0 && i < missing.size() && !rows.contains(i))
                rows << i;
        return rows;
    }
    for (int i = 0; i < missing.size(); ++i)
        if (missing[i].NotWorking && (mode == NotWorkingUpdate || missing[i].DriverStatus != 2))
            rows << i;
    return rows;
}

// A copy that the scan found is acted on where it lies. Otherwise the target is a file in the
// first icon folder, under the system's sub-folder. An empty result means that there is no target,
// and ApplyNotWorkingAction then does nothing.
QString NotWorkingTarget(const QStringList &folders, const IconGame &game)
{
    if (!game.FoundPath.isEmpty())
        return game.FoundPath;
    const QString file = game.SetName + QStringLiteral(".ico");
    // The set name must be a single file name: "a/b" makes the file "a/b.ico", whose fileName is
    // "b.ico", so the two differ. The backslash is tested on its own, since Qt takes it for an
    // ordinary character outside Windows.
    if (folders.isEmpty() || game.SetName.isEmpty() || QFileInfo(file).fileName() != file || file.contains(QLatin1Char('\\'))
        || game.SetName == QLatin1String("..") || game.SetName == QLatin1String("."))
        return {};
    const QString sub = IconSubfolder(game.ArcadeSystem);
    // The ending slash is taken off so that the entry itself is tested; with it, the system would
    // follow a link to the folder behind it.
    if (!sub.isEmpty() && QFileInfo(folders.first() + sub.chopped(1)).isSymLink())
        return {};
    return folders.first() + sub + file;
}

// Handles one game: NotWorkingDelete removes the placeholder copy, and any other mode writes the
// bytes of the chosen placeholder to the target. The result is false when there is no target, when
// the file there is not a known placeholder, or when the file operation fails.
bool ApplyNotWorkingAction(int mode, const QStringList &folders, const IconGame &game, const PlaceholderIcon &placeholder,
                           const QHash<QString, QString> &notWorking)
{
    const QString target = NotWorkingTarget(folders, game);
    if (target.isEmpty())
        return false;
    // Only a placeholder copy is ever deleted or replaced: the user may have drawn a real icon
    // since the scan.
    const bool exists = QFileInfo::exists(target);
    if (exists) {
        const std::optional<QString> md5 = FileMD5(target);
        if (!md5 || !notWorking.contains(md5->toLower()))
            return false;
    }
    bool ok = false;
    if (mode == NotWorkingDelete) {
        // Deleting a file that is already gone counts as a failure, since nothing was removed.
        ok = exists && RemoveFileUnderLinkRule(target);
    } else {
        // Read before the folder is made, so that a missing placeholder leaves no empty folder
        // behind.
        const std::optional<QByteArray> bytes = ReadPictureBytes(placeholder.Path());
        if (!bytes)
            return false;
        ForceFileFolder(target);
        ok = WriteFileAtomically(target, *bytes, nullptr);
    }
    // Done after a failed write as well, because the folder may have been made by then and the
    // icon lookups work from folder listings.
    InvalidateFolderListing(QFileInfo(target).absolutePath() + QLatin1Char('/'));
    return ok;
}

// The values of the hash are file names, and files of different content in several folders can
// have the same name, hence the comparison without regard to case. Each name is then located once,
// so it gives at most one row, with the size and date of the file that the lookup prefers.
QList<PlaceholderFile> PlaceholderFiles(const QHash<QString, QString> &notWorking, const QStringList &folders)
{
    const GameIconSources sources(folders, false, {});
    QStringList names;
    for (const QString &name : notWorking)
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    QList<PlaceholderFile> files;
    for (const QString &name : names) {
        const QString path = sources.LocateInFolders(name, QString(), ArcadeSystemMame);
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        files << PlaceholderFile{info.fileName(), info.absolutePath() + QLatin1Char('/'), info.size(), info.lastModified()};
    }
    // QHash hands out its values in no fixed order, so without the sort the rows could change
    // places from run to run.
    std::sort(files.begin(), files.end(),
              [](const PlaceholderFile &a, const PlaceholderFile &b) { return StrCmpLogical(a.Name, b.Name) < 0; });
    return files;
}

// Filters 0 to 4 leave out the placeholder rows, 5 and 6 show nothing else, and 7 shows devices
// with or without a placeholder. A clone without any icon file thus appears under 0 and 2. Filter
// 6 has the same DriverStatus test as NotWorkingRows has outside copy and update, so it shows the
// rows which that mode takes. An unknown number shows everything.
bool MissingGameVisible(const IconGame &g, int filter)
{
    switch (filter) {
    case 0: return !g.NotWorking;
    case 1: return g.Parent.isEmpty() && !g.NotWorking;
    case 2: return !g.Parent.isEmpty() && !g.NotWorking;
    case 3: return IsBiosIconType(g.IconType) && !g.NotWorking;
    case 4: return g.Mechanical && !g.NotWorking;
    case 5: return g.NotWorking;
    case 6: return g.NotWorking && g.DriverStatus != 2;
    case 7: return IsDeviceIconType(g.IconType);
    default: return true;
    }
}

// Collects the names that the system's games can claim, then lists the icon files whose name is
// not among them. A game claims up to three names, its set, its BIOS and its driver, which are
// those that MissingGameIconFile can look up. File names are looked up in lower case, so excluded
// must hold lower-case names, as LowerCaseSet makes them.
QList<NotUsedIcon> ScanNotUsedIcons(const QList<IconGame> &games, const QStringList &folders, int arcadeSystem,
                                    const QSet<QString> &excluded, const ScanProgress &progress, qsizetype *iconFilesFound)
{
    QSet<QString> used;
    for (const IconGame &g : games) {
        if (g.ArcadeSystem != arcadeSystem)
            continue;
        used.insert(g.SetName.toLower() + QStringLiteral(".ico"));
        if (!g.Bios.isEmpty())
            used.insert(g.Bios.toLower() + QStringLiteral(".ico"));
        if (!g.Driver.isEmpty())
            used.insert(Stem(g.Driver).toLower() + QStringLiteral(".ico"));
    }
    QList<NotUsedIcon> icons;
    QSet<QString> seen;
    QFileInfoList files;
    for (const QString &folder : IconScanFolders(folders, arcadeSystem))
        files << IcoFileInfosIn(folder, QStringLiteral("*.ico"), QDir::NoSort);   // sorted by the caller
    // Counts the files as listed, before duplicates, excluded and used ones are dropped. It is set
    // ahead of the loop, so the caller has it even when the scan is stopped.
    if (iconFilesFound)
        *iconFilesFound = files.size();
    qsizetype done = 0;
    for (const QFileInfo &info : std::as_const(files)) {
        if (ScanStopped(progress, done++, files.size()))
            return {};
        const QString path = info.absoluteFilePath();
        // The same folder can be given twice; a file is still reported once.
        if (seen.contains(path))
            continue;
        seen.insert(path);
        const QString name = info.fileName();
        if (excluded.contains(name.toLower()) || name == QLatin1String("deviceset.ico") || used.contains(name.toLower()))
            continue;
        NotUsedIcon icon;
        icon.Folder = info.absolutePath() + QLatin1Char('/');
        icon.FileName = name;
        icon.ScannedName = name;
        icon.Size = info.size();
        icon.Date = info.lastModified();
        icons << icon;
    }
    return icons;
}

namespace {
const QString ManagerSection = QStringLiteral("Vexa_IconsManager");
}

// Numbers are read with the struct's initial value as the default, so such a default is changed in
// IconsManagerWindowSettings and not here. Flags default to false whatever the struct holds.
IconsManagerWindowSettings LoadIconsManagerSettings(const IniFile &ini, QStringList *outOfRange)
{
    IconsManagerWindowSettings s;
    const QString &sec = ManagerSection;
    constexpr int MaxPixels = 32767;
    const auto number = [&](const QString &key, int def, int low, int high) {
        return ReadIntegerInRange(ini, sec, key, def, low, high, outOfRange);
    };
    const auto flag = [&](const QString &key) { return ReadFlagInRange(ini, sec, key, false, outOfRange); };
    // Any text other than exactly "Maximized" counts as a normal window.
    s.Maximized = ini.ReadString(sec, QStringLiteral("WindowState"), QStringLiteral("Normal")) == QLatin1String("Maximized");
    s.Width = number(QStringLiteral("ScreenWidth"), s.Width, 1, MaxPixels);
    s.Height = number(QStringLiteral("ScreenHeight"), s.Height, 1, MaxPixels);
    // A window may sit on a screen left of or above the main one.
    s.Left = number(QStringLiteral("ScreenLeft"), s.Left, -MaxPixels, MaxPixels);
    s.Top = number(QStringLiteral("ScreenTop"), s.Top, -MaxPixels, MaxPixels);
    s.MainSplitterPos = number(QStringLiteral("MainSplitterPos"), s.MainSplitterPos, 0, MaxPixels);
    s.HistorySplitterPos = number(QStringLiteral("HistorySplitterPos"), s.HistorySplitterPos, 0, MaxPixels);
    s.SearchCloneGames = flag(QStringLiteral("SearchCloneGames"));
    s.SearchSoftlistGames = flag(QStringLiteral("SearchSoftlistGames"));
    s.SortByDateTime = flag(QStringLiteral("NotUsedIconsSortByDateTime"));
    s.MissingViewMode = number(QStringLiteral("MissingIconsViewMode"), s.MissingViewMode, 0, 2);
    s.ForceGameBiosIcons = flag(QStringLiteral("ForceGameBiosIcons"));
    s.ForceGameDriverIcons = flag(QStringLiteral("ForceGameDriverIcons"));
    // A refused value leaves the initial SearchSite in place. A bare host name has no scheme and
    // is refused too.
    const QString site = ini.ReadString(sec, QStringLiteral("SearchSite"), s.SearchSite).trimmed();
    // Only a web address: the search opens in the browser.
    if (const QUrl url(site); url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        s.SearchSite = site;
    // One key per column, from MissingListColWidth_0 on. Loading and saving both take the count
    // from the array, so a new column needs no change in either.
    for (size_t c = 0; c < s.ColumnWidths.size(); ++c)
        s.ColumnWidths[c] = number(QStringLiteral("MissingListColWidth_") + QString::number(c), s.ColumnWidths[c], 0, MaxPixels);
    return s;
}

void SaveIconsManagerSettings(IniFile &ini, const IconsManagerWindowSettings &s)
{
    const QString &sec = ManagerSection;
    // The section is written anew, so that keys which are not written any more do not linger.
    ini.EraseSection(sec);
    ini.WriteString(sec, QStringLiteral("WindowState"), s.Maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    // The size and place of a maximized window are not kept. As the section was just erased, the
    // next load finds no such keys and takes the initial values.
    if (!s.Maximized) {
        ini.WriteInteger(sec, QStringLiteral("ScreenWidth"), s.Width);
        ini.WriteInteger(sec, QStringLiteral("ScreenHeight"), s.Height);
        ini.WriteInteger(sec, QStringLiteral("ScreenLeft"), s.Left);
        ini.WriteInteger(sec, QStringLiteral("ScreenTop"), s.Top);
    }
    ini.WriteInteger(sec, QStringLiteral("MainSplitterPos"), s.MainSplitterPos);
    ini.WriteInteger(sec, QStringLiteral("HistorySplitterPos"), s.HistorySplitterPos);
    ini.WriteBool(sec, QStringLiteral("SearchCloneGames"), s.SearchCloneGames);
    ini.WriteBool(sec, QStringLiteral("SearchSoftlistGames"), s.SearchSoftlistGames);
    ini.WriteBool(sec, QStringLiteral("NotUsedIconsSortByDateTime"), s.SortByDateTime);
    ini.WriteInteger(sec, QStringLiteral("MissingIconsViewMode"), s.MissingViewMode);
    ini.WriteBool(sec, QStringLiteral("ForceGameBiosIcons"), s.ForceGameBiosIcons);
    ini.WriteBool(sec, QStringLiteral("ForceGameDriverIcons"), s.ForceGameDriverIcons);
    ini.WriteString(sec, QStringLiteral("SearchSite"), s.SearchSite);
    for (size_t c = 0; c < s.ColumnWidths.size(); ++c)
        ini.WriteInteger(sec, QStringLiteral("MissingListColWidth_") + QString::number(c), s.ColumnWidths[c]);
}

QString IconExcludeListFile() { return GetArcadeFolder() + QStringLiteral("zv_vexa_exclude.ini"); }

// The file has one name per line. Splitting at the line feed leaves the carriage return that
// SaveIconExcludeList writes, and trimmed takes it off. A file that cannot be read gives the same
// empty list as one without names.
QStringList LoadIconExcludeList()
{
    const OwnFileContent file = ReadOwnFile(IconExcludeListFile());
    if (!file.Data)
        return {};
    QStringList names;
    for (const QString &line : DecodeText(*file.Data).split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool SaveIconExcludeList(const QStringList &names)
{
    QStringList lines;
    for (const QString &n : names)
        if (!n.trimmed().isEmpty())
            lines << n.trimmed();
    // An empty list still writes one line end, which the loader skips as a blank line, so the list
    // comes back empty.
    return WriteTextFileAtomically(IconExcludeListFile(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Puts names into the form in which ScanNotUsedIcons looks them up. A blank name becomes an empty
// string, which matches no file.
QSet<QString> LowerCaseSet(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &n : names)
        set.insert(n.trimmed().toLower());
    return set;
}

QString CheckedIconRename(const QString &typed, const QString &oldName)
{
    return CheckedFileRename(typed, oldName, QStringLiteral(".ico"), true);
}

namespace {

// Refuses names that would lead out of the folder they are appended to: separators, "." and "..",
// and the colon, which marks a drive or stream on Windows. Dots inside a longer name are fine, so
// "a..b.ico" passes.
bool PlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    return true;
}

}   // namespace

// Only builds the path and creates nothing. With the first folder "/icons/", the file "game.ico"
// and the software list "list1" give "/icons/", then the system's sub-folder, then
// "list1/game.ico".
QString CreateEditIconTarget(const QStringList &folders, const QString &fileName, const QString &softwareList, int arcadeSystem)
{
    if (folders.isEmpty() || !PlainFileName(fileName) || (!softwareList.isEmpty() && !PlainFileName(softwareList)))
        return {};
    QString target = folders.first() + IconSubfolder(arcadeSystem);
    if (!softwareList.isEmpty())
        target += softwareList + QLatin1Char('/');
    return target + fileName;
}

// A file already at the target is left as it is and reported as Exists. The template is read
// before the folder is made, so a missing template leaves no empty folder behind.
CreateIconResult CreateIconFromTemplate(const QString &templatePath, const QString &target)
{
    if (QFileInfo(target).isFile())
        return CreateIconResult::Exists;
    // The blank icon is one of the program's own files, read as they are.
    const std::optional<QByteArray> bytes = ReadOwnFile(templatePath).Data;
    if (!bytes)
        return CreateIconResult::TemplateMissing;
    if (!ForceFileFolder(target))
        return CreateIconResult::Failed;
    const bool ok = WriteFileAtomically(target, *bytes, nullptr);
    InvalidateFolderListing(QFileInfo(target).absolutePath() + QLatin1Char('/'));
    return ok ? CreateIconResult::Created : CreateIconResult::Failed;
}

QString BlankIconTemplate() { return ProgramFolder + QStringLiteral("resources/blank_icon.ico"); }

// The path gets one slash before "search" whether or not the site ends in one. QUrlQuery encodes
// the text, so an ampersand in a title stays part of q and does not begin another item.
QUrl IconWebSearchUrl(const QString &site, const QString &text)
{
    QUrl url(site.endsWith(QLatin1Char('/')) ? site + QStringLiteral("search") : site + QStringLiteral("/search"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), text);
    url.setQuery(query);
    return url;
}

QString IconHistoryFolder() { return ProgramFolder + QStringLiteral("resources/icons_history/"); }

// The history is kept under the icon's name without its last extension: "a.b.ico" reads "a.b.txt".
// Blank lines are dropped, with them the empty piece behind the last line end.
QStringList LoadIconHistory(const QString &iconName)
{
    const OwnFileContent file = ReadOwnFile(IconHistoryFolder() + QFileInfo(iconName).completeBaseName() + QStringLiteral(".txt"));
    if (!file.Data)
        return {};
    QStringList lines = DecodeText(*file.Data).split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = l.trimmed();
    lines.removeAll(QString());
    return lines;
}

// Writes the whole history and does not append, so the caller passes the old lines along with the
// new. After a rename, oldName names the former file to clear away; that comes before the write,
// so the write has the last word when both names are the same.
bool SaveIconHistory(const QString &iconName, const QStringList &lines, const QString &oldName)
{
    if (!oldName.isEmpty())
        RemoveEmptiedFile(IconHistoryFolder() + QFileInfo(oldName).completeBaseName() + QStringLiteral(".txt"));
    return WriteTextFileAtomically(IconHistoryFolder() + QFileInfo(iconName).completeBaseName() + QStringLiteral(".txt"),
                                   lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString IconHistoryLine(const QString &action)
{
    // Both values go in through a single arg call, so a "%1" inside the action text stays as it
    // is.
    return QStringLiteral("%1 - %2").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), action);
}

QString NotUsedIconsListText(const QList<NotUsedIcon> &icons, const QString &systemTitle)
{
    QString text = QStringLiteral("----------> Not Used Vexa_ Icons <----------\r\n");
    // Without icons the text is the title line alone.
    if (!icons.isEmpty())
        text += QStringLiteral("\r\n-> ") + systemTitle + QStringLiteral("\r\n   Total files: ") + QString::number(icons.size())
            + QStringLiteral("\r\n");
    for (const NotUsedIcon &i : icons)
        text += QStringLiteral("    ") + i.Path() + QStringLiteral("\r\n");
    return text;
}

QString MissingIconsListText(const QList<IconGame> &games, const QString &systemTitle)
{
    QString text = QStringLiteral("----------> Missing Vexa_ Icons <----------\r\n");
    text += QStringLiteral("  -> System: ") + systemTitle + QStringLiteral("     Total Games: ") + QString::number(games.size())
        + QStringLiteral("\r\n");
    text += QString::asprintf("%16s %16s %16s %13s %7s %s\r\n", "[Name]", "[Clone of]", "[Bios]", "[Driver Stat]", "[Mechncl]",
                              "[Title]");
    // A negative width pads on the right: "pacman" gets ten spaces to fill 16, while a longer name
    // is not cut and pushes the rest of its row along. The title goes in last, so no later arg
    // call can take a percent sign and digit in it for a place marker.
    for (const IconGame &g : games)
        text += QStringLiteral("%1 %2 %3 %4 %5 %6\r\n")
                    .arg(g.SetName, -16)
                    .arg(g.Parent, -16)
                    .arg(g.Bios, -16)
                    .arg(DriverStatusWord(g.DriverStatus), -13)
                    .arg(g.Mechanical ? QStringLiteral("Yes") : QString(), 7)
                    .arg(g.Title);
    return text;
}
