/*
 * Checks the filters that decide which games a list shows, first as predicates on one game, then
 * as passes that return the indices of the matching items in list order. Most tests are tables: a
 * row edits a plain game and the settings or state in a Fixture, asks for a context and compares a
 * single yes or no. The later tests cover the search bar, which deliberately ignores part of the
 * filter state, the grouped result with its parents, the processor filter and the machines panel.
 */
#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/TextHelpers.h"
#include "catalogue/GameFilters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives a plain arcade game that rows then edit. Its set and driver names belong to no hardware
// family tested here, and Availability stays 0, so a missing game needs its icon, its Availability
// or both changed by the caller.
TEasyGameInfo Arcade(int iconType = 0, int system = ArcadeSystemMame)
{
    TEasyGameInfo game;
    game.GameKind = 0;
    game.IconType = iconType;
    game.ArcadeSystem = quint8(system);
    game.Availability = 0;
    game.SetName = QStringLiteral("game");
    game.DriverName = QStringLiteral("driver.cpp");
    return game;
}

// Marks the game as the other GameKind and puts the system number in ConsoleSystem, with
// ArcadeSystem set to none, so the console filters decide about it. Names and title stay empty.
TEasyGameInfo Console(int system)
{
    TEasyGameInfo game;
    game.GameKind = 1;
    game.IconType = GameIconTypes::SoftwareParent;
    game.ArcadeSystem = ArcadeSystemNone;
    game.ConsoleSystem = quint8(system);
    return game;
}

// Holds the settings and state of one test case. Tests change the fields and then call Context()
// again for each check; rows build a new Fixture so nothing carries over from the row before.
struct Fixture {
    GamesFilterSettings filters;
    GameFilterState state;
    GameFilterContext Context() const { return GameFilterContext(filters, state); }
    void SetMisc(const char *key, int value) { filters.SetMiscellaneousValue(key, value); }
};

TEST(GameFiltersTest, ArcadeBaseFilterByIconType)
{
    // parentClone: 1 parents, 2 clones; haveMiss: 1 available, 2 missing.
    struct Row {
        int icon, parentClone, haveMiss;
        bool hideBios, hideDevices, shown;
    };
    // Availability is 0 in all these games, so the have/miss answers come from the icon alone:
    // icon 4 is hidden under haveMiss 1 and shown under 2. Parents and clones work the same way:
    // with parentClone 2, icon 0 is hidden and icon 1 shown. Icons 44 and -1 are shown although
    // filters are set, so an icon outside the handled ones must not be dropped.
    const Row rows[] = {
        {0, 0, 0, false, false, true},    {0, 2, 0, false, false, false}, {0, 0, 2, false, false, false},
        {0, 1, 1, false, false, true},    {1, 1, 0, false, false, false}, {1, 2, 0, false, false, true},
        {1, 0, 2, false, false, false},   {2, 0, 0, true, false, false},  {2, 2, 0, false, false, false},
        {2, 1, 0, false, false, true},    {3, 0, 0, false, true, false},  {25, 0, 0, false, false, true},
        {4, 0, 1, false, false, false},   {4, 0, 2, false, false, true},  {4, 2, 0, false, false, false},
        {5, 1, 0, false, false, false},   {6, 0, 0, true, false, false},  {7, 0, 2, false, false, true},
        {29, 0, 1, false, false, false},  {43, 0, 2, false, false, true}, {44, 2, 2, true, true, true},
        {47, 1, 1, false, false, true},   {-1, 2, 1, false, false, true},
    };
    for (const Row &row : rows) {
        Fixture f;
        f.state.ParentCloneFilter = row.parentClone;
        f.state.HaveMissFilter = row.haveMiss;
        f.SetMisc("HideBiosSets", row.hideBios);
        f.SetMisc("HideDeviceSets", row.hideDevices);
        EXPECT_EQ(ArcadeBaseFilter(Arcade(row.icon), f.Context()), row.shown)
            << "icon " << row.icon << " P/C " << row.parentClone << " H/M " << row.haveMiss;
    }
}

TEST(GameFiltersTest, SystemsFiltersAndQuickFilter)
{
    Fixture f;
    // Starting from all systems hidden makes the single entry set next the only reason for a game
    // to pass.
    f.filters.ArcadeSystemShown.fill(0);
    f.filters.ArcadeSystemShown[ArcadeSystemDemul] = 1;
    TEasyGameInfo mame = Arcade(0, ArcadeSystemMame), machine = mame, demul = Arcade(0, ArcadeSystemDemul);
    machine.MachineFlag = 1;
    EXPECT_FALSE(ArcadeBaseFilter(mame, f.Context()));
    EXPECT_TRUE(ArcadeBaseFilter(machine, f.Context()));   // machines ignore the arcade systems filter
    EXPECT_TRUE(ArcadeBaseFilter(demul, f.Context()));

    // Once enabled, the quick filter replaces the shown list instead of narrowing it: the MAME
    // game, hidden a moment ago, passes, and the Demul game fails although its shown entry is
    // still 1.
    f.state.SystemQuickFilterEnabled = true;
    f.filters.ArcadeQuick[ArcadeSystemMame] = 1;
    EXPECT_TRUE(ArcadeBaseFilter(mame, f.Context()));
    EXPECT_TRUE(ArcadeBaseFilter(machine, f.Context()));
    EXPECT_FALSE(ArcadeBaseFilter(demul, f.Context()));
    f.filters.ArcadeQuick[ArcadeSystemMame] = 0;
    EXPECT_FALSE(ArcadeBaseFilter(machine, f.Context()));   // the quick filter holds machines back too

    Fixture c;
    c.filters.ConsoleSystemShown.fill(0);
    c.filters.ConsoleSystemShown[39] = 1;
    EXPECT_TRUE(ConsoleBaseFilter(Console(39), c.Context()));
    EXPECT_FALSE(ConsoleBaseFilter(Console(1), c.Context()));
    // No entry was set for system 250, and the answer has to be a plain false for such a high
    // number as well.
    EXPECT_FALSE(ConsoleBaseFilter(Console(250), c.Context()));
    // The same replacement holds for consoles: system 1 passes through ConsoleQuick alone, while
    // 39 fails despite its shown entry.
    c.state.SystemQuickFilterEnabled = true;
    c.filters.ConsoleQuick[1] = 1;
    EXPECT_TRUE(ConsoleBaseFilter(Console(1), c.Context()));
    EXPECT_FALSE(ConsoleBaseFilter(Console(39), c.Context()));
}

