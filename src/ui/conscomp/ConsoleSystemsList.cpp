/*
 * Works out which systems a window lists, in what order and which one is selected, and builds the
 * widgets that show them. ConsoleSystemsListRows makes these decisions without touching a widget,
 * and both the tree view and the list column turn its result into items. A window makes its column
 * first, adds its own controls next and asks for the large-screen arrangement last, then calls
 * ShowConsoleSystem when another system is to be shown. Items carry their system number in
 * Qt::UserRole, so a row is traced back to its system by that number and not by its position.
 */
#include "ui/conscomp/ConsoleSystemsList.h"

#include "ui/common/SystemListViews.h"
#include "media/icons/ProgramIcons.h"

#include "core/DataPaths.h"
#include "catalogue/PlayedGames.h"
#include "core/uCommonCustom.h"
#include "core/Globals.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Hiding is only a flag on the row: a system that the mode does not list still gets its row, so
// row numbers stay the same from mode to mode.
bool RowShown(int system, ConsoleSystemsListMode mode, const std::function<bool(int)> &hasGameFolders)
{
    if (system == 0)
        return true;   // "All Systems"
    switch (mode) {
    case ConsoleSystemsListMode::WithGamesList:
        return QFileInfo::exists(GamesListFolder(2, 0) + SystemGamesListFile(system));
    case ConsoleSystemsListMode::WithGameFolders:
        // The function is tested first because calling an empty std::function throws.
        return hasGameFolders && hasGameFolders(system);
    case ConsoleSystemsListMode::WithPlayedGames: {
        const QFileInfo played(GetSystemPlayedGamesFileName(system));
        return played.exists() && played.size() > 0;
    }
    // All and Numbered end up here, so neither of them hides a row.
    default:
        return true;
    }
}

}  // namespace

// Works in two passes: the first makes a row for each system of the order, the second looks for
// the selection among the visible rows. With systems 0, 1 and 2 in rows 0 to 2 and system 1
// hidden, asking for 2 selects row 2, while asking for 1 falls back to row 0.
ConsoleSystemsListFill ConsoleSystemsListRows(int systemToSelect, ConsoleSystemsListMode mode, int firstSystem,
                                              const std::function<bool(int)> &hasGameFolders)
{
    ConsoleSystemsListFill fill;
    int count = 0;
    const auto order = ConsoleSystemsListOrder(firstSystem, count);
    const bool numbered = mode == ConsoleSystemsListMode::Numbered;
    for (int i = 0; i < count; ++i) {
        ConsoleSystemsListRow row;
        row.System = order[size_t(i)];
        row.Caption = SystemDisplayName(row.System);
        // System 3 gets image 3, or image 8 in the Numbered mode. The selection below compares
        // this value, which equals the system number in the modes that select a row.
        row.ImageIndex = numbered ? row.System + 5 : row.System;
        if (!numbered) {
            QString kind;
            GetSystemKindName(row.System, false, kind);
            row.KindText = QStringLiteral("      ") + kind.toLower();
        }
        row.Visible = RowShown(row.System, mode, hasGameFolders);
        fill.Rows.push_back(row);
    }
    if (numbered || systemToSelect == 500)
        return fill;
    int first = -1;
    for (int i = 0; i < int(fill.Rows.size()); ++i) {
        if (!fill.Rows[size_t(i)].Visible)
            continue;
        if (first < 0)
            first = i;
        if (fill.Rows[size_t(i)].ImageIndex == systemToSelect) {
            fill.SelectedRow = i;
            return fill;
        }
    }
    // With no visible row `first` is still -1, the same value as for no selection, so callers need
    // a single test.
    fill.SelectedRow = first;
    return fill;
}

QSize LayoutConsoleSystemsIconView(QListWidget *list, int columns, int rows, int scrollBarRoom)
{
    constexpr int border = 8;
    QFont font = list->font();
    font.setFamily(QStringLiteral("Trebuchet MS"));
    list->setFont(font);
    SetUpIconTiles(list, ConsoleSystemsIconSize4K, LargeScreenSystemTile, 16);
    // The border counts on both sides. Eleven columns, six rows and 20 for the scroll bar give 11
    // * 156 + 16 + 20 = 1752 by 6 * 243 + 16 = 1474.
    const QSize size(columns * LargeScreenSystemTile.width() + 2 * border + scrollBarRoom,
                     rows * LargeScreenSystemTile.height() + 2 * border);
    list->setFixedSize(size);
    return size;
}

