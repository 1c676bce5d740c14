#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/uCommonCustom.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ThemeState.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/uMain.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/PlayedGames.h"
#include "conscomp/AssociatedApp.h"
#include "conscomp/EmulatorPreparation.h"
#include "conscomp/SystemSettings.h"
#include "platform/ChildProcesses.h"
#include "ui/common/uMessageBox.h"
#include "ui/gamefiles/uDeleteMultipleGamesFiles.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>

#include <QFile>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>

#include "common/MessageBoxAnswers.h"
#include "common/StatusWindowWatch.h"
#include "common/TestIcons.h"
#include "common/TestFiles.h"

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace main_console_test {

constexpr int Atari2600 = 5;
constexpr int Commodore64 = 39;

class MainConsoleTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ProgramFolderScope scope{dir.path() + "/"};
    std::unique_ptr<TFormMain> main;
    QString emulator;

private:
    bool desktopReplaced_ = false;
    QByteArray path_, dataHome_;

protected:

    void SetUp() override
    {
        main = std::make_unique<TFormMain>();
        main->StartupInProgress = false;
        main->Runner.DisableMinimize = [] { return true; };
        main->State.Settings.Main.ShowEmulatorFullCommandLine = 0;
        emulator = dir.filePath("emu/stella");
        WriteFile(emulator, "#!/bin/sh\nd=\"$(dirname \"$0\")\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/args.txt\"; done\n");
        QFile::setPermissions(emulator, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WriteFile(GetConsoleComputerFolder() + "emulator_parameters.ini", "[Atari 2600]\r\nstella ROM=-fullscreen 0 \"%s\"\r\n");
        WriteFile(dir.filePath("roms/sub/Combat $1; \"x\".a26"), "rom");
        ConsoleEmulatorSettings &e = main->State.Console.Emulators[Atari2600];
        e.Path[1] = emulator;
        main->State.Console.GameFolders[Atari2600][MediaCartridge] = QStringList{dir.filePath("roms")};
    }
    void TearDown() override
    {
        main.reset();
        if (desktopReplaced_) {
            qputenv("PATH", path_);
            qputenv("XDG_DATA_HOME", dataHome_);
        }
    }

    // A stand-in desktop for the test: `xdgMime` as xdg-mime on PATH, and in the user's own data
    // folder the entry "zv-game-viewer.desktop", which opens a file with `viewer`; the system's
    // data folders (the kinds of file) stay as they are. PATH and XDG_DATA_HOME come back at the
    // test's end.
    void UseStandInDesktop(const QByteArray &xdgMime, const QString &viewer)
    {
        WriteExecutable(dir.filePath("bin/xdg-mime"), xdgMime);
        WriteFile(dir.filePath("share/applications/zv-game-viewer.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Game Viewer\nExec=\"" + viewer.toUtf8() + "\" %f\n");
        if (!std::exchange(desktopReplaced_, true)) {
            path_ = qgetenv("PATH");
            dataHome_ = qgetenv("XDG_DATA_HOME");
        }
        qputenv("PATH", dir.filePath("bin").toLocal8Bit() + ':' + path_);
        qputenv("XDG_DATA_HOME", dir.filePath("share").toLocal8Bit());
    }

    void LoadAndSelectFirstGame()
    {
        main->RefreshGamesList(true);
        ASSERT_TRUE(main->Games && !main->Games->Items.empty());
        main->GamesListView->setCurrentIndex(main->GamesModel->IndexOfItem(0));
    }
    // Three disks of one Commodore 64 game in the list, for a WinVICE stand-in that notes its
    // arguments in "vice/args.txt".
    void LoadThreeC64Disks()
    {
        const QString vice = dir.filePath("vice/x64sc");
        WriteFile(vice, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/args.txt\"; done\n");
        QFile::setPermissions(vice, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (int disk = 1; disk <= 3; ++disk)
            WriteFile(dir.filePath(QString("c64/Zak (Disk %1).d64").arg(disk)), "disk");
        WriteFile(GetConsoleComputerFolder() + "emulator_parameters.ini", "[Commodore 64]\r\nx64sc FLOPPY=-autostart \"%s\"\r\n");
        main->State.Console.Emulators[Commodore64].Path[1] = vice;
        main->State.Console.GameFolders[Commodore64][MediaFloppyDisk] = QStringList{dir.filePath("c64")};
        main->State.Console.GameFolders[Atari2600][MediaCartridge].reset();
        ASSERT_TRUE(main->CreateConsoleGamesLists({Commodore64}, false, true));
        main->RefreshGamesList(true);
        ASSERT_TRUE(main->Games && main->Games->Items.size() == 3);
    }
    QModelIndex DiskIndex(int disk) const
    {
        for (size_t i = 0; i < main->Games->Items.size(); ++i)
            if (main->Games->Items[i].SetName == QString("Zak (Disk %1).d64").arg(disk))
                return main->GamesModel->IndexOfItem(int(i));
        return QModelIndex();
    }
    // The "Play with Associated Application" item of the games list's pop-up, as it opens now.
    QAction *AssociatedEntryInPopup()
    {
        Q_EMIT main->PopupMenuGamesList->aboutToShow();
        QAction *run = main->ActionByName("PopupPlayGameWithCustomSystem");
        if (!run || !run->menu())
            return nullptr;
        for (QAction *a : run->menu()->actions())
            if (a->objectName() == "MenuCustomPlayWithAssociatedApp")
                return a;
        return nullptr;
    }
    // Waits, with events running, until the condition holds; false when it never does.
    static bool WaitFor(const std::function<bool()> &condition, int ms = 30000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!condition()) {
            if (waited.elapsed() > ms)
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    QStringList Recorded() const
    {
        QStringList lines = QString::fromUtf8(ReadFile(dir.filePath("emu/args.txt"))).split('\n');
        lines.removeAll(QString());
        return lines;
    }
};

TEST_F(MainConsoleTest, CreatedListIsLoadedAndItsGameRunsAndIsRecorded)
{
    ASSERT_TRUE(main->CreateConsoleGamesLists({Atari2600}, false, true));
    LoadAndSelectFirstGame();
    const TEasyGameInfo &item = main->Games->Items.front();
    EXPECT_EQ(item.SetName, "Combat $1; \"x\".a26");
    EXPECT_EQ(item.ConsoleSystem, Atari2600);

    // Nothing starts while another long job runs.
    {
        BusyGuard busy;
        main->RunSelectedGame();
        EXPECT_FALSE(main->CreateConsoleGamesLists({Atari2600}, false, true));
    }
    EXPECT_TRUE(Recorded().isEmpty());

    main->RunSelectedGame();   // double click or Enter on a console game
    EXPECT_EQ(Recorded(), (QStringList{"-fullscreen", "0", dir.filePath("roms/sub/Combat $1; \"x\".a26")}));
    EXPECT_EQ(main->Games->Items.front().PlayCount, 1);
    PlayedGamesIndex played;
    ASSERT_TRUE(played.Load(GetSystemPlayedGamesFileName(Atari2600)));
    PlayedValues values;
    EXPECT_TRUE(played.FindConsole("Combat $1; \"x\".a26", MediaCartridge, values));
    EXPECT_EQ(values.PlayCount, 1u);

    // After a reload (a restart reads the same files) the play is still there.
    LoadAndSelectFirstGame();
    EXPECT_EQ(main->Games->Items.front().PlayCount, 1);
}

// The games list's pop-up offers a console game's own emulators in its "Run Game" submenu,
// enabled, and an entry there starts the game.
TEST_F(MainConsoleTest, PopupRunGameSubmenuOffersAndRunsTheSystemsEmulators)
{
    ASSERT_TRUE(main->CreateConsoleGamesLists({Atari2600}, false, true));
    LoadAndSelectFirstGame();
    ASSERT_NE(main->PopupMenuGamesList, nullptr);
    Q_EMIT main->PopupMenuGamesList->aboutToShow();
    QAction *run = main->ActionByName("PopupPlayGameWithCustomSystem");
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->menu(), nullptr) << "the entry is the submenu, not a placeholder of the same name";
    EXPECT_TRUE(run->isVisible());
    EXPECT_TRUE(run->isEnabled());
    EXPECT_EQ(run->text(), "Run Game");
    QAction *play = nullptr;
    for (QAction *a : run->menu()->actions())
        if (a->text() == "Play with stella")
            play = a;
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->isEnabled());
    play->trigger();
    EXPECT_EQ(Recorded(), (QStringList{"-fullscreen", "0", dir.filePath("roms/sub/Combat $1; \"x\".a26")}));
}

TEST_F(MainConsoleTest, DeleteFromGamesListKeepsTheFileAndHidesTheGame)
{
    WriteFile(dir.filePath("roms/Adventure.a26"), "adv");
    ASSERT_TRUE(main->CreateConsoleGamesLists({Atari2600}, false, true));
    main->RefreshGamesList(true);
    ASSERT_TRUE(main->Games && main->Games->Items.size() == 2);
    int combat = -1;
    for (size_t i = 0; i < main->Games->Items.size(); ++i)
        if (main->Games->Items[i].SetName.startsWith("Combat"))
            combat = int(i);
    ASSERT_GE(combat, 0);
    main->GamesListView->setCurrentIndex(main->GamesModel->IndexOfItem(combat));
    const QString listFile = GetSystemGamesListFileName(Atari2600);
    const QByteArray before = ReadFile(listFile);
    ASSERT_TRUE(before.contains("<file>Combat $1; \"x\".a26/>"));

    // Every box is answered: the confirmation with Yes, the others closed; their texts are kept.
    QStringList texts;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&texts] {
        if (auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget())) {
            texts << box->windowTitle() + ": " + box->LabelMessageW->toPlainText();
            box->done(box->windowTitle() == "Confirmation" ? MessageResultYes : MessageResultNo);
        }
    });
    answer.start(20);
    QAction *command = main->ActionByName("PopupDeleteSelectedGamesFromGamesList");
    ASSERT_NE(command, nullptr);
    {
        BusyGuard busy;
        command->trigger();
    }
    EXPECT_TRUE(texts.isEmpty()) << "nothing happens while another job runs";

    command->trigger();
    ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
    EXPECT_TRUE(texts[0].startsWith("Confirmation:     You are about to delete selected games from games list"));
    EXPECT_TRUE(texts[1].startsWith("Info:     Game deleted...")) << texts[1].toStdString();
    const QByteArray after = ReadFile(listFile);
    EXPECT_FALSE(after.contains("Combat"));
    EXPECT_TRUE(after.contains("<file>Adventure.a26/>"));
    EXPECT_TRUE(QFile::exists(dir.filePath("roms/sub/Combat $1; \"x\".a26"))) << "the game's file stays";
    EXPECT_FALSE(main->GamesModel->IsItemShown(combat));
    main->ShowVisibleGames(main->FilterGames());
    EXPECT_FALSE(main->GamesModel->IsItemShown(combat)) << "a filter pass does not bring it back";
    EXPECT_EQ(main->GamesModel->VisibleOrder().size(), 1u);
}

