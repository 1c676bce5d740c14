/*
 * Checks the games list's fonts from the plain edit object up to the dialogs. GamesListFontEdit
 * addresses fonts by item number: 0, 1 and 2 are the parent, clone and preliminary fonts, one item
 * stands for all systems, and the items from FontItemFirstSystem on stand for single systems. The
 * settings dialog holds such an object and edits it while its start values stay as they were. The
 * last tests drive the font dialog itself, with a save and reload through a temporary file, and
 * set the global NightModeEnabled for their duration.
 */
#include "core/Globals.h"
#include "ui/fonts/GamesListFontEdit.h"
#include "ui/fonts/uGamesListFontSettings.h"
#include "ui/fonts/FontDialogs.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"
#include "core/DisplaySettings.h"

#include <QApplication>
#include <QFontDialog>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The parameters are not in FontSpec's order: the colour is the struct's first field but the third
// argument here, so calls can leave colour and style at 0.
FontSpec Font(const char *name, int size, int color = 0, int style = 0)
{
    return {color, QString::fromLatin1(name), size, style};
}

}   // namespace

// A system that chooses exactly the all-systems font keeps none of its own; others keep theirs.
TEST(GamesListFontEdit, SystemFontsFollowTheAllSystemsFont)
{
    GamesListFontEdit e;
    e.fonts = GamesListFontSet(false, false);
    const int nes = FontItemFirstSystem + 1;   // system 1
    const int snes = FontItemFirstSystem + 2;  // system 2
    e.SetItemFont(nes, Font("Verdana", 12, 0xFF));
    // Item FontItemFirstSystem + n is kept in SystemFonts[n + 1]: the item + 1 written above fills
    // slot 2, and the item + 2 belongs to slot 3.
    ASSERT_TRUE(e.fonts.SystemFonts[2].has_value());
    e.SetItemFont(snes, e.fonts.ListFont);
    EXPECT_FALSE(e.fonts.SystemFonts[3].has_value()) << "equal to the all-systems font: none of its own";
    // Changing the all-systems font changes every system without a font of its own.
    e.SetItemFont(FontItemAllSystems, Font("Consolas", 14));
    // Slot 3 is empty, so ItemFont falls back to the all-systems font, now Consolas; slot 2 holds
    // Verdana and is not touched by the change.
    EXPECT_EQ(e.ItemFont(snes).Name, QStringLiteral("Consolas"));
    EXPECT_EQ(e.ItemFont(nes).Name, QStringLiteral("Verdana"));
    // Arcade states take their own font and leave the others.
    e.SetItemFont(1, Font("Calibri", 10, 0x123456, 2));
    EXPECT_EQ(e.fonts.CloneGameFont, Font("Calibri", 10, 0x123456, 2));
    EXPECT_NE(e.fonts.ParentGameFont, e.fonts.CloneGameFont);
}

TEST(GamesListFontEdit, PopupActions)
{
    GamesListFontSet current(false, false);
    current.SystemFonts[5] = Font("Verdana", 11);
    GamesListFontEdit e;
    e.fonts = current;
    e.fonts.ParentGameFont = Font("Tahoma", 13);
    // The selection includes the all-systems item, so ListFont becomes Tahoma 13 as well. Slot 5,
    // which held Verdana 11, then gets a font equal to ListFont and is emptied instead of storing
    // a copy.
    e.SetSelectedToParent({1, 2, FontItemAllSystems, FontItemFirstSystem + 4});
    EXPECT_EQ(e.fonts.CloneGameFont, e.fonts.ParentGameFont);
    EXPECT_EQ(e.fonts.PreliminaryGameFont, e.fonts.ParentGameFont);
    EXPECT_EQ(e.fonts.ListFont, e.fonts.ParentGameFont);
    EXPECT_FALSE(e.fonts.SystemFonts[5].has_value()) << "the all-systems font already is the parent font";
    // ListFont is not in this selection and stays Tahoma 13, so the Verdana 11 coming back differs
    // from it and is stored in slot 5 again.
    e.ResetSelectedToCurrent({FontItemFirstSystem + 4, 1}, current);
    EXPECT_EQ(e.fonts.SystemFonts[5], current.SystemFonts[5]);
    EXPECT_EQ(e.fonts.CloneGameFont, current.CloneGameFont);
    e.SetAllToDefault(true, false);
    EXPECT_EQ(e.fonts, GamesListFontSet(true, false));
    e.fonts.SystemFonts[9] = Font("Verdana", 20);
    e.SetAllSystemsToAllSystems();
    EXPECT_FALSE(e.fonts.SystemFonts[9].has_value());
    e.SetSelectedToDefault({2}, false, true);
    EXPECT_EQ(e.fonts.PreliminaryGameFont.Size, 16);
    EXPECT_EQ(e.fonts.PreliminaryGameFont.Style, 8);
}

