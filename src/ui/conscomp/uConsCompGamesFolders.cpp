/*
 * Lets the user edit, for one console system at a time, the folder lists of its media kinds. The
 * edits go into Working, which starts as the stored folders and is handed back and saved only when
 * the dialog is accepted. Picking a system refills the rows from Working; moving, deleting and
 * clearing change the list widget first and then rebuild Working from it, while adding and
 * in-place editing write to Working directly. Two flags keep this in step: filling_ mutes the
 * change signal while code alters the lists, and editing_ marks a row whose in-place editor is
 * open and holds back adding, deleting, clearing and closing.
 */
#include "ui/conscomp/uConsCompGamesFolders.h"

#include "core/FileServices.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/conscomp/ConsoleSystemsList.h"
#include "core/Globals.h"
#include "media/icons/ProgramIcons.h"

#include <QAbstractItemDelegate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Texts and icon of one folder row. The suffix is joined to the object names of the row's icon and
// buttons, which keeps them distinct between rows.
struct RowInfo {
    const char *icon;
    const char *label;
    const char *list;
    const char *hint;
    const char *suffix;
};
// Indexed by media number, the same number that indexes Rows and the second level of Working and
// is passed to SystemTakesMediaKind. Media numbers start at 1, so the blank entry 0 only keeps the
// positions aligned. Reordering the entries would show one medium's folders under another's
// caption.
constexpr RowInfo RowTable[] = {
    {"", "", "", "", ""},
    {"media_cartridge.ico", "Cartridge Folders", "FolderROM", "Select a folder for cartridges", "_ROM"},
    {"media_disc.ico", "Disc Image Folders", "FolderDiscImage", "Select a folder for disc images", "_ISO"},
    {"media_floppydisk.ico", "Floppy Disk Folders", "FolderFloppyDisk", "Select a folder for floppy disks", "_FLOPPY"},
    {"media_cassettetape.ico", "Cassete Tape Folders", "FolderCassetteTape", "Select a folder for cassete tapes", "_TAPE"},
    {"media_harddisk.ico", "Hard Disk Drive Folders", "FolderHardDiskDrive", "Select a folder for cassete tapes", "_HARDDISK"},
};

// Folder rows of a fixed height, the caption 4 pixels in.
class GamesFolderRowDelegate : public QStyledItemDelegate {
public:
    GamesFolderRowDelegate(int rowHeight, QObject *parent) : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width grows by the same 4 pixels that paint moves the row, so a long path is not cut
        // at its right end.
        return {QStyledItemDelegate::sizeHint(option, index).width() + 4, rowHeight_};
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option is const, so a copy is shifted. Moving only the left edge keeps the right
        // edge where it was and narrows the drawing area by 4 pixels.
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(4, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

private:
    int rowHeight_;
};

} // namespace