TEST_F(MainConsoleTest, DeleteSeveralGamesFromGamesListOpensTheSeveralGamesTool)
{
    WriteFile(dir.filePath("roms/Adventure.a26"), "adv");
    ASSERT_TRUE(main->CreateConsoleGamesLists({Atari2600}, false, true));
    main->RefreshGamesList(true);
    ASSERT_TRUE(main->Games && main->Games->Items.size() == 2);
    QItemSelectionModel *selection = main->GamesListView->selectionModel();
    selection->select(main->GamesModel->IndexOfItem(0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(main->GamesModel->IndexOfItem(1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(main->SelectedItemIndexes().size(), 2u);
    const QByteArray before = ReadFile(GetSystemGamesListFileName(Atari2600));

    QStringList opened;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&opened] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *tool = qobject_cast<TFormDeleteMultipleGamesFiles *>(modal)) {
            opened << tool->windowTitle();
            tool->reject();
        } else if (auto *box = qobject_cast<TFormMessageBox *>(modal)) {
            opened << box->windowTitle() + ": " + box->LabelMessageW->toPlainText();
            box->done(MessageResultNo);
        }
    });
    answer.start(20);
    main->ActionByName("PopupDeleteSelectedGamesFromGamesList")->trigger();
    ASSERT_EQ(opened.size(), 1) << opened.join('|').toStdString();
    EXPECT_FALSE(opened[0].contains(": ")) << "the tool opens, not a box: " << opened[0].toStdString();
    EXPECT_EQ(ReadFile(GetSystemGamesListFileName(Atari2600)), before) << "closing the tool changes nothing";
}

