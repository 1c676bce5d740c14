// Browsing the games list with an arcade controller: "Browse Games With" chooses the controller,
// whose keys then act as browser commands on the list; "View Arcade Controllers Layout" shows the
// controllers' key layouts.
#include "mainwindow/uMain.h"

#include "appearance/TSpeedButtonEx.h"
#include "ui/controllerkeys/ControllerKeys.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesIconsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GamesListViewModes.h"
#include "mainwindow/MainFilters.h"
#include "appearance/OwnerDrawnMenus.h"
#include "ui/controllerkeys/uControllerKeysLayout.h"
#include "mainwindow/uMainImages.h"
#include "catalogue/GamesListItems.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

// Clicks the tool button, button or menu item of that name; nothing when there is none.
void ClickNamed(TFormMain &form, const char *name)
{
    const QString objectName = QString::fromLatin1(name);
    // A match ends the search even when it is disabled, so a greyed-out button makes the command
    // do nothing rather than fall through to a menu item of the same name.
    if (auto *speed = form.findChild<TSpeedButtonEx *>(objectName)) {
        if (speed->isEnabled())
            speed->Click();
        return;
    }
    if (auto *button = form.findChild<QAbstractButton *>(objectName)) {
        if (button->isEnabled())
            button->click();
        return;
    }
    if (QAction *action = form.ActionByName(name); action && action->isEnabled())
        action->trigger();
}

// Layout 0 steps through the image categories; with any other layout the same controller keys step
// through the screenshot layouts instead.
void StepCategoryOrLayout(TFormMain &form, bool forward)
{
    if (!form.Images)
        return;
    if (form.Images->CurrentLayout == 0)
        form.Images->StepImageCategory(forward);
    else
        form.Images->StepScreenshotLayout(forward);
}

// The keys of the games list views go through the controller's table first.
class ControllerKeyFilter : public QObject {
public:
    // The form is also the parent, so Qt deletes the filter with it and form_ stays valid for as
    // long as the filter receives events.
    explicit ControllerKeyFilter(TFormMain *form) : QObject(form), form_(form) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // sendEvent below passes through this same filter again. Without the sending_ test the
        // translated key would be looked up as a controller key a second time, and could be
        // translated again without end.
        if (event->type() != QEvent::KeyPress || sending_)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        // The setting is a plain integer that may hold anything, so it is clamped before the cast:
        // 7 becomes 4 and -1 becomes 0. HandleControllerKey clamps in the same way, and the two
        // must agree or they would read different tables.
        const ControllerType controller = ControllerType(std::clamp(form_->State.Settings.Main.BrowseGameWithArcadeControl, 0, 4));
        const ControllerCommand command = ControllerCommandFor(controller, key->key(), key->modifiers(),
                                                               form_->State.Settings.Main.ArcadeSlikStik_Swap2ndStick != 0);
        // A non-zero result is the key the list itself understands. It goes out without modifiers,
        // so a controller key that arrives with Ctrl or Shift still acts as a plain key press.
        // Returning true keeps the original key from the list.
        if (const int sent = SentKey(command)) {
            // The list handles the key as if it had been pressed, inside this window only.
            QKeyEvent press(QEvent::KeyPress, sent, Qt::NoModifier);
            sending_ = true;
            QApplication::sendEvent(watched, &press);
            sending_ = false;
            return true;
        }
        // HandleControllerKey repeats the lookup from the same key, modifiers and settings, so it
        // arrives at the same command. The key is swallowed whatever that command manages to do.
        if (command != ControllerCommand::None) {
            form_->HandleControllerKey(key->key(), key->modifiers());
            return true;
        }
        // With a controller, letters are commands: typing does not search the list.
        const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint()
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // True swallows the key. With a controller chosen, a letter that has no command stops
        // here; with keyboard and mouse it goes on to the list. Keys without printable text, and
        // those with Ctrl or Alt, pass in both cases.
        return controller != ControllerType::KeyboardMouse && typed;
    }

