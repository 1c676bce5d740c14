/*
 * Loads whole program folders through LoadGamesList and compares the items, the groups and the
 * error report with known results. The loader finds its files through the global ProgramFolder, so
 * it has to be set before a load and put back afterwards; the fixture does this in SetUp and
 * TearDown, and the other loading tests use a ProgramFolderScope. Several tests check that the
 * thread count changes nothing, and others that items keep reading their rows when files are
 * mapped, cut or released. Two of those read /proc/self and so need Linux. The last tests build
 * items in memory and run single passes over them.
 */
#include "core/ArcadeEmulatorRegistry.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/GamesListLoader.h"
#include "core/uCommonCustom.h"

#include "common/GamesListDump.h"
#include "common/RealListFixture.h"
#include "common/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace games_list_loader_test {

// Loads the fixture program folder (a small MAME and HBMAME list with their companion files, a
// software list and a console list).
class GamesListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept before the next line overwrites it, as TearDown has nothing else to restore from.
        saved_ = ProgramFolder;
        // The closing slash is required: file names are appended to this text directly, as Load
        // does for the favorites.
        ProgramFolder = QStringLiteral(ZV_TEST_DATA_DIR) + QStringLiteral("/lists/");
    }
    // GoogleTest runs this even when an ASSERT has left the test body early, so a failed test does
    // not hand its folder on to the next one. It also undoes a change the body itself made to
    // ProgramFolder.
    void TearDown() override { ProgramFolder = saved_; }

    // ProgramFolder is read at the time of the call, so a test can point it elsewhere first and
    // still use this helper.
    GamesListLoadReport Load(GamesListData &list, bool grouped = false)
    {
        GamesListLoadOptions options;
        options.AddLeadingZeroToVersion = false;   // the expected texts and digests are of the plain form
        options.GroupedView = grouped;
        options.FavoritesFile = ProgramFolder + QStringLiteral("favorites/favorites.txt");
        return LoadGamesList(list, options);
    }

    // System and set name are needed together, as "pacman" and "kinst" exist for both MAME (1) and
    // HBMAME (5). The result refers into list.Items and is good only as long as that list is left
    // unchanged.
    static const TEasyGameInfo &Find(const GamesListData &list, int system, const QString &set)
    {
        for (const TEasyGameInfo &item : list.Items)
            if (item.ArcadeSystem == system && item.SetName == set)
                return item;
        ADD_FAILURE() << "no item " << qPrintable(set) << " of system " << system;
        // A missing item is reported as a failure that does not stop the test, so the caller still
        // needs something to read. Being static, the empty item outlives the call and the
        // reference to it stays valid.
        static TEasyGameInfo none;
        return none;
    }

private:
    QString saved_;
};

