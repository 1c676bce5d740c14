/*
 * Decides whether one game's files are present and correct, and puts the verdict into its
 * GameRecord. ScanGame builds a GameAudit for the game, and Run then takes one of three ways:
 * Force accepts the game unseen, Quick asks only whether files exist, and Full collects the
 * archives and compares the game's ROM list with them. The audit reaches the disk through
 * AuditFiles, while RomFolderFiles does such lookups for one system and keeps paths and CRC lists
 * in tables behind a mutex. Prefetch can fill those tables from several threads beforehand. Full
 * has to gather archives, parent, devices and BIOS before CheckGameFiles walks the list, because
 * each entry is judged by those findings.
 */
#include "gamefiles/RomAudit.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/EmulatorOptionFiles.h"
#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/IniFile.h"
#include "core/SafeName.h"
#include "core/UserMessages.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLines.h"
#include "gamefiles/ArchiveOpening.h"
#include "gamefiles/ScanResults.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentMap>

#include <vector>

QString ScanKindName(int kind)
{
    static const char *const names[] = {"All Games",   "Available Games",  "Missing Games",
                                        "Single Game", "Incomplete Games", "Multiple Selected Games"};
    // The bound 5 is the last index of the six names, so both change together; any other kind
    // gives an empty string.
    return kind >= 0 && kind <= 5 ? QString::fromLatin1(names[kind]) : QString();
}

// ---- RomFolderFiles ----

RomFolderFiles::RomFolderFiles(const ArcadeEmulatorRegistry &registry, int arcadeSystem)
    : registry_(registry), system_(arcadeSystem)
{
}

// Misses are kept as empty paths too, so a set that is not there is searched for once. The lock is
// released during the disk search: two threads may search for the same set at the same time, and
// the second insert then simply replaces the first.
QString RomFolderFiles::FindRomFile(const QString &set, const QString &subFolder)
{
    // Case is folded on both parts: set "PacMan" without a subfolder becomes "/pacman". Prefetch
    // builds the same key and must stay in step with this.
    const QString key = subFolder.toLower() + QLatin1Char('/') + set.toLower();
    {
        QMutexLocker lock(&mutex_);
        const auto it = found_.constFind(key);
        if (it != found_.constEnd())
            return *it;
    }
    const QString path = ::FindRomFile(registry_, set, system_, subFolder);
    if (path.isEmpty())
        KeepNotAFileOfSet(set, subFolder);
    QMutexLocker lock(&mutex_);
    found_.insert(key, path);
    return path;
}

// Goes through the system's ROM folders in their order and returns the first candidate path that
// NotRegularFileReason objects to, with the reason. An empty result means no such path was met, or
// that the arguments were refused.
std::optional<RomFolderFiles::RefusedFile> RomFolderFiles::NotAFileOfSet(const QString &set, const QString &subFolder,
                                                                        const QString &member) const
{
    // The system number indexes the registry's arrays below, and the names become parts of a path,
    // so both are checked before use. An empty subfolder or member is allowed and means there is
    // none.
    if (system_ < 1 || system_ >= ArcadeSystemCount || !IsSafeName(set) || (!subFolder.isEmpty() && !IsSafeName(subFolder))
        || (!member.isEmpty() && !IsSafeName(member)))
        return std::nullopt;
    // Without a member the set's archives are meant: "abc" gives "abc.zip" and "abc.7z". With
    // member "disk1" the one candidate is "abc/disk1", inside the set's folder.
    const QStringList names = member.isEmpty() ? QStringList{set + QStringLiteral(".zip"), set + QStringLiteral(".7z")}
                                               : QStringList{set + QLatin1Char('/') + member};
    const QString exe = registry_.EmulatorFile[size_t(system_)];
    for (const QString &entry : registry_.RomFolderList[size_t(system_)]) {
        if (entry.isEmpty())
            continue;
        QString folder = AppendBackslash(ResolveConfiguredPath(entry, exe, false));
        if (!subFolder.isEmpty())
            folder += subFolder + QLatin1Char('/');
        for (const QString &name : names) {
            const QString path = ResolvePathCaseInsensitive(folder + name);
            if (const QString reason = NotRegularFileReason(path); !reason.isEmpty())
                return RefusedFile{path, reason};
        }
    }
    return std::nullopt;
}

// Does nothing unless keepNotRegular_ is set, which spares ordinary scans a second round over the
// folders. The folders are examined without the lock; it is held only for the insert. As the path
// is the key, a file met twice is kept once.
void RomFolderFiles::KeepNotAFileOfSet(const QString &set, const QString &subFolder, const QString &member)
{
    if (!keepNotRegular_)
        return;
    if (const std::optional<RefusedFile> file = NotAFileOfSet(set, subFolder, member)) {
        QMutexLocker lock(&mutex_);
        refused_.insert(file->Path, file->Reason);
    }
}

