/*
 * Shows an editable folder list in a tree widget whose items are themselves the data: names and
 * check states are read back from the rows, with no separate copy kept. The buttons and the two
 * keys call the same methods, which do nothing while a name is being edited in place. Changes made
 * by the user come back through the tree's itemChanged signal, which restores emptied names and
 * refreshes the state column. Code that changes rows itself therefore blocks the tree's signals
 * first and sets the state column directly.
 */
#include "ui/common/TFolderListEditor.h"

#include "ui/common/SmallDialogs.h"
#include "appearance/TBitBtnEx.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds, in column 0, the name a folder had when its edit began; it is empty for a row that was
// never edited.
constexpr int OldTextRole = Qt::UserRole;
const QColor InactiveColour(128, 128, 128);

} // namespace

TFolderListEditor::TFolderListEditor(const QString &name, const QString &caption, bool withStates, QWidget *parent)
    : QWidget(parent), withStates_(withStates)
{
    setObjectName(name + QStringLiteral("Editor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    list_ = new QTreeWidget;
    list_->setObjectName(name);
    list_->setToolTip(caption);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The tree starts no edit by itself, so edits go through EditSelected, which stores the old
    // name first.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setMinimumHeight(90);
    if (withStates) {
        list_->setColumnCount(2);
        list_->setHeaderLabels({QStringLiteral("Folder"), QStringLiteral("State")});
        list_->header()->setStretchLastSection(false);
        list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    } else {
        list_->setColumnCount(1);
        list_->setHeaderHidden(true);
    }
    layout->addWidget(list_, 1);

    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    const std::pair<const char *, std::function<void()>> buttons[] = {
        {"Up", [this] { MoveSelected(-1); }},     {"Down", [this] { MoveSelected(1); }},
        {"Add", [this] { AddFolder(); }},         {"Edit", [this] { EditSelected(); }},
        {"Delete", [this] { DeleteSelected(); }}, {"Clear", [this] { ClearFolders(); }},
    };
    for (const auto &[text, click] : buttons) {
        auto *button = new TBitBtnEx;
        button->setText(QString::fromLatin1(text));
        button->setObjectName(name + QStringLiteral("Button") + QString::fromLatin1(text));
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 20);
        connect(button, &QPushButton::clicked, this, click);
        row->addWidget(button);
        buttons_ << button;
    }
    layout->addLayout(row);

    // An empty name is refused; the end of an edit switches editing off again; a check box
    // sets the state.
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        // The handler changes the item too; without the block each change would call it again.
        QSignalBlocker block(list_);
        if (column == 0) {
            // Blanks count as empty: "Games" edited to "  " becomes "Games" again. The trimming
            // serves this test only, so a name typed with outer blanks keeps them.
            const QString old = item->data(0, OldTextRole).toString();
            if (item->text(0).trimmed().isEmpty() && !old.isEmpty())
                item->setText(0, old);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // A click on the check box also arrives as a change of column 0, so the state text and
            // colour follow it from here.
            if (withStates_)
                SetState(item, item->checkState(0) == Qt::Checked);
        }
    });
    list_->installEventFilter(this);
}

TBitBtnEx *TFolderListEditor::Button(const QString &caption) const
{
    for (TBitBtnEx *button : buttons_)
        if (button->text() == caption)
            return button;
    return nullptr;
}

void TFolderListEditor::SetState(QTreeWidgetItem *item, bool active)
{
    item->setText(1, active ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    // The empty brush takes the grey off again, leaving the row to the view's normal text colour.
    const QBrush brush = active ? QBrush() : QBrush(InactiveColour);
    item->setForeground(0, brush);
    item->setForeground(1, brush);
}

QStringList TFolderListEditor::Folders() const
{
    QStringList out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        out << list_->topLevelItem(i)->text(0);
    return out;
}

void TFolderListEditor::SetFolders(const QStringList &folders)
{
    QList<QPair<QString, bool>> entries;
    for (const QString &f : folders)
        entries.append({f, true});
    SetEntries(entries);
}

QList<QPair<QString, bool>> TFolderListEditor::Entries() const
{
    QList<QPair<QString, bool>> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list_->topLevelItem(i);
        // Without states there is no check box to read, so every folder is reported as active.
        out.append({item->text(0), !withStates_ || item->checkState(0) == Qt::Checked});
    }
    return out;
}

