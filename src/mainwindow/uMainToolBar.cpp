// The main tool bar's own buttons, its visibility, icon size and editor.
#include "mainwindow/uMainToolBar.h"

#include "core/Globals.h"

#include "appearance/FlowRowLayout.h"
#include "appearance/TImageList.h"
#include "appearance/TSpeedButtonEx.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "mainwindow/MainFilters.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ShellHelpers.h"
#include "mainwindow/uMain.h"
#include "ui/toolbareditor/uToolBarEditor.h"

#include <QLayout>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalBlocker>

// Adds the tool bar buttons that are not filters to the row the filters already own, and keeps
// bar, menus, editor and settings in step. Construction needs the filters' panel with its image
// list, the actions and the games list pop-up to exist already. Menu clicks, editor callbacks and
// ApplySettings go through the same handlers, which write the choice to State.Settings.Main and
// then change the widgets. A size change resizes the shared image list first, and the icons are
// then drawn again into it.
TMainToolBar::TMainToolBar(TFormMain *form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("MainToolBar"));
    TMainFilters *filters = form_->GameFiltersUi;
    auto *row = qobject_cast<FlowRowLayout *>(filters->ToolBarButtons->layout());
    ButtonMainMenuOptions = NewButton(0, QStringLiteral("Menu"));
    ButtonViewMode = NewButton(1, QStringLiteral("View"));
    row->insertWidget(0, ButtonMainMenuOptions);
    row->insertWidget(1, ButtonViewMode);
    ButtonVexa_Icons = NewButton(9, QStringLiteral("Icons"));
    // Positions are looked up only after the two inserts at the front, because each insert shifts
    // everything behind it.
    row->insertWidget(row->indexOf(filters->ButtonGameFilterDriverStatus) + 1, ButtonVexa_Icons);
    ButtonImageCUE = NewButton(11, QStringLiteral("CUE"));
    ButtonCustomEmuParameterToUse = NewButton(12, QStringLiteral("Params"));
    ButtonGamesMRU = NewButton(13, QStringLiteral("Played"));
    ButtonCustomSelectDefaultEmulators = NewButton(14, QStringLiteral("Emulators"));
    // Taken after the icons button went in, for the same reason. With ButtonExtraFilters at 10,
    // the four buttons land at 11, 12, 13 and 14, in the order of the list.
    int at = row->indexOf(filters->ButtonExtraFilters) + 1;
    for (TSpeedButtonEx *b : {ButtonImageCUE, ButtonCustomEmuParameterToUse, ButtonGamesMRU, ButtonCustomSelectDefaultEmulators})
        row->insertWidget(at++, b);

    // The menu is looked up by name at each click, so it may be created after this constructor; if
    // there is none, the click does nothing.
    connect(ButtonMainMenuOptions, &TSpeedButtonEx::clicked, this, [this] {
        if (auto *menu = form_->findChild<QMenu *>(QStringLiteral("MainMenuOptions")))
            PopupMenuBelowControl(ButtonMainMenuOptions, menu);
    });
    connect(ButtonViewMode, &TSpeedButtonEx::clicked, this, [this] {
        if (auto *menu = form_->findChild<QMenu *>(QStringLiteral("PopupMenuViewMode")))
            PopupMenuBelowControl(ButtonViewMode, menu);
    });
    // The game icons button: its clicks and right-click pop-up are wired with the game icons.
    ButtonVexa_Icons->SetGroupIndex(11);
    ButtonVexa_Icons->SetAllowAllUp(true);
    // Button and action mirror each other: a click copies the button's state to the action, and a
    // toggle from elsewhere copies it back and changes the icon. The exchange ends by itself,
    // since QAction emits toggled only when its state really changes.
    if (QAction *cue = form_->ActionByName("ButtonImageCUE")) {
        ButtonImageCUE->SetGroupIndex(12);
        ButtonImageCUE->SetAllowAllUp(true);
        ButtonImageCUE->SetDown(cue->isChecked());
        connect(ButtonImageCUE, &TSpeedButtonEx::clicked, this, [this, cue] { cue->setChecked(ButtonImageCUE->Down()); });
        connect(cue, &QAction::toggled, ButtonImageCUE, [this](bool on) {
            ButtonImageCUE->SetDown(on);
            UpdateButtonIcons();
        });
    }
    connect(ButtonCustomEmuParameterToUse, &TSpeedButtonEx::clicked, this, [this] {
        // The pop-up belongs to the action, so the button follows the action's enabled state and
        // stays silent while the action has no menu.
        if (QAction *params = form_->ActionByName("ButtonCustomEmuParameterToUse"); params && params->menu() && params->isEnabled())
            PopupMenuBelowControl(ButtonCustomEmuParameterToUse, params->menu());
    });
    connect(ButtonCustomSelectDefaultEmulators, &TSpeedButtonEx::clicked, this, [this] {
        if (QAction *choose = form_->ActionByName("ButtonCustomSelectDefaultEmulators"))
            choose->trigger();
    });

    // A right click anywhere on the tool bar opens the editor (the game icons button opens its
    // own pop-up instead).
    filters->ToolBarButtons->installEventFilter(this);
    // The search is recursive, so widgets nested in the search panel are covered too. It has to
    // run after the buttons above were created: a widget added later gets no filter from here.
    for (QWidget *child : filters->ToolBarButtons->findChildren<QWidget *>())
        if (child != ButtonVexa_Icons)
            child->installEventFilter(this);
    BuildMenus();
    UpdateOwnButtons();
}

