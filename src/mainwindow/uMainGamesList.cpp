// The games list views of the main window: showing the visible items in sorted order, the
// current game and the chain that follows it, the start-up and random games.
#include "mainwindow/uMain.h"
#include "mainwindow/uMainImages.h"
#include "mainwindow/uMainMediaTools.h"

#include "appearance/TElidedLabel.h"
#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesIconsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GamesListViewModes.h"
#include "core/uCommonCustom.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// Enter on a games view runs the selected game, as a double click does.
class RunGameKeyFilter : public QObject {
public:
    // The run callback is handed in, so one filter class serves each games view; the parent passed
    // to QObject owns the filter and deletes it with the view.
    RunGameKeyFilter(QObject *parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

protected:
    // Both the main Return key and the keypad's Enter count. Returning true ends the event here,
    // so the view doesn't act on the same key press as well; other events go on to the base class.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                run_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> run_;
};

// Rebuilds the identity that SelectedGameChanged wrote to the settings, in the form FindGameItem
// searches by. Kind is forced to 0 or 1, so a stored machine type of 2 reads as 0.
LastSelectedGameInfo LastSelectedGameOf(const MainIniSettings &main)
{
    LastSelectedGameInfo game;
    game.SetName = main.LastSelected;
    game.System = main.LastSelectedSysID;
    game.KeyByte = main.LastSelectedMediaType;
    game.Kind = main.LastSelectedMachineType == 1 ? 1 : 0;
    game.SoftwareList = main.LastSelectedSoftwareName;
    return game;
}

// The same kind of identity, made from the stored start-up game. StoreStartupGameFromSelection
// writes a negative key byte as 255, and it is turned back here: -1 is saved as 255 and read as -1
// again, while 3 stays 3 both ways.
LastSelectedGameInfo StartupGameOf(const MainIniSettings::StartupGame &startup)
{
    LastSelectedGameInfo game;
    game.SetName = startup.GameName;
    game.System = startup.SystemID;
    game.KeyByte = startup.MediaType == 255 ? -1 : startup.MediaType;
    game.Kind = startup.MachineType == 1 ? 1 : 0;
    game.SoftwareList = startup.SoftwareName;
    return game;
}

// A command can exist as an action or as a plain widget, so the action is tried first and the
// widget lookup is the fallback. A name that matches neither is passed over without an error.
void EnableNamed(const TFormMain *form, const char *name, bool enabled)
{
    if (QAction *action = form->ActionByName(name))
        action->setEnabled(enabled);
    else if (QWidget *widget = form->findChild<QWidget *>(QString::fromLatin1(name)))
        widget->setEnabled(enabled);
}

void ShowNamed(const TFormMain *form, const char *name, bool visible)
{
    if (QAction *action = form->ActionByName(name))
        action->setVisible(visible);
    else if (QWidget *widget = form->findChild<QWidget *>(QString::fromLatin1(name)))
        widget->setVisible(visible);
}

}  // namespace

// Builds the second view and wires both views to one model and one selection. The saved settings
// are not applied here: they wait for the first call of the wrapped Reload below.
void TFormMain::SetupGamesListViews()
{
    GamesIconsListView = new GamesIconsView(GamesListStack);
    // The icons view is handed the details view's model and selection model, so the selection
    // survives a change of view and the selection signals need connecting once.
    GamesIconsListView->SetGamesModel(GamesModel, GamesListView->selectionModel());
    GamesListStack->addWidget(GamesIconsListView);
    GamesListStack->setCurrentWidget(GamesListView);

    connect(GamesListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { GamesSelectionChanged(); });
    // Among several selected games the focus names the one a run starts: the status bar follows it.
    connect(GamesListView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (GamesListView->selectionModel()->selectedRows().size() > 1)
            UpdateGamesStatusBar();
    });
    // A rebuilt list has no current game until the selection is found again.
    connect(GamesModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { FocusedGameItem = -1; });

    // Shared by double click and Enter. The check is needed because the key can be pressed while
    // no game is current.
    auto run = [this] {
        if (SelectedGameItem())
            RunSelectedGame();
    };
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(GamesListView),
                                    static_cast<QAbstractItemView *>(GamesIconsListView)}) {
        connect(view, &QAbstractItemView::doubleClicked, this, [this, run](const QModelIndex &index) {
            // A negative index means that the row stands for no game, and a double click there
            // must not run the one selected before.
            if (GamesModel->ItemIndexAt(index) >= 0)
                run();
        });
        view->installEventFilter(new RunGameKeyFilter(view, run));
    }

    SetupGamesListColumns();

    StatusBar_GamesGameName = new TElidedLabel(StatusBarPanel);
    StatusBar_GamesGameName->setObjectName(QStringLiteral("StatusBar_GamesGameName"));
    StatusBar_GamesGameName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusBar_GamesGameName->setContentsMargins(4, 2, 4, 2);
    StatusBarPanel->layout()->addWidget(StatusBar_GamesGameName);

    // The saved view mode, sizes and columns apply before the first list is loaded, so the first
    // load already builds the form the view needs.
    auto reload = Refresher.Reload;
    // The previous handler is captured by value before it is replaced, so the wrapper calls that
    // one and not itself. It runs at each reload, but ApplySavedListSettings does its work the
    // first time and returns at once afterwards.
    Refresher.Reload = [this, reload] {
        ApplySavedListSettings();
        if (reload)
            reload();
    };
    SetupViewModeMenus();
    SetupListPreferenceMenus();
}

