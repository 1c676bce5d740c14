/*
 * Finds the files on disk that belong to one game and describes them for the delete, copy and move
 * tools. ListGameFiles, ListConsoleGameFile and ListGameSettingsFiles build the rows, starting
 * from FileRow, which reads size, folder and link from the path; the listing function then adds
 * what it alone knows, such as merged, parent or shared. The caption, tag, path, detail and icon
 * functions work from a finished row and hold no state between calls. SharedWith is the field that
 * ties the halves together: the listing sets it for a parent's file and the caption turns it into
 * a note. Names taken from game records must pass IsSafeName before they become part of a path.
 */
#include "gamefiles/GameFiles.h"

#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLines.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/DosDateTime.h"
#include "core/FileServices.h"
#include "core/SafeName.h"
#include "core/TextHelpers.h"
#include "core/uCommonCustom.h"
#include "core/UserMessages.h"
#include "gamefiles/ArchiveListing.h"
#include "gamefiles/ArchiveOpening.h"
#include "gamefiles/RomAudit.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Indexed by media kind less one: kind 1 is "Cartridge", kind 6 "Video Game Music".
// GetGameFileTypeCaption checks the range 1 to 6 first, so a new entry needs that bound changed
// too.
constexpr const char *MediaCaptions[] = {"Cartridge", "Disc Image", "Floppy Disk", "Cassette Tape", "Hard Disk Drive",
                                         "Video Game Music"};

// The size of a file, or of every file inside a set kept as a folder (links not followed).
qint64 PathSize(const QFileInfo &info)
{
    // isDir follows links, so a set that is a link to a folder is measured by the files in the
    // target folder, which are what a copy would take.
    if (!info.isDir())
        return info.size();
    qint64 total = 0;
    // Hidden files count, links inside the folder do not. This matches CopyFolderChecked, which
    // also passes over links.
    QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// The flags that depend on the game (Merged, Parent, SharedWith, Console, MediaKind, ChdVersion)
// keep their defaults here and are the caller's to set. For a folder this walks the whole tree to
// get the size.
GameFileRow FileRow(int fileClass, int kind, const QString &path)
{
    GameFileRow row;
    row.Class = fileClass;
    row.Kind = kind;
    row.Path = path;
    const QFileInfo info(path);
    row.Size = PathSize(info);
    // True for a link to a folder as well; a filled LinkTarget is what tells the two apart.
    row.Folder = info.isDir();
    if (info.isSymLink())
        row.LinkTarget = info.symLinkTarget();
    return row;
}

// Whether a found file lies in a set's folder (ROM folder/set/file).
bool InSetFolder(const QString &path, const QString &set)
{
    // Looks at the immediate folder only: for set "puckman", roms/puckman/a.chd matches and
    // roms/puckman/sub/a.chd does not.
    return !set.isEmpty() && QFileInfo(path).dir().dirName().compare(set, Qt::CaseInsensitive) == 0;
}

// Every file of an NVRAM sub-folder, sorted; none when the folder is a link.
// The files of the folder; what is in it and no file (a named pipe, a socket, a device) goes to
// leftOut when given.
QStringList SubFolderFiles(const QString &folder, QList<RomFolderFiles::RefusedFile> *leftOut)
{
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink())
        return {};
    QStringList out;
    const QDir dir(folder);
    // QDir::System is what brings named pipes, sockets and devices into the list, so that they can
    // be reported instead of silently missing.
    for (const QString &name : dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isFile())
            out << path;
        else if (const QString reason = NotRegularFileReason(path); leftOut && !reason.isEmpty())
            leftOut->append({path, reason});
    }
    return out;
}

}   // namespace