TEST_F(GamesListFixture, LoadsEveryListWithCompanionFiles)
{
    GamesListData list;
    const GamesListLoadReport report = Load(list);
    // Stops the test when the count is wrong, since the lookups below would then fail one after
    // another for the same cause.
    ASSERT_EQ(list.Items.size(), 14u);
    EXPECT_EQ(report.ListedGames, 14);
    ASSERT_EQ(report.ParseErrors.size(), 1) << "the broken line is reported once, not per field";
    EXPECT_TRUE(report.ParseErrors.first().startsWith("broken="));
    EXPECT_TRUE(report.ParseErrorText().contains("Failed to parse game info."));
    ASSERT_EQ(report.ListWarnings.size(), 1) << "the broken line has no status line: only MAME's pair disagrees";
    EXPECT_TRUE(report.ListWarnings.first().contains("mame.zv ")) << report.ListWarnings.first().toStdString();
    EXPECT_TRUE(report.ParseErrorText().contains(report.ListWarnings.first()));

    // This set and the next show the order of the category sources: category.ini is asked first,
    // and catver.ini answers only for sets it lacks.
    const TEasyGameInfo &puckman = Find(list, 1, "puckman");
    EXPECT_EQ(puckman.IconType, 4);
    EXPECT_EQ(puckman.ShownIconType, 4);
    EXPECT_EQ(puckman.Category, "Maze / Collect (catver)") << "not in category.ini: catver.ini";
    EXPECT_EQ(puckman.VersionAdded, ".30");
    EXPECT_EQ(puckman.PlayersIni, "2P alt");
    EXPECT_EQ(puckman.Language, "Japanese");
    EXPECT_EQ(puckman.MainCpu, "Z80");
    EXPECT_EQ(puckman.DeviceSets.ToStringList(), QStringList{"namco51"});
    EXPECT_EQ(puckman.RomList.Count(), 2);
    EXPECT_EQ(puckman.Favorite, 0);

    const TEasyGameInfo &pacman = Find(list, 1, "pacman");
    EXPECT_EQ(pacman.CloneOf, "puckman");
    EXPECT_EQ(pacman.Category, "Maze / Collect * Mature *") << "category.ini wins over catver, mature marked";
    EXPECT_EQ(pacman.VersionAdded, ".30") << "leading zero removed while the option is off";
    EXPECT_EQ(pacman.Favorite, 1);
    EXPECT_EQ(pacman.PlayCount, 3);
    // A packed date, not Unix seconds, which would fall in 2016. The top seven bits hold 44,
    // counted from 1980, and this gives the 2024 that the text must contain.
    EXPECT_EQ(pacman.LastPlayed, 1483043786);
    // Milliseconds: 3723000 is 3723 seconds, or 3600 + 2 * 60 + 3, which is the text "01:02:03".
    EXPECT_EQ(pacman.PlayTime, 3723000);
    EXPECT_EQ(pacman.PlayTimeText, "01:02:03");
    EXPECT_TRUE(pacman.LastPlayedText.contains("2024")) << qPrintable(pacman.LastPlayedText);
    EXPECT_EQ(pacman.DriverStatus, 1);
    EXPECT_EQ(pacman.SoundStatus, 2);
    EXPECT_EQ(pacman.RomList.Count(), 3) << "device ROM rows stay with the game";

    const TEasyGameInfo &kinst = Find(list, 1, "kinst");
    EXPECT_EQ(kinst.Category, "Fighter / Versus");
    EXPECT_EQ(kinst.VersionAdded, ".37b5");
    EXPECT_EQ(kinst.Special, 1);
    EXPECT_EQ(kinst.PlayCount, 2) << "a trailing title tag is ignored";
    EXPECT_EQ(kinst.PlayersIni, "2P sim");

    const TEasyGameInfo &kinst2 = Find(list, 1, "kinst2");
    EXPECT_EQ(kinst2.MachineFlag, 1);
    EXPECT_EQ(kinst2.SoftwareLists.ToStringList(), QStringList{"nes"});

    const TEasyGameInfo &neogeo = Find(list, 1, "neogeo");
    EXPECT_EQ(neogeo.Crc32Collision, 1);
    EXPECT_EQ(neogeo.BiosName, "neogeo");

    const TEasyGameInfo &hbParent = Find(list, 5, "puckmanx");
    EXPECT_EQ(hbParent.Category, "Homebrew / Hack");
    // The same set name as the MAME game above, which has three plays, a favorite mark and device
    // sets. The category may come over from MAME's files, but what is kept per game must not.
    const TEasyGameInfo &hbPacman = Find(list, 5, "pacman");
    EXPECT_EQ(hbPacman.Category, "Maze / Collect * Mature *") << "HBMAME falls back to MAME's category.ini";
    EXPECT_TRUE(hbPacman.DeviceSets.IsEmpty()) << "an HBMAME game never gets MAME's device sets";
    EXPECT_EQ(hbPacman.PlayCount, 0) << "MAME's played games are not HBMAME's";
    EXPECT_EQ(hbPacman.Favorite, 0);
    EXPECT_EQ(Find(list, 5, "kinst").Category, "Fighter / Versus") << "then catver.ini";

    // Software items carry MAME's system number too, so Find reaches them with 1. Code that wants
    // machines only has to check that SoftwareList is empty as well.
    const TEasyGameInfo &smb = Find(list, 1, "smb");
    EXPECT_EQ(smb.SoftwareList, "nes");
    EXPECT_EQ(smb.Category, "Nintendo Entertainment System cartridges");
    EXPECT_EQ(smb.ConsoleSystem, 3) << "the first system the list is assigned to";
    EXPECT_EQ(smb.MediaKind, 1);
    EXPECT_EQ(smb.PlayCount, 1);
    EXPECT_EQ(smb.Special, 1);
    EXPECT_TRUE(smb.SoftwareLists.IsEmpty()) << "software items never take a machine's lists";
    EXPECT_EQ(smb.RomList.Count(), 2);
    EXPECT_EQ(Find(list, 1, "amission").Title, "Alpha Mission");

    // Console items are picked by GameKind and the start of the set name, which for them is a file
    // name with its extension, such as "Café Racer.md".
    const TEasyGameInfo *sonic = nullptr;
    const TEasyGameInfo *cafe = nullptr;
    for (const TEasyGameInfo &item : list.Items) {
        if (item.GameKind == 1 && item.SetName.startsWith("Sonic"))
            sonic = &item;
        if (item.GameKind == 1 && item.SetName.startsWith("Caf"))
            cafe = &item;
    }
    // Both pointers are read below without further checks, so the test has to end here if either
    // item is missing.
    ASSERT_TRUE(sonic && cafe);
    EXPECT_EQ(sonic->ConsoleSystem, 4);
    EXPECT_EQ(sonic->Title, "Sonic") << "extra data laid over the list";
    EXPECT_EQ(sonic->Year, "1991");
    EXPECT_EQ(sonic->PlayCount, 2);
    EXPECT_EQ(sonic->PlayTime, 60000);
    EXPECT_EQ(sonic->Favorite, 1) << "console favorites compare without regard to case";
    EXPECT_EQ(sonic->Category, "Genesis Cartridge");
    EXPECT_EQ(sonic->Availability, 0);
    // The size is shown in bits: 4 Mbits are 4 * 1048576 bits, which is 524288 bytes.
    EXPECT_EQ(sonic->SizeText, "4 Mbits");
    EXPECT_EQ(cafe->SetName, QString::fromUtf8("Caf\xc3\xa9 Racer.md"));
    EXPECT_EQ(cafe->Title, QString::fromUtf8("Caf\xc3\xa9 Racer"));
    EXPECT_EQ(cafe->NeedsUtf8, 1);
}

TEST_F(GamesListFixture, GroupsParentsWithTheirClones)
{
    GamesListData list;
    Load(list, true);
    // The fixed positions below are read without a range check, so the sizes are asserted first. A
    // line added to the fixture's lists can shift these positions.
    ASSERT_EQ(list.Items.size(), 15u) << "the grouped view keeps an item for the broken line";
    EXPECT_EQ(list.Items[6].Title, "Game Info Parse Error!");
    ASSERT_EQ(list.Groups.size(), 10u) << "the broken line heads a group of its own";
    const TGroupInfo &puckman = list.Groups[2];
    EXPECT_EQ(puckman.SetName, "puckman");
    EXPECT_EQ(puckman.Count, 2);
    EXPECT_EQ(list.Items[puckman.First + 1].SetName, "pacman");
    int total = 0;
    // Shows that the groups divide the items without gap or overlap. An item inside two groups
    // would have the wrong Group for one of them, and the total of 15 rules out an item that no
    // group covers.
    for (size_t g = 0; g < list.Groups.size(); ++g) {
        total += list.Groups[g].Count;
        for (int i = 0; i < list.Groups[g].Count; ++i)
            EXPECT_EQ(list.Items[list.Groups[g].First + i].Group, int(g));
    }
    EXPECT_EQ(total, 15);
}