// Builds the rows, wires them by media number and selects the first system last, since that
// selection is what fills the rows.
TFormConsCompGamesFolders::TFormConsCompGamesFolders(ConsoleSystemSettings &settings, int firstSystem, QWidget *parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("FormConsCompGamesFolders"));
    setWindowTitle(QStringLiteral("Console/Computer/Handheld Games Folders Settings"));
    // The folder and the sub-folder choice come back through the references. AddClick uses them
    // only when the call returns true.
    ChooseFolder = [](const QString &title, QString &folder, bool &withSubFolders) {
        return SelectDirectoryDialog(title, true, folder, QString(), withSubFolders);
    };
    resize(1200, 760);
    // All editing happens on this member, so aborting needs no undo: settings_ is not touched
    // before done() accepts.
    Working = settings.GameFolders;

    const bool large = UltraHD4KMode != 0;
    auto *columns = new QHBoxLayout(this);
    const ConsoleSystemsColumn column = AddConsoleSystemsColumn(this, columns, firstSystem, 1);
    Systems = column.Systems;
    LabelSystemTitle = column.Title;
    LabelSystemType = column.Kind;
    IconSystemType = column.KindIcon;
    QVBoxLayout *right = column.Right;

    auto *grid = new QGridLayout;
    right->addLayout(grid, 1);
    // Starts at 1 to match the media numbers; slot 0 of Rows is not set up here.
    for (int media = 1; media <= RowCount; ++media) {
        FolderRow &r = Rows[size_t(media)];
        const RowInfo &info = RowTable[media];
        r.Icon = new QLabel(this);
        r.Icon->setObjectName(QStringLiteral("IconMedia") + QString::fromLatin1(info.suffix));
        r.Icon->setFixedSize(large ? 32 : 16, large ? 32 : 16);
        r.Icon->setPixmap(InterfaceIcon(QString::fromLatin1(info.icon), r.Icon->width()));
        r.Label = new QLabel(QString::fromLatin1(info.label), this);
        r.List = new QListWidget(this);
        r.List->setObjectName(QString::fromLatin1(info.list));
        r.List->setToolTip(QString::fromLatin1(info.hint));
        r.List->setSelectionMode(QAbstractItemView::ExtendedSelection);
        r.List->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Used only within this pass of the loop, so capturing info by reference is fine. Name and
        // suffix are joined: "ButtonAddFolder" in the cartridge row becomes "ButtonAddFolder_ROM".
        auto button = [&](const char *name, const char *caption, const char *hint) {
            auto *b = new QPushButton(QString::fromLatin1(caption), this);
            b->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(info.suffix));
            b->setToolTip(QString::fromLatin1(hint));
            return b;
        };
        r.Up = button("ButtonMoveFolderUp", "Up", "Move selected folder up");
        r.Down = button("ButtonMoveFolderDown", "Down", "Move selected folder down");
        r.Add = button("ButtonAddFolder", "Add", "Add a folder");
        r.Delete = button("ButtonDeleteFolder", "Delete", "Delete selected folders");
        r.Edit = button("ButtonEditFolder", "Edit", "Click here to edit the selected folder [F2]");
        r.Clear = button("ButtonClearFolder", "Clear", "Delete selected folders");
        if (large) {
            // Rows of 37 pixels in a list 794 by 159; buttons of 89 by 36 beside it.
            r.List->setFixedSize(794, 159);
            // Has to be set before closeEditor is connected further down, because that connection
            // is made to whichever delegate the list has at that moment.
            r.List->setItemDelegate(new GamesFolderRowDelegate(37, r.List));
            for (QPushButton *b : {r.Up, r.Down, r.Add, r.Delete, r.Edit, r.Clear})
                b->setFixedSize(89, 36);
        }
        auto *buttons = new QGridLayout;
        buttons->addWidget(r.Up, 0, 0);
        buttons->addWidget(r.Down, 0, 1);
        buttons->addWidget(r.Add, 1, 0);
        buttons->addWidget(r.Delete, 1, 1);
        buttons->addWidget(r.Edit, 2, 0);
        buttons->addWidget(r.Clear, 2, 1);
        auto *caption = new QHBoxLayout;
        caption->addWidget(r.Icon);
        caption->addWidget(r.Label, 1);
        // Each medium takes two grid rows, the caption above and the list with its buttons below.
        // Medium 3 has its caption in row (3 - 1) * 2 = 4 and its list in row 5.
        grid->addLayout(caption, (media - 1) * 2, 0, 1, 2);
        grid->addWidget(r.List, (media - 1) * 2 + 1, 0);
        grid->addLayout(buttons, (media - 1) * 2 + 1, 1);
        // The handlers capture media by value, as the loop variable is gone by the time a button
        // is clicked.
        connect(r.Up, &QPushButton::clicked, this, [this, media] { MoveSelected(media, true); });
        connect(r.Down, &QPushButton::clicked, this, [this, media] { MoveSelected(media, false); });
        connect(r.Add, &QPushButton::clicked, this, [this, media] { AddClick(media); });
        connect(r.Delete, &QPushButton::clicked, this, [this, media] { DeleteSelected(media); });
        connect(r.Edit, &QPushButton::clicked, this, [this, media] { EditClick(media); });
        connect(r.Clear, &QPushButton::clicked, this, [this, media] { ClearRow(media); });
        connect(r.List, &QListWidget::itemChanged, this, [this, media](QListWidgetItem *item) { ItemEdited(media, item); });
        // The delegate sends closeEditor whether the edit was committed or cancelled, so both ways
        // release the row. Without this the flag set by EditClick would stay on and the dialog
        // could not be closed.
        connect(r.List->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this, media] { editing_[size_t(media)] = false; });
        // WidgetShortcut limits the key to the list that has the focus itself. The key therefore
        // acts on that row only, and not while the focus is in the in-place editor, where Delete
        // has to erase text.
        auto *del = new QShortcut(QKeySequence::Delete, r.List, nullptr, nullptr, Qt::WidgetShortcut);
        connect(del, &QShortcut::activated, this, [this, media] { DeleteSelected(media); });
        auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), r.List, nullptr, nullptr, Qt::WidgetShortcut);
        connect(f2, &QShortcut::activated, this, [this, media] { EditClick(media); });
    }
    auto *info = new QLabel(QStringLiteral("    Add main folders only, full path. Sub-folders are scanned automatically (recursive scan)."), this);
    info->setObjectName(QStringLiteral("LabelRecursiveFolderInfo"));
    right->addWidget(info);
    auto *bottomPanel = new QWidget(this);
    bottomPanel->setObjectName(QStringLiteral("PanelBottom"));
    if (large)
        bottomPanel->setFixedHeight(71);
    auto *bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch();
    ButtonOk = new QPushButton(QStringLiteral("Apply"), this);
    ButtonOk->setToolTip(QStringLiteral("Close and update folders settings"));
    ButtonCancel = new QPushButton(QStringLiteral("Abort"), this);
    ButtonCancel->setToolTip(QStringLiteral("Abort operation and do not update any changes"));
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    right->addWidget(bottomPanel);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(Systems, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            SelectSystem(item->data(Qt::UserRole).toInt());
    });
    // Done after the connection above and after the rows exist, so that the change of current item
    // reaches SelectSystem and fills them.
    Systems->setCurrentRow(column.RowToSelect);
    LayoutConsoleSystemsWindow4K(this, column, ButtonOk, ButtonCancel);
}

