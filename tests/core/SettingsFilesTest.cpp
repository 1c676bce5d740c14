/*
 * Writes small INI files into a temporary folder, runs them through the settings loaders and
 * savers, and compares the resulting structs, the stored keys and the list of rejected values with
 * fixed expectations. A typical test writes text, loads it into a fresh struct, checks the fields,
 * and in the round-trip cases saves and reads the file again through IniFile, so that a mistake
 * shared by loader and saver still shows. The start-up and shutdown tests also redirect the global
 * ProgramFolder to the temporary folder and must put it back before they end, because later tests
 * in the same process share it.
 */
#include "core/ColorHelpers.h"
#include "core/ConsoleSystemKeys.h"
#include "core/DataPaths.h"
#include "core/DisplaySettings.h"
#include "core/ExtrasSettings.h"
#include "core/GamesFilterSettings.h"
#include "core/IniFile.h"
#include "core/SplashSettings.h"
#include "core/MainIniSettings.h"
#include "core/MainSettings.h"
#include "core/Globals.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs in three steps that build on each other: loading with no file gives the defaults, saving
// changed values and loading them into a second struct proves the round trip, and reading the
// saved file as a plain INI pins section names, key names and their order.
TEST(MainIniSettings, DefaultsRoundTripAndExactKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Zorvane.ini");

    // The file does not exist yet, so these values come from the defaults and the screen size
    // alone. The window is centred: 960 - 565 - 1 = 394 for the left edge and 540 - 285 - 1 = 254
    // for the top.
    MainIniSettings missing;
    LoadMainIni(missing, path, QSize(1920, 1080));
    EXPECT_EQ(missing.ScreenWidth, 1130);
    EXPECT_EQ(missing.ScreenLeft, 1920 / 2 - 1130 / 2 - 1);
    EXPECT_EQ(missing.ScreenTop, 1080 / 2 - 570 / 2 - 1);
    EXPECT_EQ(missing.ArcadeGames, "allgames");
    EXPECT_EQ(missing.AllowOneInstance, 1);
    // The constructor argument selects the defaults of the large-screen mode without any file
    // being involved; the normal width is 1130 and the normal icon size is 3.
    EXPECT_EQ(MainIniSettings(true).ScreenWidth, 2300);
    EXPECT_EQ(MainIniSettings(true).GameIconSize, 0);

    // Every key written holds a value different from its default, so a key that is lost or
    // read from the wrong section shows up.
    MainIniSettings s;
    s.ScreenWidth = 1500;
    s.ScreenLeft = 11;
    s.ScreenTop = 12;
    s.ViewMode = 4;
    s.GamesFilters_Buttons = "1101";
    s.ArcadeGames = "mame_parents";
    s.ArcadeGames_LastFilter = "allgames";
    s.DriverStatusCategory = 2;
    s.LastSelected = QString::fromUtf8("ぷよぷよ");
    s.LastSelectedMachineType = 1;
    s.SelectGameStartup.SystemID = 3;
    s.SelectGameStartup.GameTitle = "Title";
    s.FavoriteFile = "mine.txt";
    s.NightModeProfile = "Dark Blue";
    s.NightModeEnabled = 0;
    // The restore option has to be on together with the next field. The loader ignores a stored
    // InternetGameInfoStartup while the option is off, and the check for 1 after reloading would
    // then see 0.
    s.RestoreInternetGameInfoStartup = 1;
    s.InternetGameInfoStartup = 1;
    s.EnableVexa_Icons = 1;
    s.ForceGameDriverIcons = 1;
    s.LastSelectedMachine = "nes";
    s.MachineColumnWidths[2] = 300;
    s.MachinesGameIconSize = 1;
    s.ImageResampler = 0;
    s.FixRetroArchImageFileNames = 1;
    s.CustomizeMAMESoftwareList_LargeIcons = 1;
    s.CustomParameters_ShowMachinesPanel = 0;
    ASSERT_TRUE(SaveMainIni(s, path));

    MainIniSettings back;
    LoadMainIni(back, path);
    EXPECT_EQ(back.ScreenWidth, 1500);
    EXPECT_EQ(back.ScreenLeft, 11);
    EXPECT_EQ(back.ViewMode, 4);
    EXPECT_EQ(back.GamesFilters_Buttons, "1101");
    // The button string is indexed from zero: in "1101" position 2 holds the 0, so that button is
    // hidden, while position 9 lies past the end of the four characters.
    EXPECT_FALSE(back.ToolBarButtonShown(2));
    EXPECT_TRUE(back.ToolBarButtonShown(9)) << "a missing character shows the button";
    EXPECT_TRUE(back.SearchPanelShown());
    EXPECT_EQ(back.ArcadeGames, "mame_parents");
    EXPECT_EQ(back.ArcadeGames_LastFilter, "allgames");
    EXPECT_EQ(back.DriverStatusCategory, 2);
    EXPECT_EQ(back.LastSelected, QString::fromUtf8("ぷよぷよ"));
    EXPECT_EQ(back.SelectGameStartup.SystemID, 3);
    EXPECT_EQ(back.SelectGameStartup.GameTitle, "Title");
    EXPECT_EQ(back.FavoriteFile, "mine.txt");
    EXPECT_EQ(back.NightModeProfile, "Dark Blue");
    EXPECT_EQ(back.NightModeEnabled, 0);
    EXPECT_EQ(back.InternetGameInfoStartup, 1);
    EXPECT_EQ(back.EnableVexa_Icons, 1);
    EXPECT_EQ(back.ForceGameDriverIcons, 1);
    EXPECT_EQ(back.LastSelectedMachine, "nes");
    EXPECT_EQ(back.MachineColumnWidths[2], 300);
    EXPECT_EQ(back.MachinesGameIconSize, 1);
    EXPECT_EQ(back.ImageResampler, 0);
    EXPECT_EQ(back.FixRetroArchImageFileNames, 1);
    EXPECT_EQ(back.CustomizeMAMESoftwareList_LargeIcons, 1);
    EXPECT_EQ(back.CustomParameters_ShowMachinesPanel, 0) << "the Custom Parameters window's panel state is kept";

    // From here on the file is examined without the settings loader. The list comparisons include
    // order, so moving a write in the saver fails here even though loading would still work.
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Configuration", "Preferences", "Selected", "SelectGameStartup",
                                               "ListFilter", "Appearance", "Vexa_", "MAMEMachinesFilterPanel",
                                               "Images", "ToolBar"}));
    EXPECT_EQ(ini.ReadSection("Configuration"),
              (QStringList{"ViewMode", "WindowState", "ScreenTop", "ScreenLeft", "ScreenWidth", "ScreenHeight",
                           "MainSplitterPos", "HideDOSBoxEmuVersionCreateGames", "HideDOSBoxRunGame"}));
    // The larger sections are pinned by key count only. Adding or dropping a saved key in one of
    // them means changing its number here as well.
    EXPECT_EQ(ini.ReadSection("Preferences").size(), 48);
    EXPECT_EQ(ini.ReadSection("ListFilter").size(), 13);
    EXPECT_EQ(ini.ReadSection("Images").size(), 10);
    EXPECT_EQ(ini.ReadSection("MAMEMachinesFilterPanel"),
              (QStringList{"LastSelectedMachine", "PanelSize", "Filter_HaveMiss", "Filter_DriverStatus",
                           "Filter_SaveState", "Filter_MachinesList", "Manufacturer", "GameIconSize"}))
        << "only changed column widths are written";
    // The fallback of -1 separates a key that is missing from one stored as 0; a fallback of 0
    // would let a lost key pass.
    EXPECT_EQ(ini.ReadInteger("Preferences", "4KModeDisable", -1), 0);
}

