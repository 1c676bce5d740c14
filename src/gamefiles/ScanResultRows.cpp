/*
 * Turns an audit's ".miss" record back into rows, one group per game. LoadScanResultsForSystem
 * opens the record, picks the games and hands each one to BuildScanResultGroup together with two
 * lookups, one for CHD files and one for paths the audit refused. BuildScanResultGroup reads the
 * game's section for the header rows, then walks the item's ROM list and takes each file's state
 * from the same section, so a file the record doesn't mention counts as found. The record and the
 * folder lookup are opened once per load and shared by its groups. Sorting is a separate step left
 * to the caller.
 */
#include "gamefiles/ScanResultRows.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/IniFile.h"
#include "core/TextHelpers.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLines.h"
#include "gamefiles/ArchiveListing.h"
#include "gamefiles/ScanResults.h"
#include "platform/NaturalCompare.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Offset of the emulator's icons in the shared icon numbering; BuildScanResultGroup adds 0 to 3 to
// it for the kind of set. The numbers must agree with the available halves of the pairs in
// ScanResults.cpp.
int BlockStart(int system)
{
    switch (system) {
    case ArcadeSystemSupermodel: return 8;
    case ArcadeSystemDemul: return 16;
    case ArcadeSystemHbmame: return 22;
    case ArcadeSystemDice: return 30;
    case ArcadeSystemModel2: return 34;
    case ArcadeSystemZinc: return 38;
    default: return 0;
    }
}

// The negative width pads the label on its right to nine characters, so "name" gets five spaces
// before the colon and the names line up.
QString HeaderLabel(const QString &label, const QString &name)
{
    return QStringLiteral("%1: %2").arg(label, -9).arg(name);
}

// Only the flag "0" gives "sf2.zip not found"; other values give "sf2.zip found". The header rows
// get their state from the word "not" in this text, so a change of wording here changes states
// too.
QString FoundText(const QString &name, const QString &flag)
{
    return name + QStringLiteral(".zip ") + (flag == QLatin1String("0") ? QStringLiteral("not ") : QString())
           + QStringLiteral("found");
}

}  // namespace

// Joins the origin labels and one verdict with commas, as in "Parent, Bios, Missing". The row's
// Kind, Disk, Merged, Crc, Hash and State must be filled in before the call.
QString ScanRowStatusText(const ScanResultRow &row, const ScanResultGroup &group)
{
    QStringList parts;
    if (row.Merged && !group.IsDevice && !group.IsBios)
        parts << QStringLiteral("Parent");
    // CHD rows get no origin label besides "Parent". A label is also left out when the whole set
    // is of that kind, since it would then stand on each ROM row.
    if (!row.Disk) {
        if (IsBiosRomEntry(row.Kind) && !group.IsBios)
            parts << (group.ArcadeSystem == ArcadeSystemModel2
                              && group.SetName.compare(QLatin1String("model2"), Qt::CaseInsensitive) != 0
                          ? QStringLiteral("Board ROM")
                          : QStringLiteral("Bios"));
        else if (IsDeviceRomEntry(row.Kind) && !group.IsDevice)
            parts << QStringLiteral("Device");
    }
    // Tested before the state: without a checksum there is nothing to verify, so such a row reads
    // "No Dump" whatever its state.
    if (row.Crc.isEmpty() && row.Hash.isEmpty()) {
        parts << QStringLiteral("No Dump");
    } else if (row.State == 1) {
        parts << QStringLiteral("Missing");
    } else if (row.State == 2) {
        // The CRC-32 is named first when the entry has one. Otherwise the length of the hash tells
        // its kind: an MD5 has 32 hex digits, a SHA-1 has 40.
        parts << (!row.Crc.isEmpty()       ? QStringLiteral("Bad CRC-32")
                  : row.Hash.size() <= 32 ? QStringLiteral("Bad MD5")
                                          : QStringLiteral("Bad SHA-1"));
    } else {
        parts << QStringLiteral("Ok");
    }
    return parts.join(QStringLiteral(", "));
}

