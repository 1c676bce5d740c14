/*
 * Runs CreateCustomGamesList on real files in a temporary folder and checks the games list it
 * writes. The fixture tests point settings.GameFolders[system][medium] at folders, call it, then
 * judge its return value and the list file, usually read back as Listed rows. The run object
 * carries options and callbacks in and results such as Aborted and FailedFiles out. It keeps its
 * state between calls, so the order of calls within a test matters. The last test stands apart and
 * checks ListArchiveNamesAndSizes on 7z files.
 */
#include "conscomp/ConsoleListCreation.h"
#include "common/ConsoleSystemNumbers.h"

#include "catalogue/GameRecord.h"
#include "common/TestFiles.h"
#include "catalogue/GameExtraData.h"
#include "catalogue/PlayedGames.h"
#include "gamefiles/ArchiveListing.h"
#include "common/ArchiveTestHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace console_list_creation_test {

// One row of a list, cut down to what the tests compare. The defaulted comparison covers all three
// fields, so a right name with a wrong medium or size still fails.
struct Listed {
    int media;
    QString name;
    qint64 size;
    bool operator==(const Listed &) const = default;
};

// Reads a list file back in file order. Lines that are empty or that ParseConsoleGameRecord
// refuses are dropped without an error, so a malformed record shows up in a test as a missing row.
std::vector<Listed> ReadList(const QString &file)
{
    QStringList lines;
    ReadTextLines(file, lines);
    std::vector<Listed> out;
    for (const QString &line : lines) {
        GameRecord r;
        if (!line.isEmpty() && ParseConsoleGameRecord(line.toUtf8(), r))
            out.push_back({r.MediaKind, r.SetName, r.Size});
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so the folder, settings and run never
// carry over from one test to another.
class ConsoleListCreation : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ConsoleSystemSettings settings;
    ConsoleListCreationRun run;
    void SetUp() override
    {
        ResetSystemSettings(settings);
        // The trailing slash is needed because ListOf joins the folder and the file name without
        // adding one.
        run.GamesFolder = dir.filePath("games/");
    }
    QString Path(const QString &name) const { return dir.filePath(name); }
    QString ListOf(int system) const { return run.GamesFolder + SystemGamesListFile(system); }
};

TEST_F(ConsoleListCreation, NestedFoldersArchivesIgnoredExtensionsAndDuplicates)
{
    WriteFile(Path("md/Sonic.md"), QByteArray(100, 'x'));
    WriteFile(Path("md/readme.txt"), "ignored");
    WriteFile(Path("md/usa/deep/Columns.bin"), QByteArray(7, 'x'));
    WriteFile(Path("md/copy/sonic.MD"), "same name in another case");
    // These 30 bytes against the 100 of md/Sonic.md let the test tell the two files of one name
    // apart.
    WriteFile(Path("more/Sonic.md"), "same name in the second folder");
    MakeZip(Path("md/Streets.zip"), {{"streets.bin", QByteArray(40, 'a')}, {"streets.txt", QByteArray(5, 'b')}});
    MakeZip(Path("md/OnlyText.zip"), {{"notes.txt", QByteArray(9, 'c')}});
    Make7z(Path("md/Gunstar.7z"), {{"gunstar.bin", QByteArray(300, 'g')}, {"docs/manual.txt", QByteArray(10, 'm')}});
    WriteFile(Path("md/Broken.zip"), "not an archive");
    settings.GameFolders[Genesis][MediaCartridge] = QStringList{Path("md"), Path("more")};
    // The extension filter reaches loose files and archive members alike: readme.txt gets no row,
    // and the 5 bytes of streets.txt are not added to the 40 of Streets.zip.
    run.IgnoredExtensions = {".txt"};

    ASSERT_TRUE(CreateCustomGamesList(settings, Genesis, false, true, run));
    std::vector<Listed> listed = ReadList(ListOf(Genesis));
    // Sorting makes the comparison independent of the scan order. QString compares by character
    // code, so capitals come first and "sonic.MD" lands after "Streets.zip"; the size settles
    // equal names, 30 before 100.
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) { return a.name < b.name || (a.name == b.name && a.size < b.size); });
    const std::vector<Listed> expected = {
        {1, "Columns.bin", 7},
        {1, "Gunstar.7z", 300},       // the ignored member does not count
        {1, "OnlyText.zip", 0},       // an archive is listed even when no member passes
        {1, "Sonic.md", 30},          // every file is listed, also one whose name another folder has
        {1, "Sonic.md", 100},
        {1, "Streets.zip", 40},
        {1, "sonic.MD", 25},
    };
    EXPECT_EQ(listed, expected);
    for (const Listed &l : listed)
        EXPECT_NE(l.name, "Broken.zip") << "an archive that cannot be read is not a game";
}

