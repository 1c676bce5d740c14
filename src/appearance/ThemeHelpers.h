#pragma once

#include <QString>

#include <optional>

class QWidget;

// The colour rules of the colouring helpers, as values: every window's helpers (and the
// program's own controls) take their colours from here, so the rules hold in one place.
// An argument of -1 takes the mode's default; ThemeNoColor keeps the present colour.

struct PanelThemeColors {
    quint32 color1 = 0;
    quint32 color2 = 0;
    quint32 colorFrame = 0;
    quint32 colorInnerFrame = 0;
};

// SetPanelThemeColors: "night" means ForceNight or Night Mode. A solid panel gets only Color1.
PanelThemeColors ResolvePanelThemeColors(const PanelThemeColors &current, bool solid, qint64 color1,
                                         qint64 color2, qint64 colorFrame, qint64 colorInnerFrame,
                                         bool forceNight);

// Top bar of a dialog that shows a game (kind = its availability, -1 none, 3 unknown) or an
// arcade emulator. nullopt leaves Color1 as it is.
std::optional<quint32> TopBarStatusColor1(int kind, bool night);
quint32 TopBarStatusColor2(bool darkBottom, bool night);
// The emulators without a tint of their own (All Systems, Demul, DICE) take the tint of a
// dialog that concerns no game, so the bar never keeps the previous emulator's tint.
quint32 TopBarArcadeSystemColor1(int arcadeSystem, bool night);

struct ShadowTextColors {
    quint32 font = 0;
    quint32 shadow = 0;
};
// The game title of a dialog header by status kind; nullopt keeps the label's colours.
std::optional<ShadowTextColors> DialogHeaderTitleColors(int kind);

// A list view's selection bar.
struct SelectionBarColors {
    quint32 color = 0;
    quint32 gradientTop = 0;
    quint32 gradientBottom = 0;
    quint32 border = 0;
    quint32 text = 0;
    quint32 inactiveColor = 0;
    quint32 inactiveGradientTop = 0;
    quint32 inactiveGradientBottom = 0;
    quint32 inactiveBorder = 0;
    quint32 inactiveText = 0;
    bool gradient = true;
    bool alphaBlend = false;
    bool roundRect = false;
    bool operator==(const SelectionBarColors &) const = default;
};
// The fixed dark bars of the dialogs' lists, by status (2 counts as 0).
SelectionBarColors SelectionStatusColors(int status);

// ApplyNightModeToComboBox: an owner-drawn box's item height is 30 from 26 up, else 16.
int NormalizedComboItemHeight(int itemHeight);
// ApplyNightModeToGaugeBar: the arrow button size.
int GaugeBarButtonSize(bool dark, int barHeight);

// A close "X" label's background and frame, normal and hovered.
struct CloseLabelColors {
    quint32 background = 0;
    quint32 frame = 0;
};
CloseLabelColors CloseLabelNormalColors(bool dark);
CloseLabelColors CloseLabelHoverColors(bool dark);

// Colours a plain Qt widget (and its children through the palette): background and text, the
// text of disabled controls dimmed towards the background.
// The program's own controls carry their own colour properties; this is for standard widgets
// (lists, text views, line edits) and for form backgrounds.
void SetWidgetColors(QWidget *widget, quint32 background, quint32 text);
// Night: the dark control set on a standard input widget; light: the platform's colours.
void ApplyNightModeToStandardControl(QWidget *widget, bool dark);
