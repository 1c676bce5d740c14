/*
 * Lets the user put the selected games of a multi-slot machine in slot order and turns the result
 * into command-line arguments. SelectMultiSlotGames runs the checks, fills the window with
 * SetMachine, AddGame and SetNeoGeoMachines in that order, shows it, and reads the slots back only
 * when it closes with 1. A game's row is its slot, so the rows themselves hold the result and no
 * second list is kept. Whatever changes the rows or slotCount_ ends in Renumber, which redoes the
 * numbers, the grey of surplus games and the column widths.
 */
#include "ui/arcade/uArcadeMultiSlotGames.h"

#include "core/DataPaths.h"
#include "core/Globals.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "arcade/ArcadeLauncher.h"
#include "catalogue/GamesListLoader.h"
#include "ui/common/SmallDialogs.h"
#include "ui/gameslist/ListViewHelpers.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order is that of the header labels and of MultiSlotLargeGamesColumns. FitGamesColumns also
// walks from NameColumn to YearColumn as one run, so a column put between them needs a least width
// there too.
enum GameColumn { SlotColumn, TitleColumn, NameColumn, CloneColumn, PlayedColumn, PlayersColumn, YearColumn, StatusColumn };
constexpr int MachineSlotsRole = Qt::UserRole;

// Joins only the parts that exist: three plays and a date give "3x" and the date with a blank
// between, a game never played gives an empty text.
QString PlayedText(const GameRecord &g)
{
    QStringList parts;
    if (g.PlayCount > 0)
        parts << QString::number(g.PlayCount) + QLatin1Char('x');
    if (g.LastPlayed > 0)
        parts << FormatLastPlayed(g.LastPlayed, false);
    return parts.join(QLatin1Char(' '));
}

// Stands for the Neo-Geo until a machine of the machines file is applied, so that the caption and
// the six slots are set even without such a file.
MultiSlotMachineInfo DefaultNeoGeoMachine()
{
    return {QStringLiteral("neogeo"), QStringLiteral("Neo-Geo MV-6F"), QStringLiteral("1990"), 6, QString(), QString()};
}

} // namespace

