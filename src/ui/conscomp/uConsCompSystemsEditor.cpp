/*
 * Lets the user assign MAME software lists to console systems by moving them between two views,
 * one for the current system and one for the lists no system has. The constructor scans the hash
 * folder into `scanned_`, loads the assignments into `lists_`, and fills the unassigned view with
 * what remains. Selecting a system rebuilds the assigned view from `lists_`. Moves change `lists_`
 * and both views together, but only in memory; `done` writes the assignments when the dialog
 * closes with result 1. Window layout is loaded and saved separately, under a section chosen by
 * the screen mode.
 */
#include "ui/conscomp/uConsCompSystemsEditor.h"

#include "ui/common/uStatus.h"
#include "ui/conscomp/ConsoleToolWindows.h"

#include "appearance/ControlTheme.h"
#include "appearance/ShellHelpers.h"
#include "core/Globals.h"

#include "catalogue/GamesListColumns.h"
#include "catalogue/SoftwareLists.h"
#include "conscomp/SystemSettings.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/RefusedLinkWrites.h"
#include "core/uCommonCustom.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The leading space separates the text from the count that `UpdateLabels` puts before it, as in "
// 12 MAME software lists assigned to " followed by the system's name.
const QString AssignedHint = QStringLiteral(" MAME software lists assigned to ");
const QString NotAssignedHint = QStringLiteral(" MAME software lists not assigned to any system");

// Items of the two views compare their texts as titles do.
class SoftListItem : public QTreeWidgetItem {
public:
    SoftListItem(const QStringList &texts, bool plainCompare) : QTreeWidgetItem(texts), plainCompare_(plainCompare) {}
    // The base class's clone would return a plain QTreeWidgetItem, and a moved row would then lose
    // this class's comparison. The copy takes texts, icon and `plainCompare_` but belongs to no
    // view, so the caller must add it to one. Children are not copied; these rows have none.
    QTreeWidgetItem *clone() const override
    {
        auto *copy = new SoftListItem(*this);
        return copy;
    }
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item outside a view has no sort column, so its title in column 0 is compared.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CompareTitles(text(column), other.text(column), plainCompare_) < 0;
    }

private:
    SoftListItem(const SoftListItem &other) = default;
    bool plainCompare_ = false;
};

// Builds either of the two views with the same columns, because rows are cloned from one to the
// other and column widths are mirrored by index. Column 1 holds the software name, which the move
// methods read back as the key into `lists_`.
QTreeWidget *MakeView(QWidget *parent, bool large)
{
    auto *view = new QTreeWidget(parent);
    view->setColumnCount(3);
    view->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Software Name"), QStringLiteral("Media")});
    view->setRootIsDecorated(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setSortingEnabled(true);
    view->sortByColumn(0, Qt::AscendingOrder);
    view->setUniformRowHeights(true);
    // The view does not take ownership of a delegate, so the view is also passed as its parent and
    // destroys it.
    view->setItemDelegate(new FixedRowDelegate(large ? 40 : 0, view));
    view->setIconSize(large ? QSize(32, 32) : QSize(24, 24));
    return view;
}

}   // namespace

// Returns one entry for each .xml file directly in the folder, in path order. Files whose header
// gives no media kind are kept too, since one of them may already be assigned to a system; the
// constructor leaves them out of the unassigned candidates.
std::vector<TFormConsCompSystemsEditor::ScannedList> TFormConsCompSystemsEditor::ScanHashFolder(const QString &hashFolder)
{
    std::vector<ScannedList> lists;
    // An empty path would make QDir mean the current working directory, so without this return,
    // unrelated .xml files there would be listed.
    if (hashFolder.isEmpty())
        return lists;
    const QDir dir(hashFolder);
    QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (QString &file : files)
        file = dir.filePath(file);
    files.sort();
    files.removeDuplicates();
    for (const QString &file : files) {
        ScannedList list;
        // Cuts the four characters of ".xml", so "nes.xml" gives "nes". This name is what `lists_`
        // holds and what the views match on.
        list.Name = QFileInfo(file).fileName().chopped(4);
        ReadSoftwareListHeader(file, list.MediaKind, list.Description);
        // A description that is just the file's path is no title, so it is dropped and the Title
        // column stays blank.
        if (list.Description == file)
            list.Description.clear();
        lists.push_back(list);
    }
    return lists;
}

