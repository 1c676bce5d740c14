/*
 * Shows the column rows in a two-column list and lets the user reorder, hide and resize them with
 * buttons, keys or direct editing. The rows object holds the real values; list item n always has
 * to stand for row n, since the methods pass the list's index straight to it. After a change of
 * width or visibility the row is drawn again from the rows object, so the list shows what was
 * accepted and not what was typed. A flag keeps the program's own writes to the list from being
 * taken for edits by the user.
 */
#include "ui/columns/uColumnsEditor.h"

#include "core/Globals.h"
#include "appearance/ControlTheme.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TBitBtnEx.h"
#include "ui/gameslist/ListViewHelpers.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int CaptionColumn = 0;
constexpr int WidthColumn = 1;
}

// The given layout is copied twice: current_ stays unchanged as the goal of the reset commands and
// the base of Result, while rows_ takes the edits.
TFormColumnsEditor::TFormColumnsEditor(const ColumnsProfile &current, QWidget *parent)
    : QDialog(parent), current_(current), rows_(ColumnsEditorRows::FromProfile(current))
{
    setObjectName(QStringLiteral("FormColumnsEditor"));
    setWindowTitle(NightModeEnabled ? QStringLiteral("Customize Columns (Night Mode)") : QStringLiteral("Customize Columns"));
    auto *layout = new QHBoxLayout(this);
    ColumnsListView = new QTreeWidget;
    ColumnsListView->setObjectName(QStringLiteral("ColumnsListView"));
    ColumnsListView->setColumnCount(2);
    ColumnsListView->setHeaderLabels({QStringLiteral("Column"), QStringLiteral("Width")});
    ColumnsListView->setRootIsDecorated(false);
    ColumnsListView->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list never opens an editor by itself, so that a double click on the caption edits the
    // width and not the caption. Editing starts through EditSelectedWidth.
    ColumnsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ColumnsListView->header()->resizeSection(CaptionColumn, UltraHD4KMode ? 324 : 200);
    ColumnsListView->header()->resizeSection(WidthColumn, UltraHD4KMode ? 70 : 50);
    ColumnsListView->setMinimumSize(UltraHD4KMode ? 420 : 280, UltraHD4KMode ? 700 : 420);
    layout->addWidget(ColumnsListView, 1);

    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    // Makes a named button, connects it and appends it to the button column. The action is moved
    // into the connection, so it lives as long as the button does.
    auto button = [this, buttons](const QString &caption, const char *name, std::function<void()> run) {
        auto *b = new TBitBtnEx(this);
        b->SetCaption(caption);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
        buttons->addWidget(b);
        return b;
    };
    auto *moves = new QHBoxLayout;
    buttons->addLayout(moves);
    auto *up = button(QStringLiteral("Up"), "ButtonUp", [this] { MoveSelected(true); });
    auto *down = button(QStringLiteral("Down"), "ButtonDown", [this] { MoveSelected(false); });
    // The helper has already put both buttons into the column. A widget sits in one layout at a
    // time, so adding them here moves them into the row; the size buttons below work the same way.
    moves->addWidget(up);
    moves->addWidget(down);
    button(QStringLiteral("Edit Size"), "ButtonEditWidth", [this] { EditSelectedWidth(); });
    auto *sizes = new QHBoxLayout;
    buttons->addLayout(sizes);
    sizes->addWidget(button(QStringLiteral("-"), "ButtonSizeDecrease", [this] { AdjustSelected(-1); }));
    sizes->addWidget(button(QStringLiteral("+"), "ButtonSizeIncrease", [this] { AdjustSelected(+1); }));
    button(QStringLiteral("Default Size"), "ButtonDefaultSize", [this] { DefaultSizeSelected(); });
    button(QStringLiteral("Reset Size"), "ButtonResetSize", [this] { ResetSizeSelected(); });
    button(QStringLiteral("Reset All"), "ButtonReloadProfile", [this] { Refill(false); });
    button(QStringLiteral("Default All"), "ButtonDefault", [this] { Refill(true); });
    buttons->addSpacing(8);
    // The callback is tested at the click and not now, because the owner can set it only after
    // construction. Left unset, the button does nothing.
    button(QStringLiteral("Header Font"), "ButtonCustomizeColumnHeaderFont", [this] {
        if (CustomizeHeaderFont)
            CustomizeHeaderFont();
    });
    button(QStringLiteral("Default Header Font"), "ButtonCustomizeColumnHeaderFontSetDefault", [this] {
        if (DefaultHeaderFont)
            DefaultHeaderFont();
    });
    buttons->addStretch(1);
    ButtonOk = new TBitBtnEx(TBitBtnEx::bkOK, this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonCancel = new TBitBtnEx(TBitBtnEx::bkCancel, this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);

    connect(ColumnsListView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        // Items filled in or moved by the program raise this signal too, and must not be written
        // back to rows_.
        if (filling_)
            return;
        const int row = ColumnsListView->indexOfTopLevelItem(item);
        if (column == CaptionColumn) {
            rows_.SetVisible(row, item->checkState(CaptionColumn) == Qt::Checked);
        } else if (column == WidthColumn) {
            rows_.SetWidthText(row, item->text(WidthColumn));   // a refused text goes back to the width
        }
        // Shows the accepted value: a typed 5 appears as 10, "abc" gives way to the former width,
        // and an unchecked Title row is checked again.
        ShowRow(row);
    });
    connect(ColumnsListView, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelectedWidth(); });
    // Only the width is edited, and only on request.
    connect(ColumnsListView->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { SetListViewEditEnabled(ColumnsListView, false); });
    // The window's keys come first, before the list moves its own selection.
    ColumnsListView->installEventFilter(this);
    if (UltraHD4KMode) {
        // The large arrangement: the form's font and buttons, and rows 37 high, all of them in
        // view.
        ApplyLargeScreenMetrics(this, true);
        SetListRowHeight(ColumnsListView, 37);
        const int frame = 2 * ColumnsListView->frameWidth();
        // One row more than the columns makes space for the header: 20 rows need 21 * 37 = 777
        // pixels plus the frame. The width below is likewise the sum of the two section widths set
        // above.
        ColumnsListView->setMinimumHeight((rows_.Count() + 1) * 37 + frame);
        ColumnsListView->setFixedWidth(324 + 70 + frame);
    }
    if (NightModeEnabled)
        ApplyNightModeToForm(this);
    Fill(0);
}

