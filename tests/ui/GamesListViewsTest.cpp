/*
 * Checks the logic behind the games list: view mode switches, finding and drawing games, refresh
 * passes, sorting, and the model and details view that show the result. Games are passed around as
 * indices into one item list, and a visible order is a vector of such indices, so sorting and
 * filtering never move the items themselves. ListOf builds small lists with their groups, and
 * Arcade1984 supplies the six games that the model, sorting and indent tests share, each test with
 * a list of its own.
 */
#include "catalogue/GamesListSelection.h"
#include "catalogue/GamesListViewModes.h"

#include <gtest/gtest.h>

TEST(ViewModes, SwitchPlans)
{
    struct Case { int from, to; bool changed, reload, leavingThumbs, refreshSelection; };
    // A changed mode needs a reload when the grouped view is at either end. The selection is
    // refreshed only on leaving thumbnails without a reload: thumbnails to large icons sets it,
    // thumbnails to grouped does not. Mode 6 is refused, so nothing in the plan is set.
    const Case cases[] = {
        {ViewModes::Details, ViewModes::Details, false, false, false, false},
        {ViewModes::Details, ViewModes::SmallIcons, true, false, false, false},
        {ViewModes::SmallIcons, ViewModes::Details, true, false, false, false},
        {ViewModes::Details, ViewModes::Grouped, true, true, false, false},
        {ViewModes::Grouped, ViewModes::Tiles, true, true, false, false},
        {ViewModes::Thumbnails, ViewModes::LargeIcons, true, false, true, true},
        {ViewModes::Thumbnails, ViewModes::Grouped, true, true, true, false},
        {ViewModes::Details, 6, false, false, false, false},
    };
    for (const Case &c : cases) {
        const ViewModeSwitch plan = PlanViewModeSwitch(c.from, c.to);
        EXPECT_EQ(plan.Changed, c.changed) << c.from << "->" << c.to;
        EXPECT_EQ(plan.Reload, c.reload) << c.from << "->" << c.to;
        EXPECT_EQ(plan.LeavingThumbnails, c.leavingThumbs) << c.from << "->" << c.to;
        EXPECT_EQ(plan.RefreshSelection, c.refreshSelection) << c.from << "->" << c.to;
    }
}

TEST(ViewModes, CaptionLinesAndThumbnailOffsets)
{
    EXPECT_EQ(CaptionLinesFor(3, true), 1);
    EXPECT_EQ(CaptionLinesFor(4, true), 1);
    EXPECT_EQ(CaptionLinesFor(0, true), 2);
    EXPECT_EQ(CaptionLinesFor(1, false), 1);

    // Portrait taller than the cell: drawn from the top; landscape wider than the cell: from the left.
    ThumbnailOffset o = ThumbnailOffsetFor(100, 300, 160, 160, 160, 160);
    // Each offset is half the free space, never below zero. For 100 x 300 in a 160 x 160 cell, X
    // is (160 - 100) / 2 = 30, while Y would be -70 and becomes 0. The 100 x 60 picture further
    // down fits both ways and gets 30 and 50.
    EXPECT_EQ(o.X, 30);
    EXPECT_EQ(o.Y, 0);
    o = ThumbnailOffsetFor(300, 100, 160, 160, 160, 160);
    EXPECT_EQ(o.X, 0);
    EXPECT_EQ(o.Y, 30);
    o = ThumbnailOffsetFor(100, 60, 160, 160, 160, 160);
    EXPECT_EQ(o.X, 30);
    EXPECT_EQ(o.Y, 50);
}

namespace {
TEasyGameInfo Arcade(const QString &set, quint8 system, quint8 chd = 0, const QString &list = QString())
{
    TEasyGameInfo item;
    item.SetName = set;
    item.ArcadeSystem = system;
    item.HasChd = chd;
    item.SoftwareList = list;
    return item;
}
}  // namespace