// The order of the steps matters: the signals are connected before `LoadSettings`, which relies on
// them to apply the check boxes and to pass column widths to the second view. `lists_` must be
// loaded before the first `SelectSystem`, which reads it.
TFormConsCompSystemsEditor::TFormConsCompSystemsEditor(const QString &hashFolder, bool largeScreen, std::function<QIcon(int)> mediaIcon,
                                                       bool disableNaturalSorting, QWidget *parent)
    : QDialog(parent), large_(largeScreen), plainCompare_(disableNaturalSorting), mediaIcon_(std::move(mediaIcon))
{
    setWindowTitle(QStringLiteral("Console/Computer/Handheld Systems Editor - Assign MAME software lists"));
    setObjectName(QStringLiteral("FormConsCompSystemsEditor"));
    SetStatusMessage(QStringLiteral("Loading systems icons."));
    if (large_) {
        QFont f = font();
        f.setPointSize(16);
        setFont(f);
    }
    auto *layout = new QVBoxLayout(this);
    Splitter = new QSplitter(Qt::Horizontal, this);
    Systems = new QListWidget(Splitter);
    Systems->setObjectName(QStringLiteral("Systems"));
    FillConsoleToolSystemsList(Systems, 1, large_);
    auto *right = new QWidget(Splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    LabelSoftListAssignedToSystem = new QLabel(right);
    SoftListAssignedToSystem = MakeView(right, large_);
    SoftListAssignedToSystem->setObjectName(QStringLiteral("SoftListAssignedToSystem"));
    LabelSoftListFilesNotAssigned = new QLabel(right);
    SoftListFilesNotAssigned = MakeView(right, large_);
    SoftListFilesNotAssigned->setObjectName(QStringLiteral("SoftListFilesNotAssigned"));
    rightLayout->addWidget(LabelSoftListAssignedToSystem);
    rightLayout->addWidget(SoftListAssignedToSystem, 1);
    rightLayout->addWidget(LabelSoftListFilesNotAssigned);
    rightLayout->addWidget(SoftListFilesNotAssigned, 1);
    Splitter->addWidget(Systems);
    Splitter->addWidget(right);
    Splitter->setStretchFactor(1, 1);
    Splitter->setChildrenCollapsible(false);
    layout->addWidget(Splitter, 1);

    auto *bottom = new QHBoxLayout;
    ShowBiggerGamesListFont = new QCheckBox(QStringLiteral("Show Bigger Games List Font"), this);
    SystemsHideScrollBarArea = new QCheckBox(QStringLiteral("Hide Systems Scroll Bar"), this);
    SystemsHideScrollBarArea->setToolTip(
        QStringLiteral("Allow you to use the lost empty space on the right side\nwhen scroll bar is not visible"));
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setToolTip(QStringLiteral("Close and update settings"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setToolTip(QStringLiteral("Close without updating"));
    bottom->addWidget(ShowBiggerGamesListFont);
    bottom->addWidget(SystemsHideScrollBarArea);
    bottom->addStretch(1);
    bottom->addWidget(ButtonOk);
    bottom->addSpacing(10);
    bottom->addWidget(ButtonCancel);
    auto *bottomPanel = new QWidget(this);
    bottomPanel->setLayout(bottom);
    if (large_)
        bottomPanel->setFixedHeight(71);
    layout->addWidget(bottomPanel);

    PopupSoftList = new QMenu(this);
    PopupMoveSelectedToDestination = PopupSoftList->addAction(QString());
    PopupMoveSelectedToDestination->setObjectName(QStringLiteral("PopupMoveSelectedToDestination"));

    // Result 1 makes `done` write the assignments; result 2 drops them. The window settings are
    // saved in both cases.
    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
    // The current item becomes null when the list has none, and the system shown then stays as it
    // is.
    connect(Systems, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            SelectSystem(item->data(Qt::UserRole).toInt());
    });
    connect(SoftListFilesNotAssigned, &QTreeWidget::itemDoubleClicked, this, [this] { AssignSelected(); });
    connect(SoftListAssignedToSystem, &QTreeWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });
    // The shared menu action moves rows in the direction of `popupAssigns_`, so a selection change
    // in either view sets it. `ShowPopup` sets it again from the view that was clicked.
    connect(SoftListFilesNotAssigned, &QTreeWidget::itemSelectionChanged, this, [this] { popupAssigns_ = true; });
    connect(SoftListAssignedToSystem, &QTreeWidget::itemSelectionChanged, this, [this] { popupAssigns_ = false; });
    connect(SoftListFilesNotAssigned, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ShowPopup(SoftListFilesNotAssigned, pos); });
    connect(SoftListAssignedToSystem, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ShowPopup(SoftListAssignedToSystem, pos); });
    connect(PopupMoveSelectedToDestination, &QAction::triggered, this, [this] {
        if (popupAssigns_)
            AssignSelected();
        else
            RemoveSelected();
    });
    SoftListAssignedToSystem->installEventFilter(this);
    // A column width changed in one view is given to the other.
    auto follow = [](QTreeWidget *from, QTreeWidget *to) {
        // Each view follows the other, so the width check ends the exchange: a column dragged to
        // 300 sets the other view to 300, whose own signal then finds the widths equal and stops.
        connect(from->header(), &QHeaderView::sectionResized, to, [to](int column, int, int size) {
            if (to->columnWidth(column) != size)
                to->setColumnWidth(column, size);
        });
    };
    follow(SoftListAssignedToSystem, SoftListFilesNotAssigned);
    follow(SoftListFilesNotAssigned, SoftListAssignedToSystem);
    connect(ShowBiggerGamesListFont, &QCheckBox::toggled, this, [this] { ApplyFont(); });
    connect(SystemsHideScrollBarArea, &QCheckBox::toggled, this, [this](bool hide) {
        Systems->setVerticalScrollBarPolicy(hide ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    });

    // The lists of the hash folder, the assignment file, then what is left to assign.
    SetStatusMessage(QStringLiteral("Searching MAME software lists."));
    scanned_ = ScanHashFolder(hashFolder);
    QStringList candidates;
    // A file without a recognised media kind is not offered for assignment.
    for (const ScannedList &list : scanned_)
        if (list.MediaKind != -1)
            candidates << list.Name;
    SetStatusMessage(QStringLiteral("Loading list of assigned software lists to each system."));
    lists_ = LoadSoftwareListAssignment();
    // A list assigned to any system is no longer a candidate. With a, b and c scanned and b
    // assigned somewhere, a and c remain.
    for (const QStringList &assigned : lists_)
        for (const QString &name : assigned)
            candidates.removeAll(name);
    SetStatusMessage(QStringLiteral("Populating not assigned software lists."));
    // Sorting is off while rows are added, so the view sorts once when it is turned on again and
    // not at every insertion.
    SoftListFilesNotAssigned->setSortingEnabled(false);
    for (const ScannedList &list : scanned_)
        if (candidates.contains(list.Name))
            SoftListFilesNotAssigned->addTopLevelItem(MakeItem(list));
    SoftListFilesNotAssigned->setSortingEnabled(true);
    LoadSettings();
    if (NightModeEnabled)
        ApplyNightModeToForm(this);
    // Opens on the first system in the list, or on system 1 when the list is empty.
    SelectSystem(Systems->count() > 0 ? Systems->item(0)->data(Qt::UserRole).toInt() : 1);
    UpdateLabels();
    if (FormStatus) {
        FormStatus->StopStatusTimer(true);
        FormStatus->CloseStatus();
    }
}

