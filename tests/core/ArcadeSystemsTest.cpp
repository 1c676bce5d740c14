/*
 * Pins down the lookup tables for arcade systems: keys and identifiers, yes/no predicates,
 * window-style titles and icon file names. Each test runs a table of inputs through the functions
 * and adds single checks for values outside the valid range, which must give an empty string or
 * -1.
 */
#include "core/ArcadeSystems.h"

#include <gtest/gtest.h>

TEST(ArcadeSystems, KeysLookupAndPredicates)
{
    struct Row {
        int system;
        bool mameLike, mame0, mame1, notDaphne, datafile;
    };
    // System 5 counts as MAME only when the second argument of IsMameSystem is 1, whereas system 1
    // does with either value.
    const Row rows[] = {
        {0, false, false, false, true, true},  {1, true, true, true, true, false},
        {2, false, false, false, true, true},  {3, false, false, false, false, false},
        {4, false, false, false, true, true},  {5, true, false, true, true, false},
        {6, false, false, false, true, true},  {7, false, false, false, true, true},
        {8, false, false, false, true, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.system);
        EXPECT_EQ(IsMameLikeArcadeSystem(r.system), r.mameLike);
        EXPECT_EQ(IsMameSystem(r.system, 0), r.mame0);
        EXPECT_EQ(IsMameSystem(r.system, 1), r.mame1);
        EXPECT_EQ(IsNotDaphneSystem(r.system), r.notDaphne);
        EXPECT_EQ(IsDatafileListSystem(r.system), r.datafile);
        // System 0 is left out because its key is not expected to lead back to it; "All Systems"
        // gives -1 below.
        if (r.system > 0) {
            // The upper-case key must still be found, so the lookup ignores case.
            EXPECT_EQ(ArcadeSystemFromKey(ArcadeSystemKey(r.system).toUpper()), r.system);
            EXPECT_EQ(ArcadeSystemFromKey(ArcadeSystemKey(r.system, true)), r.system);
        }
    }
    EXPECT_EQ(ArcadeSystemFromKey("zinc"), 8);
    EXPECT_EQ(ArcadeSystemFromKey("All Systems"), -1);
    EXPECT_EQ(ArcadeSystemFromKey(""), -1);
    EXPECT_EQ(ArcadeSystemKey(9), "");
    EXPECT_EQ(ArcadeSystemKey(255), "");
    EXPECT_EQ(ArcadeSystemKey(-1), "");
    EXPECT_EQ(ArcadeSystemKey(2, true), "supermodelsegamodel3");
    EXPECT_EQ(GetArcadeSystemId(4, ".ico"), "emu_demul.ico");
    EXPECT_EQ(GetArcadeSystemId(12, ".ico"), "") << "no suffix on an empty identifier";
    EXPECT_EQ(GetArcadeSystemShortName(7), "SEGA Model 2");
}

TEST(ArcadeSystems, UmeTitleTestsTheFileNameOnly)
{
    struct Row {
        const char *path;
        bool check;
        const char *title;
    };
    // "Documents" contains the letters "ume", so searching the whole path would wrongly pick UME.
    // The backslash rows need the file name split off on every platform.
    const Row rows[] = {
        {"/opt/ume/ume64", true, "UME: Universal Machine Emulator"},
        {"C:\\Emus\\UME.exe", true, "UME: Universal Machine Emulator"},
        {"C:\\Users\\bob\\Documents\\mame64.exe", true, "MAME"},
        {"/home/bob/Documents/mame", true, "MAME"},
        {"/opt/ume/ume64", false, "MAME"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(ArcadeSystemTitle(1, r.check, r.path), r.title) << r.path;
    // The file name contains "ume", yet system 5 keeps its own title.
    EXPECT_EQ(ArcadeSystemTitle(5, true, "/x/hbume"), "HBMAME: HomeBrew MAME");
}

TEST(ArcadeSystems, GamesListIconFiles)
{
    // The offset to the "Un" icon depends on the block: 0 pairs with 4 and 3 with 7, but 18 pairs
    // with 21 and 40 with 43. Type 48 is just past the last icon.
    const std::pair<int, const char *> rows[] = {
        {0, "MAMEParent.ico"},      {3, "MAMEDevice.ico"},        {4, "UnMAMEParent.ico"},
        {7, "UnMAMEDevice.ico"},    {8, "SupermodelSEGAModel3Parent.ico"},
        {11, "UnSupermodelSEGAModel3Clone.ico"}, {18, "DemulBios.ico"}, {21, "UnDemulBios.ico"},
        {29, "UnHBMAMEDevice.ico"}, {40, "ZiNcBios.ico"},         {43, "UnZiNcBios.ico"},
        {44, "MAMESoftwarelistParent.ico"}, {47, "UnMAMESoftwarelistClone.ico"},
        {48, ""},                   {-1, ""},
    };
    for (const auto &[type, file] : rows)
        EXPECT_EQ(GetGamesListIconFile(type), file) << type;
}