// The same extension is treated by medium: track02.wav gets no row beside its cue sheet in a disc
// folder, while Game.wav in a cassette folder is the game itself.
TEST_F(ConsoleListCreation, WaveFilesAreTracksOnlyInDiscFolders)
{
    WriteFile(Path("cd/Sonic CD/track02.wav"), "t");
    WriteFile(Path("cd/Sonic CD/sonic.cue"), "c");
    WriteFile(Path("tape/Game.wav"), "w");
    settings.GameFolders[SegaCd][MediaDiscImage] = QStringList{Path("cd")};
    settings.GameFolders[Msx][MediaCassetteTape] = QStringList{Path("tape")};
    ASSERT_TRUE(CreateCustomGamesList(settings, SegaCd, true, false, run));
    ASSERT_TRUE(CreateCustomGamesList(settings, Msx, true, false, run));
    // The first number of a row is the medium: 2 for the disc image folder here, 4 for the
    // cassette folder below.
    EXPECT_EQ(ReadList(ListOf(SegaCd)), (std::vector<Listed>{{2, "sonic.cue", 1}}));
    EXPECT_EQ(ReadList(ListOf(Msx)), (std::vector<Listed>{{4, "Game.wav", 1}}));
}

TEST_F(ConsoleListCreation, AddingTwiceAddsNothingAndWritesNothing)
{
    WriteFile(Path("md/a.md"), "a");
    settings.GameFolders[Genesis][MediaCartridge] = QStringList{Path("md")};
    ASSERT_TRUE(CreateCustomGamesList(settings, Genesis, false, true, run));
    // From here the run adds to the list the first call wrote. The result then tells whether
    // anything new was found: false while a.md is the only file, true once b.md exists.
    run.CreateNewList = false;
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, false, true, run));
    WriteFile(Path("md/b.md"), "bb");
    EXPECT_TRUE(CreateCustomGamesList(settings, Genesis, false, true, run));
    EXPECT_EQ(ReadList(ListOf(Genesis)), (std::vector<Listed>{{1, "a.md", 1}, {1, "b.md", 2}}));
}

TEST_F(ConsoleListCreation, OneFileOnceAndSameNamesOnOtherMediaKept)
{
    // The same file reached through a folder and a folder below it (as "Add" with sub-folders
    // lists them) is one game.
    WriteFile(Path("msx/Aleste.rom"), "rom");
    WriteFile(Path("msx/sub/Knight.rom"), "k");
    // Knight.rom can be reached through both folders but gets one row. What counts here is the
    // file itself, not its name.
    settings.GameFolders[Msx][MediaCartridge] = QStringList{Path("msx"), Path("msx/sub")};
    ASSERT_TRUE(CreateCustomGamesList(settings, Msx, false, true, run));
    EXPECT_EQ(ReadList(ListOf(Msx)), (std::vector<Listed>{{1, "Aleste.rom", 3}, {1, "Knight.rom", 1}}));

    // Added to the list: a file whose name the list holds on another medium is a new game; one it
    // holds on the same medium is not.
    WriteFile(Path("disks/Aleste.rom"), "disk");
    WriteFile(Path("disks/Other.dsk"), "o");
    settings.GameFolders[Msx][MediaFloppyDisk] = QStringList{Path("disks")};
    run.CreateNewList = false;
    ASSERT_TRUE(CreateCustomGamesList(settings, Msx, false, true, run));
    // Added games follow the ones already listed. The sizes show which Aleste.rom is which: 3
    // bytes on cartridge, 4 on floppy disk.
    EXPECT_EQ(ReadList(ListOf(Msx)), (std::vector<Listed>{{1, "Aleste.rom", 3}, {1, "Knight.rom", 1},
                                                           {3, "Aleste.rom", 4}, {3, "Other.dsk", 1}}));
    EXPECT_FALSE(CreateCustomGamesList(settings, Msx, false, true, run)) << "a second pass adds nothing";
}

