/*
 * Runs a ROM scan over the games of one arcade system, or of one of its software lists, and stores
 * the outcome. ScanGames turns down requests it cannot serve, picks the games, looks up their
 * archives in parallel, gathers device and BIOS checksums where a full scan uses them, and then
 * lets ScanGame decide the games one after another. One RomFolderFiles object serves all these
 * steps, so what the early lookups found is still at hand for the decisions. Results gather in the
 * list items, the status lines and the missing-files record; both files are saved after the last
 * game, and only when their content changed.
 */
#include "gamefiles/RomAuditScan.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/EmulatorOptionFiles.h"
#include "core/IniFile.h"
#include "catalogue/GamesListItems.h"
#include "gamefiles/ScanResults.h"
#include "core/AtomicFileWriter.h"
#include "core/LinkRuleOperations.h"
#include "core/UserMessages.h"

#include <QFile>
#include <QSet>

namespace {

void Status(const ScanGamesHooks &h, const QString &text)
{
    if (h.StatusMessage)
        h.StatusMessage(text);
}

// The systems whose full scan first collects checksum lists of device and BIOS sets; for the
// others both lists stay empty.
bool UsesSetLists(int system)
{
    return system == ArcadeSystemMame || system == ArcadeSystemHbmame || system == ArcadeSystemDemul
           || system == ArcadeSystemModel2 || system == ArcadeSystemZinc;
}

// Adds a name once (case-insensitively).
void AddOnce(QStringList &names, QSet<QString> &seen, const QString &name)
{
    // The set holds lower-case keys while the list keeps the first spelling met: "NeoGeo" followed
    // by "neogeo" leaves only "NeoGeo". Empty names are dropped here, so callers can pass a parent
    // or BIOS name without testing it.
    if (!name.isEmpty() && !seen.contains(name.toLower())) {
        seen.insert(name.toLower());
        names.append(name);
    }
}

// The CRC-32s the games' ROM lists mark as shared by two files of one set: the only members of
// the collision sets whose contents need hashing to tell them apart.
QSet<quint32> SharedCrcs(const GamesListData &list, const std::vector<int> &games)
{
    QSet<quint32> crcs;
    for (int i : games)
        list.Items[size_t(i)].RomList.ForEach([&](QByteArrayView line) {
            // The mark is the fourth character of the line. The size test guards that index, and
            // testing the mark first spares unmarked lines the parsing. A CRC text that does not
            // parse is left out.
            quint32 crc = 0;
            if (line.size() > 3 && line[3] == '1'
                && ParseCrcText(QByteArrayView(ParseRomRecordLine(line, false).Crc.toLatin1()), crc))
                crcs.insert(crc);
        });
    return crcs;
}

// What the scan met in a set's place that is no file it reads, told once at its end: without it the
// user would see a ROM missing, or an archive damaged, that is "there".
void TellFilesTakenAsMissing(const QList<RomFolderFiles::RefusedFile> &files)
{
    if (files.isEmpty())
        return;
    UserMessage message{.Caption = QStringLiteral("Warning"), .Title = QStringLiteral("Scan games."),
                        .IconKind = MessageIconWarning};
    message.Add(QStringLiteral("    The scan took these files as missing: they are no files the program reads.\r\n"));
    RomFolderFiles::AddRefusedFiles(message, files);
    ReportUserMessage(message);
}

}  // namespace

// Tells membership first, then the state the kind asks for. Kinds without a case of their own,
// such as ScanKindAll and ScanKindSelected, pass on membership alone, which is why ScanGames uses
// ScanKindAll as the plain "belongs to this list" test.
bool GameTakesPart(const TEasyGameInfo &item, int kind, int arcadeSystem, const QString &softwareList)
{
    if (item.GameKind != 0 || item.ArcadeSystem != arcadeSystem
        || item.SoftwareList.compare(softwareList, Qt::CaseInsensitive) != 0)
        return false;
    switch (kind) {
    case ScanKindAvailable: return IsAvailableIconType(item.IconType);
    case ScanKindMissing: return IsUnavailableIconType(item.IconType);
    // Incomplete is a narrower form of missing: the icon is an unavailable one, but the
    // availability is 1.
    case ScanKindIncomplete: return IsUnavailableIconType(item.IconType) && item.Availability == 1;
    default: return true;
    }
}

