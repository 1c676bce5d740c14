// The ROM audit in the main window: the scan commands of the games list's pop-up, the audits
// that follow list creation and the first start, the scan results, the samples scan and the
// game details sheet.

#include "mainwindow/uMain.h"

#include "core/ArcadeSystems.h"
#include "core/AtomicFileWriter.h"
#include "core/BusyGuard.h"
#include "core/EmulatorOptionFiles.h"
#include "core/IniFile.h"
#include "core/SharedTables.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "appearance/TElidedLabel.h"
#include "appearance/ThemeState.h"
#include "ui/gameslist/GamesListModel.h"
#include "appearance/OwnerDrawnMenus.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "gamefiles/RomAuditScan.h"
#include "gamefiles/ScanResults.h"
#include "ui/gamefiles/uArcadeScanAudioSamples.h"
#include "ui/gamefiles/uArcadeScanGamesResults.h"
#include "ui/gamefiles/uGameDetails.h"
#include "platform/UserInputDuringWaits.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Puts settings chosen for one task back whatever way the task ends.
class ScopeExit {
public:
    // An empty function is accepted; the destructor tests for it. The function runs at scope exit,
    // so what it captures by reference must outlive this object.
    explicit ScopeExit(std::function<void()> f) : f_(std::move(f)) {}
    // Runs on the normal end of the scope, on an early return and while an exception unwinds. The
    // function itself must not throw, as an exception leaving a destructor ends the program.
    ~ScopeExit()
    {
        if (f_)
            f_();
    }
    // A copy would hold the same function and run it a second time, so copying is ruled out; with
    // these lines there is no implicit move either.
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

private:
    std::function<void()> f_;
};

// Callers need not test for the status window themselves: without one this does nothing. The timer
// is stopped before the window is closed.
void CloseStatusWindow()
{
    if (FormStatus) {
        FormStatus->StopStatusTimer(true);
        FormStatus->CloseStatus();
    }
}

// The digits of a chooser's answer: one system, or several as decimal digits.
std::vector<int> ChosenSystems(int chosen)
{
    // An answer is read digit by digit only when it is not below ArcadeSystemCount. 125, if it
    // reaches that count, gives systems 1, 2 and 5 in that order. A repeated digit would be
    // listed, and so scanned, twice.
    std::vector<int> systems;
    // A negative answer and 0 both give an empty list, which PopupScanAllGamesClick takes as
    // nothing to scan.
    if (chosen < 0)
        return systems;
    if (chosen < ArcadeSystemCount) {
        if (chosen > 0)
            systems.push_back(chosen);
        return systems;
    }
    for (QChar c : QString::number(chosen)) {
        const int s = c.digitValue();
        // Drops the digit 0 and a digit that is no system number, so the callers get only numbers
        // from 1 to ArcadeSystemCount - 1.
        if (s >= 1 && s < ArcadeSystemCount)
            systems.push_back(s);
    }
    return systems;
}

}  // namespace

