// The main menu and the games list's pop-up. Commands that nothing acts on yet show disabled.
#include "mainwindow/uMainCustomParameters.h"
#include "ui/common/TextDocumentWindow.h"
#include "mainwindow/uMain.h"
#include "mainwindow/CommandHandlers.h"
#include "mainwindow/uMainGameFiles.h"

#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "ui/common/SmallDialogs.h"
#include "core/IniFile.h"
#include "ui/common/uStatus.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "catalogue/GamesListItems.h"
#include "ui/gamefiles/uArcadeScanGamesMode.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "ui/common/uMessageBox.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/OtherArcadeLists.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/ThemeState.h"
#include "mainwindow/MainFilters.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ShellHelpers.h"
#include "platform/PlatformServices.h"
#include "conscomp/AssociatedApp.h"
#include "platform/UserInputDuringWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Builds the menu bar and the games list's pop-up, and carries out several of their commands.
// CreateMainMenu passes each entry through AddCommand, which names the action and either connects
// its function or marks it as waiting for a handler from another part. The commands that set up
// emulators or create games lists share State, the window's registry and settings, and re-read or
// restore parts of it when their dialogs end. List creation is the longest path: a dialog gives a
// system or a code for several, and CreateArcadeGamesListFor then lends the window's status, scan
// and refresh functions to the creation code as hooks. PopupMenuGamesList must exist before the
// set-up calls at the end of CreateMainMenu.
struct WebLink {
    const char *name;
    const char *caption;
    const char *address;
};

// The help menu's web links, by sub-menu; the address is the item's hint.
constexpr WebLink EmulatorLinks[] = {
    {"MenuVisitMAMEHomepage", "MAME Homepage", "https://www.mamedev.org/"},
    {"MenuVisitSupermodelHomepage", "Supermodel Homepage", "https://www.supermodel3.com/"},
    {"MenuVisitDaphneHomepage", "Daphne Homepage", "http://www.daphne-emu.com/"},
    {"MenuVisitDemulHomepage", "Demul Homepage", "http://demul.emulation64.com/"},
    {"MenuVisitHBMAMEHomepage", "HBMAME Homepage", "https://hbmame.1emulation.com/"},
    {"MenuVisitDICEHomepage", "DICE Homepage", "https://adamulation.blogspot.com/"},
    {"MenuVisitSEGAModel2Homepage", "SEGA Model 2 Emulator Homepage", "https://nebula.emulatronia.com/"},
    {"MenuVisitZiNcHomepage", "ZiNc Homepage", "https://www.emulator-zone.com/doc.php/arcade/zinc.html"},
};
constexpr WebLink DocsLinks[] = {
    {"MenuHelpMAMEDocsWiki", "MAME Documentation", "https://docs.mamedev.org/"},
};
constexpr WebLink ResourceLinks[] = {
    {"MenuVisitProgettoSnaps", "Progetto-SNAPS (Artwork, Snapshots, Category Lists)", "https://www.progettosnaps.net/"},
    {"MenuVisitArcadeDatabase", "Arcade Database", "http://adb.arcadeitalia.net/"},
    {"MenuVisitArcadeHistory", "Arcade History (History.dat)", "https://www.arcade-history.com/"},
    {"MenuVisitMAMEInfo", "MAMEINFO (Mameinfo.dat)", "https://mameinfo.mameworld.info/"},
    {"MenuVisitMAMEWorld", "MAMEWorld", "https://www.mameworld.info/"},
    {"MenuVisitMAMETesters", "MAME Testers (Bug Tracker)", "https://mametesters.org/"},
    {"MenuVisitArcadeMuseum", "The International Arcade Museum", "https://www.arcade-museum.com/"},
};
constexpr WebLink ControllerLinks[] = {
    {"MenuVisitUltimarc", "Ultimarc", "https://www.ultimarc.com/"},
    {"MenuVisitXArcade", "X-Arcade", "https://www.xgaming.com/"},
    {"MenuVisitGroovyGameGear", "GroovyGameGear", "https://groovygamegear.com/"},
    {"MenuVisitFocusAttack", "Focus Attack", "https://www.focusattack.com/"},
    {"MenuVisitParadiseArcadeShop", "Paradise Arcade Shop", "https://paradisearcadeshop.com/"},
    {"MenuVisitSanwaDenshi", "Sanwa Denshi", "https://www.sanwa-denshi.co.jp/"},
    {"MenuVisitBuildYourOwnArcadeControls", "Build Your Own Arcade Controls (Forum)", "http://forum.arcadecontrols.com/"},
};

}   // namespace

