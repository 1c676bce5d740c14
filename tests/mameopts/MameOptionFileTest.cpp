/*
 * Pins down how MAME option files are read, edited and layered, using literal inputs and expected
 * results. The first tests take single lines, then a whole file held in memory, then the expansion
 * of one value, none of which touches the disk. The last test moves from level names to paths and
 * builds real files in a temporary directory, because the chosen driver path can depend on which
 * files exist. Its steps share that directory, so their order matters.
 */
#include "mameopts/CustomIniChain.h"
#include "core/MameOptionFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MameIniLine, NamesAndValues)
{
    struct Row {
        const char *line, *name, *value;
    };
    // The name ends at the first blank, and a line without a blank has no name. A leading # or
    // blank gives an empty name, yet the text after that first blank still comes back as the
    // value. Trailing blanks and control bytes such as \x01 are cut, inner blanks stay.
    const Row rows[] = {
        {"rompath                   roms;/x/y", "rompath", "roms;/x/y"},
        {"#rompath x", "", "x"},
        {" rompath x", "", "rompath x"},
        {"word", "", ""},
        {"Rompath x", "Rompath", "x"},
        {"rompath  \t value with blanks \t\x01", "rompath", "value with blanks"},
        {"state                     ", "state", ""},
        {"", "", ""},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(MameIniLineName(r.line), QByteArray(r.name)) << r.line;
        EXPECT_EQ(MameIniLineValue(r.line), QByteArray(r.value)) << r.line;
    }
    // Values start at column 26, counted from zero: 7 characters of rompath plus 19 blanks.
    EXPECT_EQ(FormatMameIniLine("rompath", "roms"), QByteArray("rompath                   roms"));
    // This name has 29 characters, past the value column, so one blank must still separate it from
    // the value.
    EXPECT_EQ(FormatMameIniLine("a_name_of_thirty_characters__", "1"), QByteArray("a_name_of_thirty_characters__ 1"));
    EXPECT_EQ(FormatMameIniLine("x", "a\r\nrompath evil"), QByteArray("x                         arompath evil"))
        << "a value never adds a line";
}

TEST(MameOptionFile, UntouchedBytesSurviveAnEdit)
{
    // Byte-order mark, CR LF and LF lines, a line that is not an option, no final line end.
    const QByteArray original("\xEF\xBB\xBF#\r\nrompath roms\r\n Rompath  odd\nword\n"
                              "snapshot_directory        snap\r\nrompath second");
    // The unedited round trip is checked first, so a later mismatch points to the edit. SetOption
    // swaps snap for the new path but keeps the padding and the CR LF, and the refused option
    // leaves the bytes alone.
    MameOptionFile file;
    file.LoadFromBytes(original);
    EXPECT_EQ(file.ToBytes(), original);
    EXPECT_EQ(file.Value("rompath").value_or("?"), "roms") << "the first line with the name wins";
    EXPECT_FALSE(file.Value("Rompath").has_value()) << "a line starting with a blank has no name";
    ASSERT_TRUE(file.SetOption("snapshot_directory", "/home/u/snaps"));
    EXPECT_FALSE(file.SetOption("missing_option", "1")) << "options are never added";
    EXPECT_EQ(file.ToBytes(), QByteArray("\xEF\xBB\xBF#\r\nrompath roms\r\n Rompath  odd\nword\n"
                                         "snapshot_directory        /home/u/snaps\r\nrompath second"));
}

