// The main window's favorites commands, the controller keys on the games list and the keys
// layout window.
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/controllerkeys/uControllerKeysLayout.h"
#include "ui/favorites/uFavoritesManager.h"
#include "ui/lastplayed/uLastPlayedGames.h"
#include "catalogue/FavoritesProfiles.h"
#include "mainwindow/uMain.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/uMainToolBar.h"
#include "appearance/TEditEx.h"
#include "appearance/TSpeedButtonEx.h"
#include "core/MameIniPath.h"
#include "gamefiles/ScanResults.h"
#include "catalogue/GamesListViewModes.h"
#include "ui/gamefiles/uArcadeSelectSystem.h"

#include "common/MessageBoxAnswers.h"
#include "common/ListsProgramFolder.h"
#include "common/TestFiles.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// One game of a hand-made list. The place of a row in its list becomes the item index that the
// tests pass to Select, SelectGameItem and Games->Items, so a row inserted in the middle shifts
// every index after it. An empty cloneOf marks a parent.
struct Row {
    const char *set;
    const char *cloneOf;
    const char *title;
};

// Fields that Row lacks keep their TEasyGameInfo defaults, so the Favorite and Special flags seen
// later come from the commands under test. Each game is given system 1, the one written as "mame"
// in the profiles.
std::shared_ptr<GamesListData> ListOf(std::initializer_list<Row> rows)
{
    auto list = std::make_shared<GamesListData>();
    for (const Row &r : rows) {
        TEasyGameInfo item;
        item.SetName = r.set;
        item.CloneOf = r.cloneOf;
        item.Title = r.title;
        item.ArcadeSystem = 1;
        list->Items.push_back(item);
    }
    return list;
}

