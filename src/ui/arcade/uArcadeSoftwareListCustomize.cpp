/*
 * Shows a dialog with a checkable list and saves the unchecked names to an exclude file; one
 * window lists software lists, the other MAME machines. A loader turns the hash folder or the
 * games data into rows, SetRows checks the rows that the exclude file does not name, and Confirm
 * writes the unchecked ones back. Facts about a row travel as item data on column 0, from which
 * painting, filtering, reset and icons work. Bulk check changes keep tag_ nonzero so that the
 * itemChanged handler stays quiet. The window is laid out, filled and given its icons before it
 * runs.
 */
#include "ui/arcade/uArcadeSoftwareListCustomize.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/RefusedLinkWrites.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/SoftwareLists.h"
#include "core/uCommonCustom.h"
#include "media/icons/ProgramIcons.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// These values sit on column 0 of a row, whichever column they affect. SetRows writes them once;
// the check state may change afterwards, while InitialRole keeps the state that Reset goes back
// to.
constexpr int InitialRole = Qt::UserRole + 1;
constexpr int ParentRole = Qt::UserRole + 2;
constexpr int FontKindRole = Qt::UserRole + 3;
constexpr int MediaRole = Qt::UserRole + 4;
constexpr int StatusRole = Qt::UserRole + 5;
constexpr int DriverRole = Qt::UserRole + 6;

// The driver-status picture: good, imperfect and preliminary as the OK, missing-ROMs and
// bad-CRC scan pictures.
QString DriverStatusIconFile(int status)
{
    switch (status) {
    case 0: return u"scanresult_ok.ico"_s;
    case 1: return u"scanresult_missroms.ico"_s;
    case 2: return u"scanresult_badcrc.ico"_s;
    // LoadMachinesRows stores -1 for a status above 2; the empty name then makes ApplyRowIcons
    // leave the driver cell without a picture.
    default: return {};
    }
}

// The nearest size the standard icons come in, not above `size`.
int StandardSizeFor(int size)
{
    // The last size that fits wins, which is the nearest one only while StandardIconSizes is in
    // ascending order. With sizes 16, 32 and 48, for example, a wish for 24 gives 16. When even
    // the first size is too big, it is returned all the same.
    int best = StandardIconSizes.front();
    for (int s : StandardIconSizes)
        if (s <= size)
            best = s;
    return best;
}
}   // namespace