RomFolderFiles::Listing RomFolderFiles::List(const QString &path)
{
    Listing listing;
    QStringList notRegular;
    // The null pointer tells the lister that nobody wants the names of members that are not
    // regular files.
    listing.Ok = ListArchiveCrcs(path, listing.Crcs, keepNotRegular_ ? &notRegular : nullptr);
    if (!keepNotRegular_)
        return listing;
    // An archive found as a file may have been replaced since.
    if (!listing.Ok && !IsRomSetFolder(path))
        notRegular << path;
    // The list holds candidates only. Each is tested again, and one without a reason, such as an
    // archive that is merely damaged, is not kept as refused.
    for (const QString &file : std::as_const(notRegular))
        if (const QString reason = NotRegularFileReason(file); !reason.isEmpty()) {
            QMutexLocker lock(&mutex_);
            refused_.insert(file, reason);
        }
    return listing;
}

// Takes no lock, so call it only when no worker can still be adding to refused_.
QList<RomFolderFiles::RefusedFile> RomFolderFiles::RefusedFiles() const
{
    QList<RefusedFile> files;
    for (auto it = refused_.cbegin(); it != refused_.cend(); ++it)
        files.append({it.key(), it.value()});
    return files;
}

// Lists at most 20 files and counts the rest, which keeps the message readable: 23 files give 20
// entries and then "... and 3 more."
void RomFolderFiles::AddRefusedFiles(UserMessage &message, const QList<RefusedFile> &files)
{
    constexpr qsizetype Shown = 20;
    for (qsizetype i = 0; i < files.size() && i < Shown; ++i) {
        message.Add(QStringLiteral("\r\n"));
        message.Add(QDir::toNativeSeparators(files[i].Path), 3, MessageStyleBold);
        message.Add(QStringLiteral("\r\n    ") + files[i].Reason + QStringLiteral("\r\n"));
    }
    if (files.size() > Shown)
        message.Add(QStringLiteral("\r\n... and %1 more.").arg(files.size() - Shown));
}

bool RomFolderFiles::FileExists(const QString &path) { return QFileInfo(path).isFile(); }

// A failed listing is kept like a good one, so a damaged archive is read once and the same answer
// is repeated. The CRC set is filled from the listing even when the result is false.
bool RomFolderFiles::ArchiveCrcs(const QString &path, QSet<quint32> &crcs)
{
    {
        QMutexLocker lock(&mutex_);
        const auto it = listed_.constFind(path);
        if (it != listed_.constEnd()) {
            crcs = it->Crcs;
            return it->Ok;
        }
    }
    const Listing listing = List(path);
    crcs = listing.Crcs;
    QMutexLocker lock(&mutex_);
    listed_.insert(path, listing);
    return listing.Ok;
}

// Nothing is kept here between calls; GameAudit remembers the result for the length of one audit.
// Equal hashes in the list collapse into one entry of the set.
bool RomFolderFiles::ArchiveSha1s(const QString &path, QSet<QString> &sha1s)
{
    QStringList list;
    const bool ok = ListArchiveSha1s(path, list);
    sha1s = QSet<QString>(list.begin(), list.end());
    return ok;
}

// Tries up to four places and stops at the first hit: the disk's own name under the game, then
// under the parent, then the parent's disk name under the game and finally under the parent. The
// last three need a parent, and the last two a parent disk name as well.
QString RomFolderFiles::FindChdFile(const QString &chd, const QString &softwareList, const QString &game,
                                    const QString &parent, const QString &parentChd)
{
    auto look = [&](const QString &name, const QString &folder) {
        return FindFileInRomPaths(registry_, name, folder, softwareList, system_, QString(), QString());
    };
    QString path = look(chd, game);
    if (path.isEmpty() && !parent.isEmpty())
        path = look(chd, parent);
    if (path.isEmpty() && !parent.isEmpty() && !parentChd.isEmpty()) {
        path = look(parentChd, game);
        if (path.isEmpty())
            path = look(parentChd, parent);
    }
    // Only after a complete miss are the same combinations of set and disk name examined for
    // something that is there but is no regular file. Empty names are skipped.
    if (path.isEmpty())
        for (const QString &set : {game, parent})
            for (const QString &name : {chd, parentChd})
                if (!set.isEmpty() && !name.isEmpty())
                    KeepNotAFileOfSet(set, softwareList, name);
    return path;
}

// The hash found in the header is dropped; callers get the verdict and the version.
ChdHeaderResult RomFolderFiles::ReadChdHeader(const QString &path, const QString &expectedHash, int &version)
{
    QString hash;
    return ::ReadChdHeader(path, expectedHash, version, hash);
}