// Exit code 1 is reported unless the user chose to ignore it: a new setup reports it, a stored
// choice stays, and the choice is written back as it was read.
TEST(MainIniSettings, ExitCodeOneIsReportedUnlessTheUserChoseOtherwise)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Zorvane.ini");
    // Covers four starting points: no file, a file without the key, and the key stored as 1 and as
    // 0. The two without a stored choice must end up at 0, the same as an explicit 0.
    const struct {
        const char *file;   // empty: no file
        int expected;
    } cases[] = {{"", 0},
                 {"[Preferences]\r\nAllowOneInstance=1\r\n", 0},
                 {"[Preferences]\r\nIgnoreExitCode1InvalidFunction=1\r\n", 1},
                 {"[Preferences]\r\nIgnoreExitCode1InvalidFunction=0\r\n", 0}};
    for (const auto &c : cases) {
        // The previous pass saved to this path, so the file is removed first. Otherwise the case
        // without a file would depend on its place in the table.
        QFile::remove(path);
        if (*c.file)
            WriteFile(path, c.file);
        MainIniSettings s;
        LoadMainIni(s, path);
        EXPECT_EQ(s.IgnoreExitCode1InvalidFunction, c.expected) << c.file;
        ASSERT_TRUE(SaveMainIni(s, path));
        // Read as text with "none" as the fallback, so a saver that leaves out the key when it
        // equals the default fails here. The value 0 has to be written out as well.
        EXPECT_TRUE(IniFile(path).ReadString("Preferences", "IgnoreExitCode1InvalidFunction", "none")
                    == QString::number(c.expected)) << c.file;
    }
}

