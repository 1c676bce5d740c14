/*
 * Lets the user pick the MAME machine that runs a software list game or a console game, and
 * remembers the pick in an ini file. The two entry functions at the end read the stored machine,
 * answer an empty or one-machine list without the window, and otherwise run it modally. The window
 * relies on an order of calls: CurrentMachine and the AddMachine rows first, then Prepare, then
 * exec, and SelectedMachine while the window still exists. A result of 6 means confirmed; the
 * callers treat other results as an abort and fall back to the stored machine.
 */
#include "ui/arcade/uArcadeSoftwareListSelectMachineToRunGame.h"

#include "catalogue/SoftwareLists.h"
#include "core/TextLines.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/SettingsNotSaved.h"
#include "appearance/ListTheme.h"
#include "appearance/ControlTheme.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TPanelEx.h"
#include "appearance/ThemeSettings.h"
#include "appearance/ThemeState.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "core/uCommonCustom.h"
#include "platform/NaturalCompare.h"

#include "core/TextCodec.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

namespace {

// The ini section that Prepare reads the two check boxes from and done writes them to; both must
// use the same key names or the choice is lost between runs.
const QString OptionsSection = QStringLiteral("SelectMachineSoftwareListGame");
constexpr int MachineNameColumn = 1;
// Both roles are kept on column 0 of a row, whatever column is being looked at. Sorting moves
// rows, so the code finds a machine by its name text and its state by these roles, not by a row
// number.
constexpr int MissingRole = Qt::UserRole;
constexpr int MachineStatusRole = Qt::UserRole + 1;

// Natural order on the title, name, manufacturer, refresh and clone columns; plain
// case-insensitive order on the save-state column.
class MachineItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // The tree compares items through this operator, so the column comes from the tree's
        // current sort column; an item outside a tree is compared by title. The natural order
        // takes runs of digits as numbers, which puts "60 Hz" before "120 Hz" where a plain text
        // order would do the reverse.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 5)
            return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
        return StrCmpLogical(text(column), other.text(column)) < 0;
    }
};

} // namespace

