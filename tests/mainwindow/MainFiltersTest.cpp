/*
 * Checks which games of a list stay visible under the tool-bar filters, the machines panel, a
 * title or controls search and a CPU pass. One seven-item table feeds the tests, and a filter pass
 * answers with indexes into its items, which are turned back into set names for comparison. The
 * first two tests call the filter function with settings built by hand, the third goes through the
 * main window's own settings, and the last drives the real widgets and reads the order held by the
 * list model. Expected names follow from the table's positions, icon types and availability, so a
 * change to the table touches the expectations of every test.
 */
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "appearance/TEditEx.h"
#include "appearance/TSpeedButtonEx.h"
#include "catalogue/GameFilters.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/uMain.h"
#include "ui/gameslist/GamesListModel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/TestFiles.h"

#include <functional>

namespace {

// Builds an arcade entry that counts as available unless told otherwise. Among the icon types used
// below, 1 and 5 pass the clone filter while 0 and 4 do not, and availability 2 makes a game
// missing.
TEasyGameInfo Arcade(const char *name, int iconType, int availability = 0)
{
    TEasyGameInfo game;
    game.GameKind = 0;
    game.IconType = iconType;
    game.ArcadeSystem = ArcadeSystemMame;
    game.Availability = quint8(availability);
    game.SetName = QString::fromLatin1(name);
    game.DriverName = QStringLiteral("galaxian.cpp");
    game.DriverStatus = 0;
    return game;
}

// Two groups (a parent with two clones, a parent alone), a missing game, a MAME software-list
// game and a console game, in list order.
GamesListData SmallFilterList()
{
    GamesListData data;
    data.Items.push_back(Arcade("galaxian", 0));
    data.Items.push_back(Arcade("galaxiana", 1));
    data.Items.push_back(Arcade("galaxianm", 5, 2));
    data.Items.push_back(Arcade("pacman", 0));
    data.Items.push_back(Arcade("mslug", 4, 2));
    // Addressed by position, so mslug must stay the fifth entry. The BIOS name is what the family
    // key "neogeo" and the multi-slot filter match it by.
    data.Items[4].BiosName = QStringLiteral("neogeo");
    TEasyGameInfo softlist = Arcade("smb", 0);
    // The machine flag and list name set this entry apart from the plain arcade games: it goes
    // when software-list games are switched off, and the machines panel finds it through "nes".
    softlist.MachineFlag = 1;
    softlist.SoftwareList = QStringLiteral("nes");
    data.Items.push_back(softlist);
    TEasyGameInfo console;
    console.GameKind = 1;
    console.IconType = GameIconTypes::SoftwareParent;
    console.ArcadeSystem = ArcadeSystemNone;
    console.ConsoleSystem = 1;
    console.SetName = QStringLiteral("console");
    data.Items.push_back(console);
    // The groups cover items 0 to 2 and item 3. Items 4 to 6 belong to no group, so a grouped pass
    // has to handle them separately: the console game still shows there.
    TGroupInfo first;
    first.First = 0;
    first.Count = 3;
    TGroupInfo second;
    second.First = 3;
    second.Count = 1;
    data.Groups = {first, second};
    return data;
}

// Keeps the order of the indexes, so a comparison also checks the order of the pass. Each index
// must be valid for the same data the pass ran on.
QStringList Names(const GamesListData &data, const std::vector<int> &visible)
{
    QStringList names;
    for (int i : visible)
        names << data.Items[size_t(i)].SetName;
    return names;
}

}   // namespace