// Changes the list's items in place. On a refused request the result comes back with Ran false and
// no item touched; once Ran is true, a file that cannot be written is told through
// hooks.WriteFailed and the result is still returned.
ScanGamesResult ScanGames(GamesListData &list, ArcadeEmulatorRegistry &registry, const ScanGamesRequest &request,
                          const ScanGamesHooks &hooks)
{
    ScanGamesResult result;
    const int system = request.ArcadeSystem;
    const int kind = request.Kind;
    const int count = int(list.Items.size());
    // The range test has to stand before EmulatorFile is indexed with the system; 0 is refused
    // too.
    if (system < 1 || system >= ArcadeSystemCount || list.Items.empty() || registry.EmulatorFile[size_t(system)].isEmpty())
        return result;
    // The focused item is used later as an index with no further test, so its range is settled
    // here.
    if (kind == ScanKindSingle && (request.FocusedItem < 0 || request.FocusedItem >= count))
        return result;
    if (kind == ScanKindSelected && request.SelectedItems.size() < 2)
        return result;
    if (hooks.StatusProgress)
        hooks.StatusProgress(0, 1);
    // An empty software list name means the system's own games. In a MAME-like system, mode 2
    // leaves those out of a scan and mode 1 leaves out the software lists; a scan by the list
    // generator, of a single game or of a selection ignores the mode.
    const bool ownList = request.SoftwareList.isEmpty();
    if (IsMameLikeArcadeSystem(system) && !request.ByListGenerator && kind != ScanKindSingle && kind != ScanKindSelected
        && ((ownList && request.ScanSetsModeMAME == 2) || (!ownList && request.ScanSetsModeMAME == 1)))
        return result;

    StatusLines status;
    if (!status.Load(StatusFilePath(system, request.SoftwareList)))
        return result;
    result.Ran = true;

    // The status title.
    const QString name = ScanKindName(kind);
    QString title = request.ScanMode == 0   ? QStringLiteral("Full Scan ") + name
                    : request.ScanMode == 1 ? QStringLiteral("Quick Scan ") + name
                                            : QStringLiteral("Force ") + name + QStringLiteral(" Available");
    if (!ownList && request.SoftwareListCreationMode == 1)
        title += QStringLiteral(" (Update Mode)");
    else if (!ownList && request.SoftwareListCreationMode == 2)
        title += QStringLiteral(" (Overwrite Mode)");
    Update7zSupport(registry, system);
    if (hooks.StatusType)
        hooks.StatusType(title, false);

    IniFile miss;
    QByteArray missText;   // as read: the file is written again only when its text changed
    const bool withMiss = system != ArcadeSystemDaphne;
    if (withMiss) {
        const QString missPath = MissFilePath(system, request.SoftwareList);
        // A scan of all games starts the record afresh, so sections of games no longer listed do
        // not linger. The other kinds load the old record and keep the sections of games they do
        // not visit.
        if (kind == ScanKindAll && QFile::exists(missPath) && !IniFile::IsReadOnly(missPath))
            RemoveEmptiedFile(missPath);
        if (hooks.StatusType) {
            const QString what = ownList ? ArcadeSystemTitle(system)
                                 : hooks.SoftwareListDescription ? hooks.SoftwareListDescription(request.SoftwareList)
                                                                 : request.SoftwareList;
            hooks.StatusType(QStringLiteral(": ") + what, true);
        }
        miss.SetFileName(missPath);
        // A record that cannot be read counts as empty text, so the comparison at the end sees a
        // change as soon as a section is written.
        missText = ReadOwnFile(missPath).Data.value_or(QByteArray());
        miss.LoadFromText(missText);
    }
    if (hooks.ShowStatusWindow)
        hooks.ShowStatusWindow();

    // The games that take part, in list order.
    std::vector<int> games;
    if (kind == ScanKindSingle) {
        games.push_back(request.FocusedItem);
    } else if (kind == ScanKindSelected) {
        // Indices outside the list and games of another system or software list are passed over,
        // so fewer games than were selected may be scanned.
        for (int i : request.SelectedItems)
            if (i >= 0 && i < count && GameTakesPart(list.Items[size_t(i)], ScanKindAll, system, request.SoftwareList))
                games.push_back(i);
    } else {
        // The walk ends once every line of the status file has had its game; only games of this
        // list count towards that.
        int counted = 0;
        for (int i = 0; i < count && counted < status.Count(); ++i) {
            const TEasyGameInfo &item = list.Items[size_t(i)];
            if (!GameTakesPart(item, ScanKindAll, system, request.SoftwareList))
                continue;
            // Counted before the kind is tested. With 3 status lines and only the second game
            // missing, a scan for missing games still stops after the third game; counting only
            // the games taken would walk on to the end of the list.
            ++counted;
            if (GameTakesPart(item, kind, system, request.SoftwareList))
                games.push_back(i);
        }
    }

    RomFolderFiles files(registry, system);
    // Must come before Prefetch, whose lookups may already meet such files.
    files.KeepNotRegularFiles();
    SetChecksumLists devices, bios;
    const bool full = request.ScanMode == 0;
    if (request.ScanMode != 2) {
        // Every archive the decisions will ask for, looked up (and, in a full scan, listed) in
        // parallel; the decisions below then find them in memory.
        QStringList own, plain;
        // Two lists because they are searched in different places: the games' own, parent and BIOS
        // sets under the software list's name, the device sets without a subfolder.
        QSet<QString> ownSeen, plainSeen;
        for (int i : games) {
            const TEasyGameInfo &item = list.Items[size_t(i)];
            AddOnce(own, ownSeen, item.SetName);
            AddOnce(own, ownSeen, item.CloneOf);
            // Model 2 games share the one set "model2" in place of a BIOS named per game, so that
            // set is added once below.
            if (system != ArcadeSystemModel2)
                AddOnce(own, ownSeen, item.BiosName);
            for (const QString &d : item.DeviceSets.ToStringList())
                AddOnce(plain, plainSeen, d.trimmed());
        }
        if (system == ArcadeSystemModel2)
            AddOnce(plain, plainSeen, QStringLiteral("model2"));
        // Only a full scan compares CRCs, so a quick scan finds the archives without listing them.
        // Device sets are merely located.
        files.Prefetch(own, request.SoftwareList, full && system != ArcadeSystemDaphne);
        files.Prefetch(plain, QString(), false);
    }
    if (full && ownList && UsesSetLists(system)) {
        Status(hooks, QStringLiteral("Generating device/bios lists to be scanned."));
        QStringList deviceSets, biosSets;
        QSet<QString> deviceSeen, biosSeen;
        if (system == ArcadeSystemModel2)
            AddOnce(biosSets, biosSeen, QStringLiteral("model2"));
        for (int i : games) {
            const TEasyGameInfo &item = list.Items[size_t(i)];
            // A device or BIOS entry brings in its own set and its parent; an ordinary game brings
            // in only the BIOS it names. Since just the games taking part are walked, a
            // single-game scan reads no more sets than that game calls for.
            if (IsDeviceIconType(item.IconType)) {
                AddOnce(deviceSets, deviceSeen, item.SetName);
                AddOnce(deviceSets, deviceSeen, item.CloneOf);
            } else if (IsBiosIconType(item.IconType)) {
                AddOnce(biosSets, biosSeen, item.SetName);
                AddOnce(biosSets, biosSeen, item.CloneOf);
            } else if (system != ArcadeSystemModel2) {
                AddOnce(biosSets, biosSeen, item.BiosName);
            }
            for (const QString &d : item.DeviceSets.ToStringList())
                AddOnce(deviceSets, deviceSeen, d.trimmed());
        }
        const QSet<QString> collisions = LoadCollisionSets(system);
        // The ROM lists are walked for shared CRCs only when the system has collision sets at all.
        const QSet<quint32> shared = collisions.isEmpty() ? QSet<quint32>() : SharedCrcs(list, games);
        const auto find = [&](const QString &set) { return files.FindRomFile(set, QString()); };
        if (!deviceSets.isEmpty()) {
            Status(hooks, QStringLiteral("Scanning devices to build CRC32 / SHA-1 checksums list."));
            BuildSetChecksumLists(deviceSets, find, collisions, devices, &shared);
        }
        if (!biosSets.isEmpty()) {
            Status(hooks, QStringLiteral("Scanning bios to build CRC32 / SHA-1 checksums list."));
            BuildSetChecksumLists(biosSets, find, collisions, bios, &shared);
        }
    }

    if (kind == ScanKindSingle)
        Status(hooks, QStringLiteral("Searching for game files."));
    else if (ownList)
        Status(hooks, request.ScanMode == 0   ? QStringLiteral("Searching games files to validate ROMs/CHDs (CRC32 / SHA-1 / MD5).")
                      : request.ScanMode == 1 ? QStringLiteral("Searching games files (game/bios/device sets, CHDs).")
                                              : QStringLiteral("Setting games available no matter what. No validation or "
                                                               "file search is being done."));

    AuditContext context;
    context.ScanMode = request.ScanMode;
    context.Kind = kind;
    // Stays null when nothing was collected, as in a quick scan. The lists are locals of this
    // function and outlive the context that points to them.
    context.Devices = devices.HasCrcs() || devices.HasSha1s() ? &devices : nullptr;
    context.Bios = bios.HasCrcs() || bios.HasSha1s() ? &bios : nullptr;
    context.MissFile = withMiss ? &miss : nullptr;
    context.ChdError = hooks.ChdError;

    const qint64 total = qint64(games.size());
    qint64 done = 0;
    for (int i : games) {
        TEasyGameInfo &item = list.Items[size_t(i)];
        GameRecord record;
        CopyItemToGameRecord(item, record);
        const bool changed = ScanGame(item, record, context, files);
        // Set only after ScanGame has compared the flag with the item's; setting it earlier would
        // hide a change of the merged flag.
        item.Merged = record.Merged;
        if (changed || record.Availability != item.Availability) {
            status.Update(record);
            StoreScanResultInItem(record, item);
            result.AnyChanged = true;
            result.ChangedItems.push_back(i);
            // Changed stays 0 for a single game; AnyChanged and ChangedItems report that case.
            if (kind != ScanKindSingle)
                ++result.Changed;
        }
        ++done;
        if (hooks.KeepAlive)
            hooks.KeepAlive();
        // Reported every 256 games and at the last one: 600 games give 256, 512 and 600.
        if (hooks.StatusProgress && ownList && (done % 256 == 0 || done == total))
            hooks.StatusProgress(done, total);
    }

    if (hooks.StatusProgress)
        hooks.StatusProgress(0, 1);
    if (status.Changed()) {
        if (ownList)
            Status(hooks, QStringLiteral("Updating files."));
        if (!status.Save() && hooks.WriteFailed)
            hooks.WriteFailed(StatusFilePath(system, request.SoftwareList));
    }
    if (withMiss) {
        // An empty record is removed, not saved as an empty file, and a read-only one is left in
        // place. Otherwise UpdateFile runs only when the text differs from what was read, and
        // WriteFailed is called only when that update fails.
        if (miss.IsEmpty()) {
            if (QFile::exists(miss.FileName()) && !IniFile::IsReadOnly(miss.FileName()))
                RemoveEmptiedFile(miss.FileName());
        } else if (miss.ToText() != missText && !miss.UpdateFile() && hooks.WriteFailed) {
            hooks.WriteFailed(miss.FileName());
        }
    }
    // Told last because the lookups, the listings and the decisions can each add to these files.
    TellFilesTakenAsMissing(files.RefusedFiles());
    return result;
}