// The action belongs to the menu and is returned so that the caller can keep it, make it checkable
// or hide it. Other code asks ActionByName for some of these same names, such as
// "PopupSelectScanGamesMode", so a name changed here must be changed there too.
QAction *TFormMain::AddCommand(QMenu *menu, const char *name, const QString &caption, std::function<void()> run,
                               const QString &hint)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    SetMenuItemHint(action, hint);
    // The test comes before the move into the lambda, which leaves the parameter unusable. With
    // the window as the connection's context, the handler is dropped when the window is destroyed.
    if (run)
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    else
        action->setProperty(CommandAwaitsHandler, true);   // wired by the part that acts on it, or disabled once all are made
    return action;
}

// Runs through the menus from left to right and then builds the pop-up. Handlers that read a
// member such as MenuEnableNightMode do so when they are triggered, by which time the assignment
// around AddCommand is done.
void TFormMain::CreateMainMenu()
{
    MainMenu = menuBar();
    // The window owns the menu, because QMenuBar::addMenu does not take ownership of a menu passed
    // to it.
    auto newMenu = [this](const QString &title, const char *name) {
        auto *menu = new TBcBarPopupMenu(title, this);
        menu->setObjectName(QString::fromLatin1(name));
        MainMenu->addMenu(menu);
        return menu;
    };

    TBcBarPopupMenu *arcade = newMenu(QStringLiteral("&Arcade"), "MenuArcade");
    AddCommand(arcade, "MenuArcadeEmulatorSetup", QStringLiteral("Emulators Setup"), [this] { MenuArcadeEmulatorSetupClick(); },
               QStringLiteral("Select the arcade emulators"));
    AddCommand(arcade, "MenuROMsFolders", QStringLiteral("Arcade ROMs Folders"), {});
    AddCommand(arcade, "MenuEmulatorReloadROMsFolders", QStringLiteral("Reload Arcade ROMs Folders"),
               [this] { ReadAllArcadeSystemPaths(State.Registry); });
    arcade->addSeparator();
    // Kept in a member as well as in the menu; its handler comes from CreateArcadeGamesListCommand
    // and leads to MenuCreateArcadeGamesListClick.
    MenuCreateArcadeGamesList = AddCommand(arcade, "MenuCreateArcadeGamesList", QStringLiteral("Create Arcade Games List"),
                                           CreateArcadeGamesListCommand());
    AddCommand(arcade, "MenuCreateMAMESoftwareListGames", QStringLiteral("Create MAME Software Games List"), {});
    AddCommand(arcade, "MenuCreateHBMAMESoftwareListGames", QStringLiteral("Create HBMAME Software Games List"), {});
    arcade->addSeparator();
    AddCommand(arcade, "MenuViewFilesVersions", QStringLiteral("Arcade Files Versions"), {});
    AddCommand(arcade, "MenuExportGamesListTextFile", QStringLiteral("Export MAME and Arcade Games List"),
               [this] { MenuExportGamesListTextFileClick(*this); });
    // This command and the next are created like the others, so they exist under their names, but
    // they are hidden from the user.
    QAction *hidden = AddCommand(arcade, "MenuValidateMAMECHDTypes", QStringLiteral("Search New CHD and Control Types"), {});
    hidden->setVisible(false);
    hidden = AddCommand(arcade, "CreateSupermodelXMLdatFromSourceFile1", QStringLiteral("Create Supermodel XML dat From Source File"),
                        [] {
                            // The conversion gets two functions: one asks for the source file when
                            // it is needed, the other shows the messages. It needs nothing from
                            // the window, hence the empty capture.
                            ConvertSupermodelSource(
                                [] {
                                    return OpenFileDialog(20, QStringLiteral("Select a \"Games.cpp\" file to parse Supermodel "
                                                                             "games list and generate the XML dat file"),
                                                          QString(), QString(), true);
                                },
                                ShowListCreationMessage);
                        });
    hidden->setVisible(false);

    TBcBarPopupMenu *consoles = newMenu(QStringLiteral("&Console/Computer"), "MenuConsoleComputer");
    AddCommand(consoles, "MenuCustomEmulatorsSetup", QStringLiteral("Emulators Setup"), {});
    AddCommand(consoles, "MenuCustomSystemsFoldersSettings", QStringLiteral("Games Folders"), {});
    AddCommand(consoles, "MenuCreateCustomGamesList", QStringLiteral("Create Games List"), {});

    TBcBarPopupMenu *options = newMenu(QStringLiteral("&Options"), "MainMenuOptions");
    AddCommand(options, "MenuPreferences", QStringLiteral("Preferences"), {});
    // The separator carries the name of the section below it as its status tip.
    options->addSeparator()->setStatusTip(QStringLiteral("Appearance"));
    // Qt flips a checkable action before it emits triggered, so isChecked() already gives the new
    // state here. The flag is stored as 1 or 0, and the palette is rebuilt before it is applied to
    // the application.
    MenuEnableNightMode = AddCommand(options, "MenuEnableNightMode", QStringLiteral("Night Mode"), [this] {
        NightModeEnabled = MenuEnableNightMode->isChecked() ? 1 : 0;
        UpdateThemePalette();
        ApplyApplicationPalette(NightModeEnabled != 0);
    });
    MenuEnableNightMode->setCheckable(true);
    SetMenuItemHint(MenuEnableNightMode, QStringLiteral("Check to use a dark theme"));
    // setChecked emits toggled but not triggered, so showing the current state here does not run
    // the handler and rebuild the palette.
    MenuEnableNightMode->setChecked(NightModeEnabled != 0);
    AddCommand(options, "MenuCustomizeNightModeColors", QStringLiteral("Customize Night Mode Colors"), {});
    AddCommand(options, "MenuCustomizeGamesListAppearance", QStringLiteral("Games List Appearance"), {});
    AddCommand(options, "MenuFontSettings", QStringLiteral("Customize Game Fonts"), {});
    MenuUseAlternateFrontendIcons = AddCommand(options, "MenuUseAlternateFrontendIcons", QStringLiteral("Use Alternate Frontend Icons"), [this] {
        State.Settings.Main.UseAlternateFrontendIcons = MenuUseAlternateFrontendIcons->isChecked() ? 1 : 0;
    });
    // No check mark is set here; UpdateMainMenuState takes it from the settings.
    MenuUseAlternateFrontendIcons->setCheckable(true);
    AddCommand(options, "MenuCustomizeSplashScreen", QStringLiteral("Customize Splash Screen"), {});
    AddCommand(options, "MenuCustomizeColumns", QStringLiteral("Customize Columns"), {});
    AddCommand(options, "MenuCustomizeColumnsHeaderFont", QStringLiteral("Columns Header Font"), {});
    TBcBarPopupMenu *iconSize = new TBcBarPopupMenu(QStringLiteral("Tool Bar Icon Size"), options);
    iconSize->setObjectName(QStringLiteral("MenuToolBarIconSize"));
    iconSize->setEnabled(false);
    options->addMenu(iconSize);
    AddCommand(options, "MenuBoundToGamesPanel", QStringLiteral("Bound to Games Panel"), {})->setCheckable(true);
    options->addSeparator()->setStatusTip(QStringLiteral("Screen"));
    AddCommand(options, "MenuRestoreMainScreenDefaultScreenSizePosition", QStringLiteral("Restore Default Screen Size/Position"),
               [this] { MenuRestoreMainScreenDefaultScreenSizePositionClick(); });
    QAction *disable4K = AddCommand(options, "Menu4KModeDisable", QStringLiteral("Disable 4K Mode"), {});
    QAction *readMe4K = AddCommand(options, "Menu4KModeReadMe", QStringLiteral("4K Mode, Read Me"), {});
    const QSize screen = PrimaryScreenSize();
    // Both sides must reach the limit: 3840 x 2160 shows the two items, while 2560 x 1440 or 3840
    // x 1600 hides them. They are created in either case, so looking them up by name does not
    // depend on the screen.
    if (screen.width() >= 3840 && screen.height() >= 2160) {
        disable4K->setCheckable(true);
        // The item is worded as "Disable", so its check mark is the opposite of the mode: checked
        // while UltraHD4KMode is off.
        disable4K->setChecked(!UltraHD4KMode);
    } else {
        disable4K->setVisible(false);
        readMe4K->setVisible(false);
    }

    TBcBarPopupMenu *view = newMenu(QStringLiteral("&View"), "MenuView");
    AddCommand(view, "MenuShowImages", QStringLiteral("Show Images"), {})->setCheckable(true);
    AddCommand(view, "MenuImageUseSingleBackgroundColor", QStringLiteral("Use Single Background Color"), {})->setCheckable(true);

    TBcBarPopupMenu *help = newMenu(QStringLiteral("&Help"), "MenuHelp");
    const char *docs[] = {"View Quick Setup Guide", "View Readme", "View F.A.Q."};
    // The tag picks the caption, the action's name and, in MenuHelpViewQuickSetupGuideClick, the
    // document. The three lists must keep the same order: 0 setup guide, 1 readme, 2 questions.
    for (int tag = 0; tag < 3; ++tag)
        AddCommand(help, tag == 0 ? "MenuHelpViewQuickSetupGuide" : tag == 1 ? "MenuHelpViewReadme" : "MenuHelpViewFAQ",
                   QString::fromLatin1(docs[tag]), [tag] { MenuHelpViewQuickSetupGuideClick(tag); });
    help->addSeparator()->setStatusTip(QStringLiteral("Web"));
    // The program has no web page of its own yet: its item opens the readme shipped with it.
    AddCommand(help, "MenuVisitZorvaneHomepage", QStringLiteral("Visit Zorvane Homepage"),
               [] { MenuHelpViewQuickSetupGuideClick(1); });
    // Every web link opens the address it keeps as its hint.
    const auto addLinks = [this](QMenu *menu, const auto &links) {
        for (const WebLink &link : links) {
            // No function is passed to AddCommand because the handler needs the action itself,
            // which exists only once AddCommand has returned. It is connected on the next line.
            QAction *action = AddCommand(menu, link.name, QString::fromLatin1(link.caption), {}, QString::fromLatin1(link.address));
            connect(action, &QAction::triggered, this, [action] { OpenInShell(action); });
        }
    };
    // The links parameter is generic so that each array arrives with its own length, which the
    // loop in addLinks needs. Both lambdas hold references or pointers to locals of this method
    // and are used only while it runs.
    const auto addLinksMenu = [help, &addLinks](const QString &title, const char *name, const auto &links) {
        auto *menu = new TBcBarPopupMenu(title, help);
        menu->setObjectName(QString::fromLatin1(name));
        // addMenu returns the sub-menu's own action, which Qt leaves unnamed. It gets the menu's
        // name so that the entry in the parent menu can be found by it too.
        help->addMenu(menu)->setObjectName(menu->objectName());
        addLinks(menu, links);
    };
    addLinksMenu(QStringLiteral("Emulators Homepages"), "MenuHelpEmulatorsHomepages", EmulatorLinks);
    addLinks(help, DocsLinks);
    addLinksMenu(QStringLiteral("Arcade Resources"), "MenuHelpArcadeResources", ResourceLinks);
    addLinksMenu(QStringLiteral("Arcade Controllers"), "MenuHelpArcadeControllers", ControllerLinks);
    help->addSeparator();
    AddCommand(help, "MenuAbout", QStringLiteral("About"), [this] { MenuAboutClick(); });

    // Added after the rest of the Arcade menu so that it comes last. insertSeparator then puts the
    // dividing line directly above it.
    QAction *exit = AddCommand(arcade, "MenuExit", QStringLiteral("Exit"), [this] { close(); });
    arcade->insertSeparator(exit);

    // Has no title because it is opened as a pop-up and is not put in the menu bar.
    PopupMenuGamesList = new TBcBarPopupMenu(QString(), this);
    PopupMenuGamesList->setObjectName(QStringLiteral("PopupMenuGamesList"));
    AddCommand(PopupMenuGamesList, "PopupPlayGame", QStringLiteral("Run Game"), {});
    AddCommand(PopupMenuGamesList, "PopupPlayGameExtraParametersMAME", QStringLiteral("Run Game (Extra)"), {},
               QStringLiteral("Input/SaveState/MemCard/RecVideo"));
    // This call and the two set-up calls at the end of the method need PopupMenuGamesList to be
    // assigned already. Its place among the AddCommand calls matters too, since entries appear in
    // the order they are added.
    SetupCustomParametersMenu(this);
    PopupMenuGamesList->addSeparator()->setStatusTip(QStringLiteral("Game info"));
    QAction *details = AddCommand(PopupMenuGamesList, "PopupGameDetails", QStringLiteral("Game Details"), {});
    details->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_I));
    AddCommand(PopupMenuGamesList, "PopupAutomaticGameInformation", QStringLiteral("Automatic Game Information"), {})
        ->setCheckable(true);
    PopupMenuGamesList->addSeparator()->setStatusTip(QStringLiteral("Games Files"));
    AddCommand(PopupMenuGamesList, "PopupScanGames", QStringLiteral("Scan Games (Audit ROMs)"), {});
    AddCommand(PopupMenuGamesList, "PopupSelectScanGamesMode", QStringLiteral("Select Scan Mode"),
               [this] { PopupSelectScanGamesModeClick(); });
    // The hint is the profile title as it stands while the menu is built; a title changed later
    // does not reach this entry by itself.
    AddCommand(PopupMenuGamesList, "PopupEnableFavorites", QStringLiteral("Favorites"), {}, State.FavoritesProfileTitle);
    SetupAuditCommands();
    SetupGameFileCommands(*this);
}