// A main window in a program folder of its own, past its start-up.
class FavoritesWindow {
public:
    // The real program folder is saved in the initializer list, before the body overwrites it. The
    // form is created only after the switch, so whatever it reads through ProgramFolder while
    // being built comes from the temporary directory.
    FavoritesWindow() : saved_(ProgramFolder)
    {
        ProgramFolder = dir.path() + QStringLiteral("/");
        form = std::make_unique<TFormMain>();
        // Neither FormShow nor FormActivate is called here, unlike in the scan tests, so the flag
        // is cleared by hand.
        form->StartupInProgress = false;
        auto list = ListOf({{"dkong", "", "Donkey Kong"}, {"galaga", "", "Galaga"}, {"pacman", "", "Pac-Man"},
                            {"pacmanf", "pacman", "Pac-Man (speedup)"}, {"xevious", "", "Xevious"}});
        // The form and its model are given the same list object, so the tests can look at
        // Games->Items for the flags of the games that the view shows.
        form->Games = list;
        form->GamesModel->SetGames(list);
        // Item indices in display order, one for each of the five rows above. The controller key
        // test counts on this order: dkong is the first game, galaga the one below it and xevious
        // the last.
        std::vector<int> all{0, 1, 2, 3, 4};
        form->ShowVisibleGames(all);
    }
    ~FavoritesWindow()
    {
        // A key sent to the list sets the application's modifiers (its shortcut check reads the
        // key): a key without any lets them go, or in the next test a Ctrl left held would make
        // a selection add to the one before.
        QKeyEvent none(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        QApplication::sendEvent(form->GamesListView, &none);
        // The form goes while ProgramFolder still names the temporary directory, so nothing its
        // destructor does through that path reaches the real folder. The hook is cleared only
        // after that, and the old folder is put back last.
        form.reset();
        SetBusyEndedHook(nullptr);
        ProgramFolder = saved_;
    }
    // Takes item indices, not view rows, and lets IndexOfItem translate them. The list must not be
    // empty, since its first entry is dereferenced to become the current game: Select({1, 4})
    // selects galaga and xevious with galaga current.
    void Select(std::initializer_list<int> items)
    {
        QItemSelectionModel *selection = form->GamesListView->selectionModel();
        selection->clearSelection();
        for (int i : items)
            selection->select(form->GamesModel->IndexOfItem(i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without touching the selection just built; a selecting
        // flag here could reduce several selected rows to one.
        selection->setCurrentIndex(form->GamesModel->IndexOfItem(*items.begin(), 0), QItemSelectionModel::NoUpdate);
    }
    // The "(none)" text turns a missing selection into a readable mismatch in EXPECT_EQ instead of
    // a null dereference.
    QString Selected() const
    {
        const TEasyGameInfo *game = form->SelectedGameItem();
        return game ? game->SetName : QStringLiteral("(none)");
    }
    // The event goes straight to the list view and is handled before sendEvent returns, so the
    // caller can check the result on the next line. Only a press is sent, no release. Incremental
    // search needs the typed text as well as the key code, hence the third parameter.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(form->GamesListView, &press);
    }
    // Declared before the form so that it is destroyed after it: the directory is deleted only
    // once the destructor body has released the window and restored ProgramFolder.
    QTemporaryDir dir;
    QString saved_;
    std::unique_ptr<TFormMain> form;
};

}   // namespace

TEST(MainFavorites, AddAndRemoveWriteTheActiveProfile)
{
    FavoritesWindow w;
    w.form->State.Settings.Main.FavoriteFile = QStringLiteral("shooters.txt");
    // The entry is spelled "Galaga" while the set is "galaga". Adding games 1 and 4 must append
    // only xevious, which shows that set names are compared without regard to case.
    WriteFile(GetFavoritesFile(QStringLiteral("shooters.txt")), "favorite_title=Shooters\r\nGalaga=mame\r\n");
    w.Select({1, 4});
    MessageBoxAnswers answers;
    EXPECT_TRUE(w.form->AddToFavorites(true));
    EXPECT_EQ(ReadFile(GetFavoritesFile(QStringLiteral("shooters.txt"))),
              "favorite_title=Shooters\r\nGalaga=mame\r\nxevious=mame\r\n");
    EXPECT_EQ(w.form->Games->Items[1].Favorite, 1) << "flagged though already listed";
    EXPECT_EQ(w.form->Games->Items[4].Favorite, 1);
    EXPECT_TRUE(answers.texts.isEmpty());

    // The same two games are still selected and both are now in the file, so nothing can be added:
    // the call returns false and tells the user once, naming the profile.
    EXPECT_FALSE(w.form->AddToFavorites(true));
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("No games were added, already in the list.")) << qPrintable(answers.texts[0]);
    EXPECT_TRUE(answers.texts[0].contains("shooters.txt"));

    // The special list is a file of its own.
    w.Select({2});
    EXPECT_TRUE(w.form->AddToFavorites(false));
    // The special list did not exist before; adding creates it with the bare entry and no title
    // line. Its flag is separate from the favorite one, which stays 0 for pacman.
    EXPECT_EQ(ReadFile(GetSpecialListFile()), "pacman=mame\r\n");
    EXPECT_EQ(w.form->Games->Items[2].Special, 1);
    EXPECT_EQ(w.form->Games->Items[2].Favorite, 0);

    w.Select({1, 2});
    // pacman is selected too but is not in this profile. Removing galaga alone is enough for a
    // true result, and the title line and the other entry stay as they were.
    EXPECT_TRUE(w.form->RemoveFromFavorites(true));
    EXPECT_EQ(ReadFile(GetFavoritesFile(QStringLiteral("shooters.txt"))), "favorite_title=Shooters\r\nxevious=mame\r\n");
    EXPECT_EQ(w.form->Games->Items[1].Favorite, 0);

    // Removing from a profile that is gone says so and changes nothing.
    QFile::remove(GetSpecialListFile());
    // The texts add up over the whole test, so the earlier "already in the list" message has to go
    // before the count is checked again.
    answers.texts.clear();
    EXPECT_FALSE(w.form->RemoveFromFavorites(false));
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("File not found. Games cannot be removed from the special list."));
    EXPECT_EQ(w.form->Games->Items[2].Special, 1);
}

