#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/MessageDigests.h"
#include "core/ArcadeSystems.h"
#include "core/uCommonCustom.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/SoftwareLists.h"
#include "common/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace software_lists_test {

const QString FixtureHash = QStringLiteral(ZV_TEST_DATA_DIR "/softlists/hash/");

SoftwareListRun RunFor(const QString &hash)
{
    SoftwareListRun run;
    run.System = 1;
    run.HashFolder = hash;
    return run;
}

// A program folder of its own and a copy of the hash fixtures the test may change.
class SoftListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramFolder = dir.path() + QLatin1Char('/');
        hash = dir.path() + QStringLiteral("/hash/");
        QDir().mkpath(hash);
        for (const QString &name : QDir(FixtureHash).entryList(QDir::Files))
            QFile::copy(FixtureHash + name, hash + name);
        soft = GamesListFolder(1, 1);
        run.System = 1;
        run.HashFolder = hash;
    }
    void TearDown() override { ProgramFolder.clear(); }

    QStringList Lines(const QString &path) const
    {
        return QString::fromUtf8(ReadFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString hash;
    QString soft;
    SoftwareListRun run;
    const QStringList allLists{"a2600_cass", "a800_flop", "c64_cass", "gbcolor", "neogeo", "nes", "pcecd", "segacd"};
};

TEST(SoftwareLists, MapsPartNamesToMediaSwitches)
{
    const struct {
        const char *part;
        const char *media;
    } cases[] = {
        {"cart", "cart1"},   {"flop", "flop1"},    {"cass", "cass1"},   {"hard", "hard1"},   {"card", "cart1"},
        {"rom1", "cart1"},   {"socket", "cart1"},  {"cpm1", "flop1"},   {"flop3", "flop1"},  {"disk2", "flop1"},
        {"cass2", "cass1"},  {"hdd", "hard1"},     {"disc", "cdrom"},   {"cdrom2", "cdrom"}, {"001", "001"},
        {"cart2", "cart2"},  {"quik", "quik"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MapMediaInterface(QString::fromLatin1(c.part)), QLatin1String(c.media)) << c.part;
}

// Every media kind of the fixtures (cartridge, floppy, cassette, CD) in one Overwrite run: the
// list lines, the status lines, the ROM rows with their parts and the requirements file.
TEST_F(SoftListFixture, OverwriteRunMakesEachListsFiles)
{
    WriteFile(soft + "other.txt", "not ours");
    WriteFile(soft + "stale.zv", "[info_file]\r\n");
    RunSoftwareListCreation(run, 2, allLists);

    // The cut list is reported once and skipped; the empty one is left alone; the rest is made.
    ASSERT_EQ(run.Problems.size(), 1) << run.Problems.join('\n').toStdString();
    EXPECT_TRUE(run.Problems[0].contains("\"nes\"")) << run.Problems[0].toStdString();
    EXPECT_EQ(run.Created, QStringList({"a2600_cass", "a800_flop", "c64_cass", "neogeo", "pcecd", "segacd"}));
    EXPECT_FALSE(QFile::exists(soft + "nes.zv"));
    EXPECT_FALSE(QFile::exists(soft + "gbcolor.zv"));
    EXPECT_FALSE(QFile::exists(soft + "stale.zv"));
    EXPECT_TRUE(QFile::exists(soft + "other.txt"));

    // Parents in file order; a clone met before its parent still follows it in its section;
    // items inside comments are not listed; supported="no" gives the status digits 2 and 2.
    const QStringList neogeo = Lines(soft + "neogeo.zv");
    ASSERT_GE(neogeo.size(), 9);
    EXPECT_EQ(neogeo[0], "[info_file]");
    EXPECT_EQ(neogeo[1], "description=SNK Neo-Geo cartridges");
    EXPECT_EQ(neogeo[3], "xmlfile_crc32=" + FileCRC32(hash + "neogeo.xml").value_or("?"));
    EXPECT_EQ(neogeo[4], "[kof97]");
    EXPECT_TRUE(neogeo[5].startsWith("kof97=000<title>The King of Fighters '97"));
    EXPECT_TRUE(neogeo[6].startsWith("kog=022<title>")) << neogeo[6].toStdString();
    EXPECT_TRUE(neogeo[6].contains("<cloneof>kof97/>"));
    EXPECT_EQ(neogeo[7], "[mslug]");
    EXPECT_TRUE(neogeo[8].contains("<year>1996/><publisher>Nazca/><size>"));
    EXPECT_TRUE(neogeo[8].contains("<media>cart1/>"));
    EXPECT_TRUE(neogeo[8].contains("<compat>MVS,AES/>"));
    EXPECT_TRUE(neogeo[8].contains("<alt_title>メタルスラッグ/>"));
    // 0x100000 + 0x20000 + 0x20000 + 2 x 0x400000 + 4 x 0x400000 (the "continue" row has no name).
    EXPECT_TRUE(neogeo[8].contains("<size>26476544/>")) << neogeo[8].toStdString();
    EXPECT_FALSE(ReadFile(soft + "neogeo.zv").contains("commented"));
    EXPECT_FALSE(ReadFile(soft + "neogeo.zv").contains("oneline"));
    EXPECT_EQ(Lines(soft + "neogeo.zvstatus"), QStringList({"kog=05200", "kof97=04200", "mslug=04200", "sbp=04200"}));

    // Cassette rows: kind 9, the part name and title on each part's first row.
    const QStringList c64 = Lines(soft + "c64_cass.zvrom");
    ASSERT_EQ(c64.size(), 6);
    EXPECT_EQ(c64[0], "[10hits2]");
    EXPECT_TRUE(c64[1].startsWith("090000<name>10_Computer_Hits_2_Tape_A.tap/><crc>362781a0/>")) << c64[1].toStdString();
    EXPECT_TRUE(c64[1].contains("<size>1762760/>"));
    EXPECT_TRUE(c64[1].endsWith("<part_name>cass1/><part_title>Side A/>"));
    EXPECT_TRUE(c64[2].endsWith("<part_name>cass2/><part_title>Side B/>"));
    EXPECT_EQ(c64[3], "[10hits2a]");

    // A CD: kind 15, ".chd" added, the game flagged as having a CHD.
    const QStringList pce = Lines(soft + "pcecd.zvrom");
    ASSERT_EQ(pce.size(), 2);
    EXPECT_TRUE(pce[1].startsWith("151000<name>1552 tenka tairan (scd)(jpn).chd/><sha1>687533a2")) << pce[1].toStdString();
    EXPECT_TRUE(Lines(soft + "pcecd.zv")[5].startsWith("1552tenk=100<title>"));
    // Floppies: kind 6; partial support gives 1 and 1.
    EXPECT_TRUE(Lines(soft + "a800_flop.zvrom")[1].startsWith("060000")) << Lines(soft + "a800_flop.zvrom")[1].toStdString();
    EXPECT_TRUE(ReadFile(soft + "a800_flop.zv").contains("shatalli=011<title>"));

    // Requirements: "list -item" becomes "list:item" (not in segacd), a2600_cass gets "a2600:",
    // "32x" in segacd is dropped.
    const IniFile req(GetSoftlistRequirementsFile(1));
    EXPECT_EQ(req.ReadString("pcecd", "1552tenk", ""), "scdsys");
    EXPECT_EQ(req.ReadString("a800_flop", "b1bomber", ""), "a800:basicb");
    EXPECT_EQ(req.ReadString("c64_cass", "10hits2a", ""), "c64_cart:ps64");
    EXPECT_EQ(req.ReadString("segacd", "psgaesd", ""), "megadriv -psolar");
    EXPECT_FALSE(req.ValueExists("segacd", "corpse32"));
    EXPECT_TRUE(req.ReadString("a2600_cass", "commumut", "").startsWith("a2600:"));

    // The new lists load as software-list games.
    GamesListData list;
    const GamesListLoadReport report = LoadGamesList(list, {});
    EXPECT_TRUE(report.ParseErrors.isEmpty()) << report.ParseErrorText().toStdString();
    int neogeoGames = 0;
    for (const TEasyGameInfo &g : list.Items)
        neogeoGames += g.SoftwareList == "neogeo";
    EXPECT_EQ(neogeoGames, 4);
}

// A run makes its lists several at once: every file, the requirements file and the problems must
// come out as when each list is made alone, in order; the progress is reported on the calling
// thread and the counter reaches the number of lists.
TEST_F(SoftListFixture, RunGivesTheFilesOfListsMadeOneByOne)
{
    QStringList names;
    for (int copy = 0; copy < 6; ++copy)
        for (const QString &list : allLists) {
            const QString name = copy == 0 ? list : list + QString::number(copy);
            if (copy > 0)
                QFile::copy(hash + list + ".xml", hash + name + ".xml");
            names += name;
        }
    const QString oneByOne = dir.path() + "/one/";
    const QString together = dir.path() + "/all/";
    QDir().mkpath(oneByOne);
    QDir().mkpath(together);

    ProgramFolder = oneByOne;
    SoftwareListRun single = RunFor(hash);
    IniFile singleReq(GetSoftlistRequirementsFile(1));
    single.Requirements = &singleReq;
    for (const QString &name : names)
        CreateSoftwareList(single, name);
    QDir().mkpath(QFileInfo(GetSoftlistRequirementsFile(1)).path());
    ASSERT_TRUE(singleReq.UpdateFile());

    ProgramFolder = together;
    SoftwareListRun all = RunFor(hash);
    const Qt::HANDLE caller = QThread::currentThreadId();
    int lastCounter = -1;
    bool offThread = false;
    all.Progress.Counter = [&](int number, int count) {
        offThread = offThread || QThread::currentThreadId() != caller;
        if (number > 0) {
            EXPECT_EQ(count, names.size());
            lastCounter = number;
        }
    };
    all.Progress.Message = [&](const QString &) { offThread = offThread || QThread::currentThreadId() != caller; };
    RunSoftwareListCreation(all, 2, names);
    EXPECT_FALSE(offThread);
    EXPECT_EQ(lastCounter, names.size());

    EXPECT_EQ(all.Created, single.Created);
    EXPECT_EQ(all.Problems, single.Problems);
    const QString a = GamesListFolder(1, 1);
    ProgramFolder = oneByOne;
    const QString b = GamesListFolder(1, 1);
    const QStringList files = QDir(b).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(QDir(a).entryList(QDir::Files | QDir::Hidden), files);
    EXPECT_GT(files.size(), 100);
    for (const QString &file : files)
        EXPECT_EQ(ReadFile(a + file), ReadFile(b + file)) << file.toStdString();
    const QString reqB = GetSoftlistRequirementsFile(1);
    ProgramFolder = together;
    EXPECT_EQ(ReadFile(GetSoftlistRequirementsFile(1)), ReadFile(reqB));
    EXPECT_FALSE(ReadFile(reqB).isEmpty());
}

// An empty or cut hash file leaves the list's earlier files as they were, in both modes.
TEST_F(SoftListFixture, BadHashFilesKeepTheOldLists)
{
    for (int mode : {1, 2}) {
        for (const char *name : {"nes.zv", "nes.zvstatus", "gbcolor.zv", "gbcolor.zvstatus"})
            WriteFile(soft + name, "old");
        SoftwareListRun bad = RunFor(hash);
        RunSoftwareListCreation(bad, mode, {"nes", "gbcolor", "pcecd"});
        EXPECT_EQ(bad.Created, QStringList({"pcecd"})) << mode;
        EXPECT_EQ(bad.Problems.size(), 1) << mode;
        for (const char *name : {"nes.zv", "nes.zvstatus", "gbcolor.zv", "gbcolor.zvstatus"})
            EXPECT_EQ(ReadFile(soft + name), "old") << name << " mode " << mode;
    }
}

// Reading the hash files ahead, before the names are known, gives the same files, problems and
// requirements as a run that reads them itself: named lists without a hash file, excluded lists,
// hash files no name asks for, a cut and an empty hash file, Update Mode's unchanged lists, and a
// cut hash file mended after the reading ahead (it is read again by the run).
TEST_F(SoftListFixture, ReadingAheadGivesTheFilesOfARunThatReads)
{
    const struct {
        const char *what;
        int mode;
        QStringList names;
        bool madeBefore;   // a first plain run made the lists already
        bool mendCut;      // the cut hash file is mended after the reading ahead
    } cases[] = {
        {"overwrite", 2, {"nes", "gbcolor", "a800_flop", "missing", "pcecd", "segacd", "neogeo", "c64_cass"}, false, false},
        {"update, first run", 1, {"a2600_cass", "nes", "a800_flop", "pcecd", "missing"}, false, false},
        {"update, lists made before", 1, {"a2600_cass", "a800_flop", "pcecd", "segacd"}, true, false},
        {"mended after reading ahead", 1, {"nes", "pcecd"}, false, true},
    };
    // The lists hold their hash file's time, so a hash file written again keeps one time.
    const auto writeHash = [](const QString &path, const QByteArray &data) {
        WriteFile(path, data);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2023, 1, 2), QTime(3, 4, 6)), QFileDevice::FileModificationTime));
    };
    const QByteArray cut = ReadFile(hash + "nes.xml");
    QByteArray mended = ReadFile(hash + "a800_flop.xml");
    mended.replace("a800_flop", "nes");
    for (const auto &c : cases) {
        writeHash(hash + "nes.xml", cut);
        QByteArray changed = ReadFile(FixtureHash + "pcecd.xml");
        const QStringList folders{dir.path() + "/" + c.what + "/plain/", dir.path() + "/" + c.what + "/ahead/"};
        std::vector<SoftwareListRun> runs;
        for (const QString &folder : folders) {
            ProgramFolder = folder;
            QDir().mkpath(folder);
            WriteFile(GetSoftlistExcludeFile(1), "segacd\r\n");
            writeHash(hash + "pcecd.xml", ReadFile(FixtureHash + "pcecd.xml"));
            if (c.madeBefore) {
                SoftwareListRun before = RunFor(hash);
                RunSoftwareListCreation(before, c.mode, c.names);
                ASSERT_FALSE(before.Created.isEmpty()) << c.what;
                changed.replace("ASK Kodansha", "ASK Kodanshb");
                writeHash(hash + "pcecd.xml", changed);
            }
            SoftwareListRun run = RunFor(hash);
            if (folder.endsWith("/ahead/")) {
                SoftwareListPreparation prepared(1, hash, c.mode);
                prepared.Wait();
                if (c.mendCut)
                    writeHash(hash + "nes.xml", mended);
                RunSoftwareListCreation(run, c.mode, c.names, &prepared);
            } else {
                if (c.mendCut)
                    writeHash(hash + "nes.xml", mended);
                RunSoftwareListCreation(run, c.mode, c.names);
            }
            writeHash(hash + "nes.xml", cut);
            runs.push_back(run);
        }
        EXPECT_EQ(runs[1].Created, runs[0].Created) << c.what;
        EXPECT_EQ(runs[1].Problems, runs[0].Problems) << c.what;
        EXPECT_FALSE(runs[0].Created.isEmpty()) << c.what;
        EXPECT_EQ(runs[1].Created.contains("nes"), c.mendCut) << c.what;
        {
            const QString plain = folders[0], ahead = folders[1];
            QStringList files;
            QDirIterator it(plain, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                files += it.next().mid(plain.size());
            QStringList aheadFiles;
            QDirIterator other(ahead, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (other.hasNext())
                aheadFiles += other.next().mid(ahead.size());
            files.sort();
            aheadFiles.sort();
            EXPECT_EQ(aheadFiles, files) << c.what;
            EXPECT_GT(files.size(), 3) << c.what;
            for (const QString &file : files)
                EXPECT_EQ(ReadFile(ahead + file), ReadFile(plain + file)) << c.what << ": " << file.toStdString();
        }
    }
}

// A reading ahead made for another hash folder or another mode is not used.
TEST_F(SoftListFixture, ReadingAheadForAnotherRunIsLeftUnused)
{
    const QString other = dir.path() + "/other/";
    QDir().mkpath(other);
    QFile::copy(hash + "pcecd.xml", other + "pcecd.xml");
    SoftwareListPreparation elsewhere(1, other, 2);
    SoftwareListPreparation otherMode(1, hash, 1);
    elsewhere.Wait();
    otherMode.Wait();
    EXPECT_TRUE(elsewhere.HasRead("pcecd"));
    EXPECT_TRUE(otherMode.HasRead("pcecd"));
    EXPECT_FALSE(elsewhere.Matches(run, 2));
    EXPECT_FALSE(otherMode.Matches(run, 2));
    EXPECT_TRUE(SoftwareListPreparation(1, hash + "./", 2).Matches(run, 2));
    QFile::remove(hash + "pcecd.xml");   // only a run that reads for itself sees that it is gone
    RunSoftwareListCreation(run, 2, {"pcecd"}, &elsewhere);
    EXPECT_TRUE(run.Created.isEmpty());
    SoftwareListRun again = RunFor(hash);
    RunSoftwareListCreation(again, 2, {"pcecd"}, &otherMode);
    EXPECT_TRUE(again.Created.isEmpty());
}

// Update Mode makes again only the lists whose hash file changed; excluded lists are never made.
TEST_F(SoftListFixture, UpdateModeAndExclusions)
{
    const QStringList lists{"a800_flop", "c64_cass", "pcecd"};
    WriteFile(GetSoftlistExcludeFile(1), "c64_cass\r\n");
    RunSoftwareListCreation(run, 1, lists);
    EXPECT_EQ(run.Created, QStringList({"a800_flop", "pcecd"}));
    EXPECT_FALSE(QFile::exists(soft + "c64_cass.zv"));

    SoftwareListRun again = RunFor(hash);
    RunSoftwareListCreation(again, 1, lists);
    EXPECT_TRUE(again.Created.isEmpty());

    QByteArray xml = ReadFile(hash + "pcecd.xml");
    xml.replace("ASK Kodansha", "ASK Kodanshb");
    WriteFile(hash + "pcecd.xml", xml);
    SoftwareListRun third = RunFor(hash);
    RunSoftwareListCreation(third, 1, lists);
    EXPECT_EQ(third.Created, QStringList({"pcecd"}));
    EXPECT_TRUE(ReadFile(soft + "pcecd.zv").contains("ASK Kodanshb"));
    // The other list's requirement survives the update of one list.
    EXPECT_EQ(IniFile(GetSoftlistRequirementsFile(1)).ReadString("a800_flop", "b1bomber", ""), "a800:basicb");

    // Mode 0 removes every list and the requirements file.
    SoftwareListRun off = RunFor(hash);
    RunSoftwareListCreation(off, 0, lists);
    EXPECT_TRUE(ListSoftwareListFiles(1, false).isEmpty());
    EXPECT_FALSE(QFile::exists(GetSoftlistRequirementsFile(1)));
}

// An item named with U+FEFF first would open the status file, where it reads back as a
// byte-order mark: it is left out, and the list loads with no error.
TEST_F(SoftListFixture, ItemNamedLikeAByteOrderMarkIsLeftOut)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<softwarelist name=\"odd\" description=\"Odd\">\n";
    for (const char *name : {"\xEF\xBB\xBF" "bom", "plain"})
        xml += QByteArray("<software name=\"") + name + "\">\n<description>" + name + "</description>\n<year>1990</year>\n"
               "<part name=\"cart\" interface=\"c\">\n<dataarea name=\"rom\" size=\"4\">\n"
               "<rom name=\"a.bin\" size=\"4\" crc=\"01020304\"/>\n</dataarea>\n</part>\n</software>\n";
    WriteFile(hash + "odd.xml", xml + "</softwarelist>\n");
    RunSoftwareListCreation(run, 2, {"odd"});
    ASSERT_EQ(run.Created, QStringList({"odd"})) << run.Problems.join('\n').toStdString();
    EXPECT_FALSE(ReadFile(soft + "odd.zvstatus").contains("\xEF\xBB\xBF"));
    EXPECT_FALSE(ReadFile(soft + "odd.zv").contains("\xEF\xBB\xBF"));

    GamesListData list;
    const GamesListLoadReport report = LoadGamesList(list, {});
    EXPECT_TRUE(report.ParseErrors.isEmpty()) << report.ParseErrorText().toStdString();
    QStringList items;
    for (const TEasyGameInfo &g : list.Items)
        if (g.SoftwareList == "odd")
            items << g.SetName;
    EXPECT_EQ(items, QStringList({"plain"}));
}