// The main window's close during the search for the files of several games waits for the search
// (long work), and then comes at once: the tool does not open first over a window that is going.
TEST_F(MainConsoleTest, ACloseDuringTheSeveralGamesSearchOpensNoTool)
{
    for (int game = 0; game < 12; ++game)   // more than ten: the search shows the status window
        WriteFile(dir.filePath("roms/Game %1.a26").arg(game), "rom");
    ASSERT_TRUE(main->CreateConsoleGamesLists({Atari2600}, false, true));
    main->RefreshGamesList(true);
    ASSERT_TRUE(main->Games && main->Games->Items.size() > 10);
    main->GamesListView->selectAll();
    ASSERT_GT(main->SelectedItemIndexes().size(), 10u);
    StatusWindowWatch status;   // its message lets the window's events run, as the program's does
    bool ended = false;
    main->ProgramEnd = [&ended] { ended = true; };
    QStringList opened;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&opened] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *tool = qobject_cast<TFormDeleteMultipleGamesFiles *>(modal)) {
            opened << tool->windowTitle();
            tool->reject();
        } else if (auto *box = qobject_cast<TFormMessageBox *>(modal)) {
            opened << box->windowTitle() + ": " + box->LabelMessageW->toPlainText();
            box->done(MessageResultNo);
        }
    });
    answer.start(20);
    QTimer::singleShot(0, main.get(), [this] { main->close(); });
    main->ActionByName("PopupDeleteSelectedGamesFromGamesList")->trigger();
    EXPECT_TRUE(opened.isEmpty()) << "opened after the close: " << opened.join('|').toStdString();
    QElapsedTimer waited;
    waited.start();
    while (!ended && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ended) << "the close asked for during the search never came";
    EXPECT_TRUE(opened.isEmpty()) << opened.join('|').toStdString();
}