// Loads one file full of values that need correcting, then saves over it to show that the main INI
// is rewritten as a whole, and finally checks that a refused save leaves the bytes on disk as they
// were.
TEST(MainIniSettings, LoadCorrectionsAndSaveRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Zorvane.ini");
    // The favourites entry reads ..\..\mylist.INI once the C++ escapes are resolved. Loading drops
    // the folders and replaces the extension, which gives mylist.txt. In the button string the x
    // sits at position 2 and counts as shown, while the 0 after it hides the search panel.
    WriteFile(path, "[ListFilter]\r\nArcadeGames=\r\nSystemQuickFilterEnabled=1\r\n"
                   "[Preferences]\r\nFavoriteFile=..\\..\\mylist.INI\r\nNightModeProfile=\r\n"
                   "InternetGameInfoStartup=1\r\nObsoleteKey=5\r\n[OldSection]\r\nx=1\r\n"
                   "[ToolBar]\r\nGamesFilters_Buttons=11x0\r\n");
    // The filter settings are handed to the loader because the quick filter switch depends on
    // them: the file says 1, but with no quick system chosen the loaded value falls back to 0.
    GamesFilterSettings noQuick;
    MainIniSettings s;
    LoadMainIni(s, path, QSize(), &noQuick);
    EXPECT_EQ(s.ArcadeGames, "allgames");
    EXPECT_EQ(s.SystemQuickFilterEnabled, 0) << "no quick system chosen";
    EXPECT_EQ(s.FavoriteFile, "mylist.txt") << "a folder part never leaves the favorites folder";
    EXPECT_EQ(s.NightModeProfile, "Default");
    EXPECT_EQ(s.InternetGameInfoStartup, 0) << "read only when the restore option is on";
    EXPECT_TRUE(s.ToolBarButtonShown(2)) << "a non-digit shows the button";
    EXPECT_FALSE(s.SearchPanelShown());

    GamesFilterSettings quick;
    // One chosen system is enough for the stored 1 to survive. This load has to come before the
    // save below, because the first struct now holds 0 and would overwrite the 1 in the file.
    quick.ConsoleQuick[48] = 1;
    MainIniSettings kept;
    LoadMainIni(kept, path, QSize(), &quick);
    EXPECT_EQ(kept.SystemQuickFilterEnabled, 1);

    s.WindowState = "Maximized";
    // Saving drops the section and the key that the program does not know. The games filter file
    // behaves differently: its writers keep foreign sections.
    ASSERT_TRUE(SaveMainIni(s, path));
    const IniFile ini(path);
    EXPECT_FALSE(ini.SectionExists("OldSection"));
    EXPECT_FALSE(ini.ValueExists("Preferences", "ObsoleteKey"));
    EXPECT_FALSE(ini.SectionExists("SelectGameStartup")) << "no start-up game set";
    EXPECT_EQ(ini.ReadSection("Configuration"),
              (QStringList{"ViewMode", "WindowState", "MainSplitterPos", "HideDOSBoxEmuVersionCreateGames",
                           "HideDOSBoxRunGame"}))
        << "a maximised window writes no position or size";
    EXPECT_EQ(ini.ReadInteger("Preferences", "4KModeDisable", -1), 0) << "the large mode was never disabled";

    // The content is taken before the file is made read-only, so that the comparison shows a
    // refused save neither emptied nor partly rewrote it.
    const QByteArray before = ReadFile(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    if (IniFile::IsReadOnly(path)) {   // root ignores permission bits
        EXPECT_FALSE(SaveMainIni(MainIniSettings(), path));
        EXPECT_EQ(ReadFile(path), before);
    }
}

// Checks how thumbnail sizes are corrected when they are missing, too small, too large or damaged,
// using one expected width, height and image list size for each row.
TEST(GamesFilterSettings, ThumbnailCorrections)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("games_filters.ini");
    struct Row {
        const char *values;
        int width, height, imageList;
    };
    // The cell range is 120 to 400. A width of 100 is raised to 120 and a height of 401 is cut to
    // 400, but -5, 0 and a height of 1 give the defaults of 144 by 178. A cell that was too small
    // in the file also forces the image list to 68, even when the file asks for 128, because that
    // test looks at the size before it is corrected. An unknown list size such as 100 becomes 128.
    const Row rows[] = {
        {"ImageListSize=100", 144, 178, 128},
        {"WidthSize=100\r\nImageListSize=128", 120, 178, 68},   // small-cell test first, then the range
        {"WidthSize=-5\r\nHeightSize=-1", 144, 178, 68},
        // Damaged sizes stay inside the cell range instead of overflowing the view's arithmetic.
        {"WidthSize=2147483647\r\nHeightSize=401", 400, 400, 128},
        {"WidthSize=$FFFFFFFF\r\nHeightSize=119", 144, 120, 68},
        {"SystemIconSize=2147483647\r\nMediaTypeIconSize=-3", 144, 178, 128},
        {"WidthSize=0\r\nImageListSize=128", 144, 178, 68},
        {"HeightSize=1", 144, 178, 68},
        {"WidthSize=200\r\nHeightSize=300\r\nImageListSize=68", 200, 300, 68},
        // The settings window's size for the smallest cells survives a restart.
        {"WidthSize=120\r\nHeightSize=120\r\nImageListSize=48", 120, 120, 48},
        {"ImageListSize=48", 144, 178, 48},
    };
    for (const Row &r : rows) {
        WriteFile(path, QByteArray("[Thumbnails]\r\n") + r.values + "\r\n");
        GamesFilterSettings s;
        LoadThumbnailSettings(s, IniFile(path), false);
        EXPECT_EQ(s.Thumbnails.WidthSize, r.width) << r.values;
        EXPECT_EQ(s.Thumbnails.HeightSize, r.height) << r.values;
        EXPECT_EQ(s.Thumbnails.ImageListSize, r.imageList) << r.values;
        // The icon sizes are used with small fixed ranges, 0 to 3 and 0 to 2. The bounds are
        // checked for each row, and the row with 2147483647 and -3 is the one that tests both of
        // them with bad input.
        EXPECT_GE(s.Thumbnails.SystemIconSize, 0) << r.values;
        EXPECT_LE(s.Thumbnails.SystemIconSize, 3) << r.values;
        EXPECT_GE(s.Thumbnails.MediaTypeIconSize, 0) << r.values;
        EXPECT_LE(s.Thumbnails.MediaTypeIconSize, 2) << r.values;
    }
}