// nameColumn is the index of the column whose text goes into the exclude file: 1 for software
// lists, 3 for machines. The list starts empty and the optional controls hidden; the function that
// sets up a window shows the ones it needs.
TCheckedListEditor::TCheckedListEditor(const QString &caption, const QStringList &columns, int nameColumn,
                                       QString excludeFile, QWidget *parent)
    : QDialog(parent), nameColumn_(nameColumn), excludeFile_(std::move(excludeFile))
{
    setWindowTitle(caption);
    resize(1000, 640);
    auto *column = new QVBoxLayout(this);
    // The top bar: MAME's icon, the emulator's icon and MAME's version with its executable.
    auto *top = new QHBoxLayout;
    SystemIcon = new QLabel(this);
    SystemIcon->setObjectName(u"SystemIcon"_s);
    EmulatorIcon = new QLabel(this);
    EmulatorIcon->setObjectName(u"EmulatorIcon"_s);
    LabelEmulatorVersion = new QLabel(this);
    LabelEmulatorVersion->setObjectName(u"LabelEmulatorVersion"_s);
    top->addWidget(SystemIcon);
    top->addWidget(EmulatorIcon, 0, Qt::AlignBottom);
    top->addWidget(LabelEmulatorVersion, 1);
    column->addLayout(top);
    LabelInfo = new QLabel(this);
    LabelInfo->setWordWrap(true);
    LabelInfo->hide();
    column->addWidget(LabelInfo);

    auto *filters = new QHBoxLayout;
    CheckAll = new QCheckBox(u"Uncheck All"_s, this);
    CheckAll->setObjectName(u"CheckAll"_s);
    // The third state lets UpdateCounts show a partly checked list. A user's click steps through
    // it too, so CheckAllClick goes by the row counts and not by the box.
    CheckAll->setTristate(true);
    FilterShowUncheckedOnly = new QCheckBox(u"Show Unchecked Only"_s, this);
    FilterShowUncheckedOnly->setObjectName(u"FilterShowUncheckedOnly"_s);
    FilterShowParentSetsOnly = new QCheckBox(u"Show Parent Sets Only"_s, this);
    FilterShowParentSetsOnly->setObjectName(u"FilterShowParentSetsOnly"_s);
    FilterShowParentSetsOnly->hide();
    UseBiggerFontIconSize = new QCheckBox(u"Use Bigger Icon and Font Sizes"_s, this);
    UseBiggerFontIconSize->setObjectName(u"UseBiggerFontIconSize"_s);
    UseBiggerFontIconSize->hide();
    filters->addWidget(CheckAll);
    filters->addWidget(FilterShowUncheckedOnly);
    filters->addWidget(FilterShowParentSetsOnly);
    filters->addStretch(1);
    filters->addWidget(UseBiggerFontIconSize);
    column->addLayout(filters);

    List = new QTreeWidget(this);
    List->setObjectName(u"CheckedList"_s);
    List->setRootIsDecorated(false);
    List->setHeaderLabels(columns);
    List->setSortingEnabled(true);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setUniformRowHeights(true);
    column->addWidget(List, 1);

    auto *bottomPanel = new QWidget(this);
    bottomPanel->setObjectName(u"PanelBottom"_s);
    auto *buttons = new QHBoxLayout(bottomPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    LabelTotal = new QLabel(this);
    LabelTotal->setObjectName(u"LabelTotal"_s);
    ButtonResetToCurrent = new QPushButton(u"Reset"_s, this);
    ButtonResetToCurrent->setToolTip(u"Reload selections from last save"_s);
    ButtonYes = new QPushButton(u"Confirm"_s, this);
    ButtonNo = new QPushButton(u"Abort"_s, this);
    buttons->addWidget(LabelTotal);
    buttons->addStretch(1);
    buttons->addWidget(ButtonResetToCurrent);
    buttons->addWidget(ButtonYes);
    buttons->addWidget(ButtonNo);
    column->addWidget(bottomPanel);

    connect(ButtonYes, &QPushButton::clicked, this, [this] { ButtonYesClick(); });
    connect(ButtonNo, &QPushButton::clicked, this, [this] { reject(); });
    connect(ButtonResetToCurrent, &QPushButton::clicked, this, [this] { ButtonResetToCurrentClick(); });
    // clicked is not sent for a state set from code, so the setCheckState call in UpdateCounts
    // does not start CheckAllClick.
    connect(CheckAll, &QCheckBox::clicked, this, [this] { CheckAllClick(); });
    connect(FilterShowUncheckedOnly, &QCheckBox::toggled, this, [this] { ApplyRowFilters(); });
    connect(FilterShowParentSetsOnly, &QCheckBox::toggled, this, [this] { ApplyRowFilters(); });
    connect(UseBiggerFontIconSize, &QCheckBox::toggled, this, [this](bool on) { SetBigger(on); });
    connect(List, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int col) {
        // Column 0 holds the check box, and a nonzero tag_ means that the code itself is changing
        // rows. No filter is applied here: a row checked while "Show Unchecked Only" is on stays
        // in view until a filter box is toggled.
        if (col != 0 || tag_ != 0)
            return;
        PaintRow(item);
        UpdateCounts();
    });

    PopupMachines = new QMenu(this);
    QAction *check = PopupMachines->addAction(u"Check Multiple Selected"_s);
    check->setObjectName(u"PopupCheckMultipleSelected"_s);
    QAction *uncheck = PopupMachines->addAction(u"Uncheck Multiple Selected"_s);
    uncheck->setObjectName(u"PopupUncheckMultipleSelected"_s);
    for (QAction *a : {check, uncheck}) {
        const Qt::CheckState state = a == check ? Qt::Checked : Qt::Unchecked;
        connect(a, &QAction::triggered, this, [this, state] {
            // With the handler quiet, the rows are counted once after the loop; otherwise each
            // changed row would walk the whole list again.
            tag_ = 1;
            for (QTreeWidgetItem *item : List->selectedItems()) {
                item->setCheckState(0, state);
                PaintRow(item);
            }
            tag_ = 0;
            UpdateCounts();
            List->setFocus();
        });
    }
    connect(PopupMachines, &QMenu::aboutToShow, this, [this, check, uncheck] {
        const bool several = ListHasMultiSelection(List);
        check->setEnabled(several);
        uncheck->setEnabled(several);
    });
}

