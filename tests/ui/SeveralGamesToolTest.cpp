// The several-games file tool and its file view on a ROM folder in a temporary directory: what a
// run touches, what it asks first, and what the view shows.

#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/uCommonCustom.h"
#include "gamefiles/RomAudit.h"
#include "gamefiles/SeveralGamesFiles.h"
#include "ui/gamefiles/uCopyMoveGameFiles.h"
#include "ui/gamefiles/uDeleteMultipleGamesFiles.h"
#include "ui/gamefiles/uDeleteMultipleGamesViewFiles.h"

#include "core/Globals.h"

#include "common/ArchiveTestHelpers.h"
#include "common/PixelContrast.h"
#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"
#include "common/TestIcons.h"
#include "media/icons/ProgramIcons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <deque>

namespace {

// These tests run the file tool on small files in a temporary folder, with its questions answered
// from a list. Arcade and Console make the games, Library puts their files on disk and collects
// them into entries, and Script replaces the tool's question and progress hooks. ProcessGames then
// does real deletes, copies and moves, so the results are read back from disk, together with the
// titles asked and the audits requested. Files have to be in place before Collect, which looks for
// them; the file view works on the same entries.
const QByteArray RomRow = "000000<name>a.bin/><crc>00000011/><size>16/>";
// A disk row, counted by ApplyGameRomList as a disk rather than a ROM. A game given this row alone
// has a CHD and no archive of its own.
const QByteArray ChdRow = "121000<name>disk.chd/><sha1>0123456789012345678901234567890123456789/>";

// An item with a parent is a clone and is marked as merged. A software list name makes the game
// one of that list, whose archive lies in a subfolder, such as roms/nes/smb.zip.
TEasyGameInfo Arcade(const QString &set, const QString &title, const QList<QByteArray> &rows, const QString &cloneOf = {},
                     const QString &list = {})
{
    TEasyGameInfo item;
    item.ArcadeSystem = ArcadeSystemMame;
    item.SetName = set;
    item.Title = title;
    item.CloneOf = cloneOf;
    item.Merged = cloneOf.isEmpty() ? 0 : 1;
    item.SoftwareList = list;
    item.Availability = 0;
    ApplyGameRomList(item, SharedLines::FromLines(rows));
    // Has to follow ApplyGameRomList, which sets DiskCount from the rows.
    item.HasChd = item.DiskCount > 0 ? 1 : 0;
    return item;
}

// For a console game SetName is the file name with its extension, which Library looks up in the
// genesis folder. Media kind 1 is what later gives the "cart" folder in a copy's destination.
TEasyGameInfo Console(const QString &file, const QString &title)
{
    TEasyGameInfo item;
    item.GameKind = 1;
    item.ConsoleSystem = 5;
    item.MediaKind = 1;
    item.SetName = file;
    item.Title = title;
    return item;
}

struct Library {
    // Declared first because the scope below is built from its path, and so also removed last.
    QTemporaryDir dir;
    ProgramFolderScope scope{dir.filePath("program/")};   // where copies record their partials
    ArcadeEmulatorRegistry registry;
    // Kept here because the RomFiles hook hands out a bare pointer. Each further call replaces the
    // object, so a pointer from an earlier call must not be used after it.
    std::unique_ptr<RomFolderFiles> files;
    Library()
    {
        QDir().mkpath(dir.filePath("roms"));
        // A program that is there on a Unix system, so the tests need no MAME installed.
        registry.EmulatorFile[ArcadeSystemMame] = QStringLiteral("/bin/sh");
        registry.RomFolderList[ArcadeSystemMame] = {dir.filePath("roms")};
    }
    // Gives back the full path, so that a test can check the same file after the run.
    QString Put(const QString &path, const QByteArray &bytes = "x")
    {
        WriteFile(dir.filePath(path), bytes);
        return dir.filePath(path);
    }
    // Can be called again after the files changed: each call looks at the disk anew. The hooks
    // capture this Library, so it has to stay alive during the call.
    std::vector<SeveralGamesEntry> Collect(const std::vector<TEasyGameInfo> &items, SeveralGamesMode mode)
    {
        SeveralGamesSources s;
        s.RomFiles = [this](int system) -> AuditFiles * {
            files = std::make_unique<RomFolderFiles>(registry, system);
            return files.get();
        };
        s.SettingsFolders = [this](int) { return GameSettingsFolders{dir.filePath("cfg"), dir.filePath("nvram")}; };
        // An empty string stands for a file that is not on disk.
        s.ConsoleFile = [this](const TEasyGameInfo &g) {
            return QFile::exists(dir.filePath("genesis/" + g.SetName)) ? dir.filePath("genesis/" + g.SetName) : QString();
        };
        // The collector takes the chosen games as indexes; here every item is chosen.
        std::vector<int> all(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            all[i] = int(i);
        return CollectSeveralGamesFiles(items, all, mode, s);
    }
};

// Answers the tool's questions from a list (No once it runs out) and keeps their titles; runs
// the progress window's work without showing it.
void Script(TFormDeleteMultipleGamesFiles &tool, std::deque<bool> &answers, QStringList &asked)
{
    // The deque and the list are held by reference: a test can refill the answers between two
    // runs, and both must live as long as the tool may ask.
    tool.AskYes = [&answers, &asked](const QString &, const QString &title, const QString &, bool) {
        asked << title;
        // The empty check comes first, since front() and pop_front() on an empty deque are
        // undefined. Running out means No, so a question a test did not foresee never deletes
        // anything.
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    };
    // The destination and the overwrite box are read when a run starts, so a test may set them
    // after this call.
    tool.RunJobs = [&tool](GameFilesOperation operation, std::vector<GameFilesJob> jobs, bool addSystemFolder) {
        TFormCopyMoveGameFiles run(operation, tool.windowTitle(), std::move(jobs), tool.EditDestination->text(),
                                   tool.CheckOverwrite->isChecked(), addSystemFolder);
        run.Run();
        return run.Done();
    };
}

}   // namespace

TEST(SeveralGamesTool, DeleteTakesOnlyTheChosenFilesAfterAnExplicitYes)
{
    Library lib;
    // There is no galap.zip: the only archive found for that clone is its parent's, galaxian.zip,
    // which is the file that needs a question of its own.
    const QString galaxian = lib.Put("roms/galaxian.zip"), kinstZip = lib.Put("roms/kinst.zip"),
                  kinstChd = lib.Put("roms/kinst/disk.chd"), kinstCfg = lib.Put("cfg/kinst.cfg"),
                  smb = lib.Put("roms/nes/smb.zip");
    const std::vector<TEasyGameInfo> items{Arcade("galap", "Galaxian Part X", {RomRow}, "galaxian"),
                                           Arcade("kinst", "Killer Instinct", {RomRow, ChdRow}),
                                           Arcade("smb", "Super Mario Bros.", {RomRow}, {}, "nes")};
    GameFileToolOptions options = DefaultGameFileToolOptions(GameFilesOperation::Delete);
    TFormDeleteMultipleGamesFiles tool({GameFilesOperation::Delete, false}, "Delete Selected Games Files",
                                       lib.Collect(items, {GameFilesOperation::Delete, false}), options);
    EXPECT_EQ(tool.windowTitle(), "Delete Selected Games Files [3 Games]");
    // The tool is never shown, so isVisible() would be false for every widget; isVisibleTo() tells
    // whether the panel would appear with the window.
    EXPECT_FALSE(tool.PanelDestination->isVisibleTo(&tool));
    std::deque<bool> answers;
    QStringList asked;
    Script(tool, answers, asked);
    std::vector<SeveralGamesChanges> audits;
    tool.Reaudit = [&audits](const SeveralGamesChanges &c) { audits.push_back(c); };

    // The list of answers is still empty, so the first question is answered No.
    EXPECT_FALSE(tool.ProcessGames()) << "no answer but Yes deletes";
    for (const QString &f : {galaxian, kinstZip, kinstChd, kinstCfg, smb})
        EXPECT_TRUE(QFile::exists(f));

    // Yes to the run, No to the parent's archive, Yes to the audit.
    answers = {true, false, true};
    // The refused run has already left its title in the list.
    asked.clear();
    EXPECT_TRUE(tool.ProcessGames());
    // The order matters as well as the titles: the run, then the shared files, and the audit only
    // once files are gone.
    EXPECT_EQ(asked, QStringList({"Delete Selected Games Files [3 Games]", "Files other games need.",
                                  "One or more files were deleted."}));
    EXPECT_TRUE(QFile::exists(galaxian)) << "the parent's archive stays without its own Yes";
    EXPECT_TRUE(QFile::exists(kinstChd)) << "CHD was not chosen";
    EXPECT_FALSE(QFile::exists(kinstZip));
    EXPECT_FALSE(QFile::exists(kinstCfg));
    EXPECT_FALSE(QFile::exists(smb));
    ASSERT_EQ(audits.size(), 1u);
    // The software list game is reported apart from its system: MAME appears once for kinst, and
    // smb.zip is covered by the "nes" entry below.
    EXPECT_EQ(audits[0].Systems, std::vector<int>{ArcadeSystemMame});
    ASSERT_EQ(audits[0].SoftwareLists.size(), 1u);
    EXPECT_EQ(audits[0].SoftwareLists[0].second, "nes");
    EXPECT_TRUE(tool.AuditRan());
}

TEST(SeveralGamesTool, CopyChecksTheDestinationThenCopiesIntoSystemFolders)
{
    Library lib;
    // Each file has its own content, so reading a copy back shows which source it came from.
    const QString zip = lib.Put("roms/kinst.zip", "zip"), chd = lib.Put("roms/kinst/disk.chd", "chd"),
                  sonic = lib.Put("genesis/sonic.bin", "bin");
    const std::vector<TEasyGameInfo> items{Arcade("kinst", "Killer Instinct", {RomRow, ChdRow}), Console("sonic.bin", "Sonic")};
    GameFileToolOptions options = DefaultGameFileToolOptions(GameFilesOperation::Copy);
    // Switched off on purpose: the system folders found below come from mixing arcade and console
    // games, not from this option.
    options.AddSystemFolder = false;
    TFormDeleteMultipleGamesFiles tool({GameFilesOperation::Copy, false}, "Copy Selected Games Files to Folder",
                                       lib.Collect(items, {GameFilesOperation::Copy, false}), options);
    EXPECT_FALSE(tool.CheckCfg->isEnabled());
    EXPECT_FALSE(tool.CheckDeleteFromList->isVisibleTo(&tool));
    std::deque<bool> answers{true, true};
    QStringList asked;
    Script(tool, answers, asked);
    MessageBoxAnswers boxes;

    // Without a destination the run stops with a message box before any question, so both Yes
    // answers are still there for the second run.
    EXPECT_FALSE(tool.ProcessGames());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("You haven't selected a destination folder")) << boxes.texts[0].toStdString();
    EXPECT_TRUE(asked.isEmpty()) << "a refused run asks nothing";