// Three savers write to one file in turn, and each has to leave alone what it does not own. The
// test first loads a file that holds thumbnails and a foreign section, then saves filters into it
// and reads everything back.
TEST(GamesFilterSettings, WritersKeepOtherSectionsAndNamesWithSlashes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("games_filters.ini");
    WriteFile(path, "[Thumbnails]\r\nWidthSize=200\r\n[Foreign]\r\nkeep=me\r\n");

    GamesFilterSettings onlyThumbs;
    // Set to 0 before loading on purpose. The expected 1 then proves that the loader resets a
    // system missing from the file, and does not merely leave an untouched default in place.
    onlyThumbs.ArcadeSystemShown[3] = 0;
    LoadAllGamesFilterSettings(onlyThumbs, path, false);
    EXPECT_EQ(onlyThumbs.Thumbnails.WidthSize, 200);
    EXPECT_EQ(onlyThumbs.ArcadeSystemShown[3], 1) << "a file with only thumbnails shows every system";
    EXPECT_FALSE(onlyThumbs.AnyQuickSystemSet());

    GamesFilterSettings s;
    // The display name is the key itself. Readers such as QSettings treat a slash in a key as a
    // group separator, so this name checks that the whole text stays one key; the name on the next
    // line does the same for a dot.
    s.ConsoleSystemShown[48] = 0;   // "Atari 400/800/XL"
    s.ConsoleQuick[51] = 1;         // "Tiger game.com"
    s.ArcadeQuick[8] = 1;
    s.EnableMAMEMachinesFilterPanel = 1;
    s.SetMiscellaneousValue("CategoryMature", 0);
    s.SetMiscellaneousValue("Cocktail", 2);
    // The struct's own thumbnail width is never set to 200, so a saver that also wrote the
    // thumbnails would replace the 200 in the file, which is checked below.
    ASSERT_TRUE(SaveSystemFilters(s, path));
    ASSERT_TRUE(SaveQuickSystemFilters(s, path));
    ASSERT_TRUE(SaveGamesFilters(s, path));
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Foreign", "keep", ""), "me");
    EXPECT_EQ(ini.ReadInteger("Thumbnails", "WidthSize", 0), 200) << "the thumbnails are not rewritten";
    EXPECT_EQ(ini.ReadInteger("ListFilter_ConsoleComputer", "Atari 400/800/XL", 1), 0);
    EXPECT_EQ(ini.ReadSection("ListFilter_Arcade").first(), "All Systems");
    EXPECT_EQ(ini.ReadSection("ListFilter_ArcadeQuick").first(), "MAME") << "the quick filter has no All Systems";
    // The section holds 40 keys although two values were set here, so values left at their default
    // are written too.
    EXPECT_EQ(ini.ReadSection("Miscellaneous").size(), 40);

    GamesFilterSettings back;
    LoadAllGamesFilterSettings(back, path, false);
    EXPECT_EQ(back.ConsoleSystemShown[48], 0);
    EXPECT_EQ(back.ConsoleQuick[51], 1);
    EXPECT_EQ(back.ArcadeQuick[8], 1);
    EXPECT_EQ(back.EnableMAMEMachinesFilterPanel, 1);
    EXPECT_EQ(back.MiscellaneousValue("CategoryMature"), 0);
    // This value was not changed and must still be its default of 1. It guards against the 0 set
    // for CategoryMature landing on a neighbouring entry.
    EXPECT_EQ(back.MiscellaneousValue("CategoryCasino"), 1);
    EXPECT_EQ(back.MiscellaneousValue("Cocktail"), 2);
    EXPECT_TRUE(back.AnyQuickSystemSet());
}

// Goes through the combined load and save of the main INI and the filters file, and shows that the
// second argument of SaveMainSettings decides whether the filter sections are written.
TEST(MainSettings, SaveAtShutdownLeavesTheFilterSections)
{
    QTemporaryDir dir;
    // ProgramFolder is shared by the whole process and is restored in the last line. The checks in
    // between use EXPECT, which carries on after a failure; an ASSERT would leave the function
    // early and later tests would look in a folder that has been deleted.
    const QString savedFolder = ProgramFolder;
    ProgramFolder = dir.path() + "/";
    QDir().mkpath(dir.path() + "/ini_files");
    const QString filters = dir.path() + "/ini_files/games_filters.ini";
    // The ZiNc entry is what keeps the quick filter switch on: without a chosen quick system the 1
    // in the main INI would be corrected to 0. The filters therefore have to be known before that
    // correction is made.
    WriteFile(filters, "[ListFilter_ArcadeQuick]\r\nZiNc=1\r\n[Miscellaneous]\r\nCocktail=2\r\n");
    WriteFile(dir.path() + "/Zorvane.ini", "[ListFilter]\r\nSystemQuickFilterEnabled=1\r\n");

    MainSettingsState state;
    LoadMainSettings(state, QSize(1920, 1080), false, false);
    EXPECT_EQ(state.Main.SystemQuickFilterEnabled, 1) << "ZiNc is chosen for the quick filter";
    EXPECT_EQ(state.Filters.MiscellaneousValue("Cocktail"), 2);
    // Two values are changed in memory, one in a filter section and one in the thumbnails. The
    // first save writes only the border, so the file still says Cocktail=2.
    state.Filters.SetMiscellaneousValue("Cocktail", 1);
    state.Filters.Thumbnails.ShowBorder = 1;
    EXPECT_TRUE(SaveMainSettings(state, false, false).Ok());
    const IniFile ini(filters);
    EXPECT_EQ(ini.ReadInteger("Miscellaneous", "Cocktail", 0), 2) << "shutdown saves the thumbnails only";
    EXPECT_EQ(ini.ReadInteger("Thumbnails", "ShowBorder", 0), 1);
    // The state has not changed since the previous save; only the flag differs, and now the
    // Cocktail value of 1 reaches the file.
    EXPECT_TRUE(SaveMainSettings(state, true, false).Ok());
    EXPECT_EQ(IniFile(filters).ReadInteger("Miscellaneous", "Cocktail", 0), 1);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/Zorvane.ini"));
    ProgramFolder = savedFolder;
}

// Feeds both loaders an empty file, binary bytes, and readable text whose values are no numbers or
// are empty. In each case they have to return usable defaults.
TEST(SettingsFiles, DamagedFilesGiveTheDefaults)
{
    QTemporaryDir dir;
    // The binary entry gives its length explicitly because its first byte is NUL. Without the
    // length the array would end there and repeat the empty case.
    const QByteArray damaged[] = {
        QByteArray(),
        QByteArray("\x00\xff\xfe garbage \x01\x02[[[=]]\r\n", 21),
        "[Preferences]\r\nAllowOneInstance=yes\r\nGameIconSize=\r\n[Thumbnails]\r\nWidthSize=wide\r\n"
        "[ListFilter_Arcade]\r\nMAME=x\r\n[Miscellaneous]\r\nCocktail=\r\n",
    };
    for (const QByteArray &bytes : damaged) {
        const QString main = dir.filePath("Zorvane.ini");
        const QString filters = dir.filePath("games_filters.ini");
        // Both files get the same bytes, so each loader also has to skip sections that belong to
        // the other one.
        WriteFile(main, bytes);
        WriteFile(filters, bytes);
        MainIniSettings s;
        LoadMainIni(s, main);
        EXPECT_EQ(s.AllowOneInstance, 1);
        EXPECT_EQ(s.GameIconSize, 3);
        EXPECT_EQ(s.ArcadeGames, "allgames");
        GamesFilterSettings f;
        LoadAllGamesFilterSettings(f, filters, false);
        EXPECT_EQ(f.Thumbnails.WidthSize, 144);
        EXPECT_EQ(f.ArcadeSystemShown[1], 1);
        EXPECT_EQ(f.MiscellaneousValue("Cocktail"), 0);
    }
}