// Builds the widgets, which Qt's parent links own, and connects them; the list stays empty until
// AddMachine. An empty extrasIniFile means the program's usual extras file, and another path makes
// the window read and save its options there.
TFormArcadeSoftwareListMachineToRunGame::TFormArcadeSoftwareListMachineToRunGame(QWidget *parent, const QString &extrasIniFile)
    : QDialog(parent), extrasIniFile_(extrasIniFile.isEmpty() ? GetExtrasIniFile() : extrasIniFile)
{
    setWindowTitle(QStringLiteral("Select a Machine to Run the Software List Game With"));
    auto *root = new QVBoxLayout(this);
    TopBar = new TPanelEx(this);
    TopBar->setObjectName(QStringLiteral("TopBar"));
    TopBar->SetStyle(TPanelEx::vgSimple);
    auto *bar = new QHBoxLayout(TopBar);
    GameIcon = new QLabel(TopBar);
    GameIcon->setObjectName(QStringLiteral("GameIcon"));
    IconMediaType = new QLabel(TopBar);
    IconMediaType->setObjectName(QStringLiteral("IconMediaType"));
    auto *texts = new QVBoxLayout;
    LabelGameTitle = new QLabel(TopBar);
    QFont f = LabelGameTitle->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    LabelGameTitle->setFont(f);
    LabelGameName = new QLabel(TopBar);
    texts->addWidget(LabelGameTitle);
    texts->addWidget(LabelGameName);
    bar->addWidget(GameIcon, 0, Qt::AlignVCenter);
    bar->addLayout(texts, 1);
    bar->addWidget(IconMediaType, 0, Qt::AlignVCenter);
    root->addWidget(TopBar);
    LabelSoftwarelistTitleW = new QLabel(this);
    root->addWidget(LabelSoftwarelistTitleW);
    MachinesListView = new QTreeWidget(this);
    MachinesListView->setRootIsDecorated(false);
    // The column positions are used as bare numbers elsewhere: 1 is the name that identifies a
    // machine, 5 gets the plain sort order, 6 carries the driver status picture, and Prepare has
    // one large width for each of the seven. Moving or adding a column means changing all of
    // these.
    MachinesListView->setHeaderLabels({QStringLiteral("Machine"), QStringLiteral("Name"), QStringLiteral("Manufacturer"),
                                       QStringLiteral("Hz"), QStringLiteral("Clone of"), QStringLiteral("Save State"), QString()});
    MachinesListView->setSortingEnabled(true);
    MachinesListView->setSelectionMode(QAbstractItemView::SingleSelection);
    MachinesListView->setObjectName(QStringLiteral("MachinesListView"));
    root->addWidget(MachinesListView, 1);
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *bottom = new QHBoxLayout(PanelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    LabelTotalMachines = new QLabel(QStringLiteral("Total 000"), PanelBottom);
    LabelTotalMachines->setObjectName(QStringLiteral("LabelTotalMachines"));
    ShowAvailableMachinesOnly = new QCheckBox(QStringLiteral("Show Available Only"), PanelBottom);
    ShowAvailableMachinesOnly->setObjectName(QStringLiteral("ShowAvailableMachinesOnly"));
    HidePreliminaryMachines = new QCheckBox(QStringLiteral("Hide Preliminary Machines"), PanelBottom);
    HidePreliminaryMachines->setObjectName(QStringLiteral("HidePreliminaryMachines"));
    ButtonResetToCurrent = new QPushButton(QStringLiteral("Reset"), PanelBottom);
    ButtonResetToCurrent->setObjectName(QStringLiteral("ButtonResetToCurrent"));
    ButtonYes = new QPushButton(QStringLiteral("Confirm"), PanelBottom);
    ButtonYes->setObjectName(QStringLiteral("ButtonYes"));
    ButtonNo = new QPushButton(QStringLiteral("Abort"), PanelBottom);
    ButtonNo->setObjectName(QStringLiteral("ButtonNo"));
    bottom->addWidget(LabelTotalMachines);
    bottom->addWidget(ShowAvailableMachinesOnly);
    bottom->addWidget(HidePreliminaryMachines);
    bottom->addStretch();
    bottom->addWidget(ButtonResetToCurrent);
    bottom->addWidget(ButtonYes);
    bottom->addWidget(ButtonNo);
    root->addWidget(PanelBottom);
    if (UltraHD4KMode)
        LayoutLargeScreen();
    else
        resize(1000, 560);

    // The keys reach the window before the list, which would otherwise take "S" and "Q" for its
    // incremental search.
    const MessageBoxEnvironment &hooks = MessageBoxHooks();
    // The mode is read once here and then stays fixed for the life of this window. The hook may be
    // unset, in which case the normal keys apply.
    BrowseMode = hooks.ArcadeControlBrowsing && hooks.ArcadeControlBrowsing();
    MachinesListView->installEventFilter(this);

    connect(ShowAvailableMachinesOnly, &QCheckBox::toggled, this, &TFormArcadeSoftwareListMachineToRunGame::ApplyFilter);
    connect(HidePreliminaryMachines, &QCheckBox::toggled, this, &TFormArcadeSoftwareListMachineToRunGame::ApplyFilter);
    // Goes back to the stored machine, which ApplyFilter never hides. When nothing is stored, or
    // the stored name is not in the list, SelectMachine falls back to the first visible row.
    connect(ButtonResetToCurrent, &QPushButton::clicked, this, [this]() { SelectMachine(CurrentMachine); });
    // 6 and 7 are the window's own results for confirm and abort. Closing it from the title bar
    // ends with QDialog's rejected result, 0, which the callers handle like 7 because they test
    // only for 6.
    connect(ButtonYes, &QPushButton::clicked, this, [this]() { done(6); });
    connect(ButtonNo, &QPushButton::clicked, this, [this]() { done(7); });
    connect(MachinesListView, &QTreeWidget::itemDoubleClicked, this, [this]() { done(6); });
    connect(MachinesListView, &QTreeWidget::currentItemChanged, this, [this] { UpdateSelectionColors(false); });
}

// Runs at the end of the constructor because the font loop reaches only the child widgets that
// exist by then. The title's larger font is set after that loop, which would otherwise bring it
// back to 16.
void TFormArcadeSoftwareListMachineToRunGame::LayoutLargeScreen()
{
    // The large arrangement: its client, font, row, column, icon and bottom panel sizes.
    SetControlFontSize(this, 16);
    for (QWidget *w : findChildren<QWidget *>())
        SetControlFontSize(w, 16);
    QFont title = LabelGameTitle->font();
    title.setPointSize(19);
    LabelGameTitle->setFont(title);
    // Narrow margins, so that the columns' widths fill the list without a horizontal scroll bar.
    layout()->setContentsMargins(8, 8, 8, 0);
    SetListRowHeight(MachinesListView, 37);
    MachinesListView->setIconSize(QSize(32, 32));
    // The status column is narrower than a header at the large font would allow by itself.
    MachinesListView->header()->setMinimumSectionSize(20);
    PanelBottom->setFixedHeight(71);
    for (QCheckBox *box : {ShowAvailableMachinesOnly, HidePreliminaryMachines})
        box->setMinimumHeight(LargeScreenMetricsFor(true).checkRowHeight);
    LayoutDialogButtons(PanelBottom, ButtonYes, ButtonNo, false, -1, 0);
    ButtonResetToCurrent->setFixedSize(168, 45);
    resize(2184, 1211);
}

// Fills the top bar. With itemKind 1 the heading is consoleHeader and the second line shows the
// set name as a file; otherwise the heading is the software list's title and the second line shows
// gameNameLine. The parameter that does not belong to the kind is ignored, so a caller may pass it
// empty.
void TFormArcadeSoftwareListMachineToRunGame::SetGame(const ArcadeGameInfo &game, const QString &gameNameLine,
                                                      const QString &consoleHeader)
{
    LabelGameTitle->setText(game.title);
    if (game.itemKind == 1) {
        LabelSoftwarelistTitleW->setText(consoleHeader);
        LabelGameName->setText(QStringLiteral("file: ") + game.setName);
    } else {
        LabelSoftwarelistTitleW->setText(game.softwareListTitle);
        LabelGameName->setText(QStringLiteral("name: ") + gameNameLine);
    }
    if (!game.usage.isEmpty())
        LabelGameName->setText(LabelGameName->text() + QStringLiteral("\nusage: ") + game.usage);
    // The pictures the games list shows for the game, on the colours of its availability.
    const int side = UltraHD4KMode ? 48 : 32;
    const MessageBoxEnvironment &pictures = MessageBoxHooks();
    GameIcon->setPixmap(pictures.GameStatusIcon ? pictures.GameStatusIcon(side) : QPixmap());
    IconMediaType->setPixmap(pictures.MediaTypeIcon ? pictures.MediaTypeIcon(side) : QPixmap());
    // The availability field is used for software list games only; a console item passes -1 in its
    // place.
    SetTopBarStatusColors(game.itemKind == 1 ? -1 : game.availability, TopBar, false);
}

void TFormArcadeSoftwareListMachineToRunGame::AddMachine(const MachineChoice &m)
{
    auto *item = new MachineItem(MachinesListView, QStringList{m.title, m.name, m.manufacturer, m.refresh, m.cloneOf, m.saveState,
                                                              m.driverStatus == 2 ? QStringLiteral("Preliminary") : QString()});
    item->setIcon(0, m.icon);
    item->setIcon(6, m.statusPicture);
    // The icons' own size; the large arrangement shows them 32 high.
    if (!m.icon.isNull() && !m.icon.availableSizes().isEmpty()) {
        const QSize side = m.icon.availableSizes().constFirst();
        // The icon size belongs to the whole list, so the last machine with a usable icon decides
        // it. In the large arrangement the height becomes 32 and the width follows: a 32 by 16
        // icon is fitted into 1024 by 32 and gives 64 by 32. The width bound is that generous so
        // that the height is always the limit.
        MachinesListView->setIconSize(UltraHD4KMode ? side.scaled(side.width() * 32, 32, Qt::KeepAspectRatio) : side);
    }
    item->setData(0, MissingRole, m.missingFiles);
    item->setData(0, MachineStatusRole, m.driverStatus);
}

// Call once, after CurrentMachine is set and the machines are added: it sorts, colours and
// measures the rows that exist at that moment. A row added later would keep the default font and
// escape the filter until the next ApplyFilter.
void TFormArcadeSoftwareListMachineToRunGame::Prepare()
{
    if (QFileInfo(extrasIniFile_).isFile()) {
        const IniFile ini(extrasIniFile_);
        // Setting a check box would otherwise emit toggled and start ApplyFilter for each option
        // in turn; the filter is applied once, at the end of this method. Without an ini file both
        // boxes keep their unchecked state.
        ShowAvailableMachinesOnly->blockSignals(true);
        HidePreliminaryMachines->blockSignals(true);
        QStringList outOfRange;
        ShowAvailableMachinesOnly->setChecked(
            ReadFlagInRange(ini, OptionsSection, QStringLiteral("ShowAvailableMachinesOnly"), false, &outOfRange));
        HidePreliminaryMachines->setChecked(
            ReadFlagInRange(ini, OptionsSection, QStringLiteral("HidePreliminaryMachines"), false, &outOfRange));
        ShowAvailableMachinesOnly->blockSignals(false);
        HidePreliminaryMachines->blockSignals(false);
        ShowSettingsOutOfRange(windowTitle(), extrasIniFile_, outOfRange);
    }
    MachinesListView->sortItems(0, Qt::AscendingOrder);
    // Each machine in the font of its availability (missing files red, preliminary struck out);
    // the current machine bold, and in Night Mode in its own colour.
    const bool night = NightModeEnabled != 0;
    for (int i = 0; i < MachinesListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = MachinesListView->topLevelItem(i);
        const int kind = DefaultMachineFontKind(item->data(0, MissingRole).toBool() ? 1 : 0, item->data(0, MachineStatusRole).toInt());
        const bool current = item->text(MachineNameColumn) == CurrentMachine;
        // The fonts must be set before the column widths are worked out below, since bold text is
        // wider. setBold is called for each row, so the current machine is the only bold one
        // whatever the default font says.
        QFont font = DefaultGameFont(kind, true);
        font.setBold(current);
        const QColor color = current && night ? ThemeColorToQColor(0x0053E6) : DefaultGameFontColor(kind, night);
        for (int c = 0; c < MachinesListView->columnCount(); ++c) {
            item->setFont(c, font);
            item->setForeground(c, color);
        }
    }
    if (UltraHD4KMode) {
        // The seven widths add up to 2162, which fits the 2168 that the 2184 wide window leaves
        // between its two margins of 8.
        static constexpr int largeColumns[] = {880, 250, 465, 145, 250, 138, 34};
        // A text wider than its column at the large font (the full refresh rate, a long clone
        // name, the "Save State" caption) widens the column; the machine column gives the room, so
        // the list keeps its width.
        const auto textWidth = [this](int c) {
            const int header = MachinesListView->header()->fontMetrics().horizontalAdvance(MachinesListView->headerItem()->text(c));
            // Takes the wider of the caption and the row texts, then adds the margin a Qt style
            // puts on both sides of an item's text and 12 more. With a style margin of 2 that is 2
            // * 3 + 12 = 18 on top of the text.
            return std::max(header, ColumnTextsWidth(MachinesListView, c))
                + 2 * (MachinesListView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, MachinesListView) + 1) + 12;
        };
        int taken = 0;
        for (int c = 1; c < MachinesListView->columnCount(); ++c) {
            int width = largeColumns[c];
            // The last column holds the status picture and keeps its fixed 34, so its
            // "Preliminary" text does not widen it.
            if (c < MachinesListView->columnCount() - 1)
                width = std::max(width, textWidth(c));
            // Sums what the other columns took beyond their planned widths. If the refresh column
            // needs 175 instead of 145 and the rest fit, taken is 30 and the machine column
            // shrinks from 880 to 850.
            taken += width - largeColumns[c];
            MachinesListView->setColumnWidth(c, width);
        }
        MachinesListView->setColumnWidth(0, largeColumns[0] - taken);
    } else {
        for (int c = 0; c < MachinesListView->columnCount(); ++c)
            MachinesListView->resizeColumnToContents(c);
    }
    if (!CurrentMachine.isEmpty())
        SelectMachine(CurrentMachine);
    // Has to be cleared before the call below, because ApplyFilter does nothing while the list is
    // being filled. The stored machine is selected beforehand, so the filter finds it as the row
    // to keep.
    filling_ = false;
    ApplyFilter();
}

