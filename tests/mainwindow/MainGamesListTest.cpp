// The main window's games list: view-mode switches, header sorting, the refresh pass and
// finding the current game again after a reload and a restart.
#include "core/BusyGuard.h"
#include "core/Globals.h"
#include "core/MainIniSettings.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesIconsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GamesListViewModes.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/uMain.h"
#include "appearance/NightModeSwitch.h"
#include "catalogue/GamesListColumns.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One row of a hand-written games list. An empty cloneOf marks a parent set, and system tells
// apart sets that share a name.
struct GameRow { const char *set; const char *cloneOf; const char *title; const char *year; quint8 system; };

// Builds items and groups in one pass, in row order. A row without a parent opens a group and a
// clone joins the group opened last, whatever its cloneOf names, so clones must follow their
// parent directly. In TwoEmulators, pacman at index 1 opens group 1 with First 1, and pacmanf
// raises that group's Count to 2.
std::shared_ptr<GamesListData> GamesListOf(std::initializer_list<GameRow> rows)
{
    auto list = std::make_shared<GamesListData>();
    for (const GameRow &r : rows) {
        TEasyGameInfo item;
        item.SetName = r.set;
        item.CloneOf = r.cloneOf;
        item.Title = r.title;
        item.Year = r.year;
        item.ArcadeSystem = r.system;
        // A clone in the very first row opens a group too, so that back() below has a group to
        // return.
        if (item.CloneOf.isEmpty() || list->Groups.empty()) {
            TGroupInfo group;
            group.SetName = item.SetName;
            group.Title = item.Title;
            group.First = int(list->Items.size());
            list->Groups.push_back(group);
        }
        item.Group = int(list->Groups.size()) - 1;
        ++list->Groups.back().Count;
        list->Items.push_back(item);
    }
    return list;
}

// Gives the indexes 0 to size - 1, which is what a filter that lets every game through would hand
// to ShowVisibleGames.
std::vector<int> AllOf(const GamesListData &list)
{
    std::vector<int> all(list.Items.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    return all;
}

// A main window in a program folder of its own, past its start-up, showing `list`.
class ListWindow {
public:
    // The program folder is switched before the form is built, so the form's constructor already
    // sees the temporary one. saved_ holds whatever was set before, which may be another
    // ListWindow's folder, so nested windows must be destroyed in reverse order.
    ListWindow() : saved_(ProgramFolder)
    {
        ProgramFolder = dir_.path() + QStringLiteral("/");
        form = std::make_unique<TFormMain>();
        form->StartupInProgress = false;
    }
    ~ListWindow()
    {
        // The form goes first, while ProgramFolder still names its own folder. dir_ is a member,
        // so it is removed only after this body has run.
        form.reset();
        SetBusyEndedHook(nullptr);   // the hook points into the window
        ProgramFolder = saved_;
    }
    // Takes the place of a load followed by an unfiltered pass. The window and the model must hold
    // the same list before ShowVisibleGames, because the indexes passed to it refer to that list.
    void Show(std::shared_ptr<GamesListData> list)
    {
        form->Games = list;
        form->GamesModel->SetGames(list);
        form->ShowVisibleGames(AllOf(*list));
    }
    // Gives set name and system together, as in "pacman/5", since the set name alone cannot tell
    // the two pacman rows apart.
    QString Selected() const
    {
        const TEasyGameInfo *game = form->SelectedGameItem();
        return game ? game->SetName + QLatin1Char('/') + QString::number(game->ArcadeSystem) : QStringLiteral("(none)");
    }
    // VisibleOrder holds item indexes in display order; they are turned into set names so that a
    // test can compare the sorted rows directly.
    QStringList Shown() const
    {
        QStringList names;
        for (int i : form->GamesModel->VisibleOrder())
            names << form->Games->Items[size_t(i)].SetName;
        return names;
    }
    QTemporaryDir dir_;
    QString saved_;
    std::unique_ptr<TFormMain> form;
};

// The two pacman rows have the same set name, title and year and differ only in system, 1 at index
// 1 and 5 at index 3. A lookup that ignores the system would find the wrong one.
std::shared_ptr<GamesListData> TwoEmulators()
{
    return GamesListOf({{"galaga", "", "Galaga", "1981", 1},
                   {"pacman", "", "Pac-Man", "1980", 1},
                   {"pacmanf", "pacman", "Pac-Man (speedup)", "1980", 1},
                   {"pacman", "", "Pac-Man", "1980", 5},
                   {"xevious", "", "Xevious", "1982", 1}});
}

}  // namespace

