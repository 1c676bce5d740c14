/*
 * Turns clicks on the games tool bar, its search box and the CPU panel into a new choice of
 * visible games. Filter buttons and dialogs store their answer in the window's settings, redraw
 * the icons and call FilterChanged, so the list is built again from those settings. The search and
 * the CPU filter work out their own list of games and hand it to ShowPass, so their result lasts
 * until the next refresh. The constructor builds the widgets with plain defaults; SyncFromSettings
 * must run afterwards to bring them in line with the loaded settings.
 */
#include "mainwindow/MainFilters.h"

#include "catalogue/XmlText.h"
#include "core/FileLookup.h"
#include "media/icons/ProgramIcons.h"

#include "core/AtomicFileWriter.h"
#include "core/TextLines.h"
#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/TextCodec.h"
#include "core/TextHelpers.h"
#include "ui/common/uMessageBox.h"
#include "appearance/CheckRadioIcons.h"
#include "appearance/FlowRowLayout.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "appearance/TImageList.h"
#include "appearance/TSpeedButtonEx.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ShellHelpers.h"
#include "ui/filters/uArcadeGamesFilter.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainToolBar.h"
#include "ui/filters/uSelectFilterSystem.h"
#include "ui/conscomp/uConsCompSystemSelector.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The position in these tables is at once the value of the ParentClone setting, the Tag of the
// menu entry and its place in the menu. Reordering one table without the other, or without the
// code that reads the setting, would make an entry filter by something other than its caption.
const char *const ParentCloneCaptions[] = {"List Both", "Parent", "Clone"};
const char *const ParentCloneItems[] = {"PopupShowParentClone", "PopupShowParent", "PopupShowClone"};
const char *const HaveMissCaptions[] = {"List All", "Available", "Missing", "Missing ROMs/CHDs",
                                        "Available + Missing ROMs/CHDs", "Missing + Missing ROMs/CHDs"};
const char *const HaveMissItems[] = {"PopupShowHaveMiss", "PopupShowHave", "PopupShowMiss", "PopupShowMissROMs",
                                     "PopupShowHaveAndMissROMs", "PopupShowMissAndMissROMs"};
// The position is the search field number: it is stored in SearchBarFilterIndex, kept as the
// edit's Tag and passed on as the query's Field. The array length is fixed by SearchFieldCount, so
// a new field needs a name here and a hint below, or the last entries become null pointers.
const char *const SearchFieldItemNames[SearchFieldCount] = {
    "FilterGameTitle_Title", "FilterGameTitle_Year", "FilterGameTitle_Manufacturer", "FilterGameTitle_Category",
    "FilterGameTitle_VersionAdded", "FilterGameTitle_Language", "FilterGameTitle_DriverName",
    "FilterGameTitle_BiosName", "FilterGameTitle_ScreenResolution", "FilterGameTitle_GameName",
    "FilterGameTitle_CloneOf", "FilterGameTitle_SoftwareListName", "FilterGameTitle_NumberofPlayers"};
// Runs parallel to SearchFieldItemNames: entry 3, for example, is the hint of the category field.
const char *const SearchFieldHints[SearchFieldCount] = {
    "", "", "", "category.ini + mature.ini or catver.ini required", "version.ini or catver.ini required",
    "languages.ini required", "", "", "", "", "", "List supported machines of a software list", "nplayers.ini optional"};

// Returns a reference into the size table, worked out from the settings at the moment of the call.
// BuildToolBar takes it for the image list and the first button sizes; SetButtonIcon asks again
// each time, so a button's minimum size follows a changed setting at the next icon update.
const ToolBarIconSize &CurrentToolBarSize(const TFormMain *w)
{
    return ToolBarIconSizes[size_t(ShownToolBarIconSize(w->State.Settings.Main.GamesFilters_IconSize, UltraHD4KMode != 0))];
}

// Used to bring a number from the settings into the range of a table or menu before it serves as
// an index: a stored ParentClone of 7 with the bounds 0 and 2 becomes 2.
int Clamp(int value, int low, int high) { return std::clamp(value, low, high); }

// A label that acts on a click ("X" of the CPU panel).
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString &text, QWidget *parent, std::function<void()> click)
        : QLabel(text, parent), click_(std::move(click))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The label acts on the release, and only while the pointer is still over it, so pressing and
    // dragging away cancels the click as it does on a button. Qt sends the release to the widget
    // that was pressed even when the pointer has left it, hence the test of the position.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && click_)
            click_();
    }
    // The hover colours are the label's own style sheet, and leaving empties it. A style sheet set
    // on the label from elsewhere would be lost at the first hover.
    void enterEvent(QEnterEvent *) override { setStyleSheet(QStringLiteral("color: #FFFFFF; background: #C42B1C")); }
    void leaveEvent(QEvent *) override { setStyleSheet(QString()); }

private:
    std::function<void()> click_;
};

// The tool bar's search edit: as wide as designed while the row has room; in a row narrower than
// its contents it gives up width, down to a third of it, before a button of the row is cut off.
class ToolBarSearchEdit : public TTntEditEx {
public:
    using TTntEditEx::TTntEditEx;
    // Sets the range the row's layout may use: a designed 189 x 24 gives a fixed height of 24 and
    // a width from 63 to 189. updateGeometry is needed because sizeHint changes with designed_,
    // and the layout would otherwise go on using the hint it has cached.
    void SetDesignedSize(QSize size)
    {
        designed_ = size;
        setFixedHeight(size.height());
        setMinimumWidth(size.width() / 3);
        setMaximumWidth(size.width());
        updateGeometry();
    }
    QSize sizeHint() const override { return designed_; }

private:
    // The normal size, used until LayoutToolBarSearchPanel sets the one for the current screen
    // mode.
    QSize designed_{189, 24};
};

// Enter and Escape of the search and CPU edits.
class EditKeys : public QObject {
public:
    EditKeys(QObject *parent, std::function<void()> enter) : QObject(parent), enter_(std::move(enter)) {}

protected:
    // Returning true swallows the key, so neither the edit nor the window's own handling of Enter
    // or Escape sees it. The Enter call is made without a test, so the filter must be created with
    // a callable; both users pass one that clicks their apply button, which keeps the key and the
    // button on one path.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // Key_Return is the main key, Key_Enter the one of the number pad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            enter_();
            return true;
        }
        if (key->key() == Qt::Key_Escape && edit) {
            edit->clear();   // the list keeps its filtering until a pass runs
            return true;
        }
        return false;
    }

private:
    std::function<void()> enter_;
};

// The tool bar's column gives way to a narrow window (its buttons go on to further lines), but the
// CPU filter panel, while it shows, holds the window as wide as its narrowest arrangement needs.
class CPUPanelWidthHold : public QObject {
public:
    // The object belongs to the panel and installs itself as its filter, so creating it is all a
    // caller has to do. The column is not owned; it is the panel's parent here, so the filter goes
    // no later than the column does.
    CPUPanelWidthHold(QWidget *panel, QWidget *column) : QObject(panel), column_(column) { panel->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // LayoutRequest arrives when something inside the panel changes its size needs, such as a
        // new font or a filled combo box. Without it the column would keep the minimum width
        // measured when the panel was shown.
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::LayoutRequest) {
            auto *panel = static_cast<QWidget *>(watched);
            // isHidden tells whether the panel itself was hidden, whatever its parents do;
            // isVisible would also be false while the window is not on the screen yet. A width of
            // 0 takes the hold away again.
            column_->setMinimumWidth(panel->isHidden() ? 0 : panel->minimumSizeHint().width());
        }
        return false;
    }

private:
    QWidget *column_;
};

}   // namespace

// The two dialogs made here live as long as the window and are used again at each click, so their
// controls keep their state between runs. The tool bar comes next, and the icons last, because
// UpdateToolBarButtonIcons reaches into the buttons and popup menus that BuildToolBar creates.
TMainFilters::TMainFilters(TFormMain *window) : QObject(window), w_(window)
{
    setObjectName(QStringLiteral("MainFilters"));
    FormArcadeFiltersExtra = new TFormArcadeFiltersExtra(w_);
    // The dialog gets a pointer into the window's settings, not a copy, so the settings object
    // must stay at its address for as long as the dialog exists.
    FormArcadeFiltersExtra->Applied = &w_->State.Settings.Filters.Miscellaneous;
    FormArcadeFiltersDriverStatus = new TFormArcadeFiltersDriverStatus(w_);
    BuildToolBar();
    if (QAction *favorites = w_->ActionByName("PopupEnableFavorites")) {
        favorites->setEnabled(true);
        favorites->setCheckable(true);
        // Connected to triggered, not toggled: UpdateFavoritesFilterButtons calls setChecked on
        // this action, which emits toggled. With toggled, each programmatic update would switch
        // the favorites filter over again.
        connect(favorites, &QAction::triggered, this, [this] { ToggleFavoritesFilter(); });
    }
    UpdateToolBarButtonIcons();
}