// A WinApe game whose run was killed left the game's cartridge in WinApe's settings: the next
// start puts the user's own back as soon as the console settings are read.
TEST_F(MainConsoleTest, TheNextStartPutsBackWhatAKilledRunPrepared)
{
    constexpr int AmstradCpc = 59;
    const QString winApe = dir.filePath("cpc/WinApe.exe");
    WriteFile(winApe, "");
    const QByteArray user = "[ROMS]\r\nCartridge=MY.CPR\r\n[Tape]\r\nFile Name=mine.cdt\r\n";
    WriteFile(dir.filePath("cpc/WinApe.ini"), user);
    PreparedEntries killed;
    ASSERT_TRUE(WriteWinApeSettings(winApe, "/games/Burnin Rubber.cpr", "", "", "", killed, nullptr));
    ConsoleSystemSettings saved;
    ResetSystemSettings(saved);
    saved.Emulators[AmstradCpc].Path[2] = winApe;
    ASSERT_TRUE(SaveSystemEmulators(saved, true, false));

    main->LoadConsoleSettings();
    EXPECT_EQ(ReadFile(dir.filePath("cpc/WinApe.ini")), user);
    EXPECT_FALSE(QFile::exists(RestoreJournalFile(dir.filePath("cpc/WinApe.ini"))));
}

// "Play with Associated Application" names the game's extension, runs the game in the desktop's
// application for it, and is off and disabled when no application would run.
TEST_F(MainConsoleTest, PlayWithAssociatedApplicationRunsTheGame)
{
    ASSERT_TRUE(main->CreateConsoleGamesLists({Atari2600}, false, true));
    LoadAndSelectFirstGame();
    const QString viewer = dir.filePath("emu/viewer");
    WriteFile(viewer, "#!/bin/sh\nprintf 'viewer\\n' >> \"$(dirname \"$0\")/args.txt\"\n"
                      "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/args.txt\"; done\n");
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList asked;
    DesktopEntry entry{"Game Viewer", "\"" + viewer + "\" --play %f", "", ""};
    const auto lookup = [&](const QString &fileName, const std::atomic<bool> &) {
        asked << fileName;
        return entry;
    };
    main->AssociatedApps->SetLookup(lookup);
    QPointer<QAction> associated = AssociatedEntryInPopup();
    ASSERT_NE(associated, nullptr);
    EXPECT_EQ(associated->text(), "Play with Associated Application [.a26]");
    ASSERT_TRUE(WaitFor([&] { return associated && associated->isEnabled(); })) << "the answer never came";
    EXPECT_EQ(associated->toolTip(), viewer);
    EXPECT_FALSE(associated->isChecked());
    EXPECT_EQ(asked, QStringList{"Combat $1; \"x\".a26"});

    associated->trigger();
    EXPECT_TRUE(main->State.Console.Emulators[Atari2600].PlayWithAssociatedApp);
    EXPECT_EQ(Recorded(), (QStringList{"viewer", "--play", dir.filePath("roms/sub/Combat $1; \"x\".a26")}));
    EXPECT_EQ(main->Games->Items.front().PlayCount, 1);

    // A game run before any answer came waits for it, and runs in the application.
    QFile::remove(dir.filePath("emu/args.txt"));
    main->AssociatedApps->SetLookup(lookup);
    main->RunSelectedGame();
    EXPECT_EQ(Recorded(), (QStringList{"viewer", "--play", dir.filePath("roms/sub/Combat $1; \"x\".a26")}));

    // Without an application that would run, the entry is disabled and the choice goes off.
    entry.Exec = dir.filePath("emu/missing") + " %f";
    main->AssociatedApps->SetLookup(lookup);
    associated = AssociatedEntryInPopup();
    ASSERT_NE(associated, nullptr);
    ASSERT_TRUE(WaitFor([&] { return associated && !associated->toolTip().startsWith("Looking"); })) << "the answer never came";
    EXPECT_FALSE(associated->isEnabled());
    EXPECT_FALSE(associated->isChecked());
    EXPECT_EQ(associated->toolTip(), "No application opens this kind of file: choose one in the desktop's settings");
    EXPECT_FALSE(main->State.Console.Emulators[Atari2600].PlayWithAssociatedApp);

    // The desktop gave no answer in time: the item does not stay waiting, and may be chosen.
    main->AssociatedApps->SetLookup([](const QString &, const std::atomic<bool> &) { return std::optional<DesktopEntry>(); });
    associated = AssociatedEntryInPopup();
    ASSERT_NE(associated, nullptr);
    ASSERT_TRUE(WaitFor([&] { return associated && !associated->toolTip().startsWith("Looking"); })) << "the give-up never came";
    EXPECT_TRUE(associated->isEnabled());
    EXPECT_EQ(associated->toolTip(), "The desktop gave no answer in time: it is asked again when the game runs");
}

