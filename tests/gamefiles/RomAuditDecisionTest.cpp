// The per-game decision of the audit on games built as the list loader builds them, against
// archives held in memory.

#include "core/IniFile.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "gamefiles/RomAudit.h"
#include "gamefiles/ScanResults.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Decides single games with ScanGame and compares the result with what each case expects, using
// maps in memory in place of a ROM folder. Game builds an item from ROM rows, Decide copies it
// into a GameRecord and runs ScanGame over a FakeFiles, and the Outcome carries back what the
// record and the missing-files IniFile then say. An availability of 0 means nothing needed is
// missing, 1 that something was found but not all of it or not the right one, and 2 that the game
// counts as not there. Tests that reuse one FakeFiles or IniFile over several calls depend on the
// order of those calls, as entries and counts carry over.
struct FakeArchive {
    QSet<quint32> Crcs;
    QSet<QString> Sha1s;
};

// Paths handed out here have the fixed form "/roms/" plus the name, and the reading methods cut
// that prefix off again to find the map entry. A change to the form must be made in the Find
// methods, Stem and ReadChdHeader together.
class FakeFiles : public AuditFiles {
public:
    QMap<QString, FakeArchive> Archives;   // set name -> members
    QMap<QString, ChdHeaderResult> Chds;   // CHD name -> header result
    // Counts searches and archive reads, so a test can prove that a mode did not look at files.
    // FileExists and ReadChdHeader do not add to it.
    int Calls = 0;

    QString FindRomFile(const QString &set, const QString &) override
    {
        ++Calls;
        return Archives.contains(set) ? QStringLiteral("/roms/") + set + QStringLiteral(".zip") : QString();
    }
    bool FileExists(const QString &) override { return false; }
    // Reading always succeeds here: a set that is not in the map gives an empty CRC set, not a
    // failure.
    bool ArchiveCrcs(const QString &path, QSet<quint32> &crcs) override
    {
        ++Calls;
        crcs = Archives.value(Stem(path)).Crcs;
        return true;
    }
    bool ArchiveSha1s(const QString &path, QSet<QString> &sha1s) override
    {
        ++Calls;
        sha1s = Archives.value(Stem(path)).Sha1s;
        return true;
    }
    QString FindChdFile(const QString &chd, const QString &, const QString &, const QString &, const QString &) override
    {
        ++Calls;
        return Chds.contains(chd) ? QStringLiteral("/roms/") + chd : QString();
    }
    // CHD names keep their extension in the map, so just the six characters of "/roms/" are cut:
    // "/roms/kinst.chd" looks up "kinst.chd". The version is 5 even for a BadVersion entry, so the
    // returned result alone tells the cases apart.
    ChdHeaderResult ReadChdHeader(const QString &path, const QString &, int &version) override
    {
        version = 5;
        return Chds.value(path.mid(6));
    }

private:
    // "/roms/puck.zip" becomes "puck.zip" and then "puck", the key of Archives.
    static QString Stem(const QString &path) { return path.mid(6).chopped(4); }
};

// A game as the loader makes it: ROM rows "KKdcbm" + fields, devices, and the derived flags.
TEasyGameInfo Game(const QString &set, int iconType, const QList<QByteArray> &rows, const QString &cloneOf = {},
                   const QString &bios = {}, const QStringList &devices = {})
{
    TEasyGameInfo item;
    item.ArcadeSystem = 1;
    item.SetName = set;
    item.IconType = item.ShownIconType = iconType;
    item.CloneOf = cloneOf;
    item.BiosName = bios;
    // Games start as not there in mode 0, so a decision of 0 or 1 has to come from the scan
    // itself.
    item.Availability = 2;
    item.ScanMode = 0;
    QList<QByteArray> devs;
    for (const QString &d : devices)
        devs << d.toUtf8();
    item.DeviceSets = SharedLines::FromLines(devs);
    ApplyGameRomList(item, SharedLines::FromLines(rows));
    // Must follow ApplyGameRomList: nothing else in this function sets DiskCount, so read earlier
    // it would not reflect the rows.
    item.HasChd = item.DiskCount > 0 ? 1 : 0;
    return item;
}

// Builds one row with the CRC as eight lower-case hex digits: flags "000000", name "p1" and CRC
// 0x11 give "000000<name>p1/><crc>00000011/><size>16/>". Further fields go in extra and must bring
// their own closing "/>". The zero padding matters because the missing-files keys and the checksum
// lists use the same eight digits.
QByteArray Rom(const char *flags, const char *name, quint32 crc, const char *extra = "")
{
    return QByteArray(flags) + "<name>" + name + "/><crc>" + QByteArray::number(crc, 16).rightJustified(8, '0')
           + "/><size>16/>" + extra;
}