TEST(GamesListFontEdit, DetailLinesNameTheSizeAndHeight)
{
    const QStringList lines = FontItemDetailLines(Font("Segoe UI", 9), true);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("  font: Segoe UI"));
    // Only the text around the height is fixed, because the measured pixels depend on the fonts
    // and resolution of the machine running the test.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  size: 9 - height: "))) << qPrintable(lines[1]);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" pixels "))) << qPrintable(lines[1]);
    EXPECT_EQ(FontItemDetailLines(Font("Segoe UI", 9), false).size(), 1);
    EXPECT_GT(MeasureFontTextHeight(Font("Segoe UI", 20)), MeasureFontTextHeight(Font("Segoe UI", 9)));
}

// Listed screens take the table; every other screen still gets columns and rows.
TEST(GamesListFontEdit, TileLayoutForEveryScreen)
{
    struct Case {
        QSize screen;
        int tileW, tileH, columns, rows;
    };
    for (const Case &c : {Case{{1024, 768}, 325, 60, 3, 9}, Case{{1366, 768}, 309, 60, 4, 9},
                          Case{{1680, 1050}, 270, 72, 6, 12}, Case{{1920, 1080}, 312, 78, 6, 12},
                          Case{{3840, 2160}, 420, 104, 6, 12}}) {
        const FontSettingsLayout l = FontSettingsLayoutFor(c.screen, false);
        EXPECT_EQ(QSize(l.tileWidth, l.tileHeight), QSize(c.tileW, c.tileH)) << c.screen.width();
        EXPECT_EQ(l.columns, c.columns) << c.screen.width();
        EXPECT_EQ(l.rows, c.rows) << c.screen.width();
    }
    for (const QSize screen : {QSize(1280, 800), QSize(1600, 1000), QSize(800, 600), QSize(3440, 1440)}) {
        const FontSettingsLayout l = FontSettingsLayoutFor(screen, false);
        // The width check below would also pass with no columns at all, so both counts must first
        // be above zero.
        EXPECT_GT(l.columns, 0) << screen.width() << "x" << screen.height();
        EXPECT_GT(l.rows, 0) << screen.width() << "x" << screen.height();
        EXPECT_LE(l.columns * l.tileWidth, screen.width()) << screen.width();
    }
    const FontSettingsLayout large = FontSettingsLayoutFor(QSize(3840, 2160), true);
    EXPECT_EQ(QSize(large.tileWidth, large.tileHeight), QSize(600, 144));
    EXPECT_EQ(large.iconSize, 128);
}

// The dialog works on copies: Abort leaves the start fonts; systems without a list hide on request.
TEST(GamesListFontEdit, DialogEditsCopiesAndHidesSystemsWithoutLists)
{
    FontSettingsStart start;
    start.current = GamesListFontSet(false, false);
    start.systemHasList[3] = true;
    TFormGamesListFontSettings dialog(start);
    dialog.Edit.SetItemFont(0, Font("Verdana", 20));
    EXPECT_EQ(start.current.ParentGameFont, GamesListFontSet(false, false).ParentGameFont);
    // isHidden reads the row's own flag, so the count works although the dialog is never shown.
    auto visible = [&dialog] {
        int n = 0;
        for (int i = 0; i < dialog.GamesFont->count(); ++i)
            n += dialog.GamesFont->item(i)->isHidden() ? 0 : 1;
        return n;
    };
    EXPECT_EQ(visible(), 1 + 66) << "no arcade list: the arcade items are hidden";
    dialog.SetShowAvailableOnly(true);
    EXPECT_EQ(visible(), 2) << "all systems and the one system with a list";
    // Switching the filter off brings back the 67 rows but not the arcade items, which depend on
    // the arcade list instead.
    dialog.SetShowAvailableOnly(false);
    EXPECT_EQ(visible(), 67);
}