TEST(MainFavorites, ControllerKeysDriveTheList)
{
    FavoritesWindow w;
    MainIniSettings &s = w.form->State.Settings.Main;
    // Item 3 is the only clone in the list, with pacman as its parent, so the parent key has
    // somewhere to go.
    w.form->SelectGameItem(3);
    ASSERT_EQ(w.Selected(), "pacmanf");

    // The settings are held by reference, so a change of controller takes effect with the next key
    // and the window need not be rebuilt.
    s.BrowseGameWithArcadeControl = int(2);   // Hot Rod SE
    w.Key(Qt::Key_2);
    EXPECT_EQ(w.Selected(), "pacman") << "2 selects the clone's parent";
    w.Key(Qt::Key_2);
    EXPECT_EQ(w.Selected(), "pacman") << "a parent has no parent";
    // The keypad modifier decides what a digit does here: plain 2 went to the parent, while keypad
    // 2 moves down and Ctrl with keypad 8 jumps to the top. From pacman the selection goes to
    // dkong, then to galaga.
    w.Key(Qt::Key_8, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_EQ(w.Selected(), "dkong") << "Ctrl with keypad 8 goes to the first game";
    w.Key(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(w.Selected(), "galaga") << "keypad 2 moves down";
    w.Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(w.Selected(), "galaga") << "with a controller, typing does not search";

    s.BrowseGameWithArcadeControl = 0;
    w.Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(w.Selected(), "xevious") << "keyboard and mouse: incremental search";
    s.BrowseGameWithArcadeControl = 3;   // SlikStik
    // With this controller 7 goes to the first game and 0 to the last, from xevious to dkong and
    // back.
    w.Key(Qt::Key_7);
    EXPECT_EQ(w.Selected(), "dkong");
    w.Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(w.Selected(), "dkong");
    w.Key(Qt::Key_0);
    EXPECT_EQ(w.Selected(), "xevious");
    w.Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(w.Selected(), "xevious") << "no Ctrl+Down jump with the SlikStik";
}

// Ctrl+T in the games list hides and shows the tool bar as "Show Tool Bar" of the Options menu
// does: its tick, the games list pop-up's "Show Tool Bar" (ticked exactly while the bar shows)
// and "Main Menu", and the setting kept all follow.
TEST(MainFavorites, CtrlTShowsAndHidesTheToolBarAsItsMenuItem)
{
    FavoritesWindow w;
    TMainToolBar *bar = w.form->ToolBarUi;
    ASSERT_NE(bar->MenuEnableToolBar, nullptr);
    // The order matters: the bar starts out shown, so the first press must hide it and the second
    // bring it back.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown again" : "hidden");
        w.Key(Qt::Key_T, Qt::ControlModifier);
        // isHidden reports the panel's own state. isVisible would also be false whenever the form
        // itself is not on screen, and this fixture does not show it.
        EXPECT_EQ(w.form->PanelToolBar->isHidden(), !shown);
        EXPECT_EQ(bar->MenuEnableToolBar->isChecked(), shown);
        EXPECT_EQ(bar->PopupShowToolBar->isChecked(), shown) << "the pop-up's tick says the bar shows";
        // The two pop-up entries are offered only while the bar is hidden, when the bar cannot be
        // used to reach the same commands; they disappear again once it is back.
        EXPECT_EQ(bar->PopupShowToolBar->isVisible(), !shown);
        EXPECT_EQ(bar->PopupMainMenu->isVisible(), !shown);
        // The setting that keeps the tool bar's state goes by the name of the games filters and
        // holds 1 or 0, not a bool.
        EXPECT_EQ(w.form->State.Settings.Main.GamesFilters_Visible, shown ? 1 : 0);
    }
}

TEST(MainFavorites, KeysLayoutWindowWrapsAndShowsMissingPicturesEmpty)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QStringLiteral("/"));
    // Layout 0 gets a file that exists but cannot be decoded, while the other layouts have no file
    // at all. Neither case may keep the window from opening or changing layouts.
    WriteFile(TFormControllerKeysLayout::LayoutFile(0), QByteArray());   // not a picture
    TFormControllerKeysLayout window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Keys Layout [Devastator II]");
    // Layouts are numbered 0 to 3 and the arrows wrap: Left from 0 gives 3, and Right from 3 gives
    // 0 again.
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(window.Tag, 3);
    EXPECT_EQ(window.windowTitle(), "Keys Layout [X-Arcade]");
    EXPECT_TRUE(window.ControllerImage->pixmap().isNull());
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(window.Tag, 0);
    QTest::keyClick(&window, Qt::Key_Q);
    EXPECT_FALSE(window.isVisible());
}

