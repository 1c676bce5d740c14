/*
 * Answers questions about a list's rows and selection, moves the selection, and picks fonts and
 * colours for game rows. The selection questions and the caption search first ask whether a
 * top-level row is visible. The search then walks the rows in display order through
 * ForEachVisibleRow. The font functions turn a game's state into a kind number, which the default
 * font and colour functions take.
 */
#include "browser/ListViewHelpers.h"

#include "app/Globals.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QThread>
#include <QTreeView>

namespace {

// selectedRows gives only rows selected in full; a missing view or selection model counts as 0.
int SelectedCount(const QAbstractItemView *view)
{
    const QItemSelectionModel *selection = view ? view->selectionModel() : nullptr;
    return selection ? int(selection->selectedRows().size()) : 0;
}

// Looks at top-level rows only and stops at the first visible one. Hiding is asked of tree views;
// in another view one row is enough.
bool HasVisibleRows(const QAbstractItemView *view)
{
    if (!view || !view->model())
        return false;
    const QAbstractItemModel *model = view->model();
    const auto *tree = qobject_cast<const QTreeView *>(view);
    for (int row = 0; row < model->rowCount(); ++row)
        if (!tree || !tree->isRowHidden(row, QModelIndex()))
            return true;
    return false;
}

// The rows in display order (top-level rows, then the children of expanded ones).
template <typename F>
bool ForEachVisibleRow(QAbstractItemView *view, F f)
{
    // f returns true to stop the walk, and that true is passed on. A hidden parent takes its
    // children out of the walk, and one level of children is visited.
    QAbstractItemModel *model = view->model();
    auto *tree = qobject_cast<QTreeView *>(view);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        if (tree && tree->isRowHidden(row, QModelIndex()))
            continue;
        if (f(top))
            return true;
        if (!tree || !tree->isExpanded(top))
            continue;
        for (int child = 0; child < model->rowCount(top); ++child)
            if (!tree->isRowHidden(child, top) && f(model->index(child, 0, top)))
                return true;
    }
    return false;
}

void Pause(int ms)
{
    // Events are handled while waiting, so the window keeps painting and other handlers can run
    // before this returns. The 10 ms sleep keeps the loop from spinning.
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::processEvents();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms - int(timer.elapsed()));
        QThread::msleep(10);
    }
}

}  // namespace

bool ListHasSelection(const QAbstractItemView *view) { return HasVisibleRows(view) && SelectedCount(view) > 0; }
bool ListHasSingleSelection(const QAbstractItemView *view) { return HasVisibleRows(view) && SelectedCount(view) == 1; }
bool ListHasMultiSelection(const QAbstractItemView *view) { return HasVisibleRows(view) && SelectedCount(view) > 1; }

// Hidden rows count here, unlike in ListHasVisibleItems: a list whose rows are hidden by a filter
// still has items.
bool ListHasItems(const QAbstractItemView *view)
{
    return view && view->model() && view->model()->rowCount() > 0;
}

bool ListHasVisibleItems(const QAbstractItemView *view) { return HasVisibleRows(view); }

bool IsListViewEditing(const QAbstractItemView *view)
{
    // Caption editors live on the viewport while they are open.
    if (!view)
        return false;
    const QWidget *focus = QApplication::focusWidget();
    return focus && focus != view && view->viewport()->isAncestorOf(focus);
}

void ClearListViewSelection(QAbstractItemView *view)
{
    if (!view)
        return;
    if (!IsListViewEditing(view) && view->selectionModel())
        view->selectionModel()->clearSelection();
    view->setFocus();
}

bool FindListItemByCaption(QAbstractItemView *view, int row, int column, const QString &text)
{
    // The check for a visible row guarantees that the walk below sets first, so the fallback is a
    // valid index.
    if (!view || !view->model() || !HasVisibleRows(view))
        return false;
    QModelIndex found;
    QModelIndex first;
    ForEachVisibleRow(view, [&](const QModelIndex &index) {
        if (!first.isValid())
            first = index;
        if (text.isEmpty()) {
            // Rows are counted as in the model, top level only. A hidden row is not visited, so
            // its number falls back to the first visible row.
            if (index.row() == row && !index.parent().isValid())
                found = index;
        } else {
            const QString caption = index.siblingAtColumn(column).data().toString();
            if (caption.compare(text, Qt::CaseInsensitive) == 0)
                found = index;
        }
        return found.isValid();
    });
    if (!found.isValid())
        found = first;
    view->selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->setFocus();
    view->scrollTo(found, QAbstractItemView::PositionAtCenter);
    return true;
}

int AutoSizeListColumn(QTreeView *view, int column, int shrinkBy)
{
    if (!view || !view->model() || column < 0 || column >= view->model()->columnCount() || view->isColumnHidden(column))
        return 0;
    // With contents 120 wide and shrinkBy 20 the column ends at 100; with shrinkBy 150 it stops at
    // 0.
    view->resizeColumnToContents(column);
    if (shrinkBy > 0)
        view->setColumnWidth(column, qMax(0, view->columnWidth(column) - shrinkBy));
    return view->columnWidth(column);
}

void BlinkControl(QWidget *control, bool night)
{
    if (!control)
        return;
    const QPalette saved = control->palette();
    const bool autoFill = control->autoFillBackground();
    QPalette blink = saved;
    // 0x000059 at night, 0x7878E6 by day (Windows colour values, blue-green-red).
    const QColor colour = night ? QColor(0x59, 0x00, 0x00) : QColor(0xE6, 0x78, 0x78);
    blink.setColor(QPalette::Base, colour);
    blink.setColor(QPalette::Window, colour);
    for (int i = 0; i < 2; ++i) {
        // The fill is switched on because a plain widget does not otherwise paint its palette
        // background.
        control->setAutoFillBackground(true);
        control->setPalette(blink);
        Pause(300);
        control->setPalette(saved);
        control->setAutoFillBackground(autoFill);
        // No pause follows the second flash, so the call takes about 900 ms: colour, normal,
        // colour.
        if (i == 0)
            Pause(300);
    }
    QCoreApplication::processEvents();
}

int GameItemFontKind(int consoleSystem, const QString &cloneOf, int driverStatus, int availability, int gameKind)
{
    // The order decides: availability 1 with driver status 2 gives 4 even for a clone. A game of
    // kind 1 and system 7 gives 107 only when neither earlier test applies.
    if (availability == 1)
        return driverStatus == 2 ? 4 : 3;
    if (driverStatus == 2)
        return 2;
    if (gameKind == 1)
        return 100 + consoleSystem;
    return cloneOf.isEmpty() ? 0 : 1;
}

QFont DefaultGameFont(int stateKind, bool allow4K)
{
    QFont font;
    font.setPointSize(allow4K && UltraHD4KMode ? 16 : 9);
    font.setStrikeOut(stateKind == 2 || stateKind == 4);
    return font;
}

QColor DefaultGameFontColor(int stateKind, bool night)
{
    switch (stateKind) {
    case 2: return night ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x80, 0x80, 0x80);
    case 3:
    case 4: return night ? QColor(0xFA, 0x50, 0x50) : QColor(0xFF, 0x00, 0x00);
    // Covers parents, clones and the kinds from 100 up.
    default: return night ? QColor(Qt::white) : QColor(Qt::black);
    }
}

int DefaultMachineFontKind(int availability, int driverStatus)
{
    if (driverStatus == 2)
        return availability == 1 ? 4 : 2;
    return availability == 1 ? 3 : 0;
}