// Hides rows by the two check boxes, but never the selected machine nor the stored one, so ticking
// a box cannot take away the user's choice. For example, with ten machines of which four miss
// files, one of those four being stored and selected, "Show Available Only" leaves seven rows and
// the label says so.
void TFormArcadeSoftwareListMachineToRunGame::ApplyFilter()
{
    if (filling_)
        return;
    // Must be read before clearSelection, after which SelectedMachine would return nothing. If
    // both names are empty no row is exempt, and the last call selects the first row left visible.
    QString keep = SelectedMachine();
    if (keep.isEmpty())
        keep = CurrentMachine;
    MachinesListView->clearSelection();
    int visible = 0;
    for (int i = 0; i < MachinesListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = MachinesListView->topLevelItem(i);
        const QString name = item->text(MachineNameColumn);
        bool hide = false;
        if (name != keep && name != CurrentMachine)
            hide = (ShowAvailableMachinesOnly->isChecked() && item->data(0, MissingRole).toBool())
                || (HidePreliminaryMachines->isChecked() && item->data(0, MachineStatusRole).toInt() == 2);
        item->setHidden(hide);
        if (!hide)
            ++visible;
    }
    LabelTotalMachines->setText(QStringLiteral("Total ") + QString::number(visible));
    SelectMachine(keep);
}

