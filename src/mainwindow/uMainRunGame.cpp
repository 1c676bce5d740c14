// Running the selected game from the main window: the run commands, the games list's pop-up
// entries that depend on the game, and the arcade emulators' views.
#include "mainwindow/CommandHandlers.h"
#include "mainwindow/MainIcons.h"
#include "mainwindow/uMain.h"

#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/SharedTables.h"
#include "catalogue/GamesListViewModes.h"
#include "mainwindow/uMainMediaTools.h"
#include "ui/common/uMessageBox.h"
#include "appearance/TImageList.h"
#include "ui/arcade/ArcadeGameLauncher.h"
#include "arcade/ArcadeMultiSlot.h"
#include "ui/arcade/uArcadeFileVersionsLarge.h"
#include "ui/arcade/uArcadeMultiSlotGames.h"
#include "ui/arcade/uArcadeROMsFolders.h"
#include "ui/arcade/uArcadeSoftwareListSelectMachineToRunGame.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainFilters.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/MachineMedia.h"
#include "catalogue/SoftwareLists.h"
#include "core/uCommonCustom.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Builds the small settings record the launcher works with from the full ini settings. The integer
// switches count as on for any non-zero value, and the information text is left-aligned when the
// alignment setting reads 0. The launcher gets this function through a hook and not a finished
// record, so each call reflects the settings of that moment.
ArcadeRunSettings RunSettingsFrom(const MainIniSettings &s)
{
    ArcadeRunSettings r;
    r.confirmRun = s.ShowEmulatorFullCommandLine != 0;
    r.autoRunAlterMame1 = s.AutoRunArcadeMAMEWithAlterMAME != 0;
    r.autoRunAlterMame2 = s.AutoRunArcadeMAMEWithAlterMAME2 != 0;
    r.leftAlignInfo = s.GetInfoTextAlignment() == 0;
    r.ultraHD = UltraHD4KMode;
    return r;
}

// A software-list game carries the arcade system of the emulator that runs it, so the system
// number alone does not tell a machine from its software. The empty software list is what makes a
// row of kind 0 count as a machine.
bool IsListedMachine(const TEasyGameInfo &item, int system)
{
    return item.ArcadeSystem == system && item.GameKind == 0 && item.SoftwareList.isEmpty();
}

// The games-list item of a machine: its title (empty when it is not listed) and availability.
QString MachineTitleIn(const GamesListData *games, int system, const QString &machine, int *availability)
{
    // The output is set before the early return and the search, so the caller never reads an
    // uninitialised value. It is also 0 for a machine that is not listed, and only the empty title
    // tells that apart from a listed machine whose availability is 0.
    if (availability)
        *availability = 0;
    if (!games || machine.isEmpty())
        return QString();
    for (const TEasyGameInfo &item : games->Items) {
        if (IsListedMachine(item, system) && item.SetName == machine) {
            if (availability)
                *availability = item.Availability;
            return item.Title;
        }
    }
    return QString();
}

// Tells whether the item names at least one of the wanted lists, comparing without regard to case.
bool RunsSoftwareList(const TEasyGameInfo &item, const QStringList &lists)
{
    bool found = false;
    item.SoftwareLists.ForEach([&](QByteArrayView line) {
        const QString name = QString::fromUtf8(line.trimmed());
        // The result is assigned anew for each line, not accumulated, so it relies on the walk
        // ending at the first hit, when the callback returns false. A later line that does not
        // match would otherwise reset it.
        found = lists.contains(name, Qt::CaseInsensitive);
        return !found;
    });
    return found;
}

// The pictures of a game row in the machine and multi-slot windows: the status icon with the
// favourite mark after it (the mark's room left empty for other games, so the titles line up)
// and the driver status picture. Rows are built once per status icon and mark.
class RowPictures {
public:
    // The icons may be null; the mark list is then null too, and both picture methods return empty
    // icons.
    RowPictures(const TMainIcons *icons, bool grey)
        : icons_(icons), grey_(grey), marks_(icons ? icons->List(QStringLiteral("IL_GroupedMode")) : nullptr)
    {
    }

    // Returns the row's icon, painting it only the first time its combination of status icon and
    // mark is asked for. Games with the same combination share one picture, which matters when a
    // chooser lists many machines.
    QIcon Icon(const GameRecord &g)
    {
        if (!icons_)
            return QIcon();
        const int index = GetStatusIconIndex(g.ShownIconType, g.SoftwareList, g.Availability, grey_);
        // Status icon and mark are packed into one number: icon 5 gives key 10 without the mark
        // and 11 with it, so two combinations cannot collide.
        const int key = index * 2 + (g.Favorite ? 1 : 0);
        if (const auto found = built_.constFind(key); found != built_.cend())
            return *found;
        // The mark list's height sets the size of the row, with 16 as the fallback. For a side of
        // 16 the pixmap is 34 by 16: the status icon fills columns 0 to 15, two columns stay
        // empty, and the mark starts at column 18.
        const int side = marks_ ? marks_->Height() : 16;
        QPixmap row(side * 2 + 2, side);
        row.fill(Qt::transparent);
        QPainter painter(&row);
        painter.drawPixmap(QRect(0, 0, side, side), icons_->StandardQIcon(index).pixmap(side, side));
        if (g.Favorite && marks_)
            painter.drawPixmap(QRect(side + 2, 0, side, side), marks_->Image(3));
        // Painting has to be finished before the pixmap is copied into the icon.
        painter.end();
        return built_[key] = QIcon(row);
    }

