#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QAbstractItemView;
class QTreeView;
class QWidget;

// Small helpers every list of the program uses: selection questions, clearing, finding and
// moving rows, a blink effect, and the fonts and colours of game rows.

bool ListHasSelection(const QAbstractItemView *view);
bool ListHasSingleSelection(const QAbstractItemView *view);
bool ListHasMultiSelection(const QAbstractItemView *view);
bool ListHasItems(const QAbstractItemView *view);
bool ListHasVisibleItems(const QAbstractItemView *view);
// Clears the selection (unless a caption edit is active) and focuses the list.
void ClearListViewSelection(QAbstractItemView *view);
bool IsListViewEditing(const QAbstractItemView *view);
// Selects, focuses and centres the first visible row whose caption in `column` equals `text`
// (any case); with an empty text the row number `row`; the first visible row when nothing
// matches. False when the list has no visible row.
bool FindListItemByCaption(QAbstractItemView *view, int row, int column, const QString &text);
// Fits a column to its contents, then narrows it by shrinkBy; 0 for a hidden or missing column.
int AutoSizeListColumn(QTreeView *view, int column, int shrinkBy);
// Flashes a control's background twice (300 ms steps).
void BlinkControl(QWidget *control, bool night);

// Game row state kinds: 0 parent, 1 clone, 2 preliminary, 3 missing ROMs, 4 missing-ROMs
// preliminary; a console or computer game gives 100 + its system (the system's own font).
int GameItemFontKind(int consoleSystem, const QString &cloneOf, int driverStatus, int availability, int gameKind);
// The default font of a state kind 0..4: the standard font, 9 pt (16 in the large-screen mode when
// allowed), struck out for the preliminary kinds.
QFont DefaultGameFont(int stateKind, bool allow4K);
QColor DefaultGameFontColor(int stateKind, bool night);
// The default font kind of a machines-panel row.
int DefaultMachineFontKind(int availability, int driverStatus);
