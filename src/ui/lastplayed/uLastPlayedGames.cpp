/*
 * Builds a dialog where a list of system tiles decides which of the records in `played_` appear as
 * rows below it. The constructor creates the controls, matches the records with the main games
 * list, fills and sizes the tiles, then sets `ready_` and fills the rows for the first time. After
 * that a change of tile rebuilds the rows. Each row carries an index back into `played_`, so a
 * button, a double click or Enter can hand its record to the `SelectGame` hook. The large-screen
 * mode replaces the screen-dependent sizes with fixed ones and sets its fonts again when the
 * window shows.
 */
#include "ui/lastplayed/uLastPlayedGames.h"

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "appearance/LayoutHelpers.h"
#include "ui/common/uMessageBox.h"
#include "catalogue/GamesListLoader.h"
#include "ui/common/SystemListViews.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "platform/PlatformServices.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column 0 of a row keeps the game's index in `played_` under this role, which ties the row to its
// record whatever the cells show.
constexpr int PlayedIndexRole = Qt::UserRole + 1;
// The large-screen mode: rows and header 37 high, room for 25 rows, a client 2980 wide, the
// columns after the first 400, 700, 220 and 260 wide.
constexpr int LargeRowHeight = 37;
// A fixed width, not one taken from the screen: the title column gets what the margins, the frame,
// a scroll bar and the other columns leave of it.
constexpr int LargeClientWidth = 2980;
// Entry c belongs to column c + 1, so 400 goes to the game name and 260 to the total playtime;
// together they take 1580 pixels.
constexpr int LargeColumnWidths[] = {400, 700, 220, 260};

}   // namespace

