/*
 * Drives a main window that is never shown through running games, its games-list pop-up, custom
 * parameters and play records, mostly with shell scripts in the emulator's place. The fixture
 * fills a temporary program folder and a three-item games list; a test selects an item, triggers a
 * run or a menu entry, and reads back what the script recorded, the ini files or the window's
 * state. Registry, settings and games list are fields of the window that tests change in place, so
 * a step sees what earlier steps left. Items appended to the list are selected only after the
 * model has been given the list again. Modal windows block the call that opens them, so their
 * checks are queued before the trigger.
 */
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/uCommonCustom.h"
#include "ui/common/uMessageBox.h"
#include "ui/arcade/uCustomParameters.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/uMain.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/PlayedGames.h"
#include "conscomp/SystemSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"
#include "common/TestIcons.h"
#include "media/icons/ProgramIcons.h"

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace main_run_game_test {

// Missing parent folders are created and an existing file is replaced. The function returns void
// because ASSERT_TRUE needs that; a failed open leaves this helper only, and the calling test goes
// on with the failure recorded.
void Write(const QString &path, const QByteArray &text, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    // The execute bits are added to the permissions the file already has, so it stays readable and
    // writable. A script without them could not be started as an emulator.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// A file that cannot be opened reads as empty, just like an empty one, so a test that needs the
// difference asks QFile::exists. The file is opened without text mode, so comparisons see "\r\n"
// as it was written.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An arcade item of system 1, the index under which SetUp registers the emulator and under which
// the tests read the played-games and machine files. Console games are built separately, with
// ArcadeSystem 255 and GameKind 1.
TEasyGameInfo Item(const QString &set, const QString &title)
{
    TEasyGameInfo item;
    item.ArcadeSystem = 1;
    item.GameKind = 0;
    item.IconType = 0;
    item.Availability = 0;
    item.SetName = set;
    item.Title = title;
    return item;
}

// Tests name the games by their position in the list: 0 is pacman, 1 the machine nes, 2 the
// software-list game smb. The first item a test appends is therefore 3.
class MainRunGameTest : public ::testing::Test {
protected:
    // The folder has to be declared before the scope, whose initialiser reads its path. Members
    // are destroyed in reverse order, so the folder is still there when the scope ends.
    QTemporaryDir dir;
    ProgramFolderScope scope{dir.path() + "/"};
    std::unique_ptr<TFormMain> main;
    QString emulator;

    void SetUp() override
    {
        main = std::make_unique<TFormMain>();
        // The window is never shown here: no minimising around the run, no first activation.
        main->StartupInProgress = false;
        main->Runner.DisableMinimize = [] { return true; };
        // The fake emulator writes its working folder and arguments, one per line, and exits
        // with the code kept beside it.
        emulator = dir.filePath("emu dir/mame");
        // pwd overwrites args.txt and the loop appends to it, so the file holds the last run
        // alone. Without a file named code the script exits with 0. The quotes around the paths
        // are needed because the folder name "emu dir" has a space.
        Write(emulator,
              "#!/bin/sh\nd=\"$(dirname \"$0\")\"\npwd > \"$d/args.txt\"\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/args.txt\"; done\n"
              "exit $(cat \"$d/code\" 2>/dev/null || echo 0)\n",
              true);
        ArcadeEmulatorRegistry &reg = main->State.Registry;
        reg.EmulatorFile[1] = emulator;
        reg.EmulatorVersion[1] = "MAME v0.251";
        reg.MameBuild = "0.251";
        main->State.Settings.Main.ShowEmulatorFullCommandLine = 0;
        // These list files, for three kinds and for the nes software list too, state the same
        // build as MameBuild above. A change of the build number has to be made in both, or the
        // registry and the lists describe different emulators.
        for (int kind : {0, 1, 2}) {
            Write(GamesListFolder(0, 1) + GetEmulatorListFileName(1, kind), "[info_file]\r\nversion=0.251\r\n");
            Write(GamesListFolder(1, 1) + GetEmulatorListFileName(1, kind, "nes"), "[info_file]\r\nversion=0.251\r\n");
        }
        auto games = std::make_shared<GamesListData>();
        games->Items.push_back(Item("pacman", "Pac-Man (Midway)"));
        TEasyGameInfo nes = Item("nes", "Nintendo Entertainment System");
        // This list name joins the machine to the game below, whose SoftwareList is "nes" too.
        // Through it a run of smb finds nes as the machine to start, although the game itself does
        // not name a machine.
        nes.SoftwareLists = SharedLines::FromLines({"nes"});
        games->Items.push_back(nes);
        TEasyGameInfo smb = Item("smb", "Super Mario Bros.");
        smb.SoftwareList = "nes";
        smb.SoftwareMedia = "cart";
        smb.Category = "Nintendo NES cartridges";
        smb.IconType = 44;
        games->Items.push_back(smb);
        // The window and the model get the same shared list. Tests append to main->Games and then
        // call SetGames with it again, so that the model has a row for the new item.
        main->Games = games;
        main->GamesModel->SetGames(games);
    }
    // The window goes first, while the folder and the program folder scope still exist. A test may
    // have reset it already; a second reset does nothing.
    void TearDown() override { main.reset(); }

    // Takes a position in the games list, not a row of the view; the model turns it into the
    // index. The item must be among the rows the model shows.
    void Select(int item) { main->GamesListView->setCurrentIndex(main->GamesModel->IndexOfItem(item)); }
    // The first entry is the working folder, the arguments follow. The text ends in a line break,
    // so the split leaves an empty last part, which is dropped: "/x\npacman\n" gives three parts
    // and then two entries. A missing file gives an empty list.
    QStringList Recorded() const
    {
        QStringList lines = QString::fromUtf8(Read(QFileInfo(emulator).path() + "/args.txt")).split('\n');
        lines.removeLast();
        return lines;
    }
};

TEST_F(MainRunGameTest, RunsTheSelectedGameAndRecordsThePlay)
{
    const QString folder = QFileInfo(emulator).path();
    // The cases run in this order on one window and one played file, so the third builds on the
    // first. For the software-list game the machine comes first on the command line, followed by
    // the media option and the set name, while state and snapshot names are put under the list's
    // folder.
    struct Case {
        int item;
        int exitCode;
        QStringList arguments;
        QString playedKey;
        QString report;   // part of the error report; empty: none
    } cases[] = {
        {0, 0, {"pacman"}, "pacman=1;", ""},
        {2, 0, {"nes", "-cart", "smb", "-statename", "nes/nes/smb", "-snapname", "nes/smb/%i"}, "nes\\smb=1;", ""},
        // A run that ends in the error report is no play: the count stays at 1.
        {0, 2, {"pacman"}, "pacman=1;", "Required files are missing, \"pacman\" cannot be run."},
    };
    for (const Case &c : cases) {
        Write(folder + "/code", QByteArray::number(c.exitCode));
        // Made anew for each case, so that texts holds the message boxes of this run alone.
        MessageBoxAnswers answers;
        Select(c.item);
        main->RunSelectedGame();
        // The arguments can be read at once because RunSelectedGame comes back after the emulator
        // has ended. The folder in front shows that the emulator was started in its own folder.
        EXPECT_EQ(Recorded(), QStringList{folder} + c.arguments) << c.item;
        EXPECT_TRUE(QString::fromUtf8(Read(GetArcadePlayedGamesFile(1))).contains(c.playedKey))
            << Read(GetArcadePlayedGamesFile(1)).constData();
        // The exact count is settled by the text above: after a second counted play the file would
        // hold "pacman=2;" and "pacman=1;" would not be found. Here it is enough that the item in
        // memory was updated as well.
        EXPECT_GE(main->Games->Items[size_t(c.item)].PlayCount, 1);
        if (c.report.isEmpty()) {
            EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("|").toStdString();
        } else {
            ASSERT_EQ(answers.texts.size(), 1);
            EXPECT_TRUE(answers.texts[0].contains(c.report)) << answers.texts[0].toStdString();
            EXPECT_TRUE(answers.texts[0].contains("Error 2: Missing files."));
        }
        // Checked after the failed run too. A busy state left behind would make the next run do
        // nothing, as the last step of this test shows.
        EXPECT_FALSE(main->Runner.RunningGame);
        EXPECT_FALSE(IsBusy());
    }
    // The software-list game's machine was kept for the next run.
    EXPECT_TRUE(Read(GetMachinesIniFile(1, 1)).contains("nes=nes"));

    // While a long job runs, Enter or a double click starts nothing.
    QFile::remove(folder + "/args.txt");
    {
        // The block ends the busy state before the check. The args.txt of the earlier runs was
        // removed beforehand, so a file found afterwards could only come from this call.
        BusyGuard busy;
        Select(0);
        main->RunSelectedGame();
    }
    EXPECT_FALSE(QFile::exists(folder + "/args.txt"));
}

TEST_F(MainRunGameTest, PopupAndCommandsFollowTheSelectedGame)
{
    QAction *alter = main->ActionByName("PopupRunGameWithAlterMAME");
    QAction *extra = main->ActionByName("PopupPlayGameExtraParametersMAME");
    ASSERT_NE(alter, nullptr);
    ASSERT_NE(extra, nullptr);
    const QString alterMame = dir.filePath("alt/mame0250");
    // The script does nothing, since this test checks the entry for the second build but does not
    // run it.
    Write(alterMame, "#!/bin/sh\n", true);
    main->State.Registry.AlterMameFile[1] = alterMame;
    main->State.Registry.AlterMameBuild[1] = "0.250";
    Select(0);
    // The entries follow the registry and the selection when this is called, not when the fields
    // change. It is therefore called again after the emulator's path is cleared below.
    main->UpdateGamesListPopup();
    EXPECT_TRUE(alter->isVisible());
    EXPECT_TRUE(alter->isEnabled()) << "an entry hidden at creation can still be clicked once shown";
    EXPECT_TRUE(extra->isVisible());
    EXPECT_EQ(extra->text(), "Run Game (Extra)");

    // Without the emulator "Run Game" and the commands that need MAME itself go; the AlterMAME
    // entry stays, since that build runs the game on its own.
    main->State.Registry.EmulatorFile[1].clear();
    main->UpdateGamesListPopup();
    QAction *run = main->ActionByName("PopupPlayGame");
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->isVisible());
    EXPECT_FALSE(extra->isVisible()) << "\"Run Game (Extra)\" needs the emulator";
    EXPECT_TRUE(alter->isVisible());
    EXPECT_EQ(alter->text(), "Run Game With AlterMAME");
    if (QAction *scan = main->ActionByName("PopupScanGames")) {
        EXPECT_FALSE(scan->isVisible()) << "no scan without the emulator";
    }

    // The "Run Game" command runs the selected game.
    main->State.Registry.EmulatorFile[1] = emulator;
    // The emulator's path was put back without another update of the pop-up, so the entry is still
    // hidden from the step before and is shown by hand.
    run->setVisible(true);
    run->trigger();
    EXPECT_EQ(Recorded(), (QStringList{QFileInfo(emulator).path(), "pacman"}));
    for (const char *name : {"MenuROMsFolders", "MenuViewFilesVersions", "MenuViewEmulatorFullCommandLine"}) {
        QAction *action = main->ActionByName(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }

    // "Run Game Confirmation Dialog" and the message box's "Don't Show This Again".
    QAction *confirm = main->ActionByName("MenuViewEmulatorFullCommandLine");
    // The link is checked both ways: setting the check turns the setting on, and the message box's
    // hook then turns off the check and the setting together. The hook is asked after each change
    // to show that it answers with the present value.
    confirm->setChecked(true);
    EXPECT_EQ(main->State.Settings.Main.ShowEmulatorFullCommandLine, 1);
    ASSERT_TRUE(MessageBoxHooks().RunConfirmationEnabled);
    EXPECT_TRUE(MessageBoxHooks().RunConfirmationEnabled());
    MessageBoxHooks().DisableRunConfirmation();
    EXPECT_FALSE(confirm->isChecked());
    EXPECT_EQ(main->State.Settings.Main.ShowEmulatorFullCommandLine, 0);
    // The hooks are reached through a global function and outlive the window, so both calls after
    // this line must cope with a window that is gone. TearDown then has nothing left to delete.
    main.reset();
    EXPECT_FALSE(MessageBoxHooks().RunConfirmationEnabled()) << "a closed window answers no";
    MessageBoxHooks().DisableRunConfirmation();
}

// The pop-up as a right click opens it, for the selected game.
QMenu *OpenedGamesPopup(TFormMain &main)
{
    QMenu *menu = main.PopupMenuGamesList;
    // popup() returns at once, where exec() would block the test, and it emits aboutToShow, so the
    // entries are brought up to date for the selected game. The wait is needed before keys and
    // clicks are sent to the menu.
    menu->popup(QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu, 60000));
    return menu;
}

// A click on the entry of the opened pop-up.
void ClickEntry(QMenu *menu, QAction *entry)
{
    // The menu has to be open and laid out for this rectangle to be right. A hidden entry has a
    // null rectangle, which no rectangle contains, so the check stops the helper before it clicks
    // in the wrong place.
    const QRect place = menu->actionGeometry(entry);
    ASSERT_TRUE(menu->rect().contains(place)) << "the entry shows in the menu";
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
}

// The entries greyed on purpose in the fixture's pop-up, and why.
bool GreyedByRule(const QString &name)
{
    return name == QLatin1String("PopupVideoPreviewPlay");   // the game has no video clip
}

// The console game of the fixture: a Nintendo 8-bit cartridge in the system's games folder.
void AddConsoleGame(TFormMain &main, const QString &roms, const QString &subFolder = QString())
{
    // subFolder is either empty or ends in a slash, since it is put straight in front of the file
    // name. The ini below names only the top folder, so with "usa/" the game has to be searched
    // for beneath it.
    Write(roms + "/" + subFolder + "Super Mario Bros (W).nes", "x");
    Write(GetConsoleComputerFolder() + "sysgamefolders.ini", ("[Nintendo 8-bit]\r\nROM=" + roms + ";\r\n").toUtf8());
    // Ties the system to the software list "nes", which the machine at position 1 takes. That is
    // how a console game, which has no machine of its own, comes to be run with nes.
    Write(GetSystemsSoftwareListIniFile(1), "[Nintendo 8-bit]\r\nnes\r\n");
    TEasyGameInfo game;
    game.GameKind = 1;
    // 255 stands where an arcade item has its emulator's number. ConsoleSystem 3 is the system
    // whose section is named "Nintendo 8-bit" in the two files above, and the same number indexes
    // State.Console.Emulators in the tests.
    game.ArcadeSystem = 255;
    game.ConsoleSystem = 3;
    game.MediaKind = 1;
    game.SetName = "Super Mario Bros (W).nes";
    game.Title = "Super Mario Bros.";
    main.Games->Items.push_back(game);
    main.GamesModel->SetGames(main.Games);
}

// Every entry the pop-up shows for an arcade, a software-list and a console game, with one or two
// AlterMAME builds set up and the console AutoRun check off or on, can be chosen unless a rule
// greys it: the Down key visits it, and a click on a check toggles it and its setting.
TEST_F(MainRunGameTest, PopupEntriesShownCanBeChosenAndItsChecksToggle)
{
    for (int n : {1, 2}) {
        const QString alter = dir.filePath(QStringLiteral("alt%1/mame").arg(n));
        Write(alter, "#!/bin/sh\n", true);
        main->State.Registry.AlterMameFile[size_t(n)] = alter;
        main->State.Registry.AlterMameBuild[size_t(n)] = n == 1 ? "0.250" : "0.249";
    }
    AddConsoleGame(*main, dir.filePath("nes roms"));
    main->State.Console.Emulators[3].Path[1] = emulator;
    using Setting = int MainIniSettings::*;
    // Each check is paired with a pointer to the setting it controls, so one loop can read and
    // compare the settings of all three. The types must match: each setting is an int of
    // MainIniSettings.
    const std::pair<const char *, Setting> checks[] = {
        {"PopupEnableAutoRunCustomGamesWithMAME", &MainIniSettings::EnableAutoRunConsoleComputerGamesWithMAME},
        {"PopupAutoRunGameAlterMAME", &MainIniSettings::AutoRunArcadeMAMEWithAlterMAME},
        {"PopupAutoRunGameAlterMAME2", &MainIniSettings::AutoRunArcadeMAMEWithAlterMAME2},
    };
    // Serves as a filter and as a sort order: shown entries that are not named here are left out
    // of the comparison with a case's list. A new run entry must be added here, or no case will
    // notice whether it is shown.
    const QStringList runEntries = {"PopupEnableAutoRunCustomGamesWithMAME", "PopupPlayGame", "PopupMachineToRunGame",
                                    "PopupRunConsoleComputerGameWithMAME", "PopupAutoRunGameAlterMAME",
                                    "PopupRunGameWithAlterMAME", "PopupAutoRunGameAlterMAME2", "PopupRunGameWithAlterMAME2",
                                    "PopupRunConsoleComputerGameWithAlterMAME1", "PopupRunConsoleComputerGameWithAlterMAME2"};
    struct Case {
        const char *what;
        int item;
        bool alter2;
        bool consoleWithMame;
        QStringList shown;   // the run entries and AutoRun checks shown, in the order of runEntries
    } cases[] = {
        {"MAME game, AlterMAME 1", 0, false, false, {"PopupPlayGame", "PopupAutoRunGameAlterMAME", "PopupRunGameWithAlterMAME"}},
        {"MAME game, both builds", 0, true, false,
         {"PopupPlayGame", "PopupAutoRunGameAlterMAME", "PopupRunGameWithAlterMAME", "PopupAutoRunGameAlterMAME2",
          "PopupRunGameWithAlterMAME2"}},
        {"software-list game, both builds", 2, true, false,
         {"PopupPlayGame", "PopupMachineToRunGame", "PopupAutoRunGameAlterMAME", "PopupRunGameWithAlterMAME",
          "PopupAutoRunGameAlterMAME2", "PopupRunGameWithAlterMAME2"}},
        // Both console AlterMAME entries follow the first build's version.
        {"console game, AlterMAME 1", 3, false, false,
         {"PopupEnableAutoRunCustomGamesWithMAME", "PopupMachineToRunGame", "PopupRunConsoleComputerGameWithMAME",
          "PopupRunConsoleComputerGameWithAlterMAME1", "PopupRunConsoleComputerGameWithAlterMAME2"}},
        {"console game with MAME, both builds", 3, true, true,
         {"PopupEnableAutoRunCustomGamesWithMAME", "PopupPlayGame", "PopupMachineToRunGame", "PopupAutoRunGameAlterMAME",
          "PopupRunGameWithAlterMAME", "PopupAutoRunGameAlterMAME2", "PopupRunGameWithAlterMAME2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets both values itself, so it does not depend on the one before. An empty
        // path takes the second build away, while its build number stays in the registry.
        main->State.Registry.AlterMameFile[2] = c.alter2 ? dir.filePath("alt2/mame") : QString();
        main->State.Settings.Main.EnableAutoRunConsoleComputerGamesWithMAME = c.consoleWithMame ? 1 : 0;
        Select(c.item);
        QMenu *menu = OpenedGamesPopup(*main);
        QStringList shown, greyed;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            if (runEntries.contains(a->objectName()))
                shown << a->objectName();
            // Hidden entries and separators were skipped above, so this judges only what the user
            // sees. An entry that is greyed on purpose has to be added to GreyedByRule, or it is
            // reported here.
            if (!a->isEnabled() && !GreyedByRule(a->objectName()))
                greyed << a->objectName();
        }
        // Sorted by position in runEntries, so the comparison does not depend on where the menu
        // places the entries.
        std::sort(shown.begin(), shown.end(), [&](const QString &x, const QString &y) { return runEntries.indexOf(x) < runEntries.indexOf(y); });
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(greyed.isEmpty()) << "greyed with no rule: " << greyed.join(", ").toStdString();
        // The Down key walks every entry that can be chosen, the checks included.
        QStringList visited;
        // One key press for each action, separators and hidden ones included, gives at least as
        // many presses as there are entries to reach. An entry may be visited twice, which does no
        // harm, as only its presence in the list is asked.
        for (qsizetype i = 0; i < menu->actions().size(); ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
            if (menu->activeAction())
                visited << menu->activeAction()->objectName();
        }
        for (const auto &[name, setting] : checks) {
            if (c.shown.contains(name)) {
                EXPECT_TRUE(visited.contains(name)) << name << " skipped by the Down key";
            }
        }
        menu->hide();

        // A click on a check toggles it, and its setting with it; a second puts both back.
        for (const auto &[name, setting] : checks) {
            if (!c.shown.contains(name))
                continue;
            int &value = main->State.Settings.Main.*setting;
            const int before = value;
            for (int click = 1; click <= 2; ++click) {
                menu = OpenedGamesPopup(*main);
                QAction *check = main->ActionByName(name);
                ClickEntry(menu, check);
                // The first click inverts the state and the second restores it. With before 0,
                // click 1 gives false != true, so on, and click 2 gives false != false, so off;
                // with before 1 it is off and then on.
                const bool on = (before != 0) != (click == 1);
                EXPECT_EQ(check->isChecked(), on) << name << " click " << click;
                EXPECT_EQ(value, on ? 1 : 0) << name << " click " << click;
                EXPECT_FALSE(menu->isVisible()) << "the click closes the pop-up";
                // Does nothing after a click that worked, since that has closed the pop-up. After
                // a failed one it keeps the open menu from disturbing the next round.
                menu->hide();
            }
        }
    }

    // "Enable Vexa_ Icons", off, can be switched on (its key too) once the icons folder is set.
    QAction *icons = main->ActionByName("PopupEnableVexa_Icons");
    ASSERT_TRUE(icons && !icons->isChecked());
    // The entry is greyed for the empty setting first and enabled for the second. The test does
    // not create the icons folder itself, and opening the pop-up once is what refreshes the entry.
    for (const QString &folder : {QString(), dir.filePath("icons")}) {
        main->State.Display.ImageFolders.IconsFolder = folder;
        OpenedGamesPopup(*main)->hide();
        EXPECT_EQ(icons->isEnabled(), !folder.isEmpty()) << folder.toStdString();
    }
}

// The pop-up's AutoRun checks decide the next run: AlterMAME is tried after a failed MAME run only
// while its check is on, and a console game runs with MAME once its check is on. The close keeps
// what the checks say.
TEST_F(MainRunGameTest, PopupAutoRunChecksTakeEffectAtTheNextRun)
{
    const QString folder = QFileInfo(emulator).path();
    const QString alter = dir.filePath("alt1/mame");
    // Unlike the fixture's script, this one only appends and does not write its working folder.
    // Its args.txt is therefore removed before each run, and its mere existence tells that the
    // second build was started.
    Write(alter, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/args.txt\"; done\n", true);
    main->State.Registry.AlterMameFile[1] = alter;
    main->State.Registry.AlterMameBuild[1] = "0.250";
    const QString alterArgs = QFileInfo(alter).path() + "/args.txt";
    Write(folder + "/code", "2");   // MAME fails: required files are missing
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "check on" : "check off");
        Select(0);
        QMenu *menu = OpenedGamesPopup(*main);
        QAction *check = main->ActionByName("PopupAutoRunGameAlterMAME");
        // The order false, true relies on the check being on at the start. The first round's click
        // turns it off, the second turns it on again, and it is left on for the saved value read
        // at the end.
        ASSERT_EQ(check->isChecked(), !on);
        ClickEntry(menu, check);
        menu->hide();
        QFile::remove(alterArgs);
        MessageBoxAnswers answers;
        main->RunSelectedGame();
        EXPECT_EQ(Recorded(), (QStringList{folder, "pacman"}));
        EXPECT_EQ(QFile::exists(alterArgs), on) << "AlterMAME tried after the failed run";
        if (on) {
            EXPECT_EQ(Read(alterArgs), "pacman\n");
        }
    }

    const QString roms = dir.filePath("nes roms");
    AddConsoleGame(*main, roms);
    // Back to success, or the console run below would end in the error report of the arcade runs.
    Write(folder + "/code", "0");
    Select(3);
    QMenu *menu = OpenedGamesPopup(*main);
    QAction *console = main->ActionByName("PopupEnableAutoRunCustomGamesWithMAME");
    ASSERT_FALSE(console->isChecked());
    ClickEntry(menu, console);
    menu->hide();
    main->RunSelectedGame();
    // A console game is given as the full path of its file, where the software-list game was given
    // by its set name. The path has spaces in it and must still arrive as one argument.
    EXPECT_EQ(Recorded(), (QStringList{folder, "nes", "-cart1", roms + "/Super Mario Bros (W).nes"}));

    // Closing writes the settings file, so it comes before the file is read. The default of -1
    // tells a key that was not written from one saved as 0 or 1.
    main->FormCloseQuery();
    const IniFile settings(GetMainIniFile());
    EXPECT_EQ(settings.ReadInteger("Preferences", "AutoRunArcadeMAMEWithAlterMAME", -1), 1);
    EXPECT_EQ(settings.ReadInteger("Preferences", "EnableAutoRunConsoleComputerGamesWithMAME", -1), 1);
}