// An item's size is the sum of its ROM sizes: huge ones stop at the largest size, negative ones
// add nothing.
TEST_F(SoftListFixture, ItemSizesSaturate)
{
    const struct {
        const char *item;
        const char *sizes[2];
        const char *total;
    } cases[] = {
        {"plain", {"0x10", "32"}, "48"},
        {"huge", {"0x7fffffffffffffff", "0x7fffffffffffffff"}, "9223372036854775807"},
        {"nearly", {"9223372036854775807", "1"}, "9223372036854775807"},
        {"negative", {"-5", "10"}, "10"},
    };
    QByteArray xml = "<?xml version=\"1.0\"?>\n<softwarelist name=\"sizes\" description=\"Sizes\">\n";
    for (const auto &c : cases) {
        xml += QByteArray("<software name=\"") + c.item + "\">\n<description>" + c.item + "</description>\n"
               "<part name=\"cart\" interface=\"c\">\n<dataarea name=\"rom\">\n";
        for (const char *size : c.sizes)
            xml += QByteArray("<rom name=\"") + c.item + size + ".bin\" size=\"" + size + "\" crc=\"01020304\"/>\n";
        xml += "</dataarea>\n</part>\n</software>\n";
    }
    WriteFile(hash + "sizes.xml", xml + "</softwarelist>\n");
    RunSoftwareListCreation(run, 2, {"sizes"});
    ASSERT_EQ(run.Created, QStringList({"sizes"})) << run.Problems.join('\n').toStdString();
    const QStringList lines = Lines(soft + "sizes.zv");
    for (const auto &c : cases) {
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QString &l) { return l.startsWith(QLatin1String(c.item) + '='); });
        ASSERT_NE(line, lines.end()) << c.item;
        EXPECT_TRUE(line->contains(QStringLiteral("<size>%1/>").arg(QLatin1String(c.total)))) << line->toStdString();
    }
}