// Replaces the list's content and sets each check from the exclude file. Name is compared with the
// file here, but UncheckedNames writes the text of the name column, so a row must hold the same
// text in both or its choice is not found again at the next load.
void TCheckedListEditor::SetRows(const std::vector<CheckedListRow> &rows)
{
    tag_ = 1;
    const QStringList excluded = LoadNameListFile(excludeFile_);
    const QSet<QString> off(excluded.begin(), excluded.end());
    // With nothing excluded, every row starts checked, and Reset could do no more than "Check All"
    // does.
    ButtonResetToCurrent->setEnabled(!excluded.isEmpty());
    // Sorting is off while rows go in, so the list is not put in order again for each new item.
    List->setSortingEnabled(false);
    List->clear();
    for (const CheckedListRow &row : rows) {
        auto *item = new QTreeWidgetItem(List, row.Columns);
        const bool checked = !off.contains(row.Name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        item->setData(0, InitialRole, checked);
        item->setData(0, ParentRole, row.Parent);
        item->setData(0, FontKindRole, row.FontKind);
        item->setData(0, MediaRole, row.MediaKind);
        item->setData(0, StatusRole, row.StatusIcon);
        item->setData(0, DriverRole, row.DriverStatus);
        PaintRow(item);
    }
    // SetIcons calls this as well, so rows and icons may be supplied in either order.
    ApplyRowIcons();
    List->setSortingEnabled(true);
    List->sortByColumn(0, Qt::AscendingOrder);
    UpdateCounts();
    tag_ = 0;
    List->setFocus();
}

int TCheckedListEditor::ItemCount() const { return List->topLevelItemCount(); }

int TCheckedListEditor::CheckedCount() const
{
    int n = 0;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        n += List->topLevelItem(i)->checkState(0) == Qt::Checked;
    return n;
}

// Rows hidden by a filter are included, so the filters do not change what is saved.
QStringList TCheckedListEditor::UncheckedNames() const
{
    QStringList names;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        if (List->topLevelItem(i)->checkState(0) != Qt::Checked)
            names += List->topLevelItem(i)->text(nameColumn_);
    return names;
}

void TCheckedListEditor::PaintRow(QTreeWidgetItem *item)
{
    // A machine in the games-list font of its files and driver (missing red, preliminary struck
    // out); an unchecked row grey unless only the unchecked rows are shown.
    const int kind = item->data(0, FontKindRole).toInt();
    QFont font = List->font();
    // Kinds 2 and 4 are struck out. A negative kind marks a row without a games-list font: it gets
    // the default brush, and its font is left alone.
    font.setStrikeOut(kind == 2 || kind == 4);
    QBrush brush = kind >= 0 ? QBrush(DefaultGameFontColor(kind, NightModeEnabled != 0)) : QBrush();
    if (item->checkState(0) != Qt::Checked && !FilterShowUncheckedOnly->isChecked())
        brush = QBrush(QColor(0x80, 0x80, 0x80));
    // Setting a colour or font sends itemChanged, which for column 0 would call PaintRow again.
    // The old value is put back instead of 0, because callers such as CheckAllClick are still
    // inside their own guarded loop.
    const int wasTag = tag_;
    tag_ = 1;
    for (int c = 0; c < item->columnCount(); ++c) {
        item->setForeground(c, brush);
        if (kind >= 0)
            item->setFont(c, font);
    }
    tag_ = wasTag;
}

void TCheckedListEditor::UpdateCounts()
{
    const int items = ItemCount();
    const int checked = CheckedCount();
    // Zero is tested first, so an empty list shows an unchecked box although 0 of 0 would also
    // count as all. With 3 of 10 checked the box is partial and offers "Check All".
    const Qt::CheckState state = checked == 0 ? Qt::Unchecked : checked == items ? Qt::Checked : Qt::PartiallyChecked;
    CheckAll->setCheckState(state);
    CheckAll->setText(state == Qt::Checked ? u"Uncheck All"_s : u"Check All"_s);
    LabelTotal->setText(u"Checked "_s + QString::number(checked) + u" of "_s + QString::number(items));
}

void TCheckedListEditor::CheckAllClick()
{
    // A click on the grey or unchecked box checks everything; on the checked box unchecks.
    const bool check = CheckedCount() != ItemCount();
    // With 7 of 10 rows checked, all 10 become checked; with 10 of 10, none stays checked. Rows
    // hidden by a filter change too.
    if (ItemCount() > 0 && tag_ == 0) {
        tag_ = 1;
        for (int i = 0; i < List->topLevelItemCount(); ++i) {
            List->topLevelItem(i)->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
            PaintRow(List->topLevelItem(i));
        }
        tag_ = 0;
    }
    // The click has already moved the box to its next state, so this brings it back in step with
    // the rows, even when the list is empty.
    UpdateCounts();
    List->setFocus();
}

void TCheckedListEditor::ApplyRowFilters()
{
    tag_ = 5;
    const bool unchecked = FilterShowUncheckedOnly->isChecked();
    const bool parents = FilterShowParentSetsOnly->isChecked();
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = List->topLevelItem(i);
        // A row is hidden as soon as one active filter rejects it: a checked parent set by the
        // first box, an unchecked clone by the second.
        item->setHidden((unchecked && item->checkState(0) == Qt::Checked) || (parents && !item->data(0, ParentRole).toBool()));
        // The grey of unchecked rows depends on the filter box, so each row is painted again.
        PaintRow(item);
    }
    tag_ = 0;
    if (QTreeWidgetItem *current = List->currentItem())
        List->scrollToItem(current);
}