// Fills the tables for many sets at once, so that later FindRomFile calls, and ArchiveCrcs calls
// when `list` is set, are answered from memory.
void RomFolderFiles::Prefetch(const QStringList &sets, const QString &subFolder, bool list)
{
    // Each worker finds and lists on its own; the results go into the tables afterwards, in one
    // go, so the workers never wait for each other.
    struct Found {
        QString Path;
        Listing Members;
    };
    // Capturing by reference is sound because blockingMapped returns only after the last set has
    // been handled.
    const std::function<Found(const QString &)> one = [&](const QString &set) {
        Found f;
        f.Path = ::FindRomFile(registry_, set, system_, subFolder);
        if (f.Path.isEmpty())
            KeepNotAFileOfSet(set, subFolder);
        else if (list)
            f.Members = List(f.Path);
        return f;
    };
    // The results come back in the order of the input, so results[i] belongs to sets[i] in the
    // loop below.
    const QList<Found> results = QtConcurrent::blockingMapped<QList<Found>>(sets, one);
    const QString prefix = subFolder.toLower() + QLatin1Char('/');
    // Locked only after the workers have finished. They take the same mutex to note a refused
    // file, so holding it during the mapping could block them while this thread waits for them.
    QMutexLocker lock(&mutex_);
    found_.reserve(found_.size() + results.size());
    for (qsizetype i = 0; i < results.size(); ++i) {
        found_.insert(prefix + sets[i].toLower(), results[i].Path);
        if (list && !results[i].Path.isEmpty())
            listed_.insert(results[i].Path, results[i].Members);
    }
}

// ---- The decision ----

namespace {

constexpr int kModel2 = ArcadeSystemModel2;
// Model 2 games share this one BIOS set, whatever their BiosName says.
const QString kModel2Bios = QStringLiteral("model2");

// The audit of one game. It holds references, so the item, record, context and files must outlive
// it, and its findings are never reset, so each object serves for a single Run.
struct GameAudit {
    const TEasyGameInfo &Item;
    GameRecord &Record;
    const AuditContext &Ctx;
    AuditFiles &Files;

    int System = 0;
    bool Mame = false;          // MAME or HBMAME
    bool MameArcade = false;    // ... and not a software-list game
    bool IsClone = false;
    bool IsDeviceSet = false;
    bool IsBiosSet = false;
    bool HasRomFiles = false;
    bool HasDevices = false;
    QStringList Devices;

    // Findings
    QString GameArchive, ParentArchive;
    // Found does not imply that an archive exists: a set or parent without ROMs of its own counts
    // as found while its archive path stays empty. Test the path where a real file is needed.
    bool GameFound = false, ParentFound = false, BiosFound = false;
    QList<QPair<QString, bool>> DeviceFound;
    // Set by the first entry that leaves the game partly present, even when there is no
    // missing-files record to write to. The end of CheckGameFiles relies on it.
    bool SectionStarted = false;
    // Says that the CRC set may be consulted, not that it holds anything; it is empty for a set
    // that has no archive.
    bool GameListMade = false, ParentListMade = false;
    bool GameListBroken = false;   // the game's own archive is there but cannot be read
    QSet<quint32> GameCrcs, ParentCrcs;
    // Hashing is put off until two files share a CRC. The Tried flags make sure each archive is
    // hashed at most once, also when that fails.
    bool GameShaTried = false, ParentShaTried = false;
    bool GameShaOk = false, ParentShaOk = false;
    QSet<QString> GameShas, ParentShas;

    GameAudit(const TEasyGameInfo &item, GameRecord &record, const AuditContext &ctx, AuditFiles &files)
        : Item(item), Record(record), Ctx(ctx), Files(files)
    {
        System = item.ArcadeSystem;
        Mame = IsMameLikeArcadeSystem(System);
        MameArcade = Mame && item.SoftwareList.isEmpty();
        IsClone = !item.CloneOf.isEmpty();
        IsDeviceSet = IsDeviceIconType(item.IconType);
        IsBiosSet = IsBiosIconType(item.IconType);
        HasRomFiles = item.HasRomFiles == 1;
        Devices = item.DeviceSets.ToStringList();
        for (QString &d : Devices)
            d = d.trimmed();
        Devices.removeAll(QString());
        HasDevices = !Devices.isEmpty();
    }

    // The BIOS set itself needs none, hence the comparison with the set's own name. For Model 2
    // each set other than "model2" needs it.
    bool NeedsBios() const
    {
        if (System == kModel2)
            return Record.SetName.compare(kModel2Bios, Qt::CaseInsensitive) != 0;
        return !Item.BiosName.isEmpty() && Item.BiosName.compare(Item.SetName, Qt::CaseInsensitive) != 0;
    }

    // Looks only for a .zip in the folder of the game's own archive. GameArchive must therefore be
    // set before this is called; while it is empty the answer is empty too.
    QString SiblingArchive(const QString &name) const
    {
        if (GameArchive.isEmpty())
            return {};
        const QString path = QFileInfo(GameArchive).path() + QLatin1Char('/') + name + QStringLiteral(".zip");
        return Files.FileExists(path) ? path : QString();
    }

    QString FindBiosArchive()
    {
        if (System == kModel2)
            return Files.FindRomFile(kModel2Bios, QString());
        if (System == ArcadeSystemZinc)
            return SiblingArchive(Item.BiosName);
        return Files.FindRomFile(Item.BiosName, Item.SoftwareList);
    }

    QString FindParentArchive()
    {
        if (System == ArcadeSystemZinc)
            return SiblingArchive(Item.CloneOf);
        return Files.FindRomFile(Item.CloneOf, Item.SoftwareList);
    }

