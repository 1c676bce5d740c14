// MAME's and HBMAME's software lists in the main window: the software-list steps of the games
// list creation, the "Create ... Software Games List" commands, the customising windows and the
// machines side panel.

#include "mainwindow/uMain.h"

#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "core/DisplaySettings.h"
#include "ui/fonts/FontDialogs.h"
#include "appearance/TImageList.h"
#include "appearance/TShadowLabel.h"
#include "appearance/TSpeedButtonEx.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/arcade/uArcadeSoftwareListCustomize.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "catalogue/GamesListColumns.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "ui/machinespanel/MachinesPanel.h"
#include "mainwindow/MainIcons.h"
#include "mainwindow/MainFilters.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/SoftwareLists.h"
#include "catalogue/GamesListViewModes.h"
#include "ui/gamefiles/uArcadeSelectSystem.h"
#include "platform/UserInputDuringWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The state picture MachineItemStateImageIndex gives a clone row of the machines panel.
constexpr int MachineCloneStateImage = 15;

QString CreateErrorCaption(int system) { return u"Error: Create Software List ["_s + ArcadeSystemTitle(system) + u']'; }

// The status window's "000 of 000" counter beside the message.
void SetStatusCounterLayout(int number, int count)
{
    // A number above 0 shows the counter and 0 hides it. The number is padded to three digits, so
    // 7 of 42 reads "007 of 42".
    if (!FormStatus)
        return;
    TShadowLabel *counter = FormStatus->LabelSoftwareScanCount;
    TShadowLabel *message = FormStatus->LabelMessage;
    if (number > 0) {
        counter->SetCaption(QString::asprintf("%.3u of %u", unsigned(number), unsigned(count)));
        // The message moves only when the counter changes between hidden and shown, so repeated
        // calls leave it in place. isHidden tells the label's own state even while the window
        // around it is not on screen.
        if (counter->isHidden()) {
            counter->show();
            message->move(counter->x() + counter->width() + 8, message->y());
        }
    } else if (!counter->isHidden()) {
        counter->hide();
        message->move(UltraHD4KMode ? 14 : 4, message->y());
    }
}

// Reports straight into the widgets, so a run that uses it has to work on the GUI thread. A worker
// thread needs QueuedStatusProgress instead.
SoftwareListProgress StatusProgress()
{
    SoftwareListProgress p;
    p.Message = [](const QString &text) {
        if (FormStatus)
            FormStatus->SetStatusMessage(text, false);
    };
    p.Progress = [](qint64 done, qint64 total) {
        if (FormStatus)
            FormStatus->SetStatusProgressCount(done, total);
    };
    p.Counter = SetStatusCounterLayout;
    // The first call finds the timer invalid and processes events at once; later calls do so at
    // most once in 50 ms, so that a tight loop does not spend its time on events. The lambda is
    // mutable because it owns the timer.
    p.KeepAlive = [timer = QElapsedTimer()]() mutable {
        if (timer.isValid() && timer.elapsed() < 50)
            return;
        timer.start();
        ProcessEventsDroppingInput();
    };
    return p;
}

// The same reports from a worker thread: each is queued to the status window, and the progress
// bar gets at most one change every 50 ms.
SoftwareListProgress QueuedStatusProgress()
{
    QPointer<TFormStatus> status = FormStatus;
    // The call is run later by the event loop of the window's thread. FormStatus may be gone by
    // then, which is why the queued lambdas test it again.
    auto onStatus = [status](auto call) {
        if (status)
            QMetaObject::invokeMethod(status.data(), std::move(call), Qt::QueuedConnection);
    };
    SoftwareListProgress p;
    p.Message = [onStatus](const QString &text) {
        onStatus([text] {
            if (FormStatus)
                FormStatus->SetStatusMessage(text, false);
        });
    };
    // A report with done equal to total passes the time limit, so the bar reaches its end. With
    // reports at 0, 20 and 60 ms the first and third are sent; one at 70 ms is sent only if it is
    // the last.
    p.Progress = [onStatus, timer = QElapsedTimer()](qint64 done, qint64 total) mutable {
        if (done != total && timer.isValid() && timer.elapsed() < 50)
            return;
        timer.start();
        onStatus([done, total] {
            if (FormStatus)
                FormStatus->SetStatusProgressCount(done, total);
        });
    };
    // Not limited in time like the progress, so no change of the counter is lost. KeepAlive is not
    // set here, as processing the window's events is the GUI thread's work.
    p.Counter = [onStatus](int number, int count) { onStatus([number, count] { SetStatusCounterLayout(number, count); }); };
    return p;
}

