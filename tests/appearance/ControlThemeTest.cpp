/*
 * Applies the night and light colours to real controls and reads the result back, through getters
 * in some tests and from grabbed pixels in others. The mode is a global that the theme functions
 * read, so a test sets it first, through a scope object or by hand, then calls the function and
 * checks the controls. Object name, control class and font decide what gets styled, which is why
 * the forms hold near pairs such as a group box panel beside a plain one. Tests that set the
 * global by hand must put it back, since others in the same program share it.
 */
#include "core/Globals.h"
#include "appearance/ControlTheme.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "appearance/TPanelEx.h"
#include "appearance/ThemeSettings.h"
#include "appearance/TShadowLabel.h"
#include "common/ModeScopes.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QFont>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <gtest/gtest.h>

#include "common/PixelContrast.h"

namespace {
}

TEST(ControlTheme, TopBarsAndHeadersOnRealControls)
{
    TPanelEx bar;
    // Arbitrary start values that differ from the expected ones, so a colour that is kept can be
    // told from one that is written.
    bar.SetColor1(0x123456);
    bar.SetColor2(0x654321);
    {
        NightModeScope g(1);
        SetTopBarStatusColors(3, &bar, true);
        EXPECT_EQ(bar.Color1(), 0x123456u) << "kind 3 keeps colour 1";
        EXPECT_EQ(bar.Color2(), 0x272727u);
        SetTopBarStatusColors(1, &bar, false);
        EXPECT_EQ(bar.Color1(), 0x000059u);
        EXPECT_EQ(bar.Color2(), 1u);
        EXPECT_TRUE(bar.updatesEnabled()) << "the canvas lock is released";
    }
    {
        NightModeScope g(0);
        TPanelEx header, bottom;
        TShadowLabel title, info;
        header.SetColor1(0xABCDEF);
        title.SetFontColor(0x111111);
        // The header and title carry marker colours beforehand, so a write to them in light mode
        // would show; null stands in for two of the arguments.
        ApplyNightModeToDialogHeader(nullptr, &header, &bottom, &title, &info, nullptr, 0, true);
        EXPECT_EQ(header.Color1(), 0xABCDEFu) << "light mode changes nothing";
        EXPECT_EQ(title.FontColor(), 0x111111u);
    }
}

TEST(ControlTheme, NightStylingOfADialogByClassAndName)
{
    NightModeScope g(1);
    QWidget form;
    auto *groupPanel = new TPanelEx(&form);
    groupPanel->setObjectName("OptionsGroupBox");
    auto *plainPanel = new TPanelEx(&form);
    plainPanel->setObjectName("PanelTop");
    auto *groupLabel = new TShadowLabel("Options", &form);
    groupLabel->setObjectName("OptionsGroupBoxLabel");
    auto *label = new TShadowLabel("Text", &form);
    label->setObjectName("LabelText");
    auto *button = new TBitBtnEx(&form);
    auto *edit = new TEditEx(&form);
    auto *colorBox = new TColorBoxEx(&form);
    // Read before styling, because the expected value is whatever the panel started with.
    const quint32 plainColor = plainPanel->Color1();
    NightModeColors profile;
    // A value set just for this test, so finding it in the button's pressed colour proves that it
    // came from the profile and not from a constant.
    profile.NightModeButtonColorGradientTopSelected = 0x0A0B0C;

    ApplyNightModeToForm(&form, &profile);
    EXPECT_TRUE(button->UseCustomDraw());
    EXPECT_EQ(button->Colors().GradientColorTop_Down, 0x0A0B0Cu) << "pressed buttons take the selected colours";
    EXPECT_EQ(button->Colors().GradientColorTop, profile.NightModeButtonColorGradientTop);
    EXPECT_EQ(edit->Color(), 0x323232u);
    EXPECT_TRUE(edit->UseCustomBorder());
    EXPECT_TRUE(colorBox->CustomColorsEnabled());
    EXPECT_EQ(colorBox->Colors().CustomColorBk, 0x323232u);
    EXPECT_EQ(groupPanel->Style(), TPanelEx::vgSolid);
    EXPECT_EQ(groupPanel->Color1(), 0x505050u);
    EXPECT_EQ(groupPanel->ColorFrame(), 0x78695Bu);
    EXPECT_EQ(plainPanel->Color1(), plainColor) << "only panels named as group boxes are styled";
    EXPECT_EQ(groupLabel->Color(), 0x585048u);
    EXPECT_EQ(groupLabel->FontColor(), 0xF0FBFFu);
    EXPECT_EQ(label->FontColor(), 0xBFDFE0u);
    EXPECT_FALSE(label->ShadowEnabled());
    EXPECT_TRUE(label->UseCustomDisabledFontColor());
}

