// The main window's wiring of smaller pieces: the message box's hooks, the games total in the
// status bar, resetting the selected games' play records, the columns editor and the header font.
#include "mainwindow/uMain.h"
#include "media/icons/ProgramIcons.h"
#include "ui/fonts/FontDialogs.h"

#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/ThemeSettings.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GamesListSelection.h"
#include "catalogue/GamesListViewModes.h"
#include "mainwindow/MainFilters.h"
#include "appearance/OwnerDrawnMenus.h"
#include "core/EmulatorOptionFiles.h"
#include "ui/columns/uColumnsEditor.h"
#include "mainwindow/uMainTheme.h"
#include "catalogue/PlayedGames.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QBoxLayout>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <map>

namespace {

QPixmap PixmapOf(const QVariant &icon, int size)
{
    const QIcon i = icon.value<QIcon>();
    return i.isNull() ? QPixmap() : i.pixmap(QSize(size, size));
}

}   // namespace

void TFormMain::SetupReachablePieces()
{
    // The message box asks the main window for what it shows and how it takes keys. It can
    // outlive a window (tests make several): the hooks hold a guarded pointer.
    MessageBoxEnvironment &hooks = MessageBoxHooks();
    const QPointer<TFormMain> self(this);
    hooks.ArcadeControlBrowsing = [self] { return self && self->State.Settings.Main.BrowseGameWithArcadeControl != 0; };
    hooks.UseAlternateIcons = [self] { return self && self->State.Settings.Main.UseAlternateFrontendIcons != 0; };
    hooks.FirstRunGuideOpen = [] {
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FormCleanInstallGuide"))
                return true;
        return false;
    };
    // The game's status icon and its system's icon are the pictures the games list shows for
    // it; none until the list has icons of its own.
    hooks.GameStatusIcon = [self](int size) {
        const int item = self ? self->SelectedItemIndex() : -1;
        return item < 0 ? QPixmap() : PixmapOf(self->GamesModel->IndexOfItem(item).data(Qt::DecorationRole), size);
    };
    // An arcade game's system is its emulator (a multi-slot run's box shows it).
    hooks.SystemIcon = [self](int size) {
        const TEasyGameInfo *game = self ? self->SelectedGameItem() : nullptr;
        if (!game)
            return QPixmap();
        return game->GameKind == 1 ? PixmapOf(self->GamesModel->ImageIcon(game->ConsoleSystem + 47), size)
                                   : ArcadeSystemIcon(game->ArcadeSystem, size);
    };
    if (QAction *item = ActionByName("MenuUseAlternateFrontendIcons")) {
        item->setEnabled(true);
        item->setChecked(State.Settings.Main.UseAlternateFrontendIcons != 0);
        connect(item, &QAction::toggled, this,
                [this](bool on) { State.Settings.Main.UseAlternateFrontendIcons = on ? 1 : 0; });
    }

    // The games total at the right of the games status bar.
    StatusBar_GamesTotal = new QLabel(StatusBarPanel);
    StatusBar_GamesTotal->setObjectName(QStringLiteral("StatusBar_GamesTotal"));
    StatusBar_GamesTotal->setContentsMargins(4, 2, 8, 2);
    StatusBar_GamesTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusBarPanel->layout()->addWidget(StatusBar_GamesTotal);
    connect(GamesModel, &QAbstractItemModel::modelReset, this, [this] { ShowGamesTotal(); });
    connect(GamesModel, &QAbstractItemModel::layoutChanged, this, [this] { ShowGamesTotal(); });
    connect(GamesModel, &QAbstractItemModel::rowsInserted, this, [this] { ShowGamesTotal(); });
    connect(GamesModel, &QAbstractItemModel::rowsRemoved, this, [this] { ShowGamesTotal(); });
    ShowGamesTotal();

    // "Reset Selected Games Info" in the games pop-up.
    auto *reset = new QMenu(QStringLiteral("Reset Selected Games Info"), PopupMenuGamesList);
    reset->setObjectName(QStringLiteral("PopupResetSelectedGamesInfo"));
    PopupMenuGamesList->addMenu(reset);
    const struct {
        const char *name;
        const char *caption;
        PlayedResetMode mode;
    } resets[] = {
        {"PopupResetSelectedGamesInfo_Playtime", "Reset Total Playtime", PlayedResetMode::TotalPlaytime},
        {"PopupResetSelectedGamesInfo_LastPlayed", "Reset Last Played", PlayedResetMode::LastPlayed},
        {"PopupResetSelectedGamesInfo_TimesPlayed", "Reset Times Played", PlayedResetMode::TimesPlayed},
        {"PopupResetSelectedGamesInfo_All", "Reset All", PlayedResetMode::All},
    };
    for (const auto &r : resets) {
        const PlayedResetMode mode = r.mode;
        AddCommand(reset, r.name, QString::fromLatin1(r.caption), [this, mode] { ResetPlayedGamesInfo(mode); });
    }

    // "Select Set": the games related to the selected one, rebuilt each time the pop-up opens.
    PopupSelectSet = new TBcBarPopupMenu(QStringLiteral("Select Set"), PopupMenuGamesList);
    PopupSelectSet->setObjectName(QStringLiteral("PopupSelectSet"));
    PopupMenuGamesList->addMenu(PopupSelectSet);
    PopupSelectSet->menuAction()->setVisible(false);
    connect(PopupMenuGamesList, &QMenu::aboutToShow, this, [this] { UpdateSelectSetMenu(); });

    // "Customize Splash Screen": the status window opens as the editor of its own look.
    if (QAction *item = ActionByName("MenuCustomizeSplashScreen")) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [] {
            if (FormStatus)
                FormStatus->OpenSettingsMode();
        });
    }

    // "Bound to Games Panel": the tool bar inside the games area, above the list. The saved
    // choice is applied with the other tool bar settings once the main INI is read.
    if (QAction *item = ActionByName("MenuBoundToGamesPanel")) {
        item->setEnabled(true);
        connect(item, &QAction::toggled, this, [this](bool on) { MenuBoundToGamesPanelClick(on); });
    }

    // The columns entries of the main menu (the header's pop-up adds the same ones).
    if (QAction *item = ActionByName("MenuCustomizeColumns")) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [this] { PopupCustomizeColumnsClick(); });
    }
    if (QAction *item = ActionByName("MenuCustomizeColumnsHeaderFont")) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [this] { CustomizeColumnsHeaderFont(false); });
    }
}