// Shows another system's folders. Nothing has to be stored for the system being left, because each
// change was already written to Working when it was made.
void TFormConsCompGamesFolders::SelectSystem(int system)
{
    if (!IsConsoleSystemNumber(system))
        return;
    current_ = system;
    // setFlags on an item already in a list raises itemChanged. With filling_ set, ItemEdited
    // ignores those signals instead of taking them for user edits.
    filling_ = true;
    ShowConsoleSystem(Systems, LabelSystemTitle, LabelSystemType, IconSystemType, system);
    // Set on each change of system, so the ordinary caption returns after leaving system 48.
    Rows[1].Label->setText(system == 48 ? QStringLiteral("Cartridge and Executable Folders") : QStringLiteral("Cartridge Folders"));
    for (int media = 1; media <= RowCount; ++media) {
        FolderRow &r = Rows[size_t(media)];
        // Rows of media the system does not take are greyed out but still filled from Working.
        // AddFolderTo applies the same test, so they cannot gain folders.
        const bool enabled = SystemTakesMediaKind(system, media);
        for (QWidget *w : {static_cast<QWidget *>(r.List), static_cast<QWidget *>(r.Up), static_cast<QWidget *>(r.Down),
                           static_cast<QWidget *>(r.Add), static_cast<QWidget *>(r.Delete), static_cast<QWidget *>(r.Edit),
                           static_cast<QWidget *>(r.Clear), static_cast<QWidget *>(r.Label), static_cast<QWidget *>(r.Icon)})
            w->setEnabled(enabled);
        r.List->clear();
        // An unset list means the medium has no folders, and the row then stays empty.
        if (const GameFolderList &list = Working[size_t(system)][size_t(media)]) {
            for (const QString &folder : *list) {
                auto *item = new QListWidgetItem(folder, r.List);
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            }
        }
    }
    filling_ = false;
}

// Copies the row's list widget back into Working for the system shown. Called after moves,
// deletions and clearing, where the widget already holds the wanted order.
void TFormConsCompGamesFolders::RebuildFromList(int media)
{
    if (current_ < 0)
        return;
    QListWidget *list = Rows[size_t(media)].List;
    GameFolderList &folders = Working[size_t(current_)][size_t(media)];
    if (list->count() == 0) {
        // No folders is kept as an unset list, not as an empty one. AddFolderTo creates the list
        // again when it is needed.
        folders.reset();
        return;
    }
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    folders = items;
}

void TFormConsCompGamesFolders::AddFolder(int media, const QString &folder)
{
    AddFolderTo(current_, media, folder);
}

// Appends one folder to the given system and medium, whether or not that system is on screen. An
// unknown system, a medium the system does not take or an empty path changes nothing.
void TFormConsCompGamesFolders::AddFolderTo(int system, int media, const QString &folder)
{
    if (!IsConsoleSystemNumber(system) || !SystemTakesMediaKind(system, media) || folder.isEmpty())
        return;
    QString clean = folder;
    // Trailing slashes are dropped, so "/roms//" is stored as "/roms". The size test leaves a lone
    // "/" as it is.
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    GameFolderList &folders = Working[size_t(system)][size_t(media)];
    if (!folders)
        folders = QStringList();
    folders->append(clean);
    // The rows show current_ only. For another system the entry in Working is enough, and
    // SelectSystem will show it later.
    if (system != current_)
        return;
    filling_ = true;
    auto *item = new QListWidgetItem(clean, Rows[size_t(media)].List);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    filling_ = false;
}

void TFormConsCompGamesFolders::AddClick(int media)
{
    QListWidget *list = Rows[size_t(media)].List;
    if (editing_[size_t(media)])
        return;
    // The chooser may take seconds to come up on a busy machine: the folder goes to the system
    // and medium it was asked for, whatever happened to the window meanwhile.
    const int system = current_;
    if (!IsConsoleSystemNumber(system) || !SystemTakesMediaKind(system, media))
        return;
    QString folder;
    bool subFolders = false;
    if (ChooseFolder(list->toolTip(), folder, subFolders))
        AddFoldersTo(system, media, folder, subFolders);
}