// Moves the saved settings into the views once per session. The order matters: the values are
// corrected first, because the table lookups and SetViewMode further down use them as indexes.
void TFormMain::ApplySavedListSettings()
{
    if (listSettingsApplied_)
        return;
    // SaveGamesListColumnsProfile reads this flag too: until it is set the header holds default
    // columns, which must not replace the saved profile.
    listSettingsApplied_ = true;
    MainIniSettings &main = State.Settings.Main;
    // An unusable value is corrected in the settings themselves, so later readers get the
    // corrected one. The upper test is >= because a value equal to the table's size is already one
    // past its last entry.
    if (!IsValidViewMode(main.ViewMode))
        main.ViewMode = ViewModes::Details;
    if (main.GameIconSize < 0 || main.GameIconSize >= int(GameIconSizeTable.size()))
        main.GameIconSize = DefaultGameIconSize;
    if (main.TilesViewCellSize < 0 || main.TilesViewCellSize >= int(TileCellSizeTable.size()))
        main.TilesViewCellSize = DefaultTileCellSize;
    LoadColumnsProfile();
    ApplyListPreferences();
    SetViewMode();
    // setChecked does not emit triggered, the signal the menu handlers are connected to, so
    // ticking the items here does not run their commands.
    if (QAction *item = ActionByName(ViewModeTable[size_t(main.ViewMode)].MenuItem))
        item->setChecked(true);
    if (QAction *item = ActionByName(GameIconSizeTable[size_t(main.GameIconSize)].MenuItem))
        item->setChecked(true);
    if (QAction *item = ActionByName(TileCellSizeTable[size_t(main.TilesViewCellSize)].MenuItem))
        item->setChecked(true);
    if (QAction *item = ActionByName("MenuShowGamesStatusBar"))
        item->setChecked(main.ShowGamesStatusBar != 0);
    const MainIniSettings::StartupGame &startup = main.SelectGameStartup;
    // A SystemID of -1 means that no start-up game is stored; the item then keeps the caption it
    // was made with.
    if (QAction *selected = ActionByName("PopupStartupGameSelectionGameSelected"); selected && startup.SystemID != -1) {
        selected->setText(startup.GameTitle);
        selected->setStatusTip(startup.GameNameDetails);
    }
    StatusBarPanel->setVisible(main.ShowGamesStatusBar != 0);
}

// With no focus widget both casts give null and the answer is false. A combo box counts even when
// its text can't be edited.
bool TFormMain::UserIsTyping() const
{
    // The list takes the focus after a pass, but never from a text box the user is typing in.
    const QWidget *focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QComboBox *>(focus);
}

// The columns modes, plain and grouped, share the details view; the other modes share the icons
// view. Scrolling and focus calls have to go to the view this returns, since the other one is
// hidden in the stack.
QAbstractItemView *TFormMain::CurrentGamesView() const
{
    if (IsColumnsView(ViewMode()))
        return GamesListView;
    return GamesIconsListView;
}