// Joins the problems into one box, one to a line, instead of opening a box for each.
void ShowProblems(int system, const QStringList &problems)
{
    if (problems.isEmpty())
        return;
    ShowListCreationMessage({ListCreationMessage::Warning, CreateErrorCaption(system), u"Software lists skipped."_s,
                             problems.join(u"\r\n"_s), QString()});
}

}   // namespace

// A missing action, or one that is not checkable, counts as off.
bool TFormMain::FavoritesEnabled() const
{
    const QAction *favorites = ActionByName("PopupEnableFavorites");
    return favorites && favorites->isCheckable() && favorites->isChecked();
}

// The emulator's paths are read first if its hash folder list is still empty, because
// GetHashFolder works from the registry. The progress set here is the GUI thread's; a caller that
// hands the run to a worker has to replace it.
SoftwareListRun TFormMain::NewSoftwareListRun(int system)
{
    if (State.Registry.HashFolderList[size_t(system)].isEmpty())
        ReadEmulatorPaths(State.Registry, system);
    SoftwareListRun run;
    run.System = system;
    run.HashFolder = GetHashFolder(State.Registry, system);
    run.Progress = StatusProgress();
    return run;
}

// The multi-cartridge and scan hooks do their work before they return, while the creation hook
// only prepares a job. The lambdas hold the form's plain pointer, so they must not be called after
// the form is gone.
void TFormMain::AddSoftwareListHooks(GamesListCreationHooks &hooks)
{
    hooks.CreateMultiCartridgeList = [this](int system, const QString &list, const QString &folder) {
        SoftwareListRun run = NewSoftwareListRun(system);
        CreateMultiCartridgeList(run, list, folder);
        ShowProblems(system, run.Problems);
    };
    hooks.CreateSoftwareListGames = [this](int system, const QStringList &names, int mode,
                                           std::shared_ptr<SoftwareListPreparation> prepared, const QString &staging) {
        // Shared because Work, Finish and DroppedLists all refer to this run after the hook has
        // returned; it lives until the last of them is released.
        auto run = std::make_shared<SoftwareListRun>(NewSoftwareListRun(system));
        run->StagingFolder = staging;
        // Replaces the direct status reports before Work can start, since Work must not touch
        // widgets from another thread.
        run->Progress = QueuedStatusProgress();
        if (FormStatus)
            FormStatus->SetStatusType(u"Create "_s + ArcadeSystemTitle(system) + u" Software Games Lists ("_s
                                          + (mode == 2 ? u"Overwrite"_s : u"Update"_s) + u" Mode)"_s,
                                      false);
        SoftwareListGamesJob job;
        // The shared pointer is captured, not just the raw one, so the preparation stays alive
        // until the creation has used it.
        job.Work = [run, mode, names, prepared] { RunSoftwareListCreation(*run, mode, names, prepared.get()); };
        // Opens a message box, so it belongs on the GUI thread, after Work has filled the
        // problems.
        job.Finish = [run, system] { ShowProblems(system, run->Problems); };
        // Points at the run's Dropped member but shares ownership of the whole run. Nothing is
        // copied, so names that Work adds later are seen through this pointer.
        job.DroppedLists = std::shared_ptr<const QStringList>(run, &run->Dropped);
        return job;
    };
    hooks.ScanSoftwareListGames = [this](int system, const QStringList &lists) { ScanSoftwareListGames(system, lists); };
}