// Makes a row for either view, with the software name in column 1 as the move methods expect. The
// caller owns the row until it is added to a view. The icon is set only when an icon function was
// given and the media kind is known.
QTreeWidgetItem *TFormConsCompSystemsEditor::MakeItem(const ScannedList &list) const
{
    auto *item = new SoftListItem(QStringList{list.Description, list.Name, MediaKindCaption(list.MediaKind)}, plainCompare_);
    if (mediaIcon_ && list.MediaKind != -1)
        item->setIcon(0, mediaIcon_(list.MediaKind));
    return item;
}

// Makes a system current and rebuilds the assigned view from its entry in `lists_`. It is reached
// both from the constructor and from a change of row in the systems list.
void TFormConsCompSystemsEditor::SelectSystem(int system)
{
    // The range check guards the index into `lists_`, which is the system number itself. The
    // comparison with `current_` also ends the nested call described below.
    if (system < 1 || system > ConsoleSystemCount || system == current_)
        return;
    // Must be set before the row changes: `setCurrentRow` emits the signal that calls this method
    // again, and that call has to find the system already current and return.
    current_ = system;
    for (int row = 0; row < Systems->count(); ++row)
        if (Systems->item(row)->data(Qt::UserRole).toInt() == system && Systems->currentRow() != row)
            Systems->setCurrentRow(row);
    SoftListAssignedToSystem->clear();
    SoftListAssignedToSystem->setSortingEnabled(false);
    // Names that are not in the hash folder stay assigned but are not shown.
    for (const QString &name : lists_[size_t(system)]) {
        // Looks the name up in the scan to get its title and media kind, which `lists_` does not
        // hold.
        const auto it = std::find_if(scanned_.begin(), scanned_.end(), [&name](const ScannedList &l) { return l.Name == name; });
        if (it != scanned_.end())
            SoftListAssignedToSystem->addTopLevelItem(MakeItem(*it));
    }
    SoftListAssignedToSystem->setSortingEnabled(true);
    UpdateLabels();
}

