// The games list's view modes, icon and tile sizes, columns and header sorting, and their
// menu commands.
#include "mainwindow/uMain.h"
#include "mainwindow/uMainMediaTools.h"
#include "core/ColorHelpers.h"
#include "mainwindow/uMainToolBar.h"

#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesIconsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GamesListViewModes.h"
#include "appearance/OwnerDrawnMenus.h"
#include "platform/UserInputDuringWaits.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// The command of that name; made in `menu` when the main menu does not have it yet.
QAction *CommandOf(const TFormMain *form, QMenu *menu, const char *name, const QString &caption)
{
    // An action the main menu already has is returned with its own caption and state; the caption
    // argument counts only for one made here. That is why the callers set checkable and enabled
    // themselves.
    if (QAction *action = form->ActionByName(name))
        return action;
    QAction *action = menu->addAction(caption);
    // The name lets later lookups, such as those in ApplySavedListSettings, find the new action
    // just like one from the main menu.
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Finds the menu by object name or makes it. The form owns a new menu even without a parent menu;
// it is then not attached anywhere, which is what happens to the view modes when MenuView is
// absent.
QMenu *MenuOf(TFormMain *form, const char *name, const QString &title, QMenu *parent)
{
    if (QMenu *menu = form->findChild<QMenu *>(QString::fromLatin1(name)))
        return menu;
    auto *menu = new TBcBarPopupMenu(title, form);
    menu->setObjectName(QString::fromLatin1(name));
    if (parent)
        parent->addMenu(menu);
    return menu;
}

// Ticks one item of an exclusive group, which unticks the former one. The command does not run,
// because setChecked does not emit triggered.
void CheckNamed(const TFormMain *form, const char *name)
{
    if (QAction *action = form->ActionByName(name))
        action->setChecked(true);
}

Qt::SortOrder SortOrderOf(SortDirection direction)
{
    return direction == SortDirection::Descending ? Qt::DescendingOrder : Qt::AscendingOrder;
}

}  // namespace