// An empty list does not mean nothing to do: the names then come from ListSoftwareListFiles. For
// three lists the counter goes from "001 of 3" to "003 of 3", and the final 0 hides it again.
void TFormMain::ScanSoftwareListGames(int system, const QStringList &lists)
{
    const QStringList names = lists.isEmpty() ? ListSoftwareListFiles(system, true) : lists;
    const int count = int(names.size());
    for (int i = 0; i < count; ++i) {
        if (count > 0)
            SetStatusCounterLayout(i + 1, count);
        ScanGamesAfterListCreation(system, names[i]);
    }
    SetStatusCounterLayout(0, count);
}

// Tag 50 stands for HBMAME and any other value for MAME, matching the 0 and 50 that
// SetupSoftwareListCommands passes.
void TFormMain::MenuCreateMAMESoftwareListGamesClick(int tag)
{
    if (IsBusy())
        return;
    const int system = tag == 50 ? ArcadeSystemHbmame : ArcadeSystemMame;
    QStringList names;
    if (!ArcadeGamesListExists(system) || !LoadMachineSections(system, names))
        return;
    // From this dialog on, each way out has to restore the parked scan settings, or the values
    // chosen for this one run would stay in force. The returns above come before the dialog and
    // need no restoring.
    if (RunSelectSystemDialog(SelectSystemSoftwareLists, system) == -1) {
        RestoreParkedScanSettings(State.Settings.Main, ScanParking);
        return;
    }
    const QString exe = State.Registry.EmulatorFile[size_t(system)];
    if (!QFileInfo(exe).isFile()) {
        ShowListCreationMessage({ListCreationMessage::Error, CreateErrorCaption(system), u"Invalid file."_s,
                                 u"File %1 was not found. This task will be terminated."_s, exe});
        RestoreParkedScanSettings(State.Settings.Main, ScanParking);
        return;
    }
    // "Disable" chosen here still updates the lists this once; the setting keeps the choice.
    const int mode = State.Settings.Main.CreateMAMESoftwareListGames == 2 ? 2 : 1;
    SoftwareListRun run = NewSoftwareListRun(system);
    {
        // Covers the creation and the scan, and ends before the final refresh and the return of
        // the selection.
        const BusyGuard busy;
        if (FormStatus) {
            FormStatus->SetStatusType(u"Create "_s + ArcadeSystemTitle(system) + u" Software Games Lists ("_s
                                          + (mode == 2 ? u"Overwrite"_s : u"Update"_s) + u" Mode)"_s,
                                      false);
            FormStatus->StartStatusTimer();
            FormStatus->show();
        }
        // Runs on this thread, unlike the job of the creation hook. The KeepAlive from
        // StatusProgress is there to keep the window painted meanwhile, with user input dropped.
        RunSoftwareListCreation(run, mode, names);
        // The test also protects the scan's meaning: an empty Created handed to
        // ScanSoftwareListGames would scan the existing lists instead of none.
        if (!run.Created.isEmpty()) {
            RefreshGamesList(true);
            ScanSoftwareListGames(system, run.Created);
        }
    }
    RestoreParkedScanSettings(State.Settings.Main, ScanParking);
    SetScanModeHint();
    RefreshGamesList(false);
    ResetImagePanels();
    RestoreGameSelection(true);
    // Closed before the problems are shown, so the box does not share the screen with a finished
    // status.
    if (FormStatus) {
        FormStatus->StopStatusTimer(true);
        FormStatus->CloseStatus();
    }
    ShowProblems(system, run.Problems);
    FocusGamesList();
}

// MainMenuOptionsPopup: the menu items that apply; a software-list creation command only where
// its emulator's games list and machines file exist, the columns items only in column views.
static void ShowMenuItemsThatApply(const TFormMain &w)
{
    // Both files are looked up at each call, so an item appears as soon as its emulator has them
    // and vanishes when one is removed.
    const auto offered = [](int system) {
        return ArcadeGamesListExists(system) && QFileInfo::exists(GetMachinesIniFile(0, system));
    };
    if (QAction *mame = w.ActionByName("MenuCreateMAMESoftwareListGames"))
        mame->setVisible(offered(ArcadeSystemMame));
    if (QAction *hbmame = w.ActionByName("MenuCreateHBMAMESoftwareListGames"))
        hbmame->setVisible(offered(ArcadeSystemHbmame));
    const bool columns = IsColumnsView(w.ViewMode());
    for (const char *name : {"MenuCustomizeColumns", "MenuCustomizeColumnsHeaderFont"})
        if (QAction *item = w.ActionByName(name))
            item->setVisible(columns);
}