TEST(ControlTheme, SwitchingBackToLightRestoresAFormsLook)
{
    // A window that lives on (the preferences) is styled for the night, then the mode goes back
    // to light: it must look as it was made, palette and controls alike, and go dark again after.
    QWidget form;
    auto *groupPanel = new TPanelEx(&form);
    groupPanel->setObjectName("OptionsGroupBox");
    auto *label = new TShadowLabel("Text", &form);
    label->setObjectName("LabelText");
    label->SetFontColor(0x800000);   // a designed accent colour
    auto *button = new TBitBtnEx(&form);
    auto *edit = new TEditEx(&form);
    auto *colorBox = new TColorBoxEx(&form);
    auto *plain = new QLabel("plain", &form);
    // This label gets a palette of its own, so undoing the night styling must keep the green
    // rather than clear the palette to the inherited one. The line edit below is given none, which
    // covers the opposite case.
    QPalette designed = plain->palette();
    designed.setColor(QPalette::WindowText, Qt::darkGreen);
    plain->setPalette(designed);
    auto *lineEdit = new QLineEdit(&form);

    struct Look {
        QPalette form, lineEdit, plain;
        // Equal palettes don't show whether a widget owns its palette or inherits it.
        // WA_SetPalette does, and a widget left owning one would hold on to those colours when the
        // inherited palette changes.
        bool formOwnPalette, lineEditOwnPalette, formFill;
        quint32 panelColor, labelFont, editColor;
        bool labelShadow, buttonCustom, editBorder, boxCustom;
        TButtonExColors buttonColors;
    };
    const auto look = [&] {
        // The values fill Look in the order its members are declared. Neighbours share a type, so
        // a swapped pair would still compile and report failures under the wrong label.
        return Look{form.palette(), lineEdit->palette(), plain->palette(),
                    form.testAttribute(Qt::WA_SetPalette), lineEdit->testAttribute(Qt::WA_SetPalette),
                    form.autoFillBackground(), groupPanel->Color1(), label->FontColor(), edit->Color(),
                    label->ShadowEnabled(), button->UseCustomDraw(), edit->UseCustomBorder(),
                    colorBox->CustomColorsEnabled(), button->Colors()};
    };
    const auto expectSame = [](const Look &a, const Look &b, const char *when) {
        EXPECT_EQ(a.form, b.form) << when << ": form palette";
        EXPECT_EQ(a.formOwnPalette, b.formOwnPalette) << when << ": the form inherits its palette again";
        EXPECT_EQ(a.formFill, b.formFill) << when;
        EXPECT_EQ(a.lineEdit, b.lineEdit) << when << ": standard edit palette";
        EXPECT_EQ(a.lineEditOwnPalette, b.lineEditOwnPalette) << when;
        EXPECT_EQ(a.plain, b.plain) << when << ": a designed palette stays";
        EXPECT_EQ(a.panelColor, b.panelColor) << when;
        EXPECT_EQ(a.labelFont, b.labelFont) << when << ": the label's own colour comes back";
        EXPECT_EQ(a.labelShadow, b.labelShadow) << when;
        EXPECT_EQ(a.editColor, b.editColor) << when;
        EXPECT_EQ(a.buttonCustom, b.buttonCustom) << when;
        EXPECT_EQ(a.editBorder, b.editBorder) << when;
        EXPECT_EQ(a.boxCustom, b.boxCustom) << when;
        EXPECT_TRUE(a.buttonColors == b.buttonColors) << when << ": button colours";
    };
    // Taken before any styling; it is the reference for both light checks below.
    const Look light = look();
    NightModeColors profile;
    {
        NightModeScope g(0);
        ApplyNightModeToForm(&form, &profile);
        expectSame(look(), light, "light styling of a form never styled for the night");
        EXPECT_FALSE(FormHasNightStyling(&form));
    }
    Look night;
    {
        NightModeScope g(1);
        ApplyNightModeToForm(&form, &profile);
        night = look();
        EXPECT_TRUE(FormHasNightStyling(&form));
        // These differences make the later check mean something: if the night pass changed
        // nothing, going back to light would pass by itself.
        EXPECT_NE(night.form.color(QPalette::Window), light.form.color(QPalette::Window));
        EXPECT_NE(night.labelFont, light.labelFont);
        EXPECT_NE(night.lineEdit.color(QPalette::Base), light.lineEdit.color(QPalette::Base));
    }
    {
        NightModeScope g(0);
        ApplyNightModeToForm(&form, &profile);
        expectSame(look(), light, "back to light");
    }
    {
        NightModeScope g(1);
        ApplyNightModeToForm(&form, &profile);
        // Night after light must give the very look of the first night, so the restore may not
        // leave state behind that makes the form count as already styled.
        expectSame(look(), night, "night again");
    }
}