TEST(MainFavorites, ManagerListsChoosesAndCreatesProfiles)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QStringLiteral("/"));
    const QString folder = GetFavoritesFolder();
    // Neither profile starts with a title line. The one named favorites.txt must stay that way,
    // while retro.txt gets a title taken from its file name.
    WriteFile(folder + "favorites.txt", "pacman=mame\r\n");
    WriteFile(folder + "retro.txt", "dkong=mame\r\ngalaga=mame\r\n");
    QString active = QStringLiteral("favorites.txt");
    QString title = QStringLiteral("Default");
    FavoritesManagerContext context;
    context.Folder = folder;
    // The context holds pointers to these two strings, and the manager writes the chosen profile
    // back through them. They are declared before the manager and so outlive it.
    context.FavoriteFile = &active;
    context.ActiveTitle = &title;
    MessageBoxAnswers answers;
    TFormFavoritesManager manager(context);
    manager.show();

    ASSERT_EQ(manager.ListProfiles->topLevelItemCount(), 2);
    EXPECT_EQ(ReadFile(folder + "favorites.txt"), "pacman=mame\r\n") << "listing never writes the default profile";
    EXPECT_EQ(ReadFile(folder + "retro.txt"), "favorite_title=retro\r\ndkong=mame\r\ngalaga=mame\r\n")
        << "a missing title line is repaired";
    EXPECT_EQ(manager.ListProfiles->currentItem(), manager.ItemOfFile("favorites.txt")) << "the active profile is selected";
    // Column 1 holds the number of games; the title line added by the repair is not counted.
    EXPECT_EQ(manager.ItemOfFile("retro.txt")->text(1), "2");

    // Action 0 creates a profile. As favorites.txt is taken, the new one becomes favorites1.txt,
    // holds only its title line and is selected at once.
    manager.RunProfileAction(0);
    EXPECT_EQ(ReadFile(folder + "favorites1.txt"), "favorite_title=favorites1\r\n");
    EXPECT_EQ(manager.ListProfiles->currentItem(), manager.ItemOfFile("favorites1.txt"));

    manager.ListProfiles->setCurrentItem(manager.ItemOfFile("retro.txt"));
    // Space makes the current profile active and leaves the window open, whereas Return, at the
    // end of this test, also closes it. The title comes from the line that listing wrote into
    // retro.txt.
    QTest::keyClick(manager.ListProfiles, Qt::Key_Space);
    EXPECT_EQ(active, "retro.txt");
    EXPECT_EQ(title, "retro");
    EXPECT_TRUE(answers.texts.isEmpty());

    // F3 renames the file, F2 retitles it: a name held by another profile (ignoring case) or
    // one that leaves the folder is refused.
    const auto edit = [&manager](const char *file, int key, const QString &typed) {
        manager.ListProfiles->setCurrentItem(manager.ItemOfFile(QString::fromLatin1(file)));
        QTest::keyClick(manager.ListProfiles, Qt::Key(key));
        QLineEdit *editor = nullptr;   // closed editors linger until deleted later
        for (QLineEdit *open : manager.ListProfiles->viewport()->findChildren<QLineEdit *>())
            if (open->isVisible())
                editor = open;
        // A failed ASSERT inside a lambda leaves only the lambda, not the test, so the checks
        // after the call still run.
        ASSERT_TRUE(editor);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();   // the editor commits from the event loop
    };
    edit("favorites1.txt", Qt::Key_F3, QStringLiteral("RETRO"));
    EXPECT_TRUE(QFileInfo::exists(folder + "favorites1.txt"));
    edit("favorites1.txt", Qt::Key_F3, QStringLiteral("../shooters"));
    EXPECT_TRUE(QFileInfo::exists(folder + "favorites1.txt"));
    // The typed extension is replaced: "shooters.ini" gives shooters.txt, so a renamed profile
    // keeps the extension of the others.
    edit("favorites1.txt", Qt::Key_F3, QStringLiteral("shooters.ini"));
    EXPECT_TRUE(QFileInfo::exists(folder + "shooters.txt"));
    ASSERT_TRUE(manager.ItemOfFile("shooters.txt"));
    edit("shooters.txt", Qt::Key_F2, QStringLiteral("Shoot 'em up"));
    EXPECT_EQ(ReadFile(folder + "shooters.txt"), "favorite_title=Shoot 'em up\r\n");
    EXPECT_EQ(manager.ItemOfFile("shooters.txt")->text(0), "Shoot 'em up");
    edit("shooters.txt", Qt::Key_F2, QStringLiteral("RETRO"));
    EXPECT_EQ(manager.ItemOfFile("shooters.txt")->text(0), "Shoot 'em up") << "the title of another profile";
    // The refused names and the refused title bring up no message box; the old value simply stays.
    EXPECT_TRUE(answers.texts.isEmpty());

    // The window stays open while the active profile's file is missing.
    QFile::remove(folder + "retro.txt");
    // retro.txt has been the active profile since Space was pressed on it, so closing now would
    // leave the program with a profile whose file is gone. Choosing favorites.txt below makes
    // closing possible again.
    manager.accept();
    EXPECT_TRUE(manager.isVisible());
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("was not found but is listed anyway"));
    manager.ListProfiles->setCurrentItem(manager.ItemOfFile("favorites.txt"));
    QTest::keyClick(manager.ListProfiles, Qt::Key_Return);
    EXPECT_FALSE(manager.isVisible());
    EXPECT_EQ(active, "favorites.txt");
}