TEST_F(MainRunGameTest, ConsoleGameRunsWithMameFromItsGamesFolder)
{
    // A Nintendo 8-bit cartridge whose file lies in a sub-folder of the system's games folder;
    // the system's software list has one machine in the list, which is taken and kept.
    const QString roms = dir.filePath("nes roms");
    AddConsoleGame(*main, roms, "usa/");
    Select(3);

    {
        // The console launcher takes it unless MAME is asked; without its parameters file it
        // stops with a message.
        MessageBoxAnswers answers;
        main->RunSelectedGame();
        EXPECT_FALSE(QFile::exists(QFileInfo(emulator).path() + "/args.txt")) << "the console launcher runs it unless MAME is asked";
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].contains("The frontend can't function properly without it")) << answers.texts[0].toStdString();
    }

    main->State.Settings.Main.EnableAutoRunConsoleComputerGamesWithMAME = 1;
    main->RunSelectedGame();
    // The path contains "usa/", which neither the item nor the folders ini holds, so it can only
    // come from the search in the sub-folders.
    EXPECT_EQ(Recorded(), (QStringList{QFileInfo(emulator).path(), "nes", "-cart1", roms + "/usa/Super Mario Bros (W).nes"}));
    EXPECT_EQ(main->Games->Items[3].PlayCount, 1);
    EXPECT_EQ(main->Games->Items[3].ArcadeSystem, 255) << "the item stays a console item";
    EXPECT_TRUE(Read(GetMachinesCustomGamesIniFile(1)).contains("[Nintendo 8-bit]\r\ncart=nes")) << Read(GetMachinesCustomGamesIniFile(1)).constData();

    // A file that is not in the folders, or a system without folders: told, nothing runs.
    struct Missing {
        int system;
        const char *file;
        const char *told;
    } missing[] = {
        {3, "Zelda (U).nes", "Game file Zelda (U).nes was not found! Aborting..."},
        {4, "Sonic (W).md", "Game file Sonic (W).md was not found! Games folders are empty or not selected. Aborting..."},
    };
    // A copy, not a reference: the loop appends to the same vector, which may move its items and
    // would leave a reference to the last one dangling.
    const TEasyGameInfo game = main->Games->Items.back();
    for (const Missing &m : missing) {
        TEasyGameInfo other = game;
        // System 3 has a games folder but not this file, while system 4 has no section in the
        // folders ini. That is why the second message also says that the folders are empty or not
        // selected.
        other.ConsoleSystem = quint8(m.system);
        other.SetName = m.file;
        main->Games->Items.push_back(other);
        main->GamesModel->SetGames(main->Games);
        Select(int(main->Games->Items.size()) - 1);
        // The successful run above left this file, so it has to go before its absence can prove
        // anything.
        QFile::remove(QFileInfo(emulator).path() + "/args.txt");
        MessageBoxAnswers answers;
        main->RunSelectedGame();
        EXPECT_FALSE(QFile::exists(QFileInfo(emulator).path() + "/args.txt"));
        ASSERT_EQ(answers.texts.size(), 1) << m.file;
        EXPECT_TRUE(answers.texts[0].contains(m.told)) << answers.texts[0].toStdString();
    }
}