// Makes one button as a direct child of the bar, named from the button table, which is how
// ButtonAt finds it again. The index must lie within the table, as it is not checked. The empty
// pixmap reserves an image list slot of the button's own, and the caption is also kept as a
// property for UpdateButtonIcons to read back.
TSpeedButtonEx *TMainToolBar::NewButton(int index, const QString &caption)
{
    TMainFilters *filters = form_->GameFiltersUi;
    auto *button = new TSpeedButtonEx(filters->ToolBarButtons);
    button->setObjectName(QString::fromLatin1(ToolBarButtonTable[size_t(index)].Name));
    button->setToolTip(QString::fromLatin1(ToolBarButtonTable[size_t(index)].Caption));
    button->SetFlat(true);
    button->SetLayout(blGlyphTop);
    button->SetImages(filters->IL_ToolBarButtons);
    button->setProperty("ImageSlot", filters->IL_ToolBarButtons->Add(QPixmap()));
    button->SetCaption(caption);
    button->setProperty("ToolBarCaption", caption);
    return button;
}

void TMainToolBar::UpdateOwnButtons()
{
    UpdateButtonIcons();
    // Only the pressed state is copied from the menu item; without that item the button keeps the
    // state it has.
    if (QAction *item = form_->ActionByName("PopupEnableVexa_Icons"))
        ButtonVexa_Icons->SetDown(item->isChecked());
}

void TMainToolBar::UpdateButtonIcons()
{
    TMainFilters *filters = form_->GameFiltersUi;
    if (!filters || !filters->IL_ToolBarButtons)
        return;
    // The list is indexed by tool bar position, so 0, 9, 12, 13 and 14 below must match the
    // indexes given to NewButton. The view mode and CUE buttons take their icon from their current
    // state instead.
    const std::vector<ToolBarIconChoice> fixed = ToolBarListFiles();
    auto caption = [](const TSpeedButtonEx *b) { return b->property("ToolBarCaption").toString(); };
    filters->SetButtonIcon(ButtonMainMenuOptions, fixed[0], caption(ButtonMainMenuOptions));
    filters->SetButtonIcon(ButtonViewMode, ToolBarButtonIcon(ToolBarIconButton::ViewMode, form_->ViewMode()),
                           caption(ButtonViewMode));
    filters->SetButtonIcon(ButtonVexa_Icons, fixed[9], caption(ButtonVexa_Icons));
    const QAction *cue = form_->ActionByName("ButtonImageCUE");
    // A missing action counts as unchecked and gives state 0.
    filters->SetButtonIcon(ButtonImageCUE, ToolBarButtonIcon(ToolBarIconButton::ImageCue, cue && cue->isChecked() ? 1 : 0),
                           caption(ButtonImageCUE));
    filters->SetButtonIcon(ButtonCustomEmuParameterToUse, fixed[12], caption(ButtonCustomEmuParameterToUse));
    filters->SetButtonIcon(ButtonGamesMRU, fixed[13], caption(ButtonGamesMRU));
    filters->SetButtonIcon(ButtonCustomSelectDefaultEmulators, fixed[14], caption(ButtonCustomSelectDefaultEmulators));
}