// Selects the visible row with this exact name, or the first visible row when there is none, and
// scrolls to it. With no visible row the selection stays as it was. It also gives the list the
// focus, so after a click on a check box or on "Reset" the arrow keys move through the machines
// again.
void TFormArcadeSoftwareListMachineToRunGame::SelectMachine(const QString &name)
{
    QTreeWidgetItem *first = nullptr;
    QTreeWidgetItem *hit = nullptr;
    for (int i = 0; i < MachinesListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = MachinesListView->topLevelItem(i);
        if (item->isHidden())
            continue;
        if (!first)
            first = item;
        if (item->text(MachineNameColumn) == name) {
            hit = item;
            break;
        }
    }
    QTreeWidgetItem *target = hit ? hit : first;
    if (!target)
        return;
    MachinesListView->setCurrentItem(target);
    // SelectedMachine reads the selected items, not the current item, so the row has to be
    // selected as well as current.
    target->setSelected(true);
    MachinesListView->scrollToItem(target);
    MachinesListView->setFocus();
}

void TFormArcadeSoftwareListMachineToRunGame::UpdateSelectionColors(bool force)
{
    // The selection bar tells whether the chosen machine has its files.
    const QTreeWidgetItem *item = MachinesListView->currentItem();
    // With no current row the status is 0, the same as for a machine that has its files.
    const int status = item && item->data(0, MissingRole).toBool() ? 1 : 0;
    if (!SelectionStatusChanged(MachinesListView, status, force))
        return;
    const SelectionBarColors bar = ListViewSelectionColors(ThemeSettings(), status, MachinesListView->objectName(), false);
    // Starts from the list's present palette so that only the highlight colours change. The
    // inactive pair is set too, so the bar still shows the machine's state when the window loses
    // the focus.
    QPalette pal = MachinesListView->palette();
    pal.setColor(QPalette::Active, QPalette::Highlight, ThemeColorToQColor(bar.gradientTop));
    pal.setColor(QPalette::Active, QPalette::HighlightedText, ThemeColorToQColor(bar.text));
    pal.setColor(QPalette::Inactive, QPalette::Highlight, ThemeColorToQColor(bar.inactiveGradientTop));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, ThemeColorToQColor(bar.inactiveText));
    MachinesListView->setPalette(pal);
}