int GetSettingsFileKindByName(const QString &path)
{
    // The order of the tests decides names that fit several: "eeprom.nv" is Nvram because the
    // extension is tested first, and "sram_eeprom" is Eeprom. A name that fits none counts as
    // Nvram.
    const QString name = QFileInfo(path).fileName().toLower();
    if (name.endsWith(QLatin1String(".nv")))
        return GameSettingsFileKind::Nvram;
    if (name.contains(QLatin1String("eeprom")))
        return GameSettingsFileKind::Eeprom;
    // "saveram" does not contain "sram", hence its own test.
    if (name.contains(QLatin1String("sram")) || name.contains(QLatin1String("saveram")))
        return GameSettingsFileKind::Sram;
    if (name.contains(QLatin1String("flash")))
        return GameSettingsFileKind::Flash;
    return GameSettingsFileKind::Nvram;
}

// The meaning of kind depends on fileClass: it is ignored for an archive, a ROM entry kind for a
// CHD and a GameSettingsFileKind otherwise. The console flag and mediaKind matter for archives
// alone.
QString GetGameFileTypeCaption(int arcadeSystem, int fileClass, int mediaKind, bool console, int kind)
{
    const bool mameLike = IsMameLikeArcadeSystem(arcadeSystem);
    const bool model2 = arcadeSystem == ArcadeSystemModel2;
    const bool demul = arcadeSystem == ArcadeSystemDemul;
    if (fileClass == GameFileClass::Archive) {
        // ListConsoleGameFile stores -1 for an unknown medium; the range check turns that into an
        // empty caption and keeps the index inside the table.
        if (console)
            return mediaKind >= 1 && mediaKind <= 6 ? QStringLiteral("  ") + QLatin1String(MediaCaptions[mediaKind - 1])
                                                    : QString();
        const bool allows7z = arcadeSystem == ArcadeSystemMame || arcadeSystem == ArcadeSystemDemul
                              || arcadeSystem == ArcadeSystemHbmame;
        return allows7z ? QStringLiteral("  Game ROMs [.zip / .7z]") : QStringLiteral("  Game ROMs [.zip]");
    }
    if (fileClass == GameFileClass::Chd) {
        static const char *const media[] = {"Hard Drive", "Disc", "Compact Flash Card", "Video Tape"};
        // Entry kinds come in groups of three from 12: 12 to 14 give 0, 15 to 17 give 1, and so
        // on. Kind 16 gives (16 - 12) / 3 = 1, "Disc". The clamp keeps other kinds inside the
        // table. GameFileIconIndex uses the same formula, so change both together.
        const int group = std::clamp((kind - 12) / 3, 0, 3);
        return QStringLiteral("  Compressed Hunks of Data: ") + QLatin1String(media[group]) + QStringLiteral(" [.chd]");
    }
    switch (kind) {
    case GameSettingsFileKind::Config:
        return model2 ? QStringLiteral("  Input File [.input]") : QStringLiteral("  Config File [.cfg]");
    case GameSettingsFileKind::Nvram:
        // The same extension ListGameSettingsFiles looks for on this system.
        if (model2)
            return QStringLiteral("  Non-Volatile Data [.dat]");
        return QStringLiteral("  Non-Volatile RAM")
               + (mameLike ? QStringLiteral(" [NVRAM]")
                           : arcadeSystem == ArcadeSystemSupermodel || demul ? QStringLiteral(" [.nv]") : QString());
    case GameSettingsFileKind::Eeprom:
        return QStringLiteral("  Electrically Erasable Programmable Read-Only Memory")
               + (mameLike ? QStringLiteral(" [EEPROM]") : demul ? QStringLiteral(" [.eeprom]") : QString());
    case GameSettingsFileKind::Sram:
        return QStringLiteral("  Static Random Access Memory")
               + (mameLike ? QStringLiteral(" [SRAM]") : demul ? QStringLiteral(" [.sram]") : QString());
    // Takes Flash and also a kind outside the known ones.
    default:
        return QStringLiteral("  Non-Volative Memory Storage")
               + (mameLike ? QStringLiteral(" [FLASH]") : demul ? QStringLiteral(" [.flash]") : QString());
    }
}

QString SharedGameFileNote(const GameFileRow &row)
{
    return IsSharedGameFile(row) ? QStringLiteral("  [needed by ") + row.SharedWith + QStringLiteral(" and its clones]")
                                 : QString();
}