// Turns the window's settings and selection into a request, ties the scan's callbacks to the
// status window and message boxes, and hands both to the global ScanGames. When items is given it
// stands in for the user's selection, so a caller can scan games that are not selected.
ScanGamesResult TFormMain::ScanGames(int kind, int system, const QString &softwareList, bool byListGenerator,
                                     const std::vector<int> *items)
{
    ScanGamesResult none;
    if (!Games)
        return none;
    ScanGamesRequest request;
    request.Kind = kind;
    request.ArcadeSystem = system;
    request.SoftwareList = softwareList;
    request.ByListGenerator = byListGenerator;
    // The mode is read from the settings at the moment of the call. PopupScanAllGamesClick relies
    // on this: it writes Force into the settings before calling and puts the old mode back
    // afterwards.
    request.ScanMode = State.Settings.Main.ScanGamesMode;
    request.ScanSetsModeMAME = State.Settings.Main.ScanSetsModeMAME;
    request.SoftwareListCreationMode = State.Settings.Main.CreateMAMESoftwareListGames;
    // An empty items list counts as none here and falls back to the current selection. With items
    // {7, 9} the focused item is 7.
    request.FocusedItem = items && !items->empty() ? items->front() : SelectedItemIndex();
    // Filled for the selected kind only. A single scan has just FocusedItem to tell it which game
    // is meant.
    if (kind == ScanKindSelected)
        request.SelectedItems = items ? *items : SelectedItemIndexes();

    ScanGamesHooks hooks;
    hooks.StatusType = [](const QString &text, bool append) { SetStatusType(text, append); };
    hooks.StatusMessage = [](const QString &text) { SetStatusMessage(text, true); };
    hooks.StatusProgress = SetStatusProgressCount;
    hooks.ShowStatusWindow = [] { ShowStatusWithTimer(); };
    hooks.KeepAlive = ThrottledEventPump();
    hooks.ChdError = [](ChdHeaderResult result, const QString &path, int version) {
        ShowChdHeaderError(result, path, version);
    };
    // The path is handed to RefusedLinkWriteTold after the box has been shown, and the test at the
    // top leaves out the box for a path already told.
    hooks.WriteFailed = [](const QString &path) {
        if (WasRefusedLinkWriteTold(path))
            return;
        // An empty reason means no refused link was behind the failure, so the general read-only
        // text is used.
        const QString refused = RefusedLinkWriteReason(path);
        PrepareMessageBox(false);
        AddMessageBoxText(refused.isEmpty()
                              ? QStringLiteral("    The scan results could not be saved. The file is read-only or cannot be written:\r\n")
                              : QStringLiteral("    The scan results could not be saved. ") + refused + QStringLiteral("\r\n"));
        AddMessageBoxText(path, ThemePalette[3], 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Scan games."), -1, MessageIconError);
        RefusedLinkWriteTold(path);
    };
    // The callback gets only the list's name, so the system is captured here, by value, to go with
    // it.
    hooks.SoftwareListDescription = [system](const QString &list) { return GetSoftwareListDescription(list, system); };
    // The leading colons are needed: inside this class the plain name finds the member function,
    // which takes other arguments.
    ScanGamesResult result = ::ScanGames(*Games, State.Registry, request, hooks);
    // Many changes are shown by the filter pass that follows every scan task; a few are repainted here.
    if (GamesModel && result.ChangedItems.size() <= 2000)
        for (int i : result.ChangedItems)
            GamesModel->ItemChanged(i);
    return result;
}

// Sends the job's progress to the status bar instead of the status window. The two widgets are
// made on first use and afterwards only shown or hidden. Each call with true needs a later one
// with false, or the mirror stays set and the bar stays visible against the user's setting.
void TFormMain::ShowJobProgressInWindow(bool on)
{
    if (!StatusBarPanel)
        return;
    // Both widgets are made together, so testing the progress bar answers for the label too.
    if (!StatusBar_JobProgress) {
        StatusBar_JobText = new TElidedLabel(StatusBarPanel);
        StatusBar_JobText->setObjectName(QStringLiteral("StatusBar_JobText"));
        StatusBar_JobText->setContentsMargins(4, 2, 4, 2);
        // The game's name keeps its room; the step and a picture's notice share what is left.
        StatusBar_JobText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (StatusBar_GamesGameName)
            StatusBar_JobText->setFont(StatusBar_GamesGameName->font());   // the large-screen mode's size too
        StatusBar_JobProgress = new QProgressBar(StatusBarPanel);
        StatusBar_JobProgress->setObjectName(QStringLiteral("StatusBar_JobProgress"));
        StatusBar_JobProgress->setRange(0, 100);
        StatusBar_JobProgress->setMaximumWidth(UltraHD4KMode ? 480 : 240);
        auto *row = qobject_cast<QBoxLayout *>(StatusBarPanel->layout());
        // The stretch of 1 gives the text the spare room in the row, while the progress bar stays
        // within its maximum width.
        row->addWidget(StatusBar_JobText, 1);
        row->addWidget(StatusBar_JobProgress);
    }
    StatusBar_JobText->setVisible(on);
    StatusBar_JobProgress->setVisible(on);
    if (!on) {
        // An empty mirror ends the flow of texts into the label before the bar goes back to what
        // the user's setting says.
        SetStatusMirror({});
        StatusBarPanel->setVisible(State.Settings.Main.ShowGamesStatusBar != 0);
        return;
    }
    // The bar is shown even when the user has it switched off, since it is the place where this
    // job's progress appears.
    StatusBarPanel->setVisible(true);
    SetStatusMirror([this](const QString &type, const QString &message, int percent) {
        if (!StatusBar_JobText)
            return;
        // The colon appears only with a message: type "Scan" and message "abc" give "Scan: abc",
        // while an empty message gives just "Scan".
        StatusBar_JobText->setText(message.isEmpty() ? type : type + QStringLiteral(": ") + message);
        StatusBar_JobProgress->setValue(percent);
    });
}

// Scans every game of one system, or of one of its software lists when a name is given, with the
// request marked as coming from the list generator. The result tells the caller whether the shown
// list needs refreshing.
bool TFormMain::ScanGamesAfterListCreation(int system, const QString &softwareList)
{
    // A new list is audited from nothing.
    return ScanGames(ScanKindAll, system, softwareList, true).AnyChanged;
}

// Takes the systems left in FirstRunCreatedSystems, picks a place for the progress, scans them one
// after another and then updates the list once. While another job runs it calls itself again every
// 200 ms; the timer is bound to the window, so it does not fire after the window is gone.
void TFormMain::ScanGamesAfterFirstRun()
{
    // The lists the first start made, with their software lists, audited once the list shows.
    if (IsBusy()) {
        // Another job came first: the audit follows it.
        QTimer::singleShot(200, this, [this] { ScanGamesAfterFirstRun(); });
        return;
    }
    // The member is emptied as it is read, so a second call finds no systems and does not audit
    // the same lists again.
    const std::vector<int> systems = std::exchange(FirstRunCreatedSystems, {});
    if (systems.empty() || !Games)
        return;
    // The status window stands where it hides neither the games list the user already sees nor
    // the window's own controls; where the screen has no such place (a window as large as the
    // screen), the progress shows in the window's status bar instead.
    bool inWindow = false;
    if (FormStatus && GamesListStack && isVisible()) {
        const QRect frame = frameGeometry();
        const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect area = where ? where->availableGeometry() : frame;
        const QSize size = FormStatus->size();
        // The proposed place is tested, not taken on trust: it counts only if the status window
        // put there shares no pixel with the main window's frame. With a frame that fills the
        // whole available area, any place inside that area overlaps, and the status bar is used.
        if (!QRect(PlaceClearOf(size, area, frame), size).intersects(frame)) {
            FormStatus->KeepClearOf(frame);
        } else {
            inWindow = true;
            ShowJobProgressInWindow(true);
        }
    }
    // inWindow is copied here, so the choice must be settled before this line. The guard undoes
    // the status bar display on every way out, also when nothing changed and the function returns
    // early.
    const auto backToStatusWindow = qScopeGuard([this, inWindow] {
        if (inWindow)
            ShowJobProgressInWindow(false);
    });
    bool changed = false;
    {
        // The inner block ends the busy state before the list is refreshed below.
        BusyGuard busy;
        for (int s : systems) {
            // The scan stands left of the || on purpose: with changed first, one changed system
            // would make the expression stop early and the remaining systems would not be scanned.
            changed = ScanGamesAfterListCreation(s, QString()) || changed;
            // Software lists are scanned only for MAME-like systems and only when the setting has
            // them created; each list is a scan of its own.
            if (IsMameLikeArcadeSystem(s) && State.Settings.Main.CreateMAMESoftwareListGames != 0)
                for (const QString &list : GetSoftwareListNames(s))
                    changed = ScanGamesAfterListCreation(s, list) || changed;
        }
    }
    CloseStatusWindow();
    if (!changed)
        return;
    // The games keep their places: only an availability filter can take some out of the list,
    // and then the list is filtered again; else the new states are painted where they are.
    if (State.Settings.Main.HaveMiss != 0)
        RefreshGamesList(false);
    else if (QAbstractItemView *view = CurrentGamesView())
        view->viewport()->update();
    SelectedGameChanged(false);
}

// Fills the pop-up's scan and results submenus and wires the details and samples commands. The
// pop-up menu and its PopupScanGames action must exist before this is called; without them none of
// the commands here is set up.
void TFormMain::SetupAuditCommands()
{
    QAction *scanGames = ActionByName("PopupScanGames");
    if (!scanGames || !PopupMenuGamesList)
        return;
    // The window is the parent and so the owner, because QAction::setMenu does not take ownership
    // of the menu.
    auto *scanMenu = new QMenu(this);
    scanMenu->setObjectName(QStringLiteral("PopupScanGamesMenu"));
    struct Item {
        const char *Name;
        const char *Caption;
        // Handed to PopupScanAllGamesClick. Tags 0, 1, 2 and 4 are passed on as the scan kind; 3
        // and 5 work on the selected games, and 5 also forces the mode.
        int Tag;
        QKeySequence Keys;
    };
    // The order of the rows is the order in the menu; the tags do not follow it.
    const Item items[] = {
        {"PopupScanAllSelectedGames", "Selected Games", 3, QKeySequence(Qt::SHIFT | Qt::Key_F5)},
        {"PopupScanForceSelectedGamesAvailable", "Force Selected Games Available", 5, QKeySequence(Qt::SHIFT | Qt::Key_F6)},
        {"PopupScanAvailableGames", "Scan Available Games", 1, QKeySequence()},
        {"PopupScanMissingGames", "Scan Missing Games", 2, QKeySequence()},
        {"PopupScanMissingROMsCHDs", "Scan Missing ROMs/CHDs", 4, QKeySequence()},
        {"PopupScanAllGames", "Scan All Games", 0, QKeySequence(Qt::Key_F5)},
    };
    for (const Item &item : items) {
        // The lambda outlives this local table, so it must hold its own copy of the tag and not
        // refer to the row.
        const int tag = item.Tag;
        QAction *action = AddCommand(scanMenu, item.Name, QString::fromLatin1(item.Caption),
                                     [this, tag] { PopupScanAllGamesClick(tag); });
        action->setShortcut(item.Keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // The action is also added to the window, because an action that lives only in a closed
        // pop-up does not react to its keys.
        addAction(action);
        if (tag == 4)
            scanMenu->addSeparator();
    }
    scanGames->setMenu(scanMenu);
    scanGames->setEnabled(true);

    auto *resultsMenu = new QMenu(this);
    resultsMenu->setObjectName(QStringLiteral("PopupScanResultsMenu"));
    QAction *selected = AddCommand(resultsMenu, "PopupScanResultsSelectedGame", QStringLiteral("Selected Game"),
                                   [this] { PopupScanResultsSelectedGameClick(); });
    selected->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_A));
    QAction *allResults = AddCommand(resultsMenu, "PopupScanResultsAllGames", QStringLiteral("All Games"),
                                     [this] { PopupScanResultsAllGamesClick(); });
    allResults->setShortcut(QKeySequence(Qt::Key_F8));
    for (QAction *a : {selected, allResults}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    auto *results = new QAction(QStringLiteral("View Missing ROMs/CHDs"), this);
    results->setObjectName(QStringLiteral("PopupScanResults"));
    results->setMenu(resultsMenu);
    const QList<QAction *> popupActions = PopupMenuGamesList->actions();
    const qsizetype at = popupActions.indexOf(scanGames);
    // Places the results entry right behind the scan entry. If the scan entry is last, say index 4
    // of 5, there is no action at 5, and a null position makes Qt append.
    PopupMenuGamesList->insertAction(at + 1 < popupActions.size() ? popupActions[at + 1] : nullptr, results);

    if (QAction *details = ActionByName("PopupGameDetails")) {
        connect(details, &QAction::triggered, this, [this] { ShowGameDetailsSheet(); });
        details->setEnabled(true);
        details->setShortcutContext(Qt::WindowShortcut);
        addAction(details);
    }
    if (QMenu *arcade = findChild<QMenu *>(QStringLiteral("MenuArcade"))) {
        QAction *samples = new QAction(QStringLiteral("Scan MAME/HBMAME Missing Audio Samples"), this);
        samples->setObjectName(QStringLiteral("MenuScanMAMEAudioSamples"));
        SetMenuItemHint(samples, QStringLiteral("Check for missing files (.zip; .7z)"));
        connect(samples, &QAction::triggered, this, [this] { MenuScanMAMEAudioSamplesClick(); });
        QAction *before = ActionByName("MenuExportGamesListTextFile");
        // Should the export action not be found, the null position puts the command at the end of
        // the menu.
        arcade->insertAction(before, samples);
    }
}

// Runs the scan commands of the pop-up. Tags 0, 1, 2 and 4 ask for systems and scan them whole; 3
// and 5 scan the selection. The early returns inside the block leave the function entirely, so
// they skip the refresh and the focus change at the end, but the settings are still put back.
void TFormMain::PopupScanAllGamesClick(int tag)
{
    if (IsBusy() || !Games)
        return;
    bool changed = false;
    {
        BusyGuard busy;
        // Must be read before Force is written further down, or the restore would put Force back.
        const int savedMode = State.Settings.Main.ScanGamesMode;
        // Settings chosen "For This Task Only" and the Force mode of one task go back however
        // the task ends.
        ScopeExit restore([this, tag, savedMode] {
            // Only the Force command puts the saved mode back. For the other tags this would
            // overwrite a change made to the mode in the meantime.
            if (tag == 5)
                State.Settings.Main.ScanGamesMode = savedMode;
            RestoreParkedScanSettings(State.Settings.Main, ScanParking);
            SetScanModeHint();
        });
        if (tag == 0 || tag == 1 || tag == 2 || tag == 4) {
            const TEasyGameInfo *game = SelectedGameItem();
            // The chooser is told the selected game's system, or -1 when nothing is selected or
            // the item's GameKind is not 0.
            const int opener = game && game->GameKind == 0 ? game->ArcadeSystem : -1;
            const std::vector<int> systems =
                ChosenSystems(RunSelectSystemDialog(tag == 4 ? SelectSystemScanMissing : SelectSystemScanGames, opener));
            if (systems.empty())
                return;
            // Read after the chooser has closed, so a change made to the setting while it was open
            // already counts for this scan.
            const int setsMode = State.Settings.Main.ScanSetsModeMAME;
            for (int s : systems) {
                // Mode 2 leaves out the main sets and mode 1 the software lists, both for
                // MAME-like systems only; other systems get their main scan in any mode. A
                // MAME-like system with three software lists is scanned three times in mode 2,
                // once in mode 1 and otherwise four times.
                if (!IsMameLikeArcadeSystem(s) || setsMode != 2)
                    changed = ScanGames(tag, s).AnyChanged || changed;
                if (IsMameLikeArcadeSystem(s) && setsMode != 1)
                    for (const QString &list : GetSoftwareListNames(s))
                        changed = ScanGames(tag, s, list).AnyChanged || changed;
            }
            CloseStatusWindow();
        } else {
            // Written into the settings because ScanGames takes its mode from there; the restore
            // above takes it back.
            if (tag == 5)
                State.Settings.Main.ScanGamesMode = ScanModeValue::Force;
            const std::vector<int> selected = SelectedItemIndexes();
            // Two or more games go through the selected kind. One or none falls to the single scan
            // below, which has its own message for no usable game.
            if (selected.size() >= 2) {
                const TEasyGameInfo &first = Games->Items[size_t(selected.front())];
                bool mixed = false;
                for (int i : selected) {
                    const TEasyGameInfo &g = Games->Items[size_t(i)];
                    // A selection is mixed when any game differs from the first in system or
                    // software list, or has a GameKind other than 0. Letter case in list names
                    // does not count, so "abc" and "ABC" are the same list.
                    mixed = mixed || g.GameKind != 0 || g.ArcadeSystem != first.ArcadeSystem
                            || g.SoftwareList.compare(first.SoftwareList, Qt::CaseInsensitive) != 0;
                }
                if (mixed) {
                    PrepareMessageBox(false);
                    AddMessageBoxText(QStringLiteral("    There are games from multiple systems selected. Only "));
                    QString what = GetArcadeSystemShortName(first.ArcadeSystem);
                    if (!first.SoftwareList.isEmpty())
                        what += QStringLiteral(" (software list: ") + first.SoftwareList + QLatin1Char(')');
                    AddMessageBoxText(what, -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
                    AddMessageBoxText(QStringLiteral(" sets will be processed.\r\nDo you want to continue ?"));
                    // Any answer but 6 ends the task before anything is scanned.
                    if (ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Scan Selected Games"), -1,
                                       MessageIconQuestion, 0, 0) != 6)
                        return;
                }
                // The request carries the whole selection, but the system and software list come
                // from the first selected game, as the question announced.
                changed = ScanGames(ScanKindSelected, first.ArcadeSystem, first.SoftwareList).AnyChanged;
                CloseStatusWindow();
            } else {
                const TEasyGameInfo *game = SelectedGameItem();
                if (!game || game->GameKind != 0) {
                    PrepareMessageBox(false);
                    AddMessageBoxText(QStringLiteral("Failed to parse game info details into memory.\r\nSelect another "
                                                     "game and try again. Aborting..."));
                    ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Scan selected game failed."), -1,
                                   MessageIconError);
                    return;
                }
                const ScanGamesResult r = ScanGames(ScanKindSingle, game->ArcadeSystem, game->SoftwareList);
                CloseStatusWindow();
                UpdateGamesStatusBar(true);
                // With no availability filter the game cannot drop out, so only its details are
                // brought up to date and changed stays false, which spares the refresh of the
                // whole list.
                if (r.AnyChanged) {
                    // A game that no longer passes the availability filter leaves the list.
                    if (State.Settings.Main.HaveMiss != 0)
                        changed = true;
                    else
                        SelectedGameChanged();
                }
            }
        }
    }
    // Stands after the block so that the settings are back and the busy guard is gone before the
    // list is filtered again.
    if (changed)
        RefreshGamesList(false);
    FocusGamesList();
}