TEST(MainFilters, FilterGamesListOnASmallTable)
{
    const GamesListData data = SmallFilterList();
    // Both line lists must outlive the cases, because the panel filter in a case holds only a
    // pointer to them.
    const SharedLines nes = SharedLines::FromLines({"nes"});
    const SharedLines snes = SharedLines::FromLines({"snes"});
    struct Case {
        const char *name;
        std::function<void(GamesFilterSettings &, GameFilterState &)> set;
        bool grouped;
        MachinesPanelFilter panel;
        QStringList shown;
    };
    // In the grouped clone case items 1 and 2 pass, so parent 0 is put before them although it is
    // no clone itself; the group of pacman has no visible clone, so its parent stays out. The flat
    // pass with the same setting gives the two clones without that parent.
    const QList<Case> cases = {
        {"no filter", {}, false, {}, {"galaxian", "galaxiana", "galaxianm", "pacman", "mslug", "smb", "console"}},
        {"clones, flat (console games have no parent/clone)", [](auto &, auto &s) { s.ParentCloneFilter = 2; }, false, {},
         {"galaxiana", "galaxianm", "console"}},
        {"clones, grouped: the parent heads its visible clones",
         [](auto &, auto &s) { s.ParentCloneFilter = 2; }, true, {}, {"galaxian", "galaxiana", "galaxianm", "console"}},
        {"missing hides available and console games", [](auto &, auto &s) { s.HaveMissFilter = 2; }, false, {},
         {"galaxianm", "mslug"}},
        {"family key", [](auto &, auto &s) { s.ListFilterKey = QStringLiteral("neogeo"); }, false, {}, {"mslug", "console"}},
        {"software-list games off", [](auto &f, auto &) { f.MAMESoftwareListGames = 0; }, false, {},
         {"galaxian", "galaxiana", "galaxianm", "pacman", "mslug", "console"}},
        {"machines panel without a chosen machine shows nothing", {}, false, {true, nullptr}, {}},
        {"machines panel shows the machine's software", {}, false, {true, &nes}, {"smb"}},
        {"machines panel, other machine", {}, false, {true, &snes}, {}},
    };
    for (const Case &c : cases) {
        // Fresh settings and state for each case keep one case's filter from leaking into the
        // next.
        GamesFilterSettings filters;
        GameFilterState state;
        // A case without a setter holds an empty std::function, and calling that would throw.
        if (c.set)
            c.set(filters, state);
        // Joined into one string, a mismatch prints as readable text; a case that shows nothing
        // compares as an empty string.
        EXPECT_EQ(Names(data, FilterGamesList(data, filters, state, c.grouped, c.panel)).join(' ').toStdString(),
                  c.shown.join(' ').toStdString())
            << c.name;
    }
    GamesFilterSettings filters;
    EXPECT_TRUE(FilterGamesList(GamesListData(), filters, GameFilterState(), false).empty());
}

TEST(MainFilters, NeoGeoMultiSlotListIsLoadedForThePass)
{
    QTemporaryDir dir;
    // Declared after the temporary folder, so the scope ends before the folder is deleted. The
    // path needs its closing slash.
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    const GamesListData data = SmallFilterList();
    GamesFilterSettings filters;
    filters.SetMiscellaneousValue("OnlyNeoGeoMVS", 1);
    EXPECT_TRUE(FiltersNeedMulticartLists(filters));
    // Without the multi-slot file the filter hides nothing.
    EXPECT_EQ(FilterGamesList(data, filters, GameFilterState(), false).size(), data.Items.size());
    // Written between two passes with the same settings, so the second pass must look for the file
    // again and not rely on having missed it before. The list names only kof98: mslug, with its
    // Neo-Geo BIOS, falls out, while pacman has no such BIOS and is not judged by the list.
    WriteFile(GetMulticartIniFile(ArcadeSystemMame, QStringLiteral("neogeo"), true), "kof98=1\r\n");
    const QStringList shown = Names(data, FilterGamesList(data, filters, GameFilterState(), false));
    EXPECT_FALSE(shown.contains("mslug")) << "a Neo-Geo game outside the list is hidden";
    EXPECT_TRUE(shown.contains("pacman"));
}

TEST(MainFilters, WindowPassReadsTheMainSettings)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    TFormMain main;
    main.Games = std::make_shared<GamesListData>(SmallFilterList());
    EXPECT_EQ(main.FilterGames().size(), main.Games->Items.size());
    main.State.Settings.Main.ParentClone = 1;
    main.State.Settings.Main.HaveMiss = 1;
    // The two settings combine: parents only drops galaxiana and galaxianm, available only drops
    // galaxianm and mslug, which leaves four of the seven.
    EXPECT_EQ(Names(*main.Games, main.FilterGames()), QStringList({"galaxian", "pacman", "smb", "console"}));
    ASSERT_NE(main.GameFiltersUi, nullptr);
    main.GameFiltersUi->FormArcadeFiltersExtra->ControlTypeKey = QStringLiteral("joy");
    EXPECT_EQ(Names(*main.Games, main.FilterGames()), QStringList({"console"})) << "no arcade game has joystick controls";
}