QString GameFileRowCaption(int arcadeSystem, const GameFileRow &row)
{
    QString caption;
    // The folder wording replaces the type caption for arcade sets only; a console row keeps its
    // media caption even when its path is a folder.
    if (row.Folder && !row.Console && row.Class == GameFileClass::Archive)
        caption = row.LinkTarget.isEmpty() ? QStringLiteral("  Game ROMs [folder]")
                                           : QStringLiteral("  Game ROMs [folder, symbolic link]");
    else
        caption = GetGameFileTypeCaption(arcadeSystem, row.Class, row.MediaKind, row.Console, row.Kind);
    return caption + SharedGameFileNote(row);
}

QString LinkedSetNote(const GameFileRow &row, bool deleting)
{
    if (row.LinkTarget.isEmpty())
        return {};
    const QString link = QDir::toNativeSeparators(row.Path), target = QDir::toNativeSeparators(row.LinkTarget);
    // The promises made here mirror DeleteGameFile and MoveGameFile: the first removes a link as a
    // link, the second copies a linked folder's files before removing the link. A change there
    // needs new wording here.
    return QStringLiteral("    ") + link + QStringLiteral(" is a link to ") + target
           + (deleting ? QStringLiteral(": deleting it removes the link only, the files in ")
                       : QStringLiteral(": its files are copied to the destination, then the link is removed; the files in "))
           + target + QStringLiteral(" stay.");
}

QString GameFileRowTag(const GameFileRow &row, int iconType)
{
    if (row.Class == GameFileClass::Archive)
        return row.Merged ? QStringLiteral("Merged Set") : QString();
    if (row.Class != GameFileClass::Chd)
        return {};
    QString tag;
    // When the game itself is a BIOS or a device, its disks do not get that word as a tag;
    // "Parent" can still appear.
    if (!IsBiosIconType(iconType) && !IsDeviceIconType(iconType)) {
        if (IsDeviceDiskEntry(row.Kind))
            tag = QStringLiteral("Device");
        else if (IsBiosDiskEntry(row.Kind))
            tag = QStringLiteral("Bios");
    }
    if (row.Parent)
        tag = tag.isEmpty() ? QStringLiteral("Parent") : QStringLiteral("Parent ") + tag;
    return tag;
}

// The archive row comes first, then the CHDs in the order of the game's ROM records. An empty
// result can mean a console game, an unsafe name or simply nothing found.
std::vector<GameFileRow> ListGameFiles(const TEasyGameInfo &game, AuditFiles &files)
{
    std::vector<GameFileRow> rows;
    if (game.GameKind != 0 || !IsSafeName(game.SetName) || (!game.SoftwareList.isEmpty() && !IsSafeName(game.SoftwareList)))
        return rows;
    // An unsafe parent name does not reject the game; it is treated as no clone, so that name
    // never reaches a search below.
    const bool clone = !game.CloneOf.isEmpty() && IsSafeName(game.CloneOf);
    QString archive = files.FindRomFile(game.SetName, game.SoftwareList);
    bool merged = false;
    // The parent's archive stands in only when the clone has none of its own, the emulator is
    // MAME-like, the game is not marked as missing ROMs and its Merged value is not zero. Dropping
    // a condition would offer the parent's file for clones that do not depend on it this way.
    if (archive.isEmpty() && clone && IsMameLikeArcadeSystem(game.ArcadeSystem) && !IsMissingRomsStatus(game.Availability)
        && game.Merged != 0) {
        archive = files.FindRomFile(game.CloneOf, game.SoftwareList);
        merged = !archive.isEmpty();
    }
    // Two records can resolve to one file; the first gives the row and later ones are skipped, so
    // a tool does not act on the same path twice.
    QSet<QString> seen;
    if (!archive.isEmpty()) {
        GameFileRow row = FileRow(GameFileClass::Archive, 0, archive);
        row.Merged = merged;
        if (merged)
            row.SharedWith = game.CloneOf;
        rows.push_back(row);
        seen.insert(archive);
    }
    if (game.HasChd != 1 || game.DiskCount == 0)
        return rows;
    game.RomList.ForEach([&](QByteArrayView line) {
        // The length test must come first, as line[2] would otherwise read past a short line.
        if (line.size() < 3 || line[2] != '1')
            return true;
        const RomRecordFields f = ParseRomRecordLine(line, clone);
        // A record without a hash gives no row. The parent's disk name is checked as well because
        // it is passed to the search too.
        if (f.Hash.isEmpty() || !IsSafeName(f.Name) || (!f.ParentName.isEmpty() && !IsSafeName(f.ParentName)))
            return true;
        const QString path = files.FindChdFile(f.Name, game.SoftwareList, game.SetName, clone ? game.CloneOf : QString(),
                                               f.ParentName);
        if (path.isEmpty() || seen.contains(path))
            return true;
        seen.insert(path);
        GameFileRow row = FileRow(GameFileClass::Chd, f.Kind, path);
        int version = 0;
        QString hash;
        // No expected hash is passed, so Match and Mismatch both just mean that the header could
        // be read. Other results store version 0, which GameFileRowDetailText shows as an invalid
        // header.
        const ChdHeaderResult header = ReadChdHeader(path, QString(), version, hash);
        row.ChdVersion = header == ChdHeaderResult::Match || header == ChdHeaderResult::Mismatch ? version : 0;
        // Found under the parent's disk name, or in the parent's folder: the parent's file.
        const bool parentFolder = clone && InSetFolder(path, game.CloneOf);
        // The folder test is needed beside the name test because a clone and its parent can use
        // the same disk name; then only the folder shows whose file it is.
        row.Parent = clone && (QFileInfo(path).fileName().compare(f.Name, Qt::CaseInsensitive) != 0 || parentFolder);
        if (row.Parent)
            row.SharedWith = game.CloneOf;
        rows.push_back(row);
        return true;
    });
    return rows;
}