void TMainToolBar::BuildMenus()
{
    QMenu *options = form_->findChild<QMenu *>(QStringLiteral("MainMenuOptions"));
    auto *iconSize = form_->findChild<QMenu *>(QStringLiteral("MenuToolBarIconSize"));
    if (iconSize) {
        iconSize->setEnabled(true);
        // An action group is exclusive by default, so checking one size unchecks the other two.
        auto *group = new QActionGroup(iconSize);
        const char *const names[3] = {"MenuToolBarIconSizeExtraLarge", "MenuToolBarIconSizeLarge", "MenuToolBarIconSizeSmall"};
        // The tag is at once the index into ToolBarIconSizes, the index into
        // MenuToolBarIconSizeItems and the value saved in GamesFilters_IconSize, so the order of
        // the names must not change on its own.
        for (int tag = 0; tag < 3; ++tag) {
            QAction *item = form_->AddCommand(iconSize, names[tag], QString::fromLatin1(ToolBarIconSizes[size_t(tag)].Caption),
                                              [this, tag] { MenuToolBarIconSizeLargeClick(tag); });
            item->setCheckable(true);
            item->setProperty("Tag", tag);
            group->addAction(item);
            MenuToolBarIconSizeItems[tag] = item;
        }
    }
    if (options) {
        // Both new items go in front of the icon size submenu, giving Show Tool Bar, Customize,
        // then the sizes. With a null action, insertAction appends at the end.
        QAction *before = iconSize ? iconSize->menuAction() : nullptr;
        MenuEnableToolBar = new QAction(QStringLiteral("Show Tool Bar"), options);
        MenuEnableToolBar->setObjectName(QStringLiteral("MenuEnableToolBar"));
        MenuEnableToolBar->setCheckable(true);
        MenuEnableToolBar->setChecked(true);
        MenuEnableToolBar->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
        options->insertAction(before, MenuEnableToolBar);
        // The triggered signal comes from the user's choice, not from setChecked. Code that
        // changes the check mark must therefore call MenuEnableToolBarClick itself, as
        // ApplySettings and the editor's callback do.
        connect(MenuEnableToolBar, &QAction::triggered, this, [this](bool on) { MenuEnableToolBarClick(on); });
        MenuCustomizeToolBar = new QAction(QStringLiteral("Customize"), options);
        MenuCustomizeToolBar->setObjectName(QStringLiteral("MenuCustomizeToolBar"));
        options->insertAction(before, MenuCustomizeToolBar);
        connect(MenuCustomizeToolBar, &QAction::triggered, this, [this] { MenuCustomizeToolBarClick(); });
    }
    // The games list's pop-up stands in for the hidden tool bar.
    QMenu *popup = form_->PopupMenuGamesList;
    // Remembered before anything is inserted, so that both items land at the top with Main Menu
    // first. In an empty pop-up it is null and they are appended in the same order.
    QAction *first = popup->actions().isEmpty() ? nullptr : popup->actions().first();
    PopupMainMenu = new QAction(QStringLiteral("Main Menu"), popup);
    PopupMainMenu->setObjectName(QStringLiteral("PopupMainMenu"));
    popup->insertAction(first, PopupMainMenu);
    connect(PopupMainMenu, &QAction::triggered, this, [this] { PopupMainMenuClick(); });
    PopupShowToolBar = new QAction(QStringLiteral("Show Tool Bar"), popup);
    PopupShowToolBar->setObjectName(QStringLiteral("PopupShowToolBar"));
    PopupShowToolBar->setCheckable(true);
    popup->insertAction(first, PopupShowToolBar);
    connect(PopupShowToolBar, &QAction::triggered, this, [this](bool on) {
        MenuEnableToolBar->setChecked(on);
        MenuEnableToolBarClick(on);
    });
    PopupMainMenu->setVisible(false);
    PopupShowToolBar->setVisible(false);
}

// Finds the widget by its table name, so filter buttons are reached as well as those made here.
// The result is null for an index out of range or when the bar has no direct child of that name.
QWidget *TMainToolBar::ButtonAt(int index) const
{
    TMainFilters *filters = form_->GameFiltersUi;
    if (index == ToolBarSearchPanelIndex)
        return filters->PanelSearchGames_ToolBar;
    if (index < 0 || index >= ToolBarButtonCount)
        return nullptr;
    return filters->ToolBarButtons->findChild<QWidget *>(QString::fromLatin1(ToolBarButtonTable[size_t(index)].Name),
                                                         Qt::FindDirectChildrenOnly);
}