TEST(GameFiltersTest, HaveMissByAvailabilityAndKind)
{
    // Columns: console shown, arcade (available parent icon) shown for Availability 0, 1, 2, 3.
    struct Row {
        int haveMiss;
        bool console;
        std::array<bool, 4> arcade;
    };
    // The arcade game keeps an available parent icon while its Availability changes. Mode 1 goes
    // by the icon, so all four values pass; mode 2 rejects them all for the same reason. Modes 3,
    // 4 and 5 do read Availability: 3 takes only 1, 4 takes 0 and 1, 5 takes 1 and 2.
    const Row rows[] = {
        {0, true, {true, true, true, true}},    {1, true, {true, true, true, true}},
        {2, false, {false, false, false, false}}, {3, false, {false, true, false, false}},
        {4, true, {true, true, false, false}},  {5, false, {false, true, true, false}},
    };
    for (const Row &row : rows) {
        Fixture f;
        f.state.HaveMissFilter = row.haveMiss;
        EXPECT_EQ(GameMatchesFilters(Console(1), f.Context()), row.console) << row.haveMiss;
        for (int availability = 0; availability < 4; ++availability) {
            TEasyGameInfo game = Arcade(0);
            game.Availability = quint8(availability);
            EXPECT_EQ(GameMatchesFilters(game, f.Context()), row.arcade[size_t(availability)])
                << "have/miss " << row.haveMiss << " availability " << availability;
        }
    }
    // "Missing" shows a not-available set whose availability says so.
    Fixture f;
    // Here icon and Availability agree that the set is missing. The table above shows that
    // Availability 2 under an available icon is not enough for mode 2.
    f.state.HaveMissFilter = 2;
    TEasyGameInfo missing = Arcade(GameIconTypes::MameParentNA);
    missing.Availability = 2;
    EXPECT_TRUE(GameMatchesFilters(missing, f.Context()));
}

TEST(GameFiltersTest, DriverStatusNeverPassesUnknown)
{
    struct Row {
        quint8 status;
        std::array<bool, 5> byFilter;   // filters 0..4
    };
    // Filter 0 lets everything through, 1 takes status 0 or 1, and 2, 3 and 4 take exactly status
    // 0, 1 and 2. Status 255 therefore passes only when no status is asked for.
    const Row rows[] = {
        {0, {true, true, true, false, false}},
        {1, {true, true, false, true, false}},
        {2, {true, false, false, false, true}},
        {255, {true, false, false, false, false}},
    };
    for (const Row &row : rows)
        for (int filter = 0; filter < 5; ++filter)
            EXPECT_EQ(MatchDriverStatus(row.status, filter), row.byFilter[size_t(filter)])
                << int(row.status) << " filter " << filter;

    Fixture f;
    f.state.DriverStatusFilter = 2;
    f.state.DriverStatusCategory = 3;   // sound status, MAME-like systems only
    // All three games get the same passing sound status, so the Supermodel game can only be held
    // back by its system.
    TEasyGameInfo mame = Arcade(0), hbmame = Arcade(8, ArcadeSystemHbmame), model3 = Arcade(12, ArcadeSystemSupermodel);
    mame.SoundStatus = hbmame.SoundStatus = model3.SoundStatus = 0;
    // Filter 2 accepts only status 0, so this value would hide the game if the wrong category were
    // read.
    mame.DriverStatus = 2;   // not the category tested
    EXPECT_TRUE(GameMatchesFilters(mame, f.Context()));
    EXPECT_TRUE(GameMatchesFilters(hbmame, f.Context()));
    EXPECT_FALSE(GameMatchesFilters(model3, f.Context()));
}

