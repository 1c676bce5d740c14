/*
 * Pins the file and folder names the program builds from its own folder, a system number and a
 * kind, and checks how folders and names are joined. The path tests compare plain text and need no
 * files on disk; the multicart test writes one real file under a temporary program folder. In
 * both, the program folder has to be set before a path routine is called, because the routines put
 * it in front of their results. An empty string is the answer for input that has no valid path, so
 * callers can tell it from a real file name.
 */
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/TestFiles.h"

#include <functional>

namespace {

}   // namespace

TEST(DataPaths, RoutinesBuildTheLayoutUnderTheProgramFolder)
{
    // The folder is given with its ending separator, and the expected paths below simply continue
    // from it.
    ProgramFolderScope scope(QStringLiteral("/zv/"));
    // The routines take different arguments, so each row wraps its call in a function without any.
    // The call happens in the loop below, while the program folder is still set to /zv/.
    const struct {
        const char *what;
        std::function<QString()> path;
        const char *expected;
    } cases[] = {
        {"arcade folder", [] { return GetArcadeFolder(); }, "/zv/arcade/"},
        {"ini files folder", [] { return GetIniFilesFolder(); }, "/zv/ini_files/"},
        {"custom params", [] { return GetCustomParamsFolder(2); }, "/zv/arcade/custom_params/supermodelsegamodel3/"},
        {"games folder", [] { return GamesListFolder(0, 1); }, "/zv/arcade/games/"},
        {"hbmame softlist games", [] { return GamesListFolder(1, 5); }, "/zv/arcade/hbmame_softwarelist_games/"},
        {"console games", [] { return GamesListFolder(2, 0); }, "/zv/console_computer/games/"},
        {"extra data", [] { return GamesListFolder(3, 0); }, "/zv/console_computer/games_extra_data/"},
        {"unknown games folder kind", [] { return GamesListFolder(4, 1); }, ""},
        {"main ini", [] { return GetMainIniFile(); }, "/zv/Zorvane.ini"},
        {"extras ini", [] { return GetExtrasIniFile(); }, "/zv/zv_extras.ini"},
        {"video preview twin", [] { return GetVideoPreviewIniFile(true); }, "/zv/ini_files/videopreview[default].ini"},
        {"night font bare", [] { return GetCustomFontIniFile(true, true); }, "sysgamecustomfont_nightmode.ini"},
        {"day font", [] { return GetCustomFontIniFile(false); }, "/zv/ini_files/sysgamecustomfont.ini"},
        {"favorites", [] { return GetFavoritesFile(); }, "/zv/favorites/favorites.txt"},
        {"games filters", [] { return GetGamesFiltersIniFile(); }, "/zv/ini_files/games_filters.ini"},
        {"softlist columns", [] { return GetColumnsProfileFile(1); }, "/zv/ini_files/columns_softlist_profile.ini"},
        {"unknown columns", [] { return GetColumnsProfileFile(2); }, ""},
        {"control type", [] { return GetControlTypeIniFile(1); }, "/zv/arcade/filters/mame_control_type.ini"},
        {"samples", [] { return GetSamplesListFile(5); }, "/zv/arcade/games/hbmame.zvsamples"},
        {"list slots bare", [] { return GetListSlotsFile(1, false); }, "mame_listslots.txt"},
        {"list media", [] { return GetListMediaFile(1, true); }, "/zv/arcade/games/mame_listmedia.txt"},
        {"memcard last used", [] { return GetMemcardLastUsedFile(4, "naomi"); }, "/zv/arcade/memcard_lastused/demul/naomi.ini"},
        {"memcard empty machine", [] { return GetMemcardLastUsedFile(4, ""); }, ""},
        {"memcard escaping name", [] { return GetMemcardLastUsedFile(4, "../x"); }, ""},
        {"crc collisions", [] { return GetCrc32CollisionFile(1); }, "/zv/arcade/games/mame_crc32collision.txt"},
        {"played games", [] { return GetArcadePlayedGamesFile(8); }, "/zv/arcade/played_games/zinc.txt"},
        {"multicart", [] { return GetMulticartIniFile(1, "stv", true); }, "/zv/arcade/games/mame_multicart_stv.ini"},
        {"multicart escaping name", [] { return GetMulticartIniFile(1, "a/b", true); }, ""},
        {"user machines", [] { return GetMachinesIniFile(1, 1); }, "/zv/arcade/mame_machines_usercustom.ini"},
        {"custom games machines", [] { return GetMachinesCustomGamesIniFile(1); }, "/zv/console_computer/mame_machines_customgames.ini"},
        {"softlist requirements", [] { return GetSoftlistRequirementsFile(1); }, "/zv/arcade/games/mame.zvsoftlistreq"},
        {"systems softlist", [] { return GetSystemsSoftwareListIniFile(5); }, "/zv/console_computer/hbmame_systems_softwarelist.ini"},
        {"machines exclude", [] { return GetMachinesExcludeFile(1); }, "/zv/arcade/mame_machines_exclude.txt"},
    };
    // Two kinds of short result must not be confused. An unknown kind, an empty machine name or a
    // name that would leave its folder, such as "../x" or "a/b", gives an empty string. A row
    // marked "bare" asks for the file name without its folder, such as mame_listslots.txt.
    for (const auto &c : cases)
        EXPECT_EQ(c.path(), QString::fromUtf8(c.expected)) << c.what;
}

