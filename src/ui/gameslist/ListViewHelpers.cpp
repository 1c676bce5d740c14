/*
 * Answers questions about a list view's rows and selection, changes them, and picks the fonts and
 * colours of game rows. The selection questions, the caption edit and the row move build on two
 * private checks, one for a visible top-level row and one for the number of selected rows, so a
 * selection left on filtered-out rows does not count when nothing is visible. An open caption
 * editor, read from the view's own state, holds off clearing and a second edit. The font and
 * colour functions work apart from the views: a kind number is worked out first, then turned into
 * a font or a colour.
 */
#include "ui/gameslist/ListViewHelpers.h"

#include "core/Globals.h"
#include "appearance/ControlPaint.h"
#include "appearance/ThemeSettings.h"
#include "ui/gameslist/GamesListModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QPalette>
#include <QThread>
#include <QTreeView>

namespace {

// Counts through selectedRows(), which reports a row only when all its columns are selected. A
// missing view or selection model counts as 0.
int SelectedCount(const QAbstractItemView *view)
{
    const QItemSelectionModel *selection = view ? view->selectionModel() : nullptr;
    return selection ? int(selection->selectedRows().size()) : 0;
}

// Tree views and list views each keep their own hidden rows.
bool TopRowHidden(const QAbstractItemView *view, int row)
{
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        return tree->isRowHidden(row, QModelIndex());
    if (const auto *list = qobject_cast<const QListView *>(view))
        return list->isRowHidden(row);
    return false;
}

// Looks at top-level rows only and stops at the first one not hidden. That is enough, since a
// child cannot show under a hidden parent.
bool HasVisibleRows(const QAbstractItemView *view)
{
    if (!view || !view->model())
        return false;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (!TopRowHidden(view, row))
            return true;
    return false;
}

// The rows in display order (top-level rows, then the children of expanded ones).
template <typename F>
bool ForEachVisibleRow(QAbstractItemView *view, F f)
{
    // `f` returns true to stop the walk, and that true is passed on to the caller. The view must
    // have a model. A hidden top-level row is skipped together with its children.
    QAbstractItemModel *model = view->model();
    auto *tree = qobject_cast<QTreeView *>(view);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        if (TopRowHidden(view, row))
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

// The view's own state is the one sure sign of an open caption editor; it is protected, so it is
// read through a member pointer taken in a derived class.
struct ViewStateAccess : QAbstractItemView {
    using QAbstractItemView::state;
    static bool Editing(const QAbstractItemView *view)
    {
        // The using-declaration makes the protected member reachable, but the pointer still has
        // the base class's type, so it can be applied to any view without a cast to this struct.
        constexpr auto state = &ViewStateAccess::state;
        return (view->*state)() == EditingState;
    }
};

// Windows colour values (blue-green-red) as the program's colour tables keep them.
QColor Win(quint32 bgr) { return ControlPaint::ResolveColor(WinColor(bgr)); }

// Waits while the event loop keeps running, so repaints, timers and input are handled before it
// returns. The short sleep keeps the loop from using a whole processor core.
void Pause(int ms)
{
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

bool ListHasItems(const QAbstractItemView *view)
{
    return view && view->model() && view->model()->rowCount() > 0;
}

bool ListHasVisibleItems(const QAbstractItemView *view) { return HasVisibleRows(view); }

bool IsListViewEditing(const QAbstractItemView *view)
{
    return view && ViewStateAccess::Editing(view);
}

bool ListHasCheckedItems(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return false;
    // A cell without a check state gives 0 and a partly checked one gives 1, so neither counts as
    // checked.
    auto checked = [&](const QModelIndex &index) {
        return index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    };
    // Rows count whether or not they are hidden or collapsed, unlike in the selection questions.
    // The search goes two levels deep.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        if (checked(top))
            return true;
        for (int child = 0; child < model->rowCount(top); ++child)
            if (checked(model->index(child, 0, top)))
                return true;
    }
    return false;
}

void ClearListView(QAbstractItemView *view)
{
    if (!view || !view->model() || IsListViewEditing(view))
        return;
    // The selection goes first, while its indexes still point at existing rows.
    if (view->selectionModel())
        view->selectionModel()->clear();
    // GamesListModel does not override removeRows(), whose base form removes nothing, so it has to
    // be emptied through its own Clear().
    if (auto *games = qobject_cast<GamesListModel *>(view->model()))
        games->Clear();
    else
        view->model()->removeRows(0, view->model()->rowCount());
}

QModelIndexList SelectedListItems(const QAbstractItemView *view)
{
    QModelIndexList rows;
    if (!view || !view->selectionModel())
        return rows;
    rows = view->selectionModel()->selectedRows();
    // Display order: parents before their children, rows in order under one parent.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) {
        // The path lists the row numbers from the top level down, and paths compare number by
        // number: row 2 gives [2], its first child [2, 0] and row 10 gives [10], in that order. A
        // parent's path is the start of its child's, so the parent comes first.
        auto path = [](QModelIndex i) {
            QList<int> p;
            for (; i.isValid(); i = i.parent())
                p.prepend(i.row());
            return p;
        };
        return path(a) < path(b);
    });
    return rows;
}