// Meant to be called once: a second call would connect the commands again and add the customisers
// and the side panel twice. Actions and menus are found by object name, and one that is missing is
// passed over.
void TFormMain::SetupSoftwareListCommands()
{
    // The two creation commands and the two customisers sit together in the Arcade menu.
    QAction *mame = ActionByName("MenuCreateMAMESoftwareListGames");
    QAction *hbmame = ActionByName("MenuCreateHBMAMESoftwareListGames");
    if (mame) {
        mame->setEnabled(true);
        connect(mame, &QAction::triggered, this, [this] { MenuCreateMAMESoftwareListGamesClick(0); });
    }
    if (hbmame) {
        hbmame->setEnabled(true);
        connect(hbmame, &QAction::triggered, this, [this] { MenuCreateMAMESoftwareListGamesClick(50); });
    }
    QMenu *arcade = findChild<QMenu *>(u"MenuArcade"_s);
    // Visibility is worked out when a menu is about to open, since the lists and the view mode can
    // change while the program runs.
    for (QMenu *menu : {arcade, findChild<QMenu *>(u"MainMenuOptions"_s)})
        if (menu)
            connect(menu, &QMenu::aboutToShow, this, [this] { ShowMenuItemsThatApply(*this); });
    if (arcade) {
        const QList<QAction *> actions = arcade->actions();
        // The new items go right after the HBMAME command. If that is action 4 of 9, before is
        // action 5, and inserting both in front of it keeps their order. If HBMAME is last or
        // missing, before is null and insertAction appends to the end of the menu.
        const qsizetype at = hbmame ? actions.indexOf(hbmame) : -1;
        QAction *before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
        auto *softlists = new QAction(u"Customize MAME Software List"_s, arcade);
        softlists->setObjectName(u"MenuCustomizeMAMESoftwareList"_s);
        connect(softlists, &QAction::triggered, this, [this] { MenuCustomizeMAMESoftwareListClick(); });
        auto *machines = new QAction(u"Customize MAME Machines List"_s, arcade);
        machines->setObjectName(u"MenuCustomizeMAMEMachinesList"_s);
        connect(machines, &QAction::triggered, this, [this] { MenuCustomizeMAMEMachinesListClick(); });
        arcade->insertAction(before, softlists);
        arcade->insertAction(before, machines);
    }
    SoftwareListBoxHooks().ShowHelp = [this] { ShowSoftwareListHelp(); };
    SoftwareListBoxHooks().Customize = [this] { MenuCustomizeMAMESoftwareListClick(); };
    SetupMachinesSidePanel();
}

