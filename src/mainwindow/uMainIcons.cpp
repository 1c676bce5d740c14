// The main window's part in icons: the icon lists loaded at the first showing, the alternate
// icons switch, the games status bar icons, the message box's icons, and the game icons tool
// button with its pop-up.
#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "ui/common/uMessageBox.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/TImageList.h"
#include "appearance/TSpeedButtonEx.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/MainIcons.h"
#include "appearance/OwnerDrawnMenus.h"
#include "ui/iconsmanager/uIconsManager.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainToolBar.h"
#include "catalogue/GamesListItems.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>


namespace {

// Right-clicking the game icons button opens its pop-up.
class RightClickMenu : public QObject {
public:
    RightClickMenu(QWidget *button, QMenu *menu) : QObject(button), menu_(menu) { button->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The press is taken too, so it does not reach the tool bar (whose right click opens its editor).
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            auto *button = static_cast<QWidget *>(watched);
            menu_->popup(button->mapToGlobal(QPoint(8, button->height())));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QMenu> menu_;
};

QLabel *StatusIconLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(20, 20);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The status bar's pictures are 16 pixels, 32 in the large-screen mode.
int StatusIconSize(QLabel *label)
{
    const int size = LargeScreenMetricsFor(UltraHD4KMode != 0).iconSize;
    if (label->width() != size || label->height() != size)
        label->setFixedSize(size, size);
    return size;
}

}   // namespace

void TFormMain::SetupIcons()
{
    Icons = new TMainIcons(this);
    // Windows that load interface icons of their own load them as the main window does.
    const QPointer<TMainIcons> icons(Icons);
    SetIconLoadOptionsProvider([icons] { return icons ? icons->Options() : IconLoadOptions(); });

    // The message box's media-type icon is the selected game's.
    const QPointer<TFormMain> self(this);
    MessageBoxHooks().MediaTypeIcon = [self](int size) {
        const TEasyGameInfo *game = self ? self->SelectedGameItem() : nullptr;
        return game && self->Icons ? self->Icons->MediaTypeIcon(*game, size) : QPixmap();
    };

    // Switching the large-screen mode: the lists are refilled at the mode's sizes once the switch
    // itself has run.
    if (QAction *large = ActionByName("Menu4KModeDisable"))
        connect(large, &QAction::triggered, Icons, [this] {
            QTimer::singleShot(0, Icons, [this] {
                if (!StartupInProgress)
                    Icons->LargeScreenModeChanged();
            });
        });

    if (MenuUseAlternateFrontendIcons)
        connect(MenuUseAlternateFrontendIcons, &QAction::triggered, Icons,
                [this] { Icons->MenuUseAlternateFrontendIconsClick(); });

    // The game icons tool button: a click switches game icons, a right click opens their options.
    if (ToolBarUi && ToolBarUi->ButtonVexa_Icons) {
        TSpeedButtonEx *button = ToolBarUi->ButtonVexa_Icons;
        button->setToolTip(QStringLiteral("Show Vexa_ icons for MAME and arcade games\n(mouse right-click for more options)"));
        connect(button, &TSpeedButtonEx::clicked, Icons, [this, button] {
            // The item decides (it refuses while the games list is empty); the button follows it.
            Icons->PopupEnableVexa_Icons->trigger();
            button->SetDown(Icons->GameIconsEnabled());
        });
        connect(Icons, &TMainIcons::GameIconsToggled, button, [button](bool on) { button->SetDown(on); });
        new RightClickMenu(button, Icons->PopupVexa_Icons);
    }
    connect(Icons, &TMainIcons::ManagerRequested, this, [this] { ShowIconsManager(MakeIconsManagerHost()); });
    // "Select a Folder" (SelectIconsFolderRequested) opens the preferences: uMainPreferences.cpp.

    // The games status bar: the selected game's status icon and its emulator's icon.
    if (StatusBarPanel && StatusBarPanel->layout()) {
        auto *row = qobject_cast<QBoxLayout *>(StatusBarPanel->layout());
        if (row) {
            row->insertWidget(0, StatusIconLabel(StatusBarPanel, "StatusBar_GamesEmulatorIcon"));
            row->insertWidget(0, StatusIconLabel(StatusBarPanel, "StatusBar_GamesStatusIcon"));
        }
    }
}

IconsManagerHost TFormMain::MakeIconsManagerHost()
{
    return {
        .Window = this,
        .Games = Games,
        .IconsFolder = State.Display.ImageFolders.IconsFolder,
        .Main = State.Settings.Main,
        .ThemeColors = ThemeColors,
        .StandardIcon = [this](int index, int size) { return Icons ? Icons->StandardIcon(index, size) : QPixmap(); },
        .IconFolders = [this] { return Icons ? Icons->GameIconFolders() : QStringList(); },
        .SelectIconsFolder =
            [this] {
                if (Icons)
                    Q_EMIT Icons->SelectIconsFolderRequested();
            },
        .IsGameShown = [this](int item) { return GamesModel->IsItemShown(item); },
        .SelectGame = [this](int item) { SelectGameItem(item); },
        .RunSelectedGame = [this] { RunSelectedGame(); },
    };
}

void TFormMain::LoadInterfaceIcons()
{
    if (!Icons)
        return;
    Icons->LoadAll();
    ApplyMenuIcons();
}

// The menu commands that show an icon of the menu list, by object name.
void TFormMain::ApplyMenuIcons()
{
    TImageList *list = Icons ? Icons->List(QStringLiteral("IL_MenuPopup")) : nullptr;
    if (!list)
        return;
    static const std::pair<const char *, int> items[] = {
        {"MenuArcadeEmulatorSetup", 2},      {"MenuROMsFolders", 4},           {"MenuEmulatorReloadROMsFolders", 15},
        {"MenuCreateArcadeGamesList", 24},   {"MenuCreateMAMESoftwareListGames", 20},
        {"MenuCreateHBMAMESoftwareListGames", 20}, {"MenuViewFilesVersions", 10}, {"MenuExportGamesListTextFile", 9},
        {"MenuCustomEmulatorsSetup", 23},    {"MenuCustomSystemsFoldersSettings", 4}, {"MenuCreateCustomGamesList", 25},
        {"MenuPreferences", 7},              {"MenuCustomizeColumns", 7},      {"MenuShowImages", 11},
        {"MenuAbout", 5},                    {"MenuExit", 16},                 {"PopupPlayGame", 18},
        {"PopupPlayGameExtraParametersMAME", 32}, {"PopupGameDetails", 10},   {"PopupScanGames", 15},
        {"PopupEnableFavorites", 3},         {"PopupVexa_IconsManager", 17},   {"PopupSetFoldersVexa_", 4},
        {"PopupReloadVexa_Icons", 15},       {"MenuConsoleGamesEditor", 23},   {"MenuCustomSystemsEditor", 20},
        {"MenuImageUseSingleBackgroundColor", 30}, {"PopupImageUseSingleBackgroundColor", 30},
    };
    for (const auto &[name, index] : items) {
        QAction *action = ActionByName(name);
        if (!action)
            continue;
        action->setProperty("imageIndex", index);
        for (QObject *owner : action->associatedObjects())
            if (auto *menu = qobject_cast<TBcBarPopupMenu *>(owner); menu && !menu->Images)
                menu->Images = list;
    }

    // The view-mode and filter pop-ups show the picture of each choice: their leading choices
    // stand in the order of their lists.
    static const std::pair<const char *, const char *> choiceMenus[] = {
        {"PopupMenuViewMode", "IL_ViewMode_Small"},
        {"PopupGameFilterParentClone", "IL_FilterParentClone_Small"},
        {"PopupGameFilterHaveMiss", "IL_FilterHaveMiss_Small"},
    };
    for (const auto &[menuName, listName] : choiceMenus) {
        auto *menu = findChild<TBcBarPopupMenu *>(QString::fromLatin1(menuName));
        TImageList *choices = Icons->List(QString::fromLatin1(listName));
        if (!menu || !choices)
            continue;
        menu->Images = choices;
        const QList<QAction *> actions = menu->actions();
        for (int i = 0; i < choices->Count() && i < actions.size() && actions[i]->isCheckable(); ++i)
            actions[i]->setProperty("imageIndex", i);
    }
}

void TFormMain::GameIconsStartUp()
{
    if (!Icons || State.Settings.Main.EnableVexa_Icons == 0 || Icons->GameIconsEnabled())
        return;
    Icons->StartupRequest = true;
    Icons->PopupEnableVexa_Icons->trigger();
}

void TFormMain::UpdateGamesStatusBarIcons()
{
    auto *status = StatusBarPanel ? StatusBarPanel->findChild<QLabel *>(QStringLiteral("StatusBar_GamesStatusIcon")) : nullptr;
    auto *emulator = StatusBarPanel ? StatusBarPanel->findChild<QLabel *>(QStringLiteral("StatusBar_GamesEmulatorIcon")) : nullptr;
    if (!status || !emulator || !Icons)
        return;
    const TEasyGameInfo *game = FocusedSelectedGameItem();
    if (!game) {
        status->clear();
        emulator->clear();
        return;
    }
    const int statusIndex = GameItemImageIndex(*game, 0, GamesModel->DisplayOptions());
    status->setPixmap(Icons->StandardIcon(statusIndex, StatusIconSize(status)));
    const int emulatorIndex = GameEmulatorIconIndex(game->GameKind, game->SoftwareList, game->ArcadeSystem);
    emulator->setPixmap(Icons->StandardIcon(emulatorIndex, StatusIconSize(emulator)));
}