void TFormConsCompGamesFolders::AddFolders(int media, const QString &folder, bool withSubFolders)
{
    AddFoldersTo(current_, media, folder, withSubFolders);
}

// Adds one folder, or with withSubFolders its whole tree, through AddFolderTo, which makes the
// checks for each path.
void TFormConsCompGamesFolders::AddFoldersTo(int system, int media, const QString &folder, bool withSubFolders)
{
    if (!withSubFolders) {
        AddFolderTo(system, media, folder);
        return;
    }
    // The folder and every folder below it, sorted, each once.
    QStringList tree;
    ListFolderTree(folder, tree, true, true);
    // When the listing yields nothing, the chosen folder itself is still added.
    if (tree.isEmpty())
        tree << folder;
    tree.sort();
    // Duplicates are removed within this tree only; folders already in the row are not compared.
    tree.removeDuplicates();
    for (const QString &f : std::as_const(tree))
        AddFolderTo(system, media, f);
}

// Moves one folder by one place. With several selected, the topmost is the one moved, and
// afterwards it alone is selected and current.
void TFormConsCompGamesFolders::MoveSelected(int media, bool up)
{
    QListWidget *list = Rows[size_t(media)].List;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    int first = list->count();
    for (QListWidgetItem *item : selected)
        first = std::min(first, list->row(item));
    // Counted in the list as it will be after the move, so no correction is needed once the item
    // is taken out. Moving A down in A, B, C gives target 1: taking A leaves B, C, and inserting
    // at 1 gives B, A, C.
    const int target = up ? first - 1 : first + 1;
    if (target < 0 || target >= list->count())
        return;
    filling_ = true;
    QListWidgetItem *item = list->takeItem(first);
    list->insertItem(target, item);
    list->clearSelection();
    item->setSelected(true);
    list->setCurrentItem(item);
    filling_ = false;
    RebuildFromList(media);
}

void TFormConsCompGamesFolders::DeleteSelected(int media)
{
    QListWidget *list = Rows[size_t(media)].List;
    if (editing_[size_t(media)])
        return;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting a QListWidgetItem also takes it out of its list. The loop runs over a separate list
    // of pointers, so the removals do not disturb it.
    for (QListWidgetItem *item : selected)
        delete item;
    list->setFocus();
    RebuildFromList(media);
}

void TFormConsCompGamesFolders::ClearRow(int media)
{
    QListWidget *list = Rows[size_t(media)].List;
    if (editing_[size_t(media)])
        return;
    list->clear();
    RebuildFromList(media);
}

// Opens the in-place editor on the current item, which need not be the only one selected. The
// lists have no edit triggers, so the button and F2 both come through here and the flag is set for
// each edit.
void TFormConsCompGamesFolders::EditClick(int media)
{
    QListWidget *list = Rows[size_t(media)].List;
    if (editing_[size_t(media)] || !list->currentItem())
        return;
    editing_[size_t(media)] = true;
    list->editItem(list->currentItem());
}

// Receives itemChanged and stores the new text at the same row in Working. This relies on widget
// and Working having the same order, which is why moves and deletions rebuild it.
void TFormConsCompGamesFolders::ItemEdited(int media, QListWidgetItem *item)
{
    if (filling_ || current_ < 0)
        return;
    GameFolderList &folders = Working[size_t(current_)][size_t(media)];
    const int row = Rows[size_t(media)].List->row(item);
    if (!folders || row < 0 || row >= folders->size())
        return;
    // Text made only of spaces counts as empty too.
    if (item->text().trimmed().isEmpty()) {
        // An empty folder is refused: the old one comes back.
        filling_ = true;
        // setText raises itemChanged again, and filling_ makes that nested call return at once.
        item->setText(folders->at(row));
        filling_ = false;
        return;
    }
    (*folders)[row] = item->text();
}

// Apply, Abort and Escape all end here, so the wait for an open editor holds for each of them.
void TFormConsCompGamesFolders::done(int r)
{
    for (int media = 1; media <= RowCount; ++media)
        if (editing_[size_t(media)])
            return;   // closing waits for the edit to end
    if (r == Accepted) {
        settings_.GameFolders = Working;
        // A failed save is reported and noted in SaveFailed, but the dialog still closes as
        // accepted and settings_ keeps the new folders.
        if (!SaveSystemGameFolders(settings_)) {
            SaveFailed = true;
            ShowSettingsNotSaved(QStringLiteral("Games Folders Settings"), GetSysGameFoldersIniName(), QString(), true);
        }
    }
    QDialog::done(r);
}

#include "moc_uConsCompGamesFolders.cpp"