// Rebuilds the list from rows_. The selection is set after the guard is lifted, and an index
// without an item selects nothing.
void TFormColumnsEditor::Fill(int selectRow)
{
    filling_ = true;
    ClearListView(ColumnsListView);
    for (int r = 0; r < rows_.Count(); ++r) {
        auto *item = new QTreeWidgetItem(ColumnsListView);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        ShowRow(r);
    }
    filling_ = false;
    if (QTreeWidgetItem *item = ColumnsListView->topLevelItem(selectRow))
        ColumnsListView->setCurrentItem(item);
}

// Copies one row from rows_ to its list item. A row of -1, meaning no selection, finds no item and
// is ignored, which lets callers pass SelectedRow unchecked.
void TFormColumnsEditor::ShowRow(int row)
{
    QTreeWidgetItem *item = ColumnsListView->topLevelItem(row);
    if (!item || row >= rows_.Count())
        return;
    // The former value is put back at the end instead of false, because Fill calls this in a loop
    // and its own guard must stay on until the last row.
    const bool wasFilling = filling_;
    filling_ = true;
    const ColumnsEditorRows::Row &r = rows_.Rows()[size_t(row)];
    item->setText(CaptionColumn, ColumnsEditorRows::Caption(r.Column));
    item->setText(WidthColumn, r.Width);
    item->setCheckState(CaptionColumn, r.Visible ? Qt::Checked : Qt::Unchecked);
    // Hidden columns are greyed.
    const QBrush brush = r.Visible ? QBrush() : QBrush(QColor(0x80, 0x80, 0x80));
    item->setForeground(CaptionColumn, brush);
    item->setForeground(WidthColumn, brush);
    filling_ = wasFilling;
}