// Stacks the help line, the Neo-Geo line, the machine panel, the games and the buttons in one
// column. The Neo-Geo line and the machine panel start hidden: SetMachine shows the first for
// "neogeo", ShowMachinePanel the second in place of the games.
TFormArcadeMultiSlotGames::TFormArcadeMultiSlotGames(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormArcadeMultiSlotGames"));
    auto *root = new QVBoxLayout(this);
    LabelHelpText = new QLabel(this);
    root->addWidget(LabelHelpText);

    PanelNeoGeoMVS = new QWidget(this);
    auto *neoGeo = new QHBoxLayout(PanelNeoGeoMVS);
    neoGeo->setContentsMargins(0, 0, 0, 0);
    LabelMultiSlotMachines = new QLabel(PanelNeoGeoMVS);
    ButtonChangePanelNeoGeoMVS = new QPushButton(QStringLiteral("Change"), PanelNeoGeoMVS);
    neoGeo->addWidget(LabelMultiSlotMachines, 1);
    neoGeo->addWidget(ButtonChangePanelNeoGeoMVS);
    PanelNeoGeoMVS->hide();
    root->addWidget(PanelNeoGeoMVS);

    PanelMultiSlotMachines = new QWidget(this);
    auto *machines = new QVBoxLayout(PanelMultiSlotMachines);
    machines->setContentsMargins(0, 0, 0, 0);
    machines->addWidget(new QLabel(QStringLiteral("Choose machine to run games with, click \"Ok\" button"), PanelMultiSlotMachines));
    MultiSlotMachines = new QTreeWidget(PanelMultiSlotMachines);
    MultiSlotMachines->setRootIsDecorated(false);
    MultiSlotMachines->setHeaderLabels({QStringLiteral("Machine Title"), QStringLiteral("Year"), QStringLiteral("Slots"),
                                        QStringLiteral("Video Chipset"), QStringLiteral("Name"), QStringLiteral("Notes")});
    machines->addWidget(MultiSlotMachines);
    auto *machineButtons = new QHBoxLayout;
    machineButtons->addWidget(new QLabel(QStringLiteral("default machine is in bold"), PanelMultiSlotMachines), 1);
    ButtonOkMultiSlotMachines = new QPushButton(QStringLiteral("Ok"), PanelMultiSlotMachines);
    ButtonCancelMultiSlotMachines = new QPushButton(QStringLiteral("Cancel"), PanelMultiSlotMachines);
    machineButtons->addWidget(ButtonOkMultiSlotMachines);
    machineButtons->addWidget(ButtonCancelMultiSlotMachines);
    machines->addLayout(machineButtons);
    PanelMultiSlotMachines->hide();
    root->addWidget(PanelMultiSlotMachines, 1);

    GamesList = new QTreeWidget(this);
    GamesList->setRootIsDecorated(false);
    GamesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GamesList->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("Clone of"),
                                QStringLiteral("Played"), QStringLiteral("Players"), QStringLiteral("Year"), QString()});
    root->addWidget(GamesList, 1);

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *buttons = new QHBoxLayout(PanelBottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    ButtonUp = new QPushButton(QStringLiteral("Move Up"), PanelBottom);
    ButtonUp->setObjectName(QStringLiteral("ButtonUp"));
    ButtonDown = new QPushButton(QStringLiteral("Move Down"), PanelBottom);
    ButtonDown->setObjectName(QStringLiteral("ButtonDown"));
    ButtonRemoveFromList = new QPushButton(QStringLiteral("Remove"), PanelBottom);
    ButtonRemoveFromList->setObjectName(QStringLiteral("ButtonRemoveFromList"));
    ButtonOk = new QPushButton(QStringLiteral("Confirm"), PanelBottom);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonNo = new QPushButton(QStringLiteral("Abort"), PanelBottom);
    ButtonNo->setObjectName(QStringLiteral("ButtonNo"));
    buttons->addWidget(ButtonUp);
    buttons->addWidget(ButtonDown);
    buttons->addWidget(ButtonRemoveFromList);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonNo);
    root->addWidget(PanelBottom);
    ButtonOk->setDefault(true);
    // The title takes the room the other columns leave, not the status column.
    GamesList->header()->setStretchLastSection(false);

    // The buttons and the list's move keys share MoveSelected, so both keep the same limits and
    // the same renumbering.
    connect(ButtonUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(ButtonDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    OnListMoveKeys(GamesList, [this](int delta) { MoveSelected(delta); });
    connect(ButtonRemoveFromList, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    // SelectMultiSlotGames takes 1 alone as consent; the 2 of "Abort" and the 0 of a plain reject
    // both end as aborted.
    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(ButtonNo, &QPushButton::clicked, this, [this] { done(2); });
    connect(ButtonChangePanelNeoGeoMVS, &QPushButton::clicked, this, [this] { ShowMachinePanel(); });
    connect(ButtonOkMultiSlotMachines, &QPushButton::clicked, this, [this] { AcceptMachine(); });
    connect(ButtonCancelMultiSlotMachines, &QPushButton::clicked, this, [this] { CancelMachine(); });
    connect(MultiSlotMachines, &QTreeWidget::itemDoubleClicked, this, [this] { AcceptMachine(); });
    // Comes last because the large layout sizes widgets of every panel and needs them all to
    // exist.
    if (UltraHD4KMode)
        LayoutLargeScreen();
    else
        resize(900, 440);
}

namespace {

// The columns of the games and of the Neo-Geo machines in the large arrangement.
constexpr int MultiSlotLargeGamesColumns[] = {35, 950, 250, 250, 180, 150, 100, 34};
// Both tables are indexed by column number up to the list's columnCount(), so each needs one width
// per header label: eight for the games, six for the machines. A label added without a width would
// read past the end.
constexpr int MultiSlotLargeMachinesColumns[] = {488, 100, 150, 400, 250, 500};
constexpr int MultiSlotLargeRowHeight = 37;
constexpr int MultiSlotLargestSlotCount = 10;

}   // namespace

void TFormArcadeMultiSlotGames::LayoutLargeScreen()
{
    // The large arrangement: font, rows, columns, icons and the bottom panel; the window as wide
    // as the games' columns and high enough for the most slots a machine has.
    SetWindowFontSize(this, 16);
    // Both lists get the same rows and icons, as they take each other's place in the window.
    for (QTreeWidget *list : {GamesList, MultiSlotMachines}) {
        SetListRowHeight(list, MultiSlotLargeRowHeight);
        list->setIconSize(QSize(32, 32));
        // The slot and status columns are narrower than a header at the large font would allow.
        list->header()->setMinimumSectionSize(20);
    }
    for (int c = 0; c < GamesList->columnCount(); ++c)
        GamesList->setColumnWidth(c, MultiSlotLargeGamesColumns[c]);
    for (int c = 0; c < MultiSlotMachines->columnCount(); ++c)
        MultiSlotMachines->setColumnWidth(c, MultiSlotLargeMachinesColumns[c]);
    PanelBottom->setFixedHeight(71);
    for (QPushButton *b : {ButtonUp, ButtonDown, ButtonRemoveFromList, ButtonOk, ButtonNo})
        b->setFixedSize(168, 45);
    for (QPushButton *b : {ButtonChangePanelNeoGeoMVS, ButtonOkMultiSlotMachines, ButtonCancelMultiSlotMachines})
        b->setFixedSize(168, 45);
    const int frame = 2 * GamesList->frameWidth();
    // Eleven row heights, ten for the slots and one for the header: 11 * 37 = 407 pixels plus the
    // frame. It must be set before the resize below, whose height comes from minimumSizeHint().
    GamesList->setMinimumHeight(frame + (MultiSlotLargestSlotCount + 1) * MultiSlotLargeRowHeight);
    const QMargins margins = layout()->contentsMargins();
    int columns = 0;
    for (int width : MultiSlotLargeGamesColumns)
        columns += width;
    // Room for a vertical scroll bar is added to the 1949 pixels of the columns, so that the bar
    // does not push the last column out of view.
    const int bar = GamesList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, GamesList);
    resize(margins.left() + margins.right() + frame + columns + bar, minimumSizeHint().height());
}

// Fits the columns around the title first, then gives the title what is left of the viewport.
// Renumber calls it after each change, since new texts or a hidden clone column alter the sum;
// showEvent calls it again once the list has its real size.
void TFormArcadeMultiSlotGames::FitGamesColumns()
{
    // Least widths for the columns from name to year, indexed by c - NameColumn: the year is
    // column 6, so 6 - 2 = 4 picks the last entry.
    static constexpr int leastNormal[] = {44, 57, 47, 49, 35};
    static constexpr int leastLarge[] = {75, 100, 80, 85, 60};
    const bool large = UltraHD4KMode != 0;
    GamesList->resizeColumnToContents(SlotColumn);
    // In the large arrangement the status column keeps the fixed width LayoutLargeScreen gave it.
    if (!large)
        GamesList->resizeColumnToContents(StatusColumn);
    for (int c = NameColumn; c <= YearColumn; ++c) {
        GamesList->resizeColumnToContents(c);
        // With a least width of 57, clone names needing 40 pixels leave the column at 57, and
        // names needing 90 widen it to 90.
        const int least = (large ? leastLarge : leastNormal)[c - NameColumn];
        GamesList->setColumnWidth(c, std::max(least, GamesList->columnWidth(c)));
    }
    if (large) {
        GamesList->setColumnWidth(SlotColumn, MultiSlotLargeGamesColumns[SlotColumn]);
        GamesList->setColumnWidth(TitleColumn, MultiSlotLargeGamesColumns[TitleColumn]);
    } else {
        GamesList->resizeColumnToContents(TitleColumn);
    }
    // A hidden clone column takes no room and is left out, so its space goes to the title.
    int others = 0;
    for (int c = 0; c < GamesList->columnCount(); ++c)
        if (c != TitleColumn && !GamesList->isColumnHidden(c))
            others += GamesList->columnWidth(c);
    const int rest = GamesList->viewport()->width() - others;
    // The title only grows here. With 880 pixels of viewport and 300 for the others it gets 580;
    // if its own text needs more than that it keeps its width and the list scrolls sideways.
    if (rest > GamesList->columnWidth(TitleColumn))
        GamesList->setColumnWidth(TitleColumn, rest);
}

void TFormArcadeMultiSlotGames::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The list has its size now: the title takes what the other columns leave.
    FitGamesColumns();
}