TEST_F(GamesListFixture, NoListsGiveAnEmptyListAndNoErrors)
{
    // A folder that does not exist: missing lists count as no lists, not as damage. TearDown puts
    // the earlier folder back.
    ProgramFolder = QDir::tempPath() + QStringLiteral("/zv-no-lists-here/");
    GamesListData list;
    const GamesListLoadReport report = Load(list);
    EXPECT_TRUE(list.Items.empty());
    EXPECT_FALSE(report.HasProblems());
}

// The items are filled on several threads from files read side by side; they must be exactly the
// items the one-thread loader filled before, field by field (the digests were taken from it), on
// the small fixture (a broken line, HBMAME, a software list, a console list) and on a list made
// from MAME 0.251's own output with every companion file.
TEST(GamesListLoading, ItemsAreThoseOfTheEarlierLoader)
{
    QTemporaryDir dir;
    const QString real = dir.path() + QStringLiteral("/");
    ASSERT_TRUE(MakeRealListFolder(real, QStringLiteral(ZV_TEST_DATA_DIR "/listxml/mame0251_subset.xml")));
    const QString fixture = QStringLiteral(ZV_TEST_DATA_DIR "/lists/");
    // The fixture gains one item when grouped, the placeholder for its broken line, so its two
    // digests differ. The real list has no such line, and both views give the same 30 items and
    // the same digest.
    const struct {
        QString folder;
        bool grouped;
        size_t items;
        const char *digest;
    } cases[] = {
        {fixture, false, 14, "46dced53b8e08727fb85ba3b313a5bd3190ef28e"},
        {fixture, true, 15, "4c257a6bfdd4a488e9533ae3548e7bd709678f9a"},
        {real, false, 30, "41aa5d52c6066cedd12893a62368ec0a28ef7f93"},
        {real, true, 30, "41aa5d52c6066cedd12893a62368ec0a28ef7f93"},
    };
    // Each thread count is held against the same digest, so neither the order nor the content of
    // the items may depend on how the work was divided.
    for (const auto &c : cases)
        for (const int threads : {1, 3, 8}) {
            // Lives until the end of this pass, so the dump further down still runs with the
            // case's folder in place.
            const ProgramFolderScope scope(c.folder);
            GamesListLoadOptions options;
            options.AddLeadingZeroToVersion = false;   // the expected texts and digests are of the plain form
            options.GroupedView = c.grouped;
            options.FavoritesFile = c.folder + QStringLiteral("favorites/favorites.txt");
            options.Threads = threads;
            GamesListData list;
            const GamesListLoadReport report = LoadGamesList(list, options);
            // Only for the real list: the small fixture contains a list and a status file that
            // disagree on purpose, and it would always give a warning.
            if (c.folder == real) {
                EXPECT_TRUE(report.ListWarnings.isEmpty()) << "lists made from MAME's output match their status files: "
                                                           << report.ListWarnings.join(' ').toStdString();
            }
            const QByteArray dump = DumpGamesList(list);
            const std::string what = c.folder.toStdString() + (c.grouped ? " grouped, " : " ") + std::to_string(threads)
                                     + " threads";
            EXPECT_EQ(list.Items.size(), c.items) << what;
            // A digest only says that something differs, so the whole dump goes into the message,
            // where it can be compared with a good one field by field.
            EXPECT_EQ(QCryptographicHash::hash(dump, QCryptographicHash::Sha1).toHex(), c.digest) << what << "\n"
                                                                                                   << dump.toStdString();
        }
}

// Another program may rewrite or cut a list file in place while its games are shown: walking the
// items' ROM, device and software lists must not end the program. A cut file reads as cut, and
// what the items hold of their own (titles, set names ...) stays.
TEST(GamesListLoading, ListFilesCutOrRewrittenWhileShownDoNotCrash)
{
    // The files are overwritten below, so the test works on its own copy of the fixture; the
    // folder is removed when this object goes.
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/");
    const QString from = QStringLiteral(ZV_TEST_DATA_DIR "/lists/");
    for (QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        QFile source(file);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        // Cutting off the source folder, which ends in a slash, leaves the relative path, so the
        // copy has the same layout as the original.
        WriteFile(root + file.mid(from.size()), source.readAll());
    }
    // Small lists are read into memory, large ones mapped: the MAME ROM list gets a section of no
    // game that makes it large enough to be mapped.
    {
        // The inner block closes the file, which writes out what is still buffered before the load
        // opens it.
        QFile rom(root + QStringLiteral("arcade/games/mame.zvrom"));
        ASSERT_TRUE(rom.open(QIODevice::Append));
        // The line break comes first in case the file's last line has none; without it the heading
        // would be glued to a row, and the padding would count as rows of the last real game.
        rom.write("\r\n[zz_no_game]\r\n");
        const QByteArray row = QByteArray(62, 'z') + "\r\n";
        // A row is 64 bytes with its line break, so 2097152 / 64 gives 32768 rows, or 2 MB.
        for (int i = 0; i < (2 << 20) / row.size(); ++i)
            rom.write(row);
    }
    const ProgramFolderScope scope(root);
    GamesListData list;
    LoadGamesList(list, {});
    QStringList titles;
    int mameRows = 0;
    for (const TEasyGameInfo &item : list.Items) {
        titles += item.SetName + u'=' + item.Title;
        // Software items have system 1 as well, but their rows come from another file, so they are
        // left out of the count here and after the cut.
        if (item.ArcadeSystem == 1 && item.SoftwareList.isEmpty())
            mameRows += item.RomList.Count();
    }
    // Without rows before the cut, finding none afterwards would prove nothing.
    ASSERT_GT(mameRows, 0) << "the fixture's MAME games carry ROM rows";

    const struct {
        const char *file;
        QByteArray replacement;   // written over the file in place, the file cut to its length
    } changes[] = {
        {"arcade/games/mame.zvrom", ""},
        {"arcade/games/mame_devicesets.ini", "[x]\n"},
        {"arcade/games/mame.zvsoftlist", ""},
        {"arcade/mame_softwarelist_games/nes.zvrom", "[smb]\r\n"},
        {"arcade/games/mame.zv", ""},
        {"arcade/games/hbmame.zvrom", QByteArray(100000, 'z')},
    };
    for (const auto &c : changes) {
        const QByteArray path = QFile::encodeName(root + QLatin1String(c.file));
        // O_TRUNC empties the very file that is mapped. Writing a new file and renaming it over
        // the old one would leave the mapping on the old content and test nothing. Touching a
        // mapped page beyond the new end of a file raises SIGBUS, which is the crash the items
        // must be spared.
        const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0) << c.file;
        // An empty replacement writes 0 bytes and returns 0, so the same comparison holds for the
        // files that are only cut.
        ASSERT_EQ(::write(fd, c.replacement.constData(), size_t(c.replacement.size())), c.replacement.size());
        ::close(fd);
    }
    // The text itself is not used. The call is here because it walks the rows, and a read from a
    // cut mapping would end the program at this point.
    DumpGamesList(list);   // every line of every list of every item
    QStringList after;
    for (const TEasyGameInfo &item : list.Items) {
        after += item.SetName + u'=' + item.Title;
        if (item.ArcadeSystem == 1 && item.SoftwareList.isEmpty()) {
            // The file is empty now, so the list has to count as empty and must not repeat the
            // number of rows found at load time.
            EXPECT_EQ(item.RomList.Count(), 0) << item.SetName.toStdString() << ": its ROMs list was cut";
        }
    }
    EXPECT_EQ(after, titles);
    GamesListData again;
    LoadGamesList(again, {});
    EXPECT_LT(again.Items.size(), list.Items.size()) << "a new load reads the files as they are now";
}