// The order of the steps matters. The tiles need their grid before the window is fitted, because
// the fitting reads `gridSize()`, and the columns need their widths before the first fill, because
// the large-screen fill widens them from there. `Items` and `FocusedGame` are read during
// construction alone, while `SelectGame` is called for as long as the window is in use.
TFormLastPlayedGames::TFormLastPlayedGames(std::vector<TPlayedGameInfo> played, Hooks hooks, QWidget *parent)
    : QDialog(parent), played_(std::move(played)), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("FormLastPlayedGames"));
    setWindowTitle(QStringLiteral("Last Played Games [Top 25]"));
    if (UltraHD4KMode) {
        QFont large = font();
        large.setPointSize(16);
        setFont(large);
    }
    auto *layout = new QVBoxLayout(this);

    SystemsListView = new QListWidget(this);
    SystemsListView->setObjectName(QStringLiteral("SystemsListView"));
    const QSize screen = hooks_.Screen.isEmpty() ? PrimaryScreenSize() : hooks_.Screen;
    // Outside the large-screen mode a screen 2560 or 3840 pixels wide shows the systems at 68
    // pixels, their names in the stand-in for "Verdana"; such a cell has no room for a kind line,
    // the kind picture on the icon tells the kind.
    const bool wideTiles = !UltraHD4KMode && (screen.width() == 2560 || screen.width() == 3840);
    // The cells' height follows once the list is filled.
    if (UltraHD4KMode) {
        SetUpIconTiles(SystemsListView, LargeScreenSystemIconSize, QSize(LargeScreenSystemTile.width(), 96));
    } else if (wideTiles) {
        SetUpIconTiles(SystemsListView, WideScreenSystemIconSize, WideScreenSystemTile);
        SetSystemTileNamesFont(SystemsListView, font());
    } else {
        SetUpIconTiles(SystemsListView, 32, QSize(78, 48));
    }
    // The large tiles show the kind under the icon, as the other large systems views do.
    SystemsListView->setItemDelegate(
        new SystemItemDelegate(SystemsListView, UltraHD4KMode ? KindPicturePlace::ByIcon : KindPicturePlace::Corner));
    layout->addWidget(SystemsListView);

    auto *titles = new QHBoxLayout;
    LabelSystemType = new QLabel(this);
    LabelSystemTitle = new QLabel(this);
    QFont bold = LabelSystemTitle->font();
    bold.setBold(true);
    LabelSystemTitle->setFont(bold);
    LabelSystemType->setFont(bold);
    titles->addWidget(LabelSystemType);
    titles->addStretch(1);
    titles->addWidget(LabelSystemTitle);
    titles->addStretch(1);
    layout->addLayout(titles);

    LastPlayedList = new QTreeWidget(this);
    LastPlayedList->setObjectName(QStringLiteral("LastPlayedList"));
    LastPlayedList->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Game Name"), QStringLiteral("Software Title"),
                                     QStringLiteral("Last Played"), QStringLiteral("Total Playtime")});
    LastPlayedList->setRootIsDecorated(false);
    LastPlayedList->setUniformRowHeights(true);
    LastPlayedList->setSortingEnabled(false);   // newest first, as the files hold them
    // The dialog sees the list's key presses first, so Enter can select a game instead of getting
    // the tree's own handling.
    LastPlayedList->installEventFilter(this);
    layout->addWidget(LastPlayedList, 1);

    auto *buttons = new QHBoxLayout;
    ButtonSelectGame = new QPushButton(QStringLiteral("Select Game"), this);
    ButtonSelectGameAndExit = new QPushButton(QStringLiteral("Select Game and Exit"), this);
    ButtonClose = new QPushButton(QStringLiteral("Close"), this);
    buttons->addStretch(1);
    for (QPushButton *b : {ButtonSelectGame, ButtonSelectGameAndExit, ButtonClose}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // click one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    ButtonSelectGame->setProperty("Tag", 0);
    ButtonSelectGameAndExit->setProperty("Tag", 1);
    connect(ButtonSelectGame, &QPushButton::clicked, this, [this] { ButtonSelectGameClick(0); });
    connect(ButtonSelectGameAndExit, &QPushButton::clicked, this, [this] { ButtonSelectGameClick(1); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    // A double click counts as "Select Game": it passes 0, so the window stays open.
    connect(LastPlayedList, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonSelectGameClick(0); });

    // The window's content, in the order the window is filled.
    if (hooks_.Items)
        MatchPlayedGamesWithGamesList(*hooks_.Items, played_);
    // Systems without played games are hidden rather than ghosted, and the fitting of the window
    // later leaves hidden items out of its count. The kind line is dropped for the wide tiles,
    // which have no room for it.
    FillSystemsListOptions options;
    options.Availability = SystemHasPlayedGames;
    options.NoAllItems = true;
    options.ShowKind = !wideTiles;
    options.GhostInsteadOfHide = false;
    options.UltraHD4K = UltraHD4KMode;
    FillSystemsList(SystemsListView, options);
    // Outside the large-screen mode the cells are 78 pixels wide: the names take the largest
    // size that shows each whole. The cells are tall enough for the icon, a caption that wraps
    // once and the kind line.
    if (!UltraHD4KMode)
        FitTileCaptionsFont(SystemsListView, 7);
    // The wide tiles keep the grid they were set up with. The 78 pixel tiles get theirs after the
    // caption font has been fitted, so that the cell is sized for the font in use.
    if (!wideTiles)
        SystemsListView->setGridSize(UltraHD4KMode ? LargeScreenSystemTile : SystemsTileGridSize(SystemsListView, 78));
    // Connected before the first selection is made; until `ready_` is set the handler returns at
    // once, so selecting the focused game's system does not fill the rows too early.
    connect(SystemsListView, &QListWidget::itemSelectionChanged, this, [this] { SystemsItemSelectionChanged(); });
    // Without a game of a listed system: the first system that has played games.
    if (!SelectGameSystemItem(SystemsListView, hooks_.FocusedGame, false) && ListHasVisibleItems(SystemsListView))
        FindListItemByCaption(SystemsListView, -1, 0, QString());
    FitLastPlayedWindowToScreen(screen);
    // The selection signals sent so far were ignored, so the first fill is asked for by hand once
    // the handler is open.
    ready_ = true;
    SystemsItemSelectionChanged();
    SystemsListView->setFocus();
}

// Rebuilds the rows from `played_` for the selected system. Arcade and console systems are
// numbered separately, so a system is told by its number together with the arcade flag, and both
// are compared and stored.
void TFormLastPlayedGames::SystemsItemSelectionChanged()
{
    if (!ready_)
        return;
    const int system = GetSelectedSystemNumber(SystemsListView);
    const bool arcade = IsArcadeSystemSelected(SystemsListView);
    // Without a selected system the old rows stay. The same system again is skipped when it
    // already has rows, which keeps the user's current row; an empty list is built anew.
    if (system < 0 || (system == currentSystem_ && arcade == currentArcade_ && LastPlayedList->topLevelItemCount() > 0))
        return;
    currentSystem_ = system;
    currentArcade_ = arcade;
    const QList<QListWidgetItem *> selected = SystemsListView->selectedItems();
    // `DescribeSystemItem` gets a null item when the selection is empty, so the list must not be
    // asked for its first entry then.
    DescribeSystemItem(selected.isEmpty() ? nullptr : selected.first(), system, LabelSystemType, LabelSystemTitle);

    LastPlayedList->clear();
    QList<QTreeWidgetItem *> rows;
    for (size_t i = 0; i < played_.size(); ++i) {
        const TPlayedGameInfo &p = played_[i];
        // Kind 0 is matched by its arcade system and kind 1 by its console system. With console
        // system 3 selected, an arcade record whose `ArcadeSystem` is 3 is left out because its
        // kind is 0.
        if (arcade ? (p.Kind != 0 || p.ArcadeSystem != system) : (p.Kind != 1 || p.ConsoleSystem != system))
            continue;
        // A stored 0 means no known time and leaves the text empty rather than showing a date. The
        // play count is added regardless: a game without play time, started 4 times, shows "
        // (4x)".
        const QString last = p.Values.LastPlayed == 0 ? QString() : FormatLastPlayed(p.Values.LastPlayed, hooks_.HideSecondsLastPlayed);
        const QString time = p.Values.PlayTime == 0 ? QString() : FormatDuration(1, false, qint64(p.Values.PlayTime));
        auto *row = new QTreeWidgetItem({p.Title, p.GameName, p.SoftwareTitle.isEmpty() ? p.SoftwareList : p.SoftwareTitle, last,
                                         time + QStringLiteral(" (") + QString::number(p.Values.PlayCount) + QStringLiteral("x)")});
        // The index stays right because `played_` is not changed after the constructor; reordering
        // it later would make the rows point at other games.
        row->setData(0, PlayedIndexRole, qulonglong(i));
        if (UltraHD4KMode)
            row->setSizeHint(0, QSize(0, LargeRowHeight));
        if (p.Favorite)
            row->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
        // A record without a match in the main list is drawn in the disabled colour but can still
        // be selected; the hook then decides whether it is found.
        if (!p.Matched)
            row->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
        rows << row;
    }
    // The rows go in with a single call, so the view handles one insertion instead of one for each
    // game.
    LastPlayedList->addTopLevelItems(rows);
    // The software title column serves arcade games alone, and for consoles the second column
    // holds a file instead of a game name.
    LastPlayedList->setColumnHidden(2, !arcade);
    LastPlayedList->headerItem()->setText(1, arcade ? QStringLiteral("Game Name") : QStringLiteral("Game File"));
    if (!rows.isEmpty())
        LastPlayedList->setCurrentItem(rows.first());
    // The dates and play times show whole at the large font.
    if (UltraHD4KMode)
        for (const int column : {3, 4}) {
            // Widens the column to its contents plus 12 but does not let it shrink. From 220 with
            // contents of 250 it becomes 262 and the title column loses 42; with contents of 180
            // it goes back to 220 and the title column keeps its width. The title stops giving way
            // at 200.
            const int width = LastPlayedList->columnWidth(column);
            LastPlayedList->resizeColumnToContents(column);
            const int wanted = std::max(width, LastPlayedList->columnWidth(column) + 12);
            LastPlayedList->setColumnWidth(column, wanted);
            // The title column gives up what the others took.
            LastPlayedList->setColumnWidth(0, std::max(200, LastPlayedList->columnWidth(0) - (wanted - width)));
        }
}

// Hands the current row's record to the `SelectGame` hook. The window closes only when the hook
// succeeds and `tag` is 1; a missing hook or a false result leads to the message, and the window
// stays open for another choice.
void TFormLastPlayedGames::ButtonSelectGameClick(int tag)
{
    const QTreeWidgetItem *row = LastPlayedList->currentItem();
    if (!row)
        return;
    const TPlayedGameInfo &game = played_[size_t(row->data(0, PlayedIndexRole).toULongLong())];
    if (hooks_.SelectGame && hooks_.SelectGame(game)) {
        if (tag == 1)
            accept();
        return;
    }
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("   Could not select this game in main games list.\r\nIt's either not visible due to filters or it "
                                     "doesn't exist."));
    ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Last played games."), -1, MessageIconInfo, 0, 2);
}