    // Tells whether an entry belongs to the set being audited rather than to a BIOS or device it
    // uses: for a device set those are the device entries, for a BIOS set the BIOS entries,
    // otherwise the game entries.
    bool OwnEntry(int kind) const
    {
        if (IsDeviceSet)
            return IsDeviceRomEntry(kind) || IsDeviceDiskEntry(kind);
        if (IsBiosSet)
            return IsBiosRomEntry(kind) || IsBiosDiskEntry(kind);
        return IsGameRomEntry(kind) || IsGameDiskEntry(kind);
    }

    // ---- Quick ----
    bool Quick()
    {
        // The quick way judges by presence alone; no archive is opened. A missing set archive
        // settles the matter only when the game lists no disks, otherwise the disks below decide.
        if (HasRomFiles && Files.FindRomFile(Item.SetName, Item.SoftwareList).isEmpty() && Item.DiskCount == 0)
            return false;
        if (System == ArcadeSystemDaphne)
            return true;
        if (NeedsBios()) {
            if (System == ArcadeSystemZinc) {
                // SiblingArchive starts from GameArchive, so the game's own archive has to be
                // looked up first.
                GameArchive = Files.FindRomFile(Item.SetName, Item.SoftwareList);
                if (SiblingArchive(Item.BiosName).isEmpty())
                    return false;
            } else if (FindBiosArchive().isEmpty()) {
                return false;
            }
        }
        // Devices are searched for without the software list, as they do not belong to it.
        for (const QString &device : Devices)
            if (Files.FindRomFile(device, QString()).isEmpty())
                return false;
        if (Item.DiskCount > 0) {
            bool ok = true;
            Item.RomList.ForEach([&](QByteArrayView line) {
                // The third character is the disk flag. Returning true moves on to the next line,
                // returning false ends the walk, so the first missing disk is enough.
                if (line.size() < 3 || line[2] != '1' || RomRecordKind(line) < 12)
                    return true;
                const RomRecordFields f = ParseRomRecordLine(line, IsClone);
                if (Files.FindChdFile(f.Name, Item.SoftwareList, Item.SetName, Item.CloneOf, f.ParentName).isEmpty()) {
                    ok = false;
                    return false;
                }
                return true;
            });
            if (!ok)
                return false;
        }
        return true;
    }

    // ---- The missing-files record ----
    void WriteMissEntry(const QString &crc, const QString &hash, int value, bool chd)
    {
        // Partly present needs the game's own archive itself; a set that only counts as found
        // because it has no ROMs of its own does not.
        const bool ownArchive = !GameArchive.isEmpty();
        // Decides between "missing files" and "not available" for a failed entry. The own archive
        // is enough. Without it, a game with ROM files needs a found parent, or, for a disk of a
        // set with only undumped ROMs, a disk that is there but does not match (value 1). A game
        // without ROM files needs its BIOS or such a disk.
        bool partly = ownArchive;
        if (!partly) {
            if (HasRomFiles)
                partly = Item.OnlyUndumped && chd ? value == 1 : IsClone && ParentFound;
            else
                partly = BiosFound || value == 1;
        }
        // Each failed entry sets Availability anew, so after the walk it reflects the last one;
        // the checks that follow the walk may still correct it.
        if (!partly) {
            Record.Availability = GameAvailabilityValue::NotAvailable;
            return;
        }
        if (IniFile *miss = Ctx.MissFile) {
            const QString section = Item.SetName;
            // The first entry clears what an earlier scan left under this set and writes which
            // archives were found. Later entries are added to it; erasing again would lose the
            // ones just written.
            if (!SectionStarted) {
                miss->EraseSection(section);
                SectionStarted = true;
                if (HasRomFiles)
                    miss->WriteString(section, QStringLiteral("zip_game"), ownArchive ? QStringLiteral("1") : QStringLiteral("0"));
                if (IsClone && HasRomFiles)
                    miss->WriteString(section, QStringLiteral("zip_parentgame"), ParentFound ? QStringLiteral("1") : QStringLiteral("0"));
                if (NeedsBios())
                    miss->WriteString(section, QStringLiteral("zip_bios"), BiosFound ? QStringLiteral("1") : QStringLiteral("0"));
                if (!IsDeviceSet)
                    for (int i = 0; i < DeviceFound.size(); ++i) {
                        // Keys count from 1 in the order of Devices: the first device gives
                        // "device1" with its name and "zip_device1" with 1 or 0.
                        miss->WriteString(section, QStringLiteral("device%1").arg(i + 1), DeviceFound[i].first);
                        miss->WriteString(section, QStringLiteral("zip_device%1").arg(i + 1),
                                          DeviceFound[i].second ? QStringLiteral("1") : QStringLiteral("0"));
                    }
            }
            miss->WriteString(section, BuildMissEntryKey(crc, hash), QString::number(value));
        } else {
            SectionStarted = true;
        }
        Record.Availability = GameAvailabilityValue::MissingFiles;
    }