// The end of a filter pass: takes the item indexes that passed, sorts and groups them, hands the
// order to the model and then finds the current game again. The indexes refer to Games->Items and
// are not row numbers.
void TFormMain::ShowVisibleGames(std::vector<int> visible)
{
    const bool grouped = IsViewGrouped(ViewMode());
    GamesModel->SetGrouped(grouped);
    // With no list loaded there is nothing to sort or search, so the rows are emptied and the
    // status bar cleared before anything reads Games.
    if (!Games || !GamesModel->Games()) {
        GamesModel->SetVisibleOrder({});
        UpdateGamesStatusBar();
        return;
    }
    std::vector<int> order = ArrangeVisibleGames(std::move(visible), *Games, GamesSort, grouped,
                                                 GamesModel->DisplayOptions(),
                                                 State.Settings.Main.DisableNaturalSorting != 0);
    // A filter pass keeps the columns where the user scrolled them.
    const int horizontal = GamesListView->horizontalScrollBar()->value();
    GamesModel->SetVisibleOrder(std::move(order));
    // Passing true looks the game up by its saved identity, because the index it had may have been
    // dropped or may now mean another game.
    RestoreGameSelection(true);
    GamesListView->horizontalScrollBar()->setValue(horizontal);
    // The focus moves to the list only when it has rows, the start-up is over and no text box is
    // in use; otherwise typing in a search field would be cut off by each pass.
    if (!GamesModel->VisibleOrder().empty() && !StartupInProgress && !UserIsTyping())
        CurrentGamesView()->setFocus();
}

// Sorts again what is already shown, without filtering. The caller sets GamesSort first, as
// GamesListViewColumnClick does.
void TFormMain::SortGamesList()
{
    if (!Games || !GamesModel->Games())
        return;
    // Taken before the new order is set, since a reset of the model puts FocusedGameItem to -1.
    const int current = FocusedGameItem;
    std::vector<int> shown = GamesModel->VisibleOrder();
    // For example, rows showing items 7, 2, 5 go into the sort as 2, 5, 7.
    std::sort(shown.begin(), shown.end());   // back to list order: the sort starts from the same place every time
    const bool grouped = GamesModel->IsGrouped();
    GamesModel->SetVisibleOrder(ArrangeVisibleGames(std::move(shown), *Games, GamesSort, grouped,
                                                    GamesModel->DisplayOptions(),
                                                    State.Settings.Main.DisableNaturalSorting != 0));
    if (current >= 0)
        SelectGameItem(current);
}

// FocusedGameItem can still name a game that a filter has hidden. This gives its index while it is
// shown and -1 otherwise, so callers should ask here before acting on the current game.
int TFormMain::SelectedItemIndex() const
{
    return GamesModel && GamesModel->IsItemShown(FocusedGameItem) ? FocusedGameItem : -1;
}

// The pointer leads into Games->Items: use it at once and don't keep it across a reload, which can
// replace the list. Null means that no shown game is current.
const TEasyGameInfo *TFormMain::SelectedGameItem() const
{
    const int index = SelectedItemIndex();
    if (!Games || index < 0 || index >= static_cast<int>(Games->Items.size()))
        return nullptr;
    return &Games->Items[static_cast<size_t>(index)];
}

// Runs on each change of the shared selection, whether from a click, a key or SelectGameItem, and
// decides whether FocusedGameItem moves. With two or more rows selected it stays on the earlier
// game.
void TFormMain::GamesSelectionChanged()
{
    // Only a single selected game drives the panels: a second game added with Ctrl changes nothing.
    const QItemSelection selection = GamesListView->selectionModel()->selection();
    int selectedRows = 0;
    QModelIndex single;
    for (const QItemSelectionRange &range : selection) {
        // Rows are counted through range heights: a block over rows 4 to 6 is one range of height
        // 3, while two separate Ctrl clicks give two ranges of height 1. Both end the loop early.
        selectedRows += range.height();
        single = range.topLeft();
        if (selectedRows > 1) {
            UpdateGamesStatusBar();   // it names the game a run starts
            return;
        }
    }
    if (selectedRows == 0) {
        FocusedGameItem = -1;
        UpdateGamesStatusBar();
        return;
    }
    const int item = GamesModel->ItemIndexAt(single);
    if (item < 0)
        return;
    FocusedGameItem = item;
    // No scrolling from here: SelectGameItem scrolls by itself once the selection is set, and a
    // row the user clicked is already in view.
    SelectedGameChanged(false);
}