    // Good, imperfect and preliminary; an unknown status has none.
    QIcon Status(quint8 driverStatus) const
    {
        // The status serves directly as the picture's index. Picture 3 of the same list is the
        // favourite mark, so without the upper bound a status of 3 would show that mark as a
        // driver status.
        return marks_ && driverStatus <= 2 ? QIcon(marks_->Image(driverStatus)) : QIcon();
    }

private:
    // Borrowed from the main window, as is the mark list taken from it; neither is deleted here,
    // so this object must not outlive them.
    const TMainIcons *icons_;
    bool grey_;
    TImageList *marks_;
    // Finished icons by status icon index times two, plus one for a favourite.
    QHash<int, QIcon> built_;
};

// The listed machines that run any of the software lists, each once; with pictures, each row
// gets its icons.
QList<MachineChoice> MachinesFor(const GamesListData *games, int system, const QStringList &lists,
                                 RowPictures *pictures = nullptr)
{
    QList<MachineChoice> machines;
    if (!games || lists.isEmpty())
        return machines;
    // Each item is looked at once and adds at most one row, so a machine that supports several of
    // the wanted lists does not appear twice. The walk through the item's own lists is the
    // costliest test and comes last.
    for (const TEasyGameInfo &item : games->Items) {
        if (!IsListedMachine(item, system) || item.SoftwareLists.IsEmpty() || !RunsSoftwareList(item, lists))
            continue;
        MachineChoice m;
        m.title = item.Title;
        m.name = item.SetName;
        m.manufacturer = item.Manufacturer;
        m.refresh = MachineChooserRateText(item.RefreshRate);
        m.cloneOf = item.CloneOf;
        // Only 1 and 0 have a text; another value, such as the 255 used below for a machine that
        // is not found, leaves the column empty.
        m.saveState = item.SaveState == 1 ? QStringLiteral("Supported") : item.SaveState == 0 ? QStringLiteral("Unsupported") : QString();
        m.availability = item.Availability;
        m.driverStatus = item.DriverStatus;
        // Availability 0 is the only value that counts as having no missing files.
        m.missingFiles = item.Availability != 0;
        // Without pictures the two icon fields keep their defaults, and the rest of the row is
        // filled the same way.
        if (pictures) {
            m.icon = pictures->Icon(item);
            m.statusPicture = pictures->Status(item.DriverStatus);
        }
        machines.append(m);
    }
    return machines;
}

// The game line of the status bar: the set name with its clone, BIOS, software list and merged
// marks.
QString GameNameLineOf(const GameRecord &g)
{
    // The marks follow in a fixed order, and only those that apply are added: a merged set "b"
    // cloned from "a" gives "b [clone of a] [merged]".
    QString line = g.SetName;
    if (!g.CloneOf.isEmpty())
        line += QStringLiteral(" [clone of ") + g.CloneOf + QLatin1Char(']');
    // A set whose BIOS name is its own name gets no BIOS mark, which would only repeat the set
    // name.
    if (!g.BiosName.isEmpty() && g.BiosName != g.SetName)
        line += QStringLiteral(" [bios ") + g.BiosName + QLatin1Char(']');
    if (!g.SoftwareList.isEmpty())
        line += QStringLiteral(" [software ") + g.SoftwareList + QLatin1Char(']');
    if (g.Merged)
        line += QStringLiteral(" [merged]");
    return line;
}

// A pop-up entry as the rebuild decided it. A command that has no handler stays disabled; its
// own enabled state cannot tell, as a hidden action reads as disabled.
void ApplyEntry(QAction *action, const PopupEntry &entry)
{
    // The lookup by name yields null for an entry the menu does not have, so callers can pass its
    // result on unchecked.
    if (!action)
        return;
    action->setVisible(entry.visible);
    action->setEnabled(entry.enabled && OffersCommand(action));
    // An empty caption means that the entry keeps the text it has.
    if (!entry.caption.isEmpty())
        action->setText(entry.caption);
}

} // namespace

// Returns positions in the games list's items, not row numbers of the view, so they stay
// meaningful under sorting or filtering. The view shown in the stack is asked first; the plain
// games list view stands in when there is no stack or its page is not an item view.
std::vector<int> TFormMain::SelectedItemIndexes() const
{
    std::vector<int> indexes;
    auto *view = qobject_cast<QAbstractItemView *>(GamesListStack ? GamesListStack->currentWidget() : nullptr);
    if (!view)
        view = GamesListView;
    if (view && view->selectionModel()) {
        for (const QModelIndex &row : view->selectionModel()->selectedRows()) {
            // Rows that carry no item index, or a negative one, stand for no game and are passed
            // over.
            const QVariant index = row.data(GamesListModel::ItemIndexRole);
            if (index.isValid() && index.toInt() >= 0)
                indexes.push_back(index.toInt());
        }
    }
    // The current game always counts, even when the view keeps no selection of its own.
    const int current = SelectedItemIndex();
    // The current game is added at the end and only if it is missing: a selection of 4 and 7 stays
    // as it is with current game 4, and becomes 4, 7, 9 with current game 9.
    if (current >= 0 && std::find(indexes.begin(), indexes.end(), current) == indexes.end())
        indexes.push_back(current);
    return indexes;
}

