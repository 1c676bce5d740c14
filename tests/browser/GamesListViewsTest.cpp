/*
 * Checks the decisions behind the games list without opening a window: what a change of view mode
 * entails, where a thumbnail is drawn, which item gets selected again, what the status bar says
 * and when a refresh runs. The view and selection functions are tested by plain input and output.
 * The refresher is driven through callbacks that count their calls, so the tests see how often it
 * loads and filters. Its requests can arrive during a pass or while other work is going on, and
 * are then merged or held back.
 */
#include "browser/GamesListSelection.h"
#include "browser/GamesListViewModes.h"

#include <gtest/gtest.h>

TEST(ViewModes, SwitchPlans)
{
    struct Case { int from, to; bool changed, reload, leavingThumbs, refreshSelection; };
    // A reload is expected when the mode changes and Grouped is on either side. The selection is
    // refreshed on leaving Thumbnails only if no reload happens. The last row asks for mode 6,
    // which is refused and leaves the plan empty.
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
    // The flag grants a second caption line in mode 0 but not in modes 3 and 4.
    EXPECT_EQ(CaptionLinesFor(3, true), 1);
    EXPECT_EQ(CaptionLinesFor(4, true), 1);
    EXPECT_EQ(CaptionLinesFor(0, true), 2);
    EXPECT_EQ(CaptionLinesFor(1, false), 1);

    // Portrait taller than the cell: drawn from the top; landscape wider than the cell: from the left.
    ThumbnailOffset o = ThumbnailOffsetFor(100, 300, 160, 160, 160, 160);
    // The narrow side is centred, (160 - 100) / 2 = 30. The tall side would give (160 - 300) / 2 =
    // -70 and is held at 0.
    EXPECT_EQ(o.X, 30);
    EXPECT_EQ(o.Y, 0);
    o = ThumbnailOffsetFor(300, 100, 160, 160, 160, 160);
    EXPECT_EQ(o.X, 0);
    EXPECT_EQ(o.Y, 30);
    // An image that fits both ways is centred on both axes: 30 across and (160 - 60) / 2 = 50
    // down.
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
    // Four of the five items end up with the set name pacman and differ in system, software list
    // or kind, so a lookup by name alone would pick the wrong one.
    std::vector<TEasyGameInfo> items = {Arcade("galaxian", 1), Arcade("pacman", 1), Arcade("pacman", 5),
                                        Arcade("pacman", 1, 0, "nes")};
    TEasyGameInfo console;
    console.SetName = "pacman";
    console.GameKind = 1;
    console.ConsoleSystem = 12;
    console.MediaKind = 1;
    items.push_back(console);
    // The order lists indexes into items, as the view shows them. The result is such an index too,
    // not a position in the order: {3, 0} below gives 3, although that item stands first.
    const std::vector<int> order = {0, 1, 2, 3, 4};

    EXPECT_EQ(FindGameItem(order, items, GameIdentityOf(items[2]), false), 2) << "HBMAME's pacman, not MAME's";
    EXPECT_EQ(FindGameItem(order, items, GameIdentityOf(items[3]), false), 3) << "the software-list game";
    EXPECT_EQ(FindGameItem(order, items, GameIdentityOf(items[4]), false), 4) << "the console game";
    EXPECT_EQ(FindGameItem({0, 3, 4}, items, GameIdentityOf(items[1]), false), -1) << "filtered out";
    EXPECT_EQ(FindGameItem({3, 0}, items, GameIdentityOf(items[1]), true), 3) << "fallback: the first visible";
    // The fallback has nothing to offer when no item is visible, so -1 comes back even with it
    // switched on.
    EXPECT_EQ(FindGameItem({}, items, GameIdentityOf(items[1]), true), -1);
    // Only the name is filled in and the other parts keep their defaults, so the first pacman in
    // the order wins.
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
    // A BIOS name equal to the set's own name adds no tag, and empty fields leave no brackets
    // behind.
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
        // Each row gets its own refresher, so a filter held back in a busy row cannot run in the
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
    int reloads = 0, filters = 0, depth = 0, maxDepth = 0;
    r.Reload = [&] { ++reloads; };
    r.ApplyFilters = [&] {
        ++filters;
        maxDepth = std::max(maxDepth, ++depth);
        // Only the first pass makes requests; without this condition each pass would ask for
        // another and the refresh would never end.
        if (filters == 1) {
            r.RefreshGamesList(false);
            r.RefreshGamesList(true);
        }
        --depth;
    };
    r.RefreshGamesList(false);
    EXPECT_EQ(maxDepth, 1) << "a pass never starts inside another";
    // The two requests made inside the pass merge into one further pass, which reloads because one
    // of them asked for it.
    EXPECT_EQ(filters, 2);
    EXPECT_EQ(reloads, 1);

    // A filter held back while busy runs when the work ends.
    bool busy = true;
    GamesListRefresher held;
    int heldFilters = 0;
    held.ApplyFilters = [&] { ++heldFilters; };
    held.IsBusy = [&] { return busy; };
    held.RefreshGamesList(false);
    EXPECT_EQ(heldFilters, 0);
    // The work is marked as finished before BusyEnded is called, so IsBusy already answers false
    // when the held filter runs.
    busy = false;
    held.BusyEnded();
    EXPECT_EQ(heldFilters, 1);
    // The held request was used up by the first call, so a second one filters nothing.
    held.BusyEnded();
    EXPECT_EQ(heldFilters, 1);
}