void SetListViewEditEnabled(QAbstractItemView *view, bool enabled)
{
    if (view)
        view->setEditTriggers(enabled ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                            | QAbstractItemView::SelectedClicked
                                      : QAbstractItemView::NoEditTriggers);
}

bool CanStartListItemEdit(const QAbstractItemView *view)
{
    return view && !IsListViewEditing(view) && ListHasSelection(view);
}

bool StartListItemEdit(QAbstractItemView *view, int column)
{
    if (!CanStartListItemEdit(view))
        return false;
    const QModelIndexList selected = SelectedListItems(view);
    if (selected.isEmpty())
        return false;
    // Caption editing stays on after this call; a list that should not be editable by double click
    // afterwards needs SetListViewEditEnabled(view, false).
    SetListViewEditEnabled(view, true);
    const QModelIndex cell = selected.first().siblingAtColumn(column);
    view->setFocus();
    // siblingAtColumn() gives an invalid index for a column the model lacks, which ends here along
    // with read-only cells.
    if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEditable))
        return false;
    view->setCurrentIndex(cell);
    view->edit(cell);
    // The editor writes in black by day and in grey at night, whatever the row's colours are.
    if (QWidget *editor = view->indexWidget(cell)) {
        // ListEditFontColor() may return no colour; the editor then writes in black.
        const QColor colour = ListEditFontColor(NightModeEnabled != 0, true, true).value_or(QColor(Qt::black));
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Text, colour);
        palette.setColor(QPalette::WindowText, colour);
        editor->setPalette(palette);
    }
    // The result is read from the view again, as edit() itself reports nothing about whether an
    // editor opened.
    return IsListViewEditing(view);
}