TEST_F(MainRunGameTest, DebianMameReportsMissingFilesFromTheList)
{
    const QString mame = "/usr/games/mame";
    if (!QFileInfo(mame).isExecutable())
        GTEST_SKIP() << "MAME is not installed";
    main->State.Registry.EmulatorFile[1] = mame;
    QDir().mkpath(dir.filePath("empty roms"));
    QDir().mkpath(dir.filePath("home"));
    // The custom parameters point the real emulator at an empty ROM folder, so it starts, finds no
    // files for pacman and exits with an error. Video and sound are off, so the run needs neither
    // a display nor a sound device.
    Write(GetCustomParamsFolder(1) + "pacman.txt",
          "custom_params=-rompath \"" + dir.filePath("empty roms").toUtf8() + "\" -video none -sound none -nomouse\n");
    const QByteArray home = qgetenv("HOME");
    // The emulator gets a home folder of its own, so the user's MAME settings neither affect the
    // run nor are touched by it. The old value is put back right after the run, before an ASSERT
    // can leave the test.
    qputenv("HOME", dir.filePath("home").toUtf8());
    MessageBoxAnswers answers;
    Select(0);
    main->RunSelectedGame();
    qputenv("HOME", home);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("Error 2: Missing files.")) << answers.texts[0].toStdString();
    EXPECT_TRUE(answers.texts[0].contains("Required files are missing, \"pacman\" cannot be run."));
}

