/*
 * Gives the program's controls their night colours and brings windows back to the light look. The
 * functions for one kind of control write its properties mostly through Assign; some of them read
 * the global NightModeEnabled, others apply the dark colours whenever they are called, so there
 * the caller decides. ApplyNightModeToForm walks a whole window, stores each widget's present look
 * in a LightLook before changing it, and replays those stores once night mode is off.
 * ApplyThemeToFilterWindow works without these stores: it writes both colour sets itself and
 * remembers the last mode in a property of the window.
 */
#include "appearance/ControlTheme.h"

#include "core/Globals.h"
#include "appearance/CheckRadioIcons.h"
#include "appearance/TAdvGroupBoxEx.h"
#include "appearance/TAdvOfficeButtonBase.h"
#include "appearance/TAdvOfficeRadioButtonEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "appearance/TSpeedButtonEx.h"
#include "appearance/ThemeSettings.h"
#include "appearance/TBevelEx.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/TPanelEx.h"
#include "appearance/TShadowLabel.h"
#include "appearance/ThemeHelpers.h"
#include "appearance/ThemeState.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>

#include <functional>
#include <vector>

namespace {

// Each of the helpers compares before it assigns.
template <class W, class V, class Get, class Set>
void Assign(W *w, V value, Get get, Set set)
{
    // V is deduced from the value passed in and not from the property, hence the casts at the
    // calls. w is used without a null test, so callers test it first.
    if ((w->*get)() != value)
        (w->*set)(value);
}

// A canvas lock: the panel repaints once after both colours changed.
struct UpdatesPaused {
    QWidget *w;
    bool was;
    explicit UpdatesPaused(QWidget *widget) : w(widget), was(widget->updatesEnabled()) { w->setUpdatesEnabled(false); }
    // Puts back the former state instead of plain true, so a widget whose updates were already off
    // stays that way.
    ~UpdatesPaused() { w->setUpdatesEnabled(was); }
};

}  // namespace

// shadowColor is 64 bits wide so that -1 can mean "keep the present colour" without taking away
// one of the 32-bit colour values. The same convention holds for the other qint64 colours that are
// compared with -1 below.
void SetShadowLabelColors(TShadowLabel *label, quint32 fontColor, qint64 shadowColor, bool shadowEnabled)
{
    if (!label)
        return;
    Assign(label, fontColor, &TShadowLabel::FontColor, &TShadowLabel::SetFontColor);
    if (shadowColor != -1)
        Assign(label, quint32(shadowColor), &TShadowLabel::ShadowColor, &TShadowLabel::SetShadowColor);
    Assign(label, shadowEnabled, &TShadowLabel::ShadowEnabled, &TShadowLabel::SetShadowEnabled);
    // This switch follows the global mode and not the colours passed in, so the same call can set
    // it differently after a mode change.
    Assign(label, bool(NightModeEnabled), &TShadowLabel::UseCustomDisabledFontColor,
           &TShadowLabel::SetUseCustomDisabledFontColor);
}

// Only -1 keeps the inner frame colour; 0 is a real colour, black, and is written.
void SetShadowLabelFrameColors(TShadowLabel *label, quint32 color, quint32 colorFrame, qint64 colorInnerFrame)
{
    if (!label)
        return;
    Assign(label, color, &TShadowLabel::Color, &TShadowLabel::SetColor);
    Assign(label, colorFrame, &TShadowLabel::ColorFrame, &TShadowLabel::SetColorFrame);
    if (colorInnerFrame != -1)
        Assign(label, quint32(colorInnerFrame), &TShadowLabel::ColorInnerFrame, &TShadowLabel::SetColorInnerFrame);
}

void SetPanelColors(TPanelEx *panel, qint64 color1, qint64 color2, bool solid)
{
    if (!panel)
        return;
    if (color1 != -1)
        Assign(panel, quint32(color1), &TPanelEx::Color1, &TPanelEx::SetColor1);
    if (color2 != -1)
        Assign(panel, quint32(color2), &TPanelEx::Color2, &TPanelEx::SetColor2);
    // The style is written even when both colours are -1. A panel with a style other than these
    // two loses it here.
    Assign(panel, solid ? TPanelEx::vgSolid : TPanelEx::vgSimple, &TPanelEx::Style, &TPanelEx::SetStyle);
}

// Leaves the panel's style and fill colours alone, so it can be combined with SetPanelColors in
// either order.
void SetPanelFrameColors(TPanelEx *panel, qint64 colorFrame, qint64 colorInnerFrame)
{
    if (!panel)
        return;
    if (colorFrame != -1)
        Assign(panel, quint32(colorFrame), &TPanelEx::ColorFrame, &TPanelEx::SetColorFrame);
    if (colorInnerFrame != -1)
        Assign(panel, quint32(colorInnerFrame), &TPanelEx::ColorInnerFrame, &TPanelEx::SetColorInnerFrame);
}

void SetPanelThemeColors(TPanelEx *panel, qint64 color1, qint64 color2, qint64 colorFrame,
                         qint64 colorInnerFrame, bool forceNight)
{
    if (!panel)
        return;
    // The choice depends on what the panel shows now, so all four colours are read before the
    // first one is written. The style is only read, to tell a solid panel from a gradient.
    const PanelThemeColors present{panel->Color1(), panel->Color2(), panel->ColorFrame(), panel->ColorInnerFrame()};
    const PanelThemeColors c = ResolvePanelThemeColors(present, panel->Style() == TPanelEx::vgSolid, color1,
                                                       color2, colorFrame, colorInnerFrame, forceNight);
    Assign(panel, c.color1, &TPanelEx::Color1, &TPanelEx::SetColor1);
    Assign(panel, c.color2, &TPanelEx::Color2, &TPanelEx::SetColor2);
    Assign(panel, c.colorFrame, &TPanelEx::ColorFrame, &TPanelEx::SetColorFrame);
    Assign(panel, c.colorInnerFrame, &TPanelEx::ColorInnerFrame, &TPanelEx::SetColorInnerFrame);
}

// Does nothing in light mode, and so does not undo an earlier night call. A null panel is caught
// in SetPanelColors.
void ApplyNightModeToPanel(TPanelEx *panel)
{
    if (NightModeEnabled)
        SetPanelColors(panel, ThemeFormColor[1], DarkControlColors::Background, false);
}

void ApplyNightModeToBevel(TBevelEx *bevel)
{
    if (!bevel)
        return;
    if (NightModeEnabled) {
        Assign(bevel, DarkControlColors::Bevel1, &TBevelEx::CustomColor1, &TBevelEx::SetCustomColor1);
        Assign(bevel, DarkControlColors::Bevel2, &TBevelEx::CustomColor2, &TBevelEx::SetCustomColor2);
        // The style is switched last, when both custom colours are already in place.
        Assign(bevel, TBevelEx::bsCustomColors, &TBevelEx::Style, &TBevelEx::SetStyle);
    } else {
        // Light mode resets only the style; the custom colours keep their last values.
        Assign(bevel, TBevelEx::bsLowered, &TBevelEx::Style, &TBevelEx::SetStyle);
    }
}

