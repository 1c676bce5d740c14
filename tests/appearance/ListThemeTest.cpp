/*
 * Checks which selection colours a list gets for its name, status and mode, and that helpers
 * changing a control from code raise the signals a user's choice would. The settings hold
 * different marker colours, so the returned one shows which set was read.
 */
#include "core/Globals.h"
#include "appearance/ListTheme.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/ThemeSettings.h"

#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(ListTheme, SelectionColoursBySetNameAndStatus)
{
    const quint8 was = NightModeEnabled;
    ThemeSettings s;
    s.night.NightModeGamesSelectionTopColor = 0x010101;
    s.night.NightModeGamesSelectionMissROMsTopColor = 0x020202;
    s.light.GamesSelectionTopColor = 0x030303;
    const quint32 lightDefault = LightModeColors().GamesSelectionTopColor;
    struct Case {
        const char *what;
        int night;
        const char *view;
        int status;
        bool forceNight;
        quint32 top;
    };
    // MissingIconsList2 differs from a themed name by one character, yet it gets the built-in
    // light colours even at night, and not the 0x030303 of the light settings.
    const Case cases[] = {
        {"games list at night", 1, "GamesListView", 0, false, 0x010101},
        {"status 2 counts as 0", 1, "MissingIconsList", 2, false, 0x010101},
        {"missing ROMs", 1, "MissingIconsList", 1, false, 0x020202},
        {"light mode", 0, "GamesListView", 0, false, 0x030303},
        {"forced night in light mode", 0, "NightModeGamesListView", 0, true, 0x010101},
        {"other views: light defaults", 1, "MissingIconsList2", 0, false, lightDefault},
    };
    for (const Case &c : cases) {
        NightModeEnabled = quint8(c.night);
        EXPECT_EQ(ListViewSelectionColors(s, c.status, c.view, c.forceNight).gradientTop, c.top) << c.what;
    }
    // A failed EXPECT does not leave the test, so this line is still reached; a failed ASSERT
    // above it would skip it.
    NightModeEnabled = was;

    QWidget view;
    // A new widget has no stored status, so even 0 counts as a change.
    EXPECT_TRUE(SelectionStatusChanged(&view, 0, false));
    EXPECT_FALSE(SelectionStatusChanged(&view, 2, false)) << "2 is stored as 0";
    EXPECT_TRUE(SelectionStatusChanged(&view, 2, true)) << "forced";
    EXPECT_TRUE(SelectionStatusChanged(&view, 1, false));
}

TEST(ListTheme, ProgrammaticChangesNotifyLikeTheUser)
{
    QComboBox combo;
    combo.addItems({"a", "b"});
    // QComboBox sends activated for a user's choice, not for setCurrentIndex, so the helper has to
    // see to the signal itself.
    QSignalSpy activated(&combo, &QComboBox::activated);
    SetItemIndexAndSelect(255, &combo);
    SetItemIndexAndSelect(7, &combo);
    EXPECT_EQ(activated.count(), 0) << "255 and indexes outside the list change nothing";
    SetItemIndexAndSelect(1, &combo);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(activated.count(), 1);

    TColorBoxEx box;
    QSignalSpy selected(&box, &TColorBoxEx::colorSelected);
    SetColorBoxSelected(&box, 0x0000FF, true);
    EXPECT_EQ(box.Selected(), 0x0000FFu);
    EXPECT_EQ(selected.count(), 1);
}