std::vector<int> GamesLosingFiles(const std::vector<TEasyGameInfo> &items, const TEasyGameInfo &game,
                                  const QStringList &otherSets)
{
    // Names are lowered on both sides, so "Puckman" in a record matches "puckman" here. The game's
    // own set is in from the start, so its own entry is reported too.
    QSet<QString> sets{game.SetName.toLower()};
    for (const QString &set : otherSets)
        sets.insert(set.toLower());
    // The empty check matters: an empty entry in otherSets would otherwise match each game that
    // has no parent or no BIOS.
    auto touched = [&sets](const QString &name) { return !name.isEmpty() && sets.contains(name.toLower()); };
    std::vector<int> out;
    for (int i = 0; i < int(items.size()); ++i) {
        const TEasyGameInfo &g = items[size_t(i)];
        // A set name identifies a game only within one emulator and software list; the same name
        // elsewhere is a different game and keeps its files.
        if (g.GameKind != 0 || g.ArcadeSystem != game.ArcadeSystem
            || g.SoftwareList.compare(game.SoftwareList, Qt::CaseInsensitive) != 0)
            continue;
        // Parent and BIOS are compared directly, without following chains: a game is found through
        // the names in its own record.
        if (touched(g.SetName) || touched(g.CloneOf) || touched(g.BiosName))
            out.push_back(i);
    }
    return out;
}

std::vector<GameFileRow> ListConsoleGameFile(const TEasyGameInfo &game, const QString &foundPath)
{
    if (game.GameKind == 0 || foundPath.isEmpty())
        return {};
    GameFileRow row = FileRow(GameFileClass::Archive, 0, foundPath);
    row.Console = true;
    // Storing -1 for an invalid medium leads to an empty caption and icon 0 later on.
    row.MediaKind = IsMediaKind(game.MediaKind) ? game.MediaKind : -1;
    return {row};
}

QString GameFileRowPathText(const GameFileRow &row, const QString &tag, int width)
{
    const QString prefix = tag.isEmpty() || row.Console ? QString() : u'[' + tag + QStringLiteral("] ");
    // With width 40 and tag "Bios" the prefix "[Bios] " takes 7 characters and leaves 33 for the
    // path; a longer path is shortened to 29 so that ".../" still fits. A prefix wider than the
    // column leaves 0, not a negative length, and the text then overruns the width.
    const int room = std::max<int>(0, width - int(prefix.size()));
    // ".../" goes in place of the cut characters, so the column keeps its width.
    const QString path = row.Path.size() <= room ? row.Path : ShortenPath(row.Path, std::max(0, room - 4));
    return prefix + path.leftJustified(room);
}