// The box is prepared, filled piece by piece in reading order and shown last. Text must be added
// between those two calls, because it goes into the prepared box.
void TFormMain::ShowSoftwareListHelp()
{
    // Runs of the help text; the marked ones stand out in the theme's accent colour.
    struct Run {
        bool Marked;
        const char16_t *Text;
    };
    // Line breaks are part of the texts, so a new run does not begin a new line; a sentence is cut
    // wherever the emphasis changes.
    static const Run runs[] = {
        {false, u"    Starting from v0.162, you can run "},
        {true, u"non-arcade"},
        {false, u" games with MAME (consoles/computers). One important rule you must follow to use software list "
                u"games with Zorvane:\r\n\r\n"},
        {false, u"    Game files must be in sub-folders named the same name as XML filenames from "},
        {true, u"mamedir\\hash\\"},
        {false, u" folder.\r\n\r\n    There are three options to choose from:\r\n"},
        {false, u"1. "},
        {true, u"Disable"},
        {false, u": software lists will not be created and all frontend games list files deleted.\r\n"},
        {false, u"2. "},
        {true, u"Enable, Update Mode"},
        {false, u": new software lists will be created and current ones updated only if "},
        {true, u"CRC32 checksum"},
        {false, u" of MAME "},
        {true, u"softlist.xml"},
        {false, u" file is different than the checksum in frontend "},
        {true, u"softlist.zv"},
        {false, u" file.\r\n"},
        {false, u"3. "},
        {true, u"Enable, Overwrite Mode"},
        {false, u": all software lists will be created, overwriting current frontend lists even if file checksums "
                u"match.\r\n\r\n    Say you have "},
    };
    // Kept apart from the first runs because the rompath line, with its own font and colour, is
    // added between the two.
    static const Run example[] = {
        {false, u"in "},
        {true, u"mame.ini"},
        {false, u", and have "},
        {true, u"H.E.R.O."},
        {true, u" (hero.zip)"},
        {false, u" game for two different software lists, "},
        {true, u"Atari 2600"},
        {true, u" (a2600.xml)"},
        {false, u" and "},
        {true, u"MSX1 Cartridges"},
        {true, u" (msx1_cart.xml)"},
        {false, u". \r\nBoth files should be in the following folders (softlist sub-folders are not required in "},
        {true, u"mame.ini"},
        {false, u"):\r\n\r\n"},
        {true, u"    Atari 2600"},
        {false, u" (console system)"},
        {false, u"\r\n$HOME/mame/roms/a2600/hero.zip\r\n"},
        {false, u"or\r\n"},
        {false, u"$HOME/mame/mess_roms/a2600/hero.zip"},
        {true, u"\r\n    MSX1 Cartridge"},
        {false, u" (computer system)"},
        {false, u"\r\n$HOME/mame/roms/msx1_cart/hero.zip\r\n"},
        {false, u"or\r\n"},
        {false, u"$HOME/mame/mess_roms/msx1_cart/hero.zip"},
        {false, u"\r\n\r\n    Easy. The same rule applies to game snapshots and video previews. Go here for more "
                u"details:\r\n"},
    };
    // A marked run gets the first palette colour and bold; a plain one passes -1 for the colour
    // and no style.
    const auto add = [](const Run &run) {
        AddMessageBoxText(QString::fromUtf16(run.Text), run.Marked ? qint64(ThemePalette[0]) : -1, 1, u"default"_s, -1, 0,
                          run.Marked ? MessageStyleBold : 0);
    };
    PrepareMessageBox(false);
    for (const Run &run : runs)
        add(run);
    // The option line as it stands in the option file.
    AddMessageBoxText(u"\r\nrompath $HOME/mame/roms;$HOME/mame/mess_roms\r\n"_s, qint64(ThemePalette[2]), 1, u"Consolas"_s);
    for (const Run &run : example)
        add(run);
    // Inserted through a cursor at the end, as the link needs an anchor format of its own. This
    // has to follow all the other text, or the link would land in the middle. The fresh format
    // carries no font, so the label's is set on it.
    if (TFormMessageBox *box = PreparedMessageBox()) {
        QTextCursor cursor = box->LabelMessageW->textCursor();
        cursor.movePosition(QTextCursor::End);
        const QString link = u"https://docs.mamedev.org/"_s;
        QTextCharFormat anchor;
        anchor.setFont(box->LabelMessageW->font());
        anchor.setAnchor(true);
        anchor.setAnchorHref(link);
        anchor.setFontUnderline(true);
        anchor.setForeground(ThemeColorToQColor(ThemePalette[7]));
        cursor.insertText(link, anchor);
    }
    ShowMessageBox(u"Help"_s, u"Software List Games"_s, -1, MessageIconInfo, 0, 2);
}

// Without the main window's icons both functions stay unset. Inside the lambdas, icons is the
// captured copy of Icons and not the structure being filled.
CustomizeIcons TFormMain::CustomizerIcons() const
{
    CustomizeIcons icons;
    if (!Icons)
        return icons;
    icons.Standard = [icons = Icons](int index, int size) { return icons->StandardIcon(index, size); };
    icons.Interface = [icons = Icons](const QString &file, int size) {
        return QPixmap::fromImage(LoadProgramIcon(file, QString(), QSize(size, size), OverlayNone, icons->Options()));
    };
    return icons;
}