// Fills the view and games menus from the mode and size tables. Each item passes its table index
// to its handler, so the order of a table is also the meaning of the number kept in the settings.
void TFormMain::SetupViewModeMenus()
{
    QMenu *view = findChild<QMenu *>(QStringLiteral("MenuView"));
    QMenu *modes = MenuOf(this, "PopupMenuViewMode", QStringLiteral("View Mode"), view);
    // An action group is exclusive by default, so one mode at a time is ticked. The icon and tile
    // sizes get groups of their own, to keep their ticks independent of the mode.
    auto *modeGroup = new QActionGroup(this);
    for (int mode = 0; mode < ViewModes::Count; ++mode) {
        const ViewModeInfo &info = ViewModeTable[size_t(mode)];
        QAction *item = CommandOf(this, modes, info.MenuItem, QString::fromLatin1(info.Caption));
        item->setCheckable(true);
        item->setEnabled(true);
        // The ticks set here come from the settings as they are at this moment;
        // ApplySavedListSettings sets them again after it has corrected the values.
        item->setChecked(mode == ViewMode());
        modeGroup->addAction(item);
        // The index is captured by value, because the loop variable is gone by the time the item
        // is clicked.
        connect(item, &QAction::triggered, this, [this, mode] { ButtonViewModeDetailsClick(mode); });
    }
    modes->addSeparator();
    QMenu *iconSizes = MenuOf(this, "PopupGameIconSize", QStringLiteral("Game Icon Size"), modes);
    auto *iconGroup = new QActionGroup(this);
    for (int tag = 0; tag < int(GameIconSizeTable.size()); ++tag) {
        const GameIconSizeInfo &info = GameIconSizeTable[size_t(tag)];
        QAction *item = CommandOf(this, iconSizes, info.MenuItem, QString::fromLatin1(info.Caption));
        item->setCheckable(true);
        item->setEnabled(true);
        item->setChecked(tag == State.Settings.Main.GameIconSize);
        iconGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { PopupIconSizeStandardClick(tag); });
    }
    QMenu *tileSizes = MenuOf(this, "PopupTilesViewGameIconsSize", QStringLiteral("Tiles View Cell Size"), modes);
    auto *tileGroup = new QActionGroup(this);
    for (int tag = 0; tag < int(TileCellSizeTable.size()); ++tag) {
        const TileCellSizeInfo &info = TileCellSizeTable[size_t(tag)];
        QAction *item = CommandOf(this, tileSizes, info.MenuItem, QString::fromLatin1(info.Caption));
        item->setCheckable(true);
        item->setEnabled(true);
        item->setChecked(tag == State.Settings.Main.TilesViewCellSize);
        tileGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { PopupTilesViewCellSizeStandardClick(tag); });
    }

    if (view) {
        QAction *statusBar = CommandOf(this, view, "MenuShowGamesStatusBar", QStringLiteral("Show Games Status Bar"));
        statusBar->setCheckable(true);
        statusBar->setEnabled(true);
        statusBar->setChecked(State.Settings.Main.ShowGamesStatusBar != 0);
        connect(statusBar, &QAction::triggered, this, [this, statusBar] {
            // Qt has already switched the tick when triggered arrives, so isChecked gives the new
            // state.
            State.Settings.Main.ShowGamesStatusBar = statusBar->isChecked() ? 1 : 0;
            // The panel must be shown before the update, since UpdateGamesStatusBar returns early
            // while it is hidden.
            StatusBarPanel->setVisible(statusBar->isChecked());
            UpdateGamesStatusBar(false);
        });
    }

    QMenu *games = PopupMenuGamesList;
    // The random and start-up game commands live in the games list's pop-up menu; without that
    // menu they are not made.
    if (!games)
        return;
    QAction *random = CommandOf(this, games, "PopupSelectaRandomGame", QStringLiteral("Select a Random Game"));
    random->setEnabled(true);
    connect(random, &QAction::triggered, this, [this] { SelectRandomGame(); });
    QMenu *startup = MenuOf(this, "PopupSelectGameStartup", QStringLiteral("Select Game at Startup"), games);
    QAction *useCurrent = CommandOf(this, startup, "PopupStartupGameSelectionUseCurrentSelection",
                                    QStringLiteral("Use Current: "));
    QAction *selected = CommandOf(this, startup, "PopupStartupGameSelectionGameSelected", QStringLiteral("(none)"));
    QAction *clear = CommandOf(this, startup, "PopupStartupGameSelectionClear", QStringLiteral("Clear Selection (Disable)"));
    for (QAction *item : {useCurrent, selected, clear})
        item->setEnabled(true);
    connect(useCurrent, &QAction::triggered, this, [this] { StoreStartupGameFromSelection(); });
    connect(selected, &QAction::triggered, this, [this] { SelectStartupGame(); });
    connect(clear, &QAction::triggered, this, [this] { ClearStartupGame(); });
    // Opening the sub-menu names the current game; the stored start-up game stays as it is.
    connect(startup, &QMenu::aboutToShow, this, [this, useCurrent] {
        const TEasyGameInfo *game = SelectedGameItem();
        // Without a current game the item is greyed and keeps the last title it showed.
        useCurrent->setEnabled(game != nullptr);
        if (game)
            useCurrent->setText(QStringLiteral("Use Current: ") + game->Title);
    });
}

// Handles a choice of view mode in one of three ways: during start-up it just stores and applies
// the mode, for the mode already in use it sets the tick again, and otherwise it switches and
// either reloads or brings the current game back into view.
void TFormMain::ButtonViewModeDetailsClick(int mode)
{
    if (!IsValidViewMode(mode))
        return;
    MainIniSettings &main = State.Settings.Main;
    if (StartupInProgress) {
        // The saved mode applies without reloading: the first load follows it.
        main.ViewMode = mode;
        CheckNamed(this, ViewModeTable[size_t(mode)].MenuItem);
        SetViewMode();
        return;
    }
    // The plan is made from the old and the new mode, so it has to come before main.ViewMode is
    // overwritten.
    const ViewModeSwitch plan = PlanViewModeSwitch(main.ViewMode, mode);
    CheckNamed(this, ViewModeTable[size_t(plan.Changed ? mode : main.ViewMode)].MenuItem);
    if (!plan.Changed)
        return;
    // Laying a long list out anew holds the window as a reload does: one wait, whatever it pumps.
    const DropUserInputScope wait;
    // Stored first, because SetViewMode takes no argument and works from ViewMode().
    main.ViewMode = mode;
    SetViewMode();
    // The reload builds the list again, so the steps below, which serve the rows already there,
    // are left out.
    if (plan.Reload) {
        // The grouped form is built while the list loads.
        RefreshGamesList(true);
        return;
    }
    if (SelectedItemIndex() < 0)
        return;
    // SelectedGameChanged(true) refreshes the panels and scrolls as well; the other branch just
    // scrolls.
    if (plan.RefreshSelection)
        SelectedGameChanged(true);
    else
        ScrollItemIntoView(FocusedGameItem);
}