// The ROM, device and software-list files stay with the items for the game a user selects, but
// their pages go back to the system once the load has walked them: the files are no longer
// resident, and every item still reads its rows as the load found them.
TEST(GamesListLoading, SectionFilesGiveTheirPagesBackAndStillReadEveryRow)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/");
    const QString from = QStringLiteral(ZV_TEST_DATA_DIR "/lists/");
    for (QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        WriteFile(root + file.mid(from.size()), ReadFile(file));
    }
    // Each file gets a section of no game that makes it large enough to be mapped.
    const QStringList padded = {QStringLiteral("arcade/games/mame.zvrom"), QStringLiteral("arcade/games/mame_devicesets.ini"),
                                QStringLiteral("arcade/games/mame.zvsoftlist"),
                                QStringLiteral("arcade/mame_softwarelist_games/nes.zvrom")};
    // 512 KB for each file, which makes 8192 rows of 64 bytes. The limit for resident pages
    // further down is derived from this value.
    constexpr qint64 kPadding = qint64(512) << 10;
    for (const QString &name : padded) {
        QFile file(root + name);
        ASSERT_TRUE(file.open(QIODevice::Append)) << name.toStdString();
        file.write("\r\n[zz_no_game]\r\n");
        const QByteArray row = QByteArray(62, 'z') + "\r\n";
        for (qint64 i = 0; i < kPadding / row.size(); ++i)
            file.write(row);
    }
    const ProgramFolderScope scope(root);
    GamesListLoadOptions options;
    options.AddLeadingZeroToVersion = false;   // the digest is the one of the unpadded fixture
    options.FavoritesFile = root + QStringLiteral("favorites/favorites.txt");
    GamesListData list;
    LoadGamesList(list, options);

    // Resident kilobytes of each mapping of the padded files.
    QFile maps(QStringLiteral("/proc/self/smaps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    // Kilobytes by file path, added up because one file can appear as several mappings. This has
    // to be read before the items are dumped: walking the rows brings pages back into memory.
    QHash<QString, qint64> resident;
    QString current;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A heading begins with an address range such as "start-end", while the value lines below
        // it begin with a name and a colon. The path is the sixth field; a mapping without a file
        // has only five, and its pages are collected under the empty name.
        if (fields[0].contains('-') && !fields[0].endsWith(':'))   // a mapping's heading
            current = fields.size() >= 6 ? QString::fromUtf8(fields[5]) : QString();
        else if (line.startsWith("Rss:") && fields.size() >= 2)
            resident[current] += fields[1].toLongLong();
    }
    for (const QString &name : padded) {
        const QString path = QFileInfo(root + name).canonicalFilePath();   // as the system names the mapping
        // A path not in the table would read as 0 below and pass, so a file that was never mapped
        // has to fail here.
        ASSERT_TRUE(resident.contains(path)) << name.toStdString() << " is mapped";
        // The limit is an eighth of the padding: 512 KB / 8 leaves 64 KB. The kernel may keep a
        // few pages, but a file still in memory as a whole would be far above it.
        EXPECT_LT(resident.value(path), kPadding / 1024 / 8) << name.toStdString() << " gave its pages back";
    }
    // This is the digest of the ungrouped fixture from the thread test. The padding sits in a
    // section no game asks for, so it must not change any item. The rows read here come from pages
    // that have to be fetched again.
    EXPECT_EQ(QCryptographicHash::hash(DumpGamesList(list), QCryptographicHash::Sha1).toHex(),
              "46dced53b8e08727fb85ba3b313a5bd3190ef28e")
        << "every item reads the rows of the unpadded fixture";
}