    void EraseSection()
    {
        // Daphne games are judged before any entry could be written, so they have no section to
        // remove.
        if (Ctx.MissFile && System != ArcadeSystemDaphne)
            Ctx.MissFile->EraseSection(Item.SetName);
    }

    // ---- Lookups of one ROM ----
    QString DeviceOwner(const RomRecordFields &f) const { return IsDeviceSet ? Item.SetName : f.DeviceName; }
    // The owner is the part before "=" in the keys of the shared checksum lists. A BIOS set is its
    // own owner, as a device set is in DeviceOwner.
    QString BiosOwner() const
    {
        if (IsBiosSet)
            return Item.SetName;
        if (System == kModel2)
            return kModel2Bios;
        return Item.BiosName;
    }

    // `known` separates two kinds of false: with it set, at least one archive was hashed and lacks
    // the file; without it nothing could be hashed and the caller has to fall back on the CRC.
    bool OwnSha1Found(const QString &hash, bool &known)
    {
        known = false;
        if (hash.isEmpty())
            return false;
        if (!GameArchive.isEmpty()) {
            if (!GameShaTried) {
                GameShaTried = true;
                GameShaOk = Files.ArchiveSha1s(GameArchive, GameShas);
            }
            known = known || GameShaOk;
            if (GameShas.contains(hash))
                return true;
        }
        if (IsClone && !ParentArchive.isEmpty()) {
            if (!ParentShaTried) {
                ParentShaTried = true;
                ParentShaOk = Files.ArchiveSha1s(ParentArchive, ParentShas);
            }
            known = known || ParentShaOk;
            if (ParentShas.contains(hash))
                return true;
        }
        return false;
    }

    bool RomFound(const RomRecordFields &f, bool deviceEntry, bool biosEntry)
    {
        quint32 crc = 0;
        const bool hasCrc = ParseCrcText(QByteArrayView(f.Crc.toLatin1()), crc);
        // Keys have the form "owner=value" with only the owner in lower case: owner "NeoGeo" and
        // CRC "1a2b3c4d" are looked up as "neogeo=1a2b3c4d". The value must already be written as
        // the lists have it.
        auto inList = [](const SetChecksumLists *lists, bool sha, const QString &owner, const QString &value) {
            if (!lists || owner.isEmpty() || value.isEmpty())
                return false;
            const QString key = owner.toLower() + QLatin1Char('=') + value;
            return sha ? lists->Sha1s.contains(key) : lists->Crcs.contains(key);
        };
        if (f.Collision) {
            // A CRC shared by two files of one set: the SHA-1 tells them apart where the member
            // contents can be hashed; otherwise the CRC is all there is to go by.
            if (deviceEntry && Ctx.Devices && Ctx.Devices->HasSha1s())
                return inList(Ctx.Devices, true, DeviceOwner(f), f.Hash);
            if (biosEntry && Ctx.Bios && Ctx.Bios->HasSha1s())
                return inList(Ctx.Bios, true, BiosOwner(), f.Hash);
            if (!deviceEntry && !biosEntry) {
                bool known = false;
                if (OwnSha1Found(f.Hash, known))
                    return true;
                // The archive was hashed and this SHA-1 is not in it. Going on to the CRC would
                // accept the other file that shares it.
                if (known && !f.Hash.isEmpty())
                    return false;
            }
        }
        if (!hasCrc)
            return false;
        // The shared lists come first, but a device or BIOS ROM may also lie in the game's own
        // archive or its parent's, so a miss here falls through to those.
        if (deviceEntry && inList(Ctx.Devices, false, DeviceOwner(f), f.Crc))
            return true;
        if (biosEntry && inList(Ctx.Bios, false, BiosOwner(), f.Crc))
            return true;
        if (GameListMade && GameCrcs.contains(crc))
            return true;
        return IsClone && ParentListMade && ParentCrcs.contains(crc);
    }