// Brings the model, the cell sizes, the header and the stack in line with ViewMode(). It loads no
// games: a switch that needs the list in another form has to reload it afterwards, as
// ButtonViewModeDetailsClick does.
void TFormMain::SetViewMode()
{
    // A second sort key doesn't outlive a change of view; the primary key stays.
    GamesSort.Secondary.reset();
    const int mode = ViewMode();
    GamesListDisplayOptions options = GamesModel->DisplayOptions();
    // The options are handed over only when the mode differs, so setting the same mode again
    // doesn't make the model take in unchanged options.
    if (options.ViewMode != GamesViewMode(mode)) {
        options.ViewMode = GamesViewMode(mode);
        GamesModel->SetDisplayOptions(options);
    }
    GamesModel->SetGrouped(IsViewGrouped(mode));
    SetListCellSizes();
    if (IsColumnsView(mode)) {
        // Grouped headers are not clickable: a group always shows its parent first.
        GamesListView->header()->setSectionsClickable(IsViewDetails(mode));
        GamesListView->header()->setSortIndicatorShown(IsViewDetails(mode));
        GamesListStack->setCurrentWidget(GamesListView);
    } else {
        GamesListStack->setCurrentWidget(GamesIconsListView);
    }
    // The focus goes to the shown view only if it is within the stack; a switch made while another
    // control has the focus leaves it there.
    const bool hadFocus = GamesListStack->hasFocus() || (focusWidget() && GamesListStack->isAncestorOf(focusWidget()));
    if (hadFocus)
        CurrentGamesView()->setFocus();
    // The tool bar and the media tools can be absent when this runs, so both are checked.
    if (ToolBarUi)
        ToolBarUi->UpdateButtonIcons();   // the view mode button shows the mode
    if (MediaTools)
        MediaTools->ViewModeApplied();
}

// Turns the saved size numbers into row and cell measures. SetViewMode calls it at each switch, so
// a view that is skipped here gets its layout when it is shown.
void TFormMain::SetListCellSizes()
{
    const MainIniSettings &main = State.Settings.Main;
    // The clamp keeps the table lookup in range if this runs before the settings are corrected: -1
    // gives entry 0 and 9 gives entry 4.
    const GameIconSizeInfo &icon = GameIconSizeTable[size_t(std::clamp(main.GameIconSize, 0, 4))];
    // Set in every mode, so the rows already have the right height when the user comes back to a
    // columns view.
    GamesListView->SetRowLayout(icon.RowHeight, icon.IconSize,
                                CaptionLinesFor(main.GameIconSize, main.GameMultilineCaptions != 0));
    if (IsColumnsView(ViewMode()))
        return;
    const TileCellSizeInfo &tile = TileCellSizeTable[size_t(std::clamp(main.TilesViewCellSize, 0, 3))];
    const ThumbnailSettings &thumbs = State.Settings.Filters.Thumbnails;
    GamesIconsLayout layout;
    layout.ViewMode = ViewMode();
    layout.TileWidth = tile.Width;
    layout.TileHeight = tile.Height;
    layout.TileIconSize = tile.IconSize;
    layout.TileDetailFontSize = tile.DetailFontSize;
    // A floor of 16 keeps a cell from vanishing: a saved width of 0 becomes 16, while 200 stays
    // 200.
    layout.ThumbnailWidth = std::max(16, thumbs.WidthSize);
    layout.ThumbnailHeight = std::max(16, thumbs.HeightSize);
    layout.ThumbnailTitles = thumbs.ShowTitle != 0;
    layout.ThumbnailBorder = thumbs.ShowBorder != 0;
    layout.ThumbnailBorderColor = TColorToQColor(qint64(thumbs.BorderColor));
    // Only 48 and 68 are taken as they are; any other saved value gives 128, so 64 does not round
    // to 68.
    layout.ThumbnailIconSize = thumbs.ImageListSize == 48 || thumbs.ImageListSize == 68 ? thumbs.ImageListSize : 128;
    layout.ShowIconInNoThumbnail = thumbs.ShowIconInNoThumbnail != 0;
    GamesIconsListView->ApplyLayout(layout);
}

// The tag is an index into GameIconSizeTable, and one outside it is ignored.
void TFormMain::PopupIconSizeStandardClick(int tag)
{
    MainIniSettings &main = State.Settings.Main;
    if (tag < 0 || tag >= int(GameIconSizeTable.size()))
        return;
    CheckNamed(this, GameIconSizeTable[size_t(tag)].MenuItem);
    // Choosing the size in use does nothing more than set the tick. During start-up it carries on,
    // so that the cells get laid out with that size.
    if (tag == main.GameIconSize && !StartupInProgress)
        return;
    main.GameIconSize = tag;
    SetListCellSizes();
    // New row heights shift the rows, so the current game is brought back to the middle. In the
    // icon modes the scroll is left out.
    if (!StartupInProgress && IsColumnsView(ViewMode()) && SelectedItemIndex() >= 0)
        ScrollItemIntoView(FocusedGameItem);
}