// Prefers the row that has the focus in the shown view, which in a multiple selection can differ
// from the window's own current game. When that row gives no usable index, the window's current
// game is the answer.
int TFormMain::FocusedSelectedItemIndex() const
{
    auto *view = qobject_cast<QAbstractItemView *>(GamesListStack ? GamesListStack->currentWidget() : nullptr);
    if (!view)
        view = GamesListView;
    const QItemSelectionModel *selection = view ? view->selectionModel() : nullptr;
    if (selection) {
        const QModelIndex current = selection->currentIndex();
        // A view can keep its current index on a row that has been deselected, so being current is
        // not enough; the row must be selected as well.
        if (current.isValid() && selection->isRowSelected(current.row(), current.parent())) {
            const QVariant index = current.data(GamesListModel::ItemIndexRole);
            if (index.isValid() && index.toInt() >= 0)
                return index.toInt();
        }
    }
    return SelectedItemIndex();
}

// The pointer leads into the games list itself. It holds only while that list stays in place, so
// copy the record before anything that may reload the list.
const TEasyGameInfo *TFormMain::FocusedSelectedGameItem() const
{
    const int index = FocusedSelectedItemIndex();
    if (!Games || index < 0 || index >= int(Games->Items.size()))
        return nullptr;
    return &Games->Items[size_t(index)];
}