// xdg-mime, which says the desktop's application for a kind of file, may keep a busy machine
// waiting for seconds: here a stand-in on PATH that answers only once the test lets it. The pop-up
// opens at once with the item waiting for the answer, the item is enabled when the answer comes,
// and the kind is asked once, also for another game of the same kind.
TEST_F(MainConsoleTest, AssociatedApplicationIsAskedAwayFromTheWindowOncePerKind)
{
    WriteFile(dir.filePath("roms/Outlaw.a26"), "rom");
    ASSERT_TRUE(main->CreateConsoleGamesLists({Atari2600}, false, true));
    LoadAndSelectFirstGame();
    ASSERT_EQ(main->Games->Items.size(), 2u);
    const QString asked = dir.filePath("xdg-mime-asked.txt");
    const QString viewer = dir.filePath("emu/viewer");
    WriteExecutable(viewer, "#!/bin/sh\nexit 0\n");
    UseStandInDesktop("#!/bin/sh\nd=\"$(dirname \"$0\")/..\"\nprintf '%s\\n' \"$*\" >> \"$d/xdg-mime-asked.txt\"\n"
                      "while [ ! -e \"$d/answer\" ]; do sleep 0.05; done\necho zv-game-viewer.desktop\n",
                      viewer);

    QPointer<QAction> associated = AssociatedEntryInPopup();
    ASSERT_NE(associated, nullptr);
    EXPECT_FALSE(associated->isEnabled()) << "the pop-up waited for xdg-mime";
    EXPECT_EQ(associated->toolTip(), "Looking for the application that opens this kind of file...");
    WriteFile(dir.filePath("answer"), "");
    ASSERT_TRUE(WaitFor([&] { return associated && associated->isEnabled(); })) << "the item was never enabled";
    EXPECT_EQ(associated->toolTip(), viewer);

    for (int row = 0; row < 2; ++row) {
        main->GamesListView->setCurrentIndex(main->GamesModel->IndexOfItem(row));
        associated = AssociatedEntryInPopup();
        ASSERT_NE(associated, nullptr);
        EXPECT_TRUE(associated->isEnabled()) << "the answer kept for the kind";
    }
    QStringList queries = QString::fromUtf8(ReadFile(asked)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(queries.size(), 1) << queries.join(" | ").toStdString();
    EXPECT_TRUE(queries[0].startsWith("query default ")) << queries[0].toStdString();
}

// The desktop's give-up is no answer, and the item says so truly: a stand-in xdg-mime on PATH
// that answers only once the test lets it leaves the item, past the question's limit (a second
// here), with its "asked again" hint; a run then asks again at once, under the busy sign, and a
// second give-up is reported as one, never as a kind of file no application opens. Once xdg-mime
// answers (with a limit far beyond what it takes), the next run asks again, moments after the last
// give-up, and the game runs in the application.
TEST_F(MainConsoleTest, AfterTheDesktopGaveNoAnswerARunAsksAgain)
{
    ASSERT_TRUE(main->CreateConsoleGamesLists({Atari2600}, false, true));
    LoadAndSelectFirstGame();
    const QString asked = dir.filePath("xdg-mime-asked.txt");
    const QString viewer = dir.filePath("emu/viewer");
    WriteExecutable(viewer, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/args.txt\"; done\n");
    UseStandInDesktop("#!/bin/sh\nd=\"$(dirname \"$0\")/..\"\nprintf '%s\\n' \"$*\" >> \"$d/xdg-mime-asked.txt\"\n"
                      "[ -f \"$d/answer\" ] || exec sleep 30\necho zv-game-viewer.desktop\n",
                      viewer);
    std::atomic<int> limit = 1000;
    main->AssociatedApps->SetLookup([&limit](const QString &fileName, const std::atomic<bool> &cancelled) {
        return DefaultApplicationFor(fileName, &cancelled, limit);
    });
    const auto queries = [&] { return QString::fromUtf8(ReadFile(asked)).split('\n', Qt::SkipEmptyParts).size(); };

    QPointer<QAction> associated = AssociatedEntryInPopup();
    ASSERT_NE(associated, nullptr);
    ASSERT_TRUE(WaitFor([&] { return associated && associated->isEnabled(); })) << "the give-up never came";
    EXPECT_EQ(associated->toolTip(), "The desktop gave no answer in time: it is asked again when the game runs");
    EXPECT_EQ(queries(), 1);
    // The sub-menu draws each item's hint under its caption: the emulator's path, the give-up.
    QMenu *run = main->ActionByName("PopupPlayGameWithCustomSystem")->menu();
    run->popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run, 60000));
    int hinted = 0;
    for (QAction *item : run->actions()) {
        if (item->objectName() == "MenuCustomPlayWithEmulator1" || item == associated) {
            ++hinted;
            EXPECT_TRUE(MenuItemDrawsHint(run, item)) << item->text().toStdString() << ": " << item->statusTip().toStdString();
        }
    }
    EXPECT_EQ(hinted, 2);
    EXPECT_EQ(MenuItemHint(associated), associated->toolTip());
    run->hide();

    int busy = 0;
    QTimer busySign;
    QObject::connect(&busySign, &QTimer::timeout, [&busy] {
        const QCursor *cursor = QApplication::overrideCursor();
        busy += cursor && cursor->shape() == Qt::WaitCursor ? 1 : 0;
    });
    busySign.start(50);
    MessageBoxAnswers answers;
    associated->trigger();   // on, and the game runs: the desktop is asked again
    EXPECT_TRUE(main->State.Console.Emulators[Atari2600].PlayWithAssociatedApp);
    EXPECT_EQ(queries(), 2) << "the run asked again";
    EXPECT_GT(busy, 0) << "no busy sign during the wait";
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("The desktop gave no answer in time")) << answers.texts[0].toStdString();
    EXPECT_FALSE(answers.texts[0].contains("is not associated with any application")) << answers.texts[0].toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("emu/args.txt")));
    EXPECT_EQ(main->Games->Items.front().PlayCount, 0);

    WriteFile(dir.filePath("answer"), "");
    limit = 60000;
    main->RunSelectedGame();
    EXPECT_EQ(queries(), 3) << "asked again right after the give-up";
    EXPECT_EQ(answers.texts.size(), 1) << answers.texts.join(" | ").toStdString();
    EXPECT_EQ(Recorded(), QStringList{dir.filePath("roms/sub/Combat $1; \"x\".a26")});
}