// Applies the dark colours without looking at NightModeEnabled. The title panel has as its second
// colour what the bottom panel has as its first, so one gradient carries on from the other. Both
// panels are made visible.
void ApplyNightModeToTitlePanels(TPanelEx *titlePanel, TPanelEx *titleBottomPanel, bool blackTop)
{
    SetPanelColors(titlePanel, blackTop ? ThemeAlmostBlack : ThemeFormColor[1], DarkControlColors::Background, false);
    SetPanelColors(titleBottomPanel, DarkControlColors::Background, ThemeFormColor[1], false);
    // SetPanelColors accepts null, but setVisible needs the test here.
    for (TPanelEx *p : {titlePanel, titleBottomPanel})
        if (p)
            p->setVisible(true);
}

void ApplyNightModeToTitleBottomPanel(TPanelEx *panel)
{
    SetPanelColors(panel, ThemeAlmostBlack, ThemeFormColor[1], false);
    if (panel)
        panel->setVisible(true);
}

void SetTopBarStatusColorsLight(int kind, TPanelEx *panel, bool darkBottom)
{
    if (!panel)
        return;
    UpdatesPaused lock(panel);
    // A status kind without a colour of its own gives an empty result, and the panel keeps its
    // present Color1.
    if (const auto c1 = TopBarStatusColor1(kind, false))
        Assign(panel, *c1, &TPanelEx::Color1, &TPanelEx::SetColor1);
    Assign(panel, TopBarStatusColor2(darkBottom, false), &TPanelEx::Color2, &TPanelEx::SetColor2);
}

// Light mode is handed on before the null test because the light version makes that test itself.
void SetTopBarStatusColors(int kind, TPanelEx *panel, bool darkBottom)
{
    if (!NightModeEnabled) {
        SetTopBarStatusColorsLight(kind, panel, darkBottom);
        return;
    }
    if (!panel)
        return;
    UpdatesPaused lock(panel);
    if (const auto c1 = TopBarStatusColor1(kind, true))
        Assign(panel, *c1, &TPanelEx::Color1, &TPanelEx::SetColor1);
    Assign(panel, TopBarStatusColor2(darkBottom, true), &TPanelEx::Color2, &TPanelEx::SetColor2);
}

void SetTopBarArcadeSystemColors(TPanelEx *panel, int arcadeSystem, bool darkBottom)
{
    if (!panel)
        return;
    const bool night = NightModeEnabled;
    Assign(panel, TopBarArcadeSystemColor1(arcadeSystem, night), &TPanelEx::Color1, &TPanelEx::SetColor1);
    // Only night mode writes the second colour; in light mode the panel keeps the one it has, and
    // darkBottom has no effect.
    if (night)
        Assign(panel, TopBarStatusColor2(darkBottom, true), &TPanelEx::Color2, &TPanelEx::SetColor2);
}

// Colours the header area of a dialog for night mode; in light mode it returns without touching
// anything. Each widget may be null, so dialogs without one of the parts can use it too.
void ApplyNightModeToDialogHeader(QWidget *form, TPanelEx *headerPanel, TPanelEx *headerBottomPanel,
                                  TShadowLabel *titleLabel, TShadowLabel *infoLabel,
                                  TShadowLabel *detailLabel, int kind, bool darkBottom)
{
    if (!NightModeEnabled)
        return;
    // This one colour is used for the window, the lower end of the header and the start of the
    // panel below it, so no edge shows between them. A change for one of them has to be made for
    // all three.
    const quint32 dark = darkBottom ? ThemeFormColor[1] : ThemeAlmostBlack;
    if (form)
        SetWidgetColors(form, dark, ThemeTextColor[1]);
    if (headerPanel) {
        // Colour values hold blue in the high byte: 0x590000 is a dark blue, and 0xFF9933 below is
        // red 51, green 153, blue 255.
        Assign(headerPanel, quint32(0x590000), &TPanelEx::Color1, &TPanelEx::SetColor1);
        Assign(headerPanel, dark, &TPanelEx::Color2, &TPanelEx::SetColor2);
        Assign(headerPanel, quint32(0x78695B), &TPanelEx::Color3, &TPanelEx::SetColor3);
        Assign(headerPanel, quint32(0xFF9933), &TPanelEx::ColorFrame, &TPanelEx::SetColorFrame);
    }
    SetPanelThemeColors(headerBottomPanel, dark, DarkControlColors::Background, 0xFF9933, -1, false);
    if (titleLabel) {
        // For a kind without title colours the title keeps its font colour, its shadow colour and
        // its shadow switch.
        if (const auto c = DialogHeaderTitleColors(kind)) {
            Assign(titleLabel, c->font, &TShadowLabel::FontColor, &TShadowLabel::SetFontColor);
            Assign(titleLabel, c->shadow, &TShadowLabel::ShadowColor, &TShadowLabel::SetShadowColor);
            Assign(titleLabel, false, &TShadowLabel::ShadowEnabled, &TShadowLabel::SetShadowEnabled);
        }
    }
    // The info text is chosen to go with the background picked above. The shadow colours are
    // stored although the shadow itself is switched off.
    if (darkBottom)
        SetShadowLabelColors(infoLabel, DarkControlColors::Text, ThemeTextShadowColor[1], false);
    else
        SetShadowLabelColors(infoLabel, 0xFFFFFF, 0xC83232, false);
    SetShadowLabelColors(detailLabel, 0xE6E6E6, 0x0F0F0F, false);
}

// Writes the same two properties as SetCloseLabelHoverColors, so each call fully replaces the
// effect of the other. The mode comes from the caller and not from NightModeEnabled.
void SetCloseLabelColors(TShadowLabel *label, bool dark)
{
    if (!label)
        return;
    const CloseLabelColors c = CloseLabelNormalColors(dark);
    Assign(label, c.background, &TShadowLabel::Color, &TShadowLabel::SetColor);
    Assign(label, c.frame, &TShadowLabel::ColorFrame, &TShadowLabel::SetColorFrame);
}

void SetCloseLabelHoverColors(TShadowLabel *label, bool dark)
{
    if (!label)
        return;
    const CloseLabelColors c = CloseLabelHoverColors(dark);
    Assign(label, c.background, &TShadowLabel::Color, &TShadowLabel::SetColor);
    Assign(label, c.frame, &TShadowLabel::ColorFrame, &TShadowLabel::SetColorFrame);
}