// ---- The pass ----------------------------------------------------------------------------------

GameFilterState TMainFilters::CurrentFilterState() const
{
    GameFilterState state = GameFilterStateFromMainIni(w_->State.Settings.Main);
    state.ControlTypeKey = FormArcadeFiltersExtra ? FormArcadeFiltersExtra->ControlTypeKey : QString();
    return state;
}

// Works out the list for the tool bar filters alone, without the search text, and changes neither
// the settings nor the view. The caller decides about grouping and shows the result.
std::vector<int> TMainFilters::FilterGames(const GamesListData &data, bool grouped) const
{
    return FilterGamesList(data, w_->State.Settings.Filters, CurrentFilterState(), grouped, MachinesPanel);
}

// The counterpart of FilterGames for the search box and the controls menu. It prepares the same
// settings and state, adds what some filters need besides, and leaves it to the query whether the
// tool bar filters count.
std::vector<int> TMainFilters::SearchGames(const GamesListData &data, const SearchBarQuery &query, bool grouped) const
{
    const GameFilterState state = CurrentFilterState();
    GameFilterContext context(w_->State.Settings.Filters, state);
    MulticartLists multicart;
    // The multicart lists are loaded only when a filter in use asks for them, which spares the
    // other searches the work. The variable stands outside the condition so that it lasts until
    // the search is done.
    if (FiltersNeedMulticartLists(w_->State.Settings.Filters))
        LoadFilterMulticartLists(multicart, context);
    // The focused machine's software lists count only when the panel is both enabled in the
    // settings and showing; either one alone leaves the search unrestricted by it.
    if (w_->State.Settings.Filters.EnableMAMEMachinesFilterPanel && MachinesPanel.Shown)
        context.FocusedMachineSoftwareLists = MachinesPanel.SoftwareLists;
    // The leading :: is required: inside the class the name means the member ApplySearchFilter,
    // which takes no arguments and hides the free function.
    return ::ApplySearchFilter(data, query, context, grouped);
}

// Brings every control of the tool bar in line with the settings, without running a filter pass.
// Setting a check mark from code does not emit triggered, so the search field and radio entries
// stay quiet. The include entry listens to toggled, but what it writes back is the on or off state
// just read.
void TMainFilters::SyncFromSettings()
{
    Synced = true;
    const MainIniSettings &m = w_->State.Settings.Main;
    // The stored number indexes SearchFieldItems, so one out of range falls back to the first or
    // last field.
    const int field = Clamp(m.SearchBarFilterIndex, 0, SearchFieldCount - 1);
    SearchFieldItems[size_t(field)]->setChecked(true);
    FilterGameTitle_ToolBar->setProperty("Tag", field);
    LabelSearchGamesBy_ToolBar->setText(SearchFieldCaption(field));
    FilterTextBarIncludeToolBarFilters->setChecked(m.SearchBarFilterIncludeFilters != 0);
    FilterSearchBarUseSmallIcons->setChecked(m.SearchBarUseSmallIcons != 0);
    FilterSearchBarShowFilterLabels->setChecked(m.SearchBarBarShowFilterLabels != 0);
    // The Tag has to be set before BuildControlsFilterMenu, which reads it for the check mark of
    // its include entry. That call in turn has to come before LoadControls, because it gives the
    // dialog the control types its list is filled with.
    PopupSearchBarControlsFilter->setProperty("Tag", m.SearchBarControlsIncludeMainFilters);
    BuildControlsFilterMenu();
    FormArcadeFiltersExtra->LoadControls();
    FormArcadeFiltersDriverStatus->SyncDriverStatusFilterRadio(m.DriverStatus);
    FormArcadeFiltersDriverStatus->DriverStatusCategory->setCurrentIndex(Clamp(m.DriverStatusCategory, 0, 4));
    // The order carries meaning: position plus 2 is the number ToolBarButtonShown is asked about,
    // so the first button is number 2 and ButtonExtraFilters, at position 8, is number 10. The
    // null entry keeps place 9, which has no button in this list; removing it would shift the last
    // button to the wrong number.
    const QList<TSpeedButtonEx *> buttons = {ButtonGameFilterMachineTypeSystemsMulti, ButtonSystemsQuickFilter,
                                             ButtonGameFilterFavorites, ButtonArcadeGamesFilters,
                                             ButtonGameFilterParentClone, ButtonGameFilterHaveMiss,
                                             ButtonGameFilterDriverStatus, nullptr, ButtonExtraFilters};
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i])
            buttons[i]->setVisible(m.ToolBarButtonShown(i + 2));
    PanelSearchGames_ToolBar->setVisible(m.SearchPanelShown());
    LayoutToolBarSearchPanel();
    UpdateToolBarButtonIcons();
    // The panel is opened when its filter is on, but not closed here when it is off.
    if (w_->State.Settings.Filters.MiscellaneousValue("FilterMAMEGamesMainCPU"))
        ShowCPUFilterPanel();
}

// Callers store the new value in the settings first and call this last, because the pass takes its
// state from the settings. It also replaces a search or CPU result that is on show.
void TMainFilters::FilterChanged() { w_->RefreshGamesList(false); }

// False as long as there is no list model, so it can be asked at any time.
bool TMainFilters::Grouped() const { return w_->GamesModel && w_->GamesModel->IsGrouped(); }

void TMainFilters::FocusGamesList()
{
    // The view the mode shows: the details list, or the icons, tiles or thumbnails.
    QAbstractItemView *view = w_->GamesListView ? w_->CurrentGamesView() : nullptr;
    if (view && view->isVisible())
        view->setFocus();
}

// The common end of a search and of a CPU filter. The list given here is not recorded in the
// settings, which is why the next FilterChanged brings back the games of the tool bar filters.
void TMainFilters::ShowPass(std::vector<int> visible)
{
    w_->ShowVisibleGames(std::move(visible));
    FocusGamesList();
}

// The caller passes the writer of the section it changed, such as SaveSystemFilters or
// SaveGamesFilters. The settings in memory already hold the new values, so a failed write is
// reported but undoes nothing, and the caller goes on to filter with them.
void TMainFilters::SaveFiltersSection(bool (*save)(const GamesFilterSettings &, const QString &))
{
    const QString file = GetGamesFiltersIniFile();
    // Filters still in the main INI go into games_filters.ini whole, or the next start would not
    // move the rest of them.
    MainSettingsState &settings = w_->State.Settings;
    const bool saved = settings.FiltersInMainIni ? SaveAllGamesFilterSettings(settings.Filters, file) : save(settings.Filters, file);
    // Cleared only after a successful write: as long as writing fails, the next call tries again
    // to move all sections and not just its own.
    if (saved)
        settings.FiltersInMainIni = false;
    // The second condition keeps the message from coming up at each filter change when the same
    // refused file has been reported before.
    if (!saved && !WasRefusedLinkWriteTold(file)) {
        const QString refused = RefusedLinkWriteReason(file);
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    The filter settings could not be written to "));
        AddMessageBoxText(file, 0x993300);
        // A refusal with a reason of its own is shown with that reason; the general sentence
        // stands in for the other failures.
        AddMessageBoxText(QStringLiteral(".\r\n    ")
                          + (refused.isEmpty() ? QStringLiteral("The file is read-only or its folder cannot be written.") : refused)
                          + QStringLiteral(" The filters apply until the program closes."));
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Save games filters."), -1, MessageIconError, 0, 2);
        RefusedLinkWriteTold(file);
    }
}

// Shows the dialog and returns when it is closed. It passes no result back, so callers read the
// dialog's own result or answer fields afterwards. A dialog that already has a size of its own
// keeps it, unless the screen is too small.
void TMainFilters::RunModal(QDialog *dialog, QWidget *button)
{
    // Under the button, kept on the screen.
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    // 10 pixels in from the button's left edge and 4 below it. A button switched off in the
    // settings has no useful place on the screen, so the dialog then opens near the window's top
    // left corner.
    QPoint at = button && button->isVisible() ? button->mapToGlobal(QPoint(10, button->height() + 4))
                                              : w_->mapToGlobal(QPoint(40, 60));
    if (const QScreen *screen = w_->screen()) {
        const QRect area = screen->availableGeometry();
        // A dialog larger than the free area is cut down to it, with 40 pixels left in height:
        // 1300 high on an area of 1080 becomes 1040. width and height leave out the window frame,
        // which needs room as well.
        if (dialog->width() > area.width() || dialog->height() > area.height())
            dialog->resize(std::min(dialog->width(), area.width()), std::min(dialog->height(), area.height() - 40));
        // The right limit is applied first and the left one last, so the left edge wins when both
        // cannot hold. With an area from 0 to 1919, a dialog 600 wide that would open at 1700
        // moves to 1319. The next line does the same for top and bottom.
        at.setX(std::max(area.left(), std::min(at.x(), area.right() - dialog->width())));
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - dialog->height())));
    }
    dialog->move(at);
    // An optional hook that gets the dialog when it is sized and placed but not yet running; exec
    // blocks until the dialog closes, so nothing after it could still act on the open window.
    if (BeforeModal)
        BeforeModal(dialog);
    dialog->exec();
}