TEST(GamesListSelection, FindsTheGameUnderItsOwnSystem)
{
    // Four of the five items end up with the set name "pacman", differing in arcade system,
    // software list or kind of game. A search by set name alone would stop at item 1 for each of
    // them.
    std::vector<TEasyGameInfo> items = {Arcade("galaxian", 1), Arcade("pacman", 1), Arcade("pacman", 5),
                                        Arcade("pacman", 1, 0, "nes")};
    TEasyGameInfo console;
    console.SetName = "pacman";
    console.GameKind = 1;
    console.ConsoleSystem = 12;
    console.MediaKind = 1;
    items.push_back(console);
    const std::vector<int> order = {0, 1, 2, 3, 4};

    EXPECT_EQ(FindGameItem(order, items, GameIdentityOf(items[2]), false), 2) << "HBMAME's pacman, not MAME's";
    EXPECT_EQ(FindGameItem(order, items, GameIdentityOf(items[3]), false), 3) << "the software-list game";
    EXPECT_EQ(FindGameItem(order, items, GameIdentityOf(items[4]), false), 4) << "the console game";
    // Items 3 and 4 are also called "pacman" but belong elsewhere, so without the fallback they
    // must not stand in for the hidden item 1.
    EXPECT_EQ(FindGameItem({0, 3, 4}, items, GameIdentityOf(items[1]), false), -1) << "filtered out";
    // The fallback takes the first entry of the visible order, which is 3 here, and not the lowest
    // index.
    EXPECT_EQ(FindGameItem({3, 0}, items, GameIdentityOf(items[1]), true), 3) << "fallback: the first visible";
    EXPECT_EQ(FindGameItem({}, items, GameIdentityOf(items[1]), true), -1);
    LastSelectedGameInfo any;
    any.SetName = "pacman";
    EXPECT_EQ(FindGameItem(order, items, any, false), 1) << "-1 system and key match any";
}

TEST(GamesListSelection, StatusBarTextOrder)
{
    GameRecord record;
    record.SetName = "clone";
    record.CloneOf = "parent";
    record.BiosName = "neogeo";
    record.SoftwareList = "neocd";
    record.Merged = 1;
    EXPECT_EQ(GamesStatusBarText(record), "clone [clone of parent] [bios neogeo] [software neocd] [merged]");
    // A BIOS named like the set itself is left out, so with the other fields cleared only the set
    // name remains.
    record.BiosName = "clone";
    record.CloneOf.clear();
    record.SoftwareList.clear();
    record.Merged = 0;
    EXPECT_EQ(GamesStatusBarText(record), "clone");
}

TEST(GamesListRefresher, OnePassAtATime)
{
    struct Case { bool startup, busy, reload; int reloads, filters; };
    const Case cases[] = {
        {false, false, true, 1, 1},
        {false, false, false, 0, 1},
        {true, false, true, 1, 0},    // start-up loads but does not filter
        {false, true, true, 1, 0},    // busy: loads, filter held back
        {false, true, false, 0, 0},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh refresher, so a filter held back in one case cannot run in the
        // next.
        GamesListRefresher r;
        int reloads = 0, filters = 0;
        r.Reload = [&] { ++reloads; };
        r.ApplyFilters = [&] { ++filters; };
        r.IsBusy = [&] { return c.busy; };
        r.StartupInProgress = c.startup;
        r.RefreshGamesList(c.reload);
        EXPECT_EQ(reloads, c.reloads) << c.startup << c.busy << c.reload;
        EXPECT_EQ(filters, c.filters) << c.startup << c.busy << c.reload;
    }

    // A request made from inside a pass (a click processed while filtering) runs after it, once.
    GamesListRefresher r;
    // depth counts the filter calls that are open at the moment, and maxDepth keeps its highest
    // value; a nested pass would raise it to 2.
    int reloads = 0, filters = 0, depth = 0, maxDepth = 0;
    r.Reload = [&] { ++reloads; };
    r.ApplyFilters = [&] {
        ++filters;
        maxDepth = std::max(maxDepth, ++depth);
        // Only the first pass makes requests; otherwise each pass would ask for another without
        // end. The two requests merge into one later pass that reloads because one of them asked
        // for it, which gives two filter runs and one reload in all.
        if (filters == 1) {
            r.RefreshGamesList(false);
            r.RefreshGamesList(true);
        }
        --depth;
    };
    r.RefreshGamesList(false);
    EXPECT_EQ(maxDepth, 1) << "a pass never starts inside another";
    EXPECT_EQ(filters, 2);
    EXPECT_EQ(reloads, 1);

    // A filter held back while busy runs when the work ends.
    bool busy = true;
    GamesListRefresher held;
    int heldFilters = 0;
    held.ApplyFilters = [&] { ++heldFilters; };
    // busy is captured by reference, so setting it to false further down is what the refresher
    // sees from then on.
    held.IsBusy = [&] { return busy; };
    held.RefreshGamesList(false);
    EXPECT_EQ(heldFilters, 0);
    busy = false;
    held.BusyEnded();
    EXPECT_EQ(heldFilters, 1);
    // The held filter was used up by the first BusyEnded, so a second one finds nothing waiting.
    held.BusyEnded();
    EXPECT_EQ(heldFilters, 1);
}