TEST(GameFiltersTest, ListKeysAndMachineTypes)
{
    struct Row {
        const char *key;
        std::function<void(TEasyGameInfo &)> edit;
        std::function<void(GamesFilterSettings &)> settings;
        bool shown;
    };
    // A generic lambda, so the same no-op fits both the edit and the settings column.
    const auto none = [](auto &) {};
    // A set counts as a BIOS set when its BiosName equals its own SetName, which is why "neogeo"
    // on a set called "game" is hidden. An unknown key hides nothing. Mind the two similar fields:
    // SoftwareList names the list an item belongs to, while SoftwareLists holds the lists a
    // machine can use. The switches for machines with and without software lists go by the second,
    // so a flagged machine with an empty SoftwareLists survives the first switch and falls to the
    // second.
    const Row rows[] = {
        {"favorites", none, none, false},
        {"favorites", [](TEasyGameInfo &g) { g.Favorite = 1; g.DriverName = "cps1.cpp"; }, none, true},
        {"biossets", [](TEasyGameInfo &g) { g.BiosName = g.SetName; }, none, true},
        {"biossets", [](TEasyGameInfo &g) { g.BiosName = "neogeo"; }, none, false},
        {"devicesets", none, none, false},
        {"devicesets", [](TEasyGameInfo &g) { g.IconType = GameIconTypes::MameDevice; }, none, true},
        {"cps1", [](TEasyGameInfo &g) { g.DriverName = "cps1.cpp"; }, none, true},
        {"cps1", none, none, false},
        {"nosuchfamily", none, none, true},
        {"allgames", none, [](GamesFilterSettings &s) { s.ArcadeSystems = 0; }, false},
        {"allgames", [](TEasyGameInfo &g) { g.MachineFlag = 1; g.SoftwareList = "nes"; },
         [](GamesFilterSettings &s) { s.MAMESoftwareListGames = 0; }, false},
        {"allgames", [](TEasyGameInfo &g) { g.MachineFlag = 1; g.SoftwareLists = SharedLines::FromLines({"nes"}); },
         [](GamesFilterSettings &s) { s.MAMEMachinesWithSoftwareList = 0; }, false},
        {"allgames", [](TEasyGameInfo &g) { g.MachineFlag = 1; },
         [](GamesFilterSettings &s) { s.MAMEMachinesWithSoftwareList = 0; }, true},
        {"allgames", [](TEasyGameInfo &g) { g.MachineFlag = 1; },
         [](GamesFilterSettings &s) { s.MAMEMachinesWithoutSoftwareList = 0; }, false},
    };
    for (const Row &row : rows) {
        Fixture f;
        f.state.ListFilterKey = QString::fromLatin1(row.key);
        row.settings(f.filters);
        TEasyGameInfo game = Arcade(0);
        row.edit(game);
        EXPECT_EQ(GameMatchesFilters(game, f.Context()), row.shown) << row.key;
    }

    // Console kinds: console 1, computer 39, handheld 2.
    Fixture f;
    // Each switch removes only its own kind: clearing ComputerSystems hides 39 but leaves 1 and 2,
    // and 2 goes only once HandheldSystems is cleared too.
    f.filters.ComputerSystems = 0;
    EXPECT_TRUE(GameMatchesFilters(Console(1), f.Context()));
    EXPECT_FALSE(GameMatchesFilters(Console(39), f.Context()));
    EXPECT_TRUE(GameMatchesFilters(Console(2), f.Context()));
    f.filters.HandheldSystems = 0;
    EXPECT_FALSE(GameMatchesFilters(Console(2), f.Context()));
}