void TMainToolBar::SetButtonShown(int index, bool shown)
{
    // A reference into the settings: the digits are parsed, one flag is changed and the whole
    // string is written back. This happens before the widget is looked up, so the choice is kept
    // even if no button is found.
    QString &digits = form_->State.Settings.Main.GamesFilters_Buttons;
    ToolBarVisibility visible = ParseToolBarButtons(digits);
    if (index < 0 || size_t(index) >= visible.size())
        return;
    visible[size_t(index)] = shown;
    digits = ToolBarButtonsDigits(visible);
    if (QWidget *button = ButtonAt(index))
        button->setVisible(shown);
    // The search panel needs its place worked out again when it comes back; hiding it does not.
    if (index == ToolBarSearchPanelIndex && shown)
        form_->GameFiltersUi->LayoutToolBarSearchPanel();
    form_->GameFiltersUi->ToolBarButtons->update();
}

void TMainToolBar::ApplySettings()
{
    const MainIniSettings &m = form_->State.Settings.Main;
    const ToolBarVisibility visible = ParseToolBarButtons(m.GamesFilters_Buttons);
    for (int i = 0; i < int(visible.size()); ++i)
        if (QWidget *button = ButtonAt(i))
            button->setVisible(visible[size_t(i)]);
    // The saved size (during the start-up the click applies it whatever the item showed); the
    // large-screen mode shows its own.
    MenuToolBarIconSizeLargeClick(std::clamp(m.GamesFilters_IconSize, 0, 2));
    // Needed after the call above, which returns early when the size is already the saved one;
    // this one compares the size really shown and so catches a change of the large-screen mode.
    UpdateToolBarIconSizeMenu();
    UpdateOwnButtons();
    if (MenuEnableToolBar)
        MenuEnableToolBar->setChecked(m.GamesFilters_Visible != 0);
    MenuEnableToolBarClick(m.GamesFilters_Visible != 0);
    const bool bound = m.GamesFilters_BoundToGamesPanel != 0;
    if (QAction *item = form_->ActionByName("MenuBoundToGamesPanel")) {
        // Keeps the check mark from setting off the action's own handlers; the click below then
        // applies the value once, even when the action does not exist.
        const QSignalBlocker block(item);
        item->setChecked(bound);
    }
    form_->MenuBoundToGamesPanelClick(bound);
}

void TMainToolBar::MenuToolBarIconSizeLargeClick(int tag)
{
    MainIniSettings &m = form_->State.Settings.Main;
    if (tag < 0 || tag > 2)
        return;
    // The check mark is set before the early return, so the menu agrees with the setting even if
    // the size does not change. The entry is null when the size submenu was not found.
    if (MenuToolBarIconSizeItems[tag])
        MenuToolBarIconSizeItems[tag]->setChecked(true);
    if (!form_->StartupInProgress && tag == m.GamesFilters_IconSize)
        return;
    // Saved first, because ShowIconSize takes the size from the settings and not from a parameter.
    m.GamesFilters_IconSize = tag;
    ShowIconSize();
}

void TMainToolBar::ShowIconSize()
{
    const MainIniSettings &m = form_->State.Settings.Main;
    const ToolBarIconSize &s = ToolBarIconSizes[size_t(ShownToolBarIconSize(m.GamesFilters_IconSize, UltraHD4KMode != 0))];
    TMainFilters *filters = form_->GameFiltersUi;
    QWidget *bar = filters->ToolBarButtons;
    // Holds back painting while icons, button sizes and layouts are out of step; it is switched on
    // again before the start-up return below, so no path leaves the bar frozen.
    bar->setUpdatesEnabled(false);
    // The icons are drawn again at the new size.
    filters->IL_ToolBarButtons->SetSize(QSize(s.IconWidth, s.IconHeight));
    // Covers the filter buttons as well, since they are direct children of the same bar.
    for (TSpeedButtonEx *b : bar->findChildren<TSpeedButtonEx *>(Qt::FindDirectChildrenOnly))
        b->setMinimumSize(s.ButtonWidth, s.ButtonHeight);
    UpdateOwnButtons();
    // The bar takes its buttons' height whatever the order of set-up: a bar laid out while hidden
    // or before the window first showed keeps no height of an older size.
    const QMargins margins = bar->layout() ? bar->layout()->contentsMargins() : QMargins();
    // For example, buttons 68 high with margins of 2 above and 2 below would give a minimum of 72.
    bar->setMinimumHeight(s.ButtonHeight + margins.top() + margins.bottom());
    // Layouts cache their size hints, so each one between the bar and PanelToolBar is told to
    // measure again. The loop stops short of PanelToolBar, which follows separately.
    for (QWidget *w = bar; w && w != form_->PanelToolBar; w = w->parentWidget())
        if (w->layout())
            w->layout()->invalidate();
    if (form_->PanelToolBar->layout())
        form_->PanelToolBar->layout()->invalidate();
    bar->setUpdatesEnabled(true);
    // During start-up the filter buttons' icons and the search panel's layout are left alone here.
    if (form_->StartupInProgress)
        return;
    filters->UpdateToolBarButtonIcons();
    filters->LayoutToolBarSearchPanel();
}