TEST(ControlTheme, FilterWindowFollowsTheModeOnce)
{
    // The mode changes within the test, so it is saved here and put back by hand. The checks are
    // EXPECT, which carry on after a failure; an ASSERT would return early and leave the mode
    // changed for later tests.
    const quint8 was = NightModeEnabled;
    QWidget form;
    auto *bottom = new TPanelEx(&form);
    bottom->setObjectName("PanelBottom");
    auto *plain = new TShadowLabel("Status", &form);
    auto *bold = new TShadowLabel("Title", &form);
    QFont f = bold->font();
    f.setBold(true);
    bold->setFont(f);
    bold->SetFontColor(0x123456);
    const NightModeColors profile;

    NightModeEnabled = 1;
    ApplyThemeToFilterWindow(&form, profile, QString(), false);
    EXPECT_EQ(plain->FontColor(), 0xBFDFE0u);
    EXPECT_EQ(plain->ShadowColor(), 0x404B4Cu);
    EXPECT_FALSE(plain->ShadowEnabled());
    EXPECT_EQ(bold->FontColor(), 0x123456u) << "bold or italic labels keep their colours";
    EXPECT_EQ(bottom->Color1(), 0x272727u);

    // A probe colour written over the styled one: it survives the next call if the labels are
    // skipped, and the forced refresh after that replaces it.
    plain->SetFontColor(0x111111);
    ApplyThemeToFilterWindow(&form, profile, QString(), false);
    EXPECT_EQ(plain->FontColor(), 0x111111u) << "already dark: only the buttons are restyled";
    ApplyThemeToFilterWindow(&form, profile, QString(), true);
    EXPECT_EQ(plain->FontColor(), 0xBFDFE0u) << "a Night Mode refresh restyles everything";

    // The mode now differs from the one the window was last styled for, so the full restyle
    // happens although the refresh flag is false.
    NightModeEnabled = 0;
    ApplyThemeToFilterWindow(&form, profile, QString(), false);
    EXPECT_EQ(plain->FontColor(), 0u);
    EXPECT_EQ(bottom->Color1(), 0xFFFFFFu);
    EXPECT_EQ(bottom->Color2(), 0xF1F1F1u);
    NightModeEnabled = was;
}