// Makes no row current and connects no signal. The caller connects its handler first and then
// applies RowToSelect, so that the first selection already runs through the handler.
ConsoleSystemsColumn AddConsoleSystemsColumn(QWidget *window, QHBoxLayout *columns, int systemToSelect, int firstSystem)
{
    ConsoleSystemsColumn c;
    const bool large = UltraHD4KMode != 0;
    if (large) {
        SetControlFontSize(window, LargeScreenMetricsFor(true).baseFont);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(0);
    }
    c.Systems = new QListWidget(window);
    c.Systems->setObjectName(QStringLiteral("Systems"));
    const int iconSize = large ? ConsoleSystemsIconSize4K : 24;
    if (large) {
        LayoutConsoleSystemsIconView(c.Systems, 11, 6, 20);
    } else {
        c.Systems->setFixedWidth(260);
        c.Systems->setIconSize(QSize(24, 24));
    }
    // A view does not take ownership of its delegate, so the list is made the parent that deletes
    // it.
    c.Systems->setItemDelegate(new SystemItemDelegate(c.Systems));
    // The grid has a fixed size; without the alignment a taller window would centre it vertically.
    if (large)
        columns->addWidget(c.Systems, 0, Qt::AlignTop);
    else
        columns->addWidget(c.Systems);
    const ConsoleSystemsListFill fill = ConsoleSystemsListRows(systemToSelect, ConsoleSystemsListMode::All, firstSystem);
    for (const ConsoleSystemsListRow &row : fill.Rows) {
        // The constructor appends the item to the list, which keeps list rows equal to the rows of
        // `fill` and RowToSelect valid for both.
        auto *item = new QListWidgetItem(row.Caption, c.Systems);
        SetConsoleSystemItem(item, row.System, iconSize);
        item->setData(Qt::UserRole, row.System);
        if (large)
            item->setTextAlignment(Qt::AlignCenter);
    }
    c.RowToSelect = fill.SelectedRow >= 0 ? fill.SelectedRow : 0;
    c.Panel = new QWidget(window);
    c.Panel->setObjectName(QStringLiteral("PanelSystemSettings"));
    if (large)
        c.Panel->setFixedWidth(1000);
    c.Right = new QVBoxLayout(c.Panel);
    if (!large)
        c.Right->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(c.Panel, 1);
    c.Title = new QLabel(window);
    c.Title->setObjectName(QStringLiteral("LabelSystemTitle"));
    QFont big = c.Title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    c.Title->setFont(big);
    c.Kind = new QLabel(window);
    c.Kind->setObjectName(QStringLiteral("LabelSystemType"));
    c.KindIcon = new QLabel(window);
    c.KindIcon->setObjectName(QStringLiteral("IconSystemType"));
    const int kindSide = LargeScreenMetricsFor(large).iconSize;
    c.KindIcon->setFixedSize(kindSide, kindSide);
    // The layout belongs to the panel, so adding the labels makes the panel their parent although
    // they were created on the window.
    c.Right->addWidget(c.Title);
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(c.KindIcon);
    kindRow->addWidget(c.Kind, 1);
    c.Right->addLayout(kindRow);
    return c;
}

// Call it after the window has made all its buttons: the loop reaches only the buttons that exist
// at that moment, including those nested in group boxes. Outside the large-screen mode it changes
// nothing.
void LayoutConsoleSystemsWindow4K(QWidget *window, const ConsoleSystemsColumn &column, QWidget *leftButton,
                                  QWidget *rightButton)
{
    if (!UltraHD4KMode)
        return;
    ApplyLargeScreenMetrics(window, true);
    // The heading and the grid keep their own sizes over the base font.
    QFont big = column.Title->font();
    big.setPointSize(LargeScreenMetricsFor(true).baseFont + 6);
    big.setBold(true);
    column.Title->setFont(big);
    SetControlFontSize(column.Systems, 16);
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->setMinimumHeight(LargeScreenMetricsFor(true).checkRowHeight);
    LayoutDialogButtons(window, leftButton, rightButton, false, -1, 0);
    // Both widths were fixed earlier, so they can be read before the window is shown: 1752 + 1000
    // = 2752 pixels for the eleven by six grid.
    window->resize(column.Systems->width() + column.Panel->width(), column.Systems->height());
}

void ShowConsoleSystem(QListWidget *systems, QLabel *title, QLabel *kind, QLabel *kindIcon, int system)
{
    // Changing the row can run a handler that calls this function again for the same system. By
    // then the row is current, so the second test ends the recursion.
    for (int row = 0; row < systems->count(); ++row)
        if (systems->item(row)->data(Qt::UserRole).toInt() == system && systems->currentRow() != row)
            systems->setCurrentRow(row);
    title->setText(SystemDisplayName(system).toUpper());
    QString kindName;
    GetSystemKindName(system, false, kindName);
    kind->setText(kindName.toUpper());
    if (kindIcon)
        kindIcon->setPixmap(SystemKindIcon(SystemItemKindImage(system, system), kindIcon->width()));
}

void FillConsoleSystemsList(QTreeView *view, int systemToSelect, ConsoleSystemsListMode mode, int firstSystem,
                            const std::function<bool(int)> &hasGameFolders, const std::function<QIcon(int)> &iconFor)
{
    if (!view)
        return;
    // A missing model, or one of another class, is replaced by a new one that the view owns.
    // setModel also gives the view a new selection model, so connections to the earlier one do not
    // carry over.
    auto *model = qobject_cast<QStandardItemModel *>(view->model());
    if (!model) {
        model = new QStandardItemModel(view);
        view->setModel(model);
    }
    const ConsoleSystemsListFill fill = ConsoleSystemsListRows(systemToSelect, mode, firstSystem, hasGameFolders);
    // Clearing also removes the columns and any header texts, so the column count is set on each
    // fill and header texts have to be set after it.
    model->clear();
    model->setColumnCount(2);
    for (const ConsoleSystemsListRow &row : fill.Rows) {
        auto *caption = new QStandardItem(row.Caption);
        caption->setEditable(false);
        caption->setData(row.System, Qt::UserRole);
        caption->setData(row.ImageIndex, Qt::UserRole + 1);
        if (iconFor)
            caption->setIcon(iconFor(row.ImageIndex));
        auto *kind = new QStandardItem(row.KindText);
        kind->setEditable(false);
        model->appendRow({caption, kind});
    }
    // Rows can be hidden only once they are in the model. Hidden systems stay there too, so index
    // i means the same row in `fill` and in the view.
    for (int i = 0; i < int(fill.Rows.size()); ++i)
        view->setRowHidden(i, QModelIndex(), !fill.Rows[size_t(i)].Visible);
    if (fill.SelectedRow >= 0) {
        const QModelIndex index = model->index(fill.SelectedRow, 0);
        view->selectionModel()->setCurrentIndex(index,
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(index);
    }
}