// The shadow is switched off but its colour is kept, so switching it on again later brings back
// the former shadow.
void SetLabelHighlightColor(TShadowLabel *label)
{
    if (!label)
        return;
    Assign(label, quint32(0x3EA2FF), &TShadowLabel::FontColor, &TShadowLabel::SetFontColor);
    Assign(label, false, &TShadowLabel::ShadowEnabled, &TShadowLabel::SetShadowEnabled);
}

// Takes the second entry of the accent colours in light mode as well, since the global mode is not
// read here.
void SetLabelThemeColor(TShadowLabel *label)
{
    if (!label)
        return;
    Assign(label, ThemeAccentTextColor[1], &TShadowLabel::FontColor, &TShadowLabel::SetFontColor);
    Assign(label, false, &TShadowLabel::ShadowEnabled, &TShadowLabel::SetShadowEnabled);
}

void SetCheckBoxColors(TAdvOfficeButtonBase *box, quint32 fontColor, quint32 shadowColor,
                       qint64 disabledFontColor, qint64 disabledFontShadowColor, bool shadowEnabled)
{
    if (!box)
        return;
    Assign(box, fontColor, &TAdvOfficeButtonBase::FontColor, &TAdvOfficeButtonBase::SetFontColor);
    // Here the marker is in the box and not in the argument: a box whose own shadow colour is
    // 0xFFFFFFFF keeps it, whatever colour is passed in.
    if (box->ShadowColor() != WinColor(-1))
        Assign(box, shadowColor, &TAdvOfficeButtonBase::ShadowColor, &TAdvOfficeButtonBase::SetShadowColor);
    Assign(box, shadowEnabled, &TAdvOfficeButtonBase::ShadowEnabled, &TAdvOfficeButtonBase::SetShadowEnabled);
    if (disabledFontColor != -1)
        Assign(box, quint32(disabledFontColor), &TAdvOfficeButtonBase::DisabledFontColor,
               &TAdvOfficeButtonBase::SetDisabledFontColor);
    if (disabledFontShadowColor != -1)
        Assign(box, quint32(disabledFontShadowColor), &TAdvOfficeButtonBase::DisabledFontShadowColor,
               &TAdvOfficeButtonBase::SetDisabledFontShadowColor);
}

// Connects the box with the shared icon lists and switches custom icons on only if a folder is
// chosen. The lists are assigned in both cases.
void ApplyCheckIconsFolder(TAdvOfficeButtonBase *box, const QString &chosenFolder)
{
    if (!box)
        return;
    const bool custom = !chosenFolder.isEmpty();
    if (box->CustomIconsImages() != SharedCheckIconsList(false))
        box->SetCustomIconsImages(SharedCheckIconsList(false));
    if (box->CustomIconsImagesHD() != SharedCheckIconsList(true))
        box->SetCustomIconsImagesHD(SharedCheckIconsList(true));
    // The folder is set before the icons are switched on. With no folder chosen the old one stays
    // stored and only the switch goes off.
    if (custom && box->CustomIconsDirectory() != chosenFolder)
        box->SetCustomIconsDirectory(chosenFolder);
    Assign(box, custom, &TAdvOfficeButtonBase::CustomIconsEnabled, &TAdvOfficeButtonBase::SetCustomIconsEnabled);
}

// Gives a scroll bar the dark flat look, either because night mode is on or because the caller
// forces it. The light branch sets back only the style and the background; the colours, the border
// and the grip from an earlier dark call remain, and for windows styled as a whole the stored
// light look puts those back.
void ApplyNightModeToGaugeBar(TGaugeBar2 *bar, bool forceDark)
{
    if (!bar)
        return;
    const bool dark = forceDark || NightModeEnabled;
    if (dark) {
        Assign(bar, TGaugeBar2::rbsMac, &TGaugeBar2::Style, &TGaugeBar2::SetStyle);
        Assign(bar, TGaugeBar2::bgSolid, &TGaugeBar2::Backgnd, &TGaugeBar2::SetBackgnd);
        Assign(bar, TGaugeBar2::bsNone, &TGaugeBar2::BorderStyle, &TGaugeBar2::SetBorderStyle);
        bar->SetBorderColor(0x808080);
        bar->SetArrowColor(DarkControlColors::Text);
        bar->SetButtonColor(0x4C4C4C);
        bar->SetColor(DarkControlColors::Background);
        bar->SetHandleColor(0x808080);
        bar->SetHighLightColor(DarkControlColors::Background);
        bar->SetShadowColor(ThemeAlmostBlack);
        bar->SetBkColorPushed(0x373737);
        Assign(bar, true, &TGaugeBar2::ShowHandleGrip, &TGaugeBar2::SetShowHandleGrip);
    } else {
        Assign(bar, TGaugeBar2::rbsDefault, &TGaugeBar2::Style, &TGaugeBar2::SetStyle);
        Assign(bar, TGaugeBar2::bgPattern, &TGaugeBar2::Backgnd, &TGaugeBar2::SetBackgnd);
    }
    // The size depends on the mode and on the height of the bar at this moment, so a bar should
    // have its final height before this call.
    Assign(bar, GaugeBarButtonSize(dark, bar->height()), &TGaugeBar2::ButtonSize, &TGaugeBar2::SetButtonSize);
}

// Translates the settings' colour names into those of the buttons; what the settings call selected
// is the pressed state here. The font colour is not part of this structure, so ApplyButtonColors
// sets it separately.
TButtonExColors NightButtonColors(const NightModeColors &n)
{
    TButtonExColors c;
    c.GradientColorTop = n.NightModeButtonColorGradientTop;
    c.GradientColorBottom = n.NightModeButtonColorGradientBottom;
    c.FrameColor = n.NightModeButtonColorFrameColor;
    c.FrameColor_Focused = n.NightModeButtonColorFrameColorFocused;
    c.GradientColorTop_Hover = n.NightModeButtonColorGradientTopHover;
    c.GradientColorBottom_Hover = n.NightModeButtonColorGradientBottomHover;
    c.FrameColor_Hover = n.NightModeButtonColorFrameColorHover;
    c.GradientColorTop_Down = n.NightModeButtonColorGradientTopSelected;
    c.GradientColorBottom_Down = n.NightModeButtonColorGradientBottomSelected;
    c.FrameColor_Down = n.NightModeButtonColorFrameColorSelected;
    c.GradientColorTop_Disabled = n.NightModeButtonColorGradientTopDisabled;
    c.GradientColorBottom_Disabled = n.NightModeButtonColorGradientBottomDisabled;
    c.FrameColor_Disabled = n.NightModeButtonColorFrameColorDisabled;
    c.FontColorDisabled = n.NightModeButtonColorFontColorDisabled;
    c.FontShadowColorDisabled = n.NightModeButtonColorFontShadowColorDisabled;
    return c;
}

