// The audit of a whole games list: which games take part, what the status file and the ".miss"
// record hold afterwards, on real archives in a ROM folder.

#include "common/ArchiveTestHelpers.h"
#include "common/TestFiles.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/IniFile.h"
#include "core/MessageDigests.h"
#include "core/RefusedLinkWrites.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "gamefiles/RomAuditScan.h"
#include "gamefiles/ScanResults.h"
#include "platform/RegularFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace scan_games_test {

QByteArray Row(const char *flags, const char *name, const QByteArray &data)
{
    return QByteArray(flags) + "<name>" + name + "/><crc>" + QByteArray::number(Crc32Of(data), 16).rightJustified(8, '0')
           + "/><size>" + QByteArray::number(data.size()) + "/>";
}

TEasyGameInfo Game(int system, const QString &set, int iconType, const QList<QByteArray> &rows, const QString &cloneOf = {})
{
    TEasyGameInfo item;
    item.ArcadeSystem = quint8(system);
    item.SetName = set;
    item.Title = set;
    item.IconType = item.ShownIconType = iconType;
    item.CloneOf = cloneOf;
    item.Availability = 2;
    ApplyGameRomList(item, SharedLines::FromLines(rows));
    return item;
}

class ScanGamesFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<ProgramFolderScope> scope;
    QString roms, status, miss;
    ArcadeEmulatorRegistry registry;
    GamesListData list;
    const QByteArray p1 = "puck rom one", p2 = "puck rom two", c1 = "pac rom one";

    void SetUp() override
    {
        scope = std::make_unique<ProgramFolderScope>(dir.path() + QLatin1Char('/'));
        roms = dir.path() + QStringLiteral("/roms");
        QDir().mkpath(roms);
        status = StatusFilePath(1);
        miss = MissFilePath(1);
        WriteFile(status, "puck=04200\r\npac=05200\r\n");
        registry.EmulatorFile[1] = QStringLiteral("/bin/sh");
        registry.RomFolderList[1] = {roms};
        // Another emulator's games share the view, ahead of MAME's.
        for (int i = 0; i < 3; ++i)
            list.Items.push_back(Game(5, QStringLiteral("hb%1").arg(i), 26, {Row("000000", "x", "x")}));
        list.Items.push_back(Game(1, QStringLiteral("puck"), 4, {Row("000000", "p1", p1), Row("000000", "p2", p2)}));
        list.Items.push_back(Game(1, QStringLiteral("pac"), 5, {Row("000000", "c1", c1), Row("000001", "p2", p2)},
                                  QStringLiteral("puck")));
    }

    ScanGamesResult Scan(int kind, int mode)
    {
        ScanGamesRequest r;
        r.ArcadeSystem = 1;
        r.Kind = kind;
        r.ScanMode = mode;
        return ScanGames(list, registry, r);
    }
    const TEasyGameInfo &Item(int i) const { return list.Items[size_t(i)]; }
};

TEST_F(ScanGamesFixture, FullScanWritesStatusLinesAndTheMissingFilesRecord)
{
    ASSERT_TRUE(MakeZip(roms + "/puck.zip", {{"p1", p1}}));
    const ScanGamesResult r = Scan(ScanKindAll, 0);
    EXPECT_TRUE(r.Ran);
    EXPECT_EQ(r.Changed, 1);
    EXPECT_EQ(Item(3).Availability, 1);
    EXPECT_EQ(Item(4).Availability, 2);   // its own ROM is nowhere
    EXPECT_EQ(ReadFile(status), QByteArray("puck=04100\r\npac=05200\r\n"));
    IniFile record(miss);
    EXPECT_EQ(record.ReadSections(), QStringList{"puck"});
    EXPECT_EQ(record.ReadString("puck", "zip_game", ""), "1");
    EXPECT_EQ(record.ReadString("puck", Crc32Text(Crc32Of(p2)), ""), "0");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Item(i).IconType, 26) << "another emulator's game was touched";

    // Everything there: a scan of the missing games makes both available and empties the record,
    // which then is not kept on disk.
    ASSERT_TRUE(MakeZip(roms + "/puck.zip", {{"p1", p1}, {"p2", p2}}));
    ASSERT_TRUE(MakeZip(roms + "/pac.zip", {{"c1", c1}}));
    EXPECT_EQ(Scan(ScanKindMissing, 0).Changed, 2);
    EXPECT_EQ(ReadFile(status), QByteArray("puck=00000\r\npac=01000\r\n"));
    EXPECT_EQ(Item(3).ShownIconType, 0);
    EXPECT_FALSE(QFile::exists(miss));
}

TEST_F(ScanGamesFixture, RescanWithTheSameResultsWritesNoFile)
{
    ASSERT_TRUE(MakeZip(roms + "/puck.zip", {{"p1", p1}}));
    Scan(ScanKindAll, 0);
    const QByteArray missBefore = ReadFile(miss);
    ASSERT_FALSE(missBefore.isEmpty());
    // Files are replaced whole when written: the same inode means the file was left alone.
    auto inode = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
    };
    const qint64 statusInode = inode(status), missInode = inode(miss);
    EXPECT_EQ(Scan(ScanKindMissing, 0).Changed, 0);
    EXPECT_EQ(inode(status), statusInode);
    EXPECT_EQ(inode(miss), missInode);
    EXPECT_EQ(ReadFile(miss), missBefore);
}

TEST_F(ScanGamesFixture, DamagedArchiveIsThatSetsBadResult)
{
    WriteFile(roms + "/puck.zip", QByteArrayLiteral("PK\x03\x04 cut short"));
    EXPECT_TRUE(Scan(ScanKindAll, 0).Ran);
    EXPECT_EQ(Item(3).Availability, 1);
    EXPECT_TRUE(IniFile(miss).SectionExists("puck"));
}