// Items keep slices of a mapped file long after the file's index is gone: the mapping lasts
// exactly as long as any slice (or copy of one) holds it.
TEST(GamesListLoading, SlicesHoldTheirMappedFileUntilTheLastGoes)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/big.zvrom");
    QByteArray text = "[a]\r\nrow a\r\n[b]\r\nrow b\r\n[zz_no_game]\r\n";
    const QByteArray row = QByteArray(62, 'z') + "\r\n";
    // Filled up to 2 MB so that the file is mapped. The filler follows the last heading and so
    // stays out of sections a and b.
    while (text.size() < (2 << 20))
        text += row;
    WriteFile(path, text);
    // The kernel lists mappings under the resolved path, so a temporary folder reached through a
    // symbolic link would not be found by the name used to open it.
    const QByteArray mappedName = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    // Reads the process's map list anew on each call, so the answer is about this moment and not
    // about the time of the load.
    auto mapped = [&mappedName] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(mappedName);
    };
    // Declared outside the block so that they outlive the SectionFile they are taken from.
    SharedLines a, b;
    {
        SectionFile file;
        ASSERT_TRUE(file.Load(path));
        ASSERT_TRUE(mapped()) << "a file this large is mapped";
        // Asked for as "A" although the heading is "[a]": section names compare without regard to
        // case.
        a = file.Section("A");
        SharedLines copy = file.Section("b");
        // Moves the hold on the file from one slice to the other. The emptied one is destroyed at
        // the end of the block, and this must not release the file that b now needs.
        b = std::move(copy);
    }
    EXPECT_TRUE(mapped()) << "the slices hold the file after its index is gone";
    EXPECT_EQ(a.FirstLine(), "row a");
    EXPECT_EQ(b.FirstLine(), "row b");
    // From here on the holders change by copying. Once a is cleared and b has been overwritten
    // with c, both b and c hold section a, and nothing refers to section b any more.
    SharedLines c = a;
    a = SharedLines();
    b = c;
    const SharedLines &same = b;
    // Self-assignment, made through a reference. A slice that let go of its old file before taking
    // the new one would lose its own hold here.
    b = same;
    EXPECT_EQ(b.FirstLine(), "row a");
    EXPECT_EQ(c.Count(), 1);
    // Leaves b as the only holder, so the mapping must still be there; clearing b next has to
    // remove it at once.
    c = SharedLines();
    EXPECT_TRUE(mapped()) << "one slice still holds the file";
    b = SharedLines();
    EXPECT_FALSE(mapped()) << "the last slice gone, the file is unmapped";
}

// A list file cut short, a status file that does not match its list and console lines that name
// no game are reported in the one error box; none of them becomes an item without a name.
TEST(GamesListLoading, DamagedListsAreReportedAndLeaveNoNamelessItems)
{
    // Icon 04 for the parent and 05 for its clone. Two games here and one console file make up the
    // 3 items of the intact case.
    const QByteArray status = "puck=04200\r\npac=05200\r\n";
    const QByteArray games = "[info_file]\r\ndescription=MAME Games List\r\nversion=0.251\r\n\r\n[puck]\r\n"
                             "puck=0<title>Puck/><drvname>pacman.cpp/>\r\npac=0<title>Pac/><cloneof>puck/><drvname>pacman.cpp/>\r\n";
    // Ends exactly at a line break, so what is left parses without fault. Only the comparison with
    // the status file can tell that a game is gone.
    const QByteArray firstGameOnly = games.left(games.indexOf("pac="));
    // System 004 and medium 1. The system agrees with the list file the line is written to, the
    // one for system 4.
    const QByteArray console = "0041<file>Sonic.md/><size>524288/>\r\n";
    // The last two fields default to -1, which stands for no cut list, so only the cases with a
    // cut MAME list have to name them.
    const struct {
        const char *what;
        QByteArray zv, zvstatus, consoleList;
        QStringList parseErrors;   // the start of each
        QStringList warnings;      // a word of each
        int items, groupedItems;   // the grouped view shows a line it cannot read as such; a cut line not at all
        qsizetype cutRead = -1, cutListed = -1;   // a list to create again: games read, games its status file lists
    } cases[] = {
        {"intact", games, status, console, {}, {}, 3, 3},
        {"list cut inside its last line", games.left(games.size() - 20), status, console, {"pac=0<title>Pac/>"},
         {"mame.zv is cut short: 1 of the 2 games its status file lists were read"}, 2, 2, 1, 2},
        {"list cut after a whole line", firstGameOnly, status, console, {}, {"1 of the 2 games"}, 2, 2, 1, 2},
        {"status line missing", games, "puck=04200\r\n", console, {"pac=0<title>Pac/>"}, {"1 games without a status line"}, 2, 3},
        {"status file cut inside a line", games, status.left(status.size() - 4), console, {"pac=0<title>Pac/>"},
         {"without a status line"}, 2, 3},
        {"console lines without a game", games, status,
         console + "junk\r\n0041<size>5/>\r\n9991<file>x.md/>\r\n0049<file>y.md/>\r\n\r\n",
         {"junk", "0041<size>5/>", "9991<file>x.md/>", "0049<file>y.md/>"}, {}, 3, 7},
        {"console list cut", games, status, console + "0041<file>Son", {"0041<file>Son"}, {"ends in the middle"}, 3, 3},
    };
    // Dropping 20 bytes from the list leaves only "<dr" of its last field, so the line is
    // unfinished. Dropping 4 from the status file leaves "pac=052", three digits of five, and the
    // game then counts as having no status line. Of the added console lines four are reported: no
    // file, an empty name field, system 999 and medium 9. The blank line at the end is passed over
    // in silence, which makes 3 + 4 = 7 grouped items.
    for (const auto &c : cases) {
        for (const bool grouped : {false, true}) {
            // A new folder for each pass, so no file of an earlier case is still there to be
            // loaded.
            QTemporaryDir dir;
            const ProgramFolderScope scope(dir.path() + QStringLiteral("/"));
            WriteFile(dir.path() + "/arcade/games/mame.zv", c.zv);
            WriteFile(dir.path() + "/arcade/games/mame.zvstatus", c.zvstatus);
            WriteFile(dir.path() + "/console_computer/games/" + SystemGamesListFile(4), c.consoleList);
            GamesListLoadOptions options;
            options.GroupedView = grouped;
            GamesListData list;
            const GamesListLoadReport report = LoadGamesList(list, options);
            const std::string what = std::string(c.what) + (grouped ? ", grouped" : "");

            // The count has to be right before the loop below takes entries by their position.
            ASSERT_EQ(report.ParseErrors.size(), c.parseErrors.size()) << what << ": " << report.ParseErrorText().toStdString();
            for (qsizetype i = 0; i < c.parseErrors.size(); ++i)
                EXPECT_TRUE(report.ParseErrors[i].startsWith(c.parseErrors[i])) << what << ": " << report.ParseErrors[i].toStdString();
            ASSERT_EQ(report.ListWarnings.size(), c.warnings.size()) << what << ": " << report.ParseErrorText().toStdString();
            for (qsizetype i = 0; i < c.warnings.size(); ++i)
                EXPECT_TRUE(report.ListWarnings[i].contains(c.warnings[i])) << what << ": " << report.ListWarnings[i].toStdString();
            // Holds in both directions: damage of either kind raises the flag, and the intact case
            // must leave it down.
            EXPECT_EQ(report.HasProblems(), !c.parseErrors.isEmpty() || !c.warnings.isEmpty()) << what;
            ASSERT_EQ(report.CutLists.size(), c.cutRead < 0 ? 0u : 1u) << what;
            if (c.cutRead >= 0) {
                EXPECT_EQ(report.CutLists[0].ArcadeSystem, ArcadeSystemMame) << what;
                EXPECT_EQ(report.CutLists[0].Read, c.cutRead) << what;
                EXPECT_EQ(report.CutLists[0].Listed, c.cutListed) << what;
            }
            for (const QString &w : report.ListWarnings)
                EXPECT_TRUE(report.ParseErrorText().contains(w)) << what;

            EXPECT_EQ(int(list.Items.size()), grouped ? c.groupedItems : c.items) << what;
            for (const TEasyGameInfo &item : list.Items) {
                // The grouped view keeps an item with this title for an unreadable line. It stands
                // for no game, so the rule about names does not apply to it.
                if (item.Title == "Game Info Parse Error!")
                    continue;
                EXPECT_FALSE(item.SetName.isEmpty()) << what;
                EXPECT_FALSE(item.Title.isEmpty()) << what;
            }
        }
    }
}

