/*
 * Builds and shows the details window of one game: a list of facts, the files its set needs, and
 * one row for each ROM, CHD or archive member. BuildGameDetails gathers everything into a
 * GameDetailsData without touching a widget of the window, taking an early return for console
 * games and going on to parent, BIOS, device and checksum checks for arcade ones. The constructor
 * then turns that data into labels and a tree, sizes the window to fit, and keeps only the data
 * and the header tint for later events. Numeric states link the two halves: the builder decides
 * them, and the constructor maps them to colours.
 */
#include "ui/gamefiles/uGameDetails.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "ui/common/uMessageBox.h"
#include "core/MessageDigests.h"
#include "core/SafeName.h"
#include "core/SharedTables.h"
#include "core/TextHelpers.h"
#include "appearance/ControlTheme.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/TPanelEx.h"
#include "appearance/ThemeState.h"
#include "conscomp/ConsoleGameFileSearch.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/SoftwareLists.h"
#include "conscomp/SystemSettings.h"
#include "core/uCommonCustom.h"
#include "gamefiles/ArchiveListing.h"
#include "gamefiles/ScanResults.h"
#include "ui/gamefiles/uArcadeScanAudioSamples.h"
#include "media/icons/ProgramIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Console files are hashed only below these sizes: CRC-32 under 50 MiB, SHA-1 under 32 MiB + 3.
constexpr qint64 kCrcLimit = 52428800;
// Both limits are exclusive where a loose file is hashed: a file of exactly 52428800 bytes gets no
// CRC-32, and a larger one shows neither checksum.
constexpr qint64 kSha1Limit = 33554435;

// A type outside 0 to 4 gives an empty text, which also keeps the table from being read past its
// end.
QString ScreenWord(int type)
{
    static const char *const words[] = {"Raster", "Vector", "LCD", "SVG", "Unknown"};
    return type >= 0 && type <= 4 ? QString::fromLatin1(words[type]) : QString();
}

// Status 255 becomes an empty text, and since BuildGameDetails drops facts without a value, such a
// status shows no line at all.
QString StatusWord(int status) { return status == 255 ? QString() : StatusName(status); }

// Maps a line's state to a theme colour whose lowest byte is red, so 0x0000FF is pure red. State 0
// is red (not found or bad), 1 green (found or good), 2 the in-between tone, 3 a merged set;
// anything else, such as the 21 of DriverStatusState, falls to grey. Negative states must be kept
// out by the caller, since they would turn grey too instead of keeping the normal text colour.
quint32 StateColor(int state)
{
    const bool n = NightModeEnabled != 0;
    switch (state) {
    case 0: return n ? 0x5050FA : 0x0000FF;
    case 1: return n ? 0x99FF33 : 0x008000;
    case 2: return n ? 0x3EA2FF : 0x008080;
    case 3: return n ? 0x468200 : 0xC0DCC0;
    default: return n ? 0x373737 : 0xC0C0C0;
    }
}

}  // namespace

// Translates a driver status into the colour states of StateColor, whose numbering differs: status
// 0 becomes state 1 (green), 1 becomes 2, and 2 becomes 0 (red). Other values get 21, which
// StateColor has no case for and so paints grey.
int DriverStatusState(int status)
{
    switch (status) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    default: return 21;
    }
}