// Scans the given games again, whatever is selected. They must all belong to the one system and
// software list passed in, as the request has room for only one of each. An empty list does
// nothing.
void TFormMain::ReauditGames(int system, const QString &softwareList, const std::vector<int> &items)
{
    if (!Games || items.empty())
        return;
    ScanGamesResult result;
    {
        BusyGuard busy;
        // One item makes a single scan with that item as the focused one; three make a selected
        // scan with all three listed and the first focused.
        result = ScanGames(items.size() == 1 ? ScanKindSingle : ScanKindSelected, system, softwareList, false, &items);
        CloseStatusWindow();
    }
    UpdateGamesStatusBar(true);
    if (!result.AnyChanged)
        return;
    // A game that no longer passes the availability filter leaves the list.
    if (State.Settings.Main.HaveMiss != 0)
        RefreshGamesList(false);
    else
        SelectedGameChanged();
}

void TFormMain::PopupScanResultsAllGamesClick()
{
    if (IsBusy() || !Games)
        return;
    // The status window covers the time in which the viewer is built and is closed before exec, so
    // it does not stay up beside the open dialog.
    if (FormStatus) {
        FormStatus->SetStatusType(QStringLiteral("View Incomplete Games/Machines"), false);
        FormStatus->SetStatusMessage(QStringLiteral("Loading files."), true);
        FormStatus->show();
    }
    const TEasyGameInfo *game = SelectedGameItem();
    // Without a selected game the viewer gets -1 as the system. It lives on the stack and is gone
    // when exec has returned and the function ends.
    TFormArcadeScanGamesResults viewer(*Games, State.Registry, ScanResultsAllGames,
                                       game ? game->ArcadeSystem : -1, SelectedItemIndex(), this);
    CloseStatusWindow();
    viewer.exec();
    FocusGamesList();
}