// Goes back to the states SetRows stored, without reading the exclude file again.
void TCheckedListEditor::ButtonResetToCurrentClick()
{
    tag_ = 1;
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = List->topLevelItem(i);
        item->setCheckState(0, item->data(0, InitialRole).toBool() ? Qt::Checked : Qt::Unchecked);
        PaintRow(item);
    }
    tag_ = 0;
    UpdateCounts();
}

void TCheckedListEditor::ButtonYesClick()
{
    // With no row checked the click neither saves nor closes, so an empty list can only be left by
    // aborting.
    if (!ListHasCheckedItems(List))
        return;
    // The new exclude file replaces the old one whole; no file when nothing is left out.
    if (!SaveNameListFile(excludeFile_, UncheckedNames())) {
        // The window stays open with the user's choice, so nothing is lost. Why is said here, a
        // refusal (a link, a read that failed) too, which is then not told again.
        PrepareMessageBox(false);
        ShowMessageBox(u"Zorvane"_s, windowTitle(), -1, MessageIconError, 0, 2,
                       (u"Could not save \"%1\". "_s.arg(QDir::toNativeSeparators(excludeFile_)) + UnwrittenFileReason(excludeFile_))
                           .trimmed());
        RefusedLinkWriteTold(excludeFile_);
        return;
    }
    // Set only once the file is written, since RunMachinesCustomize returns this flag to its
    // caller.
    confirmed_ = true;
    accept();
}

// accept() and reject() both end here, so Abort and Escape are held back by the same test. An
// empty list does not block closing.
void TCheckedListEditor::done(int result)
{
    // The window stays open while rows are listed and none of them is checked.
    if (ListHasItems(List) && !ListHasCheckedItems(List))
        return;
    // tag_ is not set back, so item changes while the window closes start no more painting or
    // counting.
    tag_ = 1;
    QDialog::done(result);
}

void TCheckedListEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// On gives font 14, icons of 24 and rows of 30 pixels; off gives 9, 16 and 22. In the large
// arrangement ApplyScreenLayout sets these sizes, and the early return keeps them.
void TCheckedListEditor::SetBigger(bool on)
{
    if (UltraHD4KMode)
        return;
    SetControlFontSize(List, on ? 14 : 9);
    iconSize_ = on ? 24 : 16;
    SetRowHeight(on ? 30 : 22);
    ApplyRowIcons();
}

void TCheckedListEditor::SetRowHeight(int height)
{
    rowHeight_ = height;
    // This replaces the list's whole style sheet, so any further rule for the list has to go into
    // the same string.
    List->setStyleSheet(u"QTreeView::item { height: %1px; }"_s.arg(height));
}