    // ---- Full ----
    bool CheckGameFiles()
    {
        // A found BIOS is reason enough to look at the entries, except for Model 2, where the game
        // or its parent must be there.
        bool goOn = GameFound || (IsClone && ParentFound) || (System != kModel2 && BiosFound);
        // Some MAME sets can be judged without any archive of their own: those that consist of
        // disks, and those that have only devices.
        if (!goOn && Mame) {
            if (Item.HasChd && Item.DiskCount > 0 && (!HasRomFiles || (Item.OnlyUndumped && !Item.NoOwnRoms)))
                goOn = true;
            if (!HasRomFiles && HasDevices)
                goOn = true;
        }
        if (!goOn) {
            Record.Availability = GameAvailabilityValue::NotAvailable;
            return false;
        }

        bool allFound = true;
        // Tried and found count ROMs; the own counters leave out BIOS and device entries. For a
        // clone they are split into merged and unmerged, because only the unmerged ones show
        // whether its own files lie in the parent's archive.
        int ownChdsListed = 0, ownChdsFound = 0, chdsFound = 0, romsTried = 0, romsFound = 0;
        int ownMerged = 0, ownUnmerged = 0, ownUnmergedFound = 0;
        const bool countOwn = Mame && IsClone && HasRomFiles;

        // Lists of the older form (no "<name>" field) cannot be checked entry by entry: the game
        // stands by its archives as a quick scan would judge them.
        const bool currentForm = Item.RomList.FirstLine().indexOf(QByteArrayView("<name>")) >= 0;
        if (!Item.RomList.IsEmpty() && !currentForm) {
            if (!GameFound)
                Record.Availability = GameAvailabilityValue::NotAvailable;
            // On success Availability is left alone; Run sets it once Full has returned true.
            return GameFound;
        }

        Item.RomList.ForEach([&](QByteArrayView line) {
            // Most lines are ROMs found by their CRC in the game's or the parent's archive: those
            // are counted without reading the line's other fields into strings.
            const int kind = RomRecordKind(line);
            // The length check makes the read of index 5 valid. Disks, and lines with '1' at index
            // 3, take the long way below, since a CRC match alone does not settle them.
            if (kind >= 0 && line.size() >= 6 && line[2] != '1' && line[3] != '1') {
                quint32 crc = 0;
                const QByteArrayView crcText = GetRecordTagValue(line, "crc");
                if (crcText.isEmpty())
                    return;   // not dumped
                // No match here is not yet a miss: the line goes on to the full check, which also
                // asks the device and BIOS lists and writes the entry. The counting in this branch
                // has to match the counting down there.
                if (ParseCrcText(crcText, crc)
                    && ((GameListMade && GameCrcs.contains(crc)) || (IsClone && ParentListMade && ParentCrcs.contains(crc)))) {
                    const bool own = OwnEntry(kind);
                    const bool merged = line[5] == '1';
                    if (countOwn && own)
                        ++(merged ? ownMerged : ownUnmerged);
                    ++romsTried;
                    ++romsFound;
                    if (countOwn && own && !merged)
                        ++ownUnmergedFound;
                    return;
                }
            }
            const RomRecordFields f = ParseRomRecordLine(line, IsClone);
            if (f.Kind < 0)
                return;
            const bool deviceEntry = IsDeviceRomEntry(f.Kind) || IsDeviceDiskEntry(f.Kind);
            const bool biosEntry = IsBiosRomEntry(f.Kind) || IsBiosDiskEntry(f.Kind);
            if (f.Disk) {
                // A disk without a hash has no dump to compare with, so it neither counts nor
                // fails.
                if (f.Hash.isEmpty())
                    return;
                // Disks of software-list games are not counted as own, so the rules on own disks
                // after the walk do not apply to them.
                const bool own = MameArcade && OwnEntry(f.Kind);
                if (own)
                    ++ownChdsListed;
                const QString path =
                    Files.FindChdFile(f.Name, Item.SoftwareList, Item.SetName, Item.CloneOf, f.ParentName);
                if (path.isEmpty() && f.Optional) {
                    if (own)
                        --ownChdsListed;   // the game runs without it, as MAME's audit says
                    return;
                }
                if (path.isEmpty()) {
                    allFound = false;
                    // Without ROM files no entry is written for an absent disk; the game still
                    // fails through allFound.
                    if (HasRomFiles)
                        WriteMissEntry(f.Crc, f.Hash, 0, true);
                    return;
                }
                // Counted before the header is read, so a disk with the wrong hash is still a
                // found one. A count of zero means that no disk file was there at all.
                ++chdsFound;
                if (own)
                    ++ownChdsFound;
                int version = 0;
                const ChdHeaderResult r = Files.ReadChdHeader(path, f.Hash, version);
                // The file exists but its header does not match. Value 1 records that, in contrast
                // to 0 for an absent file, and lets WriteMissEntry treat the game as partly
                // present.
                if (r != ChdHeaderResult::Match) {
                    if (Ctx.ChdError)
                        Ctx.ChdError(r, path, version);
                    allFound = false;
                    WriteMissEntry(f.Crc, f.Hash, 1, true);
                }
                return;
            }
            if (f.Crc.isEmpty())
                return;   // not dumped
            const bool own = OwnEntry(f.Kind);
            const bool found = RomFound(f, deviceEntry, biosEntry);
            if (!found && f.Optional)
                return;   // MAME runs the game without it ("best available")
            // Comes after the exit for optional ROMs, so an absent optional one enters none of the
            // counters.
            if (countOwn && own)
                ++(f.Merged ? ownMerged : ownUnmerged);
            ++romsTried;
            if (found) {
                ++romsFound;
                if (countOwn && own && !f.Merged)
                    ++ownUnmergedFound;
            } else {
                allFound = false;
                WriteMissEntry(f.Crc, f.Hash, 0, false);
            }
        });

        // Overrules what the single entries left behind: the set as a whole is not there.
        auto fail = [&] {
            allFound = false;
            Record.Availability = GameAvailabilityValue::NotAvailable;
        };
        if (Mame && HasRomFiles) {
            // Such a clone counts as found without an archive, so something else must prove it is
            // there. With own disks listed but none found, it fails unless ROMs were found and the
            // parent is there or needs no archive. With no own disks, the parent must be found,
            // or, if that has no ROMs either, at least one of the ROMs tried.
            if (IsClone && Item.NoOwnRoms) {
                if (ownChdsListed > 0 && ownChdsFound == 0) {
                    if (romsTried == 0 || romsFound == 0 || (!ParentFound && !Item.ParentNoOwnRoms))
                        fail();
                } else if (ownChdsListed == 0) {
                    if (!Item.ParentNoOwnRoms ? !ParentFound : (romsTried > 0 && romsFound == 0))
                        fail();
                }
            } else if (IsClone) {
                // The clone has no archive, but its files may be inside the parent's. Merged
                // becomes 1 only when all its unmerged ROMs turned up: 4 of 4 gives 1, 3 of 4
                // gives 0.
                if (GameArchive.isEmpty() && ParentFound && !Item.OnlyUndumped) {
                    if (ownUnmerged > 0)
                        Record.Merged = ownUnmergedFound == ownUnmerged ? 1 : 0;
                    // No own ROM found means the clone is simply not in the parent's archive. With
                    // 2 of 5 found it counts as missing files only if it also needs a BIOS or
                    // devices; otherwise it is not available.
                    if (!allFound && romsTried > 0) {
                        if (ownUnmergedFound == 0)
                            Record.Availability = GameAvailabilityValue::NotAvailable;
                        else if (romsFound != romsTried)
                            Record.Availability = NeedsBios() || HasDevices || ownUnmergedFound == ownUnmerged
                                                      ? GameAvailabilityValue::MissingFiles
                                                      : GameAvailabilityValue::NotAvailable;
                        if (Record.Availability == GameAvailabilityValue::MissingFiles && ownUnmerged > 0
                            && ownMerged == ownUnmerged)
                            Record.Availability = GameAvailabilityValue::NotAvailable;
                    }
                }
            } else {
                // For a game that is no clone, absent disks sink the set only when it has no ROMs
                // of its own. Without listed disks, an archive holding none of the ROMs tried
                // counts as no set at all.
                if (ownChdsListed > 0) {
                    if (ownChdsFound == 0 && Item.NoOwnRoms)
                        fail();
                } else if (romsTried > 0 && romsFound == 0) {
                    fail();
                }
            }
        }

        if (allFound) {
            Record.Availability = GameAvailabilityValue::Available;
            // Everything was found although the clone has no archive, so its files came from
            // elsewhere and the parent is taken as the merged set.
            if ((Mame || System == ArcadeSystemSupermodel) && IsClone && HasRomFiles && GameArchive.isEmpty()
                && !Item.NoOwnRoms && ParentFound && !Item.OnlyUndumped)
                Record.Merged = 1;
        } else if (Mame && Item.HasChd) {
            if (HasRomFiles) {
                // A set made up of disks has nothing left when no own disk was found, so it is not
                // partly present. In the other direction, a clone marked as merged is raised to
                // missing files.
                if (Record.Availability == GameAvailabilityValue::MissingFiles && ownChdsFound == 0
                    && (Item.ChdOnly || (Item.NoOwnRoms && Item.ParentNoOwnRoms)))
                    Record.Availability = GameAvailabilityValue::NotAvailable;
                else if (Record.Availability != GameAvailabilityValue::MissingFiles && Record.Merged)
                    Record.Availability = GameAvailabilityValue::MissingFiles;
            } else if (chdsFound == 0) {
                Record.Availability = GameAvailabilityValue::NotAvailable;
            }
        }
        // A damaged or cut archive of the game's own is a bad set, not a missing one: the user is
        // shown its files as missing instead of the set vanishing from the results.
        if (!allFound && GameListBroken && SectionStarted)
            Record.Availability = GameAvailabilityValue::MissingFiles;
        // Entries may have been written before the verdict fell to not available, so the section
        // is removed last, when the verdict is final.
        if (Record.Availability == GameAvailabilityValue::NotAvailable)
            EraseSection();
        return allFound;
    }

