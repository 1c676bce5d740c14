#pragma once

#include "appearance/ListItemPaint.h"

#include <QColor>
#include <QFont>
#include <QModelIndex>
#include <QModelIndexList>
#include <QString>

#include <functional>
#include <optional>

struct ThemeSettings;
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
// True when a row of the list is checked (Qt::CheckStateRole of column 0, top-level rows and their
// children).
bool ListHasCheckedItems(const QAbstractItemView *view);
// Clears the selection (unless a caption edit is active) and focuses the list.
void ClearListViewSelection(QAbstractItemView *view);
// Unless a caption edit is active: clears the selection and every row of the list.
void ClearListView(QAbstractItemView *view);
// The selected rows (column 0) in display order, read once; the list-wide form of walking the
// selection item by item.
QModelIndexList SelectedListItems(const QAbstractItemView *view);
bool IsListViewEditing(const QAbstractItemView *view);
// Caption editing of a list: on (double click, F2, selected click) or off.
void SetListViewEditEnabled(QAbstractItemView *view, bool enabled);
// No caption edit active and a selection present.
bool CanStartListItemEdit(const QAbstractItemView *view);
// Starts editing the caption of the first selected row in `column` (turning caption editing on)
// and focuses the list. False when an edit is already open, nothing is selected or the cell
// cannot be edited.
bool StartListItemEdit(QAbstractItemView *view, int column);
// Exchanges the first selected row with the next (direction 0) or previous (1) row under the same
// parent, keeping it selected; nothing at either end. Returns whether the rows moved.
bool MoveSelectedListItem(QAbstractItemView *view, int direction);
// Ctrl+Up and Ctrl+Down in the list call `move` with -1 and 1. The list would otherwise take them
// as moves of its current row before its window's own key handling saw them.
void OnListMoveKeys(QAbstractItemView *view, std::function<void(int delta)> move);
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

// Text colour of a selected row from the selection font colours of the preferences (by day) or of
// the Night Mode editor (`night`: Night Mode on or forced). Unselected rows: no colour (leave it).
// Games-style lists take the row's availability and the chosen colours; other lists take their
// help context and the boxes' default colours.
std::optional<QColor> SelectedItemFontColor(const ThemeSettings &settings, const ListItemPaintState &state,
                                            bool night);