// ---- Tool bar ----------------------------------------------------------------------------------

TSpeedButtonEx *TMainFilters::NewButton(const char *name, const QString &hint)
{
    auto *button = new TSpeedButtonEx(ToolBarButtons);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->SetFlat(true);
    button->SetLayout(blGlyphTop);
    button->SetImages(IL_ToolBarButtons);
    // An empty picture reserves a place in the shared image list, and its index is remembered on
    // the button. SetButtonIcon later replaces that picture, so the list does not grow with each
    // icon change.
    IL_ToolBarButtons->Add(QPixmap());
    button->setProperty("ImageSlot", IL_ToolBarButtons->Count() - 1);
    ToolBarButtons->layout()->addWidget(button);
    return button;
}

// Builds from the outside in: the column, the button row, the buttons, then the menus and
// connections, and last the search bar and the CPU panel. Values from the settings are used here
// only for the sizes; the buttons get their icons and the controls their state later.
void TMainFilters::BuildToolBar()
{
    const ToolBarIconSize &size = CurrentToolBarSize(w_);
    IL_ToolBarButtons = new TImageList(QSize(size.IconWidth, size.IconHeight), this);
    auto *column = new QWidget(w_->PanelToolBar);
    column->setObjectName(QStringLiteral("ToolBarArea"));
    // The buttons never hold the window wider than the user makes it; the last ones are cut off.
    column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(1);
    ToolBarButtons = new QWidget(column);
    ToolBarButtons->setObjectName(QStringLiteral("ToolBarButtons"));
    // A row narrower than the buttons and the search box (a small window, or the tool bar bound
    // to the games panel) goes on to a second line rather than cutting any of them off.
    auto *row = new FlowRowLayout(ToolBarButtons);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    columnLayout->addWidget(ToolBarButtons);
    w_->PanelToolBar->layout()->addWidget(column);

    ButtonGameFilterMachineTypeSystemsMulti =
        NewButton("ButtonGameFilterMachineTypeSystemsMulti", QStringLiteral("Machine Type and Systems Filters"));
    ButtonSystemsQuickFilter = NewButton("ButtonSystemsQuickFilter", QString());
    ButtonGameFilterFavorites = NewButton("ButtonGameFilterFavorites", QStringLiteral("Favorites Filter"));
    // A group of its own that may be all up lets this single button stay down while the favorites
    // filter is on; UpdateFavoritesFilterButtons sets that state from the settings.
    ButtonGameFilterFavorites->SetGroupIndex(10);
    ButtonGameFilterFavorites->SetAllowAllUp(true);
    ButtonArcadeGamesFilters = NewButton("ButtonArcadeGamesFilters", QStringLiteral("Selected MAME and arcade games filter"));
    ButtonGameFilterParentClone = NewButton("ButtonGameFilterParentClone", QString());
    ButtonGameFilterHaveMiss = NewButton("ButtonGameFilterHaveMiss", QString());
    ButtonGameFilterDriverStatus = NewButton("ButtonGameFilterDriverStatus", QString());
    ButtonExtraFilters = NewButton("ButtonExtraFilters", QStringLiteral("Miscellaneous filters for the games list"));
    // The search is recursive, so this loop has to stand before BuildSearchBar. At this point it
    // finds just the filter buttons; later it would also reach the small buttons of the search
    // box, whose size LayoutToolBarSearchPanel sets.
    for (TSpeedButtonEx *b : ToolBarButtons->findChildren<TSpeedButtonEx *>())
        b->setMinimumSize(size.ButtonWidth, size.ButtonHeight);

    // Builds a menu of exclusive entries where the position is both the Tag and the value given to
    // the click method. The tables must hold at least count entries. The connection captures click
    // and tag by value because the entries outlive this call.
    auto radioMenu = [this](const char *name, const char *const *items, const char *const *captions, int count,
                            void (TMainFilters::*click)(int)) {
        auto *menu = new TBcBarPopupMenu(QString(), w_);
        menu->setObjectName(QString::fromLatin1(name));
        auto *group = new QActionGroup(menu);
        for (int tag = 0; tag < count; ++tag) {
            QAction *a = menu->addAction(QString::fromLatin1(captions[tag]));
            a->setObjectName(QString::fromLatin1(items[tag]));
            a->setCheckable(true);
            a->setProperty("Tag", tag);
            group->addAction(a);
            // triggered also comes when the entry already checked is chosen again, which the click
            // methods sort out by comparing with the setting. A setChecked from code does not emit
            // it, so updating the menu starts no filter pass.
            connect(a, &QAction::triggered, this, [this, click, tag] { (this->*click)(tag); });
        }
        return menu;
    };
    PopupGameFilterParentClone = radioMenu("PopupGameFilterParentClone", ParentCloneItems, ParentCloneCaptions, 3,
                                           &TMainFilters::PopupShowParentCloneClick);
    PopupGameFilterHaveMiss = radioMenu("PopupGameFilterHaveMiss", HaveMissItems, HaveMissCaptions, 6,
                                        &TMainFilters::PopupShowHaveMissClick);

    connect(ButtonGameFilterMachineTypeSystemsMulti, &TSpeedButtonEx::clicked, this,
            [this] { ButtonGameFilterMachineTypeSystemsMultiClick(); });
    connect(ButtonSystemsQuickFilter, &TSpeedButtonEx::clicked, this, [this] { ButtonSystemsQuickFilterClick(); });
    connect(ButtonGameFilterFavorites, &TSpeedButtonEx::clicked, this, [this] { ToggleFavoritesFilter(); });
    connect(ButtonArcadeGamesFilters, &TSpeedButtonEx::clicked, this, [this] { ButtonArcadeGamesFiltersClick(); });
    connect(ButtonGameFilterParentClone, &TSpeedButtonEx::clicked, this,
            [this] { PopupMenuBelowControl(ButtonGameFilterParentClone, PopupGameFilterParentClone); });
    connect(ButtonGameFilterHaveMiss, &TSpeedButtonEx::clicked, this,
            [this] { PopupMenuBelowControl(ButtonGameFilterHaveMiss, PopupGameFilterHaveMiss); });
    connect(ButtonGameFilterDriverStatus, &TSpeedButtonEx::clicked, this, [this] { ButtonGameFilterDriverStatusClick(); });
    connect(ButtonExtraFilters, &TSpeedButtonEx::clicked, this, [this] { ButtonExtraFiltersClick(); });

    // The search bar becomes one more item of the flowing row, while the CPU panel goes under the
    // row as a line of its own. BuildCPUPanel must have run before the panel can be added to the
    // column and watched for its width.
    BuildSearchBar(row);
    BuildCPUPanel(column);
    columnLayout->addWidget(PanelFilterCPU);
    // Not kept in a variable: it hangs itself onto the panel, which owns it.
    new CPUPanelWidthHold(PanelFilterCPU, column);
}

// Gives a button its icon or, when none could be loaded, the fallback text. Both cases set image,
// caption and minimum width anew, so a button can change from one to the other and back without
// remains of the earlier state.
void TMainFilters::SetButtonIcon(TSpeedButtonEx *button, const ToolBarIconChoice &choice, const QString &fallback)
{
    if (!button)
        return;
    // -1 marks a button that has no place in the image list yet; it gets one below and remembers
    // it, and later calls replace the picture there.
    const int slot = button->property("ImageSlot").isValid() ? button->property("ImageSlot").toInt() : -1;
    const QPixmap icon =
        choice.Name.isEmpty()
            ? QPixmap()
            : QPixmap::fromImage(LoadProgramIcon(choice.Name, choice.Folder, IL_ToolBarButtons->Size(), choice.Overlay,
                                                 CurrentIconLoadOptions()));
    int index = slot;
    if (index < 0) {
        index = IL_ToolBarButtons->Add(icon);
        button->setProperty("ImageSlot", index);
    } else {
        IL_ToolBarButtons->Replace(index, icon);
    }
    button->SetImages(IL_ToolBarButtons);
    // Without its icon file the button says what it is.
    button->SetImageIndex(icon.isNull() ? -1 : index);
    button->SetCaption(icon.isNull() ? fallback : QString());
    const ToolBarIconSize &size = CurrentToolBarSize(w_);
    // Text needs more room than an icon: with a button width of 40 and a caption 62 pixels wide
    // the minimum becomes 74, the text plus 12. With an icon it goes back to the plain button
    // width.
    button->setMinimumSize(icon.isNull() ? std::max(size.ButtonWidth, button->fontMetrics().horizontalAdvance(fallback) + 12)
                                         : size.ButtonWidth,
                           size.ButtonHeight);
    button->update();
}

