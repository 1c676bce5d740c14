#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "appearance/TEditEx.h"
#include "appearance/TSpeedButtonEx.h"
#include "catalogue/GameFilters.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/uMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/TestFiles.h"

#include <functional>

namespace {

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
    data.Items[4].BiosName = QStringLiteral("neogeo");
    TEasyGameInfo softlist = Arcade("smb", 0);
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
    TGroupInfo first;
    first.First = 0;
    first.Count = 3;
    TGroupInfo second;
    second.First = 3;
    second.Count = 1;
    data.Groups = {first, second};
    return data;
}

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
    const SharedLines nes = SharedLines::FromLines({"nes"});
    const SharedLines snes = SharedLines::FromLines({"snes"});
    struct Case {
        const char *name;
        std::function<void(GamesFilterSettings &, GameFilterState &)> set;
        bool grouped;
        MachinesPanelFilter panel;
        QStringList shown;
    };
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
        GamesFilterSettings filters;
        GameFilterState state;
        if (c.set)
            c.set(filters, state);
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
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    const GamesListData data = SmallFilterList();
    GamesFilterSettings filters;
    filters.SetMiscellaneousValue("OnlyNeoGeoMVS", 1);
    EXPECT_TRUE(FiltersNeedMulticartLists(filters));
    // Without the multi-slot file the filter hides nothing.
    EXPECT_EQ(FilterGamesList(data, filters, GameFilterState(), false).size(), data.Items.size());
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
    EXPECT_EQ(Names(*main.Games, main.FilterGames()), QStringList({"galaxian", "pacman", "smb", "console"}));
    ASSERT_NE(main.GameFiltersUi, nullptr);
    main.GameFiltersUi->FormArcadeFiltersExtra->ControlTypeKey = QStringLiteral("joy");
    EXPECT_EQ(Names(*main.Games, main.FilterGames()), QStringList({"console"})) << "no arcade game has joystick controls";
}

TEST(MainFilters, SearchTextStaysAppliedWithTheToolBarFilters)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    TFormMain main;
    main.StartupInProgress = false;
    main.Games = std::make_shared<GamesListData>(SmallFilterList());
    for (TEasyGameInfo &game : main.Games->Items)
        game.Title = game.SetName;   // the search looks in the titles
    ASSERT_NE(main.GameFiltersUi, nullptr);
    main.GameFiltersUi->FilterTextBarIncludeToolBarFilters->setChecked(false);
    main.GameFiltersUi->FilterGameTitle_ToolBar->setText(QStringLiteral("galax"));
    // A later filter change (the systems window, Favorites, a tool-bar button) keeps the search.
    EXPECT_EQ(Names(*main.Games, main.FilterGames()), QStringList({"galaxian", "galaxiana", "galaxianm"}));
    main.State.Settings.Main.HaveMiss = 1;
    EXPECT_EQ(Names(*main.Games, main.FilterGames()), QStringList({"galaxian", "galaxiana"}))
        << "and the tool-bar filters apply together with it";
    main.GameFiltersUi->ButtonFilterTitleReset_ToolBar->Click();
    EXPECT_TRUE(main.GameFiltersUi->FilterGameTitle_ToolBar->text().isEmpty()) << "the reset button clears the search";
    EXPECT_EQ(main.FilterGames().size(), 5u) << "the tool-bar filters stay";
}