    const QString out = lib.dir.filePath("out");
    tool.EditDestination->setText(out);
    EXPECT_TRUE(tool.ProcessGames());
    // Arcade and console games together always get their system folders.
    EXPECT_EQ(ReadFile(out + "/MAME/kinst.zip"), "zip");
    // The CHD goes into a common chd_files folder and loses the set's folder it had in the source,
    // roms/kinst.
    EXPECT_EQ(ReadFile(out + "/MAME/chd_files/disk.chd"), "chd");
    EXPECT_TRUE(QFile::exists(out + "/" + SystemDisplayName(5) + "/cart/sonic.bin"));
    for (const QString &f : {zip, chd, sonic})
        EXPECT_TRUE(QFile::exists(f)) << "a copy keeps its source";
    // Nothing went from the ROM folders, so there is nothing to audit again.
    EXPECT_FALSE(tool.AuditRan());
}

TEST(SeveralGamesTool, MovedFilesAreAuditedAgainAsDeletedOnesAre)
{
    Library lib;
    const QString zip = lib.Put("roms/kinst.zip", "zip"), chd = lib.Put("roms/kinst/disk.chd", "chd");
    const std::vector<TEasyGameInfo> items{Arcade("kinst", "Killer Instinct", {RomRow, ChdRow})};
    GameFileToolOptions options = DefaultGameFileToolOptions(GameFilesOperation::Move);
    // The destination comes in through the options here, not through the edit as in the copy test.
    options.DestinationFolder = lib.dir.filePath("moved");
    TFormDeleteMultipleGamesFiles tool({GameFilesOperation::Move, false}, "Move Selected Games Files to Folder",
                                       lib.Collect(items, {GameFilesOperation::Move, false}), options);
    // Unticked in the window itself, so the test does not rest on the move's default for CHDs.
    tool.CheckChd->setChecked(false);
    // One Yes for the run and one for the audit offered after it.
    std::deque<bool> answers{true, true};
    QStringList asked;
    Script(tool, answers, asked);
    std::vector<SeveralGamesChanges> audits;
    tool.Reaudit = [&audits](const SeveralGamesChanges &c) { audits.push_back(c); };
    EXPECT_TRUE(tool.ProcessGames());
    EXPECT_EQ(asked.last(), "One or more files were moved.");
    EXPECT_FALSE(QFile::exists(zip));
    EXPECT_EQ(ReadFile(lib.dir.filePath("moved/MAME/kinst.zip")), "zip");
    EXPECT_TRUE(QFile::exists(chd)) << "CHD was not chosen";
    ASSERT_EQ(audits.size(), 1u);
    EXPECT_EQ(audits[0].Systems, std::vector<int>{ArcadeSystemMame});
}