namespace {
// Written as a template because both button classes offer the same member names; a class with the
// same members could use it too.
template <class Button>
void ApplyButtonColors(Button *button, const NightModeColors &n, bool repaint, bool forceCustomDraw)
{
    if (!button)
        return;
    const TButtonExColors c = NightButtonColors(n);
    // All colours are compared and set as one value, so a button that already has them gets no
    // call to SetColors.
    if (!(button->Colors() == c))
        button->SetColors(c);
    Assign(button, quint32(n.NightModeButtonColorFontColor), &Button::FontColor, &Button::SetFontColor);
    Assign(button, n.NightModeLabelButtonColorFontShadowColorDisabled, &Button::FontShadowShow_Disabled,
           &Button::SetFontShadowShow_Disabled);
    // The night colours are stored in light mode as well, but the button is only told to use
    // custom drawing at night or when forced. Switching modes therefore needs no more than this
    // flag.
    Assign(button, forceCustomDraw || NightModeEnabled, &Button::UseCustomDraw, &Button::SetUseCustomDraw);
    if (repaint)
        button->update();
}

// Works on its own copy and changes only the fields named here, so the caller can compare the
// result with the box's present colours before setting it.
TComboExColors DarkBoxColors(TComboExColors c)
{
    c.SelectionBarCustomColor_Top = DarkControlColors::SelectionTop;
    c.SelectionBarCustomColor_Bottom = DarkControlColors::SelectionBottom;
    c.SelectionShowFrameColor = DarkControlColors::SelectionFrame;
    c.SelectionShowFrame = true;
    c.SelectionFontCustomColor = DarkControlColors::SelectionText;
    c.CustomColorBk = DarkControlColors::Background;
    c.CustomColorFont = DarkControlColors::Text;
    c.FrameColor = DarkControlColors::Frame;
    c.FrameColorFocused = DarkControlColors::FrameFocused;
    c.FrameColorDisabled = DarkControlColors::FrameDisabled;
    return c;
}
}  // namespace

// A plain function in front of the template, which is visible only in this source file.
void ApplyButtonTheme(TBitBtnEx *button, const NightModeColors &night, bool repaint, bool forceCustomDraw)
{
    ApplyButtonColors(button, night, repaint, forceCustomDraw);
}

void ApplySpeedButtonTheme(TSpeedButtonEx *button, const NightModeColors &night, bool repaint, bool forceCustomDraw)
{
    ApplyButtonColors(button, night, repaint, forceCustomDraw);
}

// Changes the switch alone; the colours must have been given to the button before, by
// ApplyButtonTheme for example.
void SetBitBtnCustomDraw(TBitBtnEx *button, bool force)
{
    if (button)
        Assign(button, force || NightModeEnabled, &TBitBtnEx::UseCustomDraw, &TBitBtnEx::SetUseCustomDraw);
}

// Applies the dark colours in either mode, so callers test NightModeEnabled first, as
// ApplyNightModeToForm does.
void ApplyNightModeToEdit(TEditEx *edit)
{
    if (!edit)
        return;
    Assign(edit, DarkControlColors::Background, &TEditEx::Color, &TEditEx::SetColor);
    Assign(edit, DarkControlColors::Frame, &TEditEx::ColorFrame, &TEditEx::SetColorFrame);
    Assign(edit, DarkControlColors::FrameFocused, &TEditEx::ColorFrameFocused, &TEditEx::SetColorFrameFocused);
    Assign(edit, DarkControlColors::FrameDisabled, &TEditEx::ColorFrameDisabled, &TEditEx::SetColorFrameDisabled);
    Assign(edit, DarkControlColors::DisabledBackground, &TEditEx::ColorDisabled, &TEditEx::SetColorDisabled);
    Assign(edit, DarkControlColors::Text, &TEditEx::FontColor, &TEditEx::SetFontColor);
    Assign(edit, true, &TEditEx::UseCustomBorder, &TEditEx::SetUseCustomBorder);
}

void ApplyNightModeToColorBox(TColorBoxEx *box, bool setDarkColors, bool forceEnable)
{
    if (!box)
        return;
    if (setDarkColors) {
        const TComboExColors c = DarkBoxColors(box->Colors());
        if (!(c == box->Colors()))
            box->SetColors(c);
    }
    // The switch is updated even if setDarkColors is false. A light mode call thus turns the
    // custom colours off while they stay stored in the box.
    Assign(box, forceEnable || NightModeEnabled, &TColorBoxEx::CustomColorsEnabled, &TColorBoxEx::SetCustomColorsEnabled);
}

void ApplyNightModeToComboBox(TComboBox2Ex *box, bool setDarkColors, TEditEx *sourceEdit, bool forceEnable)
{
    if (!box)
        return;
    if (setDarkColors) {
        TComboExColors c = DarkBoxColors(box->Colors());
        // A combo box next to an edit takes over the edit's background, text and three frame
        // colours so that the two match; the colours of the selection bar stay the dark standard
        // ones. Without setDarkColors the edit is ignored.
        if (sourceEdit) {
            c.CustomColorBk = sourceEdit->Color();
            c.CustomColorFont = sourceEdit->FontColor();
            c.FrameColor = sourceEdit->ColorFrame();
            c.FrameColorFocused = sourceEdit->ColorFrameFocused();
            c.FrameColorDisabled = sourceEdit->ColorFrameDisabled();
        }
        if (!(c == box->Colors()))
            box->SetColors(c);
    }
    Assign(box, forceEnable || NightModeEnabled, &TComboBox2Ex::CustomColorsEnabled,
           &TComboBox2Ex::SetCustomColorsEnabled);
    // An owner-drawn list keeps one of the two designed row heights.
    if (box->Style() == TComboBox2Ex::csOwnerDrawFixed)
        Assign(box, NormalizedComboItemHeight(box->ItemHeight()), &TComboBox2Ex::ItemHeight, &TComboBox2Ex::SetItemHeight);
}

// One of the three conditions is enough for the owner-drawn list. ApplyNightModeToComboBox
// corrects the row height only if that style is already set, so call this function first when both
// are needed.
void SetComboBoxDrawStyle(TComboBox2Ex *box, bool force)
{
    if (!box)
        return;
    const auto style = UltraHD4KMode || NightModeEnabled || force ? TComboBox2Ex::csOwnerDrawFixed
                                                                 : TComboBox2Ex::csDropDownList;
    Assign(box, style, &TComboBox2Ex::Style, &TComboBox2Ex::SetStyle);
}