bool MoveSelectedListItem(QAbstractItemView *view, int direction)
{
    if (!view || !view->model() || !ListHasSelection(view))
        return false;
    view->setFocus();
    QAbstractItemModel *model = view->model();
    const QModelIndex item = SelectedListItems(view).first();
    const QModelIndex parent = item.parent();
    const int row = item.row();
    // Here 0 means down and any other value up, whereas OnListMoveKeys passes 1 for down, so its
    // delta cannot be handed on as it is. moveRow() below takes the row to insert before, counted
    // before the move: row 3 going down needs 5 to end as row 4, and going up needs 2.
    const int other = direction == 0 ? row + 1 : row - 1;
    if (other < 0 || other >= model->rowCount(parent))
        return false;
    // Models that can move rows keep each row's identity; others get their cells exchanged.
    const bool moved = direction == 0 ? model->moveRow(parent, row, parent, row + 2)
                                      : model->moveRow(parent, row, parent, other);
    if (!moved) {
        // Both cells are read before either is written; otherwise the second write would put back
        // what the first had just stored. Only the cells change places here, not any child rows.
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex a = model->index(row, column, parent);
            const QModelIndex b = model->index(other, column, parent);
            const auto dataA = model->itemData(a);
            const auto dataB = model->itemData(b);
            if (!model->setItemData(a, dataB) || !model->setItemData(b, dataA))
                return false;
        }
    }
    // `item` describes the position before the move, so the row is looked up again at its new
    // place.
    const QModelIndex now = model->index(other, 0, parent);
    view->selectionModel()->setCurrentIndex(now, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

namespace {

class ListMoveKeysFilter : public QObject {
public:
    ListMoveKeysFilter(QObject *parent, std::function<void(int)> move) : QObject(parent), move_(std::move(move)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys of the number pad carry the keypad modifier, which must not stop them from
        // matching. Any other extra modifier does: Ctrl+Shift+Up goes on to the list.
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if (held != Qt::ControlModifier || (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
            return QObject::eventFilter(watched, event);
        move_(key->key() == Qt::Key_Up ? -1 : 1);
        // Returning true ends the event here, so the list does not also move its current row.
        return true;
    }

private:
    std::function<void(int)> move_;
};

}   // namespace

void OnListMoveKeys(QAbstractItemView *view, std::function<void(int delta)> move)
{
    // The view owns the filter, which lives as long as the view does. Each call adds another
    // filter; the one installed last sees the keys first and consumes them.
    if (view && move)
        view->installEventFilter(new ListMoveKeysFilter(view, std::move(move)));
}

void ClearListViewSelection(QAbstractItemView *view)
{
    if (!view)
        return;
    // clearSelection() leaves the current row in place, unlike the clear() used in ClearListView,
    // so the keyboard goes on from the same row.
    if (!IsListViewEditing(view) && view->selectionModel())
        view->selectionModel()->clearSelection();
    view->setFocus();
}

bool FindListItemByCaption(QAbstractItemView *view, int row, int column, const QString &text)
{
    if (!view || !view->model() || !HasVisibleRows(view))
        return false;
    QModelIndex found;
    QModelIndex first;
    // One walk finds the match and remembers the first visible row as the fallback.
    // HasVisibleRows() has already ensured there is such a row, so `found` is valid when it is
    // selected below.
    ForEachVisibleRow(view, [&](const QModelIndex &index) {
        if (!first.isValid())
            first = index;
        if (text.isEmpty()) {
            // `row` is the model's row number, not a position among the visible rows. If row 5 is
            // hidden the walk never meets it, and the first visible row is taken instead.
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
    view->resizeColumnToContents(column);
    // A column fitted to 120 with shrinkBy 20 is set to 100; the width never goes below 0. The
    // return value is read back from the view, so it is the width the header really applied.
    if (shrinkBy > 0)
        view->setColumnWidth(column, qMax(0, view->columnWidth(column) - shrinkBy));
    return view->columnWidth(column);
}

void BlinkControl(QWidget *control, bool night)
{
    if (!control)
        return;
    // Both the palette and the auto-fill flag are kept, because the blink changes both and must
    // put both back.
    const QPalette saved = control->palette();
    const bool autoFill = control->autoFillBackground();
    QPalette blink = saved;
    // 0x000059 at night, 0x7878E6 by day (Windows colour values, blue-green-red).
    const QColor colour = night ? QColor(0x59, 0x00, 0x00) : QColor(0xE6, 0x78, 0x78);
    // Both roles are set since some controls paint their background from Base and others from
    // Window; the latter may show it only with auto-fill on.
    blink.setColor(QPalette::Base, colour);
    blink.setColor(QPalette::Window, colour);
    // Runs as 300 ms coloured, 300 ms normal, 300 ms coloured, so the call returns after about 900
    // ms.
    for (int i = 0; i < 2; ++i) {
        control->setAutoFillBackground(true);
        control->setPalette(blink);
        Pause(300);
        control->setPalette(saved);
        control->setAutoFillBackground(autoFill);
        if (i == 0)
            Pause(300);
    }
    QCoreApplication::processEvents();
}

// The order of the tests is the priority: missing ROMs, then preliminary, then the system, then
// clone or parent. A game of system 5 gives 105 only when it is neither missing nor preliminary,
// and a clone with missing ROMs gives 3, not 1.
int GameItemFontKind(int consoleSystem, const QString &cloneOf, int driverStatus, int availability, int gameKind)
{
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

// Kinds 3 and 4 share the red; only the strike-out of DefaultGameFont tells them apart. Kinds of
// 100 and above fall to the default colour.
QColor DefaultGameFontColor(int stateKind, bool night)
{
    switch (stateKind) {
    case 2: return night ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x80, 0x80, 0x80);
    case 3:
    case 4: return night ? QColor(0xFA, 0x50, 0x50) : QColor(0xFF, 0x00, 0x00);
    default: return night ? QColor(Qt::white) : QColor(Qt::black);
    }
}

// Uses the same numbers as GameItemFontKind but has no clone or system kind: an available machine
// that is not preliminary gives 0.
int DefaultMachineFontKind(int availability, int driverStatus)
{
    if (driverStatus == 2)
        return availability == 1 ? 4 : 2;
    return availability == 1 ? 3 : 0;
}

std::optional<QColor> SelectedItemFontColor(const ThemeSettings &settings, const ListItemPaintState &state,
                                            bool night)
{
    if (!state.Selected)
        return std::nullopt;
    static const LightModeColors dayDefaults;
    static const NightModeColors nightDefaults;
    // Tested before everything else, so a ghosted row gets the default inactive colour of the day
    // set even at night.
    if (state.Ghosted)
        return Win(dayDefaults.GamesSelectionInactiveFontColor);
    // Lists that are not game lists carry their status in the help context and show the boxes'
    // default colours.
    const bool useDefault = !state.GamesStyleList;
    const int status = state.GamesStyleList ? state.Availability : state.HelpContext;
    quint32 normal, missing, inactive;
    if (night) {
        const NightModeColors &c = useDefault ? nightDefaults : settings.night;
        normal = c.NightModeGamesSelectionFontColor;
        missing = c.NightModeGamesSelectionMissROMsFontColor;
        inactive = c.NightModeGamesSelectionInactiveFontColor;
    } else {
        const LightModeColors &c = useDefault ? dayDefaults : settings.light;
        normal = c.GamesSelectionFontColor;
        missing = c.GamesSelectionMissROMsFontColor;
        inactive = c.GamesSelectionInactiveFontColor;
    }
    // Focus outranks the status: a selected game with missing ROMs shows the missing colour only
    // while its list has the focus.
    if (!state.ListFocused)
        return Win(inactive);
    return Win(status == 1 ? missing : normal);
}