// Groups are made slice by slice on several threads: a clone before any parent opens a
// heading-less group, and a group may run across the slices' edges.
TEST(GamesListLoading, GroupsAreTheSameOnAnyNumberOfThreads)
{
    QTemporaryDir dir;
    const ProgramFolderScope scope(dir.path() + QStringLiteral("/"));
    QByteArray zv = "[info_file]\r\ndescription=MAME Games List\r\nversion=0.251\r\n\r\n";
    QByteArray status;
    // Set name and parent. c0 names p1 but comes before it, p2 has no clones, and the last clone
    // belongs to a later parent than the ones before it.
    const char *games[][2] = {{"c0", "p1"}, {"p1", ""}, {"c1", "p1"}, {"c2", "p1"}, {"c3", "p1"},
                              {"p2", ""},  {"p3", ""}, {"c4", "p3"}};
    for (const auto &g : games) {
        zv += QByteArray(g[0]) + "=0<title>" + g[0] + "/>" + (*g[1] ? QByteArray("<cloneof>") + g[1] + "/>" : QByteArray())
              + "<drvname>x.cpp/>\r\n";
        // Parents and clones get the same icon type, so the groups can only come from the cloneof
        // field.
        status += QByteArray(g[0]) + "=04200\r\n";
    }
    WriteFile(dir.path() + "/arcade/games/mame.zv", zv);
    WriteFile(dir.path() + "/arcade/games/mame.zvstatus", status);
    // Writes a list as short texts: "name:first+count" for a group and "set@group" for an item, so
    // one comparison covers both directions of the link.
    auto shape = [](const GamesListData &list) {
        QStringList out;
        for (const TGroupInfo &g : list.Groups)
            out << QStringLiteral("%1:%2+%3").arg(g.SetName).arg(g.First).arg(g.Count);
        for (const TEasyGameInfo &item : list.Items)
            out << item.SetName + u'@' + QString::number(item.Group);
        return out;
    };
    // c0 gets the group without a name, as no parent stands before it, although p1 follows right
    // after. p1 then starts at item 1 and takes itself and three clones, hence "1+4"; p3 starts at
    // 6 and takes one clone.
    const QStringList expected{":0+1", "p1:1+4", "p2:5+1", "p3:6+2", "c0@0", "p1@1", "c1@1", "c2@1",
                               "c3@1", "p2@2", "p3@3", "c4@3"};
    // Goes up to as many threads as there are games, so that edges between slices can fall inside
    // the p1 group.
    for (const int threads : {1, 2, 3, 5, 8}) {
        GamesListLoadOptions options;
        options.GroupedView = true;
        options.Threads = threads;
        GamesListData list;
        EXPECT_FALSE(LoadGamesList(list, options).HasProblems());
        EXPECT_EQ(shape(list), expected) << threads << " threads";
    }
}

