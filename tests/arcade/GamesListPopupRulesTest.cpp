/*
 * Checks the rules that turn one GamesListPopupInput into a GamesListPopupState, the caption and
 * visibility of the popup entries for a selection in the games list. The tests start from the
 * arcade game built by MameGame, change the fields a case is about, pass the result to
 * BuildGamesListPopup and compare entries of the returned state. That state also feeds
 * DoubleClickBuild, so what a double click runs is tested against the same entries the menu shows.
 * The inputs are plain values and file existence is asked through a callback, so no emulator or
 * folder is needed.
 */
#include "arcade/GamesListPopupRules.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Returns a new value at every call, so changes made for one case cannot reach another. Fields not
// set here keep the defaults of GamesListPopupInput. RunEntries depends on that: AlterMAME 2 stays
// unconfigured and its entry must be hidden.
GamesListPopupInput MameGame()
{
    GamesListPopupInput in;
    in.hasSelection = true;
    in.selectedCount = 1;
    in.arcadeSystem = 1;
    in.setName = "pacman";
    in.driverStem = "pacdrv";
    in.emulatorExists = in.mameExists = true;
    in.mameBuild = "0.251";
    in.gameMameVersion = 251;
    // 250 lies above the 0.162 that software lists need, so RunEntries has to lower it to see the
    // AlterMAME entry disappear.
    in.alterMameVersion = 250;
    in.alterMame1Configured = in.alterMame1Exists = true;
    return in;
}
} // namespace

TEST(GamesListPopup, RunEntries)
{
    GamesListPopupInput none;
    EXPECT_FALSE(BuildGamesListPopup(none).showMenu) << "no selection, no menu";

    GamesListPopupState p = BuildGamesListPopup(MameGame());
    EXPECT_TRUE(p.PlayGameStandard.visible);
    EXPECT_EQ(p.PlayGameStandard.caption, "Run Game");
    EXPECT_FALSE(p.RunConsoleComputerGameWithMAME.visible);
    EXPECT_TRUE(p.RunGameWithAlterMAME.visible && p.AutoRunGameAlterMAME.visible);
    EXPECT_FALSE(p.RunGameWithAlterMAME2.visible) << "AlterMAME 2 not configured";
    EXPECT_EQ(p.PlayGameExtraParametersMAME.caption, "Run Game (Extra)");
    // The answer depends on the state as well as on the flag: with the same p, true gives 1 and
    // false gives -1.
    EXPECT_EQ(DoubleClickBuild(true, p), 1);
    EXPECT_EQ(DoubleClickBuild(false, p), -1);

    GamesListPopupInput missing = MameGame();
    // mameExists stays true here, so the missing emulator file alone swaps the plain run entry for
    // the one that names MAME and its build.
    missing.emulatorExists = false;
    p = BuildGamesListPopup(missing);
    EXPECT_FALSE(p.PlayGameStandard.visible);
    EXPECT_TRUE(p.RunConsoleComputerGameWithMAME.visible);
    EXPECT_EQ(p.RunConsoleComputerGameWithMAME.caption, "Run Game With MAME v0.251");

    GamesListPopupInput sl = MameGame();
    sl.softwareList = "nes";
    // One below the limit of 162, so a check that is off by one would show the entry.
    sl.alterMameVersion = 161;
    p = BuildGamesListPopup(sl);
    EXPECT_FALSE(p.RunGameWithAlterMAME.visible) << "software lists need AlterMAME 0.162";
    EXPECT_TRUE(p.MachineToRunGame.visible);
    EXPECT_FALSE(p.CustomSettings.visible);
    // Rules out the value 1 and leaves open which other value comes back.
    EXPECT_FALSE(DoubleClickBuild(true, p) == 1);

    GamesListPopupInput console = MameGame();
    // The console cases change kind and both system fields together, because MameGame fills them
    // for an arcade game.
    console.kind = 1;
    console.arcadeSystem = 255;
    console.consoleSystem = 5;
    p = BuildGamesListPopup(console);
    EXPECT_TRUE(p.EnableAutoRunCustomGamesWithMAME.visible);
    EXPECT_FALSE(p.PlayGameStandard.visible) << "console games run with MAME only when auto-run is on";
    EXPECT_EQ(p.PlayGameWithCustomSystem.caption, "Run Game");
    // The rest of the input stays as it was, so the MAME entry appearing below is due to this flag
    // alone.
    console.autoRunConsoleWithMame = true;
    p = BuildGamesListPopup(console);
    EXPECT_TRUE(p.PlayGameStandard.visible);
    EXPECT_EQ(p.PlayGameStandard.caption, "Run Game with MAME v0.251");
    EXPECT_EQ(RunCommandTargetFor(1, false), RunCommandTarget::Console);
    EXPECT_EQ(RunCommandTargetFor(1, true), RunCommandTarget::Arcade);
    EXPECT_EQ(RunCommandTargetFor(0, false), RunCommandTarget::Arcade);
}