    bool Full()
    {
        if (HasRomFiles) {
            GameArchive = Files.FindRomFile(Item.SetName, Item.SoftwareList);
            // A set without ROMs of its own has no archive to find and must not fail for that.
            GameFound = !GameArchive.isEmpty() || (Item.NoOwnRoms && HasRomFiles);
        }
        for (const QString &device : Devices)
            DeviceFound.append({device, !Files.FindRomFile(device, QString()).isEmpty()});
        // BIOS and device sets are not listed here: their entries are looked up in the shared
        // lists of the context under the set's own name. GameListBroken is set only when an
        // archive exists and cannot be read.
        if (GameFound && System != ArcadeSystemDaphne) {
            GameListMade = true;
            if (!IsDeviceSet && !IsBiosSet && !GameArchive.isEmpty())
                GameListBroken = !Files.ArchiveCrcs(GameArchive, GameCrcs);
        }
        if (IsClone) {
            if (System == ArcadeSystemDaphne) {
                ParentFound = !Files.FindRomFile(Item.CloneOf, QString()).isEmpty();
            } else {
                // Needs GameArchive from above, since for ZiNc the parent is looked for beside it.
                // The result of listing the parent is not used: an unreadable parent still counts
                // as found, and its ROMs then turn up as missing one by one.
                ParentArchive = FindParentArchive();
                ParentFound = !ParentArchive.isEmpty() || (Item.ParentNoOwnRoms && HasRomFiles);
                if (ParentFound) {
                    ParentListMade = true;
                    if (!ParentArchive.isEmpty())
                        Files.ArchiveCrcs(ParentArchive, ParentCrcs);
                }
            }
        }
        if (NeedsBios())
            BiosFound = !FindBiosArchive().isEmpty();

        // Daphne games have no entries checked; the archives of the game and, for a clone, of its
        // parent decide.
        if (System == ArcadeSystemDaphne) {
            const bool ok = GameFound && (!IsClone || ParentFound);
            Record.Availability = ok ? GameAvailabilityValue::Available : GameAvailabilityValue::NotAvailable;
            return ok;
        }
        bool check;
        // Keeps games with nothing to go by out of the entry check. Sets with only undumped ROMs
        // but with disks pass, as do sets without ROM files that have devices or disks.
        if (System == kModel2)
            check = GameFound || (IsClone && ParentFound);
        else
            check = GameFound || BiosFound || (IsClone && ParentFound) || (Item.OnlyUndumped && Item.DiskCount > 0)
                    || (!HasRomFiles && (HasDevices || Item.DiskCount > 0));
        if (!check) {
            Record.Availability = GameAvailabilityValue::NotAvailable;
            return false;
        }
        return CheckGameFiles();
    }