// Follows the rules of SetCheckBoxColors: -1 keeps a disabled colour, and a box whose shadow
// colour is 0xFFFFFFFF keeps it. The border style is not changed here.
void SetGroupBoxColors(TAdvGroupBoxEx *box, quint32 borderColor, quint32 borderInnerColor, quint32 fontColor,
                       quint32 shadowColor, qint64 disabledFontColor, qint64 disabledFontShadowColor,
                       bool shadowEnabled)
{
    if (!box)
        return;
    Assign(box, borderColor, &TAdvGroupBoxEx::BorderColor, &TAdvGroupBoxEx::SetBorderColor);
    Assign(box, borderInnerColor, &TAdvGroupBoxEx::BorderInnerColor, &TAdvGroupBoxEx::SetBorderInnerColor);
    Assign(box, fontColor, &TAdvGroupBoxEx::FontColor, &TAdvGroupBoxEx::SetFontColor);
    if (box->ShadowColor() != WinColor(-1))
        Assign(box, shadowColor, &TAdvGroupBoxEx::ShadowColor, &TAdvGroupBoxEx::SetShadowColor);
    Assign(box, shadowEnabled, &TAdvGroupBoxEx::ShadowEnabled, &TAdvGroupBoxEx::SetShadowEnabled);
    if (disabledFontColor != -1)
        Assign(box, quint32(disabledFontColor), &TAdvGroupBoxEx::DisabledFontColor, &TAdvGroupBoxEx::SetDisabledFontColor);
    if (disabledFontShadowColor != -1)
        Assign(box, quint32(disabledFontShadowColor), &TAdvGroupBoxEx::DisabledFontShadowColor,
               &TAdvGroupBoxEx::SetDisabledFontShadowColor);
}

void ApplyNightModeToGroupBoxBorder(TAdvGroupBoxEx *box)
{
    // A box designed without a border stays without one in both modes.
    if (!box || box->BorderStyle() == TAdvGroupBoxEx::bsAdvNone)
        return;
    Assign(box, !NightModeEnabled, &TAdvGroupBoxEx::RoundEdges, &TAdvGroupBoxEx::SetRoundEdges);
    // The way back to light mode always gives a single border and rounded edges, whatever the box
    // had before its night look.
    Assign(box, NightModeEnabled ? TAdvGroupBoxEx::bsAdvDualColors : TAdvGroupBoxEx::bsAdvSingle,
           &TAdvGroupBoxEx::BorderStyle, &TAdvGroupBoxEx::SetBorderStyle);
}

void ApplyGroupBoxCheckIconsFolder(TAdvGroupBoxEx *box, const QString &chosenFolder)
{
    if (!box)
        return;
    TGroupBoxCheck &check = box->CheckBox();
    // A group box whose check box is hidden gets no custom icons even if a folder is chosen. The
    // icon lists are set all the same.
    const bool custom = check.Visible() && !chosenFolder.isEmpty();
    check.SetCustomIconsImages(SharedCheckIconsList(false));
    check.SetCustomIconsImagesHD(SharedCheckIconsList(true));
    if (custom && check.CustomIconsDirectory() != chosenFolder)
        check.SetCustomIconsDirectory(chosenFolder);
    if (check.CustomIconsEnabled() != custom)
        check.SetCustomIconsEnabled(custom);
}