TEST(SeveralGamesTool, ConsoleGamesLeaveTheirListOnlyWhenTheirFileWent)
{
    Library lib;
    const QString sonic = lib.Put("genesis/sonic.bin"), streets = lib.Put("genesis/streets.bin");
    // Three lines, of which the last belongs to no chosen game. It has to survive both runs
    // unchanged, line ends included.
    const QString list = lib.Put("lists/genesis.txt", "0051<file>sonic.bin/>\r\n0051<file>streets.bin/>\r\n0051<file>other.bin/>\r\n");
    const std::vector<TEasyGameInfo> items{Console("sonic.bin", "Sonic"), Console("streets.bin", "Streets of Rage")};
    GameFileToolOptions options = DefaultGameFileToolOptions(GameFilesOperation::Delete);
    // Declared outside the block so that it catches the boxes of both tools.
    MessageBoxAnswers boxes;
    {
        TFormDeleteMultipleGamesFiles tool({GameFilesOperation::Delete, false}, "Delete Selected Games Files",
                                           lib.Collect(items, {GameFilesOperation::Delete, false}), options);
        EXPECT_FALSE(tool.GroupFileTypes->isVisibleTo(&tool)) << "no arcade games, no arcade file types";
        std::deque<bool> answers{true};
        QStringList asked;
        Script(tool, answers, asked);
        // The same file is given for whichever system is asked; the only one here is 5.
        tool.ConsoleListFile = [&list](int) { return list; };
        // The second game's file is gone by the time the run reaches it: its line stays.
        QFile::remove(streets);
        EXPECT_TRUE(tool.ProcessGames());
        EXPECT_FALSE(QFile::exists(sonic));
        EXPECT_EQ(ReadFile(list), "0051<file>streets.bin/>\r\n0051<file>other.bin/>\r\n");
        EXPECT_TRUE(tool.ListsChanged());
    }
    // Removing list lines alone touches no file.
    lib.Put("genesis/streets.bin");
    // The true in the mode asks for list lines only. The same games are used again, although the
    // line and the file of sonic.bin are already gone.
    TFormDeleteMultipleGamesFiles lines({GameFilesOperation::Delete, true}, "Delete Selected Games From Games List",
                                        lib.Collect(items, {GameFilesOperation::Delete, true}), options);
    EXPECT_EQ(lines.ButtonAction->text(), "Delete Games");
    // An action's own visible flag, which does not depend on the window being shown.
    EXPECT_FALSE(lines.ActionViewAll->isVisible());
    std::deque<bool> answers{true};
    QStringList asked;
    Script(lines, answers, asked);
    lines.ConsoleListFile = [&list](int) { return list; };
    EXPECT_TRUE(lines.ProcessGames());
    // The line goes although its file is there, the reverse of the first run, where the line of a
    // missing file stayed.
    EXPECT_EQ(ReadFile(list), "0051<file>other.bin/>\r\n");
    EXPECT_TRUE(QFile::exists(lib.dir.filePath("genesis/streets.bin")));
    EXPECT_TRUE(boxes.texts.last().contains("The main games list must be reloaded"));
}