void TMainToolBar::UpdateToolBarIconSizeMenu()
{
    if (auto *iconSize = form_->findChild<QMenu *>(QStringLiteral("MenuToolBarIconSize")))
        iconSize->menuAction()->setVisible(!UltraHD4KMode);
    // The mode changes the size shown, never the user's choice nor the bar's place: a row too
    // narrow for its buttons goes on to a second line.
    const MainIniSettings &m = form_->State.Settings.Main;
    const ToolBarIconSize &s = ToolBarIconSizes[size_t(ShownToolBarIconSize(m.GamesFilters_IconSize, UltraHD4KMode != 0))];
    // The image list's width tells which size is really on show, so repeated calls cost nothing
    // while it already fits.
    if (form_->GameFiltersUi->IL_ToolBarButtons->Width() != s.IconWidth)
        ShowIconSize();
}

void TMainToolBar::MenuEnableToolBarClick(bool shown)
{
    form_->State.Settings.Main.GamesFilters_Visible = shown ? 1 : 0;
    form_->PanelToolBar->setVisible(shown);
    form_->GameFiltersUi->ToolBarButtons->setProperty("Tag", shown);
    // Does not come back here, because setChecked emits no triggered signal. MenuEnableToolBar is
    // not touched in this method: its check mark is up to the caller.
    PopupShowToolBar->setChecked(shown);
    PopupShowToolBar->setVisible(!shown);
    PopupMainMenu->setVisible(!shown);
}

void TMainToolBar::PopupMainMenuClick()
{
    auto *menu = form_->findChild<QMenu *>(QStringLiteral("MainMenuOptions"));
    if (!menu)
        return;
    // A hidden widget keeps its last height, so visibility is asked first. A bar 72 high puts the
    // menu at y 93 of the window, a hidden one at 21.
    const int top = form_->PanelToolBar->isVisible() ? form_->PanelToolBar->height() : 0;
    menu->popup(form_->mapToGlobal(QPoint(2, top + 21)));
}

void TMainToolBar::MenuCustomizeToolBarClick()
{
    // The dialog's exec runs its own event loop, in which a second queued right click could
    // arrive; the flag stops it from opening another editor.
    if (editorOpen_)
        return;
    editorOpen_ = true;
    TFormToolBarEditor editor(EditorHost(), form_);
    editor.exec();
    editorOpen_ = false;
}

ToolBarEditorHost TMainToolBar::EditorHost()
{
    // Designated initialisers must follow the order in which the struct declares its members. The
    // callbacks capture this, so the host must not be used after the tool bar object is gone.
    return {
        .Main = form_->State.Settings.Main,
        .BoundToGamesPanel = form_->ActionByName("MenuBoundToGamesPanel"),
        .SetButtonShown = [this](int index, bool shown) { SetButtonShown(index, shown); },
        .ShowToolBar =
            [this](bool shown) {
                MenuEnableToolBar->setChecked(shown);
                MenuEnableToolBarClick(shown);
            },
        .SetIconSize = [this](int size) { MenuToolBarIconSizeLargeClick(size); },
        .ButtonIcon =
            [this](int index, int side) {
                const auto *button = qobject_cast<const TSpeedButtonEx *>(ButtonAt(index));
                // The search panel is not a TSpeedButtonEx, so the cast yields null and the caller
                // gets an empty pixmap, as for a button without an image.
                if (!button || !button->Images() || button->ImageIndex() < 0)
                    return QPixmap();
                const QPixmap image = button->Images()->Image(button->ImageIndex());
                return image.isNull() ? image : image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            },
    };
}

bool TMainToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The search box keeps its own pop-up.
        if (widget && !widget->inherits("QLineEdit")) {
            // Queued so that the modal editor opens after this mouse event has been dealt with,
            // not inside its handler. Returning true keeps the press from the button itself.
            QMetaObject::invokeMethod(this, [this] { MenuCustomizeToolBarClick(); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The form becomes the QObject parent and so deletes the tool bar object with itself.
void TFormMain::SetupToolBarCommands() { ToolBarUi = new TMainToolBar(this); }

#include "moc_uMainToolBar.cpp"