TEST_F(SoftListFixture, MulticartListLeavesOutUnsupportedItems)
{
    EXPECT_EQ(CreateMultiCartridgeList(run, "neogeo"), SoftwareListOutcome::Created);
    EXPECT_EQ(ReadFile(GetMulticartIniFile(1, "neogeo", true)), "kof97\r\nmslug\r\n");
    MulticartLists lists;
    ASSERT_TRUE(LoadMulticartList(lists, 1, "neogeo", 0));
    EXPECT_TRUE(lists.Slots[0].contains("mslug"));
    EXPECT_FALSE(lists.Slots[0].contains("sbp"));
    // The ST-V list is not in the fixtures; a cut list makes none.
    EXPECT_EQ(CreateMultiCartridgeList(run, "stv"), SoftwareListOutcome::NoHashFile);
    EXPECT_EQ(CreateMultiCartridgeList(run, "nes"), SoftwareListOutcome::Failed);
    EXPECT_FALSE(QFile::exists(GetMulticartIniFile(1, "nes", true)));
    EXPECT_EQ(CreateMultiCartridgeList(run, "../neogeo"), SoftwareListOutcome::NoHashFile);
}

TEST_F(SoftListFixture, MediaSwitchOfRequiredItems)
{
    RunSoftwareListCreation(run, 2, allLists);
    EXPECT_EQ(SoftwareListMediaSwitch(1, "1552tenk", "pcecd"), "-cart1 \"scdsys\"");
    EXPECT_EQ(SoftwareListMediaSwitch(1, "kof97", "neogeo"), "");
    // A required list without a games list: its name is the switch.
    EXPECT_EQ(SoftwareListMediaSwitch(1, "b1bomber", "a800_flop"), "-a800 \"basicb\"");
    // With one, the required item's own media.
    WriteFile(soft + "a800.zv", "[info_file]\r\n[basicb]\r\nbasicb=000<title>BASIC/><media>cart1/>\r\n");
    WriteFile(soft + "a800.zvrom", "x");
    WriteFile(soft + "a800.zvstatus", "basicb=04200\r\n");
    EXPECT_EQ(SoftwareListMediaSwitch(1, "b1bomber", "a800_flop"), "-cart1 \"basicb\"");
    // A bare required item outside "pcecd" has no switch and gives nothing.
    IniFile req(GetSoftlistRequirementsFile(1));
    req.WriteString("nes", "smb", "famibasic");
    req.WriteString("nes", "smb2", "nes_flop:disk1");
    ASSERT_TRUE(req.UpdateFile());
    EXPECT_EQ(SoftwareListMediaSwitch(1, "smb", "nes"), "");
    EXPECT_EQ(SoftwareListMediaSwitch(1, "smb2", "nes"), "-flop1 \"disk1\"");
}