TEST(MainFavorites, LastPlayedWindowListsBySystemAndSelectsInTheList)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QStringLiteral("/"));
    // The first number is the play count, shown as " (2x)" for galaga. The second line has only
    // that number and must still be listed.
    WriteFile(GetArcadePlayedGamesFile(1), "galaga=2;0;0\r\npacman=1\r\n");
    WriteFile(GetFavoritesFile(), "galaga=mame\r\n");
    FavoritesFile profile;
    profile.Load(GetFavoritesFile(), false);
    // Only galaga is known to the games list. pacman therefore finds no match and appears under
    // its set name, while galaga shows its title.
    std::vector<TEasyGameInfo> items(1);
    items[0].SetName = QStringLiteral("galaga");
    items[0].Title = QStringLiteral("Galaga");
    items[0].ArcadeSystem = 1;
    QStringList asked;
    TFormLastPlayedGames::Hooks hooks;
    hooks.Items = &items;
    // Stands in for the main window: it notes each request and reports success for galaga only, so
    // both outcomes of a selection can be tried. The hooks point at locals declared before the
    // window, which must outlive it.
    hooks.SelectGame = [&asked](const TPlayedGameInfo &game) {
        asked << game.GameName;
        return game.GameName == QLatin1String("galaga");
    };
    TFormLastPlayedGames window(LoadPlayedGames(&profile), hooks);
    window.show();
    EXPECT_EQ(window.CurrentSystem(), 1) << "the only system with played games";
    // Each system tile holds its icon, its caption and the kind line under it.
    const int line = window.SystemsListView->fontMetrics().lineSpacing();
    // Room for the icon and two text lines. With an icon 32 high and a line spacing of 16 this
    // gives 64, and the grid must then be at least 80 to leave space for a caption that wraps.
    const int needed = window.SystemsListView->iconSize().height() + 2 * line;
    EXPECT_GE(window.SystemsListView->gridSize().height(), needed + line) << "room for a caption on two lines";
    for (int i = 0; i < window.SystemsListView->count(); ++i) {
        QListWidgetItem *item = window.SystemsListView->item(i);
        if (!item->isHidden()) {
            EXPECT_GE(window.SystemsListView->visualItemRect(item).height(), needed) << item->text().toStdString();
        }
    }
    ASSERT_EQ(window.LastPlayedList->topLevelItemCount(), 2);
    EXPECT_EQ(window.LastPlayedList->topLevelItem(0)->text(0), "Galaga") << "matched: the list's title";
    EXPECT_EQ(window.LastPlayedList->topLevelItem(0)->text(4), " (2x)");
    EXPECT_EQ(window.LastPlayedList->topLevelItem(1)->text(0), "pacman");

    MessageBoxAnswers answers;
    window.LastPlayedList->setCurrentItem(window.LastPlayedList->topLevelItem(1));
    // Argument 1 asks to select the game and then close, but the hook refuses pacman: the user is
    // told and the window stays. The same call for galaga succeeds and closes it.
    window.ButtonSelectGameClick(1);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("Could not select this game in main games list."));
    EXPECT_TRUE(window.isVisible());
    window.LastPlayedList->setCurrentItem(window.LastPlayedList->topLevelItem(0));
    window.ButtonSelectGameClick(1);
    EXPECT_EQ(asked, (QStringList{"pacman", "galaga"}));
    EXPECT_FALSE(window.isVisible()) << "Select Game and Exit";
}