#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GamesListSorting.h"
#include "ui/gameslist/GamesDetailsView.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <QAbstractItemModelTester>
#include <QRandomGenerator>

#include <set>

namespace {

// An empty cloneOf marks a parent; ListOf starts a new group at each of these.
struct Game { const char *set; const char *cloneOf; const char *title; const char *year; };

// Items in list order with their groups (a parent heads its group, its clones follow).
std::shared_ptr<GamesListData> ListOf(std::initializer_list<Game> games)
{
    // Every clone must come directly after its parent's group has been opened, and the first game
    // must be a parent: a clone joins the last group without its cloneOf being compared, and with
    // no group yet there is nothing for Groups.back() to return. In Arcade1984, "pacman" opens
    // group 1 with First = 3, and "pacmanf" raises its Count to 2.
    auto list = std::make_shared<GamesListData>();
    for (const Game &g : games) {
        TEasyGameInfo item;
        item.SetName = g.set;
        item.CloneOf = g.cloneOf;
        item.Title = g.title;
        item.Year = g.year;
        item.ArcadeSystem = 1;
        if (item.CloneOf.isEmpty()) {
            TGroupInfo group;
            group.SetName = item.SetName;
            group.Title = item.Title;
            // Taken before the item is appended, so the current size is the index the parent is
            // about to get.
            group.First = int(list->Items.size());
            list->Groups.push_back(group);
        }
        item.Group = int(list->Groups.size()) - 1;
        ++list->Groups.back().Count;
        list->Items.push_back(item);
    }
    return list;
}

std::vector<QString> SetNames(const GamesListData &list, const std::vector<int> &order)
{
    std::vector<QString> names;
    for (int i : order)
        names.push_back(list.Items[size_t(i)].SetName);
    return names;
}

std::vector<QString> Names(std::initializer_list<const char *> names)
{
    return std::vector<QString>(names.begin(), names.end());
}

// The tests rely on these positions: galaga's group is items 0 to 2, pacman's is 3 and 4, and
// xevious stands alone at 5. Each year occurs twice, so sorting by year always has ties to settle,
// and gallag's year differs from its parent's.
std::shared_ptr<GamesListData> Arcade1984()
{
    return ListOf({{"galaga", "", "Galaga", "1981"},
                   {"galagao", "galaga", "Galaga (Namco)", "1981"},
                   {"gallag", "galaga", "Gallag", "1982"},
                   {"pacman", "", "Pac-Man", "1980"},
                   {"pacmanf", "pacman", "Pac-Man (speedup)", "1980"},
                   {"xevious", "", "Xevious", "1982"}});
}

}  // namespace