TEST(MainGamesList, ShowsTheVisibleGamesSortedAndFindsTheGameAgain)
{
    ListWindow w;
    w.Show(TwoEmulators());
    EXPECT_EQ(w.Shown(), QStringList({"galaga", "pacman", "pacman", "pacmanf", "xevious"})) << "title order";
    EXPECT_EQ(w.Selected(), "galaga/1") << "nothing stored yet: the first game";

    // HBMAME's pacman is chosen; a reload that puts MAME's pacman first still finds HBMAME's.
    w.form->SelectGameItem(3);
    EXPECT_EQ(w.Selected(), "pacman/5");
    EXPECT_EQ(w.form->State.Settings.Main.LastSelected, "pacman");
    EXPECT_EQ(w.form->State.Settings.Main.LastSelectedSysID, 5);
    auto reloaded = GamesListOf({{"pacman", "", "Pac-Man", "1980", 1},
                            {"pacman", "", "Pac-Man", "1980", 5},
                            {"xevious", "", "Xevious", "1982", 1}});
    // The chosen game moves from index 3 to index 1, so a remembered index would fail here; only
    // set name and system lead back to it.
    w.Show(reloaded);
    EXPECT_EQ(w.Selected(), "pacman/5");
    EXPECT_EQ(w.form->StatusBar_GamesGameName->text(), "pacman");

    // Filtered out: the first shown game; the stored identity is the new game's.
    w.form->ShowVisibleGames({2, 0});
    EXPECT_EQ(w.Selected(), "pacman/1");

    // A restart reads the last game from the main INI.
    w.form->ShowVisibleGames({0, 1, 2});
    w.form->SelectGameItem(1);
    EXPECT_EQ(w.Selected(), "pacman/5");
    const QString ini = w.dir_.path() + QStringLiteral("/Zorvane.ini");
    ASSERT_TRUE(SaveMainIni(w.form->State.Settings.Main, ini));
    ListWindow restarted;
    // The settings must be loaded before Show, which looks up the stored game as it displays the
    // list. Here that game is at index 3 again, not at index 1 where it was saved.
    LoadMainIni(restarted.form->State.Settings.Main, ini);
    restarted.Show(TwoEmulators());
    EXPECT_EQ(restarted.Selected(), "pacman/5");
}