namespace {

// What the night styling of a form changes on one widget, taken before the first night styling:
// switching back to light mode puts it back, so a window that lives on looks as it was made.
class LightLook : public QObject {
public:
    // The widget becomes the parent, so the store is destroyed together with the widget whose
    // pointer its undo steps hold. The object name is what LightLookOf searches for.
    explicit LightLook(QWidget *widget) : QObject(widget) { setObjectName(QString::fromLatin1(Name)); }
    static constexpr const char *Name = "zvLightLook";
    // Runs the steps in the order they were kept and does not clear them, so the same light look
    // can be put back after every later night phase.
    void Restore() const
    {
        for (const auto &undo : undo_)
            undo();
    }
    // Keeps the present value of a getter and sets it again through the setter on Restore.
    template <class W, class Get, class Set>
    void Keep(W *w, Get get, Set set)
    {
        // The value is copied now; the getter is called again only on Restore, to see whether the
        // property has changed since.
        const auto value = (w->*get)();
        undo_.push_back([w, get, set, value] {
            // Negating == instead of using != lets colour structures that only offer == be kept as
            // well.
            if (!((w->*get)() == value))
                (w->*set)(value);
        });
    }
    void KeepPalette(QWidget *w)
    {
        // Tells a palette set on this widget from one it inherits. On Restore an empty palette
        // makes the widget inherit again; setting the copy would tie it to the old colours for
        // good.
        const bool own = w->testAttribute(Qt::WA_SetPalette);
        const QPalette palette = w->palette();
        const bool fill = w->autoFillBackground();
        undo_.push_back([w, own, palette, fill] {
            w->setPalette(own ? palette : QPalette());
            w->setAutoFillBackground(fill);
        });
    }

private:
    std::vector<std::function<void()>> undo_;
};

// Looks only at direct children, otherwise a window would be taken for styled as soon as one of
// its inner widgets has a store. LightLook has no meta object of its own, so it is searched by
// name and then checked with dynamic_cast.
LightLook *LightLookOf(const QWidget *w)
{
    return dynamic_cast<LightLook *>(w->findChild<QObject *>(QString::fromLatin1(LightLook::Name), Qt::FindDirectChildrenOnly));
}

// The casts also accept derived classes, so the class name decides in the end: a plain QLineEdit
// passes, a class whose name starts with T does not.
bool IsStandardInputWidget(const QWidget *w)
{
    return (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
            || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QAbstractItemView *>(w))
        && w->metaObject()->className()[0] == 'Q';   // the program's own edits colour themselves
}

// Takes the light look of a widget the night styling is about to change, once.
void KeepLightLook(QWidget *w)
{
    // Without this test a second night styling would store the night colours as the light look,
    // and the way back would be lost.
    if (LightLookOf(w))
        return;
    auto *look = new LightLook(w);
    // The palette is kept for every kind of widget, before the properties of its class.
    look->KeepPalette(w);
    // Each branch lists the properties that the night functions may change on that class. A
    // property newly changed by ApplyNightModeToForm has to be added here too, or it stays dark
    // after the return to light mode.
    if (auto *panel = qobject_cast<TPanelEx *>(w)) {
        look->Keep(panel, &TPanelEx::Color1, &TPanelEx::SetColor1);
        look->Keep(panel, &TPanelEx::Color2, &TPanelEx::SetColor2);
        look->Keep(panel, &TPanelEx::Style, &TPanelEx::SetStyle);
        look->Keep(panel, &TPanelEx::ColorFrame, &TPanelEx::SetColorFrame);
        look->Keep(panel, &TPanelEx::ColorInnerFrame, &TPanelEx::SetColorInnerFrame);
    } else if (auto *label = qobject_cast<TShadowLabel *>(w)) {
        look->Keep(label, &TShadowLabel::FontColor, &TShadowLabel::SetFontColor);
        look->Keep(label, &TShadowLabel::ShadowColor, &TShadowLabel::SetShadowColor);
        look->Keep(label, &TShadowLabel::ShadowEnabled, &TShadowLabel::SetShadowEnabled);
        look->Keep(label, &TShadowLabel::UseCustomDisabledFontColor, &TShadowLabel::SetUseCustomDisabledFontColor);
        look->Keep(label, &TShadowLabel::Color, &TShadowLabel::SetColor);
        look->Keep(label, &TShadowLabel::ColorFrame, &TShadowLabel::SetColorFrame);
        look->Keep(label, &TShadowLabel::ColorInnerFrame, &TShadowLabel::SetColorInnerFrame);
    } else if (auto *bitBtn = qobject_cast<TBitBtnEx *>(w)) {
        look->Keep(bitBtn, &TBitBtnEx::Colors, &TBitBtnEx::SetColors);
        look->Keep(bitBtn, &TBitBtnEx::FontColor, &TBitBtnEx::SetFontColor);
        look->Keep(bitBtn, &TBitBtnEx::FontShadowShow_Disabled, &TBitBtnEx::SetFontShadowShow_Disabled);
        look->Keep(bitBtn, &TBitBtnEx::UseCustomDraw, &TBitBtnEx::SetUseCustomDraw);
    } else if (auto *speed = qobject_cast<TSpeedButtonEx *>(w)) {
        look->Keep(speed, &TSpeedButtonEx::Colors, &TSpeedButtonEx::SetColors);
        look->Keep(speed, &TSpeedButtonEx::FontColor, &TSpeedButtonEx::SetFontColor);
        look->Keep(speed, &TSpeedButtonEx::FontShadowShow_Disabled, &TSpeedButtonEx::SetFontShadowShow_Disabled);
        look->Keep(speed, &TSpeedButtonEx::UseCustomDraw, &TSpeedButtonEx::SetUseCustomDraw);
    } else if (auto *edit = qobject_cast<TEditEx *>(w)) {
        look->Keep(edit, &TEditEx::Color, &TEditEx::SetColor);
        look->Keep(edit, &TEditEx::ColorFrame, &TEditEx::SetColorFrame);
        look->Keep(edit, &TEditEx::ColorFrameFocused, &TEditEx::SetColorFrameFocused);
        look->Keep(edit, &TEditEx::ColorFrameDisabled, &TEditEx::SetColorFrameDisabled);
        look->Keep(edit, &TEditEx::ColorDisabled, &TEditEx::SetColorDisabled);
        look->Keep(edit, &TEditEx::FontColor, &TEditEx::SetFontColor);
        look->Keep(edit, &TEditEx::UseCustomBorder, &TEditEx::SetUseCustomBorder);
    } else if (auto *combo = qobject_cast<TComboBox2Ex *>(w)) {
        look->Keep(combo, &TComboBox2Ex::Colors, &TComboBox2Ex::SetColors);
        look->Keep(combo, &TComboBox2Ex::CustomColorsEnabled, &TComboBox2Ex::SetCustomColorsEnabled);
        // The row height belongs to the look because ApplyNightModeToComboBox may correct it. The
        // combo style is not kept, since the form styling does not change it.
        look->Keep(combo, &TComboBox2Ex::ItemHeight, &TComboBox2Ex::SetItemHeight);
    } else if (auto *colorBox = qobject_cast<TColorBoxEx *>(w)) {
        look->Keep(colorBox, &TColorBoxEx::Colors, &TColorBoxEx::SetColors);
        look->Keep(colorBox, &TColorBoxEx::CustomColorsEnabled, &TColorBoxEx::SetCustomColorsEnabled);
    } else if (auto *group = qobject_cast<TAdvGroupBoxEx *>(w)) {
        look->Keep(group, &TAdvGroupBoxEx::RoundEdges, &TAdvGroupBoxEx::SetRoundEdges);
        look->Keep(group, &TAdvGroupBoxEx::BorderStyle, &TAdvGroupBoxEx::SetBorderStyle);
        look->Keep(group, &TAdvGroupBoxEx::BorderColor, &TAdvGroupBoxEx::SetBorderColor);
        look->Keep(group, &TAdvGroupBoxEx::BorderInnerColor, &TAdvGroupBoxEx::SetBorderInnerColor);
        look->Keep(group, &TAdvGroupBoxEx::FontColor, &TAdvGroupBoxEx::SetFontColor);
        look->Keep(group, &TAdvGroupBoxEx::ShadowColor, &TAdvGroupBoxEx::SetShadowColor);
        look->Keep(group, &TAdvGroupBoxEx::ShadowEnabled, &TAdvGroupBoxEx::SetShadowEnabled);
        look->Keep(group, &TAdvGroupBoxEx::DisabledFontColor, &TAdvGroupBoxEx::SetDisabledFontColor);
        look->Keep(group, &TAdvGroupBoxEx::DisabledFontShadowColor, &TAdvGroupBoxEx::SetDisabledFontShadowColor);
        // CheckBox() returns a reference to the group's own check box, so its address is kept for
        // the undo step instead of a copy.
        TGroupBoxCheck *check = &group->CheckBox();
        look->Keep(check, &TGroupBoxCheck::CustomIconsEnabled, &TGroupBoxCheck::SetCustomIconsEnabled);
    } else if (auto *gauge = qobject_cast<TGaugeBar2 *>(w)) {
        look->Keep(gauge, &TGaugeBar2::Style, &TGaugeBar2::SetStyle);
        look->Keep(gauge, &TGaugeBar2::Backgnd, &TGaugeBar2::SetBackgnd);
        look->Keep(gauge, &TGaugeBar2::BorderStyle, &TGaugeBar2::SetBorderStyle);
        look->Keep(gauge, &TGaugeBar2::BorderColor, &TGaugeBar2::SetBorderColor);
        look->Keep(gauge, &TGaugeBar2::ArrowColor, &TGaugeBar2::SetArrowColor);
        look->Keep(gauge, &TGaugeBar2::ButtonColor, &TGaugeBar2::SetButtonColor);
        look->Keep(gauge, &TGaugeBar2::Color, &TGaugeBar2::SetColor);
        look->Keep(gauge, &TGaugeBar2::HandleColor, &TGaugeBar2::SetHandleColor);
        look->Keep(gauge, &TGaugeBar2::HighLightColor, &TGaugeBar2::SetHighLightColor);
        look->Keep(gauge, &TGaugeBar2::ShadowColor, &TGaugeBar2::SetShadowColor);
        look->Keep(gauge, &TGaugeBar2::BkColorPushed, &TGaugeBar2::SetBkColorPushed);
        look->Keep(gauge, &TGaugeBar2::ShowHandleGrip, &TGaugeBar2::SetShowHandleGrip);
        // The button size differs between the modes, so it is put back together with the colours.
        look->Keep(gauge, &TGaugeBar2::ButtonSize, &TGaugeBar2::SetButtonSize);
    } else if (auto *box = qobject_cast<TAdvOfficeButtonBase *>(w)) {
        look->Keep(box, &TAdvOfficeButtonBase::FontColor, &TAdvOfficeButtonBase::SetFontColor);
        look->Keep(box, &TAdvOfficeButtonBase::ShadowColor, &TAdvOfficeButtonBase::SetShadowColor);
        look->Keep(box, &TAdvOfficeButtonBase::ShadowEnabled, &TAdvOfficeButtonBase::SetShadowEnabled);
        look->Keep(box, &TAdvOfficeButtonBase::DisabledFontColor, &TAdvOfficeButtonBase::SetDisabledFontColor);
        look->Keep(box, &TAdvOfficeButtonBase::DisabledFontShadowColor, &TAdvOfficeButtonBase::SetDisabledFontShadowColor);
        look->Keep(box, &TAdvOfficeButtonBase::CustomIconsEnabled, &TAdvOfficeButtonBase::SetCustomIconsEnabled);
    } else if (auto *bevel = qobject_cast<TBevelEx *>(w)) {
        look->Keep(bevel, &TBevelEx::CustomColor1, &TBevelEx::SetCustomColor1);
        look->Keep(bevel, &TBevelEx::CustomColor2, &TBevelEx::SetCustomColor2);
        look->Keep(bevel, &TBevelEx::Style, &TBevelEx::SetStyle);
    }
}

// Light mode: every widget of the form that the night styling changed looks as it was made.
void RestoreLightLook(QWidget *form)
{
    // ApplyNightModeToForm stores the window's own look before any child's, so a window without
    // one has nothing to put back.
    if (!LightLookOf(form))
        return;   // never styled for the night
    if (const LightLook *look = LightLookOf(form))
        look->Restore();
    // Widgets without a store are skipped, for example those added after the last night styling.
    for (QWidget *w : form->findChildren<QWidget *>())
        if (const LightLook *look = LightLookOf(w))
            look->Restore();
    form->update();
}

}  // namespace