// columns4K holds the widths from column 0 on and is used only in the large arrangement. Show
// UseBiggerFontIconSize before this call: it hides the box on a large or narrow screen, and a
// later show() would bring it back.
void TCheckedListEditor::ApplyScreenLayout(const QList<int> &columns4K)
{
    if (UltraHD4KMode) {
        // The large arrangement: its window, font, icon and row sizes.
        UseBiggerFontIconSize->hide();
        SetControlFontSize(this, 16);
        for (QWidget *w : findChildren<QWidget *>())
            SetControlFontSize(w, 16);
        iconSize_ = 32;
        SetRowHeight(37);
        SystemIcon->setFixedSize(128, 128);
        EmulatorIcon->setFixedSize(48, 48);
        // The margins above and below count towards the 150 pixels: a margin of 11 leaves 128, the
        // height of the system icon.
        LabelEmulatorVersion->setMinimumHeight(150 - 2 * layout()->contentsMargins().top());
        // The bottom row of the large dialogs: a 71-pixel panel, the buttons 168 by 45.
        if (auto *bottom = findChild<QWidget *>(u"PanelBottom"_s)) {
            bottom->setFixedHeight(71);
            LayoutDialogButtons(bottom, ButtonYes, ButtonNo, false, -1, 0);
            // Takes over the confirm button's minimum size, so it has to follow the
            // LayoutDialogButtons call.
            ButtonResetToCurrent->setFixedSize(ButtonYes->minimumSize());
        }
        resize(2184, 1211);
        for (int c = 0; c < columns4K.size(); ++c)
            List->setColumnWidth(c, columns4K[c]);
    } else {
        SystemIcon->setFixedSize(68, 68);
        EmulatorIcon->setFixedSize(24, 24);
        const QScreen *screen = this->screen();
        if (screen && screen->size().width() < 1280) {
            UseBiggerFontIconSize->hide();
            resize(1000, height());
        }
    }
    ApplyRowIcons();
}

// Either picture loader may be unset; the pictures it would supply are then left out. The sizes
// asked for match the label sizes set in ApplyScreenLayout.
void TCheckedListEditor::SetIcons(const CustomizeIcons &icons)
{
    icons_ = icons;
    if (icons_.Standard)
        SystemIcon->setPixmap(icons_.Standard(GetSystemIconIndex(ArcadeSystemMame, false), UltraHD4KMode ? 128 : 68));
    if (icons_.Interface)
        EmulatorIcon->setPixmap(icons_.Interface(u"play_standard.ico"_s, UltraHD4KMode ? 48 : 24));
    ApplyRowIcons();
}

void TCheckedListEditor::ApplyRowIcons()
{
    List->setIconSize(QSize(iconSize_, iconSize_));
    // One picture per kind and size, shared by the rows.
    QHash<QString, QIcon> cache;
    // The loader runs only at the first use of a key. The prefixes m, s and d keep media files,
    // status numbers and driver files apart. The size is not in the key because the map lives for
    // one call, during which iconSize_ does not change.
    const auto icon = [&](const QString &key, const std::function<QPixmap()> &load) {
        auto it = cache.constFind(key);
        if (it == cache.cend())
            it = cache.insert(key, QIcon(load()));
        return *it;
    };
    const bool any = icons_.Standard || icons_.Interface;
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = List->topLevelItem(i);
        if (!any)
            break;
        const int media = item->data(0, MediaRole).toInt();
        const int status = item->data(0, StatusRole).toInt();
        const int driver = item->data(0, DriverRole).toInt();
        // A kind from 1 to MediaKindCount takes the media picture; other rows fall back to the
        // scan status, and a negative status sets none.
        if (media > 0 && media <= MediaKindCount && icons_.Interface) {
            const QString file = QString::fromLatin1(MediaKindTable[size_t(media)].IconFile.data(), qsizetype(MediaKindTable[size_t(media)].IconFile.size()));
            item->setIcon(0, icon(u"m"_s + file, [&] { return icons_.Interface(file, iconSize_); }));
        } else if (status >= 0 && icons_.Standard) {
            item->setIcon(0, icon(u"s"_s + QString::number(status),
                                  [&] { return icons_.Standard(status, StandardSizeFor(iconSize_)); }));
        }
        const QString driverFile = DriverStatusIconFile(driver);
        // Machine rows have seven columns with the driver in column 5; software rows have three
        // and stop at this test.
        if (!driverFile.isEmpty() && icons_.Interface && item->columnCount() > 5)
            item->setIcon(5, icon(u"d"_s + driverFile, [&] { return icons_.Interface(driverFile, iconSize_); }));
    }
}