// Redraws every filter button from the settings and checks the matching menu entries. Handlers
// therefore change the setting first and call this afterwards. It changes no setting and starts no
// pass, so it can be called as often as needed.
void TMainFilters::UpdateToolBarButtonIcons()
{
    const MainIniSettings &m = w_->State.Settings.Main;
    // The indexes used below, 2, 4 and 10, are the same button numbers that SyncFromSettings uses
    // for visibility. The other buttons have icons that depend on their state and ask
    // ToolBarButtonIcon.
    const std::vector<ToolBarIconChoice> fixed = ToolBarListFiles();
    const bool quick = m.SystemQuickFilterEnabled != 0;
    SetButtonIcon(ButtonGameFilterMachineTypeSystemsMulti, fixed[2], QStringLiteral("Systems"));
    SetButtonIcon(ButtonSystemsQuickFilter, ToolBarButtonIcon(ToolBarIconButton::SystemsQuickFilter, quick ? 1 : 0),
                  quick ? QStringLiteral("Quick: On") : QStringLiteral("Quick"));
    ButtonSystemsQuickFilter->setToolTip(quick ? QStringLiteral("Select systems filter, quick mode (enabled)")
                                               : QStringLiteral("Select systems filter, quick mode (disabled)"));
    SetButtonIcon(ButtonGameFilterFavorites, fixed[4], QStringLiteral("Favorites"));
    // One clamped number chooses the icon, the fallback text, the hint and the menu entry, so the
    // four cannot disagree. A value outside the range is shown as the nearest valid one, while the
    // setting itself stays as it is.
    const int pc = Clamp(m.ParentClone, 0, 2);
    SetButtonIcon(ButtonGameFilterParentClone, ToolBarButtonIcon(ToolBarIconButton::ParentClone, pc),
                  QString::fromLatin1(ParentCloneCaptions[pc]));
    ButtonGameFilterParentClone->setToolTip(QStringLiteral("Parent/Clone Filter: ") + QString::fromLatin1(ParentCloneCaptions[pc]));
    PopupGameFilterParentClone->actions()[pc]->setChecked(true);
    const int hm = Clamp(m.HaveMiss, 0, 5);
    SetButtonIcon(ButtonGameFilterHaveMiss, ToolBarButtonIcon(ToolBarIconButton::HaveMiss, hm),
                  hm == 0 ? QStringLiteral("Have/Miss") : QString::fromLatin1(HaveMissCaptions[hm]));
    ButtonGameFilterHaveMiss->setToolTip(QStringLiteral("Have/Miss Filter: ") + QString::fromLatin1(HaveMissCaptions[hm]));
    PopupGameFilterHaveMiss->actions()[hm]->setChecked(true);
    const int ds = Clamp(m.DriverStatus, 0, 4);
    SetButtonIcon(ButtonGameFilterDriverStatus, ToolBarButtonIcon(ToolBarIconButton::DriverStatus, ds),
                  ds == 0 ? QStringLiteral("Status") : DriverStatusFilterCaption(ds));
    ButtonGameFilterDriverStatus->setToolTip(QStringLiteral("Driver Status Filter: ") + DriverStatusFilterCaption(ds));
    SetButtonIcon(ButtonExtraFilters, fixed[10], QStringLiteral("Misc"));
    UpdateFavoritesFilterButtons();
    // Tested because the constructor calls this method too, when the other tool bar need not exist
    // yet.
    if (w_->ToolBarUi)
        w_->ToolBarUi->UpdateButtonIcons();
}

// Shows the state of the arcade games key, in which "favorites" is a special value. The menu
// entry, the favorites button and the arcade filter button all follow this one string; none of
// them keeps a state that counts.
void TMainFilters::UpdateFavoritesFilterButtons()
{
    const MainIniSettings &m = w_->State.Settings.Main;
    const bool favorites = m.ArcadeGames == QLatin1String("favorites");
    if (QAction *a = w_->ActionByName("PopupEnableFavorites"))
        a->setChecked(favorites);
    ButtonGameFilterFavorites->SetDown(favorites);
    // The arcade filter cannot be chosen while the favorites or the machines panel decide which
    // games show. The button comes back at the next call of this method after both are off.
    ButtonArcadeGamesFilters->setEnabled(!favorites && !MachinesPanel.Shown);
    // While disabled the button keeps the icon of the key it will return to.
    const QString key = favorites && !m.ArcadeGames_LastFilter.isEmpty() ? m.ArcadeGames_LastFilter : m.ArcadeGames;
    ToolBarIconChoice icon = ToolBarButtonIcon(ToolBarIconButton::ArcadeGamesFilters, 0, key);
    // The key becomes part of a file name, so it must pass IsSafeName before the disk is searched;
    // a key that fails, or one without an icon file, gets the general picture.
    if (!IsSafeName(key + QStringLiteral(".ico")) || FindFileCaseInsensitive(icon.Folder + icon.Name).isEmpty())
        icon.Name = QStringLiteral("arcade_filters/no_icon.ico");
    SetButtonIcon(ButtonArcadeGamesFilters, icon, key == QLatin1String("allgames") ? QStringLiteral("Games") : key);
    UpdateArcadeFiltersButtonHint();
}

void TMainFilters::UpdateArcadeFiltersButtonHint()
{
    const QString hint = ArcadeFiltersButtonHint(MameFiltersFile(), w_->State.Settings.Main.ArcadeGames);
    // Without a hint for the key the button keeps the text it had.
    if (!hint.isEmpty())
        ButtonArcadeGamesFilters->setToolTip(hint);
}

// The tag is the menu position and the new setting value. The comparison is with the stored
// number, not the clamped one on show: with a stored 7 the menu shows entry 2, and choosing that
// entry still stores 2 and refilters.
void TMainFilters::PopupShowParentCloneClick(int tag)
{
    MainIniSettings &m = w_->State.Settings.Main;
    if (tag == m.ParentClone) {
        // Choosing the current entry again must leave it checked, and needs no new pass.
        PopupGameFilterParentClone->actions()[tag]->setChecked(true);
        return;
    }
    m.ParentClone = tag;
    UpdateToolBarButtonIcons();
    FilterChanged();
}

// Works like PopupShowParentCloneClick, with tags from 0 to 5 that index the have/miss menu.
void TMainFilters::PopupShowHaveMissClick(int tag)
{
    MainIniSettings &m = w_->State.Settings.Main;
    if (tag == m.HaveMiss) {
        PopupGameFilterHaveMiss->actions()[tag]->setChecked(true);
        return;
    }
    m.HaveMiss = tag;
    UpdateToolBarButtonIcons();
    FilterChanged();
}

// Both the menu entry and the tool bar button end here. The new state comes from the settings and
// not from the check mark, which Qt has already flipped when the menu entry was used; the update
// below sets both controls to what the settings say.
void TMainFilters::ToggleFavoritesFilter()
{
    MainIniSettings &m = w_->State.Settings.Main;
    const bool favorites = m.ArcadeGames == QLatin1String("favorites");
    if (favorites) {
        // Back to the remembered filter; without one, to every game.
        m.ArcadeGames = m.ArcadeGames_LastFilter.isEmpty() ? QStringLiteral("allgames") : m.ArcadeGames_LastFilter;
        m.ArcadeGames_LastFilter.clear();
    } else {
        // A remembered filter from an earlier run never locks the favorites out.
        m.ArcadeGames_LastFilter = m.ArcadeGames.isEmpty() ? QStringLiteral("allgames") : m.ArcadeGames;
        m.ArcadeGames = QStringLiteral("favorites");
    }
    UpdateFavoritesFilterButtons();
    FilterChanged();
}