void TFormMain::AddColumnsPopupItems(QMenu *menu)
{
    const bool columnsView = IsColumnsView(ViewMode());
    QAction *customize = menu->addAction(QStringLiteral("Customize Columns"));
    customize->setObjectName(QStringLiteral("PopupCustomizeColumns"));
    customize->setVisible(columnsView);
    connect(customize, &QAction::triggered, this, [this] { PopupCustomizeColumnsClick(); });
    QAction *font = menu->addAction(QStringLiteral("Columns Header Font"));
    font->setObjectName(QStringLiteral("PopupCustomizeColumnsHeaderFont"));
    font->setVisible(columnsView);
    connect(font, &QAction::triggered, this, [this] { CustomizeColumnsHeaderFont(false); });
    QAction *defaultFont = menu->addAction(QStringLiteral("Default Header Font"));
    defaultFont->setObjectName(QStringLiteral("PopupDefaultHeaderFont"));
    connect(defaultFont, &QAction::triggered, this, [this] { SetDefaultHeaderFont(false); });
}

void TFormMain::PopupCustomizeColumnsClick()
{
    ReadColumnsFromHeader();
    TFormColumnsEditor editor(GamesColumns, this);
    editor.CustomizeHeaderFont = [this] { CustomizeColumnsHeaderFont(false); };
    editor.DefaultHeaderFont = [this] { SetDefaultHeaderFont(false); };
    if (editor.exec() != QDialog::Accepted)
        return;
    GamesColumns = editor.Result();
    ApplyColumnsToHeader();
    if (!SaveGamesListColumnsProfile()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    Failed to save the columns profile:\r\n"));
        AddMessageBoxText(GetColumnsProfileFile(0), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Customize Columns"), -1, MessageIconError);
    }
}

namespace {
// The header font a change goes to: the Night Mode set's while it is on (or edited), else the
// light set's.
ThemeFont &HeaderFontTarget(ThemeSettings &theme, bool forNightProfile)
{
    return forNightProfile || NightModeEnabled ? theme.night.NightModeGamesListHeaderFont
                                               : theme.light.GameListHeaderFont_Setting;
}
}   // namespace

void TFormMain::ApplyHeaderFontChange(bool forNightProfile)
{
    // Editing the Night Mode set while light mode shows changes nothing on the screen.
    if (forNightProfile && !NightModeEnabled)
        return;
    ApplyMainWindowColors(ComposeMainWindowColors(Theme, NightModeEnabled != 0), true);
}

void TFormMain::CustomizeColumnsHeaderFont(bool forNightProfile)
{
    ThemeFont &target = HeaderFontTarget(Theme, forNightProfile);
    if (!ChooseThemeFont(this, 5, target))
        return;
    ApplyHeaderFontChange(forNightProfile);
}

void TFormMain::SetDefaultHeaderFont(bool forNightProfile)
{
    ThemeFont &target = HeaderFontTarget(Theme, forNightProfile);
    target.name = QStringLiteral("Segoe UI");
    target.size = UltraHD4KMode ? 16 : 9;
    target.style = 0;
    target.color = forNightProfile || NightModeEnabled ? 0xB49D87 : 0x000000;
    ApplyHeaderFontChange(forNightProfile);
}

void TFormMain::UpdateSelectSetMenu()
{
    PopupSelectSet->clear();
    const TEasyGameInfo *game = SelectedGameItem();
    if (game) {
        auto add = [this](const QString &caption, const QString &setName, int imageIndex) {
            QAction *item = AddMenuItem(PopupSelectSet, caption, imageIndex, false, false, true, setName);
            connect(item, &QAction::triggered, this, [this, setName, imageIndex] { SelectSetItemClick(setName, imageIndex); });
        };
        const bool clonesOnly = GameFiltersUi && GameFiltersUi->CurrentFilterState().ParentCloneFilter == 2;
        if (!game->CloneOf.isEmpty() && !clonesOnly) {
            add(QStringLiteral("Select Parent Game [") + game->CloneOf + QLatin1Char(']'), game->CloneOf, 1000);
            PopupSelectSet->addSeparator();
        }
        if (!game->BiosName.isEmpty() && game->BiosName != game->SetName)
            add(QStringLiteral("Select BIOS [") + game->BiosName + QLatin1Char(']'), game->BiosName, -1);
        if (game->GameKind == 0 && !game->SoftwareList.isEmpty()) {
            const QString machine = ReadMachinesUserCustomValue(game->SoftwareList, game->ArcadeSystem);
            if (!machine.isEmpty())
                add(QStringLiteral("Select Machine [") + machine + QLatin1Char(']'), machine, 1001);
        }
        game->DeviceSets.ForEach([&add](QByteArrayView line) {
            QByteArrayView name = line;
            if (const qsizetype eq = line.indexOf('='); eq >= 0)
                name = line.first(eq);
            const QString device = QString::fromUtf8(name).trimmed();
            if (!device.isEmpty())
                add(QStringLiteral("Select Device [") + device + QLatin1Char(']'), device, -1);
        });
    }
    PopupSelectSet->menuAction()->setVisible(!PopupSelectSet->actions().isEmpty());
}

void TFormMain::SelectSetItemClick(const QString &setName, int imageIndex)
{
    const TEasyGameInfo *game = SelectedGameItem();
    if (!game || !Games)
        return;
    LastSelectedGameInfo target;
    target.SetName = setName;
    target.Kind = game->GameKind;
    target.System = game->GameKind == 1 ? game->ConsoleSystem : game->ArcadeSystem;
    // The parent is the set with the same has-CHD flag; the console media must match too.
    target.KeyByte = game->GameKind == 1 ? game->MediaKind : setName == game->CloneOf ? game->HasChd : 0;
    target.SoftwareList = imageIndex == 1001 ? QString() : game->SoftwareList;
    const int found = FindGameItem(GamesModel->VisibleOrder(), Games->Items, target, false);
    if (found >= 0)
        SelectGameItem(found);
}

void TFormMain::MenuBoundToGamesPanelClick(bool bound)
{
    State.Settings.Main.GamesFilters_BoundToGamesPanel = bound ? 1 : 0;
    auto *gamesArea = qobject_cast<QBoxLayout *>(PanelGamesArea->layout());
    auto *mainColumn = centralWidget() ? qobject_cast<QBoxLayout *>(centralWidget()->layout()) : nullptr;
    QBoxLayout *target = bound ? gamesArea : mainColumn;
    if (!target || target->indexOf(PanelToolBar) >= 0)
        return;
    setUpdatesEnabled(false);
    if (QLayout *from = bound ? static_cast<QLayout *>(mainColumn) : gamesArea)
        from->removeWidget(PanelToolBar);
    PanelToolBar->setParent(bound ? PanelGamesArea : centralWidget());
    target->insertWidget(0, PanelToolBar);
    // The row is laid out at the width of its new place before it shows (showing it measures the
    // window): the lines it had in the narrower place it left would make the window grow.
    PanelToolBar->resize(PanelToolBar->parentWidget()->contentsRect().width(), PanelToolBar->height());
    QList<QWidget *> parts = PanelToolBar->findChildren<QWidget *>();   // each after its parent
    parts.prepend(PanelToolBar);
    for (QWidget *part : parts)
        if (part->layout())
            part->layout()->setGeometry(part->rect());
    // What the layouts above knew of the parts' sizes is dropped, from the inside out.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if ((*part)->layout())
            (*part)->layout()->invalidate();
        (*part)->updateGeometry();
    }
    PanelToolBar->setVisible(State.Settings.Main.GamesFilters_Visible != 0);
    setUpdatesEnabled(true);
}