TEST(DataPaths, ListFileNamesByKind)
{
    // A list name replaces the system name for systems 1 and 5, so system 1 with "nes" gives
    // nes.zv and with an empty list gives mame.zv. System 2 ignores it: "nes" still gives
    // supermodelsegamodel3.zvrom. Systems 0 and 9 have no name, which leaves the bare extension,
    // and kinds 7, 8 and 11 add no extension in the rows shown here.
    const struct {
        int system, kind;
        const char *list, *expected;
    } cases[] = {
        {1, 0, "nes", "nes.zv"},      {1, 0, "", "mame.zv"},        {5, 2, "", "hbmame.zvstatus"},
        {0, 0, "", ".zv"},            {3, 7, "", "daphne"},         {3, 8, "", "daphne"},
        {2, 1, "nes", "supermodelsegamodel3.zvrom"},  {7, 9, "", "segamodel2_crc32collision.txt"},
        {8, 10, "", "zinc_romsnodump.txt"},           {5, 6, "snes", "snes.zvsoftlistreq"},
        {9, 0, "", ".zv"},            {4, 11, "", "demul"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetEmulatorListFileName(c.system, c.kind, QString::fromUtf8(c.list)), QString::fromUtf8(c.expected))
            << "system " << c.system << " kind " << c.kind << " list " << c.list;
    EXPECT_FALSE(IsDefaultFavoritesFile("Favorites.txt")) << "the default name compares case-sensitively";
    EXPECT_TRUE(IsDefaultFavoritesFile("favorites.txt"));
    // The file name comes first and the folder second. An empty folder must give the bare name,
    // because adding a separator would turn "a.ini" into "/a.ini" in the root folder.
    EXPECT_EQ(JoinFolderAndName("a.ini", ""), "a.ini");
    EXPECT_EQ(JoinFolderAndName("a.ini", "/x"), "/x/a.ini");
    EXPECT_EQ(AppendBackslash(""), "");
    EXPECT_EQ(AppendBackslash("/root/.mame"), "/root/.mame/");
    EXPECT_EQ(AppendBackslash("/root/.mame/"), "/root/.mame/") << "a folder that ends with its separator gets no second one";
}

// Every folder the program joins a name to is ended here: an empty folder must stay empty (never the
// root folder), and the old "\" separator of a settings file counts as an ending.
TEST(DataPaths, AppendBackslashEndsAFolderOnce)
{
    // The folder text is otherwise left alone: a relative folder stays relative, spaces are kept,
    // and "/" does not become "//".
    const struct { const char *folder, *expected; } cases[] = {
        {"", ""},
        {"/", "/"},
        {"roms", "roms/"},
        {"/home/u/roms", "/home/u/roms/"},
        {"/home/u/roms/", "/home/u/roms/"},
        {"C:\\Games\\", "C:\\Games\\"},
        {"/home/u/my roms", "/home/u/my roms/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppendBackslash(QString::fromUtf8(c.folder)), QString::fromUtf8(c.expected)) << "folder \"" << c.folder << '"';
}

TEST(DataPaths, MulticartListsLoadWhatExists)
{
    QTemporaryDir dir;
    // The temporary path has no ending separator, so one is added to match the form a program
    // folder has.
    ProgramFolderScope scope(dir.path() + "/");
    // The name follows from system 5, which is hbmame, and the list neogeo. The CRLF line ends
    // must not become part of the values, as the comparison with "b" below shows.
    WriteFile(dir.path() + "/arcade/games/hbmame_multicart_neogeo.ini", "kof98=a\r\nmslug=b\r\n");
    MulticartLists lists;
    // False means that not everything was loaded, not that nothing was, so a caller may still find
    // usable entries after a failed load.
    EXPECT_FALSE(LoadMulticartLists(lists, 5)) << "one of the two files is missing";
    EXPECT_EQ(lists.Slots[2].value("mslug"), "b") << "the present file still loads into HBMAME's neogeo slot";
    // The slot checked here has no file behind it and must stay empty rather than receive entries
    // from the neogeo file.
    EXPECT_TRUE(lists.Slots[0].isEmpty());
}