TEST(GameFiltersTest, MatchExtraCategories)
{
    // The name only labels a failure. The misc column is a list because one row needs two settings
    // at once; settings not named keep their defaults.
    struct Row {
        const char *name;
        std::vector<std::pair<const char *, int>> misc;
        std::function<void(TEasyGameInfo &)> edit;
        bool shown;
    };
    const auto none = [](TEasyGameInfo &) {};
    // Several rows pin down how values are compared. List and category names ignore case:
    // "VGMPlay" is hidden by the vgmplay option and "MAHJONG" by CategoryMahjong. The part after
    // the slash counts, and "Adult" falls under CategoryMature. An empty category is never held
    // back by an unchecked one. Options about MAME data, such as Cocktail, let a Demul game pass,
    // whereas a MAME game without the value fails.
    const Row rows[] = {
        {"special only", {{"SpecialList", 1}}, none, false},
        {"special only hit", {{"SpecialList", 1}}, [](TEasyGameInfo &g) { g.Special = 1; }, true},
        {"vertical", {{"ScreenOrientation", 2}}, [](TEasyGameInfo &g) { g.Orientation = 0; }, false},
        {"unknown orientation", {{"ScreenOrientation", 3}}, none, true},
        {"cocktail needs known", {{"Cocktail", 1}}, none, false},
        {"cocktail not on others", {{"Cocktail", 1}}, [](TEasyGameInfo &g) { g.ArcadeSystem = ArcadeSystemDemul; }, true},
        {"vgmplay", {{"HideMAMESoftlist_vgmplay", 1}}, [](TEasyGameInfo &g) { g.SoftwareList = "VGMPlay"; }, false},
        {"chd", {{"HideGamesWithCHDFiles", 1}}, [](TEasyGameInfo &g) { g.HasChd = 1; }, false},
        {"no dump", {{"HideNoDumpROMsGames", 1}}, [](TEasyGameInfo &g) { g.ChdOnly = 1; }, false},
        {"merged only", {{"ShowMergedSetsOnly", 1}}, none, false},
        {"bios roms by icon", {{"BiosNoBios", 1}}, [](TEasyGameInfo &g) { g.IconType = 2; }, true},
        {"bios roms missing", {{"BiosNoBios", 1}}, none, false},
        {"no bios roms", {{"BiosNoBios", 2}}, [](TEasyGameInfo &g) { g.BiosName = "neogeo"; }, false},
        {"device roms", {{"DevicesNoDevices", 1}},
         [](TEasyGameInfo &g) { g.DeviceSets = SharedLines::FromLines({"z80"}); }, true},
        {"save state unknown", {{"SaveState", 3}}, none, true},
        {"save state not for softlist", {{"SaveState", 1}}, [](TEasyGameInfo &g) { g.SoftwareList = "nes"; }, true},
        {"classic hides mechanical category", {{"InterfaceType", 1}},
         [](TEasyGameInfo &g) { g.Category = "Electromechanical / Pinball"; }, false},
        {"classic empty category", {{"InterfaceType", 1}}, none, true},
        {"mechanical", {{"InterfaceType", 2}}, [](TEasyGameInfo &g) { g.Mechanical = 1; }, true},
        {"discrete audio", {{"AudioType", 2}}, none, false},
        {"roms: daphne counts", {{"GamesROMs", 1}}, [](TEasyGameInfo &g) { g.ArcadeSystem = ArcadeSystemDaphne; }, true},
        {"roms: no main set", {{"GamesROMs", 3}},
         [](TEasyGameInfo &g) { g.RomList = SharedLines::FromLines({"a.bin"}); }, true},
        {"category unchecked", {{"CategoryMahjong", 0}}, [](TEasyGameInfo &g) { g.Category = "Tabletop / MAHJONG * Mature *"; }, false},
        {"category second word", {{"CategoryMature", 0}}, [](TEasyGameInfo &g) { g.Category = "Quiz / Adult"; }, false},
        {"category checked", {}, [](TEasyGameInfo &g) { g.Category = "Casino / Mahjong"; }, true},
        {"empty category", {{"CategoryCasino", 0}}, none, true},
        {"console stops after special", {{"ScreenOrientation", 1}, {"CategoryCasino", 0}},
         [](TEasyGameInfo &g) { g = Console(1); g.Category = "casino"; }, true},
    };
    for (const Row &row : rows) {
        Fixture f;
        for (const auto &[key, value] : row.misc)
            f.SetMisc(key, value);
        TEasyGameInfo game = Arcade(0);
        // The edit runs on a finished game because it may replace it altogether: the console row
        // assigns Console(1), and then neither the orientation nor the unchecked Casino category
        // is applied to it.
        row.edit(game);
        EXPECT_EQ(MatchExtraCategories(true, game, f.Context()), row.shown) << row.name;
    }
    Fixture f;
    // The first argument is the verdict reached so far. A game already rejected stays rejected,
    // even with default settings that would let it pass.
    EXPECT_FALSE(MatchExtraCategories(false, Arcade(0), f.Context()));
}

TEST(GameFiltersTest, MultiSlotListsRestrictOnlyWhenLoaded)
{
    Fixture f;
    // Both options are on from the start, so the steps below differ only in which lists are
    // present and which game is asked about.
    f.SetMisc("OnlyNeoGeoMVS", 1);
    f.SetMisc("OnlySTVMultiSlot", 1);
    MulticartLists lists;
    // Entries are keyed by set name, with the title as value. Only the first slot gets one, so the
    // second, marked as loaded further down, is an empty list.
    lists.Slots[0].insert(QStringLiteral("mslug"), QStringLiteral("Metal Slug"));
    TEasyGameInfo mslug = Arcade(0), kof = Arcade(0), stv = Arcade(0), other = Arcade(0);
    mslug.SetName = QStringLiteral("mslug");
    mslug.BiosName = kof.BiosName = QStringLiteral("neogeo");
    kof.SetName = QStringLiteral("kof98");
    stv.DriverName = QStringLiteral("stv.cpp");
    // The context is kept in a variable here because the list pointer and the loaded flags are set
    // on it directly, not through the Fixture. The lists object has to outlive its use.
    GameFilterContext context = f.Context();
    EXPECT_TRUE(MatchExtraCategories(true, kof, context));   // no list loaded
    context.Multicart = &lists;
    // The flags, not the contents, say whether a list restricts. The second list is loaded but
    // empty, so it rejects the stv game; an option whose list is not loaded rejects nobody.
    context.MulticartLoaded = {true, true, false, false};
    EXPECT_TRUE(MatchExtraCategories(true, mslug, context));
    EXPECT_FALSE(MatchExtraCategories(true, kof, context));
    EXPECT_FALSE(MatchExtraCategories(true, stv, context));   // loaded stv list without it
    // This game has neither the neogeo BIOS nor the stv driver, so neither option concerns it.
    EXPECT_TRUE(MatchExtraCategories(true, other, context));
    // Only the system changes, and kof98 turns from rejected to accepted: the MAME list must not
    // be applied to an HBMAME set.
    kof.ArcadeSystem = ArcadeSystemHbmame;   // HBMAME's own list is absent
    EXPECT_TRUE(MatchExtraCategories(true, kof, context));
}