std::vector<CheckedListRow> LoadSoftwareListRows(const QString &hashFolder)
{
    std::vector<CheckedListRow> rows;
    // QDir takes an empty path as the current directory, whose XML files would then be read.
    if (hashFolder.isEmpty())
        return rows;
    const QDir folder(hashFolder);
    for (const QString &file : folder.entryList({u"*.xml"_s}, QDir::Files)) {
        // Cuts off ".xml", so "nes.xml" gives the name "nes".
        const QString name = file.chopped(4);
        int kind = -1;
        QString description;
        ReadSoftwareListHeader(folder.filePath(file), kind, description);
        // This comes before the test for -1, so the list gets its row even when the header yields
        // no kind.
        if (name == u"vgmplay"_s)
            kind = MediaVideoGameMusic;
        if (kind == -1)
            continue;
        CheckedListRow row;
        row.Columns = {description, name, MediaKindCaption(kind)};
        row.Name = name;
        row.MediaKind = kind;
        rows.push_back(row);
    }
    return rows;
}

// Returns the state of the bigger-sizes box, after Abort too; it does not tell whether the list
// was saved.
bool RunSoftwareListCustomize(const SoftwareListCustomizeInput &input, QWidget *parent)
{
    TCheckedListEditor window(u"Customize Software List"_s, {u"Title"_s, u"Software Name"_s, u"Media"_s}, 1,
                              GetSoftlistExcludeFile(ArcadeSystemMame), parent);
    window.setObjectName(u"TFormArcadeSoftwareListCustomize"_s);
    window.LabelEmulatorVersion->setText(QString(input.EmulatorVersion).replace(u"\r\n"_s, u"\n"_s));
    window.UseBiggerFontIconSize->show();
    window.UseBiggerFontIconSize->setChecked(input.UseBiggerFontIconSize);
    // The box starts unchecked, so setChecked(false) sends no toggled signal and the normal sizes
    // have to be set by this direct call.
    window.SetBigger(input.UseBiggerFontIconSize);
    window.List->setColumnWidth(0, 600);
    window.List->setColumnWidth(1, 165);
    window.ApplyScreenLayout({1600, 378, 185});
    // isHidden() reports the explicit hide() from ApplyScreenLayout. isVisible() would not do, as
    // it is false for every control until the window is shown.
    if (!UltraHD4KMode && window.UseBiggerFontIconSize->isHidden()) {
        // A small screen: the narrower columns.
        window.List->setColumnWidth(0, 672);
        window.List->setColumnWidth(1, 165);
        window.List->setColumnWidth(2, 125);
    }
    window.SetRows(LoadSoftwareListRows(input.HashFolder));
    window.SetIcons(input.Icons);
    CloseBusyBox();
    window.exec();
    return window.UseBiggerFontIconSize->isChecked();
}

std::vector<CheckedListRow> LoadMachinesRows(const GamesListData &games, bool showGrayscaleIcons)
{
    std::vector<CheckedListRow> rows;
    for (const TEasyGameInfo &item : games.Items) {
        // Keeps MAME entries of kind 0 whose own SoftwareList is empty but which have at least one
        // entry in SoftwareLists.
        if (item.ArcadeSystem != ArcadeSystemMame || item.GameKind != 0 || !item.SoftwareList.isEmpty()
            || item.SoftwareLists.IsEmpty())
            continue;
        const TMachineGameInfo m = MakeMachineItem(item);
        CheckedListRow row;
        // The seven captions follow the header order in MakeMachinesCustomize. Column 3 has to
        // give the set name, because its text is what gets saved.
        for (int c = 0; c < 7; ++c)
            row.Columns << MachineItemCaption(m, c);
        row.Name = item.SetName;
        // True for any set that is not a clone, whether or not it has clones itself.
        row.Parent = item.CloneOf.isEmpty();
        row.FontKind = DefaultMachineFontKind(item.Availability, item.DriverStatus);
        row.StatusIcon = MachineItemImageIndex(m, 0, showGrayscaleIcons);
        row.DriverStatus = m.DriverStatus <= 2 ? int(m.DriverStatus) : -1;
        rows.push_back(row);
    }
    return rows;
}

