/*
 * Checks the colour editing helpers that the program's windows share: the quick edit dialog with
 * one edit and one track bar per colour channel, and the pop-up that copies and pastes a colour.
 * Text goes through NormalizeQuickEditText on its own first, then through the dialog's edits,
 * where each accepted change must reach the track bar and NewColor. The pop-up is prepared for one
 * colour, copies it, and is prepared again for another. The last two tests build whole windows and
 * look only at the context menu policy of their colour boxes.
 */
#include "ui/common/uStatus.h"
#include "ui/common/ColorCopyPastePopup.h"
#include "ui/common/uNightModeRGBQuickEdit.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/ThemeSettings.h"
#include "core/MainIniSettings.h"
#include "ui/fonts/uGamesListFontSettings.h"
#include "ui/nightmode/uNightMode.h"
#include "ui/preferences/uPreferences.h"

#include <QDir>
#include <QTemporaryDir>

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

TEST(RGBQuickEdit, EditTextIsNormalizedOrRefused)
{
    struct Case {
        const char *text;
        bool accepted;
        int value;
        const char *shown;
    };
    // Too large a number is cut to 255, but one of eleven digits is refused outright. Empty text
    // is accepted as 0 and stays empty, so a user can clear the edit before typing.
    const Case cases[] = {
        {"300", true, 255, "255"}, {"007", true, 7, "7"},       {"0", true, 0, "0"},
        {"", true, 0, ""},         {"12a", false, 0, ""},       {"99999999999", false, 0, ""},
        {"-1", false, 0, ""},      {" 12", false, 0, ""},
    };
    for (const Case &c : cases) {
        const auto v = NormalizeQuickEditText(c.text);
        ASSERT_EQ(v.has_value(), c.accepted) << c.text;
        // A refused text yields no value, so the last two columns of its row are never compared.
        if (v) {
            EXPECT_EQ(v->value, c.value) << c.text;
            EXPECT_EQ(v->text, c.shown) << c.text;
        }
    }
}

TEST(RGBQuickEdit, EditsTrackBarsAndSamplesAgree)
{
    // Red is the lowest byte: 0x0080FF is red 255, green 128, blue 0, while the hex label puts red
    // first.
    TFormNightModeRGBQuickEdit dialog(0x0080FF, false);
    EXPECT_EQ(dialog.Edit(0)->text(), "255");
    EXPECT_EQ(dialog.Edit(1)->text(), "128");
    EXPECT_EQ(dialog.Edit(2)->text(), "0");
    EXPECT_EQ(dialog.HexLabel()->text(), "FF8000");

    QLineEdit *red = dialog.Edit(0);
    red->selectAll();
    QTest::keyClicks(red, "300");
    EXPECT_EQ(red->text(), "255") << "300 shows 255";
    red->selectAll();
    QTest::keyClicks(red, "007");
    EXPECT_EQ(red->text(), "7");
    EXPECT_EQ(dialog.TrackBar(0)->value(), 7);
    red->selectAll();
    red->insert("12a");   // a paste of text that is not a number is refused
    EXPECT_EQ(red->text(), "7");
    red->selectAll();
    red->insert("99999999999");
    EXPECT_EQ(red->text(), "7");

    // From 7, one step down gives 6, and 100 more would pass 0, so the value stops there.
    dialog.StepRow(0, -1);
    dialog.StepRow(0, -100);
    EXPECT_EQ(dialog.TrackBar(0)->value(), 0) << "arrow buttons stay within 0 to 255";
    dialog.StepRow(1, 500);
    EXPECT_EQ(dialog.Edit(1)->text(), "255");
    red->clear();
    // Green is still 255 from the step above and blue was 0 from the start, so only green remains.
    EXPECT_EQ(dialog.NewColor(), 0x00FF00u) << "an empty edit counts as 0";

    dialog.RestoreCurrent();
    EXPECT_EQ(dialog.NewColor(), 0x0080FFu);
    EXPECT_EQ(dialog.NewColor(), dialog.CurrentColor());
}

TEST(ColorCopyPastePopup, CaptionsAndItemsFollowTheCopiedColour)
{
    // Two spaces after "Copy Color" and one after "Paste Color" start both RGB texts at the same
    // column.
    EXPECT_EQ(CopyColorCaption(0x0080FF), "Copy Color  RGB(255, 128, 0) - #FF8000");
    EXPECT_EQ(PasteColorCaption(0x000000), "Paste Color RGB(0, 0, 0) - #000000");

    TColorCopyPastePopup popup;
    popup.PrepareFor(0x0080FF, QString());
    EXPECT_FALSE(popup.TitleItem()->isVisible()) << "a box without a hint shows no title";
    EXPECT_FALSE(popup.PasteItem()->isVisible()) << "nothing copied yet";
    popup.CopyItem()->trigger();
    EXPECT_EQ(popup.CopiedColor(), 0x0080FFu);
    // The copied colour outlives a new PrepareFor: Paste still offers 0x0080FF while Copy now
    // names 0x123456.
    popup.PrepareFor(0x123456, "Top Color");
    EXPECT_TRUE(popup.TitleItem()->isVisible());
    EXPECT_EQ(popup.TitleItem()->text(), "  Top Color");
    EXPECT_TRUE(popup.PasteItem()->isVisible());
    EXPECT_EQ(popup.PasteItem()->text(), PasteColorCaption(0x0080FF));
    EXPECT_EQ(popup.CopyItem()->text(), CopyColorCaption(0x123456));
}

TEST(ColorCopyPastePopup, StatusWindowColourBoxesGetThePopup)
{
    TFormStatus status;
    ApplyDarkStyleToStatusForm(&status);
    const auto boxes = status.findChildren<TSplashColorBox *>();
    // Without this check an empty list would let the loop pass with nothing tested.
    ASSERT_FALSE(boxes.isEmpty());
    for (TSplashColorBox *box : boxes)
        EXPECT_EQ(box->contextMenuPolicy(), Qt::CustomContextMenu) << box->objectName().toStdString();
}

// The colour boxes of the Night Mode editor, the preferences and the games-list font dialog share
// the pop-up.
TEST(ColorCopyPastePopup, EveryColourWindowGetsThePopup)
{
    QTemporaryDir dir;
    ThemeSettings theme;
    int useActive = 0;
    QDir().mkpath(dir.path() + "/nightmode");
    TFormNightMode night(theme, useActive, dir.path() + "/nightmode/", false);
    // The preferences window works on these objects themselves, so they are declared before it and
    // destroyed after it.
    MainIniSettings main;
    LightModeColors light;
    QString icons = QStringLiteral("icons");
    GameDocumentsSettings docs;
    QString manuals = QStringLiteral("manuals");
    TFormPreferences preferences({main, light, icons, docs, manuals});
    TFormGamesListFontSettings fonts(FontSettingsStart{});
    // The font dialog gets no such call, so its boxes must already have the policy once it is
    // constructed.
    AttachColorCopyPastePopups(&night);
    AttachColorCopyPastePopups(&preferences);
    const struct {
        QWidget *window;
        int atLeast;
    } windows[] = {{&night, 12}, {&preferences, 12}, {&fonts, 1}};
    for (const auto &w : windows) {
        const auto boxes = w.window->findChildren<TColorBoxEx *>();
        EXPECT_GE(boxes.size(), w.atLeast) << w.window->objectName().toStdString();
        for (TColorBoxEx *box : boxes)
            EXPECT_EQ(box->contextMenuPolicy(), Qt::CustomContextMenu) << box->objectName().toStdString();
    }
}