void TFormMain::ShowGamesTotal()
{
    if (StatusBar_GamesTotal)
        StatusBar_GamesTotal->setText(QString::number(GamesModel ? GamesModel->VisibleOrder().size() : 0)
                                      + QStringLiteral(" Games"));
}

void TFormMain::ResetPlayedGamesInfo(PlayedResetMode mode)
{
    if (!Games || IsBusy())
        return;
    std::vector<int> selected = SelectedItemIndexes();
    if (selected.empty())
        return;
    // In the list's order, each played-games file loaded once, changed per game, saved once.
    const std::vector<int> &order = GamesModel->VisibleOrder();
    std::stable_sort(selected.begin(), selected.end(), [&order](int a, int b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    });
    std::map<QString, PlayedGamesFileEdit> files;
    for (const int index : selected) {
        TEasyGameInfo &item = Games->Items[size_t(index)];
        const bool console = item.GameKind == 1;
        const QString path = console ? GetSystemPlayedGamesFileName(item.ConsoleSystem)
                                     : GetArcadePlayedGamesFile(item.ArcadeSystem);
        if (path.isEmpty())
            continue;
        auto [it, added] = files.try_emplace(path);
        if (added)
            it->second.Load(path);   // a missing file stays missing: nothing to reset there
        if (!it->second.IsLoaded())
            continue;
        PlayedValues values{quint32(item.PlayCount), item.LastPlayed, quint64(item.PlayTime)};
        const bool found = console
                               ? it->second.ResetConsole(item.SetName, item.MediaKind, mode, values)
                               : it->second.ResetArcade(ArcadePlayedKey(item.SetName, item.SoftwareList), mode, values);
        if (!found)
            continue;
        item.PlayCount = qint32(values.PlayCount);
        item.LastPlayed = values.LastPlayed;
        item.PlayTime = qint64(values.PlayTime);
        if (item.LastPlayed == 0)
            item.LastPlayedText.clear();
        if (item.PlayTime == 0)
            item.PlayTimeText.clear();
        GamesModel->ItemChanged(index);
    }
    QStringList failed;
    for (const auto &[path, file] : files)
        if (file.IsChanged() && !file.Save())
            failed << path;
    if (!failed.isEmpty()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    Failed to save the played games file:\r\n"));
        AddMessageBoxText(failed.join(QStringLiteral("\r\n")), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Reset Selected Games Info"), -1, MessageIconError);
    }
}