TEST(GameFiltersTest, MatchHardwareFamily)
{
    struct Row {
        const char *key, *driver, *bios;
        int system, chd;
        bool member;
    };
    // One driver can serve several families, so the BIOS, the CHD flag and the system take part.
    // In zn.cpp, cpzn2 makes a game Capcom, coh1000t does not, and taitofx1 moves it to taito_fx1.
    // For naomi.cpp with the naomi2 BIOS, chd 0 gives naomi2 and chd 1 gives naomi2gd. On system 4
    // the naomi driver alone is not enough; the naomi BIOS is needed. BIOS "NEOGEO" matches in
    // capitals, yet driver "STV.cpp" does not match stv. Unknown keys accept every game.
    const Row rows[] = {
        {"model3", "model3.cpp", "", 1, 0, true},        {"model3", "model2.cpp", "", 1, 0, false},
        {"irem", "m107.cpp", "", 1, 0, true},            {"capcom", "zn.cpp", "cpzn2", 1, 0, true},
        {"capcom", "zn.cpp", "coh1000t", 1, 0, false},   {"cpzn1", "zn.cpp", "coh1000c", 1, 0, true},
        {"cpzn1", "zn.cpp", "taitofx1", 1, 0, false},    {"taito_fx1", "zn.cpp", "taitofx1", 1, 0, true},
        {"namco", "namcos21_de.cpp", "", 1, 0, true},    {"namcos21", "namcos21_c67.cpp", "", 1, 0, true},
        {"neogeo", "neogeo.cpp", "NEOGEO", 1, 0, true},  {"neogeo", "neopcb.cpp", "", 5, 0, true},
        {"neogeo", "neogeo.cpp", "neogeo", 4, 0, false}, {"vector", "asteroid.cpp", "", 1, 0, false},
        {"chd", "any.cpp", "", 1, 1, true},              {"naomi", "naomi.cpp", "", 1, 0, true},
        {"naomi", "naomi.cpp", "", 1, 1, false},         {"naomi", "naomi.cpp", "awbios", 1, 0, false},
        {"naomi", "naomi.cpp", "", 4, 0, false},         {"naomi", "naomi.cpp", "naomi", 4, 0, true},
        {"naomigd", "naomigd.cpp", "", 4, 0, true},      {"naomigd", "naomi.cpp", "naomigd", 1, 0, true},
        {"naomi2", "naomi.cpp", "naomi2", 1, 0, true},   {"naomi2", "naomi.cpp", "naomi2", 1, 1, false},
        {"naomi2gd", "naomi.cpp", "naomi2", 1, 1, true}, {"naomi2gd", "naomi2gd.cpp", "", 4, 0, true},
        {"sega", "x.cpp", "awbios", 1, 0, true},         {"allgames", "x.cpp", "", 1, 0, true},
        {"unknownkey", "x.cpp", "", 1, 0, true},         {"stv", "STV.cpp", "", 1, 0, false},
    };
    for (const Row &row : rows) {
        TEasyGameInfo game = Arcade(0, row.system);
        game.DriverName = QString::fromLatin1(row.driver);
        game.BiosName = QString::fromLatin1(row.bios);
        game.HasChd = quint8(row.chd);
        EXPECT_EQ(MatchHardwareFamily(game, QString::fromLatin1(row.key)), row.member)
            << row.key << " " << row.driver << " " << row.bios << " system " << row.system;
    }
    // Membership in vector comes from the screen type. The table's asteroid.cpp row fails without
    // it, and here an unrelated driver name passes with it.
    TEasyGameInfo vector = Arcade(0);
    vector.ScreenType = 1;
    EXPECT_TRUE(MatchHardwareFamily(vector, QStringLiteral("vector")));
}