// Returns an empty string when nothing is selected, which the callers treat as no choice. The list
// allows one selected row, so the first is the only one.
QString TFormArcadeSoftwareListMachineToRunGame::SelectedMachine() const
{
    const QList<QTreeWidgetItem *> selected = MachinesListView->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(MachineNameColumn);
}

int TFormArcadeSoftwareListMachineToRunGame::VisibleCount() const
{
    int n = 0;
    for (int i = 0; i < MachinesListView->topLevelItemCount(); ++i)
        if (!MachinesListView->topLevelItem(i)->isHidden())
            ++n;
    return n;
}

// Returns true when the key is used up and must go no further. Normally Enter confirms and Esc
// aborts; in the browse mode S and Q take those parts, and Enter and Esc are swallowed without
// effect. Both keyPressEvent and eventFilter go through here, so the keys act alike whether the
// list or the window receives them.
bool TFormArcadeSoftwareListMachineToRunGame::HandleFormKey(const QKeyEvent *event)
{
    const int key = event->key();
    const bool accept = BrowseMode ? key == Qt::Key_S : (key == Qt::Key_Return || key == Qt::Key_Enter);
    const bool abort = BrowseMode ? key == Qt::Key_Q : key == Qt::Key_Escape;
    if (accept) {
        // Confirming while "Abort" has the focus counts as an abort, so S in the browse mode acts
        // on the button the user has moved to.
        done(ButtonNo->hasFocus() ? 7 : 6);
        return true;
    }
    if (abort) {
        done(7);
        return true;
    }
    // Enter and Esc belong to the arcade controls in the browse mode.
    return BrowseMode && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape);
}