// Moves the selected unassigned rows to the current system, adding their names at the end of its
// entry in `lists_`. Nothing is written to disk until `done`.
void TFormConsCompSystemsEditor::AssignSelected()
{
    const QList<QTreeWidgetItem *> selected = SoftListFilesNotAssigned->selectedItems();
    if (current_ < 1 || selected.isEmpty())
        return;
    SoftListAssignedToSystem->setSortingEnabled(false);
    for (QTreeWidgetItem *item : selected) {
        lists_[size_t(current_)] << item->text(1);
        SoftListAssignedToSystem->addTopLevelItem(item->clone());
    }
    SoftListAssignedToSystem->setSortingEnabled(true);
    // Deleting an item also takes it out of its view. This comes after the loop because names and
    // clones are taken from these items.
    qDeleteAll(selected);
    UpdateLabels();
    SoftListFilesNotAssigned->setFocus();
}

// The reverse of `AssignSelected`. Names assigned to the system but absent from the hash folder
// have no row, so they cannot be selected here and stay in `lists_`.
void TFormConsCompSystemsEditor::RemoveSelected()
{
    const QList<QTreeWidgetItem *> selected = SoftListAssignedToSystem->selectedItems();
    if (current_ < 1 || selected.isEmpty())
        return;
    SoftListFilesNotAssigned->setSortingEnabled(false);
    for (QTreeWidgetItem *item : selected) {
        // Takes out one occurrence for each row, so if a name is listed twice and shown as two
        // rows, removing one row leaves the other assigned.
        lists_[size_t(current_)].removeOne(item->text(1));
        SoftListFilesNotAssigned->addTopLevelItem(item->clone());
    }
    SoftListFilesNotAssigned->setSortingEnabled(true);
    qDeleteAll(selected);
    UpdateLabels();
    SoftListAssignedToSystem->setFocus();
}

void TFormConsCompSystemsEditor::UpdateLabels()
{
    // Counts the rows shown, not the entries in `lists_`: five assigned names, one of them absent
    // from the hash folder, give 4.
    LabelSoftListAssignedToSystem->setText(QStringLiteral("  %1").arg(SoftListAssignedToSystem->topLevelItemCount()) + AssignedHint
                                           + (current_ >= 1 ? SystemDisplayName(current_) : QString()));
    LabelSoftListFilesNotAssigned->setText(QStringLiteral("  %1").arg(SoftListFilesNotAssigned->topLevelItemCount()) + NotAssignedHint);
}

// Both views share one menu with one action, so its direction, text and shortcut are set again
// each time before it opens.
void TFormConsCompSystemsEditor::ShowPopup(QTreeWidget *view, const QPoint &pos)
{
    if (current_ < 1)
        return;
    const QString name = QLatin1Char('"') + SystemDisplayName(current_) + QLatin1Char('"');
    popupAssigns_ = view == SoftListFilesNotAssigned;
    if (popupAssigns_) {
        PopupMoveSelectedToDestination->setText(QStringLiteral("Assign Selected to ") + name);
        // Clears the Delete key left from an earlier opening on the assigned view, as that key
        // belongs to removal only.
        PopupMoveSelectedToDestination->setShortcut(QKeySequence());
    } else {
        PopupMoveSelectedToDestination->setText(QStringLiteral("Remove Selected from ") + name);
        PopupMoveSelectedToDestination->setShortcut(QKeySequence(Qt::Key_Delete));
    }
    PopupSoftList->popup(view->viewport()->mapToGlobal(pos));
}

// Makes Delete remove the selected rows while the assigned view has the focus. Returning true
// keeps the view from handling the key as well; other events go on to QDialog.
bool TFormConsCompSystemsEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SoftListAssignedToSystem && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        RemoveSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Starts from the application font each time, so clearing the check box brings back the normal
// size. The sizes are 16 or 20 points in large-screen mode, and the application's own or 12
// otherwise.
void TFormConsCompSystemsEditor::ApplyFont()
{
    QFont font = QApplication::font();
    if (large_)
        font.setPointSize(16);
    if (ShowBiggerGamesListFont->isChecked())
        font.setPointSize(large_ ? 20 : 12);
    SoftListAssignedToSystem->setFont(font);
    SoftListFilesNotAssigned->setFont(font);
}

// Each screen mode has its own section, so the sizes of one layout do not overwrite those of the
// other.
QString TFormConsCompSystemsEditor::SettingsSection() const
{
    return large_ ? QStringLiteral("Systems Editor 4K") : QStringLiteral("Systems Editor");
}