void TMainFilters::ButtonGameFilterDriverStatusClick()
{
    if (IsBusy())
        return;
    MainIniSettings &m = w_->State.Settings.Main;
    TFormArcadeFiltersDriverStatus *dialog = FormArcadeFiltersDriverStatus;
    RunModal(dialog, ButtonGameFilterDriverStatus);
    if (dialog->result() == QDialog::Accepted) {
        // Status and category can both change in one visit; the flag joins them into a single
        // filter pass. Only the status has an icon, so a changed category alone does not redraw
        // the buttons.
        bool changed = false;
        if (dialog->FilterStatusTag != m.DriverStatus) {
            m.DriverStatus = dialog->FilterStatusTag;
            UpdateToolBarButtonIcons();
            changed = true;
        }
        if (dialog->DriverStatusCategory->currentIndex() != m.DriverStatusCategory) {
            m.DriverStatusCategory = dialog->DriverStatusCategory->currentIndex();
            changed = true;
        }
        if (changed)
            FilterChanged();
    } else {
        // The dialog is used again the next time, so a cancelled one must be set back to the
        // settings or it would reopen with the choices that were given up.
        dialog->SyncDriverStatusFilterRadio(m.DriverStatus);
        dialog->DriverStatusCategory->setCurrentIndex(Clamp(m.DriverStatusCategory, 0, 4));
    }
}

// The dialog works on the filter settings passed to it and reports in Result what changed. An
// accepted dialog is saved in any case, but a new pass runs only for a real change or when quick
// mode has to end.
void TMainFilters::ButtonGameFilterMachineTypeSystemsMultiClick()
{
    if (IsBusy())
        return;
    MainIniSettings &m = w_->State.Settings.Main;
    TFormSelectFilterSystemMega dialog(w_->State.Settings.Filters, w_);
    RunModal(&dialog, ButtonGameFilterMachineTypeSystemsMulti);
    if (dialog.result() != QDialog::Accepted) {
        FocusGamesList();
        return;
    }
    SaveFiltersSection(&SaveSystemFilters);
    const bool wasQuick = m.SystemQuickFilterEnabled != 0;
    // Leaving quick mode counts as a change even when the selection is the same, because a
    // different set of system filters comes into force.
    if (!dialog.Result.SelectionChanged && !dialog.Result.PanelChanged && !wasQuick) {
        FocusGamesList();
        return;
    }
    m.SystemQuickFilterEnabled = 0;
    UpdateToolBarButtonIcons();
    // The side panel is told before the pass, so that the pass meets the panel in its new state.
    // The callback is optional.
    if ((dialog.Result.PanelChanged || wasQuick) && UpdateMachinesSidePanel)
        UpdateMachinesSidePanel();
    FilterChanged();
}

void TMainFilters::MenuConsoleSystemsFilterClick()
{
    if (IsBusy())
        return;
    MainIniSettings &m = w_->State.Settings.Main;
    GamesFilterSettings &f = w_->State.Settings.Filters;
    const TEasyGameInfo *item = w_->SelectedGameItem();
    // Opens on the system of the selected game when that is a console game (GameKind 1), otherwise
    // on system 0.
    const int initial = item && item->GameKind == 1 ? item->ConsoleSystem : 0;
    SystemSelectorAnswer answer;
    {
        TFormConsCompSystemSelector selector(0, initial, {}, nullptr, w_, &f.ConsoleSystemShown);
        if (selector.exec() != QDialog::Accepted) {
            FocusGamesList();
            return;
        }
        // The answer is taken out because the selector exists only inside these braces; its window
        // is gone before the saving and the filtering start.
        answer = selector.Answer();
    }
    // Applies the answer to the shown-systems setting and tells whether that altered anything. It
    // has to happen before the save, which writes the settings as they are.
    const bool changed = ApplySystemSelectorAnswer(answer, f.ConsoleSystemShown);
    SaveFiltersSection(&SaveSystemFilters);
    const bool wasQuick = m.SystemQuickFilterEnabled != 0;
    if (!changed && !wasQuick) {
        FocusGamesList();
        return;
    }
    // The full systems selection is in use again.
    m.SystemQuickFilterEnabled = 0;
    UpdateToolBarButtonIcons();
    FilterChanged();
}

void TMainFilters::ButtonSystemsQuickFilterClick()
{
    if (IsBusy())
        return;
    MainIniSettings &m = w_->State.Settings.Main;
    GamesFilterSettings &f = w_->State.Settings.Filters;
    const bool wasQuick = m.SystemQuickFilterEnabled != 0;
    TFormSelectFilterSystemSimple dialog(f, wasQuick, w_);
    RunModal(&dialog, ButtonSystemsQuickFilter);
    // Tested before the dialog's result, so it counts however the window was closed. It ends quick
    // mode, saves no section and lets the full systems selection filter again.
    if (dialog.FormTag == 500) {
        m.SystemQuickFilterEnabled = 0;
        UpdateToolBarButtonIcons();
        FilterChanged();
        return;
    }
    if (dialog.result() != QDialog::Accepted) {
        FocusGamesList();
        return;
    }
    SaveFiltersSection(&SaveQuickSystemFilters);
    // An unchanged selection needs no pass only if quick mode was already on. Coming from the full
    // selection, accepting the dialog switches the mode, and the list has to be built again.
    if (!dialog.Changed && wasQuick) {
        FocusGamesList();
        return;
    }
    // Quick mode and the machines panel are not used together, so the panel is switched off first.
    // The setting has to change before the callback, which brings the panel in line with it.
    if (f.EnableMAMEMachinesFilterPanel) {
        f.EnableMAMEMachinesFilterPanel = 0;
        if (UpdateMachinesSidePanel)
            UpdateMachinesSidePanel();
    }
    m.SystemQuickFilterEnabled = 1;
    UpdateToolBarButtonIcons();
    FilterChanged();
}

// The choice is a key of the filters file, so without that file there is nothing to offer and the
// method ends with a message. The tree is built before the dialog shows, under a busy box, and a
// tree that failed to build means the dialog does not open.
void TMainFilters::ButtonArcadeGamesFiltersClick()
{
    if (IsBusy())
        return;
    MainIniSettings &m = w_->State.Settings.Main;
    const QString path = MameFiltersFile();
    if (!QFileInfo(path).isFile()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    File "));
        AddMessageBoxText(path, 0x993300);
        AddMessageBoxText(QStringLiteral(" was not found. Filters list cannot be built.\r\nAborting..."));
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Main filter"), -1, MessageIconError, 0, 2);
        return;
    }
    TFormArcadeGamesFilter dialog(m.ArcadeGames, m.ArcadeGames_IconSize, w_);
    ShowBusyBox(QStringLiteral("Arcade Games Filters"), QStringLiteral("Building filters list, please wait..."), true);
    const bool built = dialog.LoadArcadeFiltersTree(path);
    CloseBusyBox();
    if (built)
        RunModal(&dialog, ButtonArcadeGamesFilters);
    // The icon size is kept even when the user cancels, since it concerns the look of the dialog
    // and not the filter.
    m.ArcadeGames_IconSize = dialog.IconSizeTag;
    // Three cases leave the list as it is: the tree was not built, the dialog answered "cancel",
    // or the key is the one already in use.
    if (built && dialog.ChosenKey != QLatin1String("cancel") && dialog.ChosenKey != m.ArcadeGames) {
        m.ArcadeGames = dialog.ChosenKey;
        UpdateFavoritesFilterButtons();
        FilterChanged();
    } else {
        FocusGamesList();
    }
    UpdateArcadeFiltersButtonHint();
}

void TMainFilters::ButtonExtraFiltersClick()
{
    if (IsBusy())
        return;
    TFormArcadeFiltersExtra *dialog = FormArcadeFiltersExtra;
    RunModal(dialog, ButtonExtraFilters);
    // The dialog reports through its own field, and any value but 1 leaves the settings unsaved
    // and the list unfiltered.
    if (dialog->ExtraFiltersResult != 1) {
        FocusGamesList();
        return;
    }
    SaveFiltersSection(&SaveGamesFilters);
    // The CPU panel follows its box in the dialog. Opening or closing it does not filter by
    // itself; the pass below runs only if the dialog reports a change.
    if (w_->State.Settings.Filters.MiscellaneousValue("FilterMAMEGamesMainCPU"))
        ShowCPUFilterPanel();
    else
        CloseCPUFilterPanel();
    if (dialog->ExtraFiltersChanged)
        FilterChanged();
}

// ---- Search bar ----------------------------------------------------------------------------------