TEST_F(MainRunGameTest, ResetSelectedGamesInfoRewritesThePlayedFileOnce)
{
    // pacman and the software-list game have play records; the played file is written once.
    Write(GetArcadePlayedGamesFile(1), "nes\\smb=4;1000;90000\r\npacman=3;2000;60000\r\ngalaga=1;5;6\r\n");
    // The items in memory get the values of their lines in the file, in the order count, last
    // played, total time: "pacman=3;2000;60000" becomes 3, 2000 and 60000. galaga is in the file
    // but not in the games list, so its line must survive every reset.
    for (auto [index, count, last, time] : {std::tuple{0, 3, 2000, 60000}, std::tuple{2, 4, 1000, 90000}}) {
        TEasyGameInfo &item = main->Games->Items[size_t(index)];
        item.PlayCount = count;
        item.LastPlayed = last;
        item.PlayTime = time;
    }
    // The shown text is kept beside the number: 90000 milliseconds are 90 seconds, hence 00:01:30.
    // Resetting the time has to clear both, or the column would go on showing the old text.
    main->Games->Items[2].PlayTimeText = "00:01:30";
    main->GamesListView->selectionModel()->select(main->GamesModel->IndexOfItem(0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Select(2);
    // Added once more after Select(2), since making a row current can replace the selection made
    // before it. The commands need both rows selected.
    main->GamesListView->selectionModel()->select(main->GamesModel->IndexOfItem(0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QAction *times = main->ActionByName("PopupResetSelectedGamesInfo_TimesPlayed");
    QAction *playtime = main->ActionByName("PopupResetSelectedGamesInfo_Playtime");
    QAction *all = main->ActionByName("PopupResetSelectedGamesInfo_All");
    ASSERT_TRUE(times && playtime && all && main->ActionByName("PopupResetSelectedGamesInfo_LastPlayed"));
    times->trigger();
    EXPECT_EQ(Read(GetArcadePlayedGamesFile(1)), "nes\\smb=0;1000;90000\r\npacman=0;2000;60000\r\ngalaga=1;5;6\r\n")
        << "times played goes, last played and total time stay, the order is kept";
    EXPECT_EQ(main->Games->Items[0].PlayCount, 0);
    EXPECT_EQ(main->Games->Items[2].LastPlayed, 1000);
    playtime->trigger();
    EXPECT_EQ(main->Games->Items[2].PlayTime, 0);
    EXPECT_TRUE(main->Games->Items[2].PlayTimeText.isEmpty()) << "the column shows no time any more";
    // Works on the file as the two resets before have left it. A full reset removes the lines of
    // the selected games, where the single resets write a zero into them.
    all->trigger();
    EXPECT_EQ(Read(GetArcadePlayedGamesFile(1)), "galaga=1;5;6\r\n") << "Reset All removes the games' lines";
    EXPECT_EQ(main->Games->Items[0].LastPlayed, 0);

    // A game without a line keeps its values; no file is created for a system without one.
    QFile::remove(GetArcadePlayedGamesFile(1));
    main->Games->Items[0].PlayCount = 7;
    all->trigger();
    EXPECT_FALSE(QFile::exists(GetArcadePlayedGamesFile(1)));
    EXPECT_EQ(main->Games->Items[0].PlayCount, 7);
}

TEST_F(MainRunGameTest, GamesTotalSelectSetAndMessageBoxHooks)
{
    ASSERT_NE(main->StatusBar_GamesTotal, nullptr);
    EXPECT_EQ(main->StatusBar_GamesTotal->text(), "3 Games");
    // The numbers are positions in the games list. Hiding the item at position 1 leaves three
    // items in the list but two rows, and the status bar counts the rows.
    main->GamesModel->SetVisibleOrder({0, 2});
    EXPECT_EQ(main->StatusBar_GamesTotal->text(), "2 Games");
    main->GamesModel->SetVisibleOrder({0, 1, 2});

    // "Select Set" offers the parent of a clone and goes there.
    TEasyGameInfo clone = Item("pacmanf", "Pac-Man (speedup hack)");
    clone.CloneOf = "pacman";
    // No item named pacbios is in the list, so the menu's BIOS entry comes from the clone's own
    // field.
    clone.BiosName = "pacbios";
    main->Games->Items.push_back(clone);
    main->GamesModel->SetGames(main->Games);
    Select(3);
    main->UpdateSelectSetMenu();
    QStringList captions;
    for (QAction *a : main->PopupSelectSet->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Select Parent Game [pacman]", "Select BIOS [pacbios]"}));
    EXPECT_TRUE(main->PopupSelectSet->menuAction()->isVisible());
    main->PopupSelectSet->actions().first()->trigger();
    EXPECT_EQ(main->SelectedItemIndex(), 0);
    // The trigger moved the selection to pacman, which has neither a parent nor a BIOS, so the
    // menu has to be worked out again for it.
    main->UpdateSelectSetMenu();
    EXPECT_FALSE(main->PopupSelectSet->menuAction()->isVisible()) << "a parent without BIOS has nothing to select";

    // The software-list game offers its machine choice; the message box asks the window.
    Select(2);
    QAction *machine = main->ActionByName("PopupMachineToRunGame");
    ASSERT_NE(machine, nullptr);
    main->UpdateGamesListPopup();
    EXPECT_TRUE(machine->isVisible());
    EXPECT_TRUE(machine->isEnabled());
    // Written straight into the setting, with no command in between, so the hook must read the
    // setting when it is asked.
    main->State.Settings.Main.BrowseGameWithArcadeControl = 1;
    ASSERT_TRUE(MessageBoxHooks().ArcadeControlBrowsing);
    EXPECT_TRUE(MessageBoxHooks().ArcadeControlBrowsing());
    main->ActionByName("MenuUseAlternateFrontendIcons")->setChecked(true);
    EXPECT_TRUE(MessageBoxHooks().UseAlternateIcons());
    EXPECT_EQ(main->State.Settings.Main.UseAlternateFrontendIcons, 1);
    EXPECT_FALSE(MessageBoxHooks().FirstRunGuideOpen());
    main->State.Settings.Main.BrowseGameWithArcadeControl = 0;
}

TEST_F(MainRunGameTest, CustomParametersMenuFollowsTheGameAndItsTextReachesTheEmulator)
{
    auto *menu = main->findChild<QMenu *>("PopupCustomParametersMenu");
    ASSERT_NE(menu, nullptr);
    const auto entry = [&](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };
    const QString file = GetCustomParamsFolder(1) + "pacman.txt";

    Select(0);
    // The entries are worked out on this signal, so sending it by hand does the work without
    // opening the menu. It is sent again after each change of the selection or of the parameters
    // files.
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(entry("PopupEditGameCustomParameters")->isVisible());
    EXPECT_EQ(entry("PopupEditGameCustomParameters")->text(), "Set Game Parameters [pacman]");
    for (const char *hidden : {"PopupDeleteGameCustomParameters", "PopupEditParentGameCustomParameters",
                               "PopupEditSoftwareListCustomParameters", "PopupEditMAMEMachineCustomParameters"})
        EXPECT_FALSE(entry(hidden)->isVisible()) << hidden;

    // A text with quotes and MAME's own escapes reaches the emulator as separate arguments.
    Write(file, "custom_params=-autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n RUN\\n\"\r\n");
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(entry("PopupDeleteGameCustomParameters")->isVisible());
    main->RunSelectedGame();
    // mid(1) drops the working folder. In the file the text reads LOAD\"ARTHUR\",8\n RUN\n between
    // quotes: the escaped quotes become plain ones, while \n stays a backslash and a letter for
    // MAME to interpret. The space inside does not split the argument.
    EXPECT_EQ(Recorded().mid(1), (QStringList{"pacman", "-autoboot_command", "LOAD\"ARTHUR\",8\\n RUN\\n"}));

    // Only Yes deletes.
    {
        MessageBoxAnswers no;
        entry("PopupDeleteGameCustomParameters")->trigger();
        EXPECT_EQ(no.texts.size(), 1);
    }
    EXPECT_TRUE(QFile::exists(file));

    // A software-list game offers its list's file, under the list's folder.
    Select(2);
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(entry("PopupEditSoftwareListCustomParameters")->text(), "Set Software List Parameters [nes]");
    // The entry carries the path of its file relative to the parameters folder. An arcade game has
    // "pacman.txt" there, while a list and its games share the list's folder: "nes/nes.txt" for
    // the list and "nes/smb.txt" for the game.
    EXPECT_EQ(entry("PopupEditSoftwareListCustomParameters")->data().toString(), "nes/nes.txt");
    EXPECT_EQ(entry("PopupEditGameCustomParameters")->data().toString(), "nes/smb.txt");
}

// The parent's parameters file of a clone shows the parent: its title, its name line and its row
// in the machines list.
TEST_F(MainRunGameTest, ParentScopeShowsTheParentsRecord)
{
    TEasyGameInfo clone = Item("pacmod", "Pac-Man (Midway, harder)");
    clone.CloneOf = "pacman";
    clone.IconType = 1;
    main->Games->Items.push_back(clone);
    main->GamesModel->SetGames(main->Games);
    // Both files follow the layout of MAME's own -listslots and -listmedia output: a title line, a
    // line of dashes, then rows that begin with the machine's name. Only the parent is listed, not
    // the clone.
    Write(GetListSlotsFile(1, true), "SYSTEM           SLOT NAME\n---------------- ----------\npacman\n");
    Write(GetListMediaFile(1, true), "SYSTEM           MEDIA NAME\n---------------- ----------\npacman\n");
    Select(3);
    auto *menu = main->findChild<QMenu *>("PopupCustomParametersMenu");
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    QAction *parent = menu->findChild<QAction *>("PopupEditParentGameCustomParameters");
    ASSERT_TRUE(parent && parent->isVisible());
    EXPECT_EQ(parent->data().toString(), "pacman.txt");

    QStringList rows;
    QString selected, title, header;
    // Queued before the trigger, because the trigger blocks until the modal window closes; the
    // timer fires in that window's event loop. The texts are copied out to be compared after the
    // window has been closed, and reject() is what lets the trigger return.
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TFormCustomParameters *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // Each row becomes "set|title", from column 1 and column 0. One row with pacman proves
        // that the clone which is selected in the main window is not what the parameters window
        // shows.
        for (int i = 0; i < window->MachinesListView->topLevelItemCount(); ++i)
            rows << window->MachinesListView->topLevelItem(i)->text(1) + "|" + window->MachinesListView->topLevelItem(i)->text(0);
        selected = window->SelectedMachine();
        title = window->LabelGameTitle->text();
        header = window->LabelEmulatorVersion->text();
        window->reject();
    });
    parent->trigger();
    EXPECT_EQ(rows, QStringList{"pacman|Pac-Man (Midway)"});
    EXPECT_EQ(selected, "pacman");
    EXPECT_EQ(title, "Pac-Man (Midway)");
    EXPECT_TRUE(header.startsWith("name: pacman\r\n")) << header.toStdString();
}

// The machines that run a software-list game each show their status icon and a rate of two
// decimals, and the machine column is as wide as its titles.
TEST_F(MainRunGameTest, CustomParametersMachineRowsShowTheirStatusAndRate)
{
    // The temporary program folder has no icons, so a plain picture is written for each standard
    // icon file. This must come before LoadInterfaceIcons, which reads them.
    for (const IconFileRef &icon : StandardIconFiles())
        WriteTestIcon(icon.Folder + icon.Name, QColor(40, 120, 200));
    main->LoadInterfaceIcons();
    main->Games->Items[1].RefreshRate = "60.098814";
    main->Games->Items[1].ShownIconType = 0;   // as the loader sets it
    // The second machine joins through the same list name as nes and has no refresh rate, which
    // covers the empty rate column. Its long title is there to test the width of the machine
    // column.
    TEasyGameInfo famicom = Item("famicom", "Famicom (Family Computer) with a title as long as MAME's longest ones");
    famicom.SoftwareLists = SharedLines::FromLines({"nes"});
    famicom.ShownIconType = 0;
    main->Games->Items.push_back(famicom);
    main->GamesModel->SetGames(main->Games);
    Write(GetListSlotsFile(1, true), "SYSTEM           SLOT NAME\n---------------- ----------\nnes  ctrl1\n");
    Write(GetListMediaFile(1, true), "SYSTEM           MEDIA NAME\n---------------- ----------\nnes  cart\n");
    Select(2);
    auto *menu = main->findChild<QMenu *>("PopupCustomParametersMenu");
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    QStringList rates;
    int iconless = 0, cut = 0, machineColumn = 0;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TFormCustomParameters *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        QTreeWidget *list = window->MachinesListView;
        const QFontMetrics metrics(list->font());
        machineColumn = list->columnWidth(0);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            rates << row->text(2);
            iconless += row->icon(0).isNull() ? 1 : 0;
            // Counts the titles whose text alone is wider than the column. The count is taken
            // here, while the window exists, and judged after it has closed.
            cut += metrics.horizontalAdvance(row->text(0)) > machineColumn ? 1 : 0;
        }
        window->reject();
    });
    menu->findChild<QAction *>("PopupEditGameCustomParameters")->trigger();
    // famicom was appended last but its row comes first, with no rate. The rate 60.098814 of nes
    // is rounded to two decimals and gives 60.10.
    EXPECT_EQ(rates, (QStringList{"", "60.10 Hz"}));
    EXPECT_EQ(iconless, 0) << "every machine row has its status icon";
    // A screen narrower than 1600 pixels gives the column its fixed width; a wider one shows
    // every title whole.
    const int screenWidth = main->screen()->availableGeometry().width();
    // Below 1600 pixels the width has two values: a screen of 1366 pixels gets 231, one of 1280 or
    // less gets 227. Long titles may be cut there, so the cut count is not asked.
    if (screenWidth < 1600)
        EXPECT_EQ(machineColumn, screenWidth > 1280 ? 231 : 227);
    else
        EXPECT_EQ(cut, 0) << "no machine title is cut";
}