TEST(MameOptionFile, ExpandsHomeAndVariablesPerEntry)
{
    qputenv("ZV_TEST_MAME_VAR", "/data");
    qunsetenv("ZV_TEST_UNSET_VAR");
    const QString home = QDir::homePath();
    struct Row {
        QString in, out;
    };
    // A tilde counts only at the start of an entry, so a~b stays. A variable name stops at the
    // dot, an unset variable becomes empty text, and a $ with no name after it is kept.
    const Row rows[] = {
        {"$HOME/mame/roms;/usr/share/games/mame/roms", home + "/mame/roms;/usr/share/games/mame/roms"},
        {"~/roms;~", home + "/roms;" + home},
        {"${ZV_TEST_MAME_VAR}/a;$ZV_TEST_MAME_VAR.b", "/data/a;/data.b"},
        {"$ZV_TEST_UNSET_VAR/x", "/x"},
        {"roms;a~b;$;cost$", "roms;a~b;$;cost$"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(ExpandMameValue(r.in), r.out) << r.in.toStdString();
}

TEST(CustomIniChain, LevelNamesAndDriverFileRules)
{
    CustomIniGameInfo clone;
    clone.name = "sf2ce";
    clone.parent = "sf2";
    clone.driverSource = "capcom/cps1.cpp";
    clone.orientation = 0;
    // Index 0 holds level 1, hence level - 1 below. An empty string means the level does not apply
    // to this game; cps1 is driverSource without its directory and extension.
    const QString expected[] = {"debug", "", "horizont", "arcade", "", "", "", "raster", "cps1", "", "sf2", "sf2ce"};
    for (int level = 1; level <= 12; ++level)
        EXPECT_EQ(CustomIniLevelName(level, clone), expected[level - 1]) << level;

    CustomIniGameInfo softItem;
    softItem.name = "smb";
    softItem.namesSoftwareList = softItem.isSoftwareListItem = true;
    softItem.screenType = 1;
    softItem.orientation = 1;
    EXPECT_EQ(CustomIniLevelName(CustomIniArcade, softItem), "");
    EXPECT_EQ(CustomIniLevelName(CustomIniConsole, softItem), "console");
    EXPECT_EQ(CustomIniLevelName(CustomIniVertical, softItem), "vertical");
    EXPECT_EQ(CustomIniLevelName(CustomIniScreen, softItem), "vector");
    EXPECT_EQ(CustomIniLevelTitle(CustomIniScreen, "vector"), "Vector Game ");
    EXPECT_EQ(CustomIniLevelTitle(CustomIniScreen, "lcd"), "Screen ");
    // Fixed names match in any letter case and win over the last flag, but the first flag turns
    // even raster into a driver.
    EXPECT_EQ(CustomIniLevelFromStem("HORIZONT", false, false, true), CustomIniHorizontal);
    EXPECT_EQ(CustomIniLevelFromStem("sf2ce", false, false, true), CustomIniGame);
    EXPECT_EQ(CustomIniLevelFromStem("sf2", false, false, false), CustomIniParent);
    EXPECT_EQ(CustomIniLevelFromStem("neogeo", false, true, false), CustomIniBios);
    EXPECT_EQ(CustomIniLevelFromStem("raster", true, false, false), CustomIniDriver);

    QTemporaryDir dir;
    const QString ini = dir.path() + "/ini/";
    QDir().mkpath(ini + "source");
    // Opening for writing creates an empty file, enough for tests of existence. A failed
    // ASSERT_TRUE leaves just the lambda, not the test.
    const auto touch = [](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(ini + "cps1.ini");   // only the plain driver file
    struct Row {
        int build;
        DriverFilePolicy policy;
        const char *file;
    };
    // With source/cps1.ini absent, build 150 falls back to the plain file when reading the chain,
    // while 200 and the unknown build -1 still name the source path.
    const Row rows[] = {
        {118, DriverFilePolicy::ChainRead, "cps1.ini"},  {-1, DriverFilePolicy::ChainRead, "source/cps1.ini"},
        {150, DriverFilePolicy::ChainRead, "cps1.ini"},  {200, DriverFilePolicy::ChainRead, "source/cps1.ini"},
        {119, DriverFilePolicy::Open, "source/cps1.ini"}, {-1, DriverFilePolicy::Open, "source/cps1.ini"},
        {118, DriverFilePolicy::Open, "cps1.ini"},
        {250, DriverFilePolicy::CompareOnSave, "cps1.ini"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(DriverOptionFile(ini, "cps1", r.build, r.policy), ini + r.file) << r.build;
    // Must follow the loop: once this file exists, build 150 switches to it.
    touch(ini + "source/cps1.ini");
    EXPECT_EQ(DriverOptionFile(ini, "cps1", 150, DriverFilePolicy::ChainRead), ini + "source/cps1.ini");

    // The chain of a horizontal raster clone without BIOS: vertical, console, computer,
    // othersys and BIOS files are never read even when they exist.
    for (const char *stem : {"debug", "vertical", "horizont", "arcade", "console", "computer", "othersys",
                             "raster", "vector", "sf2", "sf2ce"})
        touch(ini + stem + ".ini");
    const QString main = dir.path() + "/mame.ini";
    // The last argument is appended after the levels, so sf2ce.ini appears twice. The main file is
    // listed although it was not created.
    EXPECT_EQ(CustomIniChainFiles(main, ini, clone, CustomIniGame, 251, ini + "sf2ce.ini"),
              (QStringList{main, ini + "debug.ini", ini + "horizont.ini", ini + "arcade.ini", ini + "raster.ini",
                           ini + "source/cps1.ini", ini + "sf2.ini", ini + "sf2ce.ini", ini + "sf2ce.ini"}));
    EXPECT_EQ(CustomIniChainFiles(main, ini, clone, CustomIniArcade, 251, ini + "arcade.ini"),
              (QStringList{main, ini + "debug.ini", ini + "horizont.ini", ini + "arcade.ini", ini + "arcade.ini"}))
        << "levels above the edited one are never read";
    // At the main level the file is listed once, not repeated.
    EXPECT_EQ(CustomIniChainFiles(main, ini, clone, CustomIniMain, 251, main), QStringList{main});
    EXPECT_EQ(MameBuildNumber("0.226"), 226);
    EXPECT_EQ(MameBuildNumber("0.2a"), -1);
    EXPECT_TRUE(UseFullOptionEditor(-1));
    EXPECT_FALSE(UseFullOptionEditor(124));
}