// Adds the missing run entries, connects the commands and installs the hooks of the runner and the
// message box. It is meant to run once per window: the connections are to lambdas, which Qt does
// not recognise as duplicates, so a second call would make one click run its command twice.
void TFormMain::SetupRunGameCommands()
{
    // Enables the named action and connects it to the given function. An action that does not
    // exist is passed over and gives null, so a menu without an entry needs no special handling.
    auto wire = [this](const char *name, std::function<void()> run) {
        QAction *action = ActionByName(name);
        if (!action)
            return static_cast<QAction *>(nullptr);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        return action;
    };
    // The run entries of the pop-up; those the menu does not have yet are added beside "Run Game".
    QAction *runGame = ActionByName("PopupPlayGameStandard");
    // Either name may be present, and the standard one wins. UpdateGamesListPopup looks them up in
    // the same order, so the action connected here is also the one it updates.
    if (!runGame)
        runGame = ActionByName("PopupPlayGame");
    QAction *extra = ActionByName("PopupPlayGameExtraParametersMAME");
    if (PopupMenuGamesList) {
        // While this stays null, insertAction appends at the end of the menu.
        QAction *before = nullptr;
        const QList<QAction *> actions = PopupMenuGamesList->actions();
        // The new entries go in front of the action that follows the anchor: with the anchor at
        // position 2, that is the action at position 3. As they are all inserted before the same
        // action, they appear in the order of the calls below. An anchor that is last or not in
        // the menu leads to appending, which keeps that order too.
        const qsizetype at = actions.indexOf(extra ? extra : runGame);
        if (at >= 0 && at + 1 < actions.size())
            before = actions.at(at + 1);
        // An action that already exists is returned untouched, with its own caption and hints.
        auto add = [&](const char *name, const QString &caption, const QString &hint) {
            if (QAction *existing = ActionByName(name))
                return existing;
            // The menu is the parent and so owns the action. The object name is needed as well,
            // since the connections below and every later rebuild find the entry by it.
            auto *action = new QAction(caption, PopupMenuGamesList);
            action->setObjectName(QString::fromLatin1(name));
            action->setStatusTip(hint);
            action->setToolTip(hint);
            PopupMenuGamesList->insertAction(before, action);
            return action;
        };
        // The added entries start hidden, and the rebuild before each opening decides which of
        // them show.
        add("PopupRunGameWithAlterMAME", QStringLiteral("Run Game With AlterMAME"), QString())->setVisible(false);
        add("PopupRunGameWithAlterMAME2", QStringLiteral("Run Game With AlterMAME 2"), QString())->setVisible(false);
        QAction *auto1 = add("PopupAutoRunGameAlterMAME", QStringLiteral("AutoRun Game With AlterMAME"),
                             QStringLiteral("Try again with AlterMAME 1 if fails with MAME"));
        QAction *auto2 = add("PopupAutoRunGameAlterMAME2", QStringLiteral("Autorun Game With AlterMAME 2"),
                             QStringLiteral("Try again with AlterMAME 2 if fails with AlterMAME"));
        auto1->setVisible(false);
        auto2->setVisible(false);
        // The machine and console entries; the rebuild shows those that apply to the game.
        add("PopupMachineToRunGame", QStringLiteral("Select Machine to Run Game"), QString())->setVisible(false);
        add("PopupRunConsoleComputerGameWithMAME", QStringLiteral("Run Game With MAME"), QString())->setVisible(false);
        add("PopupRunConsoleComputerGameWithAlterMAME1", QStringLiteral("Run Game With AlterMAME"), QString())->setVisible(false);
        add("PopupRunConsoleComputerGameWithAlterMAME2", QStringLiteral("Run Game With AlterMAME 2"), QString())->setVisible(false);
        // "Run Game" of console games through their own emulators is the console commands' submenu.
        QAction *autoConsole = add("PopupEnableAutoRunCustomGamesWithMAME",
                                   QStringLiteral("Enable AutoRun Console/Computer Game With MAME"), QString());
        autoConsole->setVisible(false);
        autoConsole->setCheckable(true);
        // The check is set before the connection is made, so that showing the stored value does
        // not count as a change by the user.
        autoConsole->setChecked(State.Settings.Main.EnableAutoRunConsoleComputerGamesWithMAME != 0);
        connect(autoConsole, &QAction::toggled, this,
                [this](bool on) { State.Settings.Main.EnableAutoRunConsoleComputerGamesWithMAME = on ? 1 : 0; });
        // Both checks are bound to their setting by a pointer into the window's own state. The
        // pointer is copied into the lambda because the loop variables are gone by the time the
        // user clicks.
        for (auto [action, value] : {std::pair{auto1, &State.Settings.Main.AutoRunArcadeMAMEWithAlterMAME},
                                     std::pair{auto2, &State.Settings.Main.AutoRunArcadeMAMEWithAlterMAME2}}) {
            action->setCheckable(true);
            action->setChecked(*value != 0);
            connect(action, &QAction::toggled, this, [setting = value](bool on) { *setting = on ? 1 : 0; });
        }
        // The entries depend on the selected game, so they are rebuilt each time the menu is about
        // to open, not when the selection changes.
        connect(PopupMenuGamesList, &QMenu::aboutToShow, this, [this] { UpdateGamesListPopup(); });
    }
    if (runGame) {
        runGame->setEnabled(true);
        // The first argument is the build to run: -1 for the usual emulator, 1 or 2 for an
        // alternative build. The second asks for extra parameters.
        connect(runGame, &QAction::triggered, this, [this] { RunSelectedGame(-1, false); });
    }
    // These connections must come after the entries were added above, because an entry that does
    // not exist yet would be skipped without notice.
    wire("PopupPlayGameExtraParametersMAME", [this] { RunSelectedGame(-1, true); });
    wire("PopupRunGameWithAlterMAME", [this] { RunSelectedGame(1, false); });
    wire("PopupRunGameWithAlterMAME2", [this] { RunSelectedGame(2, false); });
    // The last argument forces MAME. Without it a console game could be sent to its own emulator,
    // depending on the AutoRun setting.
    wire("PopupRunConsoleComputerGameWithMAME", [this] { RunSelectedGameWith(-1, false, true); });
    wire("PopupRunConsoleComputerGameWithAlterMAME1", [this] { RunSelectedGameWith(1, false, true); });
    wire("PopupRunConsoleComputerGameWithAlterMAME2", [this] { RunSelectedGameWith(2, false, true); });

    // "Select Machine to Run Game": the machine a software-list or console game runs on.
    wire("PopupMachineToRunGame", [this] {
        const TEasyGameInfo *item = SelectedGameItem();
        if (!item || IsBusy())
            return;
        const ArcadeGameInfo game = ArcadeGameInfoFromRecord(*item);
        RowPictures pictures(Icons, State.Settings.Main.ShowGrayscaleIconGamesMissROMsCHDs != 0);
        // A console game can belong to several software lists, which are matched against the MAME
        // machines. A software-list game has just its one list and looks among the machines of its
        // own arcade system. An arcade machine matches neither case, and no window opens.
        if (item->GameKind == 1)
            SelectMAMEMachineForGame(this, game, MachinesFor(Games.get(), ArcadeSystemMame, ConsoleSoftwareLists(game.consoleSystem), &pictures), true);
        else if (!item->SoftwareList.isEmpty())
            SelectMachineForSoftwareListGame(this, game, MachinesFor(Games.get(), item->ArcadeSystem, {item->SoftwareList}, &pictures),
                                             GameNameLineOf(*item), true);
    });

    // "Don't Minimize Frontend When Running Games".
    Runner.DisableMinimize = [this] { return State.Settings.Main.DisableMinimize != 0; };

    // "Run Game Confirmation Dialog", and the message box's "Don't Show This Again".
    QAction *confirm = ActionByName("MenuViewEmulatorFullCommandLine");
    // The entry is created in the View menu if the window has none. If that menu is missing too,
    // the setting stays without a check in the menu, but the message box hooks still work with it.
    if (!confirm) {
        if (auto *view = findChild<QMenu *>(QStringLiteral("MenuView"))) {
            confirm = view->addAction(QStringLiteral("Run Game Confirmation Dialog"));
            confirm->setObjectName(QStringLiteral("MenuViewEmulatorFullCommandLine"));
        }
    }
    if (confirm) {
        confirm->setEnabled(true);
        confirm->setCheckable(true);
        confirm->setChecked(State.Settings.Main.ShowEmulatorFullCommandLine != 0);
        connect(confirm, &QAction::toggled, this, [this](bool on) { State.Settings.Main.ShowEmulatorFullCommandLine = on ? 1 : 0; });
    }
    // The message box outlives any one main window (tests make several): the hooks hold a
    // guarded pointer.
    const QPointer<TFormMain> self(this);
    // Once the window is gone the guarded pointer reads as null, and the answer is no.
    MessageBoxHooks().RunConfirmationEnabled = [self] { return self && self->State.Settings.Main.ShowEmulatorFullCommandLine != 0; };
    MessageBoxHooks().DisableRunConfirmation = [self] {
        if (!self)
            return;
        // The setting is written directly, so it takes effect even if the menu has no such entry.
        // Clearing the check then fires its toggled handler, which stores the same 0 again.
        self->State.Settings.Main.ShowEmulatorFullCommandLine = 0;
        if (QAction *a = self->ActionByName("MenuViewEmulatorFullCommandLine"))
            a->setChecked(false);
    };

    // The arcade emulators' views.
    wire("MenuROMsFolders", [this] {
        TFormArcadeROMsFolders window(State.Registry, this);
        window.exec();
    });
    wire("MenuViewFilesVersions", [this] { MenuViewFilesVersionsClick(State.Registry, this); });

    // A right click on the games list opens the pop-up for the selected game.
    if (GamesListStack) {
        GamesListStack->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(GamesListStack, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
            // The pop-up only makes sense for a game, so a right click without a selected one
            // opens nothing.
            if (PopupMenuGamesList && SelectedGameItem())
                PopupMenuGamesList->popup(GamesListStack->mapToGlobal(pos));
        });
    }
}