// Several Commodore 64 disks selected, the focus moved to Disk 1 with Ctrl and a click, Enter and
// "Confirm": Disk 1 boots, with its flip list swapping through the disks in the window's order.
TEST_F(MainConsoleTest, SeveralDisksBootTheGameTheFocusIsOn)
{
    LoadThreeC64Disks();
    const auto itemOf = [this](int disk) { return DiskIndex(disk); };
    // Disk 2 clicked, Disk 3 added with Shift, the focus moved to Disk 1 with Ctrl.
    QItemSelectionModel *selection = main->GamesListView->selectionModel();
    main->GamesListView->setCurrentIndex(itemOf(2));
    selection->select(itemOf(3), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(itemOf(1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(main->SelectedItemIndexes().size(), 3u);

    QStringList windows;
    QTimer confirm;
    QObject::connect(&confirm, &QTimer::timeout, [&windows] {
        if (auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            windows << window->windowTitle();
            window->accept();   // "Confirm" with the disks in the window's order
        }
    });
    confirm.start(20);
    main->RunSelectedGame();
    EXPECT_EQ(windows, QStringList{"Load Multi Floppy Disks Game"});
    const QString flip = GetConsoleComputerFolder() + "game_cfg/Commodore 64/Zak (Disk 1).vfl";
    EXPECT_EQ(QString::fromUtf8(ReadFile(dir.filePath("vice/args.txt"))).split('\n', Qt::SkipEmptyParts),
              (QStringList{"-autostart", dir.filePath("c64/Zak (Disk 1).d64"), "-flipname", flip}));
    EXPECT_EQ(ReadFile(flip), "# Vice fliplist file\r\n\r\nUNIT 8\r\n" + dir.filePath("c64/Zak (Disk 3).d64").toUtf8() + "\r\n"
                                  + dir.filePath("c64/Zak (Disk 2).d64").toUtf8() + "\r\n" + dir.filePath("c64/Zak (Disk 1).d64").toUtf8()
                                  + "\r\n");
}

// Disk 3 clicked, then Disk 1 with Shift: the status bar names Disk 1, the disk that Enter boots.
TEST_F(MainConsoleTest, TheStatusBarNamesTheDiskThatARunBoots)
{
    LoadThreeC64Disks();
    main->resize(1600, 900);
    main->show();
    QCoreApplication::processEvents();
    QAbstractItemView *view = main->GamesListView;
    const auto click = [view](const QModelIndex &index, Qt::KeyboardModifiers keys) {
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->visualRect(index).center());
    };
    click(DiskIndex(3), {});
    EXPECT_EQ(main->StatusBar_GamesGameName->text().toStdString(), "Zak (Disk 3).d64");
    click(DiskIndex(1), Qt::ShiftModifier);
    ASSERT_EQ(main->SelectedItemIndexes().size(), 3u);
    EXPECT_EQ(main->StatusBar_GamesGameName->text().toStdString(), "Zak (Disk 1).d64") << "the status bar names the disk a run boots";

    QTimer confirm;
    QObject::connect(&confirm, &QTimer::timeout, [] {
        if (auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            window->accept();
    });
    confirm.start(20);
    QTest::keyClick(view, Qt::Key_Return);
    const QStringList args = QString::fromUtf8(ReadFile(dir.filePath("vice/args.txt"))).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(args.size(), 2);
    EXPECT_EQ(args[1], dir.filePath("c64/Zak (Disk 1).d64")) << "Enter boots the disk the status bar names";
}

// A journal beside an emulator's file that is damaged or not this program's changes nothing at
// the start, and the start says so in the message box.
TEST_F(MainConsoleTest, ADamagedJournalIsReportedAtTheStartAndChangesNothing)
{
    constexpr int AmstradCpc = 59;
    const QString winApe = dir.filePath("cpc/WinApe.exe");
    WriteFile(winApe, "");
    const QByteArray gameValues = "[ROMS]\r\nCartridge=/games/cpc/Game1.cpr\r\n";
    WriteFile(dir.filePath("cpc/WinApe.ini"), gameValues);
    const QByteArray foreign = "{\"program\": 1, \"file\": \"WinApe.ini\", \"lines\": [{\"entry\": \"ROMS\\nCartridge\", \"line\": 7}]}";
    WriteFile(RestoreJournalFile(dir.filePath("cpc/WinApe.ini")), foreign);
    ConsoleSystemSettings saved;
    ResetSystemSettings(saved);
    saved.Emulators[AmstradCpc].Path[2] = winApe;
    ASSERT_TRUE(SaveSystemEmulators(saved, true, false));

    MessageBoxAnswers answers;
    main->LoadConsoleSettings();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains(dir.filePath("cpc/WinApe.ini.zvrestore"))) << answers.texts[0].toStdString();
    EXPECT_TRUE(answers.texts[0].contains("cannot be used")) << answers.texts[0].toStdString();
    EXPECT_EQ(ReadFile(dir.filePath("cpc/WinApe.ini")), gameValues);
    EXPECT_EQ(ReadFile(RestoreJournalFile(dir.filePath("cpc/WinApe.ini"))), foreign);
}

// Making a list again over one that exists asks first: "Yes", "Yes to All", "No" and "Abort" in
// that order, the system's own icon, and the option, the buttons and the keys the text names
// standing out from the rest.
TEST_F(MainConsoleTest, OverwritingAListAsksWithTheSystemsIconAndItsButtonsInOrder)
{
    ASSERT_TRUE(main->CreateConsoleGamesLists({Atari2600}, false, true));
    const QByteArray before = ReadFile(GetSystemGamesListFileName(Atari2600));
    ASSERT_FALSE(before.isEmpty());
    WriteTestIcon(GetConsoleComputerFolder() + "system_icons/" + SystemIconFile(Atari2600), QColor(0, 200, 0));
    WriteFile(dir.filePath("roms/Adventure.a26"), "adv");
    main->CreateCustomGamesListNew = true;

    QStringList buttons;
    QColor icon;
    QString text;
    QList<QTextCharFormat> formats;   // of every character of the body
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        QList<TBitBtnEx *> shown;
        for (TBitBtnEx *b : {box->ButtonYes, box->ButtonNo, box->ButtonYestoAll, box->ButtonAbort})
            if (!b->isHidden())
                shown << b;
        std::sort(shown.begin(), shown.end(), [](TBitBtnEx *a, TBitBtnEx *b) { return a->x() < b->x(); });
        for (TBitBtnEx *b : shown)
            buttons << b->text();
        icon = LabelPictureColour(box->MessageIcon);
        text = box->LabelMessageW->toPlainText();
        QTextCursor cursor(box->LabelMessageW->document());
        while (!cursor.atEnd()) {
            cursor.movePosition(QTextCursor::NextCharacter);
            formats << cursor.charFormat();
        }
        box->done(MessageResultNo);
    });
    answer.start(20);
    ASSERT_FALSE(main->CreateConsoleGamesLists({Atari2600}, false, true)) << "No keeps the list";
    answer.stop();
    EXPECT_EQ(ReadFile(GetSystemGamesListFileName(Atari2600)), before);

    EXPECT_EQ(buttons, (QStringList{"Yes", "Yes to All", "No", "Abort"}));
    EXPECT_EQ(icon, QColor(0, 200, 0)) << "the system's icon";
    ASSERT_FALSE(formats.isEmpty());
    const QColor highlight = ThemeColorToQColor(ThemePalette[2]);
    // A word's look is that of its first character; formats[i] is the look of character i.
    const auto lookOf = [&](const QString &word, qsizetype from = 0) {
        const qsizetype at = text.indexOf(word, from);
        EXPECT_GE(at, 0) << word.toStdString();
        return at < 0 ? QTextCharFormat() : formats.value(at);
    };
    const auto marked = [&](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold && f.foreground().color() == highlight; };
    // In the order the text names them, each after the one before.
    qsizetype from = 0;
    for (const char *word : {"Create New List", "uncheck", "Yes", "Enter", "Yes To All", "No", "Esc", "Close", "Abort"}) {
        from = text.indexOf(QString::fromLatin1(word), from);
        EXPECT_TRUE(marked(lookOf(QString::fromLatin1(word), from))) << word;
        from = std::max<qsizetype>(from, 0) + 1;
    }
    EXPECT_TRUE(lookOf("(away with this message!)").fontItalic());
    for (const char *plain : {"is enabled.", "to overwrite the current list", "Continue with this operation ?"})
        EXPECT_FALSE(marked(lookOf(QString::fromLatin1(plain)))) << plain;
}