void TFolderListEditor::SetEntries(const QList<QPair<QString, bool>> &entries)
{
    QSignalBlocker block(list_);
    list_->clear();
    for (const auto &[folder, active] : entries) {
        auto *item = new QTreeWidgetItem(list_, {folder});
        if (withStates_) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, active ? Qt::Checked : Qt::Unchecked);
            // Needed here because the blocked signals keep the itemChanged handler from filling
            // the state column.
            SetState(item, active);
        }
    }
}

bool TFolderListEditor::IsEditing() const
{
    const QWidget *focus = QApplication::focusWidget();
    // The in-place editor is a child widget of the tree, so focus inside the tree but not on the
    // tree itself means an open edit.
    return focus && focus != list_ && list_->isAncestorOf(focus);
}

void TFolderListEditor::MoveSelected(int step)
{
    const int i = list_->indexOfTopLevelItem(list_->currentItem());
    const int j = i + step;
    // Without a current item i is -1, and a step down would give j = 0, so i is tested as well.
    // With three folders, moving the last one down gives j = 3 and is refused.
    if (IsEditing() || i < 0 || j < 0 || j >= list_->topLevelItemCount())
        return;
    QSignalBlocker block(list_);
    // Taking the item out does not delete it, so its name, check state and colours move with it.
    QTreeWidgetItem *item = list_->takeTopLevelItem(i);
    list_->insertTopLevelItem(j, item);
    list_->setCurrentItem(item);
    list_->setFocus();
}

void TFolderListEditor::AddFolder()
{
    if (IsEditing())
        return;
    if (MaxFolders > 0 && list_->topLevelItemCount() >= MaxFolders) {
        if (OnLimitReached)
            OnLimitReached();
        return;
    }
    // Rows from this index on are treated as the newly added ones.
    const int before = list_->topLevelItemCount();
    QSignalBlocker block(list_);
    if (!AddFolderToListView(list_, true))
        return;
    for (int i = before; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list_->topLevelItem(i);
        // One call may add more rows than the limit allows. With a limit of 5 and 4 folders
        // before, three new rows get indexes 4, 5 and 6: the first stays, the other two are
        // deleted. Each deletion moves the next row up, so the index steps back to meet it.
        if (MaxFolders > 0 && i >= MaxFolders) {
            delete item;
            --i;
            continue;
        }
        if (withStates_) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
            SetState(item, true);
        }
    }
}

void TFolderListEditor::EditSelected()
{
    QTreeWidgetItem *item = list_->currentItem();
    if (!item || !item->isSelected() || IsEditing())
        return;
    // Setting the flag and the old name would otherwise run the itemChanged handler, which takes
    // the editable flag off before editItem needs it. The block ends with this method, so the
    // finished edit does reach the handler.
    QSignalBlocker block(list_);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, OldTextRole, item->text(0));
    list_->editItem(item, 0);
}

void TFolderListEditor::DeleteSelected()
{
    if (IsEditing())
        return;
    // Deleting a tree item also removes it from its tree; selectedItems returns a separate list,
    // which stays valid meanwhile.
    qDeleteAll(list_->selectedItems());
    list_->setFocus();
}

void TFolderListEditor::ClearFolders()
{
    if (!IsEditing())
        list_->clear();
}

bool TFolderListEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true for the two keys keeps the tree from handling them as well; other events take
    // their normal way.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            DeleteSelected();
            return true;
        }
        if (key == Qt::Key_F2) {
            EditSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_TFolderListEditor.cpp"