// Only content that is not text is set aside. The damaged file is copied under its full name plus
// ".bad", here Zorvane.ini.bad, and its path is returned for reporting.
TEST(SettingsFiles, BinaryGarbageIsKeptAsABadCopyOnce)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath("Zorvane.ini");
    const QString text = dir.filePath("games_filters.ini");
    // The literal is split after 7F because a hex escape takes as many hex digits as follow, and
    // the E would be read as part of it. The length keeps the two NUL bytes inside the array.
    const QByteArray bytes("\x7F" "ELF\x02\x01\x00\x00[Preferences]\r\n", 20);
    WriteFile(garbage, bytes);
    // The single byte E9 is not valid UTF-8, while C3 A9 is, so no one encoding explains this line
    // neatly. Such a mix, including the tab, still has to count as text.
    WriteFile(text, "[Miscellaneous]\r\nCocktail=2\r\n\xE9t\xC3\xA9\t\r\n");
    // The list also names a file that does not exist; it is neither reported nor treated as
    // damaged.
    EXPECT_EQ(KeepDamagedSettingsFiles({garbage, text, dir.filePath("missing.ini")}), QStringList{garbage});
    QFile bad(garbage + ".bad");
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    EXPECT_EQ(bad.readAll(), bytes);
    EXPECT_FALSE(QFileInfo::exists(text + ".bad")) << "text in any encoding is no garbage";
    EXPECT_TRUE(KeepDamagedSettingsFiles({garbage}).isEmpty()) << "the same damage is reported once";
}

// A window saved in the normal layout opens at the large default size in the large-screen mode.
TEST(MainIniSettings, LargeScreenModeStartSize)
{
    struct Case {
        const char *what;
        bool uhd4k;
        QSize saved;
        int splitter;
        QSize expected;
        int expectedSplitter;
        bool moved;
    };
    // The saved width decides. 1130 and 1920 are below the large default and give 2300 by 1200,
    // while 2400 by 1000 stays although its height is below 1200. The splitter is only ever
    // raised: 415 becomes 700, but 900 is kept.
    const Case cases[] = {
        {"normal default in the large mode", true, {1130, 570}, 415, {2300, 1200}, 700, true},
        {"a full 1080p window", true, {1920, 1080}, 900, {2300, 1200}, 900, true},
        {"a large window stays", true, {2400, 1000}, 500, {2400, 1000}, 500, false},
        {"the normal mode keeps any size", false, {1130, 570}, 415, {1130, 570}, 415, false},
    };
    for (const Case &c : cases) {
        MainIniSettings s;
        s.ScreenWidth = c.saved.width();
        s.ScreenHeight = c.saved.height();
        // A real position is set so that its loss can be seen. When the window is enlarged the
        // left edge becomes -1, the value it also has when no position is known; otherwise the 40
        // stays.
        s.ScreenLeft = 40;
        s.ScreenTop = 30;
        s.MainSplitterPos = c.splitter;
        EXPECT_EQ(FitSavedWindowToLargeScreenMode(s, c.uhd4k), c.moved) << c.what;
        EXPECT_EQ(QSize(s.ScreenWidth, s.ScreenHeight), c.expected) << c.what;
        EXPECT_EQ(s.MainSplitterPos, c.expectedSplitter) << c.what;
        EXPECT_EQ(s.ScreenLeft, c.moved ? -1 : 40) << c.what;
    }
}