void TFormArcadeSoftwareListMachineToRunGame::keyPressEvent(QKeyEvent *event)
{
    // Keys that were used up must not reach QDialog, which would close the window on Esc and press
    // the default button on Enter.
    if (!HandleFormKey(event))
        QDialog::keyPressEvent(event);
}

bool TFormArcadeSoftwareListMachineToRunGame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MachinesListView && event->type() == QEvent::KeyPress && HandleFormKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TFormArcadeSoftwareListMachineToRunGame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (firstColumnFitted_)
        return;
    // The width is taken off only once: with a first column of 880 and a bar 17 wide it becomes
    // 863, and without this flag each further show would take another 17.
    firstColumnFitted_ = true;
    // Once the list has its size: a vertical scroll bar takes its width from the first column,
    // so that the others stay whole.
    QTimer::singleShot(0, this, [this] {
        // Qt lays items out lazily, so the layout is forced before the scroll bar's range is read;
        // a maximum above 0 means the rows do not all fit.
        MachinesListView->doItemsLayout();
        if (MachinesListView->verticalScrollBar()->maximum() > 0) {
            const int bar = MachinesListView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, MachinesListView);
            MachinesListView->setColumnWidth(0, std::max(100, MachinesListView->columnWidth(0) - bar));
        }
    });
}

// Confirming, aborting and closing all end here, so the check boxes are saved even when no machine
// is chosen. They are written only to an ini file that already exists. A failed save is reported
// but does not keep the window open, as the base call that ends exec comes afterwards.
void TFormArcadeSoftwareListMachineToRunGame::done(int result)
{
    if (QFileInfo(extrasIniFile_).isFile()) {
        IniFile ini(extrasIniFile_);
        ini.WriteBool(OptionsSection, QStringLiteral("ShowAvailableMachinesOnly"), ShowAvailableMachinesOnly->isChecked());
        ini.WriteBool(OptionsSection, QStringLiteral("HidePreliminaryMachines"), HidePreliminaryMachines->isChecked());
        QString error;
        if (!ini.UpdateFile(&error))
            ShowSettingsNotSaved(windowTitle(), extrasIniFile_, error);
    }
    QDialog::done(result);
}

// Makes the text of the refresh column. "59.94" becomes "60 Hz" in the normal arrangement and
// stays "59.94 Hz" in the large one, which has room for it. Text that is not a number is kept as
// it is with the unit added, and an empty rate stays empty.
QString MachineChooserRateText(const QString &rate)
{
    if (rate.isEmpty())
        return QString();
    bool number = false;
    const double hz = rate.toDouble(&number);
    return (number && !UltraHD4KMode ? QString::number(qRound(hz)) : rate) + QStringLiteral(" Hz");
}