// "Run Command" asks MAME through the process runner: the window stays alive and the busy box
// shows while MAME works, however long that takes. The stand-in MAME answers only once the test
// has seen both, within a limit far beyond that.
TEST_F(MainRunGameTest, RunCommandAsksMameWithoutFreezingTheWindow)
{
    const QString slow = dir.filePath("slow mame/mame");
    const QString release = dir.filePath("release");
    // The script waits until the release file appears, so the test decides how long MAME works. It
    // then prints a title, a dash line and a row with its second argument, which shows how the
    // command was passed on.
    Write(slow, "#!/bin/sh\nwhile [ ! -e '" + release.toUtf8() + "' ]; do sleep 0.05; done\n"
                "echo 'SYSTEM           SLOT NAME'\necho '---------------- ----------'\necho \"pacman           $2\"\n", true);
    // The limit for an answer is raised to two minutes, so that a slow machine does not end the
    // wait before the test releases the script. The guard below puts it back to 0 also when an
    // ASSERT leaves the test early.
    SetEmulatorAskTimeLimit(120000);
    const auto usualLimit = qScopeGuard([] { SetEmulatorAskTimeLimit(0); });
    main->State.Registry.EmulatorFile[1] = slow;
    Write(GetListSlotsFile(1, true), "SYSTEM           SLOT NAME\n---------------- ----------\npacman\n");
    Write(GetListMediaFile(1, true), "SYSTEM           MEDIA NAME\n---------------- ----------\npacman\n");
    Select(0);
    auto *menu = main->findChild<QMenu *>("PopupCustomParametersMenu");
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();

    int ticks = 0;
    bool busyBoxSeen = false;
    QTimer watch;
    watch.setInterval(50);
    // These ticks come only while an event loop runs, so a window that blocked during the command
    // would get none. The release file is written after at least five ticks and once the busy box
    // has been seen; until then the script cannot end.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        busyBoxSeen = busyBoxSeen || FormApplyFilterMsgBox()->isVisible();
        if (busyBoxSeen && ticks >= 5 && !QFile::exists(release))
            Write(release, "", false);
    });
    QString info, infoTitle;
    int ticksDuringRun = 0;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TFormCustomParameters *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->SelectedMachine(), "pacman");
        // Started just before the command, so that ticks from the opening of the window are not
        // counted. The click handler returns when MAME has answered, and the count is taken at
        // once.
        watch.start();
        window->MachineSlotsRunCommand->setText("-LISTMEDIA");
        window->MachineSlotsRunCommandButtonRunClick();
        ticksDuringRun = ticks;
        watch.stop();
        info = window->MachineSlotsInfo->toPlainText();
        infoTitle = window->MachineSlotsInfoTitleLabel->text();
        window->reject();
    });
    menu->findChild<QAction *>("PopupEditGameCustomParameters")->trigger();
    EXPECT_GE(ticksDuringRun, 5) << "the event loop runs while MAME works";
    EXPECT_TRUE(busyBoxSeen);
    EXPECT_FALSE(FormApplyFilterMsgBox()->isVisible()) << "closed afterwards";
    EXPECT_EQ(infoTitle, "SYSTEM           SLOT NAME");
    // The first line of the answer goes to the title label, the dashes are dropped and the row
    // remains. The command was typed as -LISTMEDIA and arrives in small letters as the second
    // argument, behind the machine.
    EXPECT_EQ(info, "pacman           -listmedia");
}