// Brings the check marks in line with the current values after these were changed by something
// other than the items. Either item may still be null, so it can be called before CreateMainMenu.
// Since setChecked does not emit triggered, no command runs.
void TFormMain::UpdateMainMenuState()
{
    if (MenuEnableNightMode)
        MenuEnableNightMode->setChecked(NightModeEnabled != 0);
    if (MenuUseAlternateFrontendIcons)
        MenuUseAlternateFrontendIcons->setChecked(State.Settings.Main.UseAlternateFrontendIcons != 0);
}

// The flags and paths are read again whatever the user did in the dialog, because its outcome is
// not looked at. During startup the window is not activated, so it does not come forward before
// startup is over.
void TFormMain::MenuArcadeEmulatorSetupClick()
{
    RunArcadeEmulatorsSetup();
    UpdateAlterMameFlags();
    ReadAllArcadeSystemPaths(State.Registry);
    if (!StartupInProgress)
        activateWindow();
}

void TFormMain::MenuRestoreMainScreenDefaultScreenSizePositionClick()
{
    // A maximized or minimized window is left alone; the default size is meant for a window in its
    // normal state.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        return;
    if (UltraHD4KMode)
        resize(2300, 1200);
    else
        resize(1130, 570);
    CenterFormOnScreen(this);
    // The screenshots area takes its default width once the splitter has the new size.
    const int panelWidth = UltraHD4KMode ? 700 : 415;
    // A zero timer runs the lambda on the next pass of the event loop, after the resize has
    // reached the splitter. With the window as context it is not run if the window is gone by
    // then.
    QTimer::singleShot(0, this, [this, panelWidth] {
        const int index = SplitterMain ? SplitterMain->indexOf(PanelImages) : -1;
        QList<int> sizes = SplitterMain ? SplitterMain->sizes() : QList<int>();
        // An index of -1 means there is no splitter or the panel is not in it, and 0 means there
        // is no neighbour on its left to take or give the width.
        if (index <= 0 || index >= sizes.size())
            return;
        // The neighbour takes up the difference, so the total stays the same. With widths of 600
        // and 500 and a default of 415, the neighbour becomes 600 + 85 = 685 and the panel 415,
        // still 1100 together. This line must come first, as it needs the panel's old width.
        sizes[index - 1] += sizes[index] - panelWidth;
        sizes[index] = panelWidth;
        SplitterMain->setSizes(sizes);
    });
}

