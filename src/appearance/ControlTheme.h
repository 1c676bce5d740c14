#pragma once

#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;
class TAdvGroupBoxEx;
class TAdvOfficeButtonBase;
class TBitBtnEx;
class TColorBoxEx;
class TComboBox2Ex;
class TEditEx;
class TSpeedButtonEx;
struct NightModeColors;
struct TButtonExColors;
class TBevelEx;
class TGaugeBar2;
class TPanelEx;
class TShadowLabel;

// The colouring helpers of the program's own labels, panels and bevels. Colour arguments of -1
// keep the present colour unless a helper says otherwise; every property is assigned only when it
// changes, so an unchanged control is not repainted.

void SetShadowLabelColors(TShadowLabel *label, quint32 fontColor, qint64 shadowColor, bool shadowEnabled);
void SetShadowLabelFrameColors(TShadowLabel *label, quint32 color, quint32 colorFrame, qint64 colorInnerFrame);

void SetPanelColors(TPanelEx *panel, qint64 color1, qint64 color2, bool solid);
void SetPanelFrameColors(TPanelEx *panel, qint64 colorFrame, qint64 colorInnerFrame);
// -1 takes the mode's default, ThemeNoColor keeps; a solid panel gets only Color1.
void SetPanelThemeColors(TPanelEx *panel, qint64 color1, qint64 color2, qint64 colorFrame,
                         qint64 colorInnerFrame, bool forceNight);
void ApplyNightModeToPanel(TPanelEx *panel);
void ApplyNightModeToBevel(TBevelEx *bevel);
void ApplyNightModeToTitlePanels(TPanelEx *titlePanel, TPanelEx *titleBottomPanel, bool blackTop);
void ApplyNightModeToTitleBottomPanel(TPanelEx *panel);

// Top bars of the dialogs that show a game (kind = its availability) or an arcade emulator.
void SetTopBarStatusColors(int kind, TPanelEx *panel, bool darkBottom);
void SetTopBarStatusColorsLight(int kind, TPanelEx *panel, bool darkBottom);
void SetTopBarArcadeSystemColors(TPanelEx *panel, int arcadeSystem, bool darkBottom);

// Night Mode look of a dialog's header: nothing in light mode; a null argument is skipped.
void ApplyNightModeToDialogHeader(QWidget *form, TPanelEx *headerPanel, TPanelEx *headerBottomPanel,
                                  TShadowLabel *titleLabel, TShadowLabel *infoLabel,
                                  TShadowLabel *detailLabel, int kind, bool darkBottom);

// Close "X" labels.
void SetCloseLabelColors(TShadowLabel *label, bool dark);
void SetCloseLabelHoverColors(TShadowLabel *label, bool dark);
// Link labels: the mode's link colour, brighter while the pointer is over the label; the hand
// cursor. The colours follow the mode each time the label is shown.
void AttachLinkHoverColors(QLabel *label);
void SetLinkLabelColors(QLabel *label, bool hovered);

// Accent label colours of the main window's helpers.
void SetLabelHighlightColor(TShadowLabel *label);   // 0x3EA2FF, no shadow
void SetLabelThemeColor(TShadowLabel *label);       // 0xFF9933 in both modes, no shadow

// Office-style check boxes and radio buttons: font colour; ShadowColor replaced unless the
// control's present one is -1; the two disabled colours -1 keep.
void SetCheckBoxColors(TAdvOfficeButtonBase *box, quint32 fontColor, quint32 shadowColor,
                       qint64 disabledFontColor, qint64 disabledFontShadowColor, bool shadowEnabled);
// The chosen icon set on a check box or radio button: its folder (when custom icons are in use
// and the folder is given) and the switch; the controls draw from the shared image lists.
void ApplyCheckIconsFolder(TAdvOfficeButtonBase *box, const QString &chosenFolder);

// Night (or forced dark): the dark gauge look; light: the standard one.
void ApplyNightModeToGaugeBar(TGaugeBar2 *bar, bool forceDark);

// Gradient buttons take the night button colours of the active profile (pressed = its "selected"
// colours); custom drawing is on at night or when forced.
TButtonExColors NightButtonColors(const NightModeColors &night);
void ApplyButtonTheme(TBitBtnEx *button, const NightModeColors &night, bool repaint, bool forceCustomDraw);
void ApplySpeedButtonTheme(TSpeedButtonEx *button, const NightModeColors &night, bool repaint, bool forceCustomDraw);
void SetBitBtnCustomDraw(TBitBtnEx *button, bool force);

// Edits: the dark control set with the custom frame.
void ApplyNightModeToEdit(TEditEx *edit);
// Colour and combo boxes: the dark colours when asked; custom colours on when forced, else at
// night. A combo box may copy its colours from an edit; an owner-drawn one gets a normalised
// item height.
void ApplyNightModeToColorBox(TColorBoxEx *box, bool setDarkColors, bool forceEnable);
void ApplyNightModeToComboBox(TComboBox2Ex *box, bool setDarkColors, TEditEx *sourceEdit, bool forceEnable);
void SetComboBoxDrawStyle(TComboBox2Ex *box, bool force);

// Group boxes.
void SetGroupBoxColors(TAdvGroupBoxEx *box, quint32 borderColor, quint32 borderInnerColor, quint32 fontColor,
                       quint32 shadowColor, qint64 disabledFontColor, qint64 disabledFontShadowColor,
                       bool shadowEnabled);
void ApplyNightModeToGroupBoxBorder(TAdvGroupBoxEx *box);
void ApplyGroupBoxCheckIconsFolder(TAdvGroupBoxEx *box, const QString &chosenFolder);

// The night styling of a whole dialog in its show handler: form colour, then every control by
// class and name (labels, panels, bevels, buttons, edits, boxes, gauges, check boxes, group boxes)
// and the standard input widgets with the dark set. Buttons take the given night colours. In
// light mode a form styled for the night before gets back the look it had before that styling.
void ApplyNightModeToForm(QWidget *form, const NightModeColors *night = nullptr);
// The form was styled for the night by ApplyNightModeToForm at least once.
bool FormHasNightStyling(const QWidget *form);

// The two long-lived filter windows (driver status and extra filters) for the current mode: form
// and bottom panel colours, labels (plain ones only), check boxes and radio buttons with the
// chosen icon set at night, group boxes and buttons. Shadows stay off; only their colours are set.
// A window whose colour already matches the mode only has its buttons restyled, unless this is a
// Night Mode refresh (another profile).
void ApplyThemeToFilterWindow(QWidget *form, const NightModeColors &night, const QString &checkIconsFolder,
                              bool refresh);
// The window was last styled for this mode.
bool FilterWindowMatchesMode(const QWidget *form, bool night);