QString GameFileRowDetailText(const GameFileRow &row)
{
    QString text = QStringLiteral("Size: ") + FormatByteSize(0, false, double(row.Size)) + QStringLiteral("  Date Modified: ")
                   + GameFileDateText(row.Path);
    if (row.Class == GameFileClass::Chd && !row.Console)
        text += row.ChdVersion > 0 ? QStringLiteral("  [Header v%1]").arg(row.ChdVersion) : QStringLiteral("  [Invalid Header]");
    if (!row.LinkTarget.isEmpty())
        text += QStringLiteral("  [link to ") + row.LinkTarget + u']';
    return text;
}

QString GameFileDateText(const QString &path)
{
    const QFileInfo info(path);
    // A set's folder has a date too (its own, or that of the folder a link points to).
    return FormatFileDate(info.isDir() ? DateTimeToFileDate(info.lastModified()) : GetFileAgeW(path), 1, 0);
}

// The numbers are positions in GameFileTypeIconFiles: 0 archive, 1 to 3 CHD media, 4 to 8
// settings, from 9 the console media. Reordering that list without this function shows wrong
// icons.
int GameFileIconIndex(const GameFileRow &row)
{
    // Tested before the class, because console rows carry the Archive class. Media kind 1 gives 8
    // + 1 = 9, the first media icon.
    if (row.Console)
        return IsMediaKind(row.MediaKind) ? 8 + row.MediaKind : 0;
    if (row.Class == GameFileClass::Archive)
        return 0;
    if (row.Class == GameFileClass::Chd) {
        // Hard drive, disc, memory card, video tape.
        constexpr int positions[] = {1, 2, 3, 15};
        // Kind 21 gives group 3 and so position 15. The video tape icon follows the media icons at
        // 9 + MediaKindCount, so 15 is right as long as that count is 6.
        return positions[std::clamp((row.Kind - 12) / 3, 0, 3)];
    }
    // Config (0) takes the settings icon at 4; Nvram to Flash (1 to 4) take 5 to 8.
    return 4 + std::clamp(row.Kind, 0, 4);
}

QStringList GameFileTypeIconFiles()
{
    QStringList files{QStringLiteral("zipfile.ico"), QStringLiteral("chd.ico"), QStringLiteral("media_disc.ico"),
                      QStringLiteral("media_flashcard.ico"), QStringLiteral("settings.ico")};
    // One entry for each memory kind, positions 5 to 8. They share a picture but must stay four,
    // or the media icons after them shift.
    for (int i = 0; i < 4; ++i)
        files << QStringLiteral("bios_chip.ico");
    // Starts at 1 because table entry 0 has no place in the icon list. The length is passed along,
    // so the name need not end in a null character.
    for (int kind = 1; kind <= MediaKindCount; ++kind)
        files << QString::fromLatin1(MediaKindTable[size_t(kind)].IconFile.data(), qsizetype(MediaKindTable[size_t(kind)].IconFile.size()));
    files << QStringLiteral("media_vhs.ico") << QStringLiteral("media_videogamemusic.ico");
    return files;
}

// value() returns an empty string for an index outside the list instead of failing. The list is
// rebuilt on each call.
QString GameFileTypeIconFile(const GameFileRow &row) { return GameFileTypeIconFiles().value(GameFileIconIndex(row)); }