void TFormMain::MenuHelpViewQuickSetupGuideClick(int tag)
{
    static const char *const names[] = {"zv-quick-setup-quide.txt", "zv-readme.txt", "zv-faq.txt"};
    // Keeps the index inside the array of three names; another tag opens nothing.
    if (tag < 0 || tag > 2)
        return;
    OpenProgramDocument(nullptr, ProgramFolder + QStringLiteral("docs/") + QString::fromLatin1(names[tag]));
}

void TFormMain::MenuAboutClick()
{
    TFormAbout about(this);
    CenterFormOnScreen(&about);
    about.exec();
}

// The returned function holds a pointer to the window, so it must not be called after the window
// is destroyed.
std::function<void()> TFormMain::CreateArcadeGamesListCommand()
{
    return [this] { MenuCreateArcadeGamesListClick(); };
}

// Collects the facts about the systems afresh for each opening, so the dialog reflects the
// registry as it is now. The leading :: is needed: without it the name would mean this method,
// which hides the free function.
int TFormMain::RunSelectSystemDialog(int purpose, int opener)
{
    const SelectSystemFacts facts = CollectSelectSystemFacts(State.Registry);
    return ::RunSelectSystemDialog(purpose, opener, facts, State.Settings.Main, ScanParking, this);
}

// Writes the current scan mode into the menu item's hint. It has to be called after each change of
// ScanGamesMode, since nothing here watches the setting; a missing action is skipped.
void TFormMain::SetScanModeHint()
{
    if (QAction *action = ActionByName("PopupSelectScanGamesMode"))
        SetMenuItemHint(action, ScanModeHint(State.Settings.Main.ScanGamesMode));
}