// Stays true after the return to light mode, because the stores are not removed. It tells whether
// the form was ever styled, not which mode it shows now.
bool FormHasNightStyling(const QWidget *form) { return form && LightLookOf(form); }

// Brings a whole window into the present mode and can be called again after each change of
// NightModeEnabled. Without the button colours in night, bitmap and speed buttons keep the colours
// they have, while the other controls are still styled.
void ApplyNightModeToForm(QWidget *form, const NightModeColors *night)
{
    if (!form)
        return;
    if (!NightModeEnabled) {
        RestoreLightLook(form);
        return;
    }
    // Has to come before SetWidgetColors, otherwise the dark colours would be stored as the light
    // look.
    KeepLightLook(form);
    SetWidgetColors(form, ThemeFormColor[1], ThemeTextColor[1]);
    // Creation order, as the dialogs were designed.
    const QList<QWidget *> children = form->findChildren<QWidget *>();
    for (QWidget *w : children) {
        // These are the same classes as in the branches below. A new branch needs its class here
        // and in KeepLightLook, or its changes cannot be undone.
        if (qobject_cast<TPanelEx *>(w) || qobject_cast<TShadowLabel *>(w) || qobject_cast<TBitBtnEx *>(w)
            || qobject_cast<TSpeedButtonEx *>(w) || qobject_cast<TEditEx *>(w) || qobject_cast<TComboBox2Ex *>(w)
            || qobject_cast<TColorBoxEx *>(w) || qobject_cast<TAdvGroupBoxEx *>(w) || qobject_cast<TGaugeBar2 *>(w)
            || qobject_cast<TAdvOfficeButtonBase *>(w) || qobject_cast<TBevelEx *>(w) || IsStandardInputWidget(w))
            KeepLightLook(w);
        const QString name = w->objectName();
        if (auto *panel = qobject_cast<TPanelEx *>(w)) {
            // Only panels that serve as group boxes, told by their object name, are recoloured.
            // Renaming such a panel in a dialog takes away its night look.
            if (name.contains(QLatin1String("GroupBox"))) {
                // The panel becomes solid, so its second colour is left alone with -1.
                SetPanelColors(panel, 0x505050, -1, true);
                SetPanelFrameColors(panel, 0x78695B, 0x585048);
            }
        } else if (auto *label = qobject_cast<TShadowLabel *>(w)) {
            if (name.contains(QLatin1String("GroupBoxLabel"))) {
                // The last argument 0 gives a black inner frame; it does not mean "keep".
                SetShadowLabelFrameColors(label, 0x585048, 0x404040, 0);
                // With -1 the shadow colour stays as designed, and the shadow is switched off
                // anyway.
                SetShadowLabelColors(label, DarkControlColors::Text, -1, false);
            } else {
                SetShadowLabelColors(label, ThemeTextColor[1], ThemeTextShadowColor[1], false);
                // A label that paints its own background gets the same grey as the group box
                // panels, so that it does not stand out as a light patch. Transparent labels need
                // no background.
                if (!label->Transparent())
                    Assign(label, quint32(0x505050), &TShadowLabel::Color, &TShadowLabel::SetColor);
            }
        } else if (auto *bitBtn = qobject_cast<TBitBtnEx *>(w)) {
            if (night)
                ApplyButtonTheme(bitBtn, *night, false, false);
        } else if (auto *speed = qobject_cast<TSpeedButtonEx *>(w)) {
            if (night)
                ApplySpeedButtonTheme(speed, *night, false, false);
        } else if (auto *edit = qobject_cast<TEditEx *>(w)) {
            ApplyNightModeToEdit(edit);
        } else if (auto *combo = qobject_cast<TComboBox2Ex *>(w)) {
            ApplyNightModeToComboBox(combo, true, nullptr, false);
        } else if (auto *colorBox = qobject_cast<TColorBoxEx *>(w)) {
            ApplyNightModeToColorBox(colorBox, true, false);
        } else if (auto *group = qobject_cast<TAdvGroupBoxEx *>(w)) {
            // A group box without a border is skipped by this call, but the colours and icons
            // below are still applied to it.
            ApplyNightModeToGroupBoxBorder(group);
            SetGroupBoxColors(group, 0x585048, 0x35302B, ThemeTextColor[1], ThemeTextShadowColor[1], -1, 0x505050, false);
            ApplyGroupBoxCheckIconsFolder(group, SharedCheckRadioIcons().folder);
        } else if (auto *gauge = qobject_cast<TGaugeBar2 *>(w)) {
            // No forcing is needed, because this point is reached only in night mode.
            ApplyNightModeToGaugeBar(gauge, false);
        } else if (auto *box = qobject_cast<TAdvOfficeButtonBase *>(w)) {
            SetCheckBoxColors(box, ThemeTextColor[1], ThemeTextShadowColor[1], 0x808080, 0x505050, false);
            ApplyCheckIconsFolder(box, SharedCheckRadioIcons().folder);
        } else if (auto *bevel = qobject_cast<TBevelEx *>(w)) {
            ApplyNightModeToBevel(bevel);
        } else if (IsStandardInputWidget(w)) {
            ApplyNightModeToStandardControl(w, true);
        }
    }
}