TEST_F(SoftListFixture, ListHeadersAndExcludeFiles)
{
    const struct {
        const char *list;
        int kind;
        const char *description;
    } cases[] = {
        {"neogeo", 1, "SNK Neo-Geo cartridges"},
        {"c64_cass", 4, "Commodore 64 cassettes"},
        {"pcecd", 2, "NEC PC-Engine / Turbografx 16 CD-ROMs"},
        {"a800_flop", 3, "Atari 400 / 800 floppy disks"},
    };
    for (const auto &c : cases) {
        int kind = 0;
        QString description;
        ReadSoftwareListHeader(hash + c.list + ".xml", kind, description);
        EXPECT_EQ(kind, c.kind) << c.list;
        EXPECT_EQ(description, QString::fromUtf8(c.description)) << c.list;
    }
    int kind = 0;
    QString description;
    ReadSoftwareListHeader(hash + "gbcolor.xml", kind, description);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(description, hash + "gbcolor.xml");
    // Only the list's own name tells the media kind: "_cass" in a folder marks nothing.
    const QString cassFolder = hash + "my_cass_lists/";
    QDir().mkpath(cassFolder);
    ASSERT_TRUE(QFile::copy(hash + "neogeo.xml", cassFolder + "neogeo.xml"));
    ReadSoftwareListHeader(cassFolder + "neogeo.xml", kind, description);
    EXPECT_EQ(kind, 1);

    const QString file = GetSoftlistExcludeFile(1);
    ASSERT_TRUE(SaveNameListFile(file, {"pcecd", "a800_flop", "pcecd"}));
    EXPECT_EQ(ReadFile(file), "a800_flop\r\npcecd\r\n");
    EXPECT_EQ(LoadNameListFile(file), QStringList({"a800_flop", "pcecd"}));
    ASSERT_TRUE(SaveNameListFile(file, {}));
    EXPECT_FALSE(QFile::exists(file));
}