std::vector<GameFileRow> ListGameSettingsFiles(const TEasyGameInfo &game, const GameSettingsFolders &folders,
                                               bool severalGames, QList<RomFolderFiles::RefusedFile> *leftOut)
{
    std::vector<GameFileRow> rows;
    const int system = game.ArcadeSystem;
    // With several games, those from a software list are left out entirely.
    if (game.GameKind != 0 || system == ArcadeSystemDaphne || !IsSafeName(game.SetName)
        || (severalGames && !game.SoftwareList.isEmpty()))
        return rows;
    // The isEmpty tests below rely on an empty folder staying empty after AppendBackslash; that is
    // how a kind with no folder is skipped.
    const QString cfg = AppendBackslash(folders.Cfg);
    const QString nvram = AppendBackslash(folders.Nvram);
    const bool model2 = system == ArcadeSystemModel2;
    auto addIfFile = [&rows, leftOut](int kind, const QString &path) {
        const QFileInfo info(path);
        // Links are tested first because isFile follows them. A linked settings file is passed
        // over without a row or an entry in leftOut.
        if (info.isSymLink())
            return;
        if (info.isFile())
            rows.push_back(FileRow(GameFileClass::Settings, kind, path));
        else if (const QString reason = NotRegularFileReason(path); leftOut && !reason.isEmpty())
            leftOut->append({path, reason});
    };
    if (!cfg.isEmpty())
        addIfFile(GameSettingsFileKind::Config, cfg + game.SetName + (model2 ? QStringLiteral(".input") : QStringLiteral(".cfg")));
    if (nvram.isEmpty())
        return rows;

    QStringList subFiles;
    if (IsMameLikeArcadeSystem(system)) {
        subFiles << SubFolderFiles(nvram + game.SetName, leftOut);
        // Games with a BIOS can also have numbered folders beside their own, from set_1 to set_65;
        // missing ones add nothing.
        if (!game.BiosName.isEmpty())
            for (int n = 1; n <= 65; ++n)
                subFiles << SubFolderFiles(nvram + game.SetName + u'_' + QString::number(n), leftOut);
        // Sorting puts equal paths side by side, which unique needs. The order is by text, so
        // files in set_10 come before those in set_2.
        std::sort(subFiles.begin(), subFiles.end());
        subFiles.erase(std::unique(subFiles.begin(), subFiles.end()), subFiles.end());
    }
    // Must follow the sub-folder search, since its result decides whether the single file is
    // listed. For one game this row comes before the sub-folder rows.
    if (!severalGames || subFiles.isEmpty())
        addIfFile(GameSettingsFileKind::Nvram, nvram + game.SetName + (model2 ? QStringLiteral(".dat") : QStringLiteral(".nv")));
    // These rows stay in path order, and their kind is judged by file name because the folder does
    // not tell it.
    for (const QString &file : subFiles)
        rows.push_back(FileRow(GameFileClass::Settings, GetSettingsFileKindByName(file), file));
    // These three are tried on each system that gets this far, not just those whose captions name
    // the extension.
    addIfFile(GameSettingsFileKind::Eeprom, nvram + game.SetName + QStringLiteral(".eeprom"));
    addIfFile(GameSettingsFileKind::Sram, nvram + game.SetName + QStringLiteral(".sram"));
    addIfFile(GameSettingsFileKind::Flash, nvram + game.SetName + QStringLiteral(".flash"));
    return rows;
}

UserMessage LeftOutGameFilesMessage(const QString &caption, const QString &title, const QString &word,
                                    const QList<RomFolderFiles::RefusedFile> &leftOut)
{
    // Builds a whole warning box, whereas AddLeftOutGameFiles extends an existing message. The
    // caller should check that leftOut holds something, as the opening text is added even for an
    // empty list.
    UserMessage message{.Caption = caption, .Title = title, .IconKind = MessageIconWarning};
    message.Add(QStringLiteral("    These are left out of the files to ") + word
                + QStringLiteral(": they are no files the program opens.\r\n"));
    RomFolderFiles::AddRefusedFiles(message, leftOut);
    return message;
}

void AddLeftOutGameFiles(UserMessage &message, const QList<RomFolderFiles::RefusedFile> &leftOut)
{
    // Returning early keeps the heading out of a message that has no files to name under it.
    if (leftOut.isEmpty())
        return;
    message.Add(QStringLiteral("\r\n\r\n    These were left out: they are no files the program opens.\r\n"));
    RomFolderFiles::AddRefusedFiles(message, leftOut);
}