// Must come before AddGame, as it empties the games list, and before SetNeoGeoMachines, as it puts
// the default machine back. For "neogeo" ApplyMachine then replaces the given slotCount with the
// default machine's 6; for the others slotCount stands.
void TFormArcadeMultiSlotGames::SetMachine(const QString &machine, int slotCount)
{
    machine_ = machine;
    slotCount_ = slotCount;
    chosenMachine_ = machine;
    setWindowTitle(MultiSlotWindowCaption(machine));
    ShowSlotCount();
    PanelNeoGeoMVS->setVisible(machine == QLatin1String("neogeo"));
    if (machine == QLatin1String("neogeo"))
        ApplyMachine(DefaultNeoGeoMachine());
    GamesList->clear();
}

void TFormArcadeMultiSlotGames::ShowSlotCount()
{
    // The version is plain text here, while SelectMultiSlotGames compares the build with
    // MultiSlotMinimumBuild, so a change to one calls for a change to the other.
    LabelHelpText->setText(QStringLiteral("Choose a cartridge slot for each game (%1 slots max)\nMAME v%2 minimum required")
                               .arg(slotCount_)
                               .arg(QStringLiteral("0.154")));
}

// Fills the machine list in the order of `machines`, so that row i is neoGeoMachines_[i].
// AcceptMachine and CancelMachine rely on this, and the list must therefore stay unsorted. If no
// machine is named lastUsed, no row is made current here and the machine applied before stays in
// use.
void TFormArcadeMultiSlotGames::SetNeoGeoMachines(const QList<MultiSlotMachineInfo> &machines, const QString &lastUsed,
                                                  const std::function<QIcon(const QString &)> &machineIcon)
{
    neoGeoMachines_ = machines;
    MultiSlotMachines->clear();
    ButtonChangePanelNeoGeoMVS->setVisible(!machines.isEmpty());
    for (const MultiSlotMachineInfo &m : machines) {
        auto *item = new QTreeWidgetItem(MultiSlotMachines, {m.title, m.year, QString::number(m.slots) + QStringLiteral("-slot"),
                                                             m.videoChipset, m.name, m.notes});
        item->setData(0, MachineSlotsRole, m.slots);
        if (machineIcon)
            item->setIcon(0, machineIcon(m.name));
        // The bold row is the default machine that the line under the list speaks of, whichever
        // machine was used last.
        if (m.name == QLatin1String("neogeo")) {
            QFont bold = MultiSlotMachines->font();
            bold.setBold(true);
            for (int c = 0; c < item->columnCount(); ++c)
                item->setFont(c, bold);
        }
        // Applying the machine also renumbers the games already added: a last used machine with 4
        // slots greys the fifth and sixth of six games.
        if (m.name == lastUsed) {
            MultiSlotMachines->setCurrentItem(item);
            ApplyMachine(m);
        }
    }
    FitMachinesColumns();
    // The machines in view when "Change" opens their panel (a longer file scrolls after six).
    const int rows = std::min(MultiSlotMachines->topLevelItemCount(), 6);
    const QAbstractItemView *view = MultiSlotMachines;
    // sizeHintForRow gives -1 for a row that does not exist, which the lower limit of 1 catches;
    // with no machines the row count is 0 and only the header and the frame remain.
    const int row = UltraHD4KMode ? MultiSlotLargeRowHeight : std::max(1, view->sizeHintForRow(0));
    MultiSlotMachines->setMinimumHeight(MultiSlotMachines->header()->sizeHint().height() + rows * row
                                        + 2 * MultiSlotMachines->frameWidth());
}