ScanResultGroup BuildScanResultGroup(const TEasyGameInfo &item, int itemIndex, const IniFile &miss,
                                     const std::function<QString(const QString &, const QString &)> &chdFile,
                                     const NotAFileOfSetLookup &notAFile)
{
    ScanResultGroup g;
    g.ItemIndex = itemIndex;
    g.ArcadeSystem = item.ArcadeSystem;
    g.IsDevice = IsDeviceIconType(item.IconType);
    g.IsBios = IsBiosIconType(item.IconType);
    // Device wins over BIOS, and BIOS over clone. An HBMAME clone gets 22 + 1 = 23, a Demul BIOS
    // set 16 + 2 = 18.
    g.IconType = BlockStart(item.ArcadeSystem) + (g.IsDevice ? 3 : g.IsBios ? 2 : item.CloneOf.isEmpty() ? 0 : 1);
    g.Title = item.Title;
    g.SetName = item.SetName;
    g.CloneOf = item.CloneOf;
    g.BiosName = item.BiosName;
    g.SoftwareList = item.SoftwareList;
    g.Merged = item.Merged != 0;
    g.HasRomFiles = item.HasRomFiles == 1;
    g.DiskCount = item.DiskCount;
    g.HasDevices = !item.DeviceSets.IsEmpty();
    const QString section = item.SetName;
    // A key absent from the record reads as "0", which FoundText words as not found.
    auto value = [&](const QString &key) { return miss.ReadString(section, key, QStringLiteral("0")); };

    // A game whose dumps are all missing gets no archive rows, just the rows of its ROM list.
    if (!item.OnlyUndumped) {
        auto header = [&](int type, const QString &label, const QString &name, const QString &state, const QString &set) {
            ScanResultRow r;
            r.Type = type;
            r.Label = HeaderLabel(label, name);
            r.StateText = state;
            // The state comes from the finished text, so "(merged)" and "(No Game ROMs)" rows
            // count as found although no archive was looked up for them.
            r.State = state.contains(QLatin1String(" not ")) ? 1 : 0;
            // The software list row passes an empty set name, which keeps it out of this lookup.
            // The empty member asks about the set's archive rather than a file inside its folder.
            if (r.State == 1 && notAFile && !set.isEmpty())
                if (const auto file = notAFile(set, QString())) {
                    r.NotAFilePath = file->Path;
                    r.StateText += QStringLiteral(": ") + file->Reason;
                }
            g.Rows.push_back(r);
        };
        if (g.HasRomFiles) {
            // The record's flag is read last: a merged set, or one without ROMs of its own, has no
            // archive that could be missing.
            const QString state = g.Merged         ? item.SetName + QStringLiteral(" (merged)")
                                  : item.NoOwnRoms ? item.SetName + QStringLiteral(" (No Game ROMs)")
                                                   : FoundText(item.SetName, value(QStringLiteral("zip_game")));
            header(ScanRowGame, QStringLiteral("name"), item.SetName, state, item.SetName);
            // Being inside the ROM files test, the parent row is also left out for games that have
            // no ROM files.
            if (!item.CloneOf.isEmpty() && item.ArcadeSystem != ArcadeSystemSupermodel)
                header(ScanRowParent, QStringLiteral("parent"), item.CloneOf,
                       item.ParentNoOwnRoms ? item.CloneOf + QStringLiteral(" (No Game ROMs)")
                                            : FoundText(item.CloneOf, value(QStringLiteral("zip_parentgame"))),
                       item.CloneOf);
        }
        const bool model2 = item.ArcadeSystem == ArcadeSystemModel2;
        const QString bios = model2 ? QStringLiteral("model2") : item.BiosName;
        // A BIOS set that names itself would otherwise list its own archive twice.
        if (!bios.isEmpty() && bios.compare(item.SetName, Qt::CaseInsensitive) != 0)
            header(ScanRowBios, model2 ? QStringLiteral("board") : QStringLiteral("bios"), bios,
                   FoundText(bios, value(QStringLiteral("zip_bios"))), bios);
        if (!item.SoftwareList.isEmpty())
            header(ScanRowSoftwareList, QStringLiteral("software"), item.SoftwareList,
                   GetSoftwareListDescription(item.SoftwareList, item.ArcadeSystem), QString());
        // Device numbers may have gaps in the record, so an empty one is skipped and the loop goes
        // on to 29.
        if (!g.IsDevice)
            for (int n = 1; n <= 29; ++n) {
                const QString device = miss.ReadString(section, QStringLiteral("device%1").arg(n), QString());
                if (device.isEmpty())
                    continue;
                // Device 1 gets type 7 and device 3 gets type 9. The label is passed empty because
                // the line after the call sets one in another form, such as "device 03: name",
                // which the nine-column padding can't produce.
                header(ScanRowDevice + n - 1, QString(), QString(), FoundText(device, value(QStringLiteral("zip_device%1").arg(n))),
                       device);
                g.Rows.back().Label = QStringLiteral("device %1: %2").arg(n, 2, 10, QLatin1Char('0')).arg(device);
            }
    }

    const bool clone = !item.CloneOf.isEmpty();
    item.RomList.ForEach([&](QByteArrayView line) {
        const RomRecordFields f = ParseRomRecordLine(line, clone);
        ScanResultRow r;
        QString notAFileReason;
        r.Type = ScanRowRom;
        r.Kind = item.ArcadeSystem == ArcadeSystemDaphne ? -1 : f.Kind;
        r.Disk = f.Disk;
        r.Merged = f.Merged;
        r.Name = f.Name;
        r.Crc = f.Crc;
        r.Hash = f.Hash;
        r.Device = IsDeviceRomEntry(f.Kind) && !g.IsDevice ? f.DeviceName : QString();
        // The key is built from the checksums and not from the file name, so two entries of a game
        // with the same CRC and hash share one state.
        const QString key = BuildMissEntryKey(f.Crc, f.Hash);
        const QString state = key.isEmpty() ? QString() : miss.ReadString(section, key, QString());
        // The record's digits are one below the row states: "0" becomes 1 (missing), "1" becomes 2
        // (bad). An absent key, or an entry without checksums, becomes 0.
        r.State = state == QLatin1String("0") ? 1 : state == QLatin1String("1") ? 2 : 0;
        if (r.State == 1 && notAFile) {
            const QString bios = item.ArcadeSystem == ArcadeSystemModel2 ? QStringLiteral("model2") : item.BiosName;
            // The first set with a refused path wins, in the order own set, parent, BIOS or board,
            // device. Empty names are skipped, so the lookup isn't asked about a set that doesn't
            // exist.
            for (const QString &set : {item.SetName, item.CloneOf, bios, f.DeviceName})
                if (const auto file = set.isEmpty() ? std::nullopt : notAFile(set, f.Name)) {
                    r.NotAFilePath = file->Path;
                    notAFileReason = file->Reason;
                    break;
                }
        }
        const bool bits = f.Kind >= 3 && f.Kind <= 5;
        if (f.Disk) {
            // The list's own size isn't used for a CHD, so it is read from the file on disk. A bad
            // CHD still exists and gets its size; a missing one isn't searched for.
            if (r.State != 1 && chdFile) {
                const QString path = chdFile(f.Name, f.ParentName);
                if (!path.isEmpty())
                    r.SizeText = FormatByteSize(bits ? 1 : 0, false, double(QFileInfo(path).size()));
            }
        } else if (f.Size >= 0) {
            r.SizeText = FormatByteSize(bits ? 1 : 0, false, double(f.Size));
        }
        // Has to follow the filling of the fields it reads, and the reason is appended afterwards
        // because this assignment replaces the whole text.
        r.Status = ScanRowStatusText(r, g);
        if (!r.NotAFilePath.isEmpty())
            r.Status += QStringLiteral(": ") + notAFileReason;
        g.Rows.push_back(r);
    });
    return g;
}

