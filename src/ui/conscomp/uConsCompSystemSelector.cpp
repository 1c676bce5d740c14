/*
 * Lets the user pick one or more systems from a list of icons, and shows a system's rules document
 * in a second, independent window. The selector's constructor fills and arranges the list, done()
 * refuses to confirm an empty selection, and Answer() turns the selected rows into a result once
 * the window has closed. ApplySystemSelectorAnswer() carries that result into a filter table of 67
 * entries, where entry 0 stands for all systems and 1 to 66 for single ones. SelectFromFilter()
 * goes the other way and shows such a table as a selection.
 */
#include "ui/conscomp/uConsCompSystemSelector.h"
#include "appearance/ShellHelpers.h"

#include "ui/common/SystemListViews.h"

#include "core/ArcadeSystems.h"
#include "ui/common/uMessageBox.h"
#include "appearance/ThemeState.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"
#include "core/Globals.h"
#include "platform/PlatformServices.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Indexed by the selector's mode. Only modes 0 and 1 have a name, so the mode must be checked
// before it is used as an index.
constexpr const char *ModeNames[] = {"Games Filters", "Create Games List"};

// A mode other than 0 and 1 lists the systems without a condition.
ConsoleSystemsListMode ListMode(int mode)
{
    switch (mode) {
    case 0: return ConsoleSystemsListMode::WithGamesList;
    case 1: return ConsoleSystemsListMode::WithGameFolders;
    default: return ConsoleSystemsListMode::All;
    }
}

// Every system's icon at the size, each item knowing its system.
void SetSystemItemsIconSize(QListWidget *systems, int iconSize)
{
    for (int row = 0; row < systems->count(); ++row)
        SetConsoleSystemItem(systems->item(row), systems->item(row)->data(Qt::UserRole).toInt(), iconSize);
}

} // namespace

// Reduces the selected system numbers to one result: {5} gives 5, {0, 5, 9} gives 0 because "all"
// overrides the rest, and {5, 9} gives 500 with both numbers in Systems. An empty selection gives
// a default answer.
SystemSelectorAnswer SystemSelectorAnswerFor(const QList<int> &selected)
{
    SystemSelectorAnswer a;
    if (selected.isEmpty())
        return a;
    if (selected.size() == 1) {
        a.Result = selected.first();
        return a;
    }
    if (selected.contains(0)) {
        a.Result = 0;
        return a;
    }
    // 500 lies outside the system numbers and tells the reader of the answer to look in Systems,
    // which is filled in this case only.
    a.Result = 500;
    a.Systems = selected;
    return a;
}

// Rebuilds the table from the answer and returns whether it differs from the one passed in, so a
// caller can skip work when the same systems were picked again. A negative result leaves the table
// alone.
bool ApplySystemSelectorAnswer(const SystemSelectorAnswer &answer, std::array<quint8, 67> &shown)
{
    if (answer.Result < 0)
        return false;
    // Starts at zero, so systems of the earlier filter that are not in the answer drop out. "All"
    // sets entry 0 along with the others; picking systems one by one leaves entry 0 at zero, even
    // if all of them are picked.
    std::array<quint8, 67> wanted{};
    if (answer.Result == 0)
        wanted.fill(1);
    else if (answer.Result == 500)
        for (int system : answer.Systems) {
            // Entry 0 must not be set from this list, as it would turn the filter into "all
            // systems".
            if (system >= 1 && system < int(wanted.size()))
                wanted[size_t(system)] = 1;
        }
    else if (answer.Result < int(wanted.size()))
        wanted[size_t(answer.Result)] = 1;
    const bool changed = wanted != shown;
    shown = wanted;
    return changed;
}

// Chooses icon size, cell size and grid. Fourteen columns by five rows give 70 cells, enough for
// "all" and 66 systems without scrolling. A screen 1280 pixels wide still gets the grid; one of
// 1279 gets the default arrangement, which ArrangeSystems() knows by its Columns being 0.
SystemSelectorArrangement SystemSelectorArrangementFor(QSize screen, bool large)
{
    if (large)
        return {LargeScreenSystemIconSize, LargeScreenSystemTile, 14, 5};
    if (screen.width() >= 1280)
        return {WideScreenSystemIconSize, WideScreenSystemTile, 14, 5};
    return {};
}