// The font dialog offers the text colour: the chosen colour lands in the edited game font, is
// written to the fonts file and read back at the next start.
TEST(GamesListFontEdit, FontDialogChoosesTheColourThatIsKept)
{
    const quint8 wasNight = NightModeEnabled;
    NightModeEnabled = 0;
    FontSettingsStart start;
    start.current = GamesListFontSet(false, false);
    start.arcadeListExists = true;
    TFormGamesListFontSettings dialog(start);
    dialog.GamesFont->setCurrentRow(0);   // "Parent Set"
    QString title;
    // EditSelectedFont blocks in a modal dialog, so the user's part is queued first and runs
    // inside that dialog's event loop. Capturing title by reference works because the call returns
    // only after the dialog has closed.
    QTimer::singleShot(0, [&title] {
        auto *fonts = qobject_cast<TFontDialogEx *>(QApplication::activeModalWidget());
        ASSERT_NE(fonts, nullptr) << "the program's font dialog";
        title = fonts->windowTitle();
        fonts->FontColor->SetSelected(0x0000FF);   // red, stored blue-green-red
        QFont big = fonts->FontChooser->currentFont();
        big.setPointSize(14);
        fonts->FontChooser->setCurrentFont(big);
        fonts->ButtonOk->click();
    });
    dialog.EditSelectedFont();
    EXPECT_EQ(title, QStringLiteral("Select a Font"));
    EXPECT_EQ(dialog.Edit.fonts.ParentGameFont.Color, 0x0000FF);
    EXPECT_EQ(dialog.Edit.fonts.ParentGameFont.Size, 14);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sysgamecustomfont.ini"));
    GamesListFontSet saved = dialog.Edit.fonts;
    ASSERT_TRUE(SaveCustomFonts(saved, file));
    // Starts from the default fonts, so the red colour and size 14 can only come from the file.
    GamesListFontSet restarted(false, false);
    LoadCustomFonts(restarted, file, false, false);
    EXPECT_EQ(restarted.ParentGameFont.Color, 0x0000FF) << "the colour after a restart";
    EXPECT_EQ(restarted.ParentGameFont, dialog.Edit.fonts.ParentGameFont);

    // Cancelled, nothing changes.
    QTimer::singleShot(0, [] {
        auto *fonts = qobject_cast<TFontDialogEx *>(QApplication::activeModalWidget());
        ASSERT_NE(fonts, nullptr);
        fonts->FontColor->SetSelected(0x00FF00);
        fonts->ButtonCancel->click();
    });
    // Row 0 is still selected from the first run, so a green that slipped past Cancel would
    // replace the red checked below.
    dialog.EditSelectedFont();
    EXPECT_EQ(dialog.Edit.fonts.ParentGameFont.Color, 0x0000FF);
    NightModeEnabled = wasNight;
}

// The dialog's title names the font being chosen.
TEST(GamesListFontEdit, FontDialogTitles)
{
    const quint8 wasNight = NightModeEnabled;
    // Set before the dialog is built, because the title is read straight after construction,
    // without showing it.
    NightModeEnabled = 1;
    TFontDialogEx dialog(QFont(), 0xB49D87, 5, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select a Font: Columns Header (Night Mode)"));
    EXPECT_EQ(dialog.SelectedColor(), 0xB49D87u) << "the dialog starts with the font's colour";
    NightModeEnabled = wasNight;
}