void TMainFilters::BuildSearchBar(FlowRowLayout *row)
{
    PanelSearchGames_ToolBar = new QWidget(ToolBarButtons);
    PanelSearchGames_ToolBar->setObjectName(QStringLiteral("PanelSearchGames_ToolBar"));
    // The label stands over the edit, or beside it in the small tool bar (LayoutToolBarSearchPanel).
    auto *grid = new QBoxLayout(QBoxLayout::TopToBottom, PanelSearchGames_ToolBar);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setSpacing(1);
    LabelSearchGamesBy_ToolBar = new QLabel(QStringLiteral("Title"), PanelSearchGames_ToolBar);
    LabelSearchGamesBy_ToolBar->setObjectName(QStringLiteral("LabelSearchGamesBy_ToolBar"));
    grid->addWidget(LabelSearchGamesBy_ToolBar);
    auto *line = new QHBoxLayout;
    line->setSpacing(1);
    // The member has the type of the base class, but LayoutToolBarSearchPanel casts it back to
    // ToolBarSearchEdit, so no other kind of edit may be put here.
    FilterGameTitle_ToolBar = new ToolBarSearchEdit(PanelSearchGames_ToolBar);
    FilterGameTitle_ToolBar->setObjectName(QStringLiteral("FilterGameTitle_ToolBar"));
    FilterGameTitle_ToolBar->setProperty("Tag", 0);
    FilterGameTitle_ToolBar->setClearButtonEnabled(false);
    line->addWidget(FilterGameTitle_ToolBar);
    // The first button stands 3 pixels after the edit (4 on a large screen), the others 1 apart.
    line->addSpacing(2);
    // Kept because LayoutToolBarSearchPanel changes the gap between the edit and the buttons. It
    // looks for the gap at index 1, so the edit must stay the first item of this line and the
    // spacing the second.
    searchLine_ = line;
    auto searchButton = [this, line](const char *name, const QString &caption, const QString &hint) {
        auto *b = new TSpeedButtonEx(PanelSearchGames_ToolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->SetCaption(caption);
        b->setToolTip(hint);
        b->SetFlat(true);
        line->addWidget(b);
        return b;
    };
    ButtonFilterTitleApply_ToolBar = searchButton("ButtonFilterTitleApply_ToolBar", QStringLiteral("\u2713"),
                                                  QStringLiteral("Click here to apply filter"));
    ButtonFilterControls_ToolBar = searchButton("ButtonFilterControls_ToolBar", QStringLiteral("\u2725"),
        QStringLiteral("Click here to select a MAME controls filter (will be applied immediately)"));
    ButtonFilterControls_ToolBar->setProperty("Tag", 0);
    ButtonFilterTitleReset_ToolBar = searchButton("ButtonFilterTitleReset_ToolBar", QStringLiteral("\u2715"),
        QStringLiteral("Click here to reset filters to default (games tool bar buttons)"));
    ButtonFilterTitleSettings_ToolBar = searchButton("ButtonFilterTitleSettings_ToolBar", QStringLiteral("\u2261"),
                                                     QStringLiteral("Click here to change settings"));
    grid->addLayout(line);
    row->addWidget(PanelSearchGames_ToolBar);

    PopupFilterGameTitle = new TBcBarPopupMenu(QString(), w_);
    PopupFilterGameTitle->setObjectName(QStringLiteral("PopupFilterGameTitle"));
    FilterTextBarIncludeToolBarFilters = PopupFilterGameTitle->addAction(QStringLiteral("Include Tool Bar Filters"));
    FilterTextBarIncludeToolBarFilters->setObjectName(QStringLiteral("FilterTextBarIncludeToolBarFilters"));
    FilterTextBarIncludeToolBarFilters->setCheckable(true);
    // Checked before the connection is made, so this default does not write into the settings.
    FilterTextBarIncludeToolBarFilters->setChecked(true);
    connect(FilterTextBarIncludeToolBarFilters, &QAction::toggled, this,
            [this](bool on) { w_->State.Settings.Main.SearchBarFilterIncludeFilters = on ? 1 : 0; });
    PopupFilterGameTitle->addSeparator()->setStatusTip(QStringLiteral("Filter games by..."));
    auto *fields = new QActionGroup(PopupFilterGameTitle);
    for (int f = 0; f < SearchFieldCount; ++f) {
        QAction *a = PopupFilterGameTitle->addAction(SearchFieldCaption(f));
        a->setObjectName(QString::fromLatin1(SearchFieldItemNames[f]));
        a->setCheckable(true);
        a->setProperty("Tag", f);
        SetMenuItemHint(a, QString::fromLatin1(SearchFieldHints[f]));
        fields->addAction(a);
        SearchFieldItems[size_t(f)] = a;
        // Uses triggered so that the setChecked calls here and in SyncFromSettings select a field
        // without running the click method.
        connect(a, &QAction::triggered, this, [this, f] { FilterGameTitle_TitleClick(f); });
    }
    SearchFieldItems[0]->setChecked(true);
    PopupFilterGameTitle->addSeparator()->setStatusTip(QStringLiteral("Search Bar Settings"));
    FilterSearchBarUseSmallIcons = PopupFilterGameTitle->addAction(QStringLiteral("Use Small Icons"));
    FilterSearchBarUseSmallIcons->setObjectName(QStringLiteral("FilterSearchBarUseSmallIcons"));
    FilterSearchBarUseSmallIcons->setCheckable(true);
    connect(FilterSearchBarUseSmallIcons, &QAction::triggered, this, [this](bool on) {
        w_->State.Settings.Main.SearchBarUseSmallIcons = on ? 1 : 0;
        // In large-screen mode the buttons are 36 pixels whatever this setting says, so there is
        // nothing to lay out again.
        if (!UltraHD4KMode)
            LayoutToolBarSearchPanel();
    });
    FilterSearchBarShowFilterLabels = PopupFilterGameTitle->addAction(QStringLiteral("Show Filter Labels in Small Tool Bar"));
    FilterSearchBarShowFilterLabels->setObjectName(QStringLiteral("FilterSearchBarShowFilterLabels"));
    FilterSearchBarShowFilterLabels->setCheckable(true);
    FilterSearchBarShowFilterLabels->setChecked(true);
    SetMenuItemHint(FilterSearchBarShowFilterLabels, QStringLiteral("Show labels at left of edit box"));
    connect(FilterSearchBarShowFilterLabels, &QAction::triggered, this, [this](bool on) {
        w_->State.Settings.Main.SearchBarBarShowFilterLabels = on ? 1 : 0;
        if (!UltraHD4KMode && !w_->StartupInProgress)
            LayoutToolBarSearchPanel();
    });
    PopupFilterGameTitle->addSeparator();
    QAction *help = PopupFilterGameTitle->addAction(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("FilterSearchBarHelp"));
    connect(help, &QAction::triggered, this, [this] { FilterSearchBarHelpClick(); });

    PopupSearchBarControlsFilter = new TBcBarPopupMenu(QString(), w_);
    PopupSearchBarControlsFilter->setObjectName(QStringLiteral("PopupSearchBarControlsFilter"));
    // The Tag holds whether a controls search includes the tool bar filters; 1 applies until
    // SyncFromSettings brings the stored value. It sits on the menu because
    // BuildControlsFilterMenu makes the entries anew and would lose a state kept in them.
    PopupSearchBarControlsFilter->setProperty("Tag", 1);

    // The search runs when asked (Enter or the apply button), never while the text is typed.
    FilterGameTitle_ToolBar->installEventFilter(new EditKeys(this, [this] { ButtonFilterTitleApply_ToolBar->Click(); }));
    connect(ButtonFilterTitleApply_ToolBar, &TSpeedButtonEx::clicked, this, [this] { ApplySearchFilter(); });
    connect(ButtonFilterTitleReset_ToolBar, &TSpeedButtonEx::clicked, this, [this] { ButtonFilterTitleResetClick(); });
    connect(ButtonFilterControls_ToolBar, &TSpeedButtonEx::clicked, this,
            [this] { PopupMenuBelowControl(ButtonFilterControls_ToolBar, PopupSearchBarControlsFilter); });
    connect(ButtonFilterTitleSettings_ToolBar, &TSpeedButtonEx::clicked, this,
            [this] { PopupMenuBelowControl(ButtonFilterTitleSettings_ToolBar, PopupFilterGameTitle); });
    // Comes last because it sets sizes and fonts on the label, the edit and all four buttons.
    LayoutToolBarSearchPanel();
}

// Arranges the search box for the icon size, the label and button settings and the screen mode.
// Each property is set in both directions, so it can be called after any of these changes and
// needs no knowledge of the earlier arrangement.
void TMainFilters::LayoutToolBarSearchPanel()
{
    const MainIniSettings &m = w_->State.Settings.Main;
    const bool small = m.GamesFilters_IconSize == 2;
    // An icon size of 2 is the small tool bar. The label disappears only there, with labels
    // switched off and outside large-screen mode.
    LabelSearchGamesBy_ToolBar->setVisible(!small || m.SearchBarBarShowFilterLabels != 0 || UltraHD4KMode);
    // The small tool bar is one edit high: the label moves left of the edit, 3 pixels from it.
    if (auto *grid = qobject_cast<QBoxLayout *>(PanelSearchGames_ToolBar->layout())) {
        const bool beside = small && !UltraHD4KMode;
        grid->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        grid->setSpacing(beside ? 3 : 1);
        grid->setContentsMargins(8, beside ? 3 : 2, 8, beside ? 1 : 2);
    }
    static_cast<ToolBarSearchEdit *>(FilterGameTitle_ToolBar)
        ->SetDesignedSize(UltraHD4KMode ? QSize(280, 34) : QSize(189, 24));
    // Both ways, so that leaving the large-screen mode gives the small texts back.
    SetControlFontSize(FilterGameTitle_ToolBar, UltraHD4KMode ? 16 : 9);
    SetControlFontSize(LabelSearchGamesBy_ToolBar, UltraHD4KMode ? 14 : 9);
    if (QSpacerItem *gap = searchLine_->itemAt(1)->spacerItem()) {
        gap->changeSize(UltraHD4KMode ? 3 : 2, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        // changeSize alone does not tell the layout; without invalidate the old gap would stay
        // until something else caused a new layout.
        searchLine_->invalidate();
    }
    // Large-screen mode comes first and gives 36 pixels; otherwise the small-icons setting decides
    // between 22 and 26.
    const int buttonSize = UltraHD4KMode ? 36 : m.SearchBarUseSmallIcons ? 22 : 26;
    for (TSpeedButtonEx *b : {ButtonFilterTitleApply_ToolBar, ButtonFilterControls_ToolBar,
                              ButtonFilterTitleReset_ToolBar, ButtonFilterTitleSettings_ToolBar}) {
        b->setFixedSize(buttonSize, buttonSize);
        SetMarkCaptionFont(b, UltraHD4KMode != 0);
    }
}

// Changes which field the next search looks in. The list is left alone, since the text already
// typed may not suit the new field; the search runs when it is applied.
void TMainFilters::FilterGameTitle_TitleClick(int field)
{
    const int current = FilterGameTitle_ToolBar->property("Tag").toInt();
    if (field == current) {
        SearchFieldItems[size_t(field)]->setChecked(true);
        return;
    }
    FilterGameTitle_ToolBar->setProperty("Tag", field);
    w_->State.Settings.Main.SearchBarFilterIndex = field;
    LabelSearchGamesBy_ToolBar->setText(SearchFieldCaption(field));
    if (!w_->StartupInProgress && w_->State.Settings.Main.GamesFilters_IconSize == 2)
        LayoutToolBarSearchPanel();
}

// Builds the query from what the search box shows now. An empty text starts no search: the edit
// blinks instead, if the search panel is on show, and the list stays.
void TMainFilters::ApplySearchFilter()
{
    if (IsBusy() || !w_->Games)
        return;
    if (FilterGameTitle_ToolBar->text().isEmpty()) {
        if (PanelSearchGames_ToolBar->isVisible())
            BlinkControl(FilterGameTitle_ToolBar, NightModeEnabled != 0);
        return;
    }
    SearchBarQuery query;
    query.Text = FilterGameTitle_ToolBar->text();
    query.Field = FilterGameTitle_ToolBar->property("Tag").toInt();
    query.IncludeToolBarFilters = FilterTextBarIncludeToolBarFilters->isChecked();
    RunSearch(query);
}

// The controls menu searches at once for the chosen key and does not use the typed text. The key
// is written into the edit so that the user sees what the list is filtered by.
void TMainFilters::ApplyControlsSearch(const QString &controlKey)
{
    if (IsBusy() || !w_->Games)
        return;
    if (PanelSearchGames_ToolBar->isVisible())
        FilterGameTitle_ToolBar->setText(controlKey);
    ButtonFilterControls_ToolBar->setProperty("Tag", 1);
    SearchBarQuery query;
    query.Text = controlKey;
    query.Controls = true;
    const QList<QAction *> items = PopupSearchBarControlsFilter->actions();
    // Relies on BuildControlsFilterMenu putting the include entry first. An empty menu counts as
    // not including the tool bar filters.
    query.IncludeToolBarFilters = !items.isEmpty() && items.first()->isChecked();
    RunSearch(query);
    ButtonFilterControls_ToolBar->setProperty("Tag", 0);
}

void TMainFilters::RunSearch(const SearchBarQuery &query)
{
    // The busy box is opened only for a grouped list. It is closed before the result is shown, and
    // the close call is made in both cases.
    if (Grouped())
        ShowBusyBox(QStringLiteral("Search Games Filter"), QStringLiteral("Applying filters, please wait..."), false);
    std::vector<int> visible = SearchGames(*w_->Games, query, Grouped());
    CloseBusyBox();
    ShowPass(std::move(visible));
}

// Empties the text and lets the tool bar filters, which are left as they are set, build the list
// again. The reset button of the CPU panel clicks this one, so it clears the search text too.
void TMainFilters::ButtonFilterTitleResetClick()
{
    if (!w_->Games || w_->Games->Items.empty())
        return;
    FilterGameTitle_ToolBar->clear();
    FilterChanged();
}

// Fills the controls menu from the MAME control type file and passes the same list to the Misc
// filters dialog. It can run repeatedly: the old list and the old menu entries are cleared first.
void TMainFilters::BuildControlsFilterMenu()
{
    ControlTypeList.clear();
    PopupSearchBarControlsFilter->clear();
    const QList<QPair<QString, QString>> lines = ReadKeyValueLines(GetControlTypeIniFile(ArcadeSystemMame));
    QSet<QString> captions;
    for (const auto &line : lines) {
        // Captions are compared without regard to case and the first line wins: of two keys
        // captioned "Joystick" and "joystick" only the first is offered, and the second key cannot
        // be chosen here.
        if (captions.contains(line.second.toLower()))
            continue;
        captions.insert(line.second.toLower());
        ControlTypeList.append(line);
    }
    // With no control types the menu stays empty, without even the include entry, which would have
    // nothing to act on.
    if (!ControlTypeList.isEmpty()) {
        QAction *include = PopupSearchBarControlsFilter->addAction(QStringLiteral("Include Tool Bar Filters"));
        include->setCheckable(true);
        include->setChecked(PopupSearchBarControlsFilter->property("Tag").toInt() != 0);
        connect(include, &QAction::toggled, this, [this](bool on) {
            PopupSearchBarControlsFilter->setProperty("Tag", on ? 1 : 0);
            w_->State.Settings.Main.SearchBarControlsIncludeMainFilters = on ? 1 : 0;
        });
        PopupSearchBarControlsFilter->addSeparator()->setStatusTip(QStringLiteral("Filter games by..."));
        for (const ControlTypeEntry &entry : std::as_const(ControlTypeList)) {
            QAction *a = PopupSearchBarControlsFilter->addAction(entry.second);
            SetMenuItemHint(a, entry.first);
            // The key is copied into the connection, because the list it comes from is cleared
            // when the menu is built again.
            connect(a, &QAction::triggered, this, [this, key = entry.first] { ApplyControlsSearch(key); });
        }
    }
    FormArcadeFiltersExtra->ControlTypeList = ControlTypeList;
    // The dialog builds its items from the list assigned just above, so the two lines must keep
    // this order.
    FormArcadeFiltersExtra->SetControlTypeItems();
}

void TMainFilters::FilterSearchBarHelpClick()
{
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral(
        "1. Type the text to look for and press Enter or click Apply.\r\n\r\n"
        "2. Another search field can be chosen from the settings button. Category and Version Added need the category "
        "files \"catver.ini\", \"category.ini\", \"mature.ini\", \"version.ini\" (MAME) or \"category_hb.ini\", "
        "\"mature_hb.ini\", \"version_hb.ini\" (HBMAME); Language needs \"languages.ini\"; \"nplayers.ini\" is optional "
        "for the number of players.\r\n\r\n"
        "3. The Controls button filters the games by a control; it ignores the search text and the control type of the "
        "Misc filters, and applies at once.\r\n\r\n"
        "4. Reset returns to the tool bar filters.\r\n\r\n"
        "5. \"Include Tool Bar Filters\" adds the main filters (system, parent/clone, have/miss, working status, "
        "orientation, Misc filters) to the search.\r\n\r\n"
        "Note: after a change of the main filters the search must be applied again."));
    ShowMessageBox(QStringLiteral("Info"), QStringLiteral("How to use the search bar."), -1, MessageIconInfo, 0, 2);
}

// ---- CPU filter -----------------------------------------------------------------------------------

void TMainFilters::BuildCPUPanel(QWidget *parent)
{
    PanelFilterCPU = new QWidget(parent);
    PanelFilterCPU->setObjectName(QStringLiteral("PanelFilterCPU"));
    auto *row = new QHBoxLayout(PanelFilterCPU);
    row->setContentsMargins(6, 2, 6, 2);
    // The caption and its box, and the two buttons, stay together; in a narrow tool bar (bound to
    // the games panel) a group that does not fit goes on to a second line, the close label keeps
    // the top right corner.
    auto *groups = new QWidget(PanelFilterCPU);
    groups->setObjectName(QStringLiteral("PanelFilterCPUGroups"));
    auto *flow = new FlowRowLayout(groups);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(6);
    auto group = [groups, flow](const char *name) {
        auto *g = new QWidget(groups);
        g->setObjectName(QString::fromLatin1(name));
        auto *line = new QHBoxLayout(g);
        line->setContentsMargins(0, 0, 0, 0);
        flow->addWidget(g);
        return line;
    };
    // A caption and its box: in a bar narrower than both together, the box goes under its caption.
    auto captionedBox = [groups, flow](const char *name) {
        auto *g = new QWidget(groups);
        g->setObjectName(QString::fromLatin1(name));
        auto *pair = new FlowRowLayout(g);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(6);
        flow->addWidget(g);
        return pair;
    };
    FlowRowLayout *custom = captionedBox("PanelFilterCPUCustomTitle");
    auto *customTitle = new QLabel(QStringLiteral("Custom Title"), PanelFilterCPU);
    customTitle->setObjectName(QStringLiteral("LabelCustomCPUFilter"));
    custom->addWidget(customTitle);
    FilterCPU = new TEditEx(PanelFilterCPU);
    FilterCPU->setObjectName(QStringLiteral("FilterCPU"));
    FilterCPU->setFixedWidth(189);
    FilterCPU->setToolTip(QStringLiteral("Type the CPU title (not its short name); partial text works.\n"
                                         "Press Enter or click the Apply button."));
    custom->addWidget(FilterCPU);
    FlowRowLayout *chooser = captionedBox("PanelFilterCPUList");
    auto *selectCPU = new QLabel(QStringLiteral("Filter MAME Games by CPU"), PanelFilterCPU);
    selectCPU->setObjectName(QStringLiteral("LabelSelectCPU"));
    chooser->addWidget(selectCPU);
    FilterCPUList = new TComboBox2Ex(PanelFilterCPU);
    FilterCPUList->setObjectName(QStringLiteral("FilterCPUList"));
    FilterCPUList->SetStyle(TComboBox2Ex::csDropDownList);
    FilterCPUList->setToolTip(QStringLiteral("Select a CPU"));
    FilterCPUList->setMinimumWidth(220);
    chooser->addWidget(FilterCPUList);
    QHBoxLayout *buttons = group("PanelFilterCPUButtons");
    ButtonFilterCPUApply = new TSpeedButtonEx(PanelFilterCPU);
    ButtonFilterCPUApply->setObjectName(QStringLiteral("ButtonFilterCPUApply"));
    ButtonFilterCPUApply->SetCaption(QStringLiteral("\u2713"));
    ButtonFilterCPUApply->setToolTip(QStringLiteral("Click here to apply filter"));
    ButtonFilterCPUApply->setFixedSize(26, 26);
    buttons->addWidget(ButtonFilterCPUApply);
    ButtonFilterCPUReset = new TSpeedButtonEx(PanelFilterCPU);
    ButtonFilterCPUReset->setObjectName(QStringLiteral("ButtonFilterCPUReset"));
    ButtonFilterCPUReset->SetCaption(QStringLiteral("\u2715"));
    ButtonFilterCPUReset->setToolTip(QStringLiteral("Click here to reset filters to default (games tool bar buttons)"));
    ButtonFilterCPUReset->setFixedSize(26, 26);
    buttons->addWidget(ButtonFilterCPUReset);
    // The stretch of 1 gives the groups all the width that is left, which keeps the close label at
    // the right edge.
    row->addWidget(groups, 1);
    FilterCPU_ButtonClose = new ClickLabel(QStringLiteral(" X "), PanelFilterCPU, [this] { CloseCPUFilterPanel(); });
    FilterCPU_ButtonClose->setObjectName(QStringLiteral("FilterCPU_ButtonClose"));
    FilterCPU_ButtonClose->setToolTip(QStringLiteral("Close"));
    row->addWidget(FilterCPU_ButtonClose, 0, Qt::AlignTop);
    // An explicit hide, so that isHidden is true from the start and CPUPanelWidthHold holds no
    // width for a panel nobody opened.
    PanelFilterCPU->hide();

    FilterCPU->installEventFilter(new EditKeys(this, [this] { ButtonFilterCPUApply->Click(); }));
    connect(ButtonFilterCPUApply, &TSpeedButtonEx::clicked, this, [this] { ApplyCPUFilter(); });
    connect(ButtonFilterCPUReset, &TSpeedButtonEx::clicked, this, [this] {
        FilterCPU->clear();
        // Goes by the reset button of the search box, so both resets do the same: clear the search
        // text and build the list from the tool bar filters.
        ButtonFilterTitleReset_ToolBar->Click();
    });
    // activated comes only from a choice by the user. FillCPUFilterList sets the index from code,
    // and with currentIndexChanged that would already start a filter.
    connect(FilterCPUList, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            FilterCPUList->setCurrentIndex(0);
        // Typed text takes precedence in ApplyCPUFilter, so it has to go or the choice from the
        // list would have no effect. Choosing "[None]" then leaves nothing to filter by, and the
        // edit blinks.
        FilterCPU->clear();
        ButtonFilterCPUApply->Click();
    });
}