// Works like the icon size command, but on the tile table, and it scrolls only in the tiles mode,
// the one this size is for.
void TFormMain::PopupTilesViewCellSizeStandardClick(int tag)
{
    MainIniSettings &main = State.Settings.Main;
    if (tag < 0 || tag >= int(TileCellSizeTable.size()))
        return;
    CheckNamed(this, TileCellSizeTable[size_t(tag)].MenuItem);
    if (tag == main.TilesViewCellSize && !StartupInProgress)
        return;
    main.TilesViewCellSize = tag;
    SetListCellSizes();
    if (!StartupInProgress && IsViewTiles(ViewMode()) && SelectedItemIndex() >= 0)
        ScrollItemIntoView(FocusedGameItem);
}

// Columns and sorting.

void TFormMain::SetupGamesListColumns()
{
    QHeaderView *header = GamesListView->header();
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(false);   // Title is always the first column
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GamesListView, &GamesDetailsView::ColumnClicked, this,
            [this](int column, Qt::KeyboardModifiers keys) { GamesListViewColumnClick(column, keys & Qt::ControlModifier); });
    // Corrects the order after a move that put another column ahead of the title.
    connect(header, &QHeaderView::sectionMoved, this, [this] { KeepTitleColumnFirst(); });
    // A rebuilt list resets the header: the user's layout is kept across it.
    connect(GamesModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ReadColumnsFromHeader(); });
    connect(GamesModel, &QAbstractItemModel::modelReset, this, [this] { ApplyColumnsToHeader(); });
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint &at) {
        if (!IsColumnsView(ViewMode()))
            return;
        TBcBarPopupMenu menu(QString(), this);   // owner-drawn like the other menus
        menu.setObjectName(QStringLiteral("PopupGamesColumns"));
        // Starts at 1, so the title column is not offered for hiding.
        for (int c = 1; c < GamesListColumnCount; ++c) {
            QAction *item = menu.addAction(GamesModel->headerData(c, Qt::Horizontal).toString());
            item->setCheckable(true);
            item->setChecked(!header->isSectionHidden(c));
            // Connected after setChecked, so setting the first tick does not fire the handler. A
            // click changes the header and GamesColumns together.
            connect(item, &QAction::toggled, this, [this, header, c](bool shown) {
                header->setSectionHidden(c, !shown);
                GamesColumns.Visible[size_t(c)] = shown;
            });
        }
        menu.addSeparator();
        QAction *reset = menu.addAction(QStringLiteral("Reset to Default Size/Position"));
        reset->setObjectName(QStringLiteral("PopupResetColumnsToDefault"));
        connect(reset, &QAction::triggered, this, [this] {
            // Order, widths and visibility go back to their defaults one by one; the sort column
            // and direction are not touched, so the rows keep their order.
            const ColumnsProfile defaults = ColumnsProfile::Defaults();
            GamesColumns.Positions = defaults.Positions;
            GamesColumns.Widths = defaults.Widths;
            GamesColumns.Visible = defaults.Visible;
            ApplyColumnsToHeader();
        });
        menu.addSeparator();
        AddColumnsPopupItems(&menu);
        // exec blocks until the menu closes, which lets the menu live on the stack; its items and
        // their connections go with it.
        menu.exec(header->mapToGlobal(at));
    });
    // Defaults serve until LoadColumnsProfile reads the saved profile, so the header and the sort
    // agree from the start.
    GamesColumns = ColumnsProfile::Defaults();
    GamesSort.Primary = SortKey{GamesColumns.SortColumn, GamesColumns.Direction};
    ApplyColumnsToHeader();
}

// Writes GamesColumns and the primary sort key to the header. Nothing happens while the header has
// another number of sections, as it may before the model has its columns.
void TFormMain::ApplyColumnsToHeader()
{
    QHeaderView *header = GamesListView->header();
    if (header->count() != GamesListColumnCount)
        return;
    for (int c = 0; c < GamesListColumnCount; ++c)
        header->setSectionHidden(c, c != 0 && !GamesColumns.Visible[size_t(c)]);
    GamesListView->ShowColumnWidths(GamesColumns.Widths);
    // Positions are filled from left to right, so each move leaves the columns already placed
    // where they are. With positions 0, 2, 1 and a header still in the order 0, 1, 2, column 2
    // moves from place 2 to 1, and column 1 is then in place already.
    for (int p = 1; p < GamesListColumnCount; ++p) {
        const int column = GamesColumns.Positions[size_t(p)];
        // A number that is no column is skipped, so its place keeps whatever column the other
        // moves leave there.
        if (column < 0 || column >= GamesListColumnCount)
            continue;
        const int from = header->visualIndex(column);
        if (from != p)
            header->moveSection(from, p);
    }
    header->setSortIndicator(GamesSort.Primary.Column, SortOrderOf(GamesSort.Primary.Direction));
}