struct Outcome {
    int Availability;
    int Merged;
    bool Section;
};

// The caller owns miss and can read the recorded keys afterwards. A null devices or bios list
// stands for no such checksums being known.
Outcome Decide(const TEasyGameInfo &item, FakeFiles &files, IniFile &miss, int mode = 0,
               const SetChecksumLists *devices = nullptr, const SetChecksumLists *bios = nullptr)
{
    GameRecord record;
    // The record must start as a copy of the item, since ScanGame compares and updates that
    // earlier state.
    CopyItemToGameRecord(item, record);
    AuditContext ctx;
    ctx.ScanMode = mode;
    ctx.MissFile = &miss;
    ctx.Devices = devices;
    ctx.Bios = bios;
    ScanGame(item, record, ctx, files);
    // Checked on each decision: availability 1 and 2 both need the unavailable icon, and just 0
    // the available one. Taking the twin of the item's own icon works whichever of the two the
    // item started with.
    EXPECT_EQ(record.IconType, record.Availability == 0 ? AvailableIconTwin(item.IconType) : UnavailableIconTwin(item.IconType));
    return {record.Availability, record.Merged, miss.SectionExists(item.SetName)};
}

TEST(RomAuditDecision, OwnSetsMergedClonesBiosAndDevices)
{
    const QList<QByteArray> parentRows{Rom("000000", "p1", 0x11), Rom("000000", "p2", 0x12)};
    // The row whose flags end in 1 is a ROM the clone shares with its parent and is looked for in
    // the parent's archive. c1 is the clone's own.
    const QList<QByteArray> cloneRows{Rom("000000", "c1", 0x21), Rom("000001", "p2", 0x12)};
    const TEasyGameInfo parent = Game("puck", 0, parentRows);
    const TEasyGameInfo clone = Game("pac", 1, cloneRows, "puck");
    const TEasyGameInfo biosGame = Game("mslug", 0, {Rom("000000", "m1", 0x31), Rom("020001", "sp-s2.sp1", 0x41)}, {},
                                        "neogeo");
    const TEasyGameInfo deviceGame = Game("galaga", 0, {Rom("000000", "g1", 0x51),
                                                        Rom("010000", "51xx.bin", 0x61, "<devicename>namco51/>")},
                                          {}, {}, {"namco51"});
    // List entries pair the set that holds a ROM with its CRC, as "set=crc" in eight hex digits.
    SetChecksumLists bios, devices;
    bios.Crcs.insert(QStringLiteral("neogeo=00000041"));
    devices.Crcs.insert(QStringLiteral("namco51=00000061"));

    struct Case {
        const char *Name;
        const TEasyGameInfo *Item;
        QMap<QString, FakeArchive> Archives;
        Outcome Expected;
        QStringList Keys;   // keys of the game's section, in order
    };
    // The line between 1 and 2 is whether something of the game's own was found. puck with 0x11
    // but not 0x12 gives 1 and records "00000012", while no archive at all gives 2 and no section.
    // For the clone, a parent archive with 0x11 and 0x12 still gives 2, as c1 (0x21) is nowhere;
    // once 0x21 is in there too, the result is 0 with Merged set to 1.
    const Case cases[] = {
        {"parent complete", &parent, {{"puck", {{0x11, 0x12}, {}}}}, {0, 0, false}, {}},
        {"parent member missing", &parent, {{"puck", {{0x11}, {}}}}, {1, 0, true}, {"zip_game", "00000012"}},
        {"parent archive missing", &parent, {}, {2, 0, false}, {}},
        {"clone complete with parent", &clone, {{"pac", {{0x21}, {}}}, {"puck", {{0x11, 0x12}, {}}}}, {0, 0, false}, {}},
        {"merged clone (all in parent's archive)", &clone, {{"puck", {{0x11, 0x12, 0x21}, {}}}}, {0, 1, false}, {}},
        {"clone partly in parent", &clone, {{"puck", {{0x11, 0x12}, {}}}}, {2, 0, false}, {}},
        {"clone without parent", &clone, {{"pac", {{0x21}, {}}}}, {1, 0, true}, {"zip_game", "zip_parentgame", "00000012"}},
        {"bios ROM found in the BIOS list", &biosGame, {{"mslug", {{0x31}, {}}}, {"neogeo", {{0x41}, {}}}}, {0, 0, false}, {}},
        {"bios missing", &biosGame, {{"mslug", {{0x31}, {}}}}, {1, 0, true}, {"zip_game", "zip_bios", "00000041"}},
        {"device ROM found in the device list", &deviceGame, {{"galaga", {{0x51}, {}}}, {"namco51", {{0x61}, {}}}}, {0, 0, false}, {}},
        {"device ROM merged into the game's archive", &deviceGame, {{"galaga", {{0x51, 0x61}, {}}}}, {0, 0, false}, {}},
        {"device missing", &deviceGame, {{"galaga", {{0x51}, {}}}}, {1, 0, true},
         {"zip_game", "device1", "zip_device1", "00000061"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        FakeFiles files;
        files.Archives = c.Archives;
        // A fresh record for each case: several cases use the same set name, and keys left by one
        // would show up in the next.
        IniFile miss;
        const bool biosThere = c.Archives.contains(QStringLiteral("neogeo"));
        const bool deviceThere = c.Archives.contains(QStringLiteral("namco51"));
        // The lists are passed just when the case has the matching archive. In the merged device
        // case the list is therefore null, and 0x61 has to be found in galaga's own archive.
        const Outcome o = Decide(*c.Item, files, miss, 0, deviceThere ? &devices : nullptr, biosThere ? &bios : nullptr);
        EXPECT_EQ(o.Availability, c.Expected.Availability);
        EXPECT_EQ(o.Merged, c.Expected.Merged);
        EXPECT_EQ(o.Section, c.Expected.Section);
        // Compares the order of the keys as well as their presence: the "zip_" and device keys
        // come before the checksum they belong to.
        EXPECT_EQ(miss.ReadSection(c.Item->SetName), c.Keys);
    }
}

TEST(RomAuditDecision, ChdsUndumpedRomsAndBadDumps)
{
    const QByteArray sha = "81d833236e994528d1482979261401b198d1ca53";
    // The CHD row is written out by hand because Rom would give it a CRC and a size; a CHD is
    // identified by its SHA-1.
    const TEasyGameInfo chdGame = Game("kinst", 0, {Rom("000000", "u98", 0x71), "121000<name>kinst.chd/><sha1>" + sha + "/>"});
    const TEasyGameInfo undumpedChd = Game("cdonly", 0, {"000000<name>boot/>", "121000<name>cd.chd/><sha1>" + sha + "/>"});
    // Rows without a CRC are undumped, so there is nothing to look for and the game is available
    // even with no archive.
    const TEasyGameInfo noDump = Game("proto", 0, {"000000<name>a/>", "000000<name>b/>"});
    const TEasyGameInfo badDump = Game("bd", 0, {Rom("000010", "x", 0x81)});
    struct Case {
        const char *Name;
        const TEasyGameInfo *Item;
        QMap<QString, FakeArchive> Archives;
        QMap<QString, ChdHeaderResult> Chds;
        int Availability;
        QString Key, Value;
    };
    // The key of a CHD entry is its SHA-1, and the value tells the reason: "0" when no file was
    // found, "1" when a file was found but its header did not fit. With undumped ROMs a missing
    // CHD gives 2, as nothing was found, but a wrong CHD gives 1.
    const Case cases[] = {
        {"CHD good", &chdGame, {{"kinst", {{0x71}, {}}}}, {{"kinst.chd", ChdHeaderResult::Match}}, 0, {}, {}},
        {"CHD missing", &chdGame, {{"kinst", {{0x71}, {}}}}, {}, 1, QString::fromLatin1(sha), QStringLiteral("0")},
        {"CHD with another checksum", &chdGame, {{"kinst", {{0x71}, {}}}}, {{"kinst.chd", ChdHeaderResult::Mismatch}}, 1,
         QString::fromLatin1(sha), QStringLiteral("1")},
        {"CHD of the wrong version", &chdGame, {{"kinst", {{0x71}, {}}}}, {{"kinst.chd", ChdHeaderResult::BadVersion}}, 1,
         QString::fromLatin1(sha), QStringLiteral("1")},
        {"undumped ROMs, CHD missing", &undumpedChd, {}, {}, 2, {}, {}},
        {"undumped ROMs, CHD bad", &undumpedChd, {}, {{"cd.chd", ChdHeaderResult::Mismatch}}, 1, QString::fromLatin1(sha),
         QStringLiteral("1")},
        {"nothing dumped", &noDump, {}, {}, 0, {}, {}},
        {"bad dump present", &badDump, {{"bd", {{0x81}, {}}}}, {}, 0, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        FakeFiles files;
        files.Archives = c.Archives;
        files.Chds = c.Chds;
        IniFile miss;
        const Outcome o = Decide(*c.Item, files, miss);
        EXPECT_EQ(o.Availability, c.Availability);
        EXPECT_EQ(miss.ReadString(c.Item->SetName, c.Key, QString()), c.Value);
    }
}

TEST(RomAuditDecision, OptionalRomsAreBestAvailableAsMameSays)
{
    // et3400 of MAME 0.251: three ROMs and the optional "prom.u108"; kc_d004: its one ROM optional.
    const QByteArray sha = "81d833236e994528d1482979261401b198d1ca53";
    const TEasyGameInfo et3400 = Game("et3400", 0, {Rom("000000", "monitor.u105", 0xe4142682), Rom("000000", "basic.u106", 0xbbd6a801),
                                                    Rom("000000", "prom.u108", 0x273025c3, "<optional>1/>")});
    // With no required ROM nothing can be missing, so this set is available without an archive in
    // full and quick mode alike, where et3400 without one gives 2.
    const TEasyGameInfo allOptional = Game("kc_d004", 0, {Rom("000000", "d004v20.bin", 0x4f3494f1, "<optional>1/>")});
    const TEasyGameInfo optionalChd = Game("cubeqst", 0, {Rom("000000", "main", 0x31),
                                                          "121000<name>laserdisc.chd/><sha1>" + sha + "/><optional>1/>"});
    struct Case {
        const char *Name;
        const TEasyGameInfo *Item;
        QMap<QString, FakeArchive> Archives;
        int Mode;
        int Availability;
        QStringList MissKeys;
    };
    // Optional ROMs are neither counted nor recorded when absent: et3400 without 273025c3 gives 0
    // and no keys. Without bbd6a801 it gives 1, and the optional ROM being present does not make
    // up for it.
    const Case cases[] = {
        {"optional ROM missing", &et3400, {{"et3400", {{0xe4142682, 0xbbd6a801}, {}}}}, 0, 0, {}},
        {"optional ROM present", &et3400, {{"et3400", {{0xe4142682, 0xbbd6a801, 0x273025c3}, {}}}}, 0, 0, {}},
        {"a required ROM missing is still missing", &et3400, {{"et3400", {{0xe4142682, 0x273025c3}, {}}}}, 0, 1,
         {"zip_game", "bbd6a801"}},
        {"no archive", &et3400, {}, 0, 2, {}},
        {"quick: no archive", &et3400, {}, 1, 2, {}},
        {"every ROM optional, nothing there", &allOptional, {}, 0, 0, {}},
        {"every ROM optional, quick", &allOptional, {}, 1, 0, {}},
        {"optional CHD missing", &optionalChd, {{"cubeqst", {{0x31}, {}}}}, 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        FakeFiles files;
        files.Archives = c.Archives;
        IniFile miss;
        const Outcome o = Decide(*c.Item, files, miss, c.Mode);
        EXPECT_EQ(o.Availability, c.Availability);
        EXPECT_EQ(miss.ReadSection(c.Item->SetName), c.MissKeys);
    }
    // This is the distinction behind the two no-archive results above.
    EXPECT_TRUE(HasRequiredEntry(et3400.RomList));
    EXPECT_FALSE(HasRequiredEntry(allOptional.RomList));
    EXPECT_TRUE(HasRequiredEntry(SharedLines::FromLines({"0=crc name"}))) << "a list of the older form is checked as before";
}

TEST(RomAuditDecision, CollidingRomOfTheOwnSetIsLookedUpBySha1)
{
    // Two ROMs of one set share a CRC; only their SHA-1 tells them apart.
    const TEasyGameInfo game = Game("twin", 0, {Rom("000100", "a", 0x99, "<sha1>aaaa/>"), Rom("000100", "b", 0x99, "<sha1>bbbb/>")});
    FakeFiles files;
    IniFile miss;
    files.Archives[QStringLiteral("twin")] = {{0x99}, {QStringLiteral("aaaa"), QStringLiteral("bbbb")}};
    EXPECT_EQ(Decide(game, files, miss).Availability, 0);
    // The CRC 0x99 is still there and would satisfy both rows, so b can be found missing only by
    // its SHA-1.
    files.Archives[QStringLiteral("twin")] = {{0x99}, {QStringLiteral("aaaa")}};
    EXPECT_EQ(Decide(game, files, miss).Availability, 1);
    // For a colliding ROM the key is the CRC and the SHA-1 joined by a semicolon, since the CRC
    // alone would not say which of the two is missing.
    EXPECT_EQ(miss.ReadString(QStringLiteral("twin"), QStringLiteral("00000099;bbbb"), QString()), QStringLiteral("0"));
}

TEST(RomAuditDecision, QuickAndForceModes)
{
    const TEasyGameInfo clone = Game("pac", 1, {Rom("000000", "c1", 0x21), Rom("000001", "p2", 0x12)}, "puck");
    const TEasyGameInfo deviceGame = Game("galaga", 0, {Rom("000000", "g1", 0x51)}, {}, {}, {"namco51"});
    FakeFiles files;
    IniFile miss;
    // An entry without members is an archive that exists but is empty, which is enough for quick
    // mode even though g1 is not in it.
    files.Archives[QStringLiteral("galaga")] = {};
    files.Archives[QStringLiteral("pac")] = {};
    EXPECT_EQ(Decide(deviceGame, files, miss, 1).Availability, 2);   // its device set is missing
    files.Archives[QStringLiteral("namco51")] = {};
    EXPECT_EQ(Decide(deviceGame, files, miss, 1).Availability, 0);
    // Quick only looks for the clone's archive, never for its members, and never writes a record.
    EXPECT_EQ(Decide(clone, files, miss, 1).Availability, 0);
    // The three quick decisions above share this record, so one check covers them all.
    EXPECT_TRUE(miss.IsEmpty());
    files.Archives.remove(QStringLiteral("pac"));
    // A full scan would accept these members as a merged clone; quick mode looks for pac's own
    // archive and gives 2.
    files.Archives[QStringLiteral("puck")] = {{0x21, 0x12}, {}};
    EXPECT_EQ(Decide(clone, files, miss, 1).Availability, 2);   // merged sets are a full scan's matter

    // A separate object, because the counter of files has already been raised by the calls above.
    FakeFiles none;
    const Outcome forced = Decide(clone, none, miss, 2);
    EXPECT_EQ(forced.Availability, 0);
    EXPECT_EQ(none.Calls, 0);

    // A game already decided the same way in the same mode is no change; another mode is one.
    TEasyGameInfo decided = deviceGame;
    // Set to what a quick scan finds at this point, as galaga and namco51 are both still in files.
    // Availability, mode and icon must all agree for ScanGame to return false.
    decided.Availability = 0;
    decided.ScanMode = 1;
    decided.IconType = 0;
    GameRecord record;
    CopyItemToGameRecord(decided, record);
    AuditContext quick;
    quick.ScanMode = 1;
    EXPECT_FALSE(ScanGame(decided, record, quick, files));
    AuditContext force;
    force.ScanMode = 2;
    // Force also decides 0 here, so the change from mode 1 to mode 2 is the sole reason for a true
    // result.
    EXPECT_TRUE(ScanGame(decided, record, force, files));
}

TEST(RomAuditDecision, IconTwins)
{
    // Available icon first, unavailable second. The distance differs between groups (0 to 4 is
    // four, 8 to 10 two, 18 to 21 three), so no single offset can replace the mapping.
    const int pairs[][2] = {{0, 4}, {3, 7}, {8, 10}, {13, 15}, {18, 21}, {25, 29}, {31, 33}, {35, 37}, {40, 43}};
    for (const auto &p : pairs) {
        EXPECT_EQ(UnavailableIconTwin(p[0]), p[1]);
        EXPECT_EQ(AvailableIconTwin(p[1]), p[0]);
        // An icon already on the wanted side must stay as it is, or rescanning a game with an
        // unchanged result would move its icon on.
        EXPECT_EQ(UnavailableIconTwin(p[1]), p[1]);
        EXPECT_EQ(AvailableIconTwin(p[0]), p[0]);
    }
    // These icons have no twin: both directions return them unchanged, so availability does not
    // show in them.
    for (int softwareList : {44, 45, 46, 47}) {
        EXPECT_EQ(AvailableIconTwin(softwareList), softwareList);
        EXPECT_EQ(UnavailableIconTwin(softwareList), softwareList);
    }
}

}  // namespace
