#pragma once

#include "appearance/NightModeSwitch.h"

#include <QFont>

class QAbstractItemView;
class QWidget;
class TPanelEx;
class TSplitterEx;

// The main window's small colouring helpers, also used by the code that builds its panels.

// Two-colour gradient when asked, else solid; set only when it differs.
void SetPanelGradient(TPanelEx *panel, bool gradient);
// No custom border, and the height when it differs (the light tool bar panels); a height of 0
// or less keeps the height.
void SetToolBarPanelBorder(TPanelEx *panel, int height);
// The height plus the custom border (2 for a single one, 4 for a double one); set when it differs.
void SetPanelHeightWithBorder(TPanelEx *panel, int height);
// Style, Color1 and Color2 of one panel onto another.
void CopyPanelColors(const TPanelEx *source, TPanelEx *destination);

// A splitter bar of the games list: style index (out-of-range indexes take the solid colour
// style), its single colours and the grip.
void ApplyGamesListSplitterTheme(TSplitterEx *bar, int styleIndex, quint32 singleColor, quint32 singleColorHot,
                                 bool showGrip);

// A list view of the games list in the set's colours: background (with the tiled picture when
// enabled and readable), text, selection bar; with full also the header's colours and font.
void ApplyGamesListViewTheme(QAbstractItemView *view, const MainWindowColors &colors, bool full);
// The header font of the games lists (large-screen mode: at least 16 points).
QFont GamesListHeaderFont(const ThemeFont &font);

// The tool bar's search bar (title filter edit, field label) and the CPU filter panel (edit,
// list, labels), found by name in the window: the set's colours, the custom edit frames at night.
void ApplyThemeToSearchPanels(QWidget *window, const MainWindowColors &colors);
