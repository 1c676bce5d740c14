/*
 * Checks the lookups over the program's built-in tables of layouts, status words and systems
 * against exact texts and numbers. The tests call the lookups directly and share no state, so
 * their order does not matter. Valid indexes are mixed with ones outside the tables, which must
 * answer with -1, an empty text or false.
 */
#include "core/ArcadeSystems.h"
#include "core/SharedTables.h"
#include "core/uCommonCustom.h"

#include <gtest/gtest.h>

TEST(SharedTables, LayoutAccessorsGuardTheirRanges)
{
    // Panels count from 1, so panel 0 gives -1, as does a panel the layout lacks: layout 8 answers
    // 4 for panel 3 and -1 for panel 4. Layout 27 is one past the last.
    const struct {
        int layout, panel, expected;
    } cases[] = {
        {2, 3, -1}, {0, 4, 1}, {0, 7, 1}, {9, 1, 0}, {23, 1, 0}, {10, 3, 0}, {8, 3, 4}, {8, 4, -1},
        {26, 4, 4}, {27, 1, -1}, {5, 0, -1}, {12, 5, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetLayoutDefaultCategory(c.layout, c.panel), c.expected) << "layout " << c.layout << " panel " << c.panel;
    for (int layout = 1; layout < ScreenshotLayoutCount; ++layout) {
        // Layouts 9 and 23 start with category 0 instead, as the cases above require.
        if (layout != 9 && layout != 23) {
            EXPECT_EQ(GetLayoutDefaultCategory(layout, 1), 1) << "layout " << layout;
        }
    }

    EXPECT_EQ(GetLayoutIconName(10, 0), "img4_layout1_vert.ico");
    EXPECT_EQ(GetLayoutIconName(10, 1), "img4_layout1_vert.png");
    EXPECT_EQ(GetLayoutIconName(10, 2), "img4_layout1_vert");
    EXPECT_EQ(GetLayoutName(26), "Quad [Layout 17]");
    EXPECT_EQ(GetLayoutName(27), "");
    EXPECT_EQ(GetImageCategoryCaption(15), "How to Play");
}

TEST(SharedTables, StatusWordsTreatUnknownAsEmpty)
{
    EXPECT_EQ(ScreenTypeName(-1), "");
    EXPECT_EQ(ScreenTypeName(4), "Unknown") << "4 is a real value";
    EXPECT_EQ(ScreenTypeName(255), "") << "the record's unsigned form of -1";
    EXPECT_EQ(StatusName(2), "Preliminary");
    EXPECT_EQ(StatusName(-1), "");
    EXPECT_EQ(OrientationName(1), "Vertical");
    EXPECT_EQ(SupportName(0), "Unsupported");
    EXPECT_EQ(ScanModeName(2), "Force Available");
    EXPECT_EQ(ScanModeName(-1), "");
    EXPECT_EQ(ArcadeSystemKey(2, true), "supermodelsegamodel3");
    EXPECT_EQ(ArcadeSystemKey(9), "");
}

// The Commodore family is told by number in the launcher, the usage rules and the flip list; the
// numbers must be the table's Commodore machines and nothing else.
TEST(SharedTables, CommodoreSystemsAreTheTablesCommodoreMachines)
{
    int found = 0;
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        const bool named = SystemDisplayName(system).startsWith(QLatin1String("Commodore "));
        EXPECT_EQ(IsCommodoreSystem(system), named) << "system " << system << " " << SystemDisplayName(system).toStdString();
        found += named ? 1 : 0;
    }
    // Without this count, a change of the names' prefix could make both sides false for every
    // system and the loop would still pass.
    EXPECT_EQ(found, 3);
    for (const int outside : {0, -1, ConsoleSystemCount + 1, ConsoleSystemNone})
        EXPECT_FALSE(IsCommodoreSystem(outside)) << outside;
}