void TFormArcadeMultiSlotGames::FitMachinesColumns()
{
    // Each column as wide as its longest text (the large arrangement's widths at least); the notes,
    // the last column, take the rest.
    QTreeWidget *list = MultiSlotMachines;
    // The item delegate keeps the focus margin plus one pixel free on each side of a text; 4 more
    // pixels are spare. A margin of 2 gives 2 * (2 + 1) + 4 = 10.
    const int padding = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 4;
    for (int c = 0; c < list->columnCount(); ++c) {
        // The header's own width is the floor, so a column of short or empty texts still shows its
        // label.
        int width = list->header()->sectionSizeHint(c);
        if (list->topLevelItemCount() > 0)
            width = std::max(width, ColumnTextsWidth(list, c) + padding);
        if (UltraHD4KMode)
            width = std::max(width, MultiSlotLargeMachinesColumns[c]);
        list->setColumnWidth(c, width);
    }
}

// The one place that changes the machine after SetMachine. The slot count must be set before
// ShowSlotCount and Renumber, which both read it. The current row of the machine list is left
// alone, as the default machine can be applied without any list.
void TFormArcadeMultiSlotGames::ApplyMachine(const MultiSlotMachineInfo &machine)
{
    LabelMultiSlotMachines->setText(MultiSlotMachineCaption(machine));
    // A machine with no slot count (0) keeps the count in force, as 0 would grey all the games and
    // leave SlotSets empty.
    slotCount_ = machine.slots > 0 ? machine.slots : slotCount_;
    chosenMachine_ = machine.name;
    ShowSlotCount();
    Renumber();
}