bool FilterWindowMatchesMode(const QWidget *form, bool night)
{
    // The mode the window was last styled for (a designed window has none yet).
    const QVariant styled = form->property("zvStyledNight");
    // A property that was never set would read as false and so look like light mode. The validity
    // test makes a new window count as not matching, and it gets its first styling in either mode.
    return styled.isValid() && styled.toBool() == night;
}

// Works in two parts: buttons and drop-downs are brought up to date on every call, everything
// after the early return only if the mode has changed or a refresh is asked for at night. The
// light colours are written out here, so the window returns to these fixed values and not to its
// designed look.
void ApplyThemeToFilterWindow(QWidget *form, const NightModeColors &night, const QString &checkIconsFolder,
                              bool refresh)
{
    if (!form)
        return;
    const bool dark = NightModeEnabled;
    // A refresh counts only in night mode. For a window already styled light, a refresh in light
    // mode gives false for both parts, and only the buttons and drop-downs are updated.
    const bool restyleAll = (refresh && dark) || !FilterWindowMatchesMode(form, dark);
    for (TBitBtnEx *b : form->findChildren<TBitBtnEx *>())
        ApplyButtonTheme(b, night, true, false);
    // The drop-downs take the dark box colours too: custom colours on the light defaults would
    // draw dark text on the dark window.
    for (TComboBox2Ex *c : form->findChildren<TComboBox2Ex *>())
        ApplyNightModeToComboBox(c, dark, nullptr, false);
    if (!restyleAll)
        return;
    // Records the mode for FilterWindowMatchesMode, so the next call in the same mode can stop
    // early.
    form->setProperty("zvStyledNight", dark);
    const quint32 text = dark ? ThemeTextColor[1] : 0x000000;
    const quint32 shadow = dark ? ThemeTextShadowColor[1] : 0xC0C0C0;
    SetWidgetColors(form, dark ? ThemeFormColor[1] : 0xFFFFFF, text);
    // The panel is found by its object name; a window without one is styled all the same.
    if (auto *bottom = form->findChild<TPanelEx *>(QStringLiteral("PanelBottom"))) {
        if (dark)
            ApplyNightModeToPanel(bottom);
        else
            SetPanelColors(bottom, 0xFFFFFF, 0xF1F1F1, false);
    }
    // Bold and italic labels keep their own colours, so a label that should follow the theme must
    // have neither font style.
    for (TShadowLabel *l : form->findChildren<TShadowLabel *>())
        if (!l->font().bold() && !l->font().italic())
            SetShadowLabelColors(l, text, shadow, false);
    for (TAdvOfficeButtonBase *b : form->findChildren<TAdvOfficeButtonBase *>()) {
        SetCheckBoxColors(b, text, shadow, -1, -1, false);
        // An empty folder switches the custom icons off, which is how the light mode returns to
        // the standard ones.
        ApplyCheckIconsFolder(b, dark ? checkIconsFolder : QString());
    }
    for (TAdvGroupBoxEx *g : form->findChildren<TAdvGroupBoxEx *>()) {
        ApplyNightModeToGroupBoxBorder(g);
        // At night the border has two tones; in light mode both get the same grey, since
        // ApplyNightModeToGroupBoxBorder has chosen a single line there.
        if (dark)
            SetGroupBoxColors(g, 0x585048, 0x35302B, text, shadow, -1, 0x505050, false);
        else
            SetGroupBoxColors(g, 0xC0C0C0, 0xC0C0C0, text, shadow, -1, 0x505050, false);
        ApplyGroupBoxCheckIconsFolder(g, dark ? checkIconsFolder : QString());
    }
}

namespace {

// Recolours a link label when the mouse enters or leaves it. The label is its parent, so the two
// are destroyed together.
class LinkHoverWatcher : public QObject {
public:
    explicit LinkHoverWatcher(QLabel *label) : QObject(label) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast is unchecked, so this filter may be installed on a QLabel only, as
        // AttachLinkHoverColors does.
        auto *label = static_cast<QLabel *>(watched);
        switch (event->type()) {
        case QEvent::Enter:
            SetLinkLabelColors(label, true);
            break;
        case QEvent::Leave:
        // Showing the label looks up the link colour again and also clears a hover colour left
        // from before it was hidden.
        case QEvent::Show:
            SetLinkLabelColors(label, false);
            break;
        default:
            break;
        }
        // The events are only observed; the label still handles them itself.
        return false;
    }
};

}   // namespace

void SetLinkLabelColors(QLabel *label, bool hovered)
{
    if (!label)
        return;
    const QColor color = ThemeColorToQColor(ThemeColor(hovered ? ThemeLinkHoverColor : ThemeLinkColor));
    // A rich-text label keeps the link colour of the palette it had when its text was set, so the
    // colour goes into the anchors themselves.
    QVariant designed = label->property("zvLinkText");
    // The first call stores the label's text without colours, and each later call starts from that
    // copy. Otherwise every hover would add one more style to the anchors. Code that changes the
    // text of such a label must update this property too, or the next hover brings the old text
    // back.
    if (!designed.isValid()) {
        designed = label->text();
        label->setProperty("zvLinkText", designed);
    }
    // Each anchor gets a style in front of its other attributes, with the colour in the form
    // #rrggbb. The replacement works on a copy, so the stored text stays without colours.
    const QString text = designed.toString().replace(QLatin1String("<a "),
                                                     QStringLiteral("<a style=\"color:%1\" ").arg(color.name()));
    if (label->text() != text)
        label->setText(text);
    QPalette pal = label->palette();
    // Both palette roles are written together, so comparing one of them is enough to see whether
    // the palette is up to date.
    if (pal.color(QPalette::WindowText) != color) {
        pal.setColor(QPalette::Link, color);
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
    }
}

// Call this once per label: every call installs a further watcher. The last step gives the label
// its normal link colour at once, without waiting for the first mouse event.
void AttachLinkHoverColors(QLabel *label)
{
    if (!label)
        return;
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(new LinkHoverWatcher(label));
    SetLinkLabelColors(label, false);
}