TEST(GameRomList, DerivesAuditFlagsFromRows)
{
    // A diskKind of 255 means that the set has no disk. The expected values are in the order in
    // which the flags are compared below.
    struct Case {
        const char *what;
        int system;
        int iconType;
        const char *cloneOf;
        QList<QByteArray> rows;
        quint8 hasRomFiles, onlyUndumped, noOwnRoms, chdOnly, diskKind, diskCount;
    };
    // The last of a row's six digits marks it as merged. "000001" is therefore a parent's ROM: the
    // set has ROM files but none of its own, and with a disk beside it chdOnly becomes 1. A set
    // with nothing but disks has no ROM files, and its chdOnly stays 0. Kinds 12 and 15 in one set
    // count as two disks but report 12.
    const Case cases[] = {
        {"own ROM without CRC is undumped", 1, 4, "", {"000000<name>a.bin/><size>1/>"}, 1, 1, 1, 0, 255, 0},
        {"own ROM with CRC", 1, 4, "", {"000000<name>a.bin/><crc>12345678/>"}, 1, 0, 0, 0, 255, 0},
        {"disks only", 1, 4, "", {"121000<name>a.chd/><sha1>x/>"}, 0, 0, 1, 0, 12, 1},
        {"all own rows merged plus a disk", 1, 5, "p",
         {"000001<name>a.bin/><crc>12345678/>", "151000<name>a.chd/>"}, 1, 0, 1, 1, 15, 1},
        {"hard disk and optical disc fold to the base kind", 1, 4, "",
         {"000000<name>a.bin/><crc>12345678/>", "121000<name>a.chd/>", "151000<name>b.chd/>"}, 1, 0, 0, 0, 12, 2},
        {"device set", 1, 7, "", {"010000<name>d.bin/><crc>12345678/>"}, 1, 0, 0, 0, 255, 0},
        {"BIOS set without dump", 1, 6, "", {"020000<name>b.bin/>"}, 1, 1, 1, 0, 255, 0},
        {"no rows", 1, 4, "", {}, 0, 0, 0, 0, 255, 0},
        {"older form rows", 4, 19, "", {"0a.bin=12345678"}, 1, 0, 0, 0, 255, 0},
        {"Supermodel always has files", 2, 10, "", {"000000<name>a.bin/>"}, 1, 1, 0, 0, 255, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GameRecord r;
        r.ArcadeSystem = quint8(c.system);
        r.IconType = c.iconType;
        r.CloneOf = c.cloneOf;
        TEasyGameInfo item = MakeGameItem(r, TitleExtraInfo::ShowFullTitle);
        // MakeGameItem knows only the game line, so the flags are worked out here, from the rows
        // together with the item's system, icon type and parent.
        ApplyGameRomList(item, SharedLines::FromLines(c.rows));
        EXPECT_EQ(item.HasRomFiles, c.hasRomFiles);
        EXPECT_EQ(item.OnlyUndumped, c.onlyUndumped);
        EXPECT_EQ(item.NoOwnRoms, c.noOwnRoms);
        EXPECT_EQ(item.ChdOnly, c.chdOnly);
        EXPECT_EQ(item.DiskKind, c.diskKind);
        EXPECT_EQ(item.DiskCount, c.diskCount);
        EXPECT_EQ(item.RomList.Count(), c.rows.size());
    }

    GameRecord old;
    old.ArcadeSystem = 4;
    TEasyGameInfo item = MakeGameItem(old, TitleExtraInfo::ShowFullTitle);
    // The older row has its digit, the name, "=" and the CRC. Only the two sides of "=" change
    // places; the leading "0" stays with the name.
    ApplyGameRomList(item, SharedLines::FromLines({"0a.bin=12345678"}));
    EXPECT_EQ(item.RomList.ToStringList(), QStringList{"12345678=0a.bin"}) << "older rows are kept as CRC=name";
}

TEST(GamesListText, VersionsUtf8AndSizes)
{
    EXPECT_EQ(FormatVersionLeadingZero("0.37b5", false), ".37b5");
    EXPECT_EQ(FormatVersionLeadingZero("0.37b5", true), "0.37b5");
    EXPECT_EQ(FormatVersionLeadingZero(".37b5", true), "0.37b5");
    EXPECT_EQ(FormatVersionLeadingZero("", true), "");
    EXPECT_EQ(Utf8ToWide("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    // 0xE9 opens a three-byte sequence in UTF-8, and nothing follows it here, so the text is not
    // valid UTF-8 and is read by the other rule.
    EXPECT_EQ(Utf8ToWide("caf\xe9"), QString::fromUtf8("caf\xc3\xa9")) << "bytes that are not UTF-8 read as Windows-1252";
    EXPECT_FALSE(WideDiffersFromAnsi("plain.md", "plain.md"));
    EXPECT_TRUE(WideDiffersFromAnsi("caf\xc3\xa9.md", QString::fromUtf8("caf\xc3\xa9.md")));
    EXPECT_EQ(FormatGameSize(1536, false), "1.5 KBytes");
    // The quick size text reads exactly as the general one, halves and unit edges included.
    const qint64 sizes[] = {1, 999, 1023, 1024, 1152, 1408, 1535, 10240, 1048575, 1048576, 5767168, 1073741823,
                            1073741824, 1610612736, 123456789012, Q_INT64_C(1) << 40, Q_INT64_C(1) << 53};
    for (qint64 size : sizes)
        for (bool bits : {false, true}) {
            SCOPED_TRACE(size);
            // Counted in bits, the size is multiplied by 8 before the comparison. 2^53 is the
            // point up to which a double holds every whole number, and multiplying by 8 only
            // changes the exponent, so the general text is made from exact values.
            EXPECT_EQ(FormatGameSize(size, bits), FormatByteSize(bits ? 1 : 0, false, double(size) * (bits ? 8 : 1)));
        }
    // A known medium name decides by itself. For an unknown one the list's name decides: "VGMPlay"
    // gives 6, and "nes" gives 1.
    EXPECT_EQ(GetSoftwareMediaKind("cdrom1", "psx"), 2);
    EXPECT_EQ(GetSoftwareMediaKind("xyz", "VGMPlay"), 6);
    EXPECT_EQ(GetSoftwareMediaKind("xyz", "nes"), 1);
}

TEST(GamesListPasses, AlternateTitleFormatAndExtraInfoOverLoadedItems)
{
    // A parent with a clone, and a game whose title has no article.
    GamesListData list;
    const char *rows[][3] = {
        {"bard", "", "The Bard's Tale (set 1)"}, {"bard2", "bard", "The Bard's Tale (set 2)"}, {"lemans", "", "Le Mans"}};
    // Builds by hand what a grouped load would give. A game without a parent opens a group at its
    // own position, and each row then counts toward the latest group, so a clone has to come right
    // after its parent and the first row must be a parent.
    for (const auto &row : rows) {
        GameRecord r;
        r.SetName = row[0];
        r.CloneOf = row[1];
        r.Title = row[2];
        list.Items.push_back(MakeGameItem(r, TitleExtraInfo::RemoveFromParents));
        if (r.CloneOf.isEmpty()) {
            TGroupInfo group = MakeGroupInfo(r);
            group.First = int(list.Items.size()) - 1;
            list.Groups.push_back(group);
        }
        ++list.Groups.back().Count;
    }
    EXPECT_EQ(list.Items[0].ShortTitle, "The Bard's Tale ");

    ASSERT_TRUE(ApplyAlternateTitleFormat(list, true, TitleExtraInfo::RemoveFromParents));
    // The article goes behind the whole title, bracket included. The short title is cut anew from
    // this text at the bracket, so it loses the article altogether: "Bard's Tale ".
    EXPECT_EQ(list.Items[0].Title, "Bard's Tale (set 1), The");
    EXPECT_EQ(list.Items[0].ShortTitle, "Bard's Tale ") << "the short title follows";
    EXPECT_EQ(list.Items[1].Title, "Bard's Tale (set 2), The");
    EXPECT_EQ(list.Items[1].ShortTitle, "") << "clones keep the full title under this form";
    EXPECT_EQ(list.Items[2].Title, "Mans, Le");
    EXPECT_EQ(list.Groups[0].Title, "Bard's Tale (set 1), The") << "the heading shows its parent's title";
    // The result tells whether any title changed. A second call in the same direction finds the
    // articles already moved and must leave the list as it is.
    EXPECT_FALSE(ApplyAlternateTitleFormat(list, true, TitleExtraInfo::RemoveFromParents)) << "nothing left to move";

    // The way back has to restore the titles exactly, as the list keeps no second copy to return
    // to.
    ASSERT_TRUE(ApplyAlternateTitleFormat(list, false, TitleExtraInfo::RemoveFromParents));
    EXPECT_EQ(list.Items[0].Title, "The Bard's Tale (set 1)");
    EXPECT_EQ(list.Groups[1].Title, "Le Mans");

    // Changes only the short titles: the parent loses its own and the clone gets one. The titles
    // have their articles in front again, so the clone's short title starts with "The".
    ASSERT_TRUE(ApplyTitleExtraInfo(list, TitleExtraInfo::RemoveFromClones));
    EXPECT_EQ(list.Items[0].ShortTitle, "");
    EXPECT_EQ(list.Items[1].ShortTitle, "The Bard's Tale ");
    EXPECT_FALSE(ApplyTitleExtraInfo(list, TitleExtraInfo::RemoveFromClones));
    EXPECT_EQ(CloneIndentBusyTitle(false), "Grouped Mode: Enable Clone Indent");
}

// The preferences refresh the loaded items' version and played-time texts in place: only the
// texts whose option changed, and nothing for games never played.
TEST(GamesListText, LoadedItemsFollowTheTextOptions)
{
    GamesListData list;
    TEasyGameInfo played;
    played.VersionAdded = QStringLiteral(".251");
    // The low bits are not zero, so the text with seconds differs from the one without; the last
    // check of this test relies on that.
    played.LastPlayed = 0x5A8E6B4F;   // a packed date with odd seconds
    played.PlayTime = 3723000;
    played.LastPlayedText = FormatLastPlayed(played.LastPlayed, false);
    played.PlayTimeText = FormatPlayTime(quint64(played.PlayTime), false);
    // Has no version and was never played. It has to stay untouched by the passes, with its texts
    // still empty at the end.
    TEasyGameInfo never;
    list.Items = {played, never};
    EXPECT_TRUE(ApplyVersionLeadingZero(list, true));
    EXPECT_EQ(list.Items[0].VersionAdded, "0.251");
    EXPECT_FALSE(ApplyVersionLeadingZero(list, true)) << "nothing left to change";
    EXPECT_TRUE(ApplyVersionLeadingZero(list, false));
    EXPECT_EQ(list.Items[0].VersionAdded, ".251");
    // The first two say which texts are to be refreshed and the last two which new setting
    // applies. The first case passes hidePlay as true without asking for that text, so the setting
    // must have no effect there.
    const struct {
        bool lastPlayed, playTime;
        bool hideLast, hidePlay;
    } cases[] = {{true, false, true, true}, {false, true, true, true}, {true, true, false, false}};
    for (const auto &c : cases) {
        // A copy, because the pass changes the item in place and a text that was not asked for has
        // to equal what stood there before. The cases build on one another: each starts from the
        // texts the previous one left.
        const TEasyGameInfo before = list.Items[0];
        UpdatePlayedTimeTexts(list, c.lastPlayed, c.playTime, c.hideLast, c.hidePlay);
        EXPECT_EQ(list.Items[0].LastPlayedText,
                  c.lastPlayed ? FormatLastPlayed(played.LastPlayed, c.hideLast) : before.LastPlayedText);
        EXPECT_EQ(list.Items[0].PlayTimeText,
                  c.playTime ? FormatPlayTime(quint64(played.PlayTime), c.hidePlay) : before.PlayTimeText);
        EXPECT_TRUE(list.Items[1].LastPlayedText.isEmpty() && list.Items[1].PlayTimeText.isEmpty());
    }
    // If hiding the seconds made no difference to this date, the comparisons above would also pass
    // for a refresh that did nothing.
    EXPECT_NE(FormatLastPlayed(played.LastPlayed, true), FormatLastPlayed(played.LastPlayed, false))
        << "the fixture's date shows its seconds";
}

}  // namespace games_list_loader_test