// Folders kept for a medium the system does not take (a floppy folder of Nintendo 8-bit, which
// takes cartridges only) list none of its games: only the media it takes are scanned.
TEST_F(ConsoleListCreation, FoldersOfAMediumTheSystemDoesNotTakeListNothing)
{
    WriteFile(Path("nes/Zelda.nes"), "z");
    WriteFile(Path("disks/blankdisk.dsk"), "d");
    settings.GameFolders[Nes][MediaFloppyDisk] = QStringList{Path("disks")};
    EXPECT_FALSE(CreateCustomGamesList(settings, Nes, false, true, run)) << "the floppy folder alone gives no list";
    // The floppy folder stays set, so this call also shows that blankdisk.dsk is left out when the
    // system does have a folder that can be scanned.
    settings.GameFolders[Nes][MediaCartridge] = QStringList{Path("nes")};
    ASSERT_TRUE(CreateCustomGamesList(settings, Nes, false, true, run));
    EXPECT_EQ(ReadList(ListOf(Nes)), (std::vector<Listed>{{1, "Zelda.nes", 1}}));
}

TEST_F(ConsoleListCreation, FoldersAndFilesReachedThroughLinksAreListedOnce)
{
    // A folder given twice (once through a link to it, once as itself, once with a trailing "/"),
    // a link to a game beside it and a link to a game outside every folder.
    WriteFile(Path("real/Aleste.rom"), "rom");
    WriteFile(Path("real/sub/Knight.rom"), "k");
    WriteFile(Path("elsewhere/Outside.rom"), "outside");
    ASSERT_TRUE(QFile::link(Path("real"), Path("linked")));
    ASSERT_TRUE(QFile::link(Path("real/Aleste.rom"), Path("real/sub/AlesteLink.rom")));
    ASSERT_TRUE(QFile::link(Path("elsewhere/Outside.rom"), Path("real/Outside.rom")));
    // The link comes first on purpose: its files are listed through it, and the real folder and
    // its sub-folder must then add nothing.
    settings.GameFolders[Msx][MediaCartridge] = QStringList{Path("linked"), Path("real/"), Path("real/sub")};
    ASSERT_TRUE(CreateCustomGamesList(settings, Msx, false, true, run));
    // Compared unsorted, so the order is part of the check: a folder's own files come before those
    // of its sub-folders. Outside.rom has the 7 bytes of the link's target, and AlesteLink.rom
    // gets no row because its target is already listed.
    EXPECT_EQ(ReadList(ListOf(Msx)), (std::vector<Listed>{{1, "Aleste.rom", 3}, {1, "Outside.rom", 7}, {1, "Knight.rom", 1}}));
}