// createNewList may be null, which hides the check box and its label. When given, it is written to
// while the window is in use and so must outlive it. gamesFilter is read only during construction,
// and only in mode 0.
TFormConsCompSystemSelector::TFormConsCompSystemSelector(int mode, int initialSystem, const std::function<bool(int)> &hasGameFolders,
                                                         bool *createNewList, QWidget *parent,
                                                         const std::array<quint8, 67> *gamesFilter)
    : QDialog(parent), mode_(mode)
{
    setObjectName(QStringLiteral("FormConsCompSystemSelector"));
    QString caption = QStringLiteral("Select One or More Systems");
    if (mode == 0 || mode == 1)
        caption = QStringLiteral("%1 [%2]").arg(caption, QString::fromLatin1(ModeNames[mode]));
    setWindowTitle(caption);
    const bool large = UltraHD4KMode != 0;
    if (large)
        SetControlFontSize(this, LargeScreenMetricsFor(true).baseFont);

    auto *layout = new QVBoxLayout(this);
    Systems = new QListWidget(this);
    Systems->setObjectName(QStringLiteral("Systems"));
    Systems->setItemDelegate(new SystemItemDelegate(Systems));
    Systems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list has the focus while the user browses and would handle the keys itself; the filter
    // lets eventFilter() see them first.
    Systems->installEventFilter(this);
    layout->addWidget(Systems, 1);

    const ConsoleSystemsListFill fill = ConsoleSystemsListRows(initialSystem, ListMode(mode), 0, hasGameFolders);
    for (size_t i = 0; i < fill.Rows.size(); ++i) {
        const ConsoleSystemsListRow &row = fill.Rows[i];
        auto *item = new QListWidgetItem(row.Caption, Systems);
        item->setData(Qt::UserRole, row.System);
        item->setTextAlignment(Qt::AlignCenter);
        // Rows that do not fit the mode are hidden, not left out, so a row of the list has the
        // same index as in fill.Rows and fill.SelectedRow can be used directly.
        item->setHidden(!row.Visible);
    }
    connect(Systems, &QListWidget::itemDoubleClicked, this, [this] { done(Accepted); });

    bottomPanel_ = new QWidget(this);
    bottomPanel_->setObjectName(QStringLiteral("PanelBottom"));
    auto *bottom = new QHBoxLayout(bottomPanel_);
    // The check box and its label stand in the middle: the buttons on either side take the same
    // room.
    auto *leftButtons = new QWidget(bottomPanel_);
    auto *left = new QHBoxLayout(leftButtons);
    left->setContentsMargins(0, 0, 0, 0);
    auto *rightButtons = new QWidget(bottomPanel_);
    auto *right = new QHBoxLayout(rightButtons);
    right->setContentsMargins(0, 0, 0, 0);
    ButtonHelp = new QPushButton(QStringLiteral("Help"), this);
    ButtonHelp->setToolTip(QStringLiteral("How to select filters"));
    CreateNewList = new QCheckBox(QStringLiteral("Create a New List"), this);
    CreateNewList->setObjectName(QStringLiteral("CreateNewList"));
    LabelCreateNewList = new QLabel(QStringLiteral("uncheck to add games to an existing list"), this);
    LabelCreateNewList->setObjectName(QStringLiteral("LabelCreateNewList"));
    ButtonApply = new QPushButton(QStringLiteral("Confirm"), this);
    ButtonApply->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Abort"), this);
    left->addWidget(ButtonHelp);
    left->addStretch();
    right->addStretch();
    right->addWidget(ButtonApply);
    right->addWidget(ButtonCancel);
    bottom->addWidget(leftButtons);
    bottom->addStretch();
    bottom->addWidget(CreateNewList);
    bottom->addWidget(LabelCreateNewList);
    bottom->addStretch();
    bottom->addWidget(rightButtons);
    layout->addWidget(bottomPanel_);
    if (large) {
        // Every system at once: fourteen cells by five rows, the window as wide as the list.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        LayoutConsoleSystemsIconView(Systems, 14, 5, 0);
        // The grid holds every system: no room is kept for a scroll bar.
        Systems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Systems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        SetSystemItemsIconSize(Systems, ConsoleSystemsIconSize4K);
        bottomPanel_->setFixedHeight(71);
        bottom->setContentsMargins(10, 0, 10, 0);
        bottom->setSpacing(10);
        ApplyLargeScreenMetrics(this, true);
        SetControlFontSize(Systems, 16);
        LayoutDialogButtons(bottomPanel_, ButtonApply, ButtonCancel, false, -1, 0);
        // LayoutDialogButtons() is given only the confirm and abort buttons, so the help button
        // gets the dialog button size here.
        const LargeScreenMetrics m = LargeScreenMetricsFor(true);
        ButtonHelp->setFixedSize(m.dialogButtonWidth, m.dialogButtonHeight);
    }
    // Measured after the large-screen changes, which alter the buttons' sizes. If the help side
    // needs 80 pixels and the other 170, both get 170, and the equal stretches between them keep
    // the check box centred.
    const int side = std::max(leftButtons->sizeHint().width(), rightButtons->sizeHint().width());
    leftButtons->setMinimumWidth(side);
    rightButtons->setMinimumWidth(side);
    // ArrangeSystems() does nothing in the large-screen mode, so the window gets its size here.
    if (large)
        resize(Systems->width(), Systems->height() + bottomPanel_->height());
    else
        ArrangeSystems(PrimaryScreenSize());

    // A negative row means there is no system to start on.
    if (fill.SelectedRow >= 0) {
        Systems->setCurrentRow(fill.SelectedRow);
        Systems->scrollToItem(Systems->item(fill.SelectedRow));
    }
    CreateNewList->setVisible(createNewList != nullptr);
    LabelCreateNewList->setVisible(createNewList != nullptr);
    if (createNewList) {
        // Set before the connection is made, so showing the initial state does not write through
        // the pointer.
        CreateNewList->setChecked(*createNewList);
        // The choice changes at once, an aborted selector keeps it.
        connect(CreateNewList, &QCheckBox::toggled, this, [createNewList](bool on) { *createNewList = on; });
    }
    // Comes after the initial row is selected, because SelectFromFilter() clears the selection and
    // the filter has to win.
    if (mode == 0 && gamesFilter)
        SelectFromFilter(*gamesFilter);
    connect(ButtonHelp, &QPushButton::clicked, this, &TFormConsCompSystemSelector::ButtonHelpClick);
    connect(ButtonApply, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// Fits the list and the window to a screen size, either as a fixed grid that shows all cells or as
// a resizable window with a scrolling list. It can be called again with another size, as each
// branch sets the size limits, scroll bars and margins that the other one changes.
void TFormConsCompSystemSelector::ArrangeSystems(QSize screen)
{
    if (UltraHD4KMode)
        return;
    const SystemSelectorArrangement a = SystemSelectorArrangementFor(screen, false);
    SetUpIconTiles(Systems, a.Icon, a.Cell);
    SetSystemItemsIconSize(Systems, a.Icon);
    // The cast relies on the constructor having given the window a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    if (a.Columns == 0) {
        // Lifts the fixed size a grid arrangement may have left on the list; without this the list
        // could not follow the window.
        Systems->setFont(font());
        Systems->setMinimumSize(0, 0);
        Systems->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        Systems->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        Systems->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        layout->setContentsMargins(9, 9, 9, 9);
        layout->setSpacing(6);
        bottomPanel_->layout()->setContentsMargins(0, 0, 0, 0);
        // The width is the screen's less 40, held between 640 and 1100: a screen of 1024 gives
        // 984, one of 1200 gives 1100, and one of 640 gives 640.
        resize(std::min(1100, std::max(640, screen.width() - 40)), 600);
        return;
    }
    // Every system at once, the list as wide as its cells and the window as wide as the list;
    // the names in the stand-in for "Verdana", at a size that shows each whole under its icon.
    SetSystemTileNamesFont(Systems, font());
    FitTileCaptionsFont(Systems, 7);
    // A row of cells takes one pixel more than their widths: the view starts a new row for a cell
    // that would end on the last pixel.
    const int frame = 2 * Systems->frameWidth();
    // With 14 cells of 90 pixels and a frame of 1 on each side, the width is 1260 + 1 + 2 = 1263.
    // Without the extra pixel the fourteenth cell would wrap, and five rows would no longer hold
    // all systems.
    Systems->setFixedSize(a.Columns * a.Cell.width() + 1 + frame, a.Rows * a.Cell.height() + frame);
    Systems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Systems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bottomPanel_->layout()->setContentsMargins(9, 6, 9, 9);
    // Applies the new margins and the list's fixed size now instead of in a later pass of the
    // event loop, so the resize works with the current limits.
    layout->activate();
    resize(Systems->width(), Systems->height() + bottomPanel_->sizeHint().height());
}

// Replaces the selection with the systems marked in the table. When entry 0 is set, only the first
// row is selected and the other entries are not looked at.
void TFormConsCompSystemSelector::SelectFromFilter(const std::array<quint8, 67> &shown)
{
    Systems->clearSelection();
    if (shown[0]) {
        if (QListWidgetItem *first = Systems->item(0)) {
            first->setSelected(true);
            // The Current flag moves the keyboard position without touching the selection. The
            // plain call would select as well, and further down it would reduce several selected
            // systems to one.
            Systems->setCurrentItem(first, QItemSelectionModel::Current);
        }
        return;
    }
    QListWidgetItem *firstSelected = nullptr;
    for (int row = 1; row < Systems->count(); ++row) {
        QListWidgetItem *item = Systems->item(row);
        const int system = item->data(Qt::UserRole).toInt();
        // A marked system whose row is hidden is passed over, since the user could neither see nor
        // deselect it. If no row is left, nothing is selected.
        if (!item->isHidden() && system >= 1 && system <= 66 && shown[size_t(system)]) {
            item->setSelected(true);
            if (!firstSelected)
                firstSelected = item;
        }
    }
    if (firstSelected)
        Systems->setCurrentItem(firstSelected, QItemSelectionModel::Current);
}

// The numbers come in the order of the rows, not in the order of the clicks. Hidden rows are still
// part of the list, so they are left out here.
QList<int> TFormConsCompSystemSelector::SelectedSystems() const
{
    QList<int> systems;
    for (int row = 0; row < Systems->count(); ++row) {
        const QListWidgetItem *item = Systems->item(row);
        if (item->isSelected() && !item->isHidden())
            systems << item->data(Qt::UserRole).toInt();
    }
    return systems;
}

// Meaningful only after the window has closed through done(): until then result() is not Accepted
// and the answer is the default one. The selection is read from the list itself, so the window
// must still exist.
SystemSelectorAnswer TFormConsCompSystemSelector::Answer() const
{
    return result() == Accepted ? SystemSelectorAnswerFor(SelectedSystems()) : SystemSelectorAnswer();
}

// The confirm button, a double-click and the Enter key all come through here, so the check for an
// empty selection stands in one place. Aborting is not held back by it.
void TFormConsCompSystemSelector::done(int r)
{
    // "Confirm" with nothing selected keeps the window open.
    if (r == Accepted && SelectedSystems().isEmpty())
        return;
    QDialog::done(r);
}

bool TFormConsCompSystemSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Systems && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true ends the event here. Passed on, the same key press could go on to the
        // dialog and press its default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            done(Accepted);
            return true;
        }
        // Toggles the current row and ends the event, as the list's own handling of Ctrl+Space
        // would toggle it back. Space without Ctrl is left to the list.
        if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
            if (QListWidgetItem *item = Systems->currentItem())
                item->setSelected(!item->isSelected());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Puts the text together from the parts that fit this window. The step on the check box appears
