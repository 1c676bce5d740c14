#pragma once

class QWidget;

// The large-screen (4K) arrangement of the long-lived windows. Qt layouts place the controls;
// these set what a user sees change: the window size, the base font, the heights of check box
// rows and edits, the width of colour boxes and the size of the bottom buttons.

struct LargeScreenMetrics {
    int baseFont;         // 16 / 9
    int checkRowHeight;   // 36 / design
    int colorBoxWidth;    // 312 / 185
    int dialogButtonWidth;
    int dialogButtonHeight;
    int iconSize;         // status bar icons: 32 / 16
    int statusBarHeight;  // 36 / 20
};
LargeScreenMetrics LargeScreenMetricsFor(bool largeScreen);

// Fonts, rows, colour boxes and buttons of a whole window for the mode.
void ApplyLargeScreenMetrics(QWidget *form, bool largeScreen);

// Preferences: only in the large-screen mode, and only once: client 1561 by 1244, wider where
// the colour boxes of its columns need it to show their texts whole. True when it acted.
bool LayoutPreferencesForm4K(QWidget *form);
// The Night Mode editor: the same rule with 2083 by 1499.
bool LayoutNightModeForm4K(QWidget *form);
// Either window about to show in its large arrangement: wider when its columns now need more
// (the colours of the mode change what the colour boxes need), kept on the screen.
void WidenToLargeColumns(QWidget *form);
// Extra filters: 1132 by 831, font 16; nothing outside the large-screen mode.
void LayoutExtraFiltersForm4K(QWidget *form);
// Driver status filter, both ways: 430 by 610 at font 16, or 250 by 290 at font 9.
void LayoutDriverStatusFilterForm4K(QWidget *form);
// A status bar of the main window: 36 or 20 high, its icons 32 or 16, its labels at the base
// font; nothing when its height is already right.
void LayoutStatusBar4K(QWidget *bar);

// The main window's CPU filter panel (its children by name): a line 52 high with the drop-down
// 335 wide with the large arrow and the edit 335 by 36 at font 16, or 40 high with 190 and 190 by
// 24 at font 9; the caption labels at font 14 or 8, the two buttons 36 by 37 or 26 by 27 with
// their marks and the close label's "X" at the mode's sizes. Nothing when the panel already has
// the mode's height and edit. True when it acted.
bool LayoutCPUFilterPanel4K(QWidget *panel);
// A small button whose caption is a mark (a check, a cross, a menu sign): in the large mode the
// mark fills the larger button as the 9-point one fills the normal button, in strokes that read
// on a 4K screen.
void SetMarkCaptionFont(QWidget *button, bool large);
// The web panel: its four buttons 113, 81, 81, 218 or 78, 63, 57, 140 wide at the base font, the
// status strip 35 or 24 high (130 or 72 wide at least). Nothing when the status label already has
// the base font size. True when it acted.
bool LayoutWebPanel4K(QWidget *panel);
// The images tool bar: icons 32 or 24, buttons 39 by 38 or 31 by 31, the bar as high as a button.
// Nothing when the icons already have the size. True when it acted (the caller reloads the
// bar's images then).
bool SetImagesToolBarButtonSize(QWidget *toolBar);
// The size of a button of the images tool bar that shows its picture alone, in the current mode.
QSize ImagesToolBarButtonSize();
// Everything of the main window that has a large arrangement: status bars, CPU filter panel,
// web panel and images tool bar, found by name.
void LayoutMainFormPanels4K(QWidget *mainWindow);