TEST_F(ConsoleListCreation, TheOverwriteQuestionAndTheOldList)
{
    WriteFile(Path("md/a.md"), "a");
    settings.GameFolders[Genesis][MediaCartridge] = QStringList{Path("md")};
    const QByteArray old = "004<file>old.md/><size>1/>\r\n";
    WriteFile(ListOf(Genesis), old);

    int asked = 0;
    // The callbacks count into one shared variable, so the total at the end covers all the calls:
    // one for No, one for Abort, one for the first Yes To All and none for the call after it.
    run.AskOverwrite = [&](int) { ++asked; return OverwriteAnswer::No; };
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, false, true, run));
    // The raw bytes are compared rather than parsed rows, so even a rewrite holding the same
    // record in another form would be noticed.
    EXPECT_EQ(ReadFile(ListOf(Genesis)), old) << "No keeps the list";

    run.AskOverwrite = [&](int) { ++asked; return OverwriteAnswer::Abort; };
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, true, true, run));
    EXPECT_TRUE(run.Aborted);
    EXPECT_EQ(ReadFile(ListOf(Genesis)), old);

    run.Aborted = false;
    run.AskOverwrite = [&](int) { ++asked; return OverwriteAnswer::YesToAll; };
    EXPECT_TRUE(CreateCustomGamesList(settings, Genesis, true, true, run));
    EXPECT_TRUE(CreateCustomGamesList(settings, Genesis, true, true, run));
    EXPECT_EQ(asked, 3) << "Yes To All is asked once for the run";
    EXPECT_EQ(ReadList(ListOf(Genesis)), (std::vector<Listed>{{1, "a.md", 1}}));

    // Every file fails the extension test: the old list goes, no new one is written.
    run.IgnoredExtensions = {".md"};
    // False here means that no list was written, not that nothing changed, since the old file is
    // gone afterwards. Folders without any files are a different case and leave the old list in
    // place.
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, true, true, run));
    EXPECT_FALSE(QFile::exists(ListOf(Genesis)));
}

TEST_F(ConsoleListCreation, NoFilesLeavesTheListAndTellsTheUser)
{
    const QByteArray old = "004<file>old.md/><size>1/>\r\n";
    WriteFile(ListOf(Genesis), old);
    QDir().mkpath(Path("empty"));
    // An existing but empty folder and one that does not exist are given together; neither counts
    // as an error, and both add up to "no files".
    settings.GameFolders[Genesis][MediaCartridge] = QStringList{Path("empty"), Path("missing")};
    int told = 0;
    run.ShowNoFilesMessage = [&](int) { ++told; };
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, false, true, run));
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, true, false, run));
    // The two calls differ in their flags, and only one of them may show the message.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(ReadFile(ListOf(Genesis)), old);
}

TEST_F(ConsoleListCreation, AListThatCannotBeWrittenIsReportedAndKept)
{
    WriteFile(Path("md/a.md"), "a");
    settings.GameFolders[Genesis][MediaCartridge] = QStringList{Path("md")};
    const QByteArray old = "004<file>old.md/><size>1/>\r\n";
    WriteFile(ListOf(Genesis), old);
    // Taking away the write permission is what makes the writing fail, so the test needs an
    // account that is bound by file permissions.
    QFile::setPermissions(ListOf(Genesis), QFile::ReadOwner);
    EXPECT_FALSE(CreateCustomGamesList(settings, Genesis, true, true, run));
    EXPECT_EQ(run.FailedFiles, QStringList{ListOf(Genesis)});
    EXPECT_EQ(ReadFile(ListOf(Genesis)), old);
    // Gives the permission back so that the temporary folder can be removed on platforms that
    // refuse to delete read-only files. The checks above are EXPECT rather than ASSERT, so this
    // line is reached even when one fails.
    QFile::setPermissions(ListOf(Genesis), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(ArchiveListing, NamesAndSizesWithoutReadingSevenZipData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Make7z(dir.filePath("a.7z"), {{"x/y.bin", QByteArray(3, 'y')}, {"z.bin", QByteArray(2, 'z')}}));
    std::vector<ArchiveMember> members;
    ASSERT_TRUE(ListArchiveNamesAndSizes(dir.filePath("a.7z"), members));
    // Has to stop the test on a mismatch, because the lines below index into the vector.
    ASSERT_EQ(members.size(), 2u);
    // The name keeps its folder inside the archive, and the members come in the order they were
    // packed.
    EXPECT_EQ(members[0].Name, "x/y.bin");
    EXPECT_EQ(members[0].Size, 3);
    EXPECT_EQ(members[1].Size, 2);
    // The text starts with the same two letters as a real 7z signature, so looking at those alone
    // would not be enough to refuse it.
    WriteFile(dir.filePath("bad.7z"), "7z but not really");
    EXPECT_FALSE(ListArchiveNamesAndSizes(dir.filePath("bad.7z"), members));
}

}  // namespace console_list_creation_test