// Every list of Debian's MAME hash folder; opt-in with ZV_REAL_MAME_LIST=1 (scripts/test.sh sets it).
TEST(SoftwareLists, RealHashFolderMakesListsThatLoad)
{
    const QString realHash = QStringLiteral("/usr/share/games/mame/hash/");
    if (qEnvironmentVariable("ZV_REAL_MAME_LIST") != QLatin1String("1"))
        GTEST_SKIP() << "set ZV_REAL_MAME_LIST=1 to read the real hash folder";
    if (!QFileInfo(realHash).isDir())
        GTEST_SKIP() << "no " << realHash.toStdString();
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    QStringList names;
    for (const QString &file : QDir(realHash).entryList({"*.xml"}, QDir::Files))
        names += file.chopped(4);
    SoftwareListRun run = RunFor(realHash);
    RunSoftwareListCreation(run, 2, names);
    EXPECT_TRUE(run.Problems.isEmpty()) << run.Problems.join('\n').toStdString();
    EXPECT_GT(run.Created.size(), 650);
    GamesListData list;
    const GamesListLoadReport report = LoadGamesList(list, {});
    EXPECT_TRUE(report.ParseErrors.isEmpty()) << report.ParseErrorText().toStdString();
    std::printf("real software lists: %lld lists, %d games loaded\n", qlonglong(run.Created.size()), report.ListedGames);
    EXPECT_GT(report.ListedGames, 120000);
    ProgramFolder.clear();
}