// Takes Return and the keypad's Enter from the games list as "Select Game". Returning true ends
// the event there, so neither the tree nor the dialog acts on the key as well.
bool TFormLastPlayedGames::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LastPlayedList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ButtonSelectGameClick(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Works out how many cells and rows of systems to show, then sizes the list, the window and the
// columns. It counts the visible tiles and reads their grid, so the systems must already be filled
// in.
void TFormLastPlayedGames::FitLastPlayedWindowToScreen(QSize screen)
{
    const bool narrow = screen.width() == 1024 || screen.width() == 1152;
    const int cellWidth = SystemsListView->gridSize().width();
    const int cells = narrow ? 16 : 19;
    // A 1920 x 1080 screen gets 19 cells in 4 rows, one of 1280 x 720 gets 19 in 2, and one of
    // 1024 x 768 gets 16 in 2.
    int rows = narrow ? (screen.height() == 1024 ? 3 : 2)
                      : (screen.height() >= 720 && screen.height() <= 960 ? 2 : screen.height() == 1024 ? 3 : 4);
    // Fewer systems than a full view: as many rows as they fill.
    int systems = 0;
    for (int i = 0; i < SystemsListView->count(); ++i)
        systems += SystemsListView->item(i)->isHidden() ? 0 : 1;
    // The division rounds up: 40 systems at 19 cells a row give (40 + 18) / 19 = 3 rows. With no
    // system at all one row remains, so the list keeps a height.
    if (systems < 74)
        rows = std::max(1, (systems + cells - 1) / cells);
    const int cellHeight = SystemsListView->gridSize().height();
    SystemsListView->setFixedHeight(rows * cellHeight + 8);
    // The window is as wide as the row of cells: the view starts a new row for a cell that would
    // end on its last pixel, and keeps room for a scroll bar only when the rows cannot hold every
    // system.
    const bool allInView = rows * cells >= systems;
    SystemsListView->setVerticalScrollBarPolicy(allInView ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // 19 cells of 78 pixels make 1482, and the extra pixel makes 1483 before the frame. With 80
    // systems in 4 rows of 19 only 76 fit, so the scroll bar's width is added too.
    const int listWidth = cells * cellWidth + 1 + 2 * SystemsListView->frameWidth()
                          + (allInView ? 0 : SystemsListView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, SystemsListView));
    if (UltraHD4KMode) {
        ApplyLastPlayed4KLayout(listWidth);
        return;
    }
    const QMargins margins = layout()->contentsMargins();
    // The window follows the row of cells but stays 40 pixels narrower than the screen, unless
    // that would be under 640. Its height runs from 480 to 720: a screen 768 high gives 713, one
    // 1080 high gives 720.
    const int width = std::min(listWidth + margins.left() + margins.right(), std::max(640, screen.width() - 40));
    const int height = std::min(720, std::max(480, screen.height() - 55));
    resize(width, height);
    // The two name columns share what is left: a window 1000 wide leaves 460, so 230 each. The
    // last column gets no width here, as a tree's header stretches its last section by default.
    const int rest = std::max(200, width - 40 - 140 - 160 - 200);
    LastPlayedList->setColumnWidth(0, rest / 2);
    LastPlayedList->setColumnWidth(1, rest / 2);
    LastPlayedList->setColumnWidth(2, 140);
    LastPlayedList->setColumnWidth(3, 160);
}

void TFormLastPlayedGames::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (UltraHD4KMode)
        ApplyLastPlayed4KFonts();
}