TEST(SeveralGamesTool, GamesCanBeDroppedAndParentsFound)
{
    Library lib;
    lib.Put("roms/puckman.zip");
    lib.Put("roms/pacman.zip");
    lib.Put("roms/galaxian.zip");
    const std::vector<TEasyGameInfo> items{Arcade("puckman", "Puck Man", {RomRow}), Arcade("pacman", "Pac-Man", {RomRow}, "puckman"),
                                           Arcade("galaxian", "Galaxian", {RomRow})};
    TFormDeleteMultipleGamesFiles tool({GameFilesOperation::Delete, false}, "Delete Selected Games Files",
                                       lib.Collect(items, {GameFilesOperation::Delete, false}),
                                       DefaultGameFileToolOptions(GameFilesOperation::Delete));
    MessageBoxAnswers boxes;
    // Sorted by title: Galaxian, Pac-Man, Puck Man.
    tool.ListGames->item(1)->setSelected(true);
    EXPECT_TRUE(tool.ActionSelectParent->isEnabled());
    tool.SelectParentGame();
    // The parent replaces the clone in the selection instead of joining it, which is why Puck Man
    // alone is removed next.
    ASSERT_EQ(tool.ListGames->selectedItems().size(), 1);
    EXPECT_EQ(tool.ListGames->selectedItems()[0]->text(), "Puck Man");
    EXPECT_FALSE(tool.ActionSelectParent->isEnabled()) << "a parent has no parent to find";

    tool.RemoveSelectedGames();
    EXPECT_EQ(tool.windowTitle(), "Delete Selected Games Files [2 Games]");
    ASSERT_EQ(tool.Entries().size(), 2u);
    // The entries follow the list: with Puck Man gone, Galaxian is at 0 and Pac-Man at 1.
    EXPECT_EQ(tool.Entries()[1].Game.SetName, "pacman");
    EXPECT_TRUE(boxes.texts.isEmpty());
    // Emptying the list is the one removal that brings a box, and it closes the tool as rejected.
    tool.ListGames->selectAll();
    tool.RemoveSelectedGames();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("All games were removed from the list. Aborting..."));
    EXPECT_EQ(tool.result(), QDialog::Rejected);
}