// Makes the program follow FocusedGameItem, which must be set beforehand. The identity is stored
// first, then the buttons are set, and the slower panels come last, so an early return still
// leaves the game remembered.
void TFormMain::SelectedGameChanged(bool scroll)
{
    const TEasyGameInfo *game = SelectedGameItem();
    if (!game) {
        UpdateGamesStatusBar();
        return;
    }
    // The identity the game is found by after a reload or a restart (saved with the main INI).
    const LastSelectedGameInfo identity = GameIdentityOf(*game);
    MainIniSettings &main = State.Settings.Main;
    main.LastSelected = identity.SetName;
    main.LastSelectedSoftwareName = identity.SoftwareList;
    if (game->ArcadeSystem == 255 && game->ConsoleSystem == 255)
        return;
    main.LastSelectedMachineType = identity.Kind;
    main.LastSelectedSysID = identity.System;
    main.LastSelectedMediaType = identity.KeyByte;

    EnableNamed(this, "ButtonCustomEmuParameterToUse", game->ConsoleSystem != 255);
    // The manual commands show for a MAME-like arcade system and are hidden for a game of kind 1.
    const bool manual = game->GameKind != 1 && IsMameLikeArcadeSystem(game->ArcadeSystem);
    ShowNamed(this, "PopupViewGameManualPDF", manual);
    ShowNamed(this, "ButtonOpenManualPDF", manual);
    // During start-up or a running task the images and videos are not loaded; the identity and the
    // buttons are already up to date by then.
    if (StartupInProgress || IsBusy())
        return;
    if (scroll)
        ScrollItemIntoView(FocusedGameItem);
    UpdateGamesStatusBar(false);
    SelectedGameScreenshotsArea();
    if (MediaTools) {
        MediaTools->SelectedGameThumbnail();
        MediaTools->SelectedGameVideo();
    }
}

void TFormMain::UpdateGamesStatusBar(bool force)
{
    (void)force;   // the icons are cheap to set again
    // isHidden is true for a panel that was hidden explicitly, so the text is also set while the
    // main window itself is not on screen yet. The menu command that shows the bar calls this
    // again to fill it.
    if (!StatusBar_GamesGameName || StatusBarPanel->isHidden())
        return;
    // With several games selected, the one a run starts.
    const TEasyGameInfo *game = FocusedSelectedGameItem();
    StatusBar_GamesGameName->setText(game ? GamesStatusBarText(*game) : QString());
    UpdateGamesStatusBarIcons();
}

// The common way to make a game current from code: restoring, sorting, the random pick and the
// start-up game end here. The index is one of Games->Items, not a row.
void TFormMain::SelectGameItem(int itemIndex)
{
    const std::vector<int> &order = GamesModel->VisibleOrder();
    if (order.empty()) {
        // Nothing shows (an empty favourites view, a search that finds nothing): no game is
        // current, and none is named or pictured.
        UpdateGamesStatusBar();
        if (Images && Images->Area)
            Images->ClearGameImages();
        if (MediaTools)
            MediaTools->SelectedGameVideo();
        return;
    }
    // An item that is not shown, or -1 from a failed search, gives way to the first visible game:
    // with the order 8, 3, 5, both -1 and a hidden 4 select 8.
    if (!GamesModel->IsItemShown(itemIndex))
        itemIndex = order.front();
    const QModelIndex index = GamesModel->IndexOfItem(itemIndex, 0);
    QItemSelectionModel *selection = GamesListView->selectionModel();
    // If the selection changes, GamesSelectionChanged runs inside this call and sets
    // FocusedGameItem, so the test below is then false and the panels are not updated twice.
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (selection->selectedRows().size() == 1 && FocusedGameItem != itemIndex) {
        // Already the only selected row (no change signal): the panels still follow it.
        FocusedGameItem = itemIndex;
        SelectedGameChanged(false);
    }
    ScrollItemIntoView(itemIndex);
}

// Centres the item in the view that is showing. An item without a row gives an invalid index and
// nothing moves.
void TFormMain::ScrollItemIntoView(int itemIndex)
{
    // A running game keeps the list where it is.
    if (Runner.RunningGame)
        return;
    const QModelIndex index = GamesModel->IndexOfItem(itemIndex, 0);
    if (!index.isValid())
        return;
    if (IsColumnsView(ViewMode()))
        GamesListView->ScrollToCentre(index);
    else
        GamesIconsListView->ScrollToCentre(index);
}