// Gathers the facts about the selected game, the emulators and the settings, and leaves the
// decisions on the entries to BuildGamesListPopup. It changes no menu, so RunSelectedGameWith can
// also call it when the pop-up has never been opened.
GamesListPopupState TFormMain::BuildRunGamePopupState() const
{
    GamesListPopupInput in;
    const TEasyGameInfo *item = SelectedGameItem();
    in.hasSelection = item != nullptr;
    // Without a game the remaining facts have no source, so the input goes on with its defaults
    // and the selection flag off.
    if (!item)
        return BuildGamesListPopup(in);
    const ArcadeEmulatorRegistry &reg = State.Registry;
    const MainIniSettings &s = State.Settings.Main;
    in.selectedCount = int(SelectedItemIndexes().size());
    in.kind = item->GameKind;
    in.arcadeSystem = item->ArcadeSystem;
    // 255 marks an item without a console system and becomes -1; other values pass unchanged.
    in.consoleSystem = item->ConsoleSystem == 255 ? -1 : item->ConsoleSystem;
    in.softwareList = item->SoftwareList;
    in.iconType = item->IconType;
    in.availability = item->Availability;
    in.favorite = item->Favorite != 0;
    in.special = item->Special != 0;
    in.hasRomFiles = GameHasRomFiles(item->HasRomFiles);
    in.hasRomList = !item->RomList.IsEmpty();
    in.setName = item->SetName;
    in.driverStem = DriverFileStem(item->DriverName);
    // This is about the game's own arcade emulator and is false for console games. MAME's presence
    // is recorded separately, because console games can run with it too.
    in.emulatorExists = item->GameKind == 0 && HasArcadeSystemEmulator(reg, item->ArcadeSystem);
    in.mameExists = HasArcadeSystemEmulator(reg, ArcadeSystemMame);
    in.mameBuild = reg.MameBuild;
    in.machinesPanelVisible = MachinesPanelShown();
    // Only a MAME-like emulator has a build number to compare with; for other games the field
    // keeps its default. Systems in this group other than MAME itself use the HBMAME build.
    if (IsMameLikeArcadeSystem(item->ArcadeSystem) && item->GameKind == 0)
        in.gameMameVersion = MameBuildNumber(item->ArcadeSystem == ArcadeSystemMame ? reg.MameBuild : reg.HbmameBuild);
    if (item->GameKind == 1 || item->ArcadeSystem == ArcadeSystemMame)
        in.alterMameVersion = MameBuildNumber(reg.AlterMameBuild[1]);
    // Configured and existing are separate facts: a path that is set but whose file is gone gives
    // true for the first and false for the second.
    in.alterMame1Configured = !reg.AlterMameFile[1].isEmpty();
    in.alterMame1Exists = IsExistingFile(reg.AlterMameFile[1]);
    in.alterMame2Configured = !reg.AlterMameFile[2].isEmpty();
    in.alterMame2Exists = IsExistingFile(reg.AlterMameFile[2]);
    in.alterMame1Build = reg.AlterMameBuild[1];
    in.alterMame2Build = reg.AlterMameBuild[2];
    in.autoRunConsoleWithMame = s.EnableAutoRunConsoleComputerGamesWithMAME != 0;
    in.deleteEnabled = s.DisableDeleteSelectedGames == 0;
    in.vexaIconsChecked = s.EnableVexa_Icons != 0;
    in.gameIconsFolderSet = !State.Display.ImageFolders.IconsFolder.isEmpty();
    const int system = item->ArcadeSystem;
    const QString softwareList = item->SoftwareList;
    // Option files: a MAME-like emulator's in its "inipath" folder (a software-list game's in the
    // list's sub-folder), Supermodel's and ZiNc's in the program's copies.
    const QString optionFolder = system == ArcadeSystemSupermodel || system == ArcadeSystemZinc
        ? GetEmulatorOptionsFolder(system, false)
        : IsMameLikeArcadeSystem(system) ? reg.IniFolder[size_t(system)] : QString();
    // The folder and list name are captured by value, so the check does not depend on the locals
    // of this method. A software-list game's file is looked for at folder, list name, slash, file
    // name. Nothing is put between folder and list name, so the folder has to end with a
    // separator. The file name is checked before it becomes part of a path.
    in.customOptionFileExists = [optionFolder, softwareList](const QString &fileName) {
        if (optionFolder.isEmpty() || !IsSafeName(fileName))
            return false;
        return IsExistingFile(optionFolder + (softwareList.isEmpty() ? QString() : softwareList + QLatin1Char('/')) + fileName);
    };
    const QString mameIniFolder = reg.IniFolder[size_t(ArcadeSystemMame)];
    // Looks in MAME's own folder whatever system the game belongs to, unlike the check above.
    in.mameIniExists = [mameIniFolder](const QString &fileName) {
        return !mameIniFolder.isEmpty() && IsExistingFile(mameIniFolder + fileName);
    };
    if (GameFiltersUi)
        in.listFilter = GameFiltersUi->CurrentFilterState().ListFilterKey;
    in.thumbnailsView = IsViewThumbnails(ViewMode());
    in.currentHasOwnThumbnail = MediaTools && !MediaTools->OwnThumbnailFile(SelectedItemIndex()).isEmpty();
    in.gameSnapshotCaption = QString::fromLatin1(ImageCategoryTable[1].DisplayName);
    return BuildGamesListPopup(in);
}