// Appends the game as the last row. The record is not kept: SlotSets and SlotTitles later read the
// name and title back from the cells, so these must hold the plain set name and title.
void TFormArcadeMultiSlotGames::AddGame(const GameRecord &g, const QIcon &icon, const QIcon &statusPicture)
{
    auto *item = new QTreeWidgetItem(GamesList);
    item->setText(TitleColumn, g.Title);
    item->setIcon(TitleColumn, icon);
    item->setIcon(StatusColumn, statusPicture);
    // The icons' own size; the large arrangement shows them 32 high.
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) {
        const QSize side = icon.availableSizes().constFirst();
        // The width bound is made so large that the height decides: 16x16 becomes 32x32 and 24x16
        // becomes 48x32. The size holds for the whole list, so the last icon added sets it for all
        // rows.
        GamesList->setIconSize(UltraHD4KMode ? side.scaled(side.width() * 32, 32, Qt::KeepAspectRatio) : side);
    }
    item->setText(NameColumn, g.SetName);
    item->setText(CloneColumn, g.CloneOf);
    item->setText(PlayedColumn, PlayedText(g));
    item->setText(PlayersColumn, g.Players);
    item->setText(YearColumn, g.Year);
    GamesList->setColumnHidden(CloneColumn, false);
    Renumber();
}

int TFormArcadeMultiSlotGames::GameCount() const { return GamesList->topLevelItemCount(); }

// Brings the rows in line with their positions and slotCount_. It has to follow each added, moved
// or removed game and each change of machine, or numbers and grey would no longer match what
// SlotSets returns.
void TFormArcadeMultiSlotGames::Renumber()
{
    bool anyClone = false;
    for (int i = 0; i < GamesList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = GamesList->topLevelItem(i);
        item->setText(SlotColumn, QString::number(i + 1));
        anyClone = anyClone || !item->text(CloneColumn).isEmpty();
        // Games beyond the machine's slots are shown grey and take no slot.
        const QBrush brush = i < slotCount_ ? QBrush() : QBrush(QColor(0x80, 0x80, 0x80));
        // The empty brush clears an earlier grey, so a game moved up into a slot gets the normal
        // text colour back.
        for (int c = 0; c < item->columnCount(); ++c)
            item->setForeground(c, brush);
    }
    // The clone column shows only while some game in the list is a clone; the widths are fitted
    // after that, as the title takes the space it frees.
    GamesList->setColumnHidden(CloneColumn, !anyClone);
    FitGamesColumns();
}

// Stops at the slots or at the last game, whichever comes first: six games on a 4-slot machine
// give the first four names, the rows that are not grey.
QStringList TFormArcadeMultiSlotGames::SlotSets() const
{
    QStringList sets;
    for (int i = 0; i < GamesList->topLevelItemCount() && i < slotCount_; ++i)
        sets << GamesList->topLevelItem(i)->text(NameColumn);
    return sets;
}

// Uses the same limits as SlotSets, so that entry i of both lists is the same game.
QStringList TFormArcadeMultiSlotGames::SlotTitles() const
{
    QStringList titles;
    for (int i = 0; i < GamesList->topLevelItemCount() && i < slotCount_; ++i)
        titles << GamesList->topLevelItem(i)->text(TitleColumn);
    return titles;
}