void TFormMain::PopupSelectScanGamesModeClick()
{
    // The hint is rewritten only when the dialog reports a change with true.
    if (RunScanGamesModeDialog(State.Settings.Main, this))
        SetScanModeHint();
}

// Asks which systems to create lists for, runs the creation to its end, and then puts back the
// scan settings that were parked for it.
void TFormMain::MenuCreateArcadeGamesListClick()
{
    if (IsBusy())
        return;   // a list is being created or scanned
    const int chosen = RunSelectSystemDialog(SelectSystemCreateGamesLists);
    if (chosen == -1)
        return;
    // A number below ArcadeSystemCount is one system. A larger one is a code for several, and its
    // decimal digits travel as text: a result of 1234 above that limit becomes "1234" with
    // SeveralArcadeSystems as the system.
    if (chosen < ArcadeSystemCount)
        CreateArcadeGamesListFor(chosen, QString());
    else
        CreateArcadeGamesListFor(SeveralArcadeSystems, QString::number(chosen));
    // Done after the creation has returned, because the scans started by its hooks run inside it
    // and use the settings in force. The hint follows, since the restored scan mode may differ
    // from the one it names.
    RestoreParkedScanSettings(State.Settings.Main, ScanParking);
    SetScanModeHint();
}

// Fills a context with functions that act on this window and passes it to CreateArcadeGamesList,
// whose result is returned. The creation code thus reaches the status window, the games list and
// the scanner only through the hooks.
bool TFormMain::CreateArcadeGamesListFor(int system, const QString &digits)
{
    GamesListCreationContext context{State.Registry, Runner, {}, 0, 0};
    // A reference into the context, not a copy: what is assigned below is what
    // CreateArcadeGamesList receives. Lambdas that capture it stay valid because the context lives
    // until this method returns.
    GamesListCreationHooks &hooks = context.Hooks;
    hooks.ShowStatusWindow = [] { ShowStatusWithTimer(); };
    hooks.CloseStatusWindow = [this] {
        // During startup the status window is left open, as startup goes on using it. Otherwise
        // its timer is stopped before it is closed.
        if (FormStatus && !StartupInProgress) {
            FormStatus->StopStatusTimer(true);
            FormStatus->CloseStatus();
        }
    };
    hooks.StatusWindowVisible = [] { return FormStatus && FormStatus->isVisible(); };
    hooks.StatusType = [](const QString &text) { SetStatusType(text, false); };
    hooks.StatusMessage = [](const QString &text) { SetStatusMessage(text, true); };
    hooks.StatusProgress = SetStatusProgressCount;
    hooks.ShowBusyBox = [](const QString &title, const QString &text) { ShowBusyBox(title, text, false); };
    hooks.CloseBusyBox = [] { CloseBusyBox(); };
    hooks.StartupInProgress = [this] { return StartupInProgress; };
    hooks.SoftwareListCreationMode = [this] { return State.Settings.Main.CreateMAMESoftwareListGames; };
    hooks.AddDeviceSetsWithNoRoms = [this] { return State.Settings.Main.AddMAMEDeviceSetsWithNoROMs != 0; };
    hooks.RefreshGamesList = [this](bool reload) { RefreshGamesList(reload); };
    hooks.FocusGamesList = [this] { FocusGamesList(); };
    // An empty list name scans the system's own games; the next hook scans named software lists
    // one after another, with one call for each.
    hooks.ScanGames = [this](int s) { ScanGamesAfterListCreation(s, QString()); };
    hooks.ScanSoftwareListGames = [this](int s, const QStringList &lists) {
        for (const QString &list : lists)
            ScanGamesAfterListCreation(s, list);
    };
    hooks.ResetImagePanels = [this] { ResetImagePanels(); };
    hooks.FillCPUFilterList = [this] {
        if (GameFiltersUi)
            GameFiltersUi->FillCPUFilterList();
    };
    // Other systems have a context of their own. It borrows the status functions from the hooks
    // above, so those must be assigned before this hook is called.
    hooks.CreateOtherArcadeGamesList = [this, &hooks](int other) {
        OtherArcadeListContext lists{State.Registry, &Runner, {}, hooks.ShowStatusWindow, hooks.StatusType, {},
                                     AskListCreationQuestion};
        lists.Progress.Message = hooks.StatusMessage;
        // Limits updates to one in 50 ms. The timer starts out invalid, so the first report is
        // shown; with reports at 0, 20, 49 and 60 ms, the ones at 0 and 60 are passed on. The
        // lambda is mutable because it restarts the timer it holds.
        lists.Progress.Progress = [&hooks, timer = QElapsedTimer()](qint64 done, qint64 total) mutable {
            if (timer.isValid() && timer.elapsed() < 50)
                return;
            timer.start();
            hooks.StatusProgress(done, total);
            // Lets the status window repaint during the long run while keeping clicks and keys
            // from starting other commands in the middle of it.
            ProcessEventsDroppingInput();
        };
        return CreateOtherArcadeGamesList(lists, other);
    };
    // Adds the software list functions to the same hooks, so it has to come before the creation
    // starts.
    AddSoftwareListHooks(hooks);
    return CreateArcadeGamesList(context, system, digits);
}