TEST(MainGamesList, ViewModeSwitchesReloadOnlyForTheGroupedView)
{
    ListWindow w;
    TFormMain &f = *w.form;
    w.Show(TwoEmulators());
    f.SelectGameItem(4);
    int reloads = 0;
    // This Reload only counts and leaves f.Games as it is, so ApplyFilters below can show the same
    // list again after each switch.
    f.Refresher.Reload = [&] { ++reloads; };
    f.Refresher.ApplyFilters = [&] { f.ShowVisibleGames(AllOf(*f.Games)); };

    // reloads is the running total after the step, not the number of reloads the step causes.
    struct Step { int mode; int reloads; bool columns; bool grouped; };
    // The steps run in order on one window, so each depends on the mode before it. Entering
    // Grouped brings the total from 0 to 1 and leaving it for Tiles brings it to 2; the switches
    // among the other modes add nothing.
    const Step steps[] = {
        {ViewModes::SmallIcons, 0, false, false},
        {ViewModes::Details, 0, true, false},
        {ViewModes::Details, 0, true, false},    // the same mode again: nothing
        {ViewModes::Grouped, 1, true, true},
        {ViewModes::Tiles, 2, false, false},
        {ViewModes::Thumbnails, 2, false, false},
        {ViewModes::LargeIcons, 2, false, false},
    };
    for (const Step &s : steps) {
        f.ButtonViewModeDetailsClick(s.mode);
        EXPECT_EQ(f.ViewMode(), s.mode);
        EXPECT_EQ(reloads, s.reloads) << "into mode " << s.mode;
        // Details and Grouped share the column view; the other modes are shown by the icons view.
        EXPECT_EQ(f.GamesListStack->currentWidget() == f.GamesListView, s.columns) << "mode " << s.mode;
        EXPECT_EQ(f.GamesModel->IsGrouped(), s.grouped) << "mode " << s.mode;
        EXPECT_EQ(w.Selected(), "xevious/1") << "the current game stays in mode " << s.mode;
        const QAction *item = f.ActionByName(ViewModeTable[size_t(s.mode)].MenuItem);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isChecked());
    }
    // The last step went into LargeIcons, so the icons view must still hold that mode's layout.
    EXPECT_EQ(f.GamesIconsListView->Layout().ViewMode, ViewModes::LargeIcons);
    EXPECT_EQ(f.GamesIconsListView->viewMode(), QListView::IconMode);
}

