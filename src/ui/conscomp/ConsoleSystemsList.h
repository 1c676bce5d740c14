#pragma once

#include <QIcon>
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

// The left column of the console settings windows: every system from `firstSystem` in a list
// 260 pixels wide (the system number in Qt::UserRole); right of it the selected system's title
// over its kind, above what the window adds to `Right`.
struct ConsoleSystemsColumn {
    QListWidget *Systems = nullptr;
    QVBoxLayout *Right = nullptr;
    QLabel *Title = nullptr;
    QLabel *Kind = nullptr;
    QLabel *KindIcon = nullptr;   // the kind picture beside the kind name
    int RowToSelect = 0;   // the row of the system asked for, else the first
};
ConsoleSystemsColumn AddConsoleSystemsColumn(QWidget *window, QHBoxLayout *columns, int systemToSelect, int firstSystem);
// Makes the system's row current and shows its name and kind in capitals, with the kind picture.
void ShowConsoleSystem(QListWidget *systems, QLabel *title, QLabel *kind, QLabel *kindIcon, int system);