// only when the box is offered, so the closing step is number 3 with it and number 2 without.
QString TFormConsCompSystemSelector::HelpText() const
{
    QString text = QStringLiteral("    You can select more than one system:\r\n\r\n1. Hold Ctrl or Shift key down and click on all systems you "
                                  "want to include in the filter.\r\n    You can also use the arrow keys to browse the list and press the "
                                  "Space bar to select/unselect systems.\r\n\r\n");
    // isVisibleTo() tells whether the box would show along with the window, so the text is right
    // even before the window is on screen; isVisible() would be false then.
    if (CreateNewList->isVisibleTo(this))
        text += QStringLiteral("2. Check option Create a New List to delete current games lists and create new ones.\r\n\r\n3.");
    else
        text += QStringLiteral("2.");
    text += QStringLiteral(" When you're done, click Confirm to apply the changes, or press the Enter key.\r\n\r\n    Notes:\r\n- You can "
                           "still select single systems\r\n- Browse/select works just like in a file manager\r\n- Selecting All "
                           "Systems will discard all other selections");
    if (mode_ == 0)
        text += QStringLiteral("\r\n- Systems not showing in the list have no games list created for them");
    else if (mode_ == 1)
        text += QStringLiteral("\r\n- Systems not showing in the list have no games folders selected for them");
    return text;
}