TEST(MainFavorites, RightButtonOnTheFavoritesButtonShowsItsPopup)
{
    FavoritesWindow w;
    w.form->show();
    auto *button = w.form->findChild<QWidget *>(QStringLiteral("ButtonGameFilterFavorites"));
    auto *popup = w.form->findChild<QMenu *>(QStringLiteral("PopupFavorites"));
    ASSERT_TRUE(button && popup);
    // Only a press is sent, because the pop-up opens on the press and not on the release. It must
    // also open without blocking, or this call would not return until the menu closed.
    QTest::mousePress(button, Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_TRUE(popup->isVisible());
    ASSERT_TRUE(w.form->ActionByName("PopupFavoritesManager"));
    EXPECT_EQ(w.form->ActionByName("PopupFavoritesManager")->text(), "More...");
    popup->close();
}

// A scan of the whole list (F5) while the favourites view shows keeps the favourites view: the
// list shows the favourites only and the star button stays down, before and after.
TEST(MainFavorites, AScanOfTheWholeListKeepsTheFavouritesView)
{
    const ListsProgramFolder program(ListsProgramFolder::Mame::Silent);
    MessageBoxAnswers answers;
    {
        // The inner block ends the window's life while the program folder still exists and before
        // the busy hook is cleared below.
        TFormMain main;
        main.FormShow();
        main.FormActivate();
        for (int view : {ViewModes::Details, ViewModes::Grouped}) {
            main.ButtonViewModeDetailsClick(view);
            // Counted anew for each view mode, since the grouped view need not show as many rows
            // as the details view.
            const size_t every = main.GamesModel->VisibleOrder().size();
            main.GameFiltersUi->ToggleFavoritesFilter();   // the fixture's profile holds a few games
            const std::vector<int> favourites = main.GamesModel->VisibleOrder();
            // Both checks guard the test itself: if the filter showed no game or every game, an
            // unchanged list after the scan would prove nothing.
            ASSERT_FALSE(favourites.empty());
            ASSERT_LT(favourites.size(), every);
            // Each scan mode in turn, the last one forcing every game's state to change; the
            // chooser is answered with MAME.
            for (int mode : {ScanModeValue::Full, ScanModeValue::Force}) {
                main.State.Settings.Main.ScanGamesMode = mode;
                int chosen = 0;
                QTimer answer;
                // The chooser is modal, so trigger() does not return until it is closed. The
                // answer has to come from a timer that fires inside the chooser's own event loop,
                // looking every 20 ms whether it is up.
                QObject::connect(&answer, &QTimer::timeout, [&chosen] {
                    if (auto *chooser = qobject_cast<TFormArcadeSelectSystem *>(QApplication::activeModalWidget())) {
                        // Every other row is deselected as well, so a selection the chooser opened
                        // with cannot add further systems to the scan.
                        for (int row = 0; row < chooser->SystemsListView->count(); ++row)
                            chooser->SystemsListView->item(row)->setSelected(row == 1);
                        ++chosen;
                        chooser->ButtonOk->click();
                    }
                });
                answer.start(20);
                main.ActionByName("PopupScanAllGames")->trigger();
                answer.stop();
                EXPECT_EQ(chosen, 1) << "view " << view << ", mode " << mode;
                // VisibleOrder holds item indices, so this compares the games, their order and
                // their places in the rescanned list, not just how many are shown.
                EXPECT_EQ(main.GamesModel->VisibleOrder(), favourites) << "view " << view << ", mode " << mode;
                EXPECT_TRUE(main.ActionByName("PopupEnableFavorites")->isChecked()) << "view " << view << ", mode " << mode;
                EXPECT_TRUE(main.GameFiltersUi->ButtonGameFilterFavorites->Down()) << "view " << view << ", mode " << mode;
            }
            // Lifting the filter lets the next view mode start from the whole list.
            main.GameFiltersUi->ToggleFavoritesFilter();
            EXPECT_EQ(main.GamesModel->VisibleOrder().size(), every) << "view " << view << ": every game again";
            EXPECT_FALSE(main.GameFiltersUi->ButtonGameFilterFavorites->Down());
        }
        main.QuitWithoutSaving = true;
    }
    SetBusyEndedHook(nullptr);
}

namespace {

// "Scan All Games" (F5) with the chooser answered with MAME; false when no chooser showed.
bool ScanAllGamesWithMame(TFormMain &main)
{
    // Counts the answers given. The result is true for exactly one, so a chooser that came up a
    // second time also counts as a failure. The caller sets ScanGamesMode beforehand.
    int chosen = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&chosen] {
        if (auto *chooser = qobject_cast<TFormArcadeSelectSystem *>(QApplication::activeModalWidget())) {
            for (int row = 0; row < chooser->SystemsListView->count(); ++row)
                chooser->SystemsListView->item(row)->setSelected(row == 1);
            ++chosen;
            chooser->ButtonOk->click();
        }
    });
    answer.start(20);
    main.ActionByName("PopupScanAllGames")->trigger();
    return chosen == 1;
}