void TMainFilters::FillCPUFilterList()
{
    // Set before the files are looked for, so the search for them is made once, even if none is
    // found.
    cpuListFilled_ = true;
    QSet<QString> seen;
    QStringList titles;
    bool anyFile = false;
    for (int system : {int(ArcadeSystemMame), int(ArcadeSystemHbmame)}) {
        const QString path = GetMainCpuIniFile(system);
        if (!QFileInfo(path).isFile())
            continue;
        anyFile = true;
        for (const auto &line : ReadKeyValueLines(path)) {
            // The titles are MAME's as -listxml wrote them ("AT&amp;T WE32100"): shown and
            // compared decoded, as the games' own main CPU is.
            const QString title =
                line.second.contains(QLatin1Char('&')) ? QString::fromUtf8(DecodeXmlText(line.second.toUtf8())) : line.second;
            // Both systems' files go into one list, and a title found in both appears once. The
            // comparison is exact, so titles that differ in case stay separate and are then sorted
            // side by side.
            if (!title.isEmpty() && !seen.contains(title)) {
                seen.insert(title);
                titles << title;
            }
        }
    }
    if (!anyFile)
        return;
    titles.sort(Qt::CaseInsensitive);
    FilterCPUList->clear();
    if (!titles.isEmpty()) {
        // Takes index 0, which is why ApplyCPUFilter treats an index of 0 or less as no CPU
        // chosen.
        FilterCPUList->addItem(QStringLiteral("[None]"));
        FilterCPUList->addItems(titles);
        FilterCPUList->setCurrentIndex(0);
    }
}