TEST(SeveralGamesTool, FileViewGreysAndHidesWhatTheTypesLeaveOut)
{
    Library lib;
    lib.Put("roms/kinst.zip");
    // A version 5 header followed by a few bytes, while the next file has no header at all; the
    // view reads both and says so in its third column.
    lib.Put("roms/kinst/disk.chd", MakeChdHeader(5, QByteArray(20, '\1')) + QByteArray(16, 'x'));
    lib.Put("roms/chdonly/disk.chd", "not a chd");
    lib.Put("genesis/sonic.bin");
    const std::vector<TEasyGameInfo> items{Arcade("kinst", "Killer Instinct", {RomRow, ChdRow}),
                                           Arcade("chdonly", "Area 51", {ChdRow}), Console("sonic.bin", "Sonic")};
    const std::vector<SeveralGamesEntry> entries = lib.Collect(items, {GameFilesOperation::Delete, false});
    ASSERT_EQ(entries.size(), 3u);   // Area 51, Killer Instinct, Sonic
    // The second value leaves out the CHDs and the last one the console games' files, as the
    // greyed and hidden rows below show.
    const SeveralGamesChoice choice{true, false, true, false};
    // The indexes point into the entries, which are sorted by title: Sonic is 2, Area 51 is 0 and
    // Killer Instinct is 1.
    TFormDeleteMultipleGamesViewFiles view(entries, {2, 0, 1}, GameFilesOperation::Delete, choice);
    ASSERT_EQ(view.TreeFiles->topLevelItemCount(), 3);
    EXPECT_EQ(view.TreeFiles->topLevelItem(0)->text(0), "Sonic") << "the games in the order asked";
    EXPECT_EQ(view.LabelGames->text(), "3 Games");
    const QTreeWidgetItem *area51 = view.TreeFiles->topLevelItem(1);
    EXPECT_TRUE(area51->child(0)->text(2).endsWith("  [Invalid Header]"));
    // The archive is child 0 and the CHD child 1. Area 51 has no archive, so its CHD is child 0.
    EXPECT_TRUE(view.TreeFiles->topLevelItem(2)->child(1)->text(2).endsWith("  [Header v5]"));
    EXPECT_EQ(area51->child(0)->foreground(1).color(), QColor(Qt::gray));

    view.ToggleGhostedFiles();
    EXPECT_EQ(view.ButtonToggle->text(), "Show All Files");
    EXPECT_EQ(view.VisibleGames(), 1) << "the CHD-only game and the console game kept on disk are hidden";
    // Of the four files only kinst.zip is left: both CHDs and sonic.bin belong to types that were
    // not chosen. A game without a visible file goes with its files.
    EXPECT_EQ(view.VisibleFiles(), 1);
    EXPECT_EQ(view.LabelGames->text(), "1 Games");
    view.ToggleGhostedFiles();
    // The second toggle brings back the greyed rows as well, so all four count again.
    EXPECT_EQ(view.VisibleFiles(), 4);

    // The path column: the tag in front, shortened and padded to the width.
    GameFileRow merged;
    merged.Merged = true;
    // The path has 218 characters. The tag with its blank takes 13 of the 81, so 68 remain for the
    // shortened path.
    merged.Path = "/roms/" + QString(200, 'p') + "/puckman.zip";
    const GameFileRowTexts texts = MakeGameFileRowTexts(items[0], merged, 81, 0);
    EXPECT_TRUE(texts.Path.startsWith("[Merged Set] "));
    EXPECT_EQ(texts.Path.size(), 81);
    EXPECT_EQ(texts.Caption, "  Game ROMs [.zip / .7z]");
}