// A search, a controls search or a CPU pass is a view of the list that lasts until the next
// normal pass: a filter change shows the filtered list again, the search text staying in its box
// to be applied again. The search runs on Enter or the apply button, never while the text is
// typed; "Include Tool Bar Filters" says whether the tool-bar filters join it.
TEST(MainFilters, SearchAndCpuPassesLastUntilTheNextFilterPass)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    TFormMain main;
    main.StartupInProgress = false;
    // Filled in through a pointer to non-const data before the window and the model get it, since
    // both then share this one object.
    auto games = std::make_shared<GamesListData>(SmallFilterList());
    for (TEasyGameInfo &game : games->Items)
        game.Title = game.SetName;   // the search looks in the titles
    games->Items[3].MainCpu = QStringLiteral("Zilog Z80");   // pacman
    games->Items[3].Favorite = 1;
    games->Items[4].MainCpu = QStringLiteral("Motorola MC68000");   // mslug, missing
    main.Games = games;
    // The model must hold the same list as the window: the helper below takes indexes from the
    // model and looks them up in the window's games.
    main.GamesModel->SetGames(games);
    ASSERT_NE(main.GameFiltersUi, nullptr);
    TMainFilters &f = *main.GameFiltersUi;
    MainIniSettings &m = main.State.Settings.Main;
    main.resize(900, 600);
    main.show();   // the CPU pass runs with its panel on screen
    // Sorted, so the expected strings below are alphabetical and say nothing about list order.
    auto shown = [&main] {
        QStringList names = Names(*main.Games, main.GamesModel->VisibleOrder());
        names.sort();
        return names.join(' ').toStdString();
    };
    // Sends real key events after emptying the box, so whatever reacts to typing gets its chance
    // to run. Setting the text directly would not test that.
    auto type = [&f](const char *text) {
        f.FilterGameTitle_ToolBar->clear();
        QTest::keyClicks(f.FilterGameTitle_ToolBar, QString::fromLatin1(text));
    };
    // A filter pass delayed until typing pauses would show up here as a running timer. The search
    // goes through all levels of child objects.
    auto activeTimers = [&f] {
        int active = 0;
        for (const QTimer *timer : f.findChildren<QTimer *>())
            active += timer->isActive() ? 1 : 0;
        return active;
    };
    // "Available" shows everything but the missing galaxianm and mslug.
    const char *const available = "console galaxian galaxiana pacman smb";

    // One round of the loop: search, compare with found, run a normal pass, compare with after,
    // then look at the text box.
    struct Row {
        const char *name;
        bool include;                  // "Include Tool Bar Filters"
        std::function<void()> search;  // the search or CPU pass
        const char *found;
        std::function<void()> then;    // a normal filter pass
        const char *after;
        const char *box;               // the search text left in its box
    };
    const Row rows[] = {
        {"Enter, the tool-bar filters included", true,
         [&] { type("GALAX"); QTest::keyClick(f.FilterGameTitle_ToolBar, Qt::Key_Return); },
         "galaxian galaxiana",
         [&] { f.PopupGameFilterParentClone->actions()[1]->trigger(); },   // "Parent"
         "console galaxian pacman smb", "GALAX"},
        {"the apply button, the tool-bar filters left out", false,
         [&] { type("galax"); f.ButtonFilterTitleApply_ToolBar->Click(); },
         "galaxian galaxiana galaxianm",
         [&] { f.PopupGameFilterHaveMiss->actions()[0]->trigger(); },   // "List All"
         "console galaxian galaxiana galaxianm mslug pacman smb", "galax"},
        {"Enter on the keypad, then the favourites button", false,
         [&] { type("galax"); QTest::keyClick(f.FilterGameTitle_ToolBar, Qt::Key_Enter); },
         "galaxian galaxiana galaxianm",
         [&] { f.ButtonGameFilterFavorites->Click(); },
         "pacman", "galax"},
        {"a search in the favourites view, then the favourites button up", false,
         [&] { f.ToggleFavoritesFilter(); type("a"); f.ButtonFilterTitleApply_ToolBar->Click(); },
         "galaxian galaxiana galaxianm pacman",   // favourite or not: the search looks past the view
         [&] { f.ButtonGameFilterFavorites->Click(); },
         available, "a"},
        {"the reset button", true,
         [&] { type("pac"); f.ButtonFilterTitleApply_ToolBar->Click(); },
         "pacman",
         [&] { f.ButtonFilterTitleReset_ToolBar->Click(); },
         available, ""},
        {"a controls search (no controls file: no include item)", true,
         [&] { f.ApplyControlsSearch(QStringLiteral("none")); },
         "galaxian galaxiana galaxianm mslug pacman",
         [&] { f.PopupGameFilterParentClone->actions()[2]->trigger(); },   // "Clone"
         "console galaxiana", "none"},
        {"a controls search from its menu, with the tool-bar filters: the Neo-Geo slot filter among them", true,
         [&] {
             // Both files must exist before the menu is built and the search runs. They stay for
             // the later rows, so the row that expects no controls file has to come before this
             // one.
             WriteFile(GetControlTypeIniFile(ArcadeSystemMame), "none=No Controls\r\njoy=Joystick\r\n");
             WriteFile(GetMulticartIniFile(ArcadeSystemMame, QStringLiteral("neogeo"), true), "kof98=1\r\n");
             f.BuildControlsFilterMenu();
             main.State.Settings.Filters.SetMiscellaneousValue("OnlyNeoGeoMVS", 1);
             // With missing games shown, availability no longer hides mslug, so its absence from
             // the result can only come from the slot filter. The missing galaxianm appears for
             // the same reason.
             m.HaveMiss = 0;
             const QList<QAction *> items = f.PopupSearchBarControlsFilter->actions();
             // The size is asserted before the entries are indexed. A failure here leaves only
             // this lambda, and the loop goes on with the row's comparisons.
             ASSERT_EQ(items.size(), 4);
             ASSERT_TRUE(items[0]->isChecked()) << "\"Include Tool Bar Filters\" as kept";
             items[2]->trigger();
         },
         "galaxian galaxiana galaxianm pacman",   // mslug is no MVS cartridge
         [&] { f.PopupGameFilterParentClone->actions()[1]->trigger(); },
         "console galaxian pacman smb", "none"},
        {"the CPU pass, which shows what the tool-bar filters hide", true,
         [&] { f.ShowCPUFilterPanel(); f.FilterCPU->setText(QStringLiteral("68000")); f.ButtonFilterCPUApply->Click(); },
         "mslug",
         [&] { f.PopupGameFilterParentClone->actions()[2]->trigger(); },
         "console galaxiana", "galax"},
    };
    for (const Row &row : rows) {
        // The call flips the view, so it may run only while the favourites are on, as the row
        // ending with the favourites button leaves them.
        if (m.ArcadeGames == QLatin1String("favorites"))
            f.ToggleFavoritesFilter();
        main.State.Settings.Filters.SetMiscellaneousValue("OnlyNeoGeoMVS", 0);
        m.HaveMiss = 1;
        m.ParentClone = 0;
        // The settings above are written directly, so a refresh is needed to bring the list back
        // to the common starting point.
        main.RefreshGamesList(false);
        ASSERT_EQ(shown(), available) << row.name;
        // Triggering flips the check mark, hence the comparison first. Going through the action
        // instead of the setting lets the next line prove that the choice is stored.
        if (f.FilterTextBarIncludeToolBarFilters->isChecked() != row.include)
            f.FilterTextBarIncludeToolBarFilters->trigger();
        EXPECT_EQ(m.SearchBarFilterIncludeFilters, row.include ? 1 : 0) << row.name << ": the choice is kept";
        // Leaves "galax" in the box for every row, which is why the CPU row, which types no title,
        // still expects it at the end.
        type("galax");
        EXPECT_EQ(shown(), available) << row.name << ": typing alone filters nothing";
        EXPECT_EQ(activeTimers(), 0) << row.name << ": nor waits to";
        row.search();
        // In the first row "GALAX" matches three titles regardless of case, and the included
        // availability filter removes galaxianm, leaving two. The second row leaves that filter
        // out and gets all three.
        EXPECT_EQ(shown(), row.found) << row.name;
        row.then();
        EXPECT_EQ(shown(), row.after) << row.name << ": the normal pass takes the place of the search";
        EXPECT_EQ(f.FilterGameTitle_ToolBar->text(), row.box) << row.name;
        f.PanelFilterCPU->hide();
    }

    // The include choice comes back from the settings with the search bar's other settings.
    m.SearchBarFilterIncludeFilters = 0;
    f.SyncFromSettings();
    EXPECT_FALSE(f.FilterTextBarIncludeToolBarFilters->isChecked());
    m.SearchBarFilterIncludeFilters = 1;
    f.SyncFromSettings();
    EXPECT_TRUE(f.FilterTextBarIncludeToolBarFilters->isChecked());
    main.hide();
}