// Shows the missing files of one game. Several selected games, or a game not marked as missing
// files, end it silently; the later cases each explain in a message why there is nothing to show.
void TFormMain::PopupScanResultsSelectedGameClick()
{
    if (IsBusy() || !Games || SelectedItemIndexes().size() > 1)
        return;
    const TEasyGameInfo *game = SelectedGameItem();
    if (!game || game->GameKind != 0 || game->Availability != GameAvailabilityValue::MissingFiles)
        return;
    // Every message of this command has the game's title as its heading. The highlighted part and
    // the tail are left out when empty.
    auto message = [&](const QString &text, const QString &highlight = QString(), const QString &tail = QString()) {
        PrepareMessageBox(false);
        AddMessageBoxText(text);
        if (!highlight.isEmpty())
            AddMessageBoxText(highlight, ThemePalette[3], 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        if (!tail.isEmpty())
            AddMessageBoxText(tail);
        ShowMessageBox(QStringLiteral("Scan Results"), game->Title, -1, MessageIconInfo);
    };
    const QString missFile = MissFilePath(game->ArcadeSystem, game->SoftwareList);
    // The tests go from the game's own record to the file and then to the section in it, so the
    // file is opened only after it is known to exist. The viewer is built only when all three
    // hold: a Full scan, a file for this system and list, and a section named after the set.
    if (game->ScanMode != ScanModeValue::Full) {
        message(QStringLiteral("    Scan mode used: ") + ScanModeName(game->ScanMode).toLower()
                + QStringLiteral(". Nothing to see here..."));
    } else if (!QFileInfo(missFile).isFile()) {
        message(QStringLiteral("File "), QLatin1Char('"') + missFile + QLatin1Char('"'),
                QStringLiteral(" was not found.\r\nAll you games/machines are OK or you need to scan this game/machine again."));
    } else if (!IniFile(missFile).SectionExists(game->SetName)) {
        message(QStringLiteral("    No data was found for this set. This feature require that at least one ROM/CHD is present."));
    } else {
        if (FormStatus) {
            FormStatus->SetStatusType(QStringLiteral("View Incomplete Games/Machines: ") + ArcadeSystemTitle(game->ArcadeSystem), false);
            FormStatus->SetStatusMessage(QStringLiteral("Loading files."), true);
            FormStatus->show();
        }
        TFormArcadeScanGamesResults viewer(*Games, State.Registry, ScanResultsSelectedGame, game->ArcadeSystem,
                                           SelectedItemIndex(), this);
        CloseStatusWindow();
        viewer.exec();
    }
    FocusGamesList();
}

void TFormMain::MenuScanMAMEAudioSamplesClick()
{
    if (IsBusy() || !Games)
        return;
    TFormArcadeScanAudioSamples samples(*Games, State.Registry, this);
    // RunSelectedGame takes no index and works on the selection, so the item is selected first.
    // Waiting events are handled in between with user input dropped, so that a stray click or key
    // cannot change the selection before the start.
    samples.RunGame = [this](int itemIndex) {
        SelectGameItem(itemIndex);
        ProcessEventsDroppingInput();
        RunSelectedGame();
    };
    // With no list model every item counts as not shown.
    samples.IsItemShown = [this](int itemIndex) { return GamesModel && GamesModel->IsItemShown(itemIndex); };
    // The scan runs before the dialog opens, and the dialog appears only if the scan returns true.
    if (samples.ScanMissingAudioSamples())
        samples.exec();
}

void TFormMain::ShowGameDetailsSheet()
{
    if (!Games)
        return;
    const int index = SelectedItemIndex();
    // A negative index means no game is selected, and the sheet needs one.
    if (index < 0)
        return;
    TFormGameDetails details(*Games, index, State.Registry, this, &State.Console);
    details.exec();
}