// Each game's heading shows two pictures: an arcade game its emulator's and its status icon, a
// console game the console front end's and its system's.
TEST(SeveralGamesTool, FileViewHeadingsShowTheEmulatorAndTheGamesPicture)
{
    Library lib;
    // Replaces the program folder Library has set, and must come before the icon is written, as
    // the console folder is looked up through it.
    ProgramFolderScope scope(lib.dir.path() + "/");
    lib.Put("roms/kinst.zip");
    lib.Put("genesis/sonic.bin");
    const QColor emulatorColour(200, 40, 40), statusColour(40, 160, 40), frontEndColour(40, 40, 200), systemColour(220, 200, 20);
    // The system's picture is read from a file, while the other three come from the function
    // below; four different colours tell them apart.
    WriteTestIcon(GetConsoleComputerFolder() + QStringLiteral("system_icons/") + SystemIconFile(5), systemColour);
    const auto standardIcon = [&](int index, int size) {
        QPixmap picture(size, size);
        // Any index that is neither MAME's nor the front end's is painted as a status, so the test
        // does not depend on which status the game has.
        picture.fill(index == GetSystemIconIndex(ArcadeSystemMame, false) ? emulatorColour
                     : index == StandardConsoleFrontendIcon              ? frontEndColour
                                                                         : statusColour);
        return picture;
    };
    const std::vector<TEasyGameInfo> items{Arcade("kinst", "Killer Instinct", {RomRow}), Console("sonic.bin", "Sonic")};
    const std::vector<SeveralGamesEntry> entries = lib.Collect(items, {GameFilesOperation::Delete, false});
    ASSERT_EQ(entries.size(), 2u);
    TFormDeleteMultipleGamesViewFiles view(entries, {0, 1}, GameFilesOperation::Delete, {true, false, true, true}, standardIcon);
    ASSERT_EQ(view.TreeFiles->topLevelItemCount(), 2);
    const struct {
        int group;
        QColor left, right;
    } cases[] = {{0, emulatorColour, statusColour}, {1, frontEndColour, systemColour}};
    for (const auto &c : cases) {
        const QTreeWidgetItem *group = view.TreeFiles->topLevelItem(c.group);
        const QList<QSize> sizes = group->icon(0).availableSizes();
        // An icon without pictures has no sizes, and first() below needs one.
        ASSERT_FALSE(sizes.isEmpty()) << group->text(0).toStdString();
        const QImage both = group->icon(0).pixmap(sizes.first()).toImage();
        EXPECT_GT(both.width(), 2 * both.height()) << "two pictures side by side";
        // Samples the middle of each square picture: half a height in from the left edge, and half
        // a height in from the right one. In a picture of 36 x 16 that is x 8 and x 28.
        EXPECT_EQ(both.pixelColor(both.height() / 2, both.height() / 2), c.left) << group->text(0).toStdString();
        EXPECT_EQ(both.pixelColor(both.width() - both.height() / 2, both.height() / 2), c.right) << group->text(0).toStdString();
    }
}