TEST_F(SoftListFixture, SoftwareListAssignmentRoundTrip)
{
    const QString file = GetSystemsSoftwareListIniFile(ArcadeSystemMame);
    // No file: every system empty; saving nothing writes no file.
    std::vector<QStringList> lists = LoadSoftwareListAssignment();
    ASSERT_EQ(lists.size(), size_t(ConsoleSystemCount) + 1);
    EXPECT_TRUE(std::all_of(lists.begin(), lists.end(), [](const QStringList &l) { return l.isEmpty(); }));
    EXPECT_TRUE(SaveSoftwareListAssignment(lists).ok);
    EXPECT_FALSE(QFileInfo::exists(file));

    // Written in system order, a blank line between sections, the list order kept.
    lists[size_t(ConsoleSystemCount)] << "last_list";
    lists[3] << "second" << "first";
    lists[1] << "one";
    ASSERT_TRUE(SaveSoftwareListAssignment(lists).ok);
    const QByteArray expected = "[" + SystemDisplayName(1).toUtf8() + "]\r\none\r\n\r\n[" + SystemDisplayName(3).toUtf8()
        + "]\r\nsecond\r\nfirst\r\n\r\n[" + SystemDisplayName(ConsoleSystemCount).toUtf8() + "]\r\nlast_list\r\n";
    EXPECT_EQ(ReadFile(file), expected);
    EXPECT_EQ(LoadSoftwareListAssignment(), lists);
    EXPECT_EQ(ConsoleSoftwareLists(3), (QStringList{"second", "first"}));

    // Removing all of a system's lists drops its section; removing every list removes the file.
    lists[3].clear();
    ASSERT_TRUE(SaveSoftwareListAssignment(lists).ok);
    EXPECT_FALSE(ReadFile(file).contains(SystemDisplayName(3).toUtf8()));
    EXPECT_EQ(LoadSoftwareListAssignment(), lists);
    lists[1].clear();
    lists[size_t(ConsoleSystemCount)].clear();
    ASSERT_TRUE(SaveSoftwareListAssignment(lists).ok);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(SoftListFixture, SoftwareListAssignmentReadsHandEditedFiles)
{
    const QString file = GetSystemsSoftwareListIniFile(ArcadeSystemMame);
    // Comments and empty lines skipped, names trimmed, section names in any case, LF endings.
    WriteFile(file, "[" + SystemDisplayName(2).toUpper().toUtf8() + "]\n; a comment\n  spaced  \n\nplain\n[No Such System]\nlost\n");
    const std::vector<QStringList> lists = LoadSoftwareListAssignment();
    EXPECT_EQ(lists[2], (QStringList{"spaced", "plain"}));
    int total = 0;
    for (const QStringList &l : lists)
        total += int(l.size());
    EXPECT_EQ(total, 2);
}

TEST_F(SoftListFixture, SoftwareListAssignmentFullDiskKeepsTheFile)
{
    const QString file = GetSystemsSoftwareListIniFile(ArcadeSystemMame);
    WriteFile(file, "[" + SystemDisplayName(1).toUtf8() + "]\r\nold\r\n");
    std::vector<QStringList> lists(size_t(ConsoleSystemCount) + 1);
    lists[1] << "new";
    FileWriteResult result;
    {
        AtomicWriteDataTargetForTests device(QStringLiteral("/dev/full"));
        result = SaveSoftwareListAssignment(lists);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.errorText.isEmpty());
    EXPECT_EQ(LoadSoftwareListAssignment()[1], QStringList{"old"});
}

}  // namespace software_lists_test