// With find the choice goes by rank: the start-up game once, then the last selected game, then the
// first visible one. Without it the current index is kept if it is still shown. The result tells
// whether a shown game is current.
bool TFormMain::RestoreGameSelection(bool find)
{
    int target = FocusedGameItem;
    if (find) {
        const std::vector<int> &order = GamesModel->VisibleOrder();
        target = -1;
        // An empty list does not use up the one attempt, so the start-up game still gets its turn
        // when the first rows appear. The flag is set before the search, so a game that isn't
        // found is not tried again.
        if (!order.empty() && !startupGameTried_) {
            // The start-up game counts once, for the first list shown.
            startupGameTried_ = true;
            const MainIniSettings::StartupGame &startup = State.Settings.Main.SelectGameStartup;
            if (startup.SystemID != -1)
                target = FindGameItem(order, Games->Items, StartupGameOf(startup), true);
        }
        // Also reached when the start-up game is not among the visible items.
        if (target < 0 && Games)
            target = FindGameItem(order, Games->Items, LastSelectedGameOf(State.Settings.Main), true);
    }
    // If both searches failed, target is -1 and the first visible game is selected;
    // SelectedGameChanged then stores that one as the last selected game.
    SelectGameItem(target);
    return SelectedItemIndex() >= 0;
}

// The picker gets the current item along with the visible order, so the choice stays within what
// the filters show. A negative result leaves the selection alone.
void TFormMain::SelectRandomGame()
{
    QRandomGenerator random(QRandomGenerator::securelySeeded());
    const int pick = PickRandomGame(GamesModel->VisibleOrder(), FocusedGameItem, random);
    if (pick >= 0)
        SelectGameItem(pick);
}

// Copies the current game's identity, and the texts its menu item shows, into the settings. With
// no current game the stored one is kept.
void TFormMain::StoreStartupGameFromSelection()
{
    const TEasyGameInfo *game = SelectedGameItem();
    if (!game)
        return;
    const LastSelectedGameInfo identity = GameIdentityOf(*game);
    MainIniSettings::StartupGame &startup = State.Settings.Main.SelectGameStartup;
    startup.SystemID = identity.System;
    // The stored form has no negative value, so 255 stands for a missing key byte; StartupGameOf
    // turns it back into -1.
    startup.MediaType = identity.KeyByte < 0 ? 255 : identity.KeyByte;
    startup.MachineType = identity.Kind;
    startup.ROMIdentification = game->IconType;
    startup.GameName = game->SetName;
    startup.SoftwareName = game->SoftwareList;
    startup.GameTitle = game->Title;
    // The tip joins the system's name and the status bar text with a colon. Kind 1 takes the name
    // from the console system, the other kind from the arcade system.
    const QString system = identity.Kind == 1 ? SystemDisplayName(game->ConsoleSystem) : ArcadeSystemKey(game->ArcadeSystem);
    startup.GameNameDetails = system + QStringLiteral(": ") + GamesStatusBarText(*game);
    if (QAction *selected = ActionByName("PopupStartupGameSelectionGameSelected")) {
        selected->setText(startup.GameTitle);
        selected->setStatusTip(startup.GameNameDetails);
        selected->setEnabled(true);
    }
}

void TFormMain::ClearStartupGame()
{
    MainIniSettings::StartupGame &startup = State.Settings.Main.SelectGameStartup;
    startup = MainIniSettings::StartupGame();
    // Set by hand after the reset, so that StartupGameOf reads the cleared entry as having no key
    // byte.
    startup.MediaType = 255;
    if (QAction *selected = ActionByName("PopupStartupGameSelectionGameSelected")) {
        selected->setText(QStringLiteral("(none)"));
        selected->setStatusTip(QStringLiteral("Use last selected game"));
    }
}

// Jumps to the stored game on request. Unlike RestoreGameSelection it has no fallback: a game
// hidden by the filters is not found, and the selection stays where it is.
void TFormMain::SelectStartupGame()
{
    const MainIniSettings::StartupGame &startup = State.Settings.Main.SelectGameStartup;
    if (startup.SystemID == -1 || !Games)
        return;
    const int found = FindGameItem(GamesModel->VisibleOrder(), Games->Items, StartupGameOf(startup), false);
    if (found >= 0)
        SelectGameItem(found);
}