TEST(MainGamesList, HeaderClicksSortTheDetailsView)
{
    ListWindow w;
    TFormMain &f = *w.form;
    f.show();   // past its start-up: showing loads nothing
    w.Show(TwoEmulators());
    f.SelectGameItem(0);
    QHeaderView *header = f.GamesListView->header();
    // Clicks the middle of a column's header, away from the edges where a press would start a
    // resize. The column is a logical index, so the click finds it wherever it has been moved.
    auto click = [&](int column, Qt::KeyboardModifiers keys = {}) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, keys, at);
    };

    click(1);   // Year ascending, ties by title
    EXPECT_EQ(w.Shown(), QStringList({"pacman", "pacman", "pacmanf", "galaga", "xevious"}));
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(w.Selected(), "galaga/1") << "the current game stays selected";
    // A second click on the same column reverses the years only: the three games of 1980 come last
    // but keep their title order.
    click(1);
    EXPECT_EQ(w.Shown(), QStringList({"xevious", "galaga", "pacman", "pacman", "pacmanf"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    click(8, Qt::ControlModifier);   // set name, then year descending as the second key
    EXPECT_EQ(w.Shown(), QStringList({"galaga", "pacman", "pacman", "pacmanf", "xevious"}));
    // Both pacman rows are from 1980, so the shown order cannot prove that a second key exists;
    // the sort state is checked instead.
    ASSERT_TRUE(f.GamesSort.Secondary.has_value());
    EXPECT_EQ(f.GamesSort.Secondary->Column, 1);

    // The Grouped view's headers do not sort.
    f.Refresher.Reload = [] {};
    f.Refresher.ApplyFilters = [&] { f.ShowVisibleGames(AllOf(*f.Games)); };
    f.ButtonViewModeDetailsClick(ViewModes::Grouped);
    EXPECT_FALSE(f.GamesSort.Secondary.has_value()) << "a view change drops the second key";
    // The primary column stays 8, the set name chosen before the switch, although column 2 was
    // clicked.
    click(2);
    EXPECT_EQ(f.GamesSort.Primary.Column, 8);

    // Moved, resized and hidden columns survive a rebuilt list and are what is saved.
    f.ButtonViewModeDetailsClick(ViewModes::Details);
    // moveSection takes visual places, hence the conversion from the logical column 2.
    header->moveSection(header->visualIndex(2), 5);
    header->resizeSection(4, 140);
    header->setSectionHidden(6, true);
    header->moveSection(header->visualIndex(0), 3);   // Title stays the first column
    w.Show(TwoEmulators());
    EXPECT_EQ(header->visualIndex(0), 0);
    EXPECT_EQ(header->visualIndex(2), 5);
    EXPECT_EQ(header->sectionSize(4), 140);
    EXPECT_TRUE(header->isSectionHidden(6));
    f.ReadColumnsFromHeader();
    // Positions is indexed by visual place and holds the column found there, while Visible is
    // indexed by the column itself.
    EXPECT_EQ(f.GamesColumns.Positions[5], 2);
    EXPECT_FALSE(f.GamesColumns.Visible[6]);
}

TEST(MainGamesList, RefreshMatrix)
{
    // filters is the count expected while the work is still going on; the count after it ends is
    // checked separately.
    struct Case { const char *what; bool startup; bool busy; bool reload; int reloads; int filters; };
    const Case cases[] = {
        {"idle reload", false, false, true, 1, 1},
        {"idle filter", false, false, false, 0, 1},
        {"start-up: loads, no filter", true, false, true, 1, 0},
        {"busy reload: loads, filter held back", false, true, true, 1, 0},
        {"busy filter: held back", false, true, false, 0, 0},
    };
    for (const Case &c : cases) {
        ListWindow w;
        TFormMain &f = *w.form;
        int reloads = 0, filters = 0;
        f.Refresher.Reload = [&] { ++reloads; };
        f.Refresher.ApplyFilters = [&] { ++filters; };
        f.StartupInProgress = c.startup;
        {
            // The guard lives until the end of this block, so the refresh and the first two checks
            // run while busy. An idle case holds a null pointer and no guard.
            std::unique_ptr<BusyGuard> busy(c.busy ? new BusyGuard : nullptr);
            f.RefreshGamesList(c.reload);
            EXPECT_EQ(reloads, c.reloads) << c.what;
            EXPECT_EQ(filters, c.filters) << c.what;
        }
        // The held-back filter arrives through the event loop once the guard is gone. Both busy
        // cases then reach 1, while the start-up case stays at 0.
        QCoreApplication::processEvents();
        EXPECT_EQ(filters, c.busy ? 1 : c.filters) << c.what << ": a held-back filter runs when the work ends";
    }
}

TEST(MainGamesList, TheCurrentGameIsInSightInEveryView)
{
    ListWindow w;
    TFormMain &f = *w.form;
    f.resize(900, 600);
    f.show();
    auto list = std::make_shared<GamesListData>();
    // Each game is a group of its own, and 3000 of them make the list far longer than the
    // 600-pixel window, so set2500 is in sight only if the view scrolls to it. The number is
    // padded to four digits, so game 7 is set0007.
    for (int i = 0; i < 3000; ++i) {
        TEasyGameInfo item;
        item.SetName = QStringLiteral("set%1").arg(i, 4, 10, QLatin1Char('0'));
        item.Title = QStringLiteral("Game %1").arg(i);
        item.ArcadeSystem = 1;
        TGroupInfo group;
        group.SetName = item.SetName;
        group.First = i;
        group.Count = 1;
        item.Group = i;
        list->Groups.push_back(group);
        list->Items.push_back(item);
    }
    // The game is chosen through the stored identity alone, so each Show has to find it and bring
    // it into view.
    f.State.Settings.Main.LastSelected = QStringLiteral("set2500");
    f.State.Settings.Main.LastSelectedSysID = 1;
    f.Refresher.Reload = [] {};
    f.Refresher.ApplyFilters = [&] { f.ShowVisibleGames(AllOf(*f.Games)); };
    for (int mode : {ViewModes::Details, ViewModes::Tiles, ViewModes::SmallIcons, ViewModes::Thumbnails}) {
        f.ButtonViewModeDetailsClick(mode);
        w.Show(list);   // a reload in this view
        // Layout and scrolling may be put off to later events, and one such event can post
        // another, so the loop is run several times.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QAbstractItemView *view = f.CurrentGamesView();
        const QModelIndex current = f.GamesModel->IndexOfItem(f.SelectedItemIndex());
        EXPECT_EQ(w.Selected(), "set2500/1");
        // The centre of the item must lie inside the viewport; an item cut off at an edge still
        // passes if its middle shows.
        EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(current).center()))
            << "mode " << mode << ": " << view->visualRect(current).y() << " in " << view->viewport()->height();
    }
}