TEST(GamesListModel, ShowsExactlyTheVisibleOrder)
{
    auto list = Arcade1984();
    GamesListModel model;
    // The tester is attached before the first games arrive, so it checks the model's signals and
    // indexes through each later change and ends the run at the first inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetGames(list);
    model.SetVisibleOrder({5, 2, 0, 3, 9, 2, -1});   // out of range and repeats are left out
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.VisibleOrder(), (std::vector<int>{5, 2, 0, 3}));
    // Column 8 holds the set name; row 1 shows item 2, the second entry of the order.
    EXPECT_EQ(model.data(model.index(1, 8)).toString(), "gallag");
    EXPECT_FALSE(model.IsItemShown(1));
    EXPECT_FALSE(model.IndexOfItem(1).isValid()) << "a hidden game has no row";
    // Goes from item to index and back in column 3, so the lookup is shown to work outside the
    // first column too.
    for (int item : model.VisibleOrder())
        EXPECT_EQ(model.ItemIndexAt(model.IndexOfItem(item, 3)), item);

    // Grouped: a group comes where its first shown game comes, with its parent first; the
    // pacman group with no shown game is gone.
    model.SetGrouped(true);
    // Item 2 comes first and brings the galaga group to the top, then 5 brings xevious. Inside
    // galaga the parent 0 moves to the front, and 2 and 1 keep the order given here.
    model.SetVisibleOrder({2, 5, 0, 1});
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex galaga = model.index(0, 0);
    EXPECT_EQ(model.data(galaga, GamesListModel::SetNameRole).toString(), "galaga");
    ASSERT_EQ(model.rowCount(galaga), 3);
    EXPECT_EQ(model.ItemIndexAt(model.index(0, 0, galaga)), 0) << "parent first";
    EXPECT_EQ(model.ItemIndexAt(model.index(1, 0, galaga)), 2);
    EXPECT_EQ(model.ItemIndexAt(model.index(2, 0, galaga)), 1);
    EXPECT_EQ(model.data(model.index(1, 0), GamesListModel::SetNameRole).toString(), "xevious");
    EXPECT_EQ(model.VisibleOrder(), (std::vector<int>{0, 2, 1, 5})) << "display order, group by group";
    // A game without clones still sits under a heading, and IndexOfItem returns the child row, not
    // the heading.
    EXPECT_EQ(model.IndexOfItem(5), model.index(0, 0, model.index(1, 0)));
    EXPECT_FALSE(model.flags(galaga) & Qt::ItemIsSelectable) << "a heading is not a game";

    // Switching form keeps the shown games.
    model.SetGrouped(false);
    // The flat list takes over the order the groups had produced; the {2, 5, 0, 1} given earlier
    // is not restored.
    EXPECT_EQ(model.VisibleOrder(), (std::vector<int>{0, 2, 1, 5}));
    model.SetVisibleOrder({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(GamesListSorting, ArrangesTheVisibleGames)
{
    auto list = Arcade1984();
    const GamesListDisplayOptions options;
    const std::vector<int> all = {0, 1, 2, 3, 4, 5};
    struct Case {
        const char *what;
        GamesListSortState sort;
        bool grouped;
        std::vector<int> visible;
        std::vector<QString> expected;
    };
    // Left at its defaults, the state sorts by column 0, the title, ascending.
    GamesListSortState byTitle;
    GamesListSortState byYear;
    byYear.Primary = {1, SortDirection::Ascending};
    GamesListSortState byYearDown;
    byYearDown.Primary = {1, SortDirection::Descending};
    GamesListSortState byYearThenName = byYear;
    byYearThenName.Secondary = SortKey{8, SortDirection::Descending};
    // Ties on the year fall back to the title in ascending order, even when the year descends:
    // 1982 gives gallag before xevious both ways. A second key replaces that rule, so set name
    // descending puts xevious before gallag. The reversed input of the second row shows that the
    // incoming order does not matter.
    const Case cases[] = {
        {"title", byTitle, false, all, Names({"galaga", "galagao", "gallag", "pacman", "pacmanf", "xevious"})},
        {"year, ties by title", byYear, false, {5, 4, 3, 2, 1, 0},
         Names({"pacman", "pacmanf", "galaga", "galagao", "gallag", "xevious"})},
        {"year descending, ties by title ascending", byYearDown, false, all,
         Names({"gallag", "xevious", "galaga", "galagao", "pacman", "pacmanf"})},
        {"Ctrl-click: year, then set name descending", byYearThenName, false, all,
         Names({"pacmanf", "pacman", "galagao", "galaga", "xevious", "gallag"})},
        {"grouped by year: groups at their parent's place, parent first, clones by title", byYearDown, true, all,
         Names({"xevious", "galaga", "galagao", "gallag", "pacman", "pacmanf"})},
        {"grouped without the parent: the group at its first shown game", byYearDown, true, {1, 2, 4, 5},
         Names({"galagao", "gallag", "xevious", "pacmanf"})},
    };
    // In the last row galaga is hidden, so its group stands where its first sorted game does. By
    // year descending that is gallag from 1982, ahead of xevious by title. Inside the group the
    // clones then follow by title, which puts galagao before gallag although it is older.
    for (const Case &c : cases)
        EXPECT_EQ(SetNames(*list, ArrangeVisibleGames(c.visible, *list, c.sort, c.grouped, options, false)),
                  c.expected)
            << c.what;
}

TEST(GamesListSorting, HeaderClicks)
{
    struct Step { int column; bool ctrl; int primary; SortDirection direction; int secondary; };
    // The steps build on each other. A repeated Ctrl-click on column 8 only turns its direction
    // and leaves column 1 as second key, instead of making 8 its own second key. Column 99 does
    // not exist, and the click leaves the state as it was.
    const Step steps[] = {
        {0, false, 0, SortDirection::Descending, -1},   // the sorted column turns round
        {1, false, 1, SortDirection::Ascending, -1},    // another column starts ascending
        {8, true, 8, SortDirection::Ascending, 1},      // Ctrl: the column before becomes the second key
        {8, true, 8, SortDirection::Descending, 1},
        {2, false, 2, SortDirection::Ascending, -1},    // a plain click drops the second key
        {99, false, 2, SortDirection::Ascending, -1},
    };
    GamesListSortState sort;
    for (const Step &s : steps) {
        sort.ColumnClicked(s.column, s.ctrl);
        EXPECT_EQ(sort.Primary.Column, s.primary) << s.column;
        EXPECT_EQ(sort.Primary.Direction, s.direction) << s.column;
        EXPECT_EQ(sort.Secondary ? sort.Secondary->Column : -1, s.secondary) << s.column;
    }
}

TEST(GamesListSelection, RandomGameReachesEveryOtherGame)
{
    // The fixed seed makes the 400 draws the same on every run, so whether all three other games
    // turn up does not vary.
    QRandomGenerator random(7);
    const std::vector<int> order = {40, 3, 17, 8};
    std::set<int> drawn;
    for (int i = 0; i < 400; ++i) {
        const int pick = PickRandomGame(order, 17, random);
        ASSERT_NE(pick, 17) << "never the current game";
        drawn.insert(pick);
    }
    EXPECT_EQ(drawn, (std::set<int>{40, 3, 8}));
    // With no other game to draw, the current one is returned; drawing until the result differs
    // would never end.
    EXPECT_EQ(PickRandomGame({17}, 17, random), 17) << "a one-game list returns at once";
    EXPECT_EQ(PickRandomGame({}, -1, random), -1);
}

// The grouped view draws a clone one state picture further right than its parent, unless
// "Disable Clone Indent (grouped)" is checked; the flat view never indents.
TEST(GamesListModel, GroupedClonesStandInUnlessTheIndentIsOff)
{
    auto list = Arcade1984();
    for (TEasyGameInfo &item : list->Items)
        item.ShownIconType = item.CloneOf.isEmpty() ? 0 : 1;   // available parents and clones: their icons show
    GamesListModel model;
    model.SetGames(list);
    // Each game gets the same pure red square, so the place where an icon was painted can be found
    // by its colour.
    model.SetIconProvider([](int) {
        QPixmap red(16, 16);
        red.fill(Qt::red);
        return QIcon(red);
    });
    GamesDetailsView view;
    view.SetGamesModel(&model);
    view.resize(700, 400);
    view.show();
    // Processes waiting layout and paint events, pictures the viewport and walks along the middle
    // of the item's first cell to the first red pixel. visualRect uses viewport coordinates, which
    // is why the viewport is grabbed and not the whole view. Returns -1 when no red is found.
    auto iconLeft = [&view, &model](int item) {
        QApplication::processEvents();
        const QImage shot = view.viewport()->grab().toImage();
        const QRect r = view.visualRect(model.IndexOfItem(item, 0));
        for (int x = r.left(); x <= r.right(); ++x)
            if (shot.pixelColor(x, r.center().y()) == QColor(Qt::red))
                return x;
        return -1;
    };
    const struct {
        bool grouped;
        bool disable;
        int indent;
    } cases[] = {{true, false, 16}, {true, true, 0}, {false, false, 0}};
    for (const auto &c : cases) {
        // Starts from the model's present options, so only the view mode and the indent change.
        GamesListDisplayOptions options = model.DisplayOptions();
        options.ViewMode = c.grouped ? GamesViewMode::Grouped : GamesViewMode::Details;
        options.DisableCloneIndent = c.disable;
        model.SetGrouped(c.grouped);
        model.SetDisplayOptions(options);
        // Called last, when the model already has its new form and options.
        view.ApplyGroupedForm();
        const int parent = iconLeft(0), clone = iconLeft(1);
        // If neither icon were painted, both positions would be -1 and their difference 0, which
        // would pass for the two cases without an indent.
        ASSERT_GE(parent, 0);
        EXPECT_EQ(clone - parent, c.indent) << "grouped " << c.grouped << ", indent disabled " << c.disable;
    }
}