// An emulator left playing a game when the program was killed together with its watch: the next
// start says its settings go back once it has ended, and so they do, the program open.
TEST_F(MainConsoleTest, AGameLeftPlayingGetsItsSettingsBackOnceItEndsWithTheProgramOpen)
{
    constexpr int AmstradCpc = 59;
    const QString winApe = dir.filePath("cpc/WinApe.exe");
    WriteFile(winApe, "");
    const QByteArray userValues = "[ROMS]\r\nCartridge=CPC_PLUS.CPR\r\n";
    WriteFile(dir.filePath("cpc/WinApe.ini"), userValues);
    PreparedEntries prepared;
    ASSERT_TRUE(WriteWinApeSettings(winApe, dir.filePath("carts/Game1.cpr"), {}, {}, {}, prepared, nullptr));
    const QByteArray token = NewRunToken();
    ASSERT_TRUE(RecordRun(prepared, token, nullptr));
    QProcess emulator;
    RunInGroupOfItsOwn(emulator, false, token);
    emulator.start("sleep", {"600"});   // plays until the test ends it
    ASSERT_TRUE(emulator.waitForStarted());
    ConsoleSystemSettings saved;
    ResetSystemSettings(saved);
    saved.Emulators[AmstradCpc].Path[2] = winApe;
    ASSERT_TRUE(SaveSystemEmulators(saved, true, false));

    MessageBoxAnswers answers;
    main->LoadConsoleSettings();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("the entries go back once it has ended")) << answers.texts[0].toStdString();
    EXPECT_TRUE(ReadFile(dir.filePath("cpc/WinApe.ini")).contains("Game1.cpr")) << "the game's cartridge stays while it plays";

    emulator.kill();
    emulator.waitForFinished();
    QElapsedTimer waited;
    waited.start();
    while (ReadFile(dir.filePath("cpc/WinApe.ini")) != userValues && waited.elapsed() < 30000)
        QTest::qWait(20);
    EXPECT_EQ(ReadFile(dir.filePath("cpc/WinApe.ini")), userValues) << "the user's cartridge is back";
    EXPECT_FALSE(QFile::exists(RestoreJournalFile(dir.filePath("cpc/WinApe.ini"))));
}

}  // namespace main_console_test