// The shown games by set name and emulator ("pacman/1"), in display order.
QStringList ShownGames(const TFormMain &main)
{
    QStringList names;
    // The visible order is a list of indices into Games->Items. The system number is added because
    // two emulators can hold the same set, as with "pacman/1" and "pacman/5".
    for (int i : main.GamesModel->VisibleOrder()) {
        const TEasyGameInfo &game = main.Games->Items[size_t(i)];
        names << game.SetName + QLatin1Char('/') + QString::number(game.ArcadeSystem);
    }
    return names;
}

}   // namespace

// A search is a quick look past the favourites view: with the star button down it finds every
// game of its text, favourite or not, and the button stays down. A scan that changes every game's
// state (F5, Force) runs the normal pass: the favourites view again, the search text left in its
// box. The star button pressed after a search shows every favourite, and up the whole list.
TEST(MainFavorites, TheStarButtonAndTheListAgreeThroughASearchAndAScan)
{
    const ListsProgramFolder program(ListsProgramFolder::Mame::Silent);
    MessageBoxAnswers answers;
    {
        TFormMain main;
        main.FormShow();
        main.FormActivate();
        TMainFilters &filters = *main.GameFiltersUi;
        // The fixture's profile holds MAME's pacman and a console game; HBMAME's Pac-Man, no
        // favourite, matches the text too.
        for (int view : {ViewModes::Details, ViewModes::Grouped}) {
            main.ButtonViewModeDetailsClick(view);
            const qsizetype every = ShownGames(main).size();
            filters.FilterGameTitle_ToolBar->setText(QStringLiteral("pac"));
            filters.ButtonFilterTitleApply_ToolBar->Click();
            // Taken with the star button up, so this is the result of searching the whole list.
            // The later searches are compared with it.
            const QStringList found = ShownGames(main);
            ASSERT_TRUE(found.contains("pacman/1") && found.contains("pacman/5")) << found.join(' ').toStdString();

            // Pressing the star drops the search result, although "pac" stays in the box: only the
            // profile decides now, which is why "pacman/5" disappears.
            filters.ButtonGameFilterFavorites->Click();
            ASSERT_TRUE(filters.ButtonGameFilterFavorites->Down());
            const QStringList favourites = ShownGames(main);
            ASSERT_TRUE(favourites.contains("pacman/1") && !favourites.contains("pacman/5"))
                << "view " << view << ": " << favourites.join(' ').toStdString();
            // Applies the text still in the box. The result must equal the search made with the
            // star up, so "pacman/5" is back even though it is no favourite.
            filters.ButtonFilterTitleApply_ToolBar->Click();
            EXPECT_EQ(ShownGames(main), found)
                << "view " << view << ": the search in the favourites view: " << ShownGames(main).join(' ').toStdString();
            EXPECT_TRUE(filters.ButtonGameFilterFavorites->Down()) << "the search leaves the filter state alone";
            // The search result is on screen when this scan starts, so getting the favourites back
            // proves that the list was filtered anew and not merely left alone.
            main.State.Settings.Main.ScanGamesMode = ScanModeValue::Force;
            EXPECT_TRUE(ScanAllGamesWithMame(main)) << "view " << view;
            EXPECT_EQ(ShownGames(main), favourites)
                << "view " << view << ": after the scan: " << ShownGames(main).join(' ').toStdString();
            EXPECT_TRUE(filters.ButtonGameFilterFavorites->Down());
            EXPECT_EQ(filters.FilterGameTitle_ToolBar->text(), "pac") << "the text waits to be applied again";

            filters.ButtonGameFilterFavorites->Click();
            EXPECT_FALSE(filters.ButtonGameFilterFavorites->Down());
            EXPECT_EQ(ShownGames(main).size(), every) << "view " << view << ": the whole list";
            filters.ButtonFilterTitleApply_ToolBar->Click();
            EXPECT_EQ(ShownGames(main), found) << "view " << view;
            filters.ButtonGameFilterFavorites->Click();
            EXPECT_EQ(ShownGames(main), favourites) << "view " << view << ": every favourite, not only the ones found";
            // The fourth press of the star in this round, which leaves it up. Together with the
            // scan and the cleared search text this gives the next view mode the whole list to
            // start from.
            filters.ButtonGameFilterFavorites->Click();
            main.State.Settings.Main.ScanGamesMode = ScanModeValue::Full;
            EXPECT_TRUE(ScanAllGamesWithMame(main));
            filters.ButtonFilterTitleReset_ToolBar->Click();
        }
        main.QuitWithoutSaving = true;
    }
    SetBusyEndedHook(nullptr);
}