// Gives -1 when no item is current.
int TFormColumnsEditor::SelectedRow() const
{
    return ColumnsListView->indexOfTopLevelItem(ColumnsListView->currentItem());
}

void TFormColumnsEditor::MoveSelected(bool up)
{
    // The Title row never moves and nothing moves above it.
    const int row = SelectedRow();
    const int to = up ? row - 1 : row + 1;
    if (row <= 0 || to <= 0 || to >= rows_.Count())
        return;
    // While the item is moved, its list index and its row in rows_ differ, so a change signal
    // would edit the wrong row.
    filling_ = true;
    const bool moved = MoveSelectedListItem(ColumnsListView, up ? 1 : 0);
    filling_ = false;
    // Follows the list only if the item really moved, which keeps both in the same order.
    if (moved)
        rows_.Move(row, up);
}

// Needs no check of its own, since AdjustWidth and ShowRow both ignore -1. At a width of 10 a
// decrease has no effect.
void TFormColumnsEditor::AdjustSelected(int delta)
{
    const int row = SelectedRow();
    rows_.AdjustWidth(row, delta);
    ShowRow(row);
}

void TFormColumnsEditor::DefaultSizeSelected()
{
    const int row = SelectedRow();
    rows_.SetDefaultWidth(row);
    ShowRow(row);
}

void TFormColumnsEditor::ResetSizeSelected()
{
    const int row = SelectedRow();
    // Checked here, unlike in the two methods above, because the row is used as an index directly
    // below.
    if (row < 0)
        return;
    // Widths are looked up by column number and not by row, so the right one is found after the
    // row has been moved.
    rows_.SetWidth(row, current_.Widths[size_t(rows_.Rows()[size_t(row)].Column)]);
    ShowRow(row);
}

// Replaces order, visibility and widths together, dropping the edits made so far, and selects the
// Title row again.
void TFormColumnsEditor::Refill(bool defaults)
{
    rows_ = defaults ? ColumnsEditorRows::Defaults() : ColumnsEditorRows::FromProfile(current_);
    Fill(0);
}

void TFormColumnsEditor::EditSelectedWidth()
{
    StartListItemEdit(ColumnsListView, WidthColumn);
}

// The focused list would otherwise use the arrow keys itself. Up and Down without Ctrl are left to
// it for moving the selection; the keys that keyPressEvent handles are sent there and stopped.
bool TFormColumnsEditor::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == ColumnsListView && e->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(e);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const int k = key->key();
        const bool arrows = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
        if ((arrows && (ctrl || k == Qt::Key_Left || k == Qt::Key_Right)) || (k >= Qt::Key_F2 && k <= Qt::Key_F6)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TFormColumnsEditor::keyPressEvent(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl) {
            MoveSelected(e->key() == Qt::Key_Up);
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (ctrl)
            AdjustSelected(e->key() == Qt::Key_Left ? -1 : 1);
        // Also reached without Ctrl, so that plain Left and Right neither scroll the list nor go
        // on to QDialog.
        return;   // without Ctrl: ignored
    case Qt::Key_F2: EditSelectedWidth(); return;
    case Qt::Key_F3: DefaultSizeSelected(); return;
    case Qt::Key_F4: ResetSizeSelected(); return;
    case Qt::Key_F5: Refill(false); return;
    case Qt::Key_F6: Refill(true); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

// OK, Cancel, Escape and closing the window all come through here, so one test holds back each of
// them.
void TFormColumnsEditor::done(int result)
{
    // Closing waits while a width is being typed.
    if (IsListViewEditing(ColumnsListView))
        return;
    QDialog::done(result);
}

#include "moc_uColumnsEditor.cpp"