// Takes up to three widths and skips any that are zero or negative, leaving those columns as they
// are.
void TFormConsCompSystemsEditor::SetColumnWidths(const std::vector<int> &widths)
{
    for (int column = 0; column < 3 && column < int(widths.size()); ++column)
        if (widths[size_t(column)] > 0)
            SoftListAssignedToSystem->setColumnWidth(column, widths[size_t(column)]);   // the other view follows
}

// Applies the default layout first, then replaces it with the saved one if that can be read. Needs
// the widgets and the signal connections to exist already.
void TFormConsCompSystemsEditor::LoadSettings()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Four tiles of systems beside the lists, seven tiles high, in the large-screen layout.
    const int panel = large_ ? 4 * 156 + 2 * 8 + scrollBar : 300;
    if (large_) {
        // 1336 is the sum of the three column widths below, 780 + 356 + 200; the scroll bar's
        // width is taken from the first column so that the bar fits too. The height comes to 7 *
        // 243 + 16 = 1717.
        resize(panel + Splitter->handleWidth() + 1336, 7 * 243 + 16);
        SetColumnWidths({780 - scrollBar, 356, 200});
    } else {
        resize(1100, 700);
        SetColumnWidths({420, 200, 120});
    }
    Splitter->setSizes({panel, std::max(200, width() - panel)});
    // The settings start out holding the default layout just applied; a false return from the read
    // leaves that layout in place.
    ConsoleToolWindowSettings s;
    s.Size = size();
    s.SystemsPanelWidth = panel;
    for (int column = 0; column < 3; ++column)
        s.ColumnWidths.push_back(SoftListAssignedToSystem->columnWidth(column));
    if (!ReadConsoleToolWindowSettings(GetMiscSettingsIniName(), SettingsSection(), QStringLiteral("SoftListColumnWidth"), s))
        return;
    resize(std::max(400, s.Size.width()), std::max(300, s.Size.height()));
    KeepWindowOnScreen(this);   // a size kept on a larger screen comes back whole
    // The systems panel gets at least 80 pixels and the lists at least 200. With a window 1100
    // wide and a saved panel of 300, the lists get 800.
    const int saved = std::max(80, s.SystemsPanelWidth);
    Splitter->setSizes({saved, std::max(200, width() - saved)});
    SystemsHideScrollBarArea->setChecked(s.HideSystemsScrollBar);
    SetColumnWidths(s.ColumnWidths);
    ShowBiggerGamesListFont->setChecked(s.BiggerFont);
    // Maximizing comes after the sizes are set, so the window has a normal size to go back to.
    if (s.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Collects the same values `LoadSettings` applies and returns the error text, empty on success.
// Widths are read from the assigned view alone because the other mirrors it.
QString TFormConsCompSystemsEditor::SaveSettings()
{
    ConsoleToolWindowSettings s;
    s.Maximized = isMaximized();
    s.Size = size();
    s.SystemsPanelWidth = Splitter->sizes().value(0);
    s.HideSystemsScrollBar = SystemsHideScrollBarArea->isChecked();
    for (int column = 0; column < 3; ++column)
        s.ColumnWidths.push_back(SoftListAssignedToSystem->columnWidth(column));
    s.BiggerFont = ShowBiggerGamesListFont->isChecked();
    return WriteConsoleToolWindowSettings(GetMiscSettingsIniName(), SettingsSection(), QStringLiteral("SoftListColumnWidth"), s, false);
}

// Runs for both buttons. A failed write does not keep the dialog open; its text is left in
// `SaveError`.
void TFormConsCompSystemsEditor::done(int result)
{
    if (result == 1) {
        const FileWriteResult written = SaveSoftwareListAssignment(lists_);
        // A refusal told already (a link, a read that failed) is not told again; one not told yet
        // (the editor read the file) is told with the error, which says why.
        const QString file = GetSystemsSoftwareListIniFile(ArcadeSystemMame);
        // The `||` binds before the `?:`, so the error stays empty both after a successful write
        // and after a refusal already told.
        SaveError = written.ok || WasRefusedLinkWriteTold(file) ? QString() : written.errorText;
        if (!SaveError.isEmpty())
            RefusedLinkWriteTold(file);
    }
    // Saved whatever the result, so cancelling still keeps the window's layout. An error here goes
    // on a new line after any assignment error, so neither hides the other.
    const QString settingsError = SaveSettings();
    if (!settingsError.isEmpty())
        SaveError += (SaveError.isEmpty() ? QString() : QStringLiteral("\n")) + settingsError;
    QDialog::done(result);
}

#include "moc_uConsCompSystemsEditor.cpp"