private:
    TFormMain *form_;
    bool sending_ = false;
};

}   // namespace

// Returns false only when the key has no command for the chosen controller. True means that the
// key is used up, even if its button was disabled or no game was selected.
bool TFormMain::HandleControllerKey(int key, Qt::KeyboardModifiers modifiers)
{
    const MainIniSettings &s = State.Settings.Main;
    const ControllerType controller = ControllerType(std::clamp(s.BrowseGameWithArcadeControl, 0, 4));
    const ControllerCommand command = ControllerCommandFor(controller, key, modifiers, s.ArcadeSlikStik_Swap2ndStick != 0);
    using C = ControllerCommand;
    switch (command) {
    case C::None: return false;
    // Unlike None, this command uses the key up without doing anything, so the list does not see
    // it either.
    case C::Nothing: break;
    case C::ShowImages: ClickNamed(*this, "MenuShowImages"); break;
    case C::PreviousImage: ClickNamed(*this, "ButtonPreviousImage"); break;
    case C::NextImage: ClickNamed(*this, "ButtonNextImage"); break;
    case C::PreviousCategoryOrLayout: StepCategoryOrLayout(*this, false); break;
    case C::NextCategoryOrLayout: StepCategoryOrLayout(*this, true); break;
    case C::RandomGame: SelectRandomGame(); break;
    // Through the menu item, so that its tick, the pop-up's items and the kept setting follow.
    case C::ToggleToolBar: ClickNamed(*this, "MenuEnableToolBar"); break;
    case C::ImagesToolBar: ClickNamed(*this, "MenuImagesEnableToolBar"); break;
    case C::VexaIcons: ClickNamed(*this, "PopupEnableVexa_Icons"); break;
    case C::FavoritesFilter:
        if (GameFiltersUi)
            GameFiltersUi->ToggleFavoritesFilter();
        break;
    case C::ToggleSelection:
        // The whole row is toggled while the current index stays where it is, so rows can be
        // gathered one by one. An empty list has no valid current index and is left alone.
        if (QAbstractItemView *view = CurrentGamesView(); view && view->currentIndex().isValid())
            view->selectionModel()->select(view->currentIndex(), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        break;
    // The remainder wraps the last mode round to the first: mode Count - 1 gives Count % Count =
    // 0. The table supplies the name of the menu item to click, so the change takes the same path
    // as a choice from the menu.
    case C::NextViewMode: ClickNamed(*this, ViewModeTable[size_t((ViewMode() + 1) % ViewModes::Count)].MenuItem); break;
    case C::GamesFilters: ClickNamed(*this, "ButtonArcadeGamesFilters"); break;
    case C::SelectParent: SelectParentGame(); break;
    case C::PlayVideo: ClickNamed(*this, "ButtonVideoPreviewPlay"); break;
    case C::RunGame: RunSelectedGame(); break;
    case C::GameDocuments: ClickNamed(*this, "PopupAutomaticGameInformation"); break;
    // The filter sends commands that have a list key by itself, so they arrive here only when this
    // method is called directly.
    default: {
        // A key the list moves by.
        if (QAbstractItemView *view = CurrentGamesView()) {
            QKeyEvent press(QEvent::KeyPress, SentKey(command), Qt::NoModifier);
            QApplication::sendEvent(view, &press);
        }
        break;
    }
    }
    return true;
}

// Builds a search record from the selected clone and hands it to FindGameItem with the model's
// visible order. A game that is no clone, or a parent that is not found, leaves the selection
// unchanged.
void TFormMain::SelectParentGame()
{
    const TEasyGameInfo *game = SelectedGameItem();
    if (!game || game->CloneOf.isEmpty() || !Games)
        return;
    LastSelectedGameInfo parent;
    parent.SetName = game->CloneOf;
    parent.Kind = game->GameKind;
    // GameKind decides which of the two system fields is meaningful: 0 takes the arcade system,
    // other kinds the console system.
    parent.System = game->GameKind == 0 ? game->ArcadeSystem : game->ConsoleSystem;
    parent.SoftwareList = game->SoftwareList;
    const int found = FindGameItem(GamesModel->VisibleOrder(), Games->Items, parent, false);
    if (found >= 0)
        SelectGameItem(found);
}

void TFormMain::MenuArcadeControllersLayoutClick()
{
    {
        // The inner block destroys the window before the focus goes back to the games list.
        TFormControllerKeysLayout window(this);
        window.exec();
    }
    FocusGamesList();
}

// Needs both list views and the Options menu to exist already: a view created later would get no
// filter. If the menu is missing, the keys still work but there is no entry to choose a
// controller.
void TFormMain::SetupControllerKeys()
{
    auto *filter = new ControllerKeyFilter(this);
    // One filter serves both views, which therefore share its sending_ flag. The casts give the
    // two pointers the common type that the braced list needs.
    for (QWidget *view : {static_cast<QWidget *>(GamesListView), static_cast<QWidget *>(GamesIconsListView)})
        if (view)
            view->installEventFilter(filter);

    QMenu *options = findChild<QMenu *>(QStringLiteral("MainMenuOptions"));
    if (!options)
        return;
    auto *browse = new TBcBarPopupMenu(QStringLiteral("Browse Games With"), options);
    browse->setObjectName(QStringLiteral("MenuArcadeBrowseGames"));
    options->addMenu(browse);
    // The position in this array is the number stored in the setting and cast to ControllerType,
    // and captions runs parallel to it. Reordering one array alone would mislabel the controllers;
    // reordering both would change what stored settings mean.
    static constexpr const char *names[] = {"MenuArcadeControlKeyboardMouse", "MenuArcadeControlDevastator2",
                                            "MenuArcadeControlHotRodSE", "MenuArcadeControlSlikStik",
                                            "MenuArcadeControlXArcade"};
    static constexpr const char *captions[] = {"Keyboard + Mouse", "Devastator II", "Hot Rod SE", "SlikStik", "X-Arcade"};
    auto *group = new QActionGroup(browse);
    QList<QAction *> items;
    for (int tag = 0; tag < ControllerTypeCount; ++tag) {
        // Storing the number is enough: the filter reads the setting at each key press, so the new
        // controller applies from the next key on.
        QAction *item = AddCommand(browse, names[tag], QString::fromLatin1(captions[tag]), [this, tag] {
            State.Settings.Main.BrowseGameWithArcadeControl = tag;
        });
        item->setCheckable(true);
        item->setProperty("Tag", tag);
        // An action group is exclusive by default, so one controller at most is ticked.
        group->addAction(item);
        items << item;
    }
    browse->addSeparator();
    QAction *swap = AddCommand(browse, "MenuArcadeControlSlikStik_SwapStick", QStringLiteral("Swap 2nd Player Up/Down (SlikStik)"),
                               [this] {
                                   MainIniSettings &s = State.Settings.Main;
                                   s.ArcadeSlikStik_Swap2ndStick = s.ArcadeSlikStik_Swap2ndStick ? 0 : 1;
                               });
    swap->setCheckable(true);
    browse->addSeparator();
    AddCommand(browse, "MenuArcadeControllersLayout", QStringLiteral("View Arcade Controllers Layout"),
               [this] { MenuArcadeControllersLayoutClick(); });
    // The checks follow the settings, which the main INI fills after the menus exist.
    connect(browse, &QMenu::aboutToShow, this, [this, items, swap] {
        const MainIniSettings &s = State.Settings.Main;
        for (QAction *item : items)
            item->setChecked(item->property("Tag").toInt() == s.BrowseGameWithArcadeControl);
        swap->setChecked(s.ArcadeSlikStik_Swap2ndStick != 0);
    });
}