// Focuses whichever view the stack shows at present. It does nothing during startup or before the
// stack has a page, so callers need not check.
void TFormMain::FocusGamesList()
{
    if (!StartupInProgress && GamesListStack && GamesListStack->currentWidget())
        GamesListStack->currentWidget()->setFocus();
}

QString TFormMain::ManualsFolderPath() const
{
    // The manuals folder is kept with MAME's image folders; a relative name is taken from MAME's
    // own folder.
    const QString name = IniFile(GetArcadeImageFoldersIniFile())
                             .ReadString(QStringLiteral("MAME"), QStringLiteral("manuals_directory"), QStringLiteral("manuals"));
    // An empty name gives an empty path and is not resolved, so it cannot turn into the emulator's
    // own folder.
    if (name.isEmpty())
        return QString();
    return ResolveEmulatorPath(State.Registry, name, ArcadeSystemMame, -1, 0);
}

// Acts only on an arcade game of a MAME-like system; for others it returns without a message. It
// first finds out whether PDF files have an application, and looks for the manual only if they do.
void TFormMain::ViewGameManualPdf()
{
    const TEasyGameInfo *game = SelectedGameItem();
    if (!game || game->GameKind != 0 || !IsMameLikeArcadeSystem(game->ArcadeSystem))
        return;
    // There are three outcomes: no value when the desktop did not answer in time, a value with an
    // empty Program when nothing is associated, and otherwise a viewer.
    const std::optional<AssociatedAppAnswer> viewer = AssociatedApps->Wait(QStringLiteral("manual.pdf"));
    if (!viewer) {
        // The message is put together in pieces: PrepareMessageBox starts it, each
        // AddMessageBoxText adds a run of text with its own colour or font, and ShowMessageBox
        // displays the result.
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("Associated Application   "), ThemePalette[1], 1, QStringLiteral("Trebuchet MS"));
        AddMessageBoxText(QStringLiteral("no answer\r\n"), ThemePalette[2], 1, QStringLiteral("Trebuchet MS"));
        AddMessageBoxText(QStringLiteral("\r\n    The desktop gave no answer in time about the application for the file extension"));
        AddMessageBoxText(QStringLiteral(" .pdf "), ThemePalette[3]);
        // The limit is kept in milliseconds and divided as whole numbers, so 5000 is shown as 5
        // and 2500 as 2.
        AddMessageBoxText(QStringLiteral("(xdg-mime was stopped after %1 seconds).\r\n\r\n    Try again to ask the desktop again.")
                              .arg(AssociatedApplicationTimeLimitMs / 1000));
        ShowMessageBox(QStringLiteral("Error: View Game Manual in PDF"), game->Title, -1, MessageIconError, 0, 2);
    } else if (viewer->Program.isEmpty()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("Associated Application   "), ThemePalette[1], 1, QStringLiteral("Trebuchet MS"));
        AddMessageBoxText(QStringLiteral("error\r\n"), ThemePalette[2], 1, QStringLiteral("Trebuchet MS"));
        AddMessageBoxText(QStringLiteral("\r\nFile extension"));
        AddMessageBoxText(QStringLiteral(".pdf"), ThemePalette[3]);
        AddMessageBoxText(QStringLiteral(" is not associated with any application!\r\n\r\n    Please associate PDF files "
                                         "in the desktop's settings with the application of your choice."));
        ShowMessageBox(QStringLiteral("Error: View Game Manual in PDF"), game->Title, -1, MessageIconError, 0, 2);
    } else {
        // The parent's name and the software list go along with the set name, as a manual may be
        // filed under them. An empty result opens nothing and shows no message here.
        const QString manual = LocateGameManual(ManualsFolderPath(), game->SetName, game->CloneOf, game->SoftwareList);
        if (!manual.isEmpty())
            OpenInShell(manual);
    }
    // Reached after a message as well as after the manual was opened, so the keyboard returns to
    // the games list in each case.
    FocusGamesList();
}
