#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QAbstractItemView;
class QListView;
class QWidget;
class TShadowLabel;

// Placement helpers of the large-screen mode: -1 keeps a value; font sizes are assigned only when
// they differ. Qt layouts place most controls; these serve the few fixed arrangements.

void SetControlBounds(QWidget *control, int left, int top, int width, int height);
void SetControlFontSize(QWidget *control, int fontSize);
// The window's font size and every control's in it (the large-screen arrangements' base font).
void SetWindowFontSize(QWidget *window, int fontSize);
// CaptionIndent is assigned only when greater than 0.
void SetLabelLayout(TShadowLabel *label, int left, int top, int width, int height, int fontSize, int captionIndent);
// An empty name means "Segoe UI Semibold" in bold.
void SetLabelFontName(QWidget *label, const QString &fontName);

// The bottom button pair (168 by 45 each) of the large-screen dialogs.
struct DialogButtonsPlacement {
    QRect left;
    QRect right;
};
DialogButtonsPlacement DialogButtonsLayout(int panelWidth, int panelHeight, bool centered, int margin, int offset);
// Buttons in a Qt layout keep their place in it and only take the size and the font.
void LayoutDialogButtons(QWidget *panel, QWidget *leftButton, QWidget *rightButton, bool centered, int margin,
                         int offset);

// A view of icon tiles: icons in cells of a fixed size, filled row by row and wrapped, each
// caption wrapped under its icon, nothing dragged about. A font size above 0 sets the list's point
// size. Callers that want a fixed grid without scrolling size the list themselves.
void SetUpIconTiles(QListView *list, int iconSize, QSize cell, int fontSize = 0);
// The tile of a system in the large-screen mode: a 128-pixel icon over a caption of up to two
// lines and the system's kind.
inline constexpr int LargeScreenSystemIconSize = 128;
inline constexpr QSize LargeScreenSystemTile(156, 243);
// The tile of an arcade system in the large-screen mode's emulator selectors.
inline constexpr QSize LargeScreenArcadeSystemTile(156, 179);
// The tile of a system on a wide screen outside the large-screen mode: a 68-pixel icon over a
// caption of up to two lines.
inline constexpr int WideScreenSystemIconSize = 68;
inline constexpr QSize WideScreenSystemTile(78, 105);

// Rows of a report list `height` pixels high, whatever its font (the large arrangements' 37).
void SetListRowHeight(QAbstractItemView *list, int height);

// A colour box's width: -1 takes 312 in the large-screen mode, else 185.
int ColorBoxLayoutWidth(int width);
// The width a window needs so that the desktop's title bar shows its whole title: the title in
// a bold title font of the window's size, with room for the icon and the three title-bar buttons.
int WidthForWholeTitle(const QWidget *window);
// A combo or colour box's item height: 30 in the large-screen mode, else 16.
int BoxItemHeight();

// True for a screen of at least 3840 by 2160 device pixels.
bool IsUltraHDScreen();
// "Disable 4K Mode" was toggled to checked: the new large-screen flag (only ever on for an Ultra
// HD screen).
bool UltraHD4KModeAfterDisableClick(bool checked, bool ultraHDScreen);

// The text of "4K Mode, Read Me".
QString FourKModeReadMeText();