// Without a MAME set up (no build known) the run entries read without a dangling " v".
TEST(GamesListPopup, RunCaptionsNameTheBuildOnlyWhenOneIsKnown)
{
    GamesListPopupInput arcade = MameGame();
    arcade.emulatorExists = arcade.mameExists = false;
    GamesListPopupInput console = MameGame();
    console.kind = 1;
    console.arcadeSystem = 255;
    console.consoleSystem = 5;
    console.autoRunConsoleWithMame = true;
    console.alterMameVersion = 251;
    // MameGame configures the first AlterMAME but not the second, so this is needed for the second
    // entry to be visible. The next line marks both files as missing, and the entries are still
    // expected.
    console.alterMame2Configured = true;
    console.alterMame1Exists = console.alterMame2Exists = false;
    // The suffix holds its own leading space, so the expected caption is a plain concatenation:
    // "Run Game With MAME" and " v0.251" give "Run Game With MAME v0.251".
    const struct {
        const char *build;
        const char *suffix;   // after each entry's name
    } builds[] = {{"", ""}, {"0.251", " v0.251"}};
    for (const auto &b : builds) {
        // One build goes into all four fields, so a single suffix serves every caption checked in
        // this round.
        arcade.mameBuild = console.mameBuild = console.alterMame1Build = console.alterMame2Build = b.build;
        const GamesListPopupState a = BuildGamesListPopup(arcade);
        ASSERT_TRUE(a.RunConsoleComputerGameWithMAME.visible);
        EXPECT_EQ(a.RunConsoleComputerGameWithMAME.caption, QString("Run Game With MAME") + b.suffix);
        const GamesListPopupState c = BuildGamesListPopup(console);
        // This entry spells "with" in lower case, unlike the other three, and the comparison is
        // case sensitive.
        EXPECT_EQ(c.PlayGameStandard.caption, QString("Run Game with MAME") + b.suffix);
        ASSERT_TRUE(c.RunConsoleComputerGameWithAlterMAME1.visible && c.RunConsoleComputerGameWithAlterMAME2.visible);
        EXPECT_EQ(c.RunConsoleComputerGameWithAlterMAME1.caption, QString("Run Game With AlterMAME") + b.suffix);
        EXPECT_EQ(c.RunConsoleComputerGameWithAlterMAME2.caption, QString("Run Game With AlterMAME 2") + b.suffix);
    }
}

TEST(GamesListPopup, CountsAndOptionFiles)
{
    GamesListPopupInput three = MameGame();
    three.selectedCount = 3;
    GamesListPopupState p = BuildGamesListPopup(three);
    EXPECT_TRUE(p.AddToFavorites.visible && p.DeleteFromFavorites.visible);
    EXPECT_EQ(p.AddToFavorites.caption, "Add To Favorites [3]");
    EXPECT_EQ(p.DeleteFromFavorites.caption, "Remove From Favorites [3]");
    EXPECT_EQ(p.ScanAllSelectedGames.caption, "Selected Games [3]");
    EXPECT_FALSE(p.GameDetails.enabled);

    // The versions sit at the limits: 166 offers neither the raster nor the svg files, 167 adds
    // raster, 191 adds svg. 118 shows the older layout, where the driver's file is named without
    // the source/ folder.
    struct Case {
        int version;
        bool raster, svg;
        const char *driverCaption;
    } cases[] = {
        {166, false, false, "Set [source/pacdrv.ini] Custom Driver Options"},
        {167, true, false, "Set [source/pacdrv.ini] Custom Driver Options"},
        {191, true, true, "Set [source/pacdrv.ini] Custom Driver Options"},
        {118, false, false, "Set [pacdrv.ini] Custom Driver Options"},
    };
    for (const Case &c : cases) {
        GamesListPopupInput in = MameGame();
        in.gameMameVersion = c.version;
        // Stands in for the disk and knows one file, pacman.ini. That is why the game's remove
        // entry is visible below and the driver's is not.
        in.customOptionFileExists = [](const QString &f) { return f == "pacman.ini"; };
        p = BuildGamesListPopup(in);
        EXPECT_EQ(p.ExtraOptions[0].set.visible, c.raster) << c.version;
        EXPECT_EQ(p.ExtraOptions[1].set.visible, c.raster) << c.version;
        EXPECT_EQ(p.ExtraOptions[2].set.visible, c.svg) << c.version;
        EXPECT_TRUE(p.ExtraOptions[3].set.visible) << "vector.ini is always offered";
        EXPECT_EQ(p.DriverOptions.set.caption, c.driverCaption);
        EXPECT_EQ(p.GameOptions.set.caption, "Set [pacman.ini] Custom Game Options");
        EXPECT_TRUE(p.GameOptions.remove.visible) << "the game's file exists";
        EXPECT_FALSE(p.DriverOptions.remove.visible);
    }
}

TEST(GamesListPopup, FileToolEntries)
{
    // The last two columns part for arcade games, which get the file tools but not the list-only
    // tool. With deleteEnabled off, both are expected to be hidden even for console games.
    struct Case {
        const char *what;
        int kind, selected;
        bool deleteEnabled;
        bool tools, fromList;   // delete and copy/move; "Delete Selected Games From Games List"
    } cases[] = {
        {"one arcade game", 0, 1, true, true, false},
        {"one console game", 1, 1, true, true, true},
        {"several console games: the list-only tool is reachable", 1, 4, true, true, true},
        {"several arcade games", 0, 4, true, true, false},
        {"tools switched off in the preferences", 1, 4, false, false, false},
    };
    for (const Case &c : cases) {
        GamesListPopupInput in = MameGame();
        in.kind = c.kind;
        if (c.kind == 1) {
            in.arcadeSystem = 255;
            in.consoleSystem = 5;
        }
        in.selectedCount = c.selected;
        in.deleteEnabled = c.deleteEnabled;
        const GamesListPopupState p = BuildGamesListPopup(in);
        EXPECT_EQ(p.DeleteSelectedGames.visible, c.tools) << c.what;
        EXPECT_EQ(p.ExtraCopyMoveSelectedGames.visible, c.tools) << c.what;
        EXPECT_EQ(p.DeleteSelectedGamesFromGamesList.visible, c.fromList) << c.what;
    }
}