std::vector<ScanResultGroup> LoadScanResultsForSystem(const GamesListData &games, const ArcadeEmulatorRegistry &registry,
                                                      int arcadeSystem, const QString &softwareList, int focusedItem,
                                                      bool selectedGameOnly)
{
    std::vector<ScanResultGroup> groups;
    if (arcadeSystem == ArcadeSystemDaphne)
        return groups;
    const QString missPath = MissFilePath(arcadeSystem, softwareList);
    const QString romPath = GamesListFolder(softwareList.isEmpty() ? 0 : 1, arcadeSystem)
                            + GetEmulatorListFileName(arcadeSystem, ListKindRoms, softwareList);
    // Without the ROM list file the items have no list to compare with the record, so either file
    // missing gives an empty result.
    if (!QFileInfo(missPath).isFile() || !QFileInfo(romPath).isFile())
        return groups;
    const IniFile miss(missPath);
    // Both lookups below hold references to this object and to the item. They are used up inside
    // BuildScanResultGroup and must not be stored beyond this call.
    const RomFolderFiles romFolders(registry, arcadeSystem);
    auto notAFile = [&romFolders](const TEasyGameInfo &item) {
        return [&romFolders, &item](const QString &set, const QString &member) {
            return romFolders.NotAFileOfSet(set, item.SoftwareList, member);
        };
    };
    auto chdFinder = [&](const TEasyGameInfo &item) {
        return [&registry, &item](const QString &chd, const QString &parentChd) {
            QString path = FindFileInRomPaths(registry, chd, item.SetName, item.SoftwareList, item.ArcadeSystem,
                                              item.BiosName, item.CloneOf);
            // A clone may use its parent's CHD under the parent's file name, so that name is tried
            // second, with the same sets and folders.
            if (path.isEmpty() && !parentChd.isEmpty())
                path = FindFileInRomPaths(registry, parentChd, item.SetName, item.SoftwareList, item.ArcadeSystem,
                                          item.BiosName, item.CloneOf);
            return path;
        };
    };
    // The focused game is taken as it is, without the filters of the full pass; an index outside
    // the list gives no group.
    if (selectedGameOnly) {
        if (focusedItem >= 0 && focusedItem < int(games.Items.size())) {
            const TEasyGameInfo &item = games.Items[size_t(focusedItem)];
            groups.push_back(BuildScanResultGroup(item, focusedItem, miss, chdFinder(item), notAFile(item)));
        }
        return groups;
    }
    // Lower-case section names in a set let the loop test each game with one hash lookup and
    // ignore case.
    QSet<QString> sections;
    for (const QString &s : miss.ReadSections())
        sections.insert(s.toLower());
    for (int i = 0; i < int(games.Items.size()); ++i) {
        const TEasyGameInfo &item = games.Items[size_t(i)];
        if (item.GameKind != 0 || item.ArcadeSystem != arcadeSystem
            || item.SoftwareList.compare(softwareList, Qt::CaseInsensitive) != 0 || item.RomList.IsEmpty()
            || !sections.contains(item.SetName.toLower()))
            continue;
        groups.push_back(BuildScanResultGroup(item, i, miss, chdFinder(item), notAFile(item)));
    }
    return groups;
}

// Groups are ordered by emulator first, then by kind and title. Equal titles keep the order of the
// games list because the sort is stable.
void SortScanResultGroups(std::vector<ScanResultGroup> &groups)
{
    std::stable_sort(groups.begin(), groups.end(), [](const ScanResultGroup &a, const ScanResultGroup &b) {
        if (a.ArcadeSystem != b.ArcadeSystem)
            return a.ArcadeSystem < b.ArcadeSystem;
        const int ra = a.IsDevice ? 0 : a.IsBios ? 1 : 2;
        const int rb = b.IsDevice ? 0 : b.IsBios ? 1 : 2;
        if (ra != rb)
            return ra < rb;
        return StrCmpLogical(a.Title, b.Title) < 0;
    });
}
