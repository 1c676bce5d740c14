#pragma once

#include "appearance/LayoutHelpers.h"

#include <QIcon>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QStandardItemModel;
class QTreeView;
class QVBoxLayout;
class QWidget;

// The systems list of the console and computer windows: one row per system of the system table, in
// the list's fixed order, shown or hidden by what the window lists.
enum class ConsoleSystemsListMode {
    WithGamesList = 0,     // the system's games list exists
    WithGameFolders = 1,   // the system has at least one game folder
    WithPlayedGames = 2,   // the system's played-games file exists and is not empty
    All = 3,
    Numbered = 4,          // every system; images from the second image set, the number on the row
};

struct ConsoleSystemsListRow {
    int System = 0;
    QString Caption;     // the display name
    int ImageIndex = 0;  // the system number (Numbered: number + 5)
    QString KindText;    // six blanks and the kind in lower case; empty in the Numbered mode
    bool Visible = true;
};

struct ConsoleSystemsListFill {
    std::vector<ConsoleSystemsListRow> Rows;
    int SelectedRow = -1;   // none
};

// The rows from `firstSystem` (0 or 1) to 66 and the row to select: the first shown row whose image
// is `systemToSelect`, else the first shown row; none in the Numbered mode, with nothing shown, or
// when `systemToSelect` is 500. `hasGameFolders` answers the game-folder question of a system
// (the per-system settings); without it no system has folders.
ConsoleSystemsListFill ConsoleSystemsListRows(int systemToSelect, ConsoleSystemsListMode mode, int firstSystem,
                                              const std::function<bool(int)> &hasGameFolders = {});

// Fills a list view with those rows: column 0 the caption (and the system's icon from `iconFor`,
// given the image index), column 1 the kind text; the system number is kept in Qt::UserRole and the
// image index in Qt::UserRole + 1. The row to select is selected, made current and scrolled to.
// The model is the view's own (created when the view has none).
void FillConsoleSystemsList(QTreeView *view, int systemToSelect, ConsoleSystemsListMode mode, int firstSystem,
                            const std::function<bool(int)> &hasGameFolders = {},
                            const std::function<QIcon(int)> &iconFor = {});

// The large-screen systems grid: 128-pixel system icons in cells 156 by 243 pixels, `columns`
// cells wide and `rows` high within a border of 8 pixels, the captions in 16-point "Trebuchet MS"
// under the icons; `scrollBarRoom` pixels are added to the width. The list takes that size,
// which is returned; the items' icons are the caller's (SetConsoleSystemItem at 128).
QSize LayoutConsoleSystemsIconView(QListWidget *list, int columns, int rows, int scrollBarRoom);
inline constexpr int ConsoleSystemsIconSize4K = LargeScreenSystemIconSize;

// The left column of the console settings windows: every system from `firstSystem` in a list
// 260 pixels wide (the system number in Qt::UserRole); right of it the selected system's title
// over its kind, above what the window adds to `Right`. In the large-screen mode the list is the
// systems grid above, eleven cells by six rows (every system at once), and the right side a panel
// 1000 pixels wide; the window takes the base font of the mode.
struct ConsoleSystemsColumn {
    QListWidget *Systems = nullptr;
    QWidget *Panel = nullptr;     // the right side
    QVBoxLayout *Right = nullptr;
    QLabel *Title = nullptr;
    QLabel *Kind = nullptr;
    QLabel *KindIcon = nullptr;   // the kind picture beside the kind name
    int RowToSelect = 0;   // the row of the system asked for, else the first
};
ConsoleSystemsColumn AddConsoleSystemsColumn(QWidget *window, QHBoxLayout *columns, int systemToSelect, int firstSystem);
// The large-screen arrangement of a window built on that column, once its controls are made:
// the mode's fonts, edit and button heights, the bottom button pair at 168 by 45, the heading at
// 22 points and the window as large as the grid and the panel.
void LayoutConsoleSystemsWindow4K(QWidget *window, const ConsoleSystemsColumn &column, QWidget *leftButton,
                                  QWidget *rightButton);
// Makes the system's row current and shows its name and kind in capitals, with the kind picture.
void ShowConsoleSystem(QListWidget *systems, QLabel *title, QLabel *kind, QLabel *kindIcon, int system);