// Called from the layout and again on each show. The first call comes before the rows exist, so
// the pass over the cells takes effect when the window shows.
void TFormLastPlayedGames::ApplyLastPlayed4KFonts()
{
    for (QWidget *control : std::initializer_list<QWidget *>{LastPlayedList, LastPlayedList->header(), LabelSystemType,
                                                             LabelSystemTitle, ButtonSelectGame, ButtonSelectGameAndExit,
                                                             ButtonClose})
        SetControlFontSize(control, 16);
    for (int i = 0; i < LastPlayedList->topLevelItemCount(); ++i)
        for (int c = 0; c < LastPlayedList->columnCount(); ++c) {
            QFont f = LastPlayedList->topLevelItem(i)->font(c);
            // A font sized in pixels reports a point size of -1, so it is changed as well; cells
            // already at 16 are left alone.
            if (f.pointSize() != 16) {
                f.setPointSize(16);
                LastPlayedList->topLevelItem(i)->setFont(c, f);
            }
        }
}

void TFormLastPlayedGames::ApplyLastPlayed4KLayout(int systemsWidth)
{
    // The client's width holds the row of systems: the sides give up what the row needs.
    const QMargins sides = layout()->contentsMargins();
    // Half of what the systems leave free goes to each side, within 0 and the present margin. A
    // row 2962 wide gives 9; one wider than the client gives 0 instead of a negative margin.
    const int side = std::clamp((LargeClientWidth - systemsWidth) / 2, 0, sides.left());
    layout()->setContentsMargins(side, sides.top(), side, sides.bottom());
    ApplyLastPlayed4KFonts();
    LastPlayedList->header()->setFixedHeight(LargeRowHeight);
    LastPlayedList->setIconSize(QSize(32, 32));
    const int frame = 2 * LastPlayedList->frameWidth();
    // The minimum height is 25 rows plus the header, 962 pixels, and the frame. It must be set
    // before the window is resized, since that takes its height from `sizeHint()`.
    LastPlayedList->setMinimumHeight(25 * LargeRowHeight + LargeRowHeight + frame);
    for (QPushButton *b : {ButtonSelectGame, ButtonSelectGameAndExit, ButtonClose})
        b->setMinimumSize(std::max(b->sizeHint().width(), 168), 45);
    const QMargins margins = layout()->contentsMargins();
    const int listWidth = LargeClientWidth - margins.left() - margins.right();
    resize(LargeClientWidth, sizeHint().height());
    // Room for a scroll bar is set aside even when none shows, so the columns still fit once one
    // appears. The title column takes the remainder, with 200 as its least width.
    int rest = listWidth - frame - LastPlayedList->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < 4; ++c) {
        LastPlayedList->setColumnWidth(c + 1, LargeColumnWidths[c]);
        rest -= LargeColumnWidths[c];
    }
    LastPlayedList->setColumnWidth(0, std::max(200, rest));
}

#include "moc_uLastPlayedGames.cpp"