// A number outside the values the program gives its key reads as the key's default and is
// noted once; the same key in range, or a key that is missing or empty, is taken without a note.
TEST(SettingsFiles, OutOfRangeValuesTakeTheirDefaults)
{
    QTemporaryDir dir;
    const QString main = dir.filePath("Zorvane.ini");
    // The member pointer lets one loop check different fields. HaveMiss=42 gives 0 and a note, an
    // empty value gives 0 silently, and $4 is read as hexadecimal 4. GameIconSize occurs in two
    // sections with different defaults, 3 and 4, so the section has to be part of the lookup. A
    // left edge of -200 is accepted, since a window may start left of the main screen.
    const struct {
        const char *section, *key, *value;
        int MainIniSettings::*field;
        int expected;
        bool noted;
    } rows[] = {
        {"ListFilter", "HaveMiss", "42", &MainIniSettings::HaveMiss, 0, true},
        {"ListFilter", "HaveMiss", "5", &MainIniSettings::HaveMiss, 5, false},
        {"ListFilter", "HaveMiss", "-1", &MainIniSettings::HaveMiss, 0, true},
        {"ListFilter", "HaveMiss", "two", &MainIniSettings::HaveMiss, 0, true},
        {"ListFilter", "HaveMiss", "", &MainIniSettings::HaveMiss, 0, false},
        {"Preferences", "AllowOneInstance", "2", &MainIniSettings::AllowOneInstance, 1, true},
        {"Preferences", "GameIconSize", "$4", &MainIniSettings::GameIconSize, 4, false},
        {"Preferences", "GameIconSize", "9", &MainIniSettings::GameIconSize, 3, true},
        {"Configuration", "ScreenWidth", "0", &MainIniSettings::ScreenWidth, 1130, true},
        {"Configuration", "ScreenLeft", "-200", &MainIniSettings::ScreenLeft, -200, false},
        {"Configuration", "ScreenLeft", "99999999", &MainIniSettings::ScreenLeft, -1, true},
        {"MAMEMachinesFilterPanel", "GameIconSize", "7", &MainIniSettings::MachinesGameIconSize, 4, true},
        {"Images", "LayoutIndex", "26", &MainIniSettings::LayoutIndex, 26, false},   // Quad [Layout 17]
        {"Images", "LayoutIndex", "27", &MainIniSettings::LayoutIndex, 0, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.key) + "=" + r.value);
        WriteFile(main, QByteArray("[") + r.section + "]\r\n" + r.key + "=" + r.value + "\r\n");
        MainIniSettings s;
        QStringList notes;
        // With no screen size there is nothing to centre on, so a rejected ScreenLeft gives the
        // plain default of -1 instead of a computed position.
        LoadMainIni(s, main, QSize(), nullptr, &notes);
        EXPECT_EQ(s.*r.field, r.expected);
        // The note repeats the value as it stands in the file, not the default that replaced it.
        // Comparing the complete list also catches a second note for the same key.
        EXPECT_EQ(notes, r.noted ? QStringList{QStringLiteral("[%1] %2=%3").arg(r.section, r.key, r.value)} : QStringList());
    }

    // The first list holds files with unreadable content, which the message names by their ".bad"
    // copies; the second holds finished note lines, which are shown as they are.
    const UserMessage message = DamagedSettingsMessage({"/p/games_filters.ini"}, {"/p/Zorvane.ini: [ListFilter] HaveMiss=42"});
    EXPECT_EQ(message.Title, "Damaged settings files.") << "one box for garbage and for values out of range";
    QString body;
    // The message body is split into separate text runs, so they are joined first; a search in
    // single runs could miss text that crosses a boundary.
    for (const MessageTextRun &run : message.Runs)
        body += run.Text;
    EXPECT_TRUE(body.contains("/p/games_filters.ini.bad") && body.contains("HaveMiss=42\r\n")) << body.toStdString();
}

TEST(SettingsFiles, FilterValuesOutOfRangeTakeTheirDefaults)
{
    QTemporaryDir dir;
    const QString filters = dir.filePath("games_filters.ini");
    using Get = int (*)(const GamesFilterSettings &);
    // The getters are lambdas without captures, which convert to plain function pointers, and they
    // turn differently typed fields into int. The limits depend on the key: 3 is rejected for
    // Cocktail and accepted for AudioType. ArcadeSystems=256 must give the default of 1; cut down
    // to a byte before the check it would become 0. The quick filter's -1 must not count as a
    // chosen system merely because it is not zero.
    const struct {
        const char *section, *key, *value;
        Get get;
        int expected;
        bool noted;
    } rows[] = {
        {"Miscellaneous", "Cocktail", "2", [](const GamesFilterSettings &f) { return f.MiscellaneousValue("Cocktail"); }, 2, false},
        {"Miscellaneous", "Cocktail", "3", [](const GamesFilterSettings &f) { return f.MiscellaneousValue("Cocktail"); }, 0, true},
        {"Miscellaneous", "AudioType", "3", [](const GamesFilterSettings &f) { return f.MiscellaneousValue("AudioType"); }, 3, false},
        {"Miscellaneous", "AudioType", "-1", [](const GamesFilterSettings &f) { return f.MiscellaneousValue("AudioType"); }, 0, true},
        {"Miscellaneous", "CategoryCasino", "2", [](const GamesFilterSettings &f) { return f.MiscellaneousValue("CategoryCasino"); }, 1, true},
        {"Miscellaneous", "CategoryCasino", "0", [](const GamesFilterSettings &f) { return f.MiscellaneousValue("CategoryCasino"); }, 0, false},
        {"Miscellaneous", "HideBiosSets", "yes", [](const GamesFilterSettings &f) { return f.MiscellaneousValue("HideBiosSets"); }, 0, true},
        {"MachineType", "ArcadeSystems", "256", [](const GamesFilterSettings &f) { return int(f.ArcadeSystems); }, 1, true},
        {"ListFilter_Arcade", "All Systems", "0", [](const GamesFilterSettings &f) { return int(f.ArcadeSystemShown[0]); }, 0, false},
        {"ListFilter_Arcade", "All Systems", "7", [](const GamesFilterSettings &f) { return int(f.ArcadeSystemShown[0]); }, 1, true},
        {"ListFilter_ArcadeQuick", "ZiNc", "-1", [](const GamesFilterSettings &f) { return int(f.AnyQuickSystemSet()); }, 0, true},
        {"Thumbnails", "SystemIconSize", "4", [](const GamesFilterSettings &f) { return f.Thumbnails.SystemIconSize; }, 1, true},
        {"Thumbnails", "MediaTypeIconSize", "2", [](const GamesFilterSettings &f) { return f.Thumbnails.MediaTypeIconSize; }, 2, false},
        {"Thumbnails", "ShowBorder", "9", [](const GamesFilterSettings &f) { return int(f.Thumbnails.ShowBorder); }, 0, true},
        {"Thumbnails", "ImageListSize", "100", [](const GamesFilterSettings &f) { return f.Thumbnails.ImageListSize; }, 128, true},
        {"Thumbnails", "ImageListSize", "68", [](const GamesFilterSettings &f) { return f.Thumbnails.ImageListSize; }, 68, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.key) + "=" + r.value);
        WriteFile(filters, QByteArray("[") + r.section + "]\r\n" + r.key + "=" + r.value + "\r\n");
        GamesFilterSettings f;
        QStringList notes;
        LoadAllGamesFilterSettings(f, filters, false, &notes);
        EXPECT_EQ(r.get(f), r.expected);
        EXPECT_EQ(notes, r.noted ? QStringList{QStringLiteral("[%1] %2=%3").arg(r.section, r.key, r.value)} : QStringList());
    }

    // The start-up load names the file once, beside the main INI's own notes, and a second load
    // does not repeat the first one's.
    const QString savedFolder = ProgramFolder;
    // The rows above called the filter loader directly. The rest goes through the start-up load,
    // which finds both files below ProgramFolder and puts the file path in front of each note.
    ProgramFolder = dir.path() + "/";
    QDir().mkpath(dir.path() + "/ini_files");
    const QString startupFilters = dir.path() + "/ini_files/games_filters.ini";
    WriteFile(startupFilters, "[Miscellaneous]\r\nSaveState=42\r\n");
    WriteFile(dir.path() + "/Zorvane.ini", "[ListFilter]\r\nHaveMiss=42\r\n");
    MainSettingsState state;
    LoadMainSettings(state, QSize(1920, 1080), false, false);
    LoadMainSettings(state, QSize(1920, 1080), false, false);
    EXPECT_EQ(state.Filters.MiscellaneousValue("SaveState"), 0);
    // The order is fixed as well: the main INI's note comes first, then the one from the filters
    // file.
    EXPECT_EQ(state.OutOfRange, QStringList({dir.path() + "/Zorvane.ini: [ListFilter] HaveMiss=42",
                                             startupFilters + ": [Miscellaneous] SaveState=42"}));
    ProgramFolder = savedFolder;
}