TEST(ControlTheme, OwnerDrawnComboKeepsADesignedRowHeight)
{
    // Themed owner-drawn lists take 16 or 30 pixel rows (the dark colours draw every box
    // owner-drawn); the drop-down list uses that height. A light box keeps its own style.
    struct Case { TComboBox2Ex::TComboBoxStyle style; bool dark; int before; int after; };
    const Case cases[] = {
        {TComboBox2Ex::csOwnerDrawFixed, true, 25, 16},
        {TComboBox2Ex::csOwnerDrawFixed, true, 26, 30},
        {TComboBox2Ex::csDropDownList, true, 0, 16},
        {TComboBox2Ex::csDropDownList, false, 25, 25},
    };
    for (const Case &c : cases) {
        NightModeScope night(c.dark ? 1 : 0);
        TComboBox2Ex box;
        box.addItems({"Left", "Right"});
        box.SetStyle(c.style);
        box.SetItemHeight(c.before);
        ApplyNightModeToComboBox(&box, c.dark, nullptr, false);
        EXPECT_EQ(box.ItemHeight(), c.after) << c.before;
        if (c.after > 0) {
            // ItemHeight is just the number the box reports; the delegate's size hint is what the
            // drop-down list lays its rows out by, so it is checked as well.
            QStyleOptionViewItem opt;
            opt.initFrom(box.view());
            EXPECT_EQ(box.itemDelegate()->sizeHint(opt, box.model()->index(0, 0)).height(), c.after);
        }
    }
}

TEST(ControlTheme, FilterWindowDropDownsAreReadableAtNight)
{
    const quint8 was = NightModeEnabled;
    NightModeEnabled = 1;
    ApplyApplicationPalette(true);
    QWidget form;
    form.resize(200, 60);
    auto *box = new TComboBox2Ex(&form);
    box->SetStyle(TComboBox2Ex::csDropDownList);
    box->addItems({QStringLiteral("Show Only Working Games"), QStringLiteral("No")});
    box->setGeometry(4, 4, 190, 26);
    ApplyThemeToFilterWindow(&form, NightModeColors(), QString(), false);
    form.show();
    const QImage image = box->grab().toImage();
    const QRgb background = image.pixel(4, image.height() / 2);
    EXPECT_LT(Luminance(background), 100) << "a dark box on the dark window";
    // The rectangle ends well before the right edge of the 190-pixel box and two pixels short of
    // its top and bottom, which keeps the arrow and those frame lines from passing for text.
    EXPECT_GT(MaxContrast(image, QRect(4, 2, 120, image.height() - 4), background), 100) << "with light text";
    form.hide();
    NightModeEnabled = was;
    ApplyApplicationPalette(was != 0);
}

// Link labels draw their link in the mode's colour, brighter under the pointer.
TEST(ControlTheme, LinkLabelsHoverInTheModesColours)
{
    struct Case {
        int night;
        QRgb rest;
        QRgb hover;
    };
    for (const Case &c : {Case{0, qRgb(0, 0, 0x80), qRgb(0, 0, 0xFF)}, Case{1, qRgb(0xC0, 0xC0, 0xC0), qRgb(0xFF, 0xFB, 0xF0)}}) {
        NightModeScope mode(c.night);
        QLabel label(QStringLiteral("<a href=\"https://example.org/\">history.dat</a>"));
        QFont big = label.font();
        // Large type has strokes thick enough to hold pixels of the pure link colour; in small
        // type, smoothing could blend them all with the background.
        big.setPointSize(20);
        label.setFont(big);
        AttachLinkHoverColors(&label);
        label.resize(label.sizeHint());
        auto drawsColour = [&label](QRgb wanted) {
            const QImage image = label.grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == wanted)
                        return true;
            return false;
        };
        EXPECT_TRUE(drawsColour(c.rest)) << "mode " << c.night;
        // Sent directly, so the result doesn't depend on where the real pointer is. sendEvent
        // returns after the event has been handled, so the next grab already shows the change.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&label, &enter);
        EXPECT_TRUE(drawsColour(c.hover)) << "mode " << c.night << " under the pointer";
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&label, &leave);
        EXPECT_TRUE(drawsColour(c.rest)) << "mode " << c.night << " after leaving";
        EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    }
}