// Saves one "list=machine" line and leaves the other lines in place. False comes in two kinds:
// with error left untouched for an empty argument, an unknown path or a read-only file, and with a
// text in error when reading or writing failed. Callers pass in an empty error and report only the
// second kind. The error pointer may be null.
bool StoreSoftwareListMachine(int arcadeSystem, const QString &list, const QString &machine, QString *error)
{
    const QString path = GetMachinesIniFile(1, arcadeSystem);
    if (path.isEmpty() || list.isEmpty() || machine.isEmpty())
        return false;
    // The other lists' choices are kept: a file there that cannot be read is not written over.
    QStringList lines;
    const OwnFileContent content = ReadOwnFile(path);
    if (content.Data) {
        // A file that does not exist yet is the one read failure that is accepted; the list then
        // starts empty and the file is made by the write below.
        lines = SplitTextLines(DecodeText(*content.Data));
    } else if (content.Error != ENOENT) {
        if (error)
            *error = content.ErrorText;
        return false;
    }
    // Drops blank lines at the end, because the write adds a final line end itself and they would
    // otherwise pile up with each save.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // An older choice for the list is replaced, so the name=value lookup finds the new one.
    bool replaced = false;
    for (QString &l : lines) {
        const int eq = int(l.indexOf(QLatin1Char('=')));
        // The whole text before the first equals sign must match, ignoring case. Storing "two" for
        // the list "abc" turns "ABC=one" into "abc=two" and leaves "abcd=one" alone.
        if (eq >= 0 && l.left(eq).compare(list, Qt::CaseInsensitive) == 0) {
            l = list + QLatin1Char('=') + machine;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        lines << list + QLatin1Char('=') + machine;
    if (IniFile::IsReadOnly(path))
        return false;
    ForceFileFolder(path);
    QString reason;
    if (WriteFileAtomically(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), &reason))
        return true;
    if (error)
        *error = reason.isEmpty() ? QStringLiteral("The file could not be written.") : reason;
    return false;
}

namespace {

// A choice that could not be remembered is still used for this run; the user learns that the
// file kept its older contents. A read-only file is left alone on purpose and says nothing.
void ReportMachineNotStored(const QString &caption, const QString &file, const QString &error)
{
    if (!error.isEmpty())
        ShowSettingsNotSaved(caption, file, error);
}

} // namespace

// Returns the name of the machine to run: empty when there are no machines, the only one when
// there is one, otherwise the confirmed choice or, after an abort, the stored name. The stored
// name may itself be empty, so callers have to expect an empty result.
QString SelectMachineForSoftwareListGame(QWidget *parent, const ArcadeGameInfo &game, const QList<MachineChoice> &machines,
                                         const QString &gameNameLine, bool informSingle)
{
    const int system = game.itemKind == 1 ? ArcadeSystemMame : game.arcadeSystem;
    const QString stored = ReadMachinesUserCustomValue(game.softwareList, system);
    const QString listText = game.softwareListTitle + QStringLiteral(" [") + game.softwareList + QLatin1Char(']');
    if (machines.isEmpty()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    No machine sets were found. Make sure you have a MAME games list.\r\nSoftware List: ") + listText);
        ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Select Machine to Run Software List Game"), -1, MessageIconInfo, 0, 2);
        return QString();
    }
    const QString caption = QStringLiteral("Select Machine to Run Software List Game");
    if (machines.size() == 1) {
        const MachineChoice &only = machines.first();
        QString error;
        // A stored choice is not overwritten when only one machine is left, although that machine
        // is the one returned.
        if (stored.isEmpty() && !StoreSoftwareListMachine(system, game.softwareList, only.name, &error))
            ReportMachineNotStored(caption, GetMachinesIniFile(1, system), error);
        // The message says that the machine is already selected, so it is left out when saving has
        // just failed and been reported.
        if (informSingle && error.isEmpty()) {
            PrepareMessageBox(false);
            AddMessageBoxText(QStringLiteral("    There is only one machine compatible with this software list game and it's already "
                                             "selected.\r\n\r\nSoftware List: ")
                              + listText + QStringLiteral("\r\nMachine: ") + only.title + QStringLiteral(" [") + only.name
                              + QLatin1Char(']'));
            // A machine without its files runs nothing: the user learns it here too.
            if (only.availability != 0)
                AddMessageBoxText(QStringLiteral("\r\n\r\n    The machine is ")
                                      + (only.availability == 2 ? QStringLiteral("Not Available: its ROMs were not found, so the games of this "
                                                                                 "software list cannot run until they are added.")
                                                                : QStringLiteral("missing ROMs/CHDs: the games of this software list might not run properly.")),
                                  ThemePalette[8]);
            ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Select Machine to Run Software List Game"), -1, MessageIconInfo, 0, 2);
        }
        return only.name;
    }
    TFormArcadeSoftwareListMachineToRunGame w(parent);
    w.CurrentMachine = stored;
    w.SetGame(game, gameNameLine, QString());
    for (const MachineChoice &m : machines)
        w.AddMachine(m);
    w.Prepare();
    if (w.exec() != 6)
        return stored;
    const QString chosen = w.SelectedMachine();
    if (chosen.isEmpty())
        return stored;
    QString error;
    if (!StoreSoftwareListMachine(system, game.softwareList, chosen, &error))
        ReportMachineNotStored(caption, GetMachinesIniFile(1, system), error);
    return chosen;
}

namespace {

// Stores the machine under the system's display name as section and the media kind's short id as
// key, so one system can use different machines for different media. A read-only file gives false
// without a text, as for software lists, but here error must not be null.
bool StoreConsoleMachine(int consoleSystem, int mediaKind, const QString &machine, QString *error)
{
    const QString file = GetMachinesCustomGamesIniFile(ArcadeSystemMame);
    if (IniFile::IsReadOnly(file))
        return false;
    IniFile ini(file);
    ini.WriteString(SystemDisplayName(consoleSystem), MediaKindShortId(mediaKind), machine);
    QString reason;
    if (ini.UpdateFile(&reason))
        return true;
    *error = reason.isEmpty() ? QStringLiteral("The file could not be written.") : reason;
    return false;
}

} // namespace

// The console counterpart of SelectMachineForSoftwareListGame, with the same steps and a different
// store. It returns an empty string when the system has no name or the media kind is not valid,
// because the two together form the key of the stored choice. With no machines it shows a message
// and returns the stored name rather than an empty one.
QString SelectMAMEMachineForGame(QWidget *parent, const ArcadeGameInfo &game, const QList<MachineChoice> &machines,
                                 bool informSingle)
{
    const QString systemName = SystemDisplayName(game.consoleSystem);
    if (systemName.isEmpty() || !IsMediaKind(game.mediaKind))
        return QString();
    // The preset word is used in the headings if the call below leaves it unchanged.
    QString kind = QStringLiteral("Console");
    GetSystemKindName(game.consoleSystem, false, kind);
    const QString heading = QStringLiteral("Select Machine to Run ") + kind + QStringLiteral(" Game");
    const QString stored = ReadMachinesCustomGamesValue(systemName, MediaKindShortId(game.mediaKind));
    if (machines.isEmpty()) {
        // A system's machines are found through the MAME software lists assigned to it, which only
        // the Systems Editor assigns: without one no games list can help.
        const bool listsAssigned = !ConsoleSoftwareLists(game.consoleSystem).isEmpty();
        PrepareMessageBox(false);
        AddMessageBoxText((listsAssigned ? QStringLiteral("    No MAME machine sets were found. Make sure you have a MAME games list.")
                                         : QStringLiteral("    No MAME software list is assigned to this system yet. Assign its software "
                                                          "lists with Console/Computer > Systems Editor."))
                          + QStringLiteral("\r\nSystem: ") + systemName);
        ShowMessageBox(QStringLiteral("Info"), heading, -1, MessageIconInfo, 0, 2);
        return stored;
    }
    if (machines.size() == 1) {
        const MachineChoice &only = machines.first();
        QString error;
        if (stored.isEmpty() && !StoreConsoleMachine(game.consoleSystem, game.mediaKind, only.name, &error))
            ReportMachineNotStored(heading, GetMachinesCustomGamesIniFile(ArcadeSystemMame), error);
        if (informSingle && error.isEmpty()) {
            PrepareMessageBox(false);
            AddMessageBoxText(QStringLiteral("    There is only one machine compatible with this system and it's already selected.\r\n\r\nSystem: ")
                              + systemName + QStringLiteral("\r\nMachine: ") + only.title + QStringLiteral(" [") + only.name
                              + QLatin1Char(']'));
            ShowMessageBox(QStringLiteral("Info"), heading, -1, MessageIconInfo, 0, 2);
        }
        return only.name;
    }
    TFormArcadeSoftwareListMachineToRunGame w(parent);
    w.setWindowTitle(QStringLiteral("Select a MAME Machine to Run the ") + kind + QStringLiteral(" Game With"));
    w.CurrentMachine = stored;
    w.SetGame(game, QString(), systemName + QStringLiteral(" - ") + MediaKindCaption(game.mediaKind));
    for (const MachineChoice &m : machines)
        w.AddMachine(m);
    w.Prepare();
    if (w.exec() != 6)
        return stored;
    const QString chosen = w.SelectedMachine();
    if (chosen.isEmpty())
        return stored;
    QString error;
    if (!StoreConsoleMachine(game.consoleSystem, game.mediaKind, chosen, &error))
        ReportMachineNotStored(heading, GetMachinesCustomGamesIniFile(ArcadeSystemMame), error);
    return chosen;
}

#include "moc_uArcadeSoftwareListSelectMachineToRunGame.cpp"