// Does nothing unless exactly one game is selected, and stops at both ends of the list without
// wrapping round.
void TFormArcadeMultiSlotGames::MoveSelected(int delta)
{
    const QList<QTreeWidgetItem *> selected = GamesList->selectedItems();
    if (selected.size() != 1)
        return;
    const int row = GamesList->indexOfTopLevelItem(selected.first());
    const int target = row + delta;
    if (target < 0 || target >= GamesList->topLevelItemCount())
        return;
    // The item is taken out before it goes in again, as a tree item can sit in one place only. The
    // target also fits the shortened list: with A, B, C, moving A down leaves B, C, and inserting
    // at 1 gives B, A, C.
    QTreeWidgetItem *item = GamesList->takeTopLevelItem(row);
    GamesList->insertTopLevelItem(target, item);
    // A selection command of its own: the plain one would take the Ctrl of Ctrl+Up as a toggle. The
    // whole row, as a click selects it, not its slot number alone.
    GamesList->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Renumber();
    GamesList->setFocus();
}

void TFormArcadeMultiSlotGames::RemoveSelected()
{
    // selectedItems() returns a list of its own, so deleting the items, which also takes them out
    // of the tree, does not disturb the loop.
    const QList<QTreeWidgetItem *> selected = GamesList->selectedItems();
    for (QTreeWidgetItem *item : selected)
        delete item;
    Renumber();
    // As after a move: the list keeps the keys, so that Enter confirms, not removes again.
    GamesList->setFocus();
}

void TFormArcadeMultiSlotGames::ShowMachinePanel()
{
    // The machines take the place of the games while one is chosen; the window keeps its size.
    GamesList->hide();
    PanelMultiSlotMachines->show();
    FitMachinesColumns();
    // While the machines are shown, "Confirm" could close the window with a machine picked but not
    // yet accepted; CloseMachinePanel enables it again.
    ButtonOk->setEnabled(false);
    MultiSlotMachines->setFocus();
}

// Serves "Ok", a double click and Enter. Without a current row the machine in use stays, and the
// panel closes all the same.
void TFormArcadeMultiSlotGames::AcceptMachine()
{
    if (QTreeWidgetItem *item = MultiSlotMachines->currentItem()) {
        const int index = MultiSlotMachines->indexOfTopLevelItem(item);
        if (index >= 0 && index < neoGeoMachines_.size())
            ApplyMachine(neoGeoMachines_.at(index));
    }
    CloseMachinePanel();
}

// Undoes ShowMachinePanel for both ways out, accepted or cancelled.
void TFormArcadeMultiSlotGames::CloseMachinePanel()
{
    PanelMultiSlotMachines->hide();
    GamesList->show();
    ButtonOk->setEnabled(true);
    // The games take the keys again (the machine list or its buttons had them): the next Enter
    // confirms, it does not reach whichever button comes next in the tab order.
    GamesList->setFocus();
}

// Moving through the list does not touch chosenMachine_, so only the current row has to go back.
// The next "Change" then starts at the machine in use.
void TFormArcadeMultiSlotGames::CancelMachine()
{
    for (int i = 0; i < neoGeoMachines_.size(); ++i)
        if (neoGeoMachines_.at(i).name == chosenMachine_)
            MultiSlotMachines->setCurrentItem(MultiSlotMachines->topLevelItem(i));
    CloseMachinePanel();
}