// The display files, the documents panel's and the guide's sections of zv_extras.ini and the
// splash: a value outside what the program gives its key reads as the key's default and is
// noted as "[section] key=value"; a value in range is taken without a note.
TEST(SettingsFiles, DisplayExtrasAndSplashValuesOutOfRangeTakeTheirDefaults)
{
    QTemporaryDir dir;
    using Load = int (*)(const QString &file, QStringList *notes);
    // Each of these small functions hides one loader behind a common signature: it fills a fresh
    // struct from the given file, passes the notes on and returns the one field under test. That
    // way a single loop can cover loaders with different arguments.
    const Load videoAutoPlay = [](const QString &f, QStringList *n) {
        VideoPreviewSettings s;
        LoadVideoPreviewSettings(s, f, true, true, true, n);
        return int(s.VideoAutoPlay);
    };
    const Load videoEnabled = [](const QString &f, QStringList *n) {
        VideoPreviewSettings s;
        LoadVideoPreviewSettings(s, f, true, true, true, n);
        return int(s.VideoPreviewEnabled);
    };
    const Load cloneFontSize = [](const QString &f, QStringList *n) {
        GamesListFontSet s;
        LoadCustomFonts(s, f, false, false, n);
        return s.CloneGameFont.Size;
    };
    const Load preliminaryStyle = [](const QString &f, QStringList *n) {
        GamesListFontSet s;
        LoadCustomFonts(s, f, false, false, n);
        return s.PreliminaryGameFont.Style;
    };
    // This loader passes true where the other font loaders pass false, so the default expected for
    // a bad colour, 16777215, is the one that belongs to that setting.
    const Load parentColour = [](const QString &f, QStringList *n) {
        GamesListFontSet s;
        LoadCustomFonts(s, f, true, false, n);
        return s.ParentGameFont.Color;
    };
    const Load systemFontSize = [](const QString &f, QStringList *n) {
        GamesListFontSet s;
        LoadCustomFonts(s, f, false, false, n);
        return s.SystemFont(1).Size;
    };
    const Load singleBackground = [](const QString &f, QStringList *n) {
        ImageAppearance a;
        LoadSingleBackgroundColor(a, f, false, false, n);
        return int(a.SingleBackgroundEnabled);
    };
    // The loader reads two files and keeps a separate note list for each. This function and the
    // next one fill in one side and leave the other empty, so the notes can only come from the
    // file being tested.
    const Load titleColour = [](const QString &f, QStringList *n) {
        ImageAppearance a;
        LoadImageCategoryAppearance(a, f, QString(), false, false, n, nullptr);
        return a.BackgroundColor[0];
    };
    const Load dualVisible = [](const QString &f, QStringList *n) {
        ImageAppearance a;
        LoadImageCategoryAppearance(a, QString(), f, false, false, nullptr, n);
        return int(a.LayoutVisible[1]);
    };
    const Load singleCategory = [](const QString &f, QStringList *n) {
        ImageAppearance a;
        LoadSingleLayoutImageCategory(a, f, n);
        return a.SingleLayoutCategory;
    };
    const Load layoutIndex = [](const QString &f, QStringList *n) {
        GameDocumentsSettings s;
        LoadGameDocumentsSettings(s, f, n);
        return s.LayoutIndex;
    };
    const Load topHeight = [](const QString &f, QStringList *n) {
        GameDocumentsSettings s;
        LoadGameDocumentsSettings(s, f, n);
        return s.LayoutTop_Height;
    };
    const Load createArcadeLists = [](const QString &f, QStringList *n) {
        CleanInstallOptions o;
        LoadCleanInstallOptions(o, f, n);
        return o.CreateArcadeGamesList;
    };
    const Load versionY = [](const QString &f, QStringList *n) { return ReadSplashSettings(f, n).VersionInfoPositionY; };
    const Load titleText = [](const QString &f, QStringList *n) { return int(ReadSplashSettings(f, n).TitleTextColor); };
    const Load shadows = [](const QString &f, QStringList *n) { return int(ReadSplashSettings(f, n).ShowTextShadows); };
    // The section is named after the system's display name, which is asked for at run time, so the
    // row stays right if the name changes. It is held as UTF-8 bytes because that is how it is
    // written to the file.
    const QByteArray system1 = ConsoleSystemDisplayName(1).toUtf8();
    // 16777215 is FFFFFF, the highest plain RGB value, so 16777216 is rejected. A system colour
    // such as clWindow is stored as a negative number and is accepted, yet the splash colour -2 is
    // not. The category 255 is a case of its own: it is taken without a note but becomes 1,
    // whereas 17 is noted and replaced by the layout's default.
    const struct {
        const char *file;
        QByteArray section;
        const char *key, *value;
        Load load;
        int expected;
        bool noted;
    } rows[] = {
        {"videopreview.ini", "MediaPlayer", "AutoPlay", "2", videoAutoPlay, 0, true},
        {"videopreview.ini", "MediaPlayer", "Enabled", "0", videoEnabled, 0, false},
        {"videopreview.ini", "MediaPlayer", "Enabled", "on", videoEnabled, 1, true},
        {"sysgamecustomfont.ini", "Clone Game", "FontSize", "0", cloneFontSize, 9, true},
        {"sysgamecustomfont.ini", "Clone Game", "FontSize", "14", cloneFontSize, 14, false},
        {"sysgamecustomfont.ini", "Preliminary Game", "FontStyle", "16", preliminaryStyle, 8, true},
        {"sysgamecustomfont.ini", "Preliminary Game", "FontStyle", "3", preliminaryStyle, 3, false},
        {"sysgamecustomfont.ini", "Parent Game", "FontColor", "red", parentColour, 16777215, true},
        {"sysgamecustomfont.ini", "Parent Game", "FontColor", "16777216", parentColour, 16777215, true},
        {"sysgamecustomfont.ini", "Parent Game", "FontColor", "-16777211", parentColour, clWindow, false},
        {"sysgamecustomfont.ini", system1, "FontSize", "900", systemFontSize, 9, true},
        {"image_category.ini", "SingleBackground", "Enabled", "5", singleBackground, 0, true},
        {"image_category.ini", "Category", "image_00_titlesnap_bkcolor", "x12", titleColour, 0, true},
        {"image_category.ini", "Category", "image_00_titlesnap_bkcolor", "255", titleColour, 255, false},
        {"screenshot_layouts.ini", "Dual [Layout 1]", "visible", "3", dualVisible, 1, true},
        {"screenshot_layouts.ini", "Single", "image1_category", "17", singleCategory, GetLayoutDefaultCategory(0, 1), true},
        {"screenshot_layouts.ini", "Single", "image1_category", "255", singleCategory, 1, false},
        {"screenshot_layouts.ini", "Single", "image1_category", "4", singleCategory, 4, false},
        {"zv_extras.ini", "GameDocuments", "LayoutIndex", "4", layoutIndex, 0, true},
        {"zv_extras.ini", "GameDocuments", "LayoutTop_Height", "-3", topHeight, 151, true},
        {"zv_extras.ini", "CleanInstall", "CreateArcadeGamesList", "0", createArcadeLists, 0, false},
        {"zv_extras.ini", "CleanInstall", "CreateArcadeGamesList", "2", createArcadeLists, 1, true},
        {"splash.ini", "Splash", "VersionInfoPositionY", "583", versionY, 228, true},
        {"splash.ini", "Splash", "TitleTextColor", "-2", titleText, 65535, true},
        {"splash.ini", "Splash", "ShowTextShadows", "0", shadows, 0, false},
    };
    for (const auto &r : rows) {
        // The checks of all rows share the same source position, so the trace names the file,
        // section, key and value of the row that failed.
        SCOPED_TRACE(std::string(r.file) + ": [" + r.section.toStdString() + "] " + r.key + "=" + r.value);
        const QString file = dir.filePath(QString::fromLatin1(r.file));
        WriteFile(file, "[" + r.section + "]\r\n" + r.key + "=" + r.value + "\r\n");
        QStringList notes;
        EXPECT_EQ(r.load(file, &notes), r.expected);
        EXPECT_EQ(notes, r.noted ? QStringList{"[" + QString::fromUtf8(r.section) + "] " + r.key + "=" + r.value}
                                 : QStringList());
    }

    // At start-up the image files' notes join the main settings' and the display files' are
    // gathered for the same box, each line naming its file; the Night Mode fonts come from the
    // light file while the night one is missing.
    const QString savedFolder = ProgramFolder;
    // This has to come before the calls that ask for the INI paths below, so that the files are
    // written to the temporary folder where the start-up load looks for them.
    ProgramFolder = dir.path() + "/";
    QDir().mkpath(dir.path() + "/ini_files");
    WriteFile(GetImageCategoryIniFile(), "[SingleBackground]\r\nEnabled=7\r\n");
    // The section name contains brackets itself, so the reader must not end it at the first
    // closing one. The note has to show the full name again inside its own pair of brackets.
    WriteFile(GetScreenshotLayoutsIniFile(), "[Triple [Layout 1]]\r\nvisible=-1\r\n");
    WriteFile(GetVideoPreviewIniFile(false), "[MediaPlayer]\r\nPlayDummyVideo=3\r\n");
    WriteFile(GetCustomFontIniFile(false), "[Clone Game]\r\nFontStyle=99\r\n");
    MainSettingsState state;
    LoadMainSettings(state, QSize(1920, 1080), false, false);
    // The video and font files are already damaged at this point, but their notes do not belong to
    // this list. They are collected by the separate call that follows.
    EXPECT_EQ(state.OutOfRange, QStringList({GetImageCategoryIniFile() + ": [SingleBackground] Enabled=7",
                                             GetScreenshotLayoutsIniFile() + ": [Triple [Layout 1]] visible=-1"}));
    EXPECT_EQ(DisplaySettingsOutOfRange(true, false),
              QStringList({GetVideoPreviewIniFile(false) + ": [MediaPlayer] PlayDummyVideo=3",
                           GetCustomFontIniFile(false) + ": [Clone Game] FontStyle=99"}));
    ProgramFolder = savedFolder;
}