void TFormMain::MenuCustomizeMAMESoftwareListClick()
{
    if (IsBusy())
        return;
    // The paths are read here for the same reason as in NewSoftwareListRun: this window can be
    // opened before a creation has read them.
    if (State.Registry.HashFolderList[size_t(ArcadeSystemMame)].isEmpty())
        ReadEmulatorPaths(State.Registry, ArcadeSystemMame);
    SoftwareListCustomizeInput input;
    input.HashFolder = GetHashFolder(State.Registry, ArcadeSystemMame);
    // Two lines of text: the version, then the path of the emulator's file.
    input.EmulatorVersion = State.Registry.EmulatorVersion[size_t(ArcadeSystemMame)] + u"\r\n"_s
                            + State.Registry.EmulatorFile[size_t(ArcadeSystemMame)];
    input.UseBiggerFontIconSize = SoftwareListCustomizeBigger;
    input.Icons = CustomizerIcons();
    ShowBusyBox(u"Customize MAME Software List"_s, u"Loading software lists info, please wait..."_s, false);
    // The window returns the size choice, which is kept in the form and handed in at the next
    // opening.
    SoftwareListCustomizeBigger = RunSoftwareListCustomize(input, this);
}

void TFormMain::MenuCustomizeMAMEMachinesListClick()
{
    // The games list is needed because the input passes a plain pointer to it; the form keeps the
    // ownership.
    if (IsBusy() || !Games)
        return;
    MachinesCustomizeInput input;
    input.EmulatorVersion = State.Registry.EmulatorVersion[size_t(ArcadeSystemMame)] + u"\r\n"_s
                            + State.Registry.EmulatorFile[size_t(ArcadeSystemMame)];
    input.Games = Games.get();
    input.Icons = CustomizerIcons();
    input.ShowGrayscaleIcons = State.Settings.Main.ShowGrayscaleIconGamesMissROMsCHDs != 0;
    // Games is tested again because the window has run in between. The panel is refilled only
    // after a true result and only while it shows; a hidden one is loaded when it is next opened.
    if (RunMachinesCustomize(input, this) && MachinesPanel && MachinesPanel->isVisible() && Games)
        MachinesPanel->LoadMachinesSidePanel(*Games);
}

// ---- Machines side panel ---------------------------------------------------------------------