    bool Run()
    {
        // These values are the whole result in Force mode, which looks at no file.
        Record.Availability = GameAvailabilityValue::Available;
        Record.Merged = 0;
        bool available = true;
        if (Ctx.ScanMode != ScanModeValue::Force) {
            Record.Availability = GameAvailabilityValue::NotAvailable;
            // Nothing in the list can be checked or must be there, so the game counts as available
            // without a look at the disk. Daphne is left out because its archives decide, not its
            // list.
            if (System != ArcadeSystemDaphne
                && (Item.RomList.IsEmpty() || (Item.OnlyUndumped && Item.DiskCount == 0) || !HasRequiredEntry(Item.RomList))) {
                Record.Availability = GameAvailabilityValue::Available;
            } else if (Ctx.ScanMode == ScanModeValue::Quick) {
                available = Quick();
                Record.Availability = available ? GameAvailabilityValue::Available : GameAvailabilityValue::NotAvailable;
            } else {
                // Full sets Availability itself on failure, which keeps "missing files" apart from
                // "not available". Some of its successful paths do not set it, hence the
                // assignment below.
                available = Full();
                if (available)
                    Record.Availability = GameAvailabilityValue::Available;
            }
        }
        // Only a complete game gets the available icon; one with missing files shows the
        // unavailable one.
        available = available && Record.Availability == GameAvailabilityValue::Available;
        Record.IconType = available ? AvailableIconTwin(Item.IconType) : UnavailableIconTwin(Item.IconType);
        // A different scan mode counts as a change as well, so the same verdict reached by another
        // mode is still reported.
        const bool changed = Record.IconType != Item.IconType || Item.Availability != Record.Availability
                             || Item.ScanMode != Ctx.ScanMode || Item.Merged != Record.Merged;
        // The section of an earlier scan no longer fits a game that is now complete or gone. With
        // missing files it stays, as Full has just written it.
        if (changed && Ctx.Kind != ScanKindAll
            && (Record.Availability == GameAvailabilityValue::Available
                || Record.Availability == GameAvailabilityValue::NotAvailable))
            EraseSection();
        Record.ScanMode = quint8(Ctx.ScanMode);
        return changed;
    }
};

}  // namespace

// True as soon as one entry is dumped and not optional; an empty list gives false. Run passes a
// game without such an entry as available.
bool HasRequiredEntry(const SharedLines &romList)
{
    // Lists of the older form carry no fields to tell.
    if (!romList.IsEmpty() && romList.FirstLine().indexOf(QByteArrayView("<name>")) < 0)
        return true;
    bool required = false;
    romList.ForEach([&](QByteArrayView line) {
        const bool disk = line.size() >= 3 && line[2] == '1';
        const bool dumped = disk ? !GetRecordTagValue(line, "sha1").isEmpty() || !GetRecordTagValue(line, "md5").isEmpty()
                                 : !GetRecordTagValue(line, "crc").isEmpty();
        // Each line overwrites the flag, so the walk has to stop at the first required entry; a
        // later optional one would set it back to false.
        required = dumped && GetRecordTagValue(line, "optional") != "1";
        return !required;
    });
    return required;
}

// Fills Availability, Merged, IconType and ScanMode of the record and returns whether any of them
// differs from the item. The caller must have set the record's SetName: the BIOS check for Model 2
// reads it, and nothing here writes it.
bool ScanGame(const TEasyGameInfo &item, GameRecord &record, const AuditContext &context, AuditFiles &files)
{
    GameAudit audit(item, record, context, files);
    return audit.Run();
}