TEST(SeveralGamesTool, TilesFollowTheScreenSize)
{
    // The layout is computed from plain numbers, so screens of any size are tested without one.
    // The two flags stand for the delete tool and for the large-screen mode.
    struct Case {
        int width, height, games;
        bool deleting, uhd4k;
        SeveralGamesTileLayout expected;   // columns, tile, detail, rows
    };
    // Rows that differ in one input show where a limit lies. At 1920 x 1080 with 19 rows, 38 games
    // just fill two columns and the 39th brings a third. At 1366 x 1000 only the delete flag
    // differs, and it gives one row more.
    const Case cases[] = {
        // Narrow screens: narrower tiles only once there are more than 12 games.
        {1024, 768, 20, false, false, {2, 492, 63, 11}},
        {1024, 768, 12, true, false, {2, 600, 84, 12}},
        {1152, 864, 30, false, false, {2, 550, 73, 13}},
        // A third column from a count that depends on the width.
        {1920, 1080, 38, true, false, {2, 600, 84, 19}},
        {1920, 1080, 39, true, false, {3, 600, 84, 19}},
        {2048, 1536, 57, false, false, {3, 600, 84, 28}},
        {2560, 1440, 54, false, false, {2, 600, 84, 26}},
        // 4K: the large-screen mode has fewer, larger rows than the normal mode.
        {3840, 2160, 40, true, true, {2, 1400, 124, 20}},
        {3840, 2160, 41, false, true, {3, 1070, 87, 19}},
        {3840, 2160, 61, false, true, {4, 870, 67, 19}},
        {3840, 2160, 70, true, false, {2, 700, 98, 42}},
        {3840, 2160, 178, true, false, {4, 700, 98, 42}},
        {3840, 2160, 179, false, false, {5, 700, 98, 41}},
        // Fewer games than rows: one wide column.
        {1024, 768, 5, true, false, {1, 899, 135, 12}},
        {1366, 768, 10, false, false, {1, 899, 135, 11}},
        {1600, 900, 13, false, false, {1, 1399, 198, 14}},
        {3840, 2160, 10, false, true, {1, 1400, 124, 19}},
        {800, 600, 3, true, false, {1, 600, 84, 12}},
        // Heights outside the table.
        {1366, 1000, 100, false, false, {2, 600, 84, 11}},
        {1366, 1000, 100, true, false, {2, 600, 84, 12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2, %3 games%4%5")
                         .arg(c.width).arg(c.height).arg(c.games)
                         .arg(c.deleting ? ", delete" : "", c.uhd4k ? ", 4K" : "").toStdString());
        const SeveralGamesTileLayout l = SeveralGamesLayout(c.width, c.height, c.games, c.deleting, c.uhd4k);
        // The fields are compared one by one, so a failure names the value that is off.
        EXPECT_EQ(l.Columns, c.expected.Columns);
        EXPECT_EQ(l.TileWidth, c.expected.TileWidth);
        EXPECT_EQ(l.DetailWidth, c.expected.DetailWidth);
        EXPECT_EQ(l.VisibleRows, c.expected.VisibleRows);
    }
}

// A clone whose CHD lives in its parent's folder (area51a -> area51/area51.chd): a delete or a
// move asks about that file on its own, No keeps it, and the file view greys it and names it.
TEST(SeveralGamesTool, AParentsChdGoesOnlyAfterItsOwnYes)
{
    Library lib;
    const QString chd = lib.Put("roms/area51/area51.chd"), zip = lib.Put("roms/area51a.zip");
    // Named after the parent's file, so the clone's disk is found in roms/area51 although the
    // clone has no folder of its own.
    const QByteArray disk = "121000<name>area51.chd/><sha1>0123456789012345678901234567890123456789/>";
    const std::vector<TEasyGameInfo> items{Arcade("area51a", "Area 51 (R3000)", {RomRow, disk}, "area51")};
    for (GameFilesOperation operation : {GameFilesOperation::Delete, GameFilesOperation::Move}) {
        GameFileToolOptions options = DefaultGameFileToolOptions(operation);
        // CHDs are chosen here, so only the separate question can keep the file.
        options.Chd = true;
        options.DestinationFolder = lib.dir.filePath("moved");
        // Collected anew in each round, as the first one deletes the clone's archive.
        const std::vector<SeveralGamesEntry> entries = lib.Collect(items, {operation, false});
        ASSERT_EQ(entries.size(), 1u);

        TFormDeleteMultipleGamesViewFiles view(entries, {0}, operation, {true, true, true, true});
        const QTreeWidgetItem *row = view.TreeFiles->topLevelItem(0)->child(1);
        EXPECT_TRUE(row->text(0).contains("[needed by area51 and its clones]")) << row->text(0).toStdString();
        // Grey although all four choices are true: a file other games need is not part of the run
        // until it gets its own Yes.
        EXPECT_EQ(row->foreground(1).color(), QColor(Qt::gray)) << "not in the run as it stands";

        TFormDeleteMultipleGamesFiles tool({operation, false}, "Tool", entries, options);
        std::deque<bool> answers{true, false, false};   // the run yes, the parent's CHD no, no audit
        QStringList asked;
        Script(tool, answers, asked);
        // The run counts as done even though one of its files was refused.
        EXPECT_TRUE(tool.ProcessGames());
        EXPECT_TRUE(asked.contains("Files other games need.")) << asked.join(", ").toStdString();
        EXPECT_TRUE(QFile::exists(chd)) << "the parent's CHD stays";
        EXPECT_FALSE(QFile::exists(zip)) << "the clone's own archive goes";
        // Put back so that the second round, the move, has an archive to take.
        lib.Put("roms/area51a.zip");
    }
}

// A selected tile's text stands out from the selection bar drawn behind it (the night colours'
// bar is orange, and so is their bar text).
TEST(SeveralGamesTool, SelectedTileTextIsReadable)
{
    const int savedNight = NightModeEnabled;
    // Set before the tool is built, so that its colours are the night ones from the start.
    NightModeEnabled = 1;
    Library lib;
    lib.Put("roms/galaga.zip");
    lib.Put("roms/mspacman.zip");
    const std::vector<TEasyGameInfo> items{Arcade("galaga", "Galaga", {RomRow}), Arcade("mspacman", "Ms. Pac-Man", {RomRow})};
    TFormDeleteMultipleGamesFiles tool({GameFilesOperation::Delete, false}, "Delete Selected Games Files",
                                       lib.Collect(items, {GameFilesOperation::Delete, false}),
                                       DefaultGameFileToolOptions(GameFilesOperation::Delete));
    // Shown, active and with the focus in the list, since a selection may be drawn in other
    // colours when its window is inactive. The events are processed before the list is measured
    // and grabbed.
    tool.show();
    tool.activateWindow();
    tool.ListGames->setFocus();
    tool.ListGames->setCurrentRow(0);
    QApplication::processEvents();
    const QRect tile = tool.ListGames->visualItemRect(tool.ListGames->item(0));
    // Grabbed from the viewport because visualItemRect gives viewport coordinates; the tile's
    // rectangle then fits the image without an offset.
    const QImage image = tool.ListGames->viewport()->grab().toImage();
    // The title's line, from the text's left edge; the bar itself at the tile's right end.
    const SeveralGamesTileIcons sides = SeveralGamesTileIconSides(UltraHD4KMode != 0);
    const int statusSide = sides.Status, systemSide = sides.Small;
    // The text starts after a margin of 4, the status and system icons and a gap of 8. These
    // numbers follow the tile's drawing, so a change there has to be made here too.
    const int left = tile.left() + 4 + statusSide + systemSide + 8;
    const QRect title(left, tile.top() + 4, 60, 10);
    // Taken at the title's height but 8 pixels in from the right end, beyond these short titles,
    // so it is the bar's own colour.
    const QRgb bar = image.pixel(tile.right() - 8, title.center().y());
    EXPECT_GE(MaxContrast(image, title, bar), 80) << "title text too close to the bar " << std::hex << bar;
    // The setting is global and would carry over to later tests. An ASSERT added above would leave
    // the test before this line.
    NightModeEnabled = savedNight;
}