// Returns the window filled and laid out but not yet run; the caller owns it and calls exec().
std::unique_ptr<TCheckedListEditor> MakeMachinesCustomize(const MachinesCustomizeInput &input, QWidget *parent)
{
    auto made = std::make_unique<TCheckedListEditor>(
        u"Customize MAME Machines List"_s,
        QStringList{u"Title"_s, u"Year"_s, u"Manufacturer"_s, u"Name"_s, u"Clone Of"_s, u"Driver"_s, u"Save State"_s}, 3,
        GetMachinesExcludeFile(ArcadeSystemMame), parent);
    TCheckedListEditor &window = *made;
    window.setObjectName(u"TFormArcadeMAMEMachinesCustomize"_s);
    window.LabelEmulatorVersion->setText(QString(input.EmulatorVersion).replace(u"\r\n"_s, u"\n"_s));
    window.LabelInfo->setText(u"Uncheck all machines you want to hide. Hiding parent set automatically hides all its clone "
                              u"sets, no need to uncheck them. \rUse popup menu to check/uncheck multiple selections."_s);
    window.LabelInfo->show();
    window.FilterShowParentSetsOnly->show();
    window.List->setContextMenuPolicy(Qt::CustomContextMenu);
    // The reference is to the heap object, so it stays valid when the pointer is returned. A
    // scroll area reports the position in viewport coordinates, hence the mapping through the
    // viewport.
    QObject::connect(window.List, &QWidget::customContextMenuRequested, &window, [&window](const QPoint &at) {
        window.PopupMachines->popup(window.List->viewport()->mapToGlobal(at));
    });
    // The large arrangement's columns, or the machines side panel's with a wider title.
    const QList<int> designed = UltraHD4KMode ? QList<int>{700, 70, 465, 250, 250, 280, 130}
                                              : QList<int>{320, 45, 120, 85, 85, 95, 90};
    for (int c = 0; c < int(designed.size()); ++c)
        window.List->setColumnWidth(c, designed[c]);
    window.ApplyScreenLayout(designed);
    if (input.Games)
        window.SetRows(LoadMachinesRows(*input.Games, input.ShowGrayscaleIcons));
    window.SetIcons(input.Icons);
    if (window.ItemCount() > 0) {
        // Name, clone and driver fitted to what they hold ("interton/vc4000.cpp"); the year and
        // the save state keep their widths unless their words need more ("Unsupported", the
        // "Save State" caption); the manufacturer keeps its width, as the title does not give
        // room for the longest names; the title column takes up the difference.
        QTreeWidget *list = window.List;
        // A focus margin of 2, for example, gives 2 * (2 + 1) + 4 = 10 pixels on top of the widest
        // text.
        const int padding = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 4;
        int before = 0;
        int after = 0;
        for (int c = 1; c < int(designed.size()); ++c) {
            before += list->columnWidth(c);
            const int needed = std::max(list->header()->sectionSizeHint(c), ColumnTextsWidth(list, c) + padding);
            // Columns 3 to 5 may shrink as well as grow, column 2 keeps its designed width, and
            // columns 1 and 6 can only grow.
            list->setColumnWidth(c, c >= 3 && c <= 5 ? needed : c == 2 ? designed[c] : std::max(designed[c], needed));
            after += list->columnWidth(c);
        }
        // On a normal screen the window grows by what they take, as far as the screen has room,
        // rather than cutting the titles short; the large window keeps its size.
        int grown = 0;
        if (!UltraHD4KMode && after > before) {
            const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
            const int room = screen ? screen->availableGeometry().width() - 40 : window.width();
            // The test for after > before also keeps the clamp's upper bound above its lower one.
            // If the columns need 75 pixels more in a window 1000 wide, a screen with 1280
            // available gives room 1240 and growth 75; one with 1040 gives room 1000 and growth 0.
            grown = std::clamp(room - window.width(), 0, after - before);
            window.resize(window.width() + grown, window.height());
        }
        // The designed columns 1 to 6 sum to 520 on a normal screen. If they now take 595, a title
        // of 320 stays 320 when the window grew by 75 and drops to 245 when it could not grow. It
        // never goes below 100.
        list->setColumnWidth(0, std::max(100, list->columnWidth(0) + before + grown - after));
    }
    return made;
}

// True only when the user confirmed and the exclude file was written.
bool RunMachinesCustomize(const MachinesCustomizeInput &input, QWidget *parent)
{
    const std::unique_ptr<TCheckedListEditor> window = MakeMachinesCustomize(input, parent);
    window->exec();
    return window->Confirmed();
}

#include "moc_uArcadeSoftwareListCustomize.cpp"