void TFormMain::SetupMachinesSidePanel()
{
    // With another kind of layout no panel is made, which is one reason why the methods below test
    // MachinesPanel first.
    auto *layout = qobject_cast<QVBoxLayout *>(PanelGamesArea->layout());
    if (!layout)
        return;
    // The position is taken before the removal, so that the splitter can fill the same place; the
    // stack is then moved into the splitter.
    const int at = layout->indexOf(GamesListStack);
    layout->removeWidget(GamesListStack);
    SplitterMachines = new QSplitter(Qt::Horizontal, PanelGamesArea);
    SplitterMachines->setObjectName(u"SplitterMachines"_s);
    // Neither side can be dragged down to nothing.
    SplitterMachines->setChildrenCollapsible(false);
    MachinesPanel = new TMachinesSidePanel(State.Settings.Main, SplitterMachines);
    SplitterMachines->addWidget(MachinesPanel);
    SplitterMachines->addWidget(GamesListStack);
    // Index 1 is the games list, added second, so it takes the extra width when the window grows
    // and the panel keeps its own.
    SplitterMachines->setStretchFactor(1, 1);
    layout->insertWidget(at < 0 ? 0 : at, SplitterMachines, 1);
    // Starts hidden; UpdateMachinesSidePanel shows it when the filter setting asks for it and
    // there are machines to list.
    MachinesPanel->hide();
    // The chosen machine and its software lists are stored before the refresh, so that the list is
    // filtered by the new choice and not the previous one.
    MachinesPanel->MachinesPanelSelectionChanged = [this] {
        State.Registry.ChosenMachineName = MachinesPanel->ChosenMachineName();
        if (GameFiltersUi)
            GameFiltersUi->MachinesPanel = {MachinesPanel->isVisible(), MachinesPanel->ChosenSoftwareLists()};
        RefreshGamesList(false);
    };
    MachinesPanel->CustomizeMachinesList = [this] { MenuCustomizeMAMEMachinesListClick(); };
    MachinesPanel->RowIcon = [this](const TMachineGameInfo &row) {
        return Icons ? Icons->StandardQIcon(MachineItemImageIndex(row, 0, State.Settings.Main.ShowGrayscaleIconGamesMissROMsCHDs != 0))
                     : QIcon();
    };
    MachinesPanel->RowFont = [this](const TMachineGameInfo &row) {
        // The games list's item fonts: parent, clone, preliminary and missing-files kinds.
        const int kind = GameItemFontKind(0, row.CloneOf, row.DriverStatus, row.Availability, 0);
        const FontSpec &itemFont = GameItemFontSpec(State.Display.Fonts, kind);
        return std::pair<QFont, QColor>(FontSpecToQFont(itemFont), ThemeColorToQColor(quint32(itemFont.Color)));
    };
    // The clone mark and the driver status pictures of the grouped games list.
    MachinesPanel->SetStatePictures(
        [this] {
            TImageList *states = Icons ? Icons->List(u"IL_GroupedMode"_s) : nullptr;
            return states ? states->Size() : QSize(16, 16);
        },
        [this](int index) {
            TImageList *states = Icons ? Icons->List(u"IL_GroupedMode"_s) : nullptr;
            if (!states)
                return QPixmap();
            if (index == MachineCloneStateImage) {
                // The clone picture of the parent/clone filter, at the state pictures' size.
                TImageList *filters = Icons->List(u"IL_FilterParentClone_Small"_s);
                const QPixmap clone = filters ? filters->Image(2) : QPixmap();
                // A null picture goes back unscaled, because QPixmap::scaled prints a warning for
                // one. A 24 by 24 picture with 16 by 16 state pictures becomes 16 by 16.
                return clone.isNull() ? clone : clone.scaled(states->Size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            }
            return states->Image(index);
        });
    MachinesPanel->ReportWriteFailure = [](const QString &file) { ShowSettingsNotSaved(u"MAME Machines"_s, file); };
    MachinesPanel->DriverStatusIcon = [this](int index) {
        TImageList *list = Icons ? Icons->List(UltraHD4KMode ? u"IL_Misc_Large"_s : u"IL_LeftPanel"_s) : nullptr;
        return list ? list->Image(index) : QPixmap();
    };
    // Lets the filter windows switch the panel through this callback without knowing the main
    // window.
    if (GameFiltersUi)
        GameFiltersUi->UpdateMachinesSidePanel = [this] { UpdateMachinesSidePanel(); };
}

void TFormMain::UpdateMachinesStatusBar(bool force)
{
    if (MachinesPanel)
        MachinesPanel->UpdateMachinesStatusBar(force);
}

bool TFormMain::MachinesPanelShown() const { return MachinesPanel && MachinesPanel->isVisible(); }

// Empty while the panel is hidden, even if the panel still had a machine chosen.
QString TFormMain::SidePanelMachineName() const
{
    return MachinesPanelShown() ? MachinesPanel->ChosenMachineName() : QString();
}

// The filter windows that switch the panel run the filter pass themselves afterwards.
void TFormMain::UpdateMachinesSidePanel()
{
    if (!MachinesPanel)
        return;
    // Brings the panel in line with the setting: switched on while hidden it is filled and shown,
    // switched off while visible it is saved and hidden. If both already agree, only the buttons
    // and the columns menu below are set again.
    GamesFilterSettings &filters = State.Settings.Filters;
    if (filters.EnableMAMEMachinesFilterPanel && !MachinesPanel->isVisible()) {
        // Filled before anything else changes. On failure the setting is turned off while the
        // panel is still hidden, so the closing branch below does nothing either.
        const bool filled = Games && MachinesPanel->LoadMachinesSidePanel(*Games);
        if (filled) {
            SwitchSoftwareListColumns(true);
            MachinesPanel->show();
            // Read after show(), since a splitter gives a hidden widget the size 0.
            QList<int> sizes = SplitterMachines->sizes();
            if (sizes.size() == 2) {
                const int total = sizes[0] + sizes[1];
                // The panel gets at least 100 pixels and leaves the list 200 where there is room.
                // With a total of 1000, a PanelSize of 300 gives 300 and 700, and 900 gives 800
                // and 200. With a total of 250 the inner max lifts the upper limit from 50 to 100,
                // as std::clamp needs a limit not below the lower one.
                sizes[0] = std::clamp(State.Settings.Main.PanelSize, 100, std::max(100, total - 200));
                sizes[1] = total - sizes[0];
                SplitterMachines->setSizes(sizes);
            }
            UpdateMachinesStatusBar(true);
        } else {
            // Without machines that have software lists the panel cannot show.
            filters.EnableMAMEMachinesFilterPanel = 0;
        }
    }
    if (!filters.EnableMAMEMachinesFilterPanel && MachinesPanel->isVisible()) {
        // The layout is saved while the panel is still shown and filled, before hiding and
        // clearing it.
        MachinesPanel->SaveLayout();
        SwitchSoftwareListColumns(false);
        MachinesPanel->hide();
        MachinesPanel->ClearPanel();
    }
    // Taken from the panel and not from the setting, so the filter state matches what is on
    // screen.
    const bool mode = MachinesPanel->isVisible();
    if (GameFiltersUi) {
        GameFiltersUi->MachinesPanel = {mode, MachinesPanel->ChosenSoftwareLists()};
        // Enabled again only when the panel is hidden and favourites are off too; the extra
        // filters depend on the panel alone.
        if (GameFiltersUi->ButtonArcadeGamesFilters)
            GameFiltersUi->ButtonArcadeGamesFilters->setEnabled(!mode && !FavoritesEnabled());
        if (GameFiltersUi->ButtonExtraFilters)
            GameFiltersUi->ButtonExtraFilters->setEnabled(!mode);
    }
    if (QMenu *columns = findChild<QMenu *>(u"MenuColumns"_s))
        columns->menuAction()->setVisible(!mode);
}

void TFormMain::ReloadMachinesSidePanel()
{
    // For use after the games list has been replaced: a visible panel is refilled from the new
    // list, and a hidden one that the setting asks for gets another try.
    if (!MachinesPanel || !Games)
        return;
    if (MachinesPanel->isVisible()) {
        if (!MachinesPanel->LoadMachinesSidePanel(*Games)) {
            // No machines are left to show. Clearing the setting makes the call below hide the
            // panel and update the filter state, so nothing remains to be done here.
            State.Settings.Filters.EnableMAMEMachinesFilterPanel = 0;
            UpdateMachinesSidePanel();
            return;
        }
        if (GameFiltersUi)
            GameFiltersUi->MachinesPanel = {true, MachinesPanel->ChosenSoftwareLists()};
    } else if (State.Settings.Filters.EnableMAMEMachinesFilterPanel) {
        UpdateMachinesSidePanel();
    }
}

// The games list's columns for software-list games while the panel shows, the normal ones else;
// each set is kept in the columns profile when the other takes over.
void TFormMain::SwitchSoftwareListColumns(bool on)
{
    // Calls must alternate between on and off. Two in a row with true would save the software-list
    // columns as the normal ones.
    if (!GamesListView)
        return;
    const QString file = GetColumnsProfileFile(0);
    if (GamesModel)
        GamesModel->SetSoftwareListTitles(on);
    if (on) {
        // The normal columns have to be saved before GamesColumns is overwritten on the next line,
        // or changes made to them would be lost.
        SaveGamesListColumnsProfile();
        GamesColumns = LoadSoftwareListColumns(file);
        ApplyColumnsToHeader();
    } else {
        // Takes the current header state into GamesColumns first, so the software-list set is
        // saved as the user left it. While the program starts, nothing is written to that set.
        ReadColumnsFromHeader();
        if (!StartupInProgress)
            SaveSoftwareListColumns(file, GamesColumns);
        LoadColumnsProfile();
    }
}

void TFormMain::CloseMachinesSidePanel()
{
    if (!MachinesPanel)
        return;
    // Saves without hiding the panel or touching its filter setting, so the setting still says
    // whether the panel was in use.
    MachinesPanel->SaveLayout();
    // The normal columns are the ones the close saves.
    if (MachinesPanel->isVisible())
        SwitchSoftwareListColumns(false);
}