// The message takes the window's caption as its title, so in mode 0 the help is headed "Select One
// or More Systems [Games Filters]".
void TFormConsCompSystemSelector::ButtonHelpClick()
{
    PrepareMessageBox(false);
    AddMessageBoxText(HelpText());
    ShowMessageBox(windowTitle(), QStringLiteral("Usage Help"), -1, MessageIconInfo, 0, 2);
}

// Shows one system's rules, handed over as finished HTML, under a header with the system's icon
// and name.
TFormConsCompSystemRules::TFormConsCompSystemRules(int system, const QString &documentHtml, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormConsCompSystemRules"));
    setWindowTitle(QStringLiteral("System Rules"));
    // On a large screen the document reads at the large font, under the large dialogs' header
    // (a 128-pixel icon and an 18-point title).
    const bool large = UltraHD4KMode != 0;
    if (large)
        SetControlFontSize(this, LargeScreenMetricsFor(true).baseFont);
    resize(large ? QSize(1600, 1200) : QSize(800, 600));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    SystemIcon = new QLabel(this);
    SystemIcon->setObjectName(QStringLiteral("SystemIcon"));
    const int iconSize = large ? 128 : 48;
    // The size is fixed whether or not there is a picture, so the title stays in the same place
    // when the icon is null.
    SystemIcon->setFixedSize(iconSize, iconSize);
    // Item numbers count the arcade systems first, so a console system's number is moved up by
    // ArcadeSystemCount.
    const QPixmap icon = SystemItemIcon(ArcadeSystemCount + system, iconSize);
    if (!icon.isNull())
        SystemIcon->setPixmap(icon);
    top->addWidget(SystemIcon);
    LabelTitle = new QLabel(SystemDisplayName(system), this);
    QFont f = LabelTitle->font();
    f.setPointSize(large ? 18 : f.pointSize() + 6);
    f.setBold(true);
    LabelTitle->setFont(f);
    top->addWidget(LabelTitle, 1);
    layout->addLayout(top);
    RulesFileW = new QTextBrowser(this);
    RulesFileW->setReadOnly(true);
    // Keeps a clicked link from replacing the rules in this view; the click is reported through
    // anchorClicked instead.
    RulesFileW->setOpenLinks(false);
    RulesFileW->setOpenExternalLinks(false);
    RulesFileW->setHtml(documentHtml);
    connect(RulesFileW, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        OpenInShell(url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
    });
    layout->addWidget(RulesFileW, 1);
}

bool TFormConsCompSystemRules::IsOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

#include "moc_uConsCompSystemSelector.cpp"