// Puts the status text together from left to right: kind, CHD version, check result, dump quality.
// Each part brings its own leading blank or comma, and the loop at the end strips what is left
// over in front. A merged device CHD of version 5 with a matching hash goes "Dev", "Dev Parent",
// "Dev Parent v5", "Dev Parent v5, Ok".
QString DetailsRowStatus(const TEasyGameInfo &item, int kind, bool disk, bool merged, bool badDump, bool hasChecksum,
                         int state, int chdVersion, bool chdFound, const QString &hash)
{
    // Disks take the short words "Dev" and "Bios" straight into the text, while ROMs collect
    // theirs in the label list, so a disk's label list can hold "Parent" at the most.
    QString s;
    if (disk && (IsDeviceDiskEntry(kind) || IsBiosDiskEntry(kind)))
        s = IsDeviceDiskEntry(kind) ? QStringLiteral("Dev") : QStringLiteral("Bios");
    QStringList labels;
    if (!disk) {
        // The kind is named only where it differs from the set itself: in a device set's own
        // details, "Device" on the ROM rows would say nothing new.
        if (IsDeviceRomEntry(kind) && !IsDeviceIconType(item.IconType))
            labels << QStringLiteral("Device");
        else if (IsBiosRomEntry(kind) && !IsBiosIconType(item.IconType))
            labels << (item.ArcadeSystem == ArcadeSystemModel2
                               && item.SetName.compare(QLatin1String("model2"), Qt::CaseInsensitive) != 0
                           ? QStringLiteral("Board ROM")
                           : QStringLiteral("Bios"));
    }
    // Put in front so that it leads the list, as in "Parent, Bios".
    if (merged)
        labels.prepend(QStringLiteral("Parent"));
    if (!labels.isEmpty())
        s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + labels.join(QStringLiteral(", "));
    // The check result is written for disks in every scan mode, because BuildGameDetails looks up
    // their files itself, but for ROMs only under a full scan.
    if (!(item.ScanMode != ScanModeValue::Full && !disk)) {
        // Version 0 means that no header version was obtained, which shows as "v ?".
        if (disk && chdFound && hasChecksum)
            s += chdVersion == 0 ? QStringLiteral(" v ?") : QStringLiteral(" v%1").arg(chdVersion);
        int shown = state;
        if (shown == 1 && !hasChecksum && item.Availability != 0)
            shown = 0;
        // State 2 is worded by the length of the hash: an MD5 has 32 hex digits and a SHA-1 has
        // 40. "Missing" and "Ok" need a checksum, as without one there is nothing to judge the
        // file by.
        if (shown == 1 && hasChecksum)
            s += QStringLiteral(", Missing");
        else if (shown == 2)
            s += hash.size() <= 32 ? QStringLiteral(" Bad MD5") : QStringLiteral(" Bad SHA-1");
        else if (shown == 0 && hasChecksum)
            s += QStringLiteral(", Ok");
    }
    // An entry without a checksum is reported as "No Dump" even when its bad dump mark is set; the
    // two are never shown together.
    if (!hasChecksum)
        s += QStringLiteral(", No Dump");
    else if (badDump)
        s += QStringLiteral(", Bad Dump");
    // A plain ROM has only ", Ok" at this point and must end up as "Ok". The result may be empty,
    // for instance for an unlabelled ROM with a good dump outside a full scan.
    while (s.startsWith(QLatin1Char(',')) || s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    return s;
}

// Turns the comma-separated control names of a game into captions read from the control type file.
// Names that match nothing are left out, so the result may be shorter than the input or empty.
QStringList GameControlCaptions(const QString &controls, int arcadeSystem)
{
    // A game with nothing but buttons needs no caption here; BuildGameDetails adds a line with the
    // button count by itself.
    if (controls.isEmpty() || controls == QLatin1String("buttons"))
        return {};
    const bool supermodel = arcadeSystem == ArcadeSystemSupermodel;
    const QString file = GetControlTypeIniFile(supermodel ? ArcadeSystemSupermodel : ArcadeSystemMame);
    QHash<QString, QString> captions;
    // When a key occurs more than once in the file, its first line wins.
    for (const auto &[key, caption] : ReadKeyValueLines(file))
        if (!captions.contains(key))
            captions.insert(key, caption);
    QStringList out;
    for (const QString &part : controls.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        // Supermodel's names are looked up exactly, with "input_" in front; the partial matching
        // below is not tried for them.
        if (supermodel) {
            const QString caption = captions.value(QStringLiteral("input_") + name);
            if (!caption.isEmpty())
                out << caption;
            continue;
        }
        QString caption = captions.value(name);
        if (caption.isEmpty()) {
            // MAME's joysticks carry their ways ("joy8way", "vjoy2way"): the longest control the
            // name holds gives the caption, the ways follow it.
            QString key;
            // With the keys "joy" and "vjoy", the name "vjoy2way" contains both, and the longer
            // "vjoy" gives the caption. Taking the first hit instead would make the result depend
            // on the hash's arbitrary order.
            for (auto it = captions.cbegin(); it != captions.cend(); ++it)
                if (it.key().size() > key.size() && name.contains(it.key()))
                    key = it.key();
            if (key.isEmpty())
                continue;
            caption = captions.value(key);
            // Only names that are wholly of this form get a suffix: "joy8way" adds " (8-way)" and
            // "vjoy2way" adds " (vertical 2-way)". A name with anything before or after keeps the
            // bare caption.
            static const QRegularExpression ways(QStringLiteral("^(v?)joy(\\d+)way$"));
            const QRegularExpressionMatch m = ways.match(name);
            if (m.hasMatch())
                caption += QStringLiteral(" (") + (m.captured(1).isEmpty() ? QString() : QStringLiteral("vertical "))
                           + m.captured(2) + QStringLiteral("-way)");
        }
        out << caption;
    }
    return out;
}

// Collects the window's content in display order. Facts holds the general lines and Files the sets
// and CHDs, whose first entry must be the heading because the constructor prints it in bold. Rows
// holds the single files. Archives are looked up on disk during the call, and some are hashed, so
// it can take noticeable time.
GameDetailsData BuildGameDetails(const TEasyGameInfo &item, const ArcadeEmulatorRegistry &constRegistry)
{
    // Update7zSupport and the lookups work on this copy, as the caller's registry is const.
    ArcadeEmulatorRegistry registry = constRegistry;
    GameDetailsData d;
    const bool arcade = item.GameKind == 0;
    const int system = item.ArcadeSystem;
    const bool software = !item.SoftwareList.isEmpty();
    d.Title = item.Title;
    // The notes follow the set name in a fixed order, for example "name: b [clone of a] [bios c]
    // [merged]". A BIOS set that names itself as its BIOS gets no note.
    QString name = item.SetName;
    if (!item.CloneOf.isEmpty())
        name += QStringLiteral(" [clone of ") + item.CloneOf + QLatin1Char(']');
    if (!item.BiosName.isEmpty() && item.BiosName != item.SetName)
        name += QStringLiteral(" [bios ") + item.BiosName + QLatin1Char(']');
    if (item.Merged)
        name += QStringLiteral(" [merged]");
    d.NameLine = QStringLiteral("name: ") + name;
    d.ScanModeText = arcade ? ScanModeName(item.ScanMode) : QString();
    if (arcade)
        Update7zSupport(registry, system);

    // Leaves out facts with an empty value, which is why the calls below pass fields on without
    // testing them. State -1 keeps the normal text colour, and an empty label makes the line a
    // continuation of the one above.
    auto fact = [&](const QString &label, const QString &value, int state = -1, const QString &hint = QString()) {
        if (!value.isEmpty())
            d.Facts.append({label, value, state, hint});
    };
    fact(QStringLiteral("Year"), item.Year);
    fact(QStringLiteral("Manufacturer"), item.Manufacturer);
    if (arcade) {
        if (item.AudioType == 0)
            fact(QStringLiteral("Audio"), QStringLiteral("Standard Audio (chip)"));
        else if (item.AudioType == 1)
            fact(QStringLiteral("Audio"), QStringLiteral("Discrete Audio"));
        else if (item.AudioType == 2) {
            // The source pointer points into this vector, so the vector has to live as long as the
            // pointer is used. If several sources share the system, the last one counts.
            std::vector<SampleSource> sources = LoadSampleSources(registry);
            const SampleSource *source = nullptr;
            for (const SampleSource &s : sources)
                if (s.ArcadeSystem == system)
                    source = &s;
            // The sample sets are looked up by the lower-case set name. An empty result covers
            // both a missing source and a game it does not list, and then the line says only
            // "Samples".
            const QString set = source ? source->SampleSets.value(item.SetName.toLower()) : QString();
            if (!set.isEmpty()) {
                QString found;
                qint64 size = 0;
                // The first hit wins, in the order of the folders and, within a folder, .zip, then
                // .7z, then a plain folder. The tests for an empty result keep a later folder from
                // replacing the hit or adding to the size.
                for (const QString &folder : source->Folders) {
                    for (const QString &ext : {QStringLiteral(".zip"), QStringLiteral(".7z")})
                        if (found.isEmpty() && QFileInfo(folder + QLatin1Char('/') + set + ext).isFile())
                            found = folder + QLatin1Char('/') + set + ext;
                    // A sample set kept as a folder, as MAME also plays it: its files' total size.
                    if (found.isEmpty() && QFileInfo(folder + QLatin1Char('/') + set).isDir()) {
                        found = folder + QLatin1Char('/') + set;
                        // Adds up only the files directly in the folder; subfolders are not
                        // entered.
                        for (const QFileInfo &f : QDir(found).entryInfoList(QDir::Files))
                            size += f.size();
                    }
                }
                if (!found.isEmpty())
                    fact(QStringLiteral("Audio Samples"),
                         QFileInfo(found).fileName() + QStringLiteral(" (")
                             + FormatByteSize(0, false, double(QFileInfo(found).isDir() ? size : QFileInfo(found).size()))
                             + QLatin1Char(')'),
                         1, found);
                else
                    fact(QStringLiteral("Audio Samples"), set + QStringLiteral(" (.zip; .7z)"), 0);
            } else {
                fact(QStringLiteral("Audio"), QStringLiteral("Samples"));
            }
        }
    }
    // Zinc games are shown as "Raster" whatever their screen type says. The orientation goes in
    // brackets behind the word, or stands alone when the screen type has none.
    QString video = system == ArcadeSystemZinc && arcade ? QStringLiteral("Raster") : ScreenWord(item.ScreenType);
    const QString orientation = OrientationWord(item.Orientation);
    if (!orientation.isEmpty())
        video = video.isEmpty() ? orientation : video + QStringLiteral(" (") + orientation + QLatin1Char(')');
    fact(QStringLiteral("Video"), video);
    // The refresh rate joins the resolution, as in "320x240 @ 60 Hz", and gets a line of its own
    // only when there is no resolution.
    if (!item.Resolution.isEmpty())
        fact(QStringLiteral("   Resolution"), item.Resolution + (item.RefreshRate.isEmpty() ? QString() : QStringLiteral(" @ ") + item.RefreshRate + QStringLiteral(" Hz")));
    else if (!item.RefreshRate.isEmpty())
        fact(QStringLiteral("   Refresh Rate"), item.RefreshRate + QStringLiteral(" Hz"));
    if (item.RequiresArtwork)
        fact(QStringLiteral("Artwork"), QStringLiteral("External Artwork Required"));
    // Each Model 2 game depends on the "model2" set, whatever its own BIOS field holds. This name
    // is used again below to find the archive and to decide in which set a BIOS ROM is sought.
    const QString bios = system == ArcadeSystemModel2 && arcade ? QStringLiteral("model2") : item.BiosName;
    if (!bios.isEmpty() && bios.compare(item.SetName, Qt::CaseInsensitive) != 0)
        fact(QStringLiteral("Bios Name"), bios);
    fact(QStringLiteral("Driver Name"), item.DriverName);
    fact(QStringLiteral("Driver Status"), StatusWord(item.DriverStatus), DriverStatusState(item.DriverStatus));
    // The separate ratings are shown only when the overall status is known (not 255) and is not 0.
    if (arcade && !software && item.DriverStatus != 0 && item.DriverStatus != 255) {
        fact(QStringLiteral("Emulation"), StatusWord(item.EmulationStatus), DriverStatusState(item.EmulationStatus));
        fact(QStringLiteral("Protection"), StatusWord(item.ProtectionStatus), DriverStatusState(item.ProtectionStatus));
        fact(QStringLiteral("Graphic"), StatusWord(item.GraphicStatus), DriverStatusState(item.GraphicStatus));
        fact(QStringLiteral("Color"), StatusWord(item.ColorStatus), DriverStatusState(item.ColorStatus));
        fact(QStringLiteral("Sound"), StatusWord(item.SoundStatus), DriverStatusState(item.SoundStatus));
    }
    fact(QStringLiteral("Cocktail"), StatusWord(item.CocktailStatus), DriverStatusState(item.CocktailStatus));
    fact(QStringLiteral("Local Network"), StatusWord(item.LanStatus), DriverStatusState(item.LanStatus));
    if (arcade && IsMameLikeArcadeSystem(system) && !software)
        fact(QStringLiteral("Save State"), SaveStateWord(item.SaveState));
    fact(software ? QStringLiteral("Software List") : QStringLiteral("Category"), software ? item.SoftwareList : item.Category);
    if (arcade) {
        fact(QStringLiteral("Version Added"), item.VersionAdded);
        fact(QStringLiteral("Compatibility"), item.Compatibility);
        fact(QStringLiteral("Usage"), item.Usage);
        if (software) {
            // What the software item needs loaded beside it.
            const auto [requiredList, requiredSet] = ReadSoftlistRequirement(system, item.SetName, item.SoftwareList);
            // The wording has three cases. A required list that passes the name check and has its
            // own games list shows set and list on two lines. Another named list is shown as
            // "list:set". With no list the set stands alone, with "-cart " in front for the pcecd
            // list.
            if (!requiredSet.isEmpty()) {
                if (!requiredList.isEmpty() && IsSafeName(requiredList) && ArcadeGamesListExists(system, requiredList)) {
                    fact(QStringLiteral("Require Set"), requiredSet);
                    fact(QString(), QStringLiteral("Softlist: ") + requiredList);
                } else if (!requiredList.isEmpty()) {
                    fact(QStringLiteral("Require Dev"), requiredList + QLatin1Char(':') + requiredSet);
                } else {
                    fact(QStringLiteral("Require Dev"),
                         item.SoftwareList.compare(QLatin1String("pcecd"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("-cart ") + requiredSet
                             : requiredSet);
                }
            }
        }
        fact(QStringLiteral("Main CPU Chip"), item.MainCpu);
        fact(QStringLiteral("Language"), item.Language);
        fact(QStringLiteral("# of Players"), GetPlayersText(item.Players, item.PlayersIni, false));
        // Only the first caption carries the "Controls" label; the others and the button count
        // follow under it with a blank label.
        const QStringList controls = GameControlCaptions(item.Controls, system);
        for (int i = 0; i < controls.size(); ++i)
            fact(i == 0 ? QStringLiteral("Controls") : QString(), controls[i]);
        if (item.Buttons > 0)
            fact(QString(), QString::number(item.Buttons) + (item.Buttons == 1 ? QStringLiteral(" Button") : QStringLiteral(" Buttons")));
        if (item.Mechanical)
            fact(QStringLiteral("Mechanical"), QStringLiteral("Yes"));
    }
    fact(QStringLiteral("Last Played"), item.LastPlayedText);
    if (item.PlayCount > 0)
        fact(QStringLiteral("Playtime"), QString::number(item.PlayCount) + QStringLiteral("x  ") + item.PlayTimeText);
    fact(QStringLiteral("Game Size"), item.SizeText);

    // ---- Game files ----
    auto file = [&](const QString &label, const QString &value, int state, const QString &hint = QString()) {
        d.Files.append({label, value, state, hint});
    };
    // Console games are finished inside this block, which returns on every path, so the code after
    // it may rely on the item being an arcade one.
    if (!arcade) {
        // The MAME software lists of the system that hold the game's kind of media.
        const QString hashFolder = GetHashFolder(registry, ArcadeSystemMame);
        QStringList lists;
        for (const QString &list : ConsoleSoftwareLists(item.ConsoleSystem)) {
            // The kind stays -1 when there is no hash file or its header gives no kind, and such a
            // list is kept rather than hidden. Only a list known to hold another kind of media is
            // dropped.
            int kind = -1;
            QString description;
            const QString hashFile = HashFilePath(hashFolder, list);
            if (!hashFile.isEmpty())
                ReadSoftwareListHeader(hashFile, kind, description);
            if (kind == -1 || kind == item.MediaKind)
                lists << list;
        }
        for (int i = 0; i < lists.size(); ++i)
            fact(i == 0 ? QStringLiteral("Software List") : QString(), lists[i]);
        QString kindName;
        GetSystemKindName(item.ConsoleSystem, false, kindName);
        // The heading has to be the first entry of Files, because the constructor sets entry 0 in
        // bold.
        d.Files.append({QStringLiteral("Game Files"), kindName + QStringLiteral(" Game"), -1, QString()});
        QString path;
        FindGameFileInFolders(item.SetName, item.ConsoleSystem, path, false, false, item.MediaKind);
        if (!path.isEmpty())
            file(QStringLiteral("   Game Set"), QFileInfo(path).fileName(), 1, path);
        else
            file(QStringLiteral("   Game Set"), item.SetName, 0);
        // Without a file there is nothing to list or hash, so the details end with the red "Game
        // Set" line and no rows.
        if (path.isEmpty())
            return d;
        auto addRow = [&](const QString &name, qint64 size, const QString &crc, const QString &sha1) {
            DetailsRomRow r;
            r.Name = name;
            r.Crc = crc;
            r.Sha1 = sha1;
            r.Size = FormatByteSize(0, false, double(size));
            r.Status = QStringLiteral("Ok");
            r.Kind = item.MediaKind;
            d.Rows.push_back(r);
        };
        std::vector<ArchiveMember> members;
        QStringList sha1s;
        // An archive that cannot be listed falls through to the other branch and is shown as one
        // file with its own size and checksums, just like a file that is no archive.
        if ((path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) || Is7zArchivePath(path))
            && ListArchiveMembersAndSha1s(path, members, sha1s, kSha1Limit - 1)) {
            // The SHA-1 list is read by the member's index, so folders have to be skipped inside
            // the loop and not removed beforehand. An index past the end of that list gives an
            // empty SHA-1.
            for (size_t i = 0; i < members.size(); ++i)
                if (!members[i].Folder)
                    addRow(members[i].Name, members[i].Size, CrcText(members[i].Crc), sha1s.value(qsizetype(i)));
        } else {
            // A checksum stays blank both when the file reaches the size limit and when reading it
            // fails. A file of 40 MiB gets a CRC-32 but no SHA-1.
            const qint64 size = QFileInfo(path).size();
            addRow(QFileInfo(path).fileName(), size, size < kCrcLimit ? FileCRC32(path).value_or(QString()) : QString(),
                   size < kSha1Limit ? FileSHA1(path).value_or(QString()) : QString());
        }
        return d;
    }

    const bool isBiosSet = IsBiosIconType(item.IconType);
    const bool isDeviceSet = IsDeviceIconType(item.IconType);
    // The first matching kind wins, so a BIOS set is called "Bios" even if its machine flag is
    // set. The "model2" set is tested by name, as it counts as one whatever its icon type.
    d.Files.append({QStringLiteral("Game Files"),
                    isBiosSet || (system == ArcadeSystemModel2 && item.SetName == QLatin1String("model2")) ? QStringLiteral("Bios")
                    : isDeviceSet                                                                          ? QStringLiteral("Device")
                    : software                                                                             ? QStringLiteral("Softwarelist game")
                    : item.MachineFlag                                                                     ? QStringLiteral("Machine")
                                                                                                           : QStringLiteral("Game"),
                    -1, QString()});
    // Added to the name of a set that was not found, to show which file names would do: "abc
    // (.zip; .7z)" or just "abc.zip".
    const QString ext = ArcadeSystemAllows7z(system) ? QStringLiteral(" (.zip; .7z)") : QStringLiteral(".zip");
    const QString gameArchive = FindRomFile(registry, item.SetName, system, item.SoftwareList);
    // Looks for a .zip in the folder of the game's own archive. Zinc's parent and BIOS are found
    // only this way, so they come out as not found whenever the game's archive is absent.
    auto sibling = [&](const QString &n) {
        if (gameArchive.isEmpty())
            return QString();
        const QString p = QFileInfo(gameArchive).path() + QLatin1Char('/') + n + QStringLiteral(".zip");
        return QFileInfo(p).isFile() ? p : QString();
    };
    const bool noGameRoms = system != ArcadeSystemDaphne && (item.RomList.IsEmpty() || item.HasRomFiles != 1);
    QString parentArchive, biosArchive;
    QStringList deviceArchives;
    // The order of the tests matters. Sets that need no archive come first and are never red; an
    // archive that exists goes before the merged note; and a merged set without an archive gets
    // state 3 instead of 0, since its ROMs are expected elsewhere.
    if (noGameRoms)
        file(QStringLiteral("   Game Set"), QStringLiteral("Set with no Game ROMs"), -1);
    else if (item.NoOwnRoms)
        file(QStringLiteral("   Game Set"), item.SetName + QStringLiteral(" (No Game ROMs)"), 1);
    else if (!gameArchive.isEmpty())
        file(QStringLiteral("   Game Set"), QFileInfo(gameArchive).fileName(), 1, gameArchive);
    else if (item.Merged)
        file(QStringLiteral("   Game Set"), item.SetName + QStringLiteral(" (Merged)"), 3);
    else
        file(QStringLiteral("   Game Set"), item.SetName + ext, 0);
    if (!item.CloneOf.isEmpty() && !noGameRoms) {
        parentArchive = system == ArcadeSystemZinc ? sibling(item.CloneOf) : FindRomFile(registry, item.CloneOf, system, item.SoftwareList);
        // The parent's path is looked up even when the parent has no ROMs of its own, and it still
        // takes part in the live check below.
        if (item.ParentNoOwnRoms)
            file(QStringLiteral("   Parent Set"), item.CloneOf + QStringLiteral(" (No Game ROMs)"), 1);
        else if (!parentArchive.isEmpty())
            file(QStringLiteral("   Parent Set"), QFileInfo(parentArchive).fileName(), 1, parentArchive);
        else
            file(QStringLiteral("   Parent Set"), item.CloneOf + ext, 0);
    }
    if (!bios.isEmpty() && bios.compare(item.SetName, Qt::CaseInsensitive) != 0) {
        // The BIOS is sought by three rules: beside the game for Zinc, without a software list for
        // Model 2, and with the item's list for the rest.
        biosArchive = system == ArcadeSystemZinc    ? sibling(bios)
                      : system == ArcadeSystemModel2 ? FindRomFile(registry, bios, system)
                                                     : FindRomFile(registry, bios, system, item.SoftwareList);
        const QString label = system == ArcadeSystemModel2 ? QStringLiteral("   Board ROMs") : QStringLiteral("   Bios Set");
        if (!biosArchive.isEmpty())
            file(label, QFileInfo(biosArchive).fileName(), 1, biosArchive);
        else
            file(label, bios + ext, 0);
    }
    if (software) {
        const auto [requiredList, requiredSet] = ReadSoftlistRequirement(system, item.SetName, item.SoftwareList);
        if (!requiredSet.isEmpty()) {
            // Names that fail IsSafeName never reach the file lookup: a failing list is replaced
            // by an empty one, and a failing set is reported as not found.
            const QString list = IsSafeName(requiredList) ? requiredList : QString();
            const QString path = IsSafeName(requiredSet) ? FindRomFile(registry, requiredSet, system, list) : QString();
            if (!path.isEmpty())
                file(QStringLiteral("   Require Set"), QFileInfo(path).fileName(), 1, path);
            else
                file(QStringLiteral("   Require Set"), requiredSet, 0);
        }
    }
    int n = 0;
    // The devices are numbered as they are shown, and blank entries do not use up a number. They
    // are looked up as MAME sets whatever the game's system. Empty paths are stored as well, so
    // the loop over the archives below has to skip them.
    for (const QString &dev : item.DeviceSets.ToStringList()) {
        const QString device = dev.trimmed();
        if (device.isEmpty())
            continue;
        const QString path = FindRomFile(registry, device, ArcadeSystemMame);
        deviceArchives << path;
        ++n;
        if (!path.isEmpty())
            file(QStringLiteral("   Device Set %1").arg(n), QFileInfo(path).fileName(), 1, path);
        else
            file(QStringLiteral("   Device Set %1").arg(n), device + ext, 0);
    }

    // ---- ROM rows ----
    const bool live = system != ArcadeSystemDaphne && !software && !item.RomList.IsEmpty()
                      && IsUnavailableIconType(item.IconType) && item.Availability != 1 && !item.OnlyUndumped;
    // Holds what the archives on disk contain now, as "set=checksum" with the set in lower case. A
    // member of Abc.zip is stored as "abc=" followed by its CRC text. Tying the checksum to the
    // set keeps a ROM from counting as present because some unrelated device set holds the same
    // data.
    QSet<QString> liveList;
    if (live) {
        // Only the sets named here also have their members' SHA-1s read, which means unpacking
        // them; for the others the CRCs of the archive listing have to do.
        const QSet<QString> collisions = LoadCollisionSets(system);
        for (const QString &path : QStringList{gameArchive, parentArchive, biosArchive} + deviceArchives) {
            if (path.isEmpty())
                continue;
            const QString stem = QFileInfo(path).completeBaseName().toLower() + QLatin1Char('=');
            std::vector<ArchiveMember> members;
            ListArchiveMembers(path, members);
            for (const ArchiveMember &m : members)
                if (!m.Folder)
                    liveList.insert(stem + CrcText(m.Crc));
            if (collisions.contains(QFileInfo(path).completeBaseName().toLower())) {
                QStringList sha1s;
                ListArchiveSha1s(path, sha1s);
                for (const QString &s : std::as_const(sha1s))
                    liveList.insert(stem + s);
            }
        }
    }
    const QString missPath = MissFilePath(system, item.SoftwareList);
    // The miss file of the last scan is consulted only when the archives were not read live, so a
    // row never mixes the two sources.
    const bool useMiss = !live && !missPath.isEmpty() && QFileInfo(missPath).isFile();
    const IniFile miss = useMiss ? IniFile(missPath) : IniFile();
    const bool clone = !item.CloneOf.isEmpty();
    // Runs once for each record, in list order, and adds one row each time. The state starts as -1
    // for "not decided"; the branches below may settle it, and the fallback at the end fills in
    // the rest.
    item.RomList.ForEach([&](QByteArrayView line) {
        const RomRecordFields f = ParseRomRecordLine(line, clone);
        DetailsRomRow r;
        r.Kind = f.Kind;
        r.Disk = f.Disk;
        // A ROM is shown under its parent's name when it has one. A disk keeps its own name unless
        // the CHD turns up under the parent's name below.
        r.Name = !f.Disk && !f.ParentName.isEmpty() ? f.ParentName : f.Name;
        r.Crc = f.Crc;
        r.Sha1 = f.Hash;
        r.Device = f.DeviceName;
        // One of the two checksums is enough; an entry with neither is worded "No Dump".
        const bool hasChecksum = !f.Crc.isEmpty() || !f.Hash.isEmpty();
        int state = -1;
        int version = 0;
        bool chdFound = false;
        if (f.Disk) {
            QString path = FindFileInRomPaths(registry, f.Name, item.SetName, item.SoftwareList, system, item.BiosName, item.CloneOf);
            // The second try looks for the parent's file name in the parent's set, and only if
            // that name differs. The row then takes the name of the file really found.
            if (path.isEmpty() && !f.ParentName.isEmpty() && f.ParentName != f.Name) {
                path = FindFileInRomPaths(registry, f.ParentName, item.CloneOf, item.SoftwareList, system, QString(), QString());
                if (!path.isEmpty())
                    r.Name = f.ParentName;
            }
            chdFound = !path.isEmpty();
            if (chdFound) {
                r.Size = FormatByteSize(0, false, double(QFileInfo(path).size()));
                if (!f.Hash.isEmpty()) {
                    QString hash;
                    // Fills in the version that the status text shows. Any result but Match gives
                    // state 2, so the row turns red though the file is there.
                    const ChdHeaderResult result = ReadChdHeader(path, f.Hash, version, hash);
                    ShowChdHeaderError(result, path, version);
                    state = result == ChdHeaderResult::Match ? 0 : 2;
                } else {
                    // Without an expected hash there is nothing to compare, so being found is
                    // enough.
                    state = 0;
                }
            } else {
                // A CHD that is not found counts as missing when it has a hash, or when the whole
                // game is rated 2. An undumped disk of any other game stays at 0, as it could not
                // be there.
                state = !f.Hash.isEmpty() || item.Availability == 2 ? 1 : 0;
            }
            const QString label = IsDeviceDiskEntry(f.Kind) ? QStringLiteral("   Device CHD")
                                  : IsBiosDiskEntry(f.Kind) ? QStringLiteral("   Bios CHD")
                                                            : QStringLiteral("   CHD");
            // The CHD line in Files tells only whether the file was found; a hash mismatch shows
            // in the row. The parent's name is added for a missing one because either name would
            // have been accepted.
            if (chdFound)
                file(label, r.Name, 1);
            else
                file(label, f.Name + (f.ParentName.isEmpty() ? QString() : QStringLiteral(" (Parent: ") + f.ParentName + QLatin1Char(')')), 0);
        } else {
            // A negative size means that it is unknown and leaves the column blank.
            if (f.Size >= 0)
                r.Size = FormatByteSize(f.Kind >= 3 && f.Kind <= 5 ? 1 : 0, false, double(f.Size));
            if (live) {
                if (!f.Crc.isEmpty() || !f.Hash.isEmpty() || f.Collision) {
                    // A BIOS ROM of an ordinary game is sought in the BIOS set, any other ROM in
                    // the game's own set. In the details of a BIOS set itself, the set's own name
                    // is used.
                    const QString own = (IsBiosRomEntry(f.Kind) && !isBiosSet && !bios.isEmpty() ? bios : item.SetName).toLower();
                    // Either checksum will do, but it must come from the given set. An empty set
                    // name never matches, so games without a parent or ROMs without a device need
                    // no test of their own.
                    auto has = [&](const QString &set) {
                        return !set.isEmpty()
                               && ((!f.Hash.isEmpty() && liveList.contains(set.toLower() + QLatin1Char('=') + f.Hash))
                                   || (!f.Crc.isEmpty() && liveList.contains(set.toLower() + QLatin1Char('=') + f.Crc)));
                    };
                    // For a clone b of a, a ROM found only in a.zip matches "a=" plus its CRC and
                    // gets state 0. Only when own set, parent and device all fail does it become
                    // 1.
                    state = has(own) || has(item.CloneOf) || has(f.DeviceName) ? 0 : 1;
                } else {
                    // A ROM with no checksum cannot be looked for, so it is not held against the
                    // game.
                    state = 0;
                }
            } else if (useMiss) {
                // The miss file has one section per set, keyed by the ROM's checksums. "0" stands
                // for missing and "1" for a bad file. A ROM without an entry stays undecided and
                // goes on to the fallback.
                const QString value = miss.ReadString(item.SetName, BuildMissEntryKey(f.Crc, f.Hash), QString());
                if (value == QLatin1String("0"))
                    state = 1;
                else if (value == QLatin1String("1"))
                    state = 2;
            }
        }
        // What is still open follows the rating of the whole game. With Availability 1, a full
        // scan gives 0, as single misses are listed by themselves, while the other modes give 1.
        if (state < 0) {
            if (item.ScanMode != ScanModeValue::Full)
                state = item.Availability == 0 ? 0 : 1;
            else
                state = item.Availability == 2 ? 1 : 0;
        }
        // The number picks the row's colours in the constructor and the text fills its last
        // column, so both have to come from the same state.
        r.State = state;
        r.Status = DetailsRowStatus(item, f.Kind, f.Disk, f.Merged, f.BadDump, hasChecksum, state, version, chdFound, f.Hash);
        d.Rows.push_back(r);
    });
    return d;
}

// Gives the name and version of the emulator chosen for a console system, or an empty text when
// the number is not a valid system or no emulator path is set.
QString ConsoleEmulatorVersionText(const ConsoleSystemSettings &settings, int consoleSystem)
{
    // Has to come first, as the number is used as an array index right after it.
    if (!IsConsoleSystemNumber(consoleSystem))
        return {};
    const ConsoleEmulatorSettings &emulator = settings.Emulators[size_t(consoleSystem)];
    const QString path = emulator.SelectedPath();
    if (path.isEmpty())
        return {};
    QString title = emulator.Title[size_t(emulator.UseEmulator)];
    // An emulator without a title is called by its file name without the extension.
    if (title.isEmpty())
        title = QFileInfo(path).completeBaseName();
    return WithVersion(title, FileVersionText(path, false));
}

// Builds the whole window in one go. The item index is not checked, so the caller must pass a
// valid one. The order counts: the data comes first, then the widgets, then the large-screen
// metrics, and only then the column widths and the window size measured from them. The console
// settings may be null, and then a console game shows no emulator version.
TFormGameDetails::TFormGameDetails(const GamesListData &games, int itemIndex, const ArcadeEmulatorRegistry &registry,
                                   QWidget *parent, const ConsoleSystemSettings *console)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGameDetails"));
    setWindowTitle(QStringLiteral("Game Details"));
    resize(UltraHD4KMode ? QSize(2230, 659) : QSize(1085, 585));
    // Used only while the constructor runs; nothing here keeps a reference to the games list, so
    // later changes to it do not reach the open window.
    const TEasyGameInfo &item = games.Items[size_t(itemIndex)];
    data_ = BuildGameDetails(item, registry);

    LabelGameTitle = new QLabel(data_.Title, this);
    QFont titleFont = LabelGameTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    LabelGameTitle->setFont(titleFont);
    // The system is checked against ArcadeSystemCount before it is used as an index; a number
    // beyond it shows no version.
    const QString version = item.GameKind == 0 ? (item.ArcadeSystem < ArcadeSystemCount ? registry.EmulatorVersion[item.ArcadeSystem] : QString())
                            : console ? ConsoleEmulatorVersionText(*console, item.ConsoleSystem)
                                      : QString();
    LabelEmulatorVersion = new QLabel(data_.NameLine + (version.isEmpty() ? QString() : QStringLiteral("\n") + version), this);
    LabelScanMode = new QLabel(data_.ScanModeText, this);
    LabelScanMode->setToolTip(QStringLiteral("Scan Mode\n") + data_.ScanModeText);
    LabelScanMode->setVisible(item.GameKind == 0);

    // Created without a parent because the scroll area takes ownership of it in setWidget.
    auto *factsWidget = new QWidget;
    auto *grid = new QGridLayout(factsWidget);
    int row = 0;
    const int valueWidth = UltraHD4KMode ? 400 : 198;
    auto addLine = [&](const DetailsLine &line, bool heading) {
        auto *label = new QLabel(line.Label, factsWidget);
        auto *value = new QLabel(line.Value, factsWidget);
        value->setWordWrap(true);
        value->setMaximumWidth(valueWidth);
        // The hint usually holds the full path of a file whose value shows only its name; without
        // one, the value itself is the tooltip.
        value->setToolTip(line.Hint.isEmpty() ? line.Value : line.Hint);
        // State -1 must not reach StateColor, which would paint it grey.
        if (line.State >= 0)
            value->setPalette([&] {
                QPalette p = value->palette();
                p.setColor(QPalette::WindowText, ThemeColorToQColor(StateColor(line.State)));
                return p;
            }());
        if (heading) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
            value->setFont(f);
        }
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(value, row, 1, Qt::AlignTop);
        ++row;
    };
    for (const DetailsLine &l : std::as_const(data_.Facts))
        addLine(l, false);
    for (int i = 0; i < data_.Files.size(); ++i)
        addLine(data_.Files[i], i == 0);
    // The empty row below the last line takes up all spare height, so the lines stay together at
    // the top.
    grid->setRowStretch(row, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(factsWidget);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(valueWidth + 160);

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    // Rows keep the ROM list's order until a column header is clicked.
    ListView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's current indicator, so the indicator has to
    // be cleared before this call and not after it.
    ListView->setSortingEnabled(true);
    // The second arg pads the first caption with blanks to at least 25 characters: "Name 12 files"
    // has 13 and gets 12 in front. This keeps the name column from becoming very narrow when it is
    // fitted to its content.
    ListView->setHeaderLabels({QStringLiteral("%1").arg(QStringLiteral("Name %1 files").arg(data_.Rows.size()), 25),
                               QStringLiteral("CRC32"), QStringLiteral("SHA-1"), QStringLiteral("Size"),
                               QStringLiteral("Device"), QStringLiteral("Status")});
    // Checksums and names in "Consolas" (its installed stand-in), as large as the list's text.
    QFont fixed = ListView->font();
    fixed.setFamily(ResolveFontFamily(QStringLiteral("Consolas")));
    if (UltraHD4KMode)
        fixed.setPointSize(LargeScreenMetricsFor(true).baseFont);
    const QColor red = ThemeColorToQColor(NightModeEnabled ? 0x5050FA : 0x0000FF);
    const QColor grey = ThemeColorToQColor(NightModeEnabled ? 0xC0C0C0 : 0x505050);
    int devices = 0;
    IconLoadOptions iconOptions;
    iconOptions.NightMode = NightModeEnabled != 0;
    const int iconSide = UltraHD4KMode ? 32 : 16;
    auto icon = [&](const QString &file) {
        return QIcon(QPixmap::fromImage(LoadProgramIcon(file, QString(), {iconSide, iconSide}, OverlayNone, iconOptions)));
    };
    const QIcon romIcon = icon(QStringLiteral("zipfile.ico"));
    const QIcon chdIcon = icon(QStringLiteral("chd.ico"));
    // A console game's files carry the icon of its media.
    const QIcon mediaIcon = item.GameKind != 0 && IsMediaKind(item.MediaKind)
                                ? icon(QString::fromLatin1(MediaKindTable[size_t(item.MediaKind)].IconFile))
                                : romIcon;
    // Zero leaves the row height to the style; only the 4K layout fixes it.
    const int rowHeight = UltraHD4KMode ? 38 : 0;
    ListView->setIconSize({iconSide, iconSide});
    for (const DetailsRomRow &r : data_.Rows) {
        auto *it = new QTreeWidgetItem(ListView, {r.Name, r.Crc, r.Sha1, r.Size, r.Device, r.Status});
        it->setIcon(0, item.GameKind != 0 ? mediaIcon : r.Disk ? chdIcon : romIcon);
        if (rowHeight > 0)
            it->setSizeHint(0, {-1, rowHeight});
        it->setFont(1, fixed);
        it->setFont(2, fixed);
        devices += r.Device.isEmpty() ? 0 : 1;
        // State 2 turns the whole row red, while state 1 greys the file's own columns and leaves
        // just the status in red. Other rows keep the theme's colour.
        if (r.State == 2)
            for (int c = 0; c < 6; ++c)
                it->setForeground(c, red);
        else if (r.State == 1) {
            for (int c = 0; c < 5; ++c)
                it->setForeground(c, grey);
            it->setForeground(5, red);
        }
    }
    // With at most one device set and no row naming a device, the column would tell nothing, so it
    // is hidden.
    ListView->setColumnHidden(4, item.DeviceSets.Count() <= 1 && devices == 0);
    // Has to come before the columns are measured, or their widths would belong to the smaller
    // metrics.
    if (UltraHD4KMode)
        ApplyLargeScreenMetrics(this, true);
    // Name, checksums and size by their content; "Size", "Device" and "Status" at least their
    // smallest widths.
    const int leastWidths[6] = {0, 0, 0, UltraHD4KMode ? 50 : 35, UltraHD4KMode ? 75 : 50, UltraHD4KMode ? 75 : 50};
    int columns = 0;
    for (int c = 0; c < 6; ++c) {
        ListView->resizeColumnToContents(c);
        if (ListView->columnWidth(c) < leastWidths[c])
            ListView->setColumnWidth(c, leastWidths[c]);
        // A hidden column adds nothing to the width asked for.
        columns += ListView->isColumnHidden(c) ? 0 : ListView->columnWidth(c);
    }
    // The window grows with the columns, within the screen.
    const int wanted = valueWidth + 200 + columns + 40;
    // The window only grows here. With a value width of 198 and columns of 700 in all, 1138 are
    // wanted and the 1085 are widened; columns of 600 want 1038 and change nothing. The cap leaves
    // 40 pixels of the screen free and is dropped when no screen is known.
    if (wanted > width())
        resize(qMin(wanted, screen() ? screen()->availableGeometry().width() - 40 : wanted), height());

    // The game's status icon (its system's for a console game) beside the title.
    auto *gameIcon = new QLabel(this);
    gameIcon->setObjectName(QStringLiteral("ImageGameIcon"));
    const int statusIndex = GameItemImageIndex(item, 0, GamesListDisplayOptions{});
    const std::vector<IconFileRef> iconFiles = StandardIconFiles();
    const int headerIcon = UltraHD4KMode ? 64 : 32;
    // The index may be negative or beyond the icon list; then the label simply stays empty.
    if (statusIndex >= 0 && size_t(statusIndex) < iconFiles.size())
        gameIcon->setPixmap(QPixmap::fromImage(LoadProgramIcon(iconFiles[size_t(statusIndex)].Name, iconFiles[size_t(statusIndex)].Folder,
                                                               {headerIcon, headerIcon}, OverlayNone, iconOptions)));
    // The header takes the tint of the game's availability (a console game's: none).
    PanelHeader = new TPanelEx(this);
    PanelHeader->setObjectName(QStringLiteral("PanelHeader"));
    PanelHeader->SetStyle(TPanelEx::vgSimple);
    // Kept as a member because showEvent sets the tint again when the item is no longer at hand.
    headerKind_ = item.GameKind == 0 ? int(item.Availability) : -1;
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(gameIcon);
    titleRow->addWidget(LabelGameTitle, 1);
    // The title, version and scan mode labels were created as children of the dialog; placing them
    // in this layout makes them children of the header panel.
    auto *header = new QVBoxLayout(PanelHeader);
    header->addLayout(titleRow);
    auto *sub = new QHBoxLayout;
    sub->addWidget(LabelEmulatorVersion, 1);
    sub->addWidget(LabelScanMode);
    header->addLayout(sub);
    auto *body = new QHBoxLayout;
    body->addWidget(scroll);
    body->addWidget(ListView, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PanelHeader);
    layout->addLayout(body, 1);
    // Sets the title to 16 * 1.3 = 20.8 points once more, after ApplyLargeScreenMetrics has gone
    // over the dialog's widgets.
    if (UltraHD4KMode) {
        QFont big = LabelGameTitle->font();
        big.setPointSizeF(16 * 1.3);
        LabelGameTitle->setFont(big);
    }
    SetTopBarStatusColors(headerKind_, PanelHeader, false);
    // The list grows with its rows, within the screen's height less 100.
    const int rowSide = rowHeight > 0 ? rowHeight : qMax(ListView->sizeHintForRow(0), 16);
    const int wantedHeight = PanelHeader->sizeHint().height() + ListView->header()->sizeHint().height()
                             + int(data_.Rows.size()) * rowSide + 40;
    // Only grows, like the width. 50 rows of 20 pixels ask for 1000 plus both headers and 40,
    // which a normal window of 585 has to be stretched for, up to the screen's height less 100.
    if (wantedHeight > height())
        resize(width(), qMin(wantedHeight, screen() ? screen()->availableGeometry().height() - 100 : wantedHeight));
}

void TFormGameDetails::showEvent(QShowEvent *event)
{
    // Restyled each time it shows: the header keeps the tint of the game's availability.
    SetTopBarStatusColors(headerKind_, PanelHeader, false);
    QDialog::showEvent(event);
}

// Escape closes the window with accept() just as Return and Enter do, so the dialog's result does
// not tell which key was used. Other keys go on to QDialog.
void TFormGameDetails::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

#include "moc_uGameDetails.cpp"