// Runs just before the pop-up shows. It decides all entries from one state and keeps that state
// for the Shift shortcut in RunSelectedGameWith.
void TFormMain::UpdateGamesListPopup()
{
    const GamesListPopupState p = BuildRunGamePopupState();
    LastGamesListPopup = p;
    LastGamesListPopupBuilt = true;
    // At this point the menu is still opening, so the close is queued for the event loop; a direct
    // call would come before there is anything to close.
    if (!p.showMenu) {
        // Nothing selected: the menu closes again at once.
        if (PopupMenuGamesList)
            QTimer::singleShot(0, PopupMenuGamesList, &QMenu::close);
        return;
    }
    // The console emulators' "Run Game" sub-menu is filled for this game first: whether its entry
    // leads anywhere depends on what it holds.
    if (auto *run = findChild<QMenu *>(QStringLiteral("PopupPlayGameWithCustomSystemMenu")))
        UpdateCustomSystemPopup(run);
    // The AutoRun checks show the settings, which the Arcade Emulators Setup changes too.
    const MainIniSettings &s = State.Settings.Main;
    // The values are copied into the list first. A check that changes fires its toggled handler,
    // which writes the same state back to the setting, so this does not loop.
    for (auto [name, value] : {std::pair{"PopupEnableAutoRunCustomGamesWithMAME", s.EnableAutoRunConsoleComputerGamesWithMAME},
                               std::pair{"PopupAutoRunGameAlterMAME", s.AutoRunArcadeMAMEWithAlterMAME},
                               std::pair{"PopupAutoRunGameAlterMAME2", s.AutoRunArcadeMAMEWithAlterMAME2}})
        if (QAction *check = ActionByName(name))
            check->setChecked(value != 0);
    QAction *runGame = ActionByName("PopupPlayGameStandard");
    if (!runGame)
        runGame = ActionByName("PopupPlayGame");
    ApplyEntry(runGame, p.PlayGameStandard);
    // Pairs the name of each action with the decision made for it. The pointers lead into the
    // local state, so the table is only good within this method. A new entry needs a line here, or
    // the rebuild will not touch it.
    const std::pair<const char *, const PopupEntry *> entries[] = {
        {"PopupEnableAutoRunCustomGamesWithMAME", &p.EnableAutoRunCustomGamesWithMAME},
        {"PopupPlayGameWithCustomSystem", &p.PlayGameWithCustomSystem},
        {"PopupMachineToRunGame", &p.MachineToRunGame},
        {"PopupRunConsoleComputerGameWithMAME", &p.RunConsoleComputerGameWithMAME},
        {"PopupAutoRunGameAlterMAME", &p.AutoRunGameAlterMAME},
        {"PopupRunGameWithAlterMAME", &p.RunGameWithAlterMAME},
        {"PopupAutoRunGameAlterMAME2", &p.AutoRunGameAlterMAME2},
        {"PopupRunGameWithAlterMAME2", &p.RunGameWithAlterMAME2},
        {"PopupRunConsoleComputerGameWithAlterMAME1", &p.RunConsoleComputerGameWithAlterMAME1},
        {"PopupRunConsoleComputerGameWithAlterMAME2", &p.RunConsoleComputerGameWithAlterMAME2},
        {"PopupPlayGameExtraParametersMAME", &p.PlayGameExtraParametersMAME},
        {"PopupCustomSettings", &p.CustomSettings},
        {"PopupCustomParameters", &p.CustomParameters},
        {"PopupCustomMAME", &p.CustomMAME},
        {"PopupDeleteSelectedGames", &p.DeleteSelectedGames},
        {"PopupExtraCopyMoveSelectedGames", &p.ExtraCopyMoveSelectedGames},
        {"PopupDeleteSelectedGamesFromGamesList", &p.DeleteSelectedGamesFromGamesList},
        {"PopupScanGames", &p.ScanGames},
        {"PopupAddToFavorites", &p.AddToFavorites},
        {"PopupDeleteFromFavorites", &p.DeleteFromFavorites},
        {"PopupAddToSpecialList", &p.AddToSpecialList},
        {"PopupRemoveFromSpecialList", &p.RemoveFromSpecialList},
        {"PopupSetCustomOptions", &p.GameOptions.set},
        {"PopupDeleteCustomOptions", &p.GameOptions.remove},
        {"PopupSetGameDriverCustomOptions", &p.DriverOptions.set},
        {"PopupDeleteGameDriverCustomOptions", &p.DriverOptions.remove},
        {"PopupSetDebugCustomOptions", &p.DebugOptions.set},
        {"PopupDeleteDebugCustomOptions", &p.DebugOptions.remove},
        {"PopupScanResultsSelectedGame", &p.ScanResultsSelectedGame},
        {"PopupThumbDeleteSelectedGameSnapshot", &p.ThumbDeleteSelectedGameSnapshot},
        {"PopupScanAllSelectedGames", &p.ScanAllSelectedGames},
        {"PopupScanForceSelectedGamesAvailable", &p.ScanForceSelectedGamesAvailable},
    };
    for (const auto &[name, entry] : entries)
        ApplyEntry(ActionByName(name), *entry);
    // Entries that stay in the menu whatever the game: only their state follows it.
    for (const auto &[name, entry] : {std::pair{"PopupGameDetails", &p.GameDetails}, std::pair{"PopupEnableVexa_Icons", &p.EnableVexaIcons}}) {
        if (QAction *action = ActionByName(name)) {
            // The decision is copied and its visibility replaced by the action's present one, so
            // only the enabled state and the caption can change.
            PopupEntry kept = *entry;
            kept.visible = action->isVisible();
            ApplyEntry(action, kept);
        }
    }
}