// Gets the keys that the focused widget did not use itself; a focused button, for one, clicks on
// Enter before the key could come here.
void TFormArcadeMultiSlotGames::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
        // Without the focus on the games, Delete would remove games while the user is in the
        // machine list or on a button.
        if (GamesList->hasFocus()) {
            RemoveSelected();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter first accepts the machine while its panel is open, and a second Enter then
        // confirms the games.
        if (PanelMultiSlotMachines->isVisible())
            AcceptMachine();
        else
            done(1);
        return;
    // Aborts the whole window, also while the machine panel is open.
    case Qt::Key_Escape:
        done(2);
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

// Each early return before the window leaves `choice` as it was created, without setting used or
// aborted, so the caller can tell "not offered" from "aborted". The tests that need only the
// request come before the callback that asks about MAME's slots.
MultiSlotChoice SelectMultiSlotGames(QWidget *parent, const MultiSlotRequest &request,
                                     const std::function<int(TFormArcadeMultiSlotGames &)> &exec)
{
    MultiSlotChoice choice;
    const QString &machine = request.machine;
    const int tableSlots = MultiSlotCount(machine);
    if (tableSlots == 0 || (request.arcadeSystem != 1 && request.arcadeSystem != 5) || request.selected.size() < 2)
        return choice;
    // Stays empty for machines other than "neogeo" and "stv", which have no list to load here.
    QHash<QString, QString> multicart;
    if (machine == QLatin1String("neogeo") || machine == QLatin1String("stv")) {
        MulticartLists lists;
        const int slot = machine == QLatin1String("neogeo") ? 0 : 1;
        if (!LoadMulticartList(lists, request.arcadeSystem, machine, slot))
            return choice;
        // The lists lie in pairs: 0 and 1 are "neogeo" and "stv" for system 1, 2 and 3 the same
        // for system 5. "stv" on system 5 is thus 1 + 2 = 3.
        multicart = lists.Slots[size_t(slot + (request.arcadeSystem == 5 ? 2 : 0))];
    }
    if (MameBuildNumber(request.buildText) < MultiSlotMinimumBuild)
        return choice;
    // Counted before the cartridge slots are asked for, so the message about missing slots does
    // not appear for a selection that would not have been offered the window anyway.
    int qualifying = 0;
    for (const GameRecord &g : request.selected)
        if (QualifiesForMultiSlot(machine, request.arcadeSystem, g, multicart))
            ++qualifying;
    if (qualifying < 2)
        return choice;
    // MAME itself says whether the machine takes cartridges on its command line (the
    // PlayChoice-10 of MAME 0.251 takes none) and how many.
    const QString machineWord = machine == QLatin1String("stv") ? QStringLiteral("stvbios") : machine;
    const int mameSlots = request.cartridgeSlots ? request.cartridgeSlots(machineWord) : -1;
    if (mameSlots == 0) {
        ReportUserMessage(NoCartridgeSlotsMessage(request.buildText, machineWord));
        return choice;
    }
    // The smaller count wins when MAME gives one: 8 in the table and 4 from MAME make 4, while -1
    // leaves the 8.
    const int slots = mameSlots > 0 ? std::min(tableSlots, mameSlots) : tableSlots;

    TFormArcadeMultiSlotGames window(parent);
    window.SetMachine(machine, slots);
    ShowBusyBox(QStringLiteral("Multi-Slot Machines"), QStringLiteral("Building a list of supported multi-slot games, please wait..."), false);
    int added = 0;
    for (const GameRecord &g : request.selected) {
        // Further qualifying games are not listed at all. Grey rows come up later, when a machine
        // with fewer slots is chosen.
        if (added >= slots)
            break;
        if (QualifiesForMultiSlot(machine, request.arcadeSystem, g, multicart)) {
            window.AddGame(g, request.gameIcon ? request.gameIcon(g) : QIcon(),
                           request.statusPicture ? request.statusPicture(g) : QIcon());
            ++added;
        }
    }
    CloseBusyBox();
    // Two games qualified, but a machine with a single slot takes only one, and then there is
    // nothing to order.
    if (added < 2)
        return choice;
    const QString machinesFile = request.machinesFile.isEmpty() ? GetMultiSlotMachinesFile(request.arcadeSystem) : request.machinesFile;
    // size() is 0 for a missing file as well as an empty one; the default machine of SetMachine
    // then stays. The games are already in the list, so applying the last used machine marks those
    // beyond its slots.
    if (machine == QLatin1String("neogeo") && QFileInfo(machinesFile).size() > 0)
        window.SetNeoGeoMachines(ReadMultiSlotMachines(machinesFile), ReadLastUsedMultiSlotMachine(machinesFile),
                                 request.machineIcon);
    const int result = exec ? exec(window) : window.exec();
    if (result != 1) {
        choice.aborted = true;
        return choice;
    }
    // The word goes on the command line and differs from choice.machine only for "stv", which MAME
    // starts as "stvbios". For the Neo-Geo both are the machine chosen in the window, stored so
    // that the next run starts with it.
    QString word = machine;
    choice.machine = machine;
    if (machine == QLatin1String("neogeo")) {
        word = window.ChosenMachine();
        choice.machine = word;
        StoreLastUsedMultiSlotMachine(machinesFile, word);
    } else if (machine == QLatin1String("stv")) {
        word = QStringLiteral("stvbios");
    }
    choice.used = true;
    // The count is taken from the window, not from `slots`, as a chosen Neo-Geo machine brings its
    // own.
    choice.arguments = MultiSlotArguments(word, window.SlotSets(), window.SlotCount());
    choice.slotTitles = window.SlotTitles();
    return choice;
}

#include "moc_uArcadeMultiSlotGames.cpp"