// A filter that leaves nothing to show (the favourites view without favourites) leaves no game
// named in the status bar either.
TEST(MainGamesList, AnEmptyListNamesNoGameInTheStatusBar)
{
    ListWindow w;
    TFormMain &f = *w.form;
    w.Show(TwoEmulators());
    f.SelectGameItem(1);
    ASSERT_NE(f.SelectedGameItem(), nullptr);
    ASSERT_FALSE(f.StatusBar_GamesGameName->text().isEmpty()) << "the selected game is named";
    ASSERT_NE(f.GameFiltersUi, nullptr);
    f.GameFiltersUi->ToggleFavoritesFilter();   // no game is a favourite
    EXPECT_TRUE(f.GamesModel->VisibleOrder().empty());
    EXPECT_EQ(f.SelectedGameItem(), nullptr);
    EXPECT_EQ(f.StatusBar_GamesGameName->text(), QString()) << "no game shows, none is named";
    f.GameFiltersUi->ToggleFavoritesFilter();
    EXPECT_FALSE(f.StatusBar_GamesGameName->text().isEmpty()) << "back to every game: the selected one is named again";
}

// In the large-screen mode the header's font is the large one: each column is shown wide enough
// for its caption (the widths scaled as the font is), while the columns' profile keeps the widths
// the user set or the defaults, never the scaled ones; a width the user drags is kept as the normal
// mode's width it shows.
TEST(MainGamesList, LargeScreenColumnsHoldTheirCaptionsAndTheProfileKeepsItsWidths)
{
    const quint8 was = UltraHD4KMode;
    for (const quint8 large : {quint8(1), quint8(0)}) {
        SCOPED_TRACE(large ? "large screen" : "normal");
        // Set before the window is built, so that construction and colouring both run in the mode
        // under test.
        UltraHD4KMode = large;
        ListWindow w;
        TFormMain &f = *w.form;
        f.ApplyMainWindowColors(ComposeMainWindowColors(f.Theme, false), true);
        f.show();
        w.Show(TwoEmulators());
        const QHeaderView *header = f.GamesListView->header();
        EXPECT_EQ(header->font().pointSize(), large ? 16 : 9);
        const QFontMetrics metrics(header->font());
        // The caption needs the style's header margin on its left and on its right.
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < GamesListColumnCount; ++c) {
            // Qt reports a size of 0 for a hidden section, so its width says nothing about the
            // caption.
            if (header->isSectionHidden(c))
                continue;
            const QString caption = f.GamesModel->headerData(c, Qt::Horizontal).toString();
            if (large)
                EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(caption) + margins) << caption.toStdString();
            else
                EXPECT_EQ(header->sectionSize(c), GamesListColumnTable[size_t(c)].Width) << caption.toStdString();
        }
        f.ReadColumnsFromHeader();
        EXPECT_EQ(f.GamesColumns.Widths, ColumnsProfile::Defaults().Widths) << "the shown widths went into the profile";

        f.GamesListView->header()->resizeSection(4, 320);
        f.ReadColumnsFromHeader();
        // The drag is scaled back by the ratio of the font sizes: 320 * 9 / 16 = 180. In normal
        // mode the width is kept as it is.
        EXPECT_EQ(f.GamesColumns.Widths[4], large ? 180 : 320);
        EXPECT_EQ(f.GamesColumns.Widths[3], GamesListColumnTable[3].Width);
        w.Show(TwoEmulators());
        // The way back gives the same width: 180 * 16 / 9 = 320.
        EXPECT_EQ(header->sectionSize(4), 320) << "a rebuilt list shows the dragged width again";
    }
    // The mode is global and would carry over into later tests. The checks above are EXPECTs,
    // which do not leave the test, so a failed one still gets here.
    UltraHD4KMode = was;
}