// Returns the number of cartridge slots of a machine, or -1 when it cannot be told; 0 is a real
// answer and means that there are none. The stored machine list comes first, then an earlier
// answer of the emulator, and only then is the emulator started. A listed machine with two
// cartridge entries and one cassette gives 2.
int TFormMain::MameCartridgeSlots(int system, const QString &machine)
{
    // The system is used as an index into the registry's emulator files, so it must lie between 1
    // and one below the count. The machine name becomes a command-line argument further down and
    // must pass the name check first.
    if (system < 1 || system >= ArcadeSystemCount || !IsSafeName(machine))
        return -1;
    // The machine list the games list was made from names each machine's media.
    if (const std::optional<MachineMediaList> media = ReadMachineMedia(GetMachineMediaFile(system), machine))
        return int(std::count_if(media->cbegin(), media->cend(),
                                 [](const MachineMediaInstance &m) { return m.Type == QLatin1String("cartridge"); }));
    // A list made without that file: MAME is asked, once per executable.
    const QString exe = State.Registry.EmulatorFile[size_t(system)];
    const QFileInfo info(exe);
    if (!info.isFile())
        return -1;
    // The answer holds as long as the executable is the same file.
    const QString key = exe + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') + machine;
    if (const auto known = cartridgeSlots_.constFind(key); known != cartridgeSlots_.cend())
        return *known;
    // A question like any other: within its time limit, with the busy notice.
    const std::optional<QByteArray> output = CaptureEmulatorOutput(exe, {QStringLiteral("-listmedia"), machine}, info.absolutePath());
    // No output at all and output without a usable answer both end as -1.
    const int slots = output ? CartridgeSlotsInListMedia(*output, machine) : -1;
    // Only real answers are kept, 0 included. A failure, such as a run past its time limit, is not
    // remembered, so the next call tries again.
    if (slots >= 0)
        cartridgeSlots_.insert(key, slots);
    return slots;
}

// The ordinary run, in which the console settings may still send the game to its own emulator.
void TFormMain::RunSelectedGame(int alternativeBuild, bool askExtraParameters)
{
    RunSelectedGameWith(alternativeBuild, askExtraParameters, false);
}