TEST(GameFiltersTest, ControlTypeAndNeoGeo)
{
    struct Row {
        const char *controls;
        int buttons;
        const char *softwareList, *key;
        bool match;
    };
    // The key "none" ignores case and needs all three to be absent: controls, buttons and software
    // list. One button is enough to fail it. Other keys must equal one entry of the
    // comma-separated controls, with case respected, so "paddle" is found in "joy,paddle" but
    // "Joy" is not found in "joy". An empty key matches nothing in this function.
    const Row rows[] = {
        {"", 0, "", "none", true},          {"", 0, "", "NONE", true},       {"", 1, "", "none", false},
        {"", 0, "nes", "none", false},      {"joy", 0, "", "none", false},   {"joy,paddle", 2, "", "paddle", true},
        {"joy", 2, "", "Joy", false},       {"joy", 2, "", "", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(MatchControlType(1, QString::fromLatin1(row.controls), row.buttons, QString::fromLatin1(row.softwareList),
                                   QString::fromLatin1(row.key)),
                  row.match)
            << row.controls << " / " << row.key;

    Fixture f;
    // The same rule reached through the complete filter: the game is hidden until its controls
    // contain the chosen key.
    f.state.ControlTypeKey = QStringLiteral("paddle");
    TEasyGameInfo game = Arcade(0);
    EXPECT_FALSE(GameMatchesFilters(game, f.Context()));
    game.Controls = QStringLiteral("paddle");
    EXPECT_TRUE(GameMatchesFilters(game, f.Context()));

    // A Neo Geo game needs an accepted system as well as a matching driver or BIOS: 1 and 5 pass,
    // while 2 fails even with both names right. Driver names ignore case here, but the stem must
    // match in full, so neopcb2 is refused.
    EXPECT_TRUE(IsNeoGeoGame(1, QStringLiteral("neogeo.cpp"), QStringLiteral("NeoGeo")));
    EXPECT_TRUE(IsNeoGeoGame(5, QStringLiteral("NEOPCB.cpp"), QString()));
    EXPECT_FALSE(IsNeoGeoGame(2, QStringLiteral("neogeo.cpp"), QStringLiteral("neogeo")));
    EXPECT_FALSE(IsNeoGeoGame(1, QStringLiteral("neopcb2.cpp"), QString()));
    // Driver names with their folder, as current MAME writes them.
    EXPECT_TRUE(IsNeoGeoGame(1, QStringLiteral("neogeo/neopcb.cpp"), QString()));
    // Either kind of slash separates the folder from the driver name.
    EXPECT_TRUE(IsNeoGeoGame(1, QStringLiteral("snk\\neopcb.cpp"), QString()));
    EXPECT_EQ(DriverStem(QStringLiteral("sega/model3.cpp")), QStringLiteral("model3"));
}

TEST(GameFiltersTest, SearchFields)
{
    // Each field gets a distinct value, so a search that reads the wrong field shows up. The set
    // name "sf2" and parent "sf2ua" are chosen so that "sf2u" is found in CloneOf only.
    TEasyGameInfo game = Arcade(0);
    game.Title = QStringLiteral("Street Fighter II: Élan");
    game.Year = QStringLiteral("1991");
    game.Manufacturer = QStringLiteral("Capcom");
    game.Category = QStringLiteral("Fighter / Versus");
    game.VersionAdded = QStringLiteral("0.37b5");
    game.Language = QStringLiteral("English");
    game.DriverName = QStringLiteral("cps1.cpp");
    game.BiosName = QStringLiteral("qsound");
    game.Resolution = QStringLiteral("384x224");
    game.SetName = QStringLiteral("sf2");
    game.CloneOf = QStringLiteral("sf2ua");
    game.SoftwareLists = SharedLines::FromLines({"NES_cart", "famicom_flop"});
    game.Players = QStringLiteral("2P alt");
    struct Row {
        SearchField field;
        const char *text;
        bool match;
    };
    // Matching looks for the text anywhere in the field, as "99" in "1991" shows. For software
    // lists, a hit in any one list is enough: "flop" is found in the second. "snes" fails because
    // neither list name contains it.
    const Row rows[] = {
        {SearchField::Title, "FIGHTER ii", true},     {SearchField::Title, "élan", false},   // no folding beyond ASCII
        {SearchField::Title, "Élan", true},           {SearchField::Year, "99", true},
        {SearchField::Manufacturer, "capc", true},    {SearchField::Category, "versus", true},
        {SearchField::VersionAdded, "37B", true},     {SearchField::Language, "engl", true},
        {SearchField::DriverName, "CPS1", true},      {SearchField::BiosName, "sound", true},
        {SearchField::ScreenResolution, "x224", true}, {SearchField::GameName, "sf2", true},
        {SearchField::GameName, "sf2u", false},       {SearchField::CloneOf, "sf2u", true},
        {SearchField::SoftwareListName, "nes_", true}, {SearchField::SoftwareListName, "flop", true},
        {SearchField::SoftwareListName, "snes", false}, {SearchField::NumberOfPlayers, "2p", true},
    };
    for (const Row &row : rows) {
        // The search text must arrive already lowered; the match function lowers only the game's
        // side. The table is read as UTF-8 because "Élan" holds a letter outside ASCII, which
        // would otherwise turn into two wrong characters.
        const QString lower = FastLowerCase(QString::fromUtf8(row.text));
        EXPECT_EQ(MatchSearchField(game, int(row.field), lower), row.match)
            << SearchFieldCaption(int(row.field)).toStdString() << " " << row.text;
    }
    // A value in PlayersIni takes the place of Players. "2p" is no longer found although Players
    // still says "2P alt".
    game.PlayersIni = QStringLiteral("4P sim");
    EXPECT_FALSE(MatchSearchField(game, int(SearchField::NumberOfPlayers), QStringLiteral("2p")));
    EXPECT_TRUE(MatchSearchField(game, int(SearchField::NumberOfPlayers), QStringLiteral("4p")));
    game.SoftwareLists = SharedLines();
    EXPECT_FALSE(MatchSearchField(game, int(SearchField::SoftwareListName), QStringLiteral("n")));
    // A field number past the last one, 12, matches nothing.
    EXPECT_FALSE(MatchSearchField(game, 13, QStringLiteral("s")));
    EXPECT_EQ(SearchFieldCaption(12), QStringLiteral("# of Players"));
}

TEST(GameFiltersTest, SearchBarWithAndWithoutToolBarFilters)
{
    Fixture f;
    f.filters.ArcadeSystemShown.fill(0);   // every arcade system hidden by the tool bar
    f.state.HaveMissFilter = 2;
    // The icon says missing while Availability, set below, says 0. The normal pass would refuse
    // that pair under mode 2; the search accepts it.
    TEasyGameInfo game = Arcade(GameIconTypes::MameParentNA);
    game.Title = QStringLiteral("Pac-Man");
    game.Availability = 0;
    SearchBarQuery query;
    query.Text = QStringLiteral("PAC");
    // With the tool bar left out, neither the hidden systems nor the have/miss mode has a say,
    // only the text.
    query.IncludeToolBarFilters = false;
    const QString lower = FastLowerCase(query.Text);
    EXPECT_TRUE(SearchBarGameMatches(game, query, lower, f.Context()));
    query.IncludeToolBarFilters = true;
    EXPECT_FALSE(SearchBarGameMatches(game, query, lower, f.Context()));
    f.filters.ArcadeSystemShown[0] = 1;
    // "Missing" is not checked against Availability by the search.
    EXPECT_TRUE(SearchBarGameMatches(game, query, lower, f.Context()));

    // In this mode the text is a control key, not part of a title. The plain arcade game has no
    // controls and no buttons, so "none" fits it. A console game is refused in this mode, even
    // with the tool-bar filters left out.
    SearchBarQuery controls;
    controls.Controls = true;
    controls.Text = QStringLiteral("none");
    controls.IncludeToolBarFilters = false;
    EXPECT_TRUE(SearchBarGameMatches(game, controls, controls.Text, f.Context()));
    EXPECT_FALSE(SearchBarGameMatches(Console(1), controls, controls.Text, f.Context()));
}

// A search looks past the list filter key (the favourites view, BIOS sets, device sets, a
// hardware family) and the miscellaneous control type, with or without the tool-bar filters: each
// row's game is one the normal pass hides, and the search shows it when its text matches.
TEST(GameFiltersTest, ASearchLooksPastTheListFilterKey)
{
    struct Row {
        const char *key, *controlType;
        bool controls, includeToolBarFilters, textMatches;
    };
    const Row rows[] = {
        {"favorites", "", false, false, true},  {"favorites", "", false, true, true},
        {"favorites", "", true, false, true},   {"favorites", "", true, true, true},
        {"favorites", "", false, false, false}, {"biossets", "", false, true, true},
        {"devicesets", "", false, false, true}, {"cps1", "", true, true, true},
        {"cps1", "", false, true, false},       {"allgames", "paddle", false, true, true},
        {"allgames", "paddle", true, false, true},
    };
    for (const Row &row : rows) {
        Fixture f;
        f.state.ListFilterKey = QString::fromLatin1(row.key);
        f.state.ControlTypeKey = QString::fromLatin1(row.controlType);
        TEasyGameInfo game = Arcade(GameIconTypes::MameParentNA);
        game.Title = QStringLiteral("Pac-Man");
        game.Favorite = 0;
        // Guards the meaning of the row: if the normal pass already showed this game, finding it
        // by search would prove nothing about the key being ignored.
        ASSERT_FALSE(GameMatchesFilters(game, f.Context())) << row.key << " " << row.controlType << ": the normal pass hides it";
        SearchBarQuery query;
        query.Controls = row.controls;
        // Picks a text that does or does not fit this one game: without controls it matches "none"
        // but not "joy", and its title contains "pac" but not "galaga".
        query.Text = QString::fromLatin1(row.controls ? (row.textMatches ? "none" : "joy") : (row.textMatches ? "pac" : "galaga"));
        query.IncludeToolBarFilters = row.includeToolBarFilters;
        EXPECT_EQ(SearchBarGameMatches(game, query, FastLowerCase(query.Text), f.Context()), row.textMatches)
            << row.key << " " << row.controlType << (row.controls ? " controls " : " text ") << query.Text.toStdString()
            << " include " << row.includeToolBarFilters;
    }

    // The favourites view over four games of one title, one of them a favourite: the normal pass
    // shows the favourite, a search for the title all four.
    GamesListData data;
    for (const char *title : {"Last War", "The Last Warrior", "Last War (set 2)", "LAST WARRIORS"}) {
        TEasyGameInfo game = Arcade(GameIconTypes::MameParentNA);
        game.Title = QString::fromLatin1(title);
        data.Items.push_back(game);
    }
    // Its title is empty, so index 4 must be absent from the search results.
    data.Items.push_back(Arcade(GameIconTypes::MameParentNA));   // a game the search does not find
    data.Items[2].Favorite = 1;
    Fixture f;
    f.state.ListFilterKey = QStringLiteral("favorites");
    EXPECT_EQ(ApplyGamesFilters(data, f.Context(), false), (std::vector<int>{2}));
    // "last war" is looked for anywhere and without regard to case, so "The Last Warrior" and
    // "LAST WARRIORS" count too. Both settings of the tool-bar option must give the same four.
    for (bool include : {false, true}) {
        SearchBarQuery query;
        query.Text = QStringLiteral("last war");
        query.IncludeToolBarFilters = include;
        EXPECT_EQ(ApplySearchFilter(data, query, f.Context(), false), (std::vector<int>{0, 1, 2, 3})) << "include " << include;
    }
}

TEST(GameFiltersTest, PassesGroupedParentAndBusyGuard)
{
    GamesListData data;
    // Group 0: parent 0 with clones 1 and 2; group 1: parent 3 alone; group 2: parent 4, clone 5.
    for (int icon : {0, 1, 1, 0, 0, 1})
        data.Items.push_back(Arcade(icon));
    // Group 2 is made missing in both icon and Availability, so its clone cannot pass and must not
    // bring its parent along.
    data.Items[4].Availability = 2;
    data.Items[5].Availability = 2;
    data.Items[4].IconType = GameIconTypes::MameParentNA;
    data.Items[5].IconType = GameIconTypes::MameCloneNA;
    for (auto [first, count] : {std::pair{0, 3}, std::pair{3, 1}, std::pair{4, 2}}) {
        TGroupInfo group;
        group.First = first;
        group.Count = count;
        data.Groups.push_back(group);
    }
    Fixture f;
    f.state.ParentCloneFilter = 2;
    f.state.HaveMissFilter = 1;
    // Ungrouped, only the available clones 1 and 2 pass. Grouped, parent 0 is added before them
    // although it fails the clones-only filter itself. Parent 3 has no passing clone, and clone 5
    // is missing, so groups 1 and 2 add nothing.
    EXPECT_EQ(ApplyGamesFilters(data, f.Context(), false), (std::vector<int>{1, 2}));
    EXPECT_EQ(ApplyGamesFilters(data, f.Context(), true), (std::vector<int>{0, 1, 2}));
    // The busy state must be released when a pass returns.
    EXPECT_FALSE(IsBusy());
    EXPECT_TRUE(ApplyGamesFilters(GamesListData(), f.Context(), true).empty());

    // A query without text gives an empty result and sets ok to false, which lets the caller tell
    // "nothing to search for" from "nothing found".
    SearchBarQuery query;
    bool ok = true;
    EXPECT_TRUE(ApplySearchFilter(data, query, f.Context(), false, &ok).empty());
    EXPECT_FALSE(ok);

    data.Items[0].MainCpu = QStringLiteral("Zilog Z80");
    data.Items[1].MainCpu = QStringLiteral("Motorola 68000");
    data.Items[2].MainCpu = QStringLiteral("Zilog Z80");
    // This item has the same processor as item 0 but is a Demul game, so the processor filter must
    // leave it out.
    data.Items[2].ArcadeSystem = ArcadeSystemDemul;
    // The first text may be part of the processor name; the second is given here as the complete
    // name. Both ignore case. With both empty the result is empty, not the whole list.
    EXPECT_EQ(ApplyCPUFilter(data, QStringLiteral("z80"), QString(), false), (std::vector<int>{0}));
    EXPECT_EQ(ApplyCPUFilter(data, QString(), QStringLiteral("motorola 68000"), false), (std::vector<int>{1}));
    EXPECT_TRUE(ApplyCPUFilter(data, QString(), QString(), false).empty());
}

// A full-size list is tested in pieces side by side: every item keeps its own answer, in list
// order, whatever piece it falls in.
TEST(GameFiltersTest, AFullSizeListPassKeepsEveryItemsAnswer)
{
    GamesListData data;
    std::vector<int> expectedClones, expectedSearch;
    for (int i = 0; i < 50000; ++i) {
        // 7919 leaves remainder 2 when divided by 3, so the clones are exactly the items whose
        // index is a multiple of 3: 0, 3, 6 and so on. The largest product, about 396 million,
        // still fits in an int.
        const bool clone = (i * 7919) % 3 == 0;
        data.Items.push_back(Arcade(clone ? 1 : 0));
        data.Items.back().Title = QStringLiteral("Game %1").arg(i);
        if (clone)
            expectedClones.push_back(i);
        // The fixed part of the title has no digits, so a title contains "77" exactly when its
        // index does. Both expected lists grow in index order, so comparing them also checks the
        // order of the results.
        if (QString::number(i).contains(QLatin1String("77")))
            expectedSearch.push_back(i);
    }
    Fixture f;
    f.state.ParentCloneFilter = 2;
    EXPECT_EQ(ApplyGamesFilters(data, f.Context(), false), expectedClones);
    EXPECT_FALSE(IsBusy());
    SearchBarQuery query;
    query.Text = QStringLiteral("77");
    // A new Fixture is used because f still restricts the list to clones.
    EXPECT_EQ(ApplySearchFilter(data, query, Fixture().Context(), false), expectedSearch);
}

TEST(GameFiltersTest, MachinesPanelPredicate)
{
    Fixture f;
    TEasyGameInfo game = Arcade(GameIconTypes::SoftwareParent);
    game.SoftwareList = QStringLiteral("nes");
    game.MachineFlag = 1;
    GameFilterContext context = f.Context();
    // Without a focused machine there is no list to compare with, and the panel stays empty
    // instead of showing everything.
    EXPECT_FALSE(MachinesPanelGameMatchesFilters(game, context));   // no machine chosen
    const SharedLines lists = SharedLines::FromLines({"nes", "famicom_cart"});
    // The context holds only a pointer, so the lists must stay alive while it is used.
    context.FocusedMachineSoftwareLists = &lists;
    EXPECT_TRUE(MachinesPanelGameMatchesFilters(game, context));
    // The list name must match as a whole: "ne" is the start of "nes" but is refused.
    game.SoftwareList = QStringLiteral("ne");
    EXPECT_FALSE(MachinesPanelGameMatchesFilters(game, context));
    game.SoftwareList = QStringLiteral("nes");
    // The list name is right again, so the system alone makes this one fail.
    game.ArcadeSystem = ArcadeSystemHbmame;
    EXPECT_FALSE(MachinesPanelGameMatchesFilters(game, context));
}

}  // namespace