TEST_F(MainRunGameTest, EmulatorParametersDropDownSaysWhenTheParametersFileIsMissing)
{
    TEasyGameInfo game;
    game.GameKind = 1;
    game.ArcadeSystem = 255;
    game.ConsoleSystem = 3;
    game.MediaKind = 1;
    game.SetName = "Super Mario Bros (W).nes";
    game.Title = "Super Mario Bros.";
    main->Games->Items.push_back(game);
    main->GamesModel->SetGames(main->Games);
    Select(3);
    main->State.Console.Emulators[3].Path[1] = emulator;
    QAction *dropDown = main->findChild<QAction *>("ButtonCustomEmuParameterToUse");
    ASSERT_TRUE(dropDown && dropDown->menu());
    QAction *first = main->findChild<QAction *>("MenuCustomUseParameter1");
    ASSERT_NE(first, nullptr);
    // A marker text: a refresh that fills in the entries would overwrite it, so finding it again
    // proves that the refresh stopped before them.
    first->setToolTip("kept");
    const QString parameters = GetEmulatorParametersIniName(true, 0);

    // "<missing>" is only a sign for the loop and is not written to the file. The first round has
    // no parameters file, the second an empty one, and both must give the same message.
    for (const QByteArray &content : {QByteArray("<missing>"), QByteArray()}) {
        QFile::remove(parameters);
        if (content != "<missing>")
            Write(parameters, content);
        MessageBoxAnswers answers;
        Q_EMIT dropDown->menu()->aboutToShow();
        // The message does not have to appear within the signal; it may come from the event loop
        // afterwards. The loop gives it up to 20 turns of at most 50 milliseconds each and ends as
        // soon as a text has been recorded.
        for (int i = 0; i < 20 && answers.texts.isEmpty(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(answers.texts.size(), 1) << "file " << content.constData();
        EXPECT_TRUE(answers.texts[0].contains(parameters + " was not found! Emulator parameters must be placed in this file."))
            << answers.texts[0].toStdString();
        EXPECT_EQ(first->toolTip(), "kept") << "the entries keep their texts";
    }

    // With the file the entries show its lines and no box opens.
    Write(parameters, "[Nintendo 8-bit]\r\nmame ROM=-cart \"%s\"\r\n");
    MessageBoxAnswers none;
    Q_EMIT dropDown->menu()->aboutToShow();
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(none.texts.isEmpty());
    // The marker set before the two failing rounds is gone, so the entry has now taken its text
    // from the file.
    EXPECT_NE(first->toolTip(), "kept");
}

// The drop-down names what its entries are for: the system (with the emulator in use as hint)
// and the media kind, the kind "(mount)" and the disc templates while the system mounts images.
TEST_F(MainRunGameTest, EmulatorParametersDropDownNamesTheSystemAndTheMediaKind)
{
    WriteTestIcon(GetConsoleComputerFolder() + "system_icons/" + SystemIconFile(3), QColor(230, 40, 40));
    TEasyGameInfo game;
    game.GameKind = 1;
    game.ArcadeSystem = 255;
    game.ConsoleSystem = 3;
    game.MediaKind = 1;
    game.SetName = "Super Mario Bros (W).nes";
    game.Title = "Super Mario Bros.";
    main->Games->Items.push_back(game);
    main->GamesModel->SetGames(main->Games);
    Select(3);
    main->State.Console.Emulators[3].Path[1] = emulator;
    // The system uses the emulator in Path[1], set in the line above. Its path is what the title
    // entry is expected to give as a hint.
    main->State.Console.Emulators[3].UseEmulator = 1;
    // A key is the emulator's file name without its extension, followed by the kind of template.
    // Here these are "mame ROM" and "mame DISC", with different texts, so the first entry shows
    // which of the two was taken.
    Write(GetEmulatorParametersIniName(true, 0),
          "[Nintendo 8-bit]\r\n" + QFileInfo(emulator).completeBaseName().toUtf8() + " ROM=-cart \"%s\"\r\n"
              + QFileInfo(emulator).completeBaseName().toUtf8() + " DISC=-boot\r\n");
    QAction *dropDown = main->findChild<QAction *>("ButtonCustomEmuParameterToUse");
    ASSERT_TRUE(dropDown && dropDown->menu());
    QAction *title = main->findChild<QAction *>("MenuCustomParametersSystemTitle");
    QAction *kind = main->findChild<QAction *>("MenuCustomParametersMediaKind");
    QAction *first = main->findChild<QAction *>("MenuCustomUseParameter1");
    ASSERT_TRUE(title && kind && first);
    const struct {
        bool mount;
        const char *kind;
        const char *line;
    } cases[] = {{false, "Cartridge", "-cart \"%s\""}, {true, "Cartridge (mount)", "-boot"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // The same game is shown both times; only the mount switch changes. Off gives the ROM
        // line, on gives the DISC line and the "(mount)" behind the kind, although the media kind
        // is still a cartridge.
        main->State.Console.Emulators[3].MountDaemonTools = c.mount;
        MessageBoxAnswers none;
        Q_EMIT dropDown->menu()->aboutToShow();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(none.texts.isEmpty());
        EXPECT_EQ(title->text(), "  Nintendo 8-bit");
        EXPECT_EQ(title->toolTip(), emulator);
        // The picture is one plain colour, so it keeps that colour when scaled, and the middle
        // pixel of the 32-pixel icon is enough to recognise it.
        EXPECT_EQ(title->icon().pixmap(32).toImage().pixelColor(16, 16), QColor(230, 40, 40)) << "the system's picture";
        EXPECT_EQ(kind->text(), c.kind);
        EXPECT_TRUE(kind->isSeparator());
        EXPECT_EQ(first->toolTip(), c.line);
    }
}

// Whether a machine takes cartridges comes from MAME: the machine list the games list was made
// from, or, for a list made without it, MAME's own -listmedia answer.
TEST_F(MainRunGameTest, CartridgeSlotsComeFromMamesOwnLists)
{
    const QString listmedia = dir.filePath("listmedia.txt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_TEST_DATA_DIR "/listxml/mame0251_multislot_listmedia.txt"), listmedia));
    const QString mame = dir.filePath("probe/mame");
    // The script answers -listmedia with the recorded line that starts with the machine's name.
    // The space after the name keeps a longer name with the same beginning from matching. It exits
    // with 0 even when nothing is found, so an unknown machine shows as an empty answer and not as
    // a failure.
    Write(mame, ("#!/bin/sh\n[ \"$1\" = -listmedia ] && grep \"^$2 \" '" + listmedia + "'\nexit 0\n").toUtf8(), true);
    main->State.Registry.EmulatorFile[1] = mame;
    // These questions come before the machine list is written below, since that list would
    // otherwise answer them. 0 means a machine that is known and has no cartridge slot, -1 one
    // that MAME does not know.
    EXPECT_EQ(main->MameCartridgeSlots(1, "playch10"), 0) << "MAME 0.251's PlayChoice-10 takes no cartridge";
    EXPECT_EQ(main->MameCartridgeSlots(1, "stvbios"), 4);
    EXPECT_EQ(main->MameCartridgeSlots(1, "nosuch"), -1) << "a machine MAME does not list";
    // The entries are separated by semicolons, each with its type first. neogeo has three, one
    // memcard and two of the type cartridge, so the answer is 2.
    Write(GetMachineMediaFile(1), "neogeo=memcard:memcard:memc;cartridge:cartridge1:cart1;cartridge:cartridge2:cart2\r\n");
    EXPECT_EQ(main->MameCartridgeSlots(1, "neogeo"), 2) << "the machine list answers first";
    EXPECT_EQ(main->MameCartridgeSlots(1, "playch10"), 0) << "a machine the machine list gives no media";
}

}  // namespace main_run_game_test