// The reverse of ApplyColumnsToHeader, except for the sort, which GamesSort holds. With another
// number of sections it leaves GamesColumns as it was, so an empty header can't wipe the layout.
void TFormMain::ReadColumnsFromHeader()
{
    const QHeaderView *header = GamesListView->header();
    if (header->count() != GamesListColumnCount)
        return;
    // Positions goes from place to column: if column 4 is shown second, Positions[1] is 4.
    for (int p = 0; p < GamesListColumnCount; ++p)
        GamesColumns.Positions[size_t(p)] = header->logicalIndex(p);
    const std::array<int, GamesListColumnCount> widths = GamesListView->ColumnWidthsToKeep();
    for (int c = 0; c < GamesListColumnCount; ++c) {
        const bool hidden = c != 0 && header->isSectionHidden(c);
        GamesColumns.Visible[size_t(c)] = !hidden;
        if (!hidden)   // a hidden column keeps the width it had
            GamesColumns.Widths[size_t(c)] = widths[size_t(c)];
    }
}

// Moving the section emits sectionMoved again and so calls this a second time; the title is then
// at 0, and that ends the chain. A missing section gives -1 and is left alone as well.
void TFormMain::KeepTitleColumnFirst()
{
    QHeaderView *header = GamesListView->header();
    const int at = header->visualIndex(0);
    if (at > 0)
        header->moveSection(at, 0);
}

// A click on a header caption sorts the list; with Ctrl held, GamesSort gets told so and can treat
// the column differently.
void TFormMain::GamesListViewColumnClick(int column, bool ctrlHeld)
{
    QHeaderView *header = GamesListView->header();
    if (!IsViewDetails(ViewMode())) {
        // Outside the plain details mode a click doesn't sort, so the arrow is set back to the key
        // really in use.
        header->setSortIndicator(GamesSort.Primary.Column, SortOrderOf(GamesSort.Primary.Direction));
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    GamesSort.ColumnClicked(column, ctrlHeld);
    // Copied to GamesColumns so that the saved profile carries the new sort. The secondary key
    // isn't copied: it lasts for the session at most.
    GamesColumns.SortColumn = GamesSort.Primary.Column;
    GamesColumns.Direction = GamesSort.Primary.Direction;
    // The sort keeps the horizontal place of the list; the current game comes to the middle.
    const int horizontal = GamesListView->horizontalScrollBar()->value();
    SortGamesList();
    header->setSortIndicator(GamesSort.Primary.Column, SortOrderOf(GamesSort.Primary.Direction));
    // Selecting and centring the current game inside SortGamesList can move the list sideways, so
    // the old place is set again after it.
    GamesListView->horizontalScrollBar()->setValue(horizontal);
    // Override cursors form a stack, so this has to match the call above; the early return comes
    // before that call and needs no restore.
    QGuiApplication::restoreOverrideCursor();
}

void TFormMain::LoadColumnsProfile()
{
    // The leading :: picks the free function that reads the file; the plain name would mean this
    // member.
    GamesColumns = ::LoadColumnsProfile(GetColumnsProfileFile(0));
    // The sort is taken from the profile before the header is updated, because
    // ApplyColumnsToHeader draws the arrow from GamesSort.
    GamesSort.Primary = SortKey{GamesColumns.SortColumn, GamesColumns.Direction};
    GamesSort.Secondary.reset();
    ApplyColumnsToHeader();
}

// Returns true also when there is nothing to write, so a caller does not take a skipped save for a
// failure.
bool TFormMain::SaveGamesListColumnsProfile()
{
    const QString file = GetColumnsProfileFile(0);
    // Skipped during start-up and until the saved settings have been applied, when the header may
    // still have default columns that would replace the user's. A read-only profile is left as it
    // is.
    if (StartupInProgress || !listSettingsApplied_ || IsReadOnlyFileW(file))
        return true;
    // Dragged and resized columns are known to the header alone until now, so they are collected
    // just before writing.
    ReadColumnsFromHeader();
    GamesColumns.SortColumn = GamesSort.Primary.Column;
    GamesColumns.Direction = GamesSort.Primary.Direction;
    return ::SaveGamesListColumnsProfile(file, GamesColumns);
}