void TMainFilters::ShowCPUFilterPanel()
{
    // The main-CPU files run to tens of thousands of lines: read only for a panel that shows.
    if (!cpuListFilled_)
        FillCPUFilterList();
    PanelFilterCPU->show();
}

// Switches the setting off first, so that LoadControls shows the new value in the dialog and the
// save writes it. No pass runs here: the games on show stay until the next filter change.
void TMainFilters::CloseCPUFilterPanel()
{
    GamesFilterSettings &f = w_->State.Settings.Filters;
    f.SetMiscellaneousValue("FilterMAMEGamesMainCPU", 0);
    FormArcadeFiltersExtra->LoadControls();   // its box follows (the window is closed now)
    PanelFilterCPU->hide();
    SaveFiltersSection(&SaveGamesFilters);
}

void TMainFilters::ApplyCPUFilter()
{
    // The apply button can also be clicked from code, so the panel has to be on show and no other
    // work running.
    if (!PanelFilterCPU->isVisible() || IsBusy())
        return;
    const QString typed = FilterCPU->text();
    // No typed text and no CPU chosen (none to choose when no main-CPU file was found) leaves
    // the list as it is.
    if (!w_->Games || w_->Games->Items.empty() || (typed.isEmpty() && FilterCPUList->currentIndex() <= 0)) {
        BlinkControl(FilterCPU, NightModeEnabled != 0);
        FocusGamesList();
        return;
    }
    // Typed text wins over the list: with both present, the chosen CPU is passed as empty and only
    // the text counts.
    const QString chosen = typed.isEmpty() ? FilterCPUList->currentText() : QString();
    if (Grouped())
        ShowBusyBox(QStringLiteral("Games Filters"), QStringLiteral("Applying CPU filters, please wait..."), false);
    // The :: selects the free function; the member of the same name takes no arguments and would
    // be found first.
    std::vector<int> visible = ::ApplyCPUFilter(*w_->Games, typed, chosen, Grouped());
    CloseBusyBox();
    ShowPass(std::move(visible));
}

#include "moc_MainFilters.cpp"