// Decides which emulator route the selected game takes, then gives the launcher a set of hooks
// into this window and starts the run. A build of -1 stands for the usual emulator, and only that
// value can be changed by the Shift key.
void TFormMain::RunSelectedGameWith(int alternativeBuild, bool askExtraParameters, bool forceMame)
{
    // One run at a time; nothing while the lists are created, loaded or filtered.
    if (IsBusy())
        return;
    const TEasyGameInfo *item = SelectedGameItem();
    if (!item)
        return;
    // Shift with a double click or Enter: the first alternative build, when its entry shows.
    if (alternativeBuild == -1 && !askExtraParameters && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)) {
        // The choice below depends on which pop-up entries show, and the menu may not have been
        // opened yet, so the state is built here if there is none.
        if (!LastGamesListPopupBuilt) {
            LastGamesListPopup = BuildRunGamePopupState();
            LastGamesListPopupBuilt = true;
        }
        // Only a plain run gets here. An alternative build or extra parameters chosen from the
        // menu stay as chosen, even with Shift held down.
        alternativeBuild = DoubleClickBuild(true, LastGamesListPopup);
    }
    // A copy, because the item pointer leads into the games list while the launcher and its hooks
    // need the record for the whole run.
    const GameRecord record = *item;
    // Console and computer games run with MAME only when the user asked for that; their own
    // emulators are started by the console launcher.
    if (!forceMame && RunCommandTargetFor(record.GameKind, State.Settings.Main.EnableAutoRunConsoleComputerGamesWithMAME != 0)
                          != RunCommandTarget::Arcade) {
        // The build number and the request for extra parameters are not passed on; they only
        // concern the arcade route.
        RunConsoleComputerGame();
        return;
    }

    // The index, the selection and the list are taken together before the run, so the hooks keep
    // speaking of the same games even if the user's selection changes later.
    const int index = SelectedItemIndex();
    const std::vector<int> selected = SelectedItemIndexes();
    // Shared ownership keeps this list alive for the hooks even if the window moves on to another
    // one.
    const std::shared_ptr<GamesListData> games = Games;
    ArcadeGameLauncher::Environment env;
    env.registry = &State.Registry;
    env.runner = &Runner;
    env.window = this;
    // Read through a hook on each call, because the confirmation box can switch its own setting
    // off during the run.
    env.currentSettings = [this] { return RunSettingsFrom(State.Settings.Main); };
    env.sidePanelMachine = [this] { return SidePanelMachineName(); };
    env.machineTitle = [games](int system, const QString &machine, int *availability) {
        return MachineTitleIn(games.get(), system, machine, availability);
    };
    // The pictures are made anew for each call, so they follow the current grey icon setting.
    env.compatibleMachines = [this, games](int system, const QString &list) {
        RowPictures pictures(Icons, State.Settings.Main.ShowGrayscaleIconGamesMissROMsCHDs != 0);
        return MachinesFor(games.get(), system, {list}, &pictures);
    };
    // Returns the save state of the first matching machine, or 255 when it is not listed.
    env.machineSaveState = [games](int system, const QString &machine) {
        if (games)
            for (const TEasyGameInfo &item : games->Items)
                if (IsListedMachine(item, system) && item.SetName == machine)
                    return int(item.SaveState);
        return 255;
    };
    env.consoleSystemName = [](int system) { return SystemDisplayName(system); };
    env.greyIcons = State.Settings.Main.ShowGrayscaleIconGamesMissROMsCHDs != 0;
    // The argument is ignored: the line is built from the full record captured above.
    env.gameNameLine = [record](const ArcadeGameInfo &) { return GameNameLineOf(record); };
    // Unlike the menu command "Select Machine to Run Game", this hands the chooser's result back
    // to the launcher.
    env.chooseConsoleMachine = [this, games](const ArcadeGameInfo &game) {
        RowPictures pictures(Icons, State.Settings.Main.ShowGrayscaleIconGamesMissROMsCHDs != 0);
        return SelectMAMEMachineForGame(this, game, MachinesFor(games.get(), ArcadeSystemMame, ConsoleSoftwareLists(game.consoleSystem), &pictures), false);
    };
    // Prepares the multi-slot window's request: the machine, the build text, the picture
    // callbacks, the games selected at the start and a way to count cartridge slots.
    env.selectMultiSlotGames = [this, games, selected](int system, const QString &machine) {
        MultiSlotRequest request;
        request.arcadeSystem = system;
        request.machine = machine;
        request.buildText = system == ArcadeSystemHbmame ? State.Registry.HbmameBuild : State.Registry.MameBuild;
        // Shared because two callbacks use the same cache of built icons and have to keep it alive
        // after this scope's own pointer is gone.
        auto pictures = std::make_shared<RowPictures>(Icons, State.Settings.Main.ShowGrayscaleIconGamesMissROMsCHDs != 0);
        request.gameIcon = [pictures](const GameRecord &game) { return pictures->Icon(game); };
        request.statusPicture = [pictures](const GameRecord &game) { return pictures->Status(game.DriverStatus); };
        const bool grey = State.Settings.Main.ShowGrayscaleIconGamesMissROMsCHDs != 0;
        // The window asks by machine name, so the item is searched for on each call. A machine
        // that is not listed gets an empty icon.
        request.machineIcon = [this, grey, games, system](const QString &machine) {
            if (games && Icons)
                for (const TEasyGameInfo &item : games->Items)
                    if (IsListedMachine(item, system) && item.SetName == machine)
                        return Icons->StandardQIcon(GetStatusIconIndex(item.ShownIconType, item.SoftwareList, item.Availability, grey));
            return QIcon();
        };
        // The indexes are checked against the list again, and the games are copied into the
        // request in selection order, with the current game last if it was not part of the
        // selection.
        for (int i : selected)
            if (games && i >= 0 && i < int(games->Items.size()))
                request.selected.append(games->Items[size_t(i)]);
        // The system is fixed here, so the window only has to supply a machine name.
        request.cartridgeSlots = [this, system](const QString &machineWord) { return MameCartridgeSlots(system, machineWord); };
        return SelectMultiSlotGames(this, request);
    };
    env.playRecorded = [this, games, index](const ArcadeGameInfo &, quint32 count, qint32 lastPlayed, quint64 playTime) {
        // The list may not have been reloaded meanwhile (the busy guard keeps it), but the item
        // is only touched when it is still the one that ran.
        if (Games != games || !games || index < 0 || index >= int(games->Items.size()))
            return;
        // A reference into the shared list, so the new figures land in the data the games list
        // shows.
        TEasyGameInfo &played = games->Items[size_t(index)];
        played.PlayCount = qint32(count);
        played.LastPlayed = lastPlayed;
        played.PlayTime = qint64(playTime);
        // The texts are stored beside the numbers and do not follow them by themselves, so both
        // are renewed together.
        played.LastPlayedText = FormatLastPlayed(lastPlayed, State.Settings.Main.HideSecondsLastPlayed != 0);
        played.PlayTimeText = FormatPlayTime(playTime, State.Settings.Main.HideSecondsTotalPlaytime != 0);
        // The model does not see a direct write to the item and has to be told which one changed.
        if (GamesModel)
            GamesModel->ItemChanged(index);
    };
    env.beforeRun = [this] {
        StopVideoPreview(true);
        if (Icons)
            Icons->CloseIconArchives();   // no icons archive stays open while the emulator runs
    };
    env.refreshImages = [this] { RefreshGameImages(true); };
    env.showGameDetails = [this] {
        // A hidden action also reads as disabled, so the details open only when the entry is both
        // visible and enabled.
        if (QAction *details = ActionByName("PopupGameDetails"); details && details->isEnabled())
            details->trigger();
    };
    // Does nothing during startup, and otherwise gives the focus to whichever view the stack
    // shows.
    env.focusGamesList = [this] {
        if (StartupInProgress || !GamesListStack)
            return;
        if (QWidget *view = GamesListStack->currentWidget())
            view->setFocus();
    };
    // The launcher exists for this one run only. Its hooks hold the list, the record and the
    // selection by value, but they also use this window, which must therefore outlive them.
    ArcadeGameLauncher launcher(env);
    launcher.RunArcadeGame(record, alternativeBuild, askExtraParameters);
}