TEST_F(ScanGamesFixture, QuickAndForceLeaveNoRecordAndEveryGameOfTheListTakesPart)
{
    ASSERT_TRUE(MakeZip(roms + "/puck.zip", {{"p1", p1}}));
    Scan(ScanKindAll, 0);
    ASSERT_TRUE(QFile::exists(miss));
    Scan(ScanKindAll, 1);
    EXPECT_FALSE(QFile::exists(miss));
    EXPECT_EQ(Item(3).Availability, 0);
    EXPECT_EQ(Item(4).Availability, 2);
    // The status file has two lines and three other games come first: both MAME games are still
    // reached.
    EXPECT_EQ(Scan(ScanKindMissing, 2).Changed, 1);
    EXPECT_EQ(ReadFile(status), QByteArray("puck=00010\r\npac=01020\r\n"));
}

TEST_F(ScanGamesFixture, RefusesWithoutStatusFileOrEmulator)
{
    QFile::remove(status);
    EXPECT_FALSE(Scan(ScanKindAll, 0).Ran);
    EXPECT_FALSE(QFile::exists(miss));
    WriteFile(status, "puck=04200\r\n");
    registry.EmulatorFile[1].clear();
    EXPECT_FALSE(Scan(ScanKindAll, 2).Ran);
    EXPECT_EQ(ReadFile(status), QByteArray("puck=04200\r\n"));
}

// The status file and the ".miss" record are the program's own: in a program folder others may
// write to, another user's copy of either is not read (the scan takes it as absent and the user is
// told it was not read).
TEST_F(ScanGamesFixture, AnotherUsersStatusFileOrRecordInASharedFolderIsNotRead)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files";
    const QString games = QFileInfo(status).absolutePath();
    ASSERT_EQ(::chmod(QFile::encodeName(games).constData(), 01777), 0);
    ASSERT_TRUE(MakeZip(roms + "/puck.zip", {{"p1", p1}}));
    WriteFile(miss, "[pac]\r\nzip_game=0\r\n");
    ASSERT_EQ(::lchown(QFile::encodeName(miss).constData(), 65534, 65534), 0);
    TakeUntoldRefusedLinkWrites();
    Scan(ScanKindMissing, 0);
    EXPECT_EQ(Item(3).Availability, 1) << "the scan ran";
    QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told[0].File, miss);
    EXPECT_TRUE(told[0].Read);

    ASSERT_EQ(::lchown(QFile::encodeName(status).constData(), 65534, 65534), 0);
    EXPECT_FALSE(Scan(ScanKindAll, 0).Ran) << "their status file counts as none";
    told = TakeUntoldRefusedLinkWrites();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told[0].File, status);
    EXPECT_TRUE(told[0].Read);
}

// A record whose read failed (an input/output error) is not an empty one: a scan that finds every
// game whole leaves it as it is, where it would remove an emptied record, and the user is told once.
TEST_F(ScanGamesFixture, ARecordNotReadIsNotRemovedAsEmptied)
{
    ASSERT_TRUE(MakeZip(roms + "/puck.zip", {{"p1", p1}, {"p2", p2}}));
    ASSERT_TRUE(MakeZip(roms + "/pac.zip", {{"c1", c1}}));
    const QByteArray record = "[pac]\r\nzip_game=0\r\n";
    WriteFile(miss, record);
    TakeUntoldRefusedLinkWrites();
    {
        const FileReadFailsForTests failing(miss);
        EXPECT_EQ(Scan(ScanKindMissing, 0).Changed, 2) << "the scan ran";
    }
    EXPECT_EQ(ReadFile(miss), record);
    const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].File, miss);
    EXPECT_TRUE(told[0].Read);
    EXPECT_TRUE(told[0].Reason.contains("Input/output error.")) << told[0].Reason.toStdString();
}

// Nor does a scan of every game, which starts by putting the old record away, remove one not read.
TEST_F(ScanGamesFixture, AMissingFilesRecordNotReadKeepsItsBytes)
{
    ASSERT_TRUE(MakeZip(roms + "/puck.zip", {{"p1", p1}}));
    Scan(ScanKindAll, 0);
    const QByteArray before = ReadFile(miss);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(MakeZip(roms + "/puck.zip", {{"p1", p1}, {"p2", p2}}));
    ASSERT_TRUE(MakeZip(roms + "/pac.zip", {{"c1", c1}}));
    TakeUntoldRefusedLinkWrites();
    for (const int kind : {ScanKindMissing, ScanKindAll}) {
        SCOPED_TRACE(kind);
        const FileReadFailsForTests failing(miss);
        EXPECT_TRUE(Scan(kind, 0).Ran);
        EXPECT_EQ(ReadFile(miss), before);
    }
    EXPECT_EQ(Item(3).Availability, 0) << "the scan itself went on";
    TakeUntoldRefusedLinkWrites();
}

TEST(StatusLines, NewGameChangedTwiceKeepsOneLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.zvstatus");
    WriteFile(path, "a=00000\nb=04200\n");
    StatusLines lines;
    ASSERT_TRUE(lines.Load(path));
    GameRecord r;
    r.SetName = "new";
    r.IconType = 4;
    r.Availability = 2;
    lines.Update(r);
    r.Availability = 1;
    lines.Update(r);
    r.SetName = "a";
    r.IconType = 0;
    r.Availability = 0;
    lines.Update(r);   // same digits: no change to that line
    ASSERT_TRUE(lines.Save());
    EXPECT_EQ(ReadFile(path), QByteArray("a=00000\r\nb=04200\r\nnew=04100\r\n"));
}

}  // namespace scan_games_test
