#pragma once

#include "core/ProcessRunner.h"
#include "appearance/NightModeSwitch.h"
#include "arcade/GamesListPopupRules.h"
#include "catalogue/GamesListColumns.h"
#include "catalogue/GamesListSelection.h"
#include "catalogue/GamesListSorting.h"
#include "mainwindow/MainWindowState.h"
#include "ui/gamefiles/uArcadeSelectSystem.h"
#include "ui/mameopts/MameOptionEditors.h"

#include <QHash>
#include <QMainWindow>

#include <memory>

struct CutGamesList;
struct EmulatorQuestion;
class AssociatedAppLookup;
struct AssociatedAppAnswer;
class GamesDetailsView;
class GamesIconsView;
class GamesListModel;
class QAbstractItemView;
class QLabel;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class TMainFilters;
class TMainIcons;
class TMainDocuments;
class TMainImages;
class TMainMediaTools;
class TMachinesSidePanel;
struct GamesListCreationHooks;
struct SoftwareListRun;
struct CustomizeIcons;
struct IconsManagerHost;
class TFormNightMode;
class TFormPreferences;
class TMainToolBar;
class TMainWebPanel;
struct GamesListData;
struct GamesListLoadOptions;
struct GamesListPreload;
enum class PlayedResetMode;
struct TEasyGameInfo;
struct ScanGamesResult;

#include <atomic>
#include <functional>
#include <vector>

class QAction;
class QDialog;
class QMenu;
class QMenuBar;

// The main window. For now the frame: its title, the end of the start-up, the games list, and the
// process runner with the window's part in a game run (minimised while the game runs, then restored).
class TFormMain : public QMainWindow, public ProcessWindowHooks {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    // True from creation until the window is first activated: jobs leave the status window's
    // timer running meanwhile.
    bool StartupInProgress = true;
    // Every external program runs through this runner; its RunningGame flag marks a game run.
    ProcessRunner Runner;

    // Shows the window; its first activation closes the status window.
    void ShowMainWindow();

    void MinimizeWindow() override;
    void RestoreWindow() override;
    void BringToFrontAndFocus() override;

    // Reads every games list in the program folder into the games list; problems found in the
    // list files are told in one message box.
    void LoadGamesList();
    // A later start reads the games lists on threads of their own as soon as the main settings are
    // read, while the start-up goes on; LoadGamesList takes that read when the settings it uses
    // are still the same.
    void StartGamesListPreload();
    GamesListLoadOptions CurrentLoadOptions() const;   // what a load now reads the lists with
    // Offers to create again the arcade lists a load found cut short; nothing is rewritten
    // without the Yes.
    void OfferCutGamesLists(const std::vector<CutGamesList> &cut);
    void CreateCutGamesListsAgain(const QList<int> &systems);

    // The loaded games and their view.
    std::shared_ptr<GamesListData> Games;
    GamesListModel *GamesModel = nullptr;
    GamesDetailsView *GamesListView = nullptr;

    // The frame (uMain.cpp): tool bar on top; beneath it the side panel (filters tree, systems),
    // the games area (the stacked list views over the games status bar) and the images panel.
    QWidget *PanelToolBar = nullptr;
    QWidget *PanelSide = nullptr;
    QWidget *PanelGamesArea = nullptr;
    QStackedWidget *GamesListStack = nullptr;
    QWidget *StatusBarPanel = nullptr;
    QWidget *PanelImages = nullptr;
    QSplitter *SplitterMain = nullptr;           // its bars are the program's own splitter bars
    // The menu or pop-up command of that object name (nullptr when there is none).
    QAction *ActionByName(const char *name) const;

    // Reloading and filtering (uMain.cpp): the one way the list is loaded again and/or filtered
    // again; a request during a pass runs once it ends.
    GamesListRefresher Refresher;
    void RefreshGamesList(bool reloadList);

    // Games list views, sorting and selection (uMainGamesList*.cpp).
    void SetupGamesListViews();                  // at creation
    void ShowVisibleGames(std::vector<int> visible);   // sorts and shows these items, finds the game again
    int SelectedItemIndex() const;               // index into Games->Items, -1 for none
    const TEasyGameInfo *SelectedGameItem() const;
    void SelectedGameChanged(bool scroll = false);   // refreshes everything that shows the current game
    GamesIconsView *GamesIconsListView = nullptr;    // Small Icons, Large Icons, Tiles, Thumbnails
    GamesListSortState GamesSort;
    ColumnsProfile GamesColumns;                 // positions, widths and visibility of the columns
    int FocusedGameItem = -1;                    // the game the panels show, -1 for none
    QLabel *StatusBar_GamesGameName = nullptr;
    // A job's progress in the window itself, while the status window has nowhere to stand.
    QLabel *StatusBar_JobText = nullptr;
    QProgressBar *StatusBar_JobProgress = nullptr;
    int ViewMode() const { return State.Settings.Main.ViewMode; }
    QAbstractItemView *CurrentGamesView() const;
    bool UserIsTyping() const;                   // the focus is in a text box (the search bar)
    void ButtonViewModeDetailsClick(int mode);   // a view mode chosen from its menu
    void SetViewMode();                          // applies the current mode to the views
    void SetListCellSizes();
    void PopupIconSizeStandardClick(int tag);
    void PopupTilesViewCellSizeStandardClick(int tag);
    void GamesListViewColumnClick(int column, bool ctrlHeld);
    void SortGamesList();                        // sorts the shown games again, keeps the current one
    void ApplyListPreferences();                 // the main INI's list preferences onto the model and menus
    void LoadColumnsProfile();                   // columns_profile.ini onto the details view
    void ReadColumnsFromHeader();                // the header's layout into GamesColumns
    bool SaveGamesListColumnsProfile();          // at closing; true when nothing failed
    void SelectGameItem(int itemIndex);          // -1 or a hidden game: the first shown game
    void ScrollItemIntoView(int itemIndex);      // to the middle of the current view
    bool RestoreGameSelection(bool find);
    void UpdateGamesStatusBar(bool force = false);
    void SelectRandomGame();
    void StoreStartupGameFromSelection();
    void ClearStartupGame();
    void SelectStartupGame();

    // Game filters, tool bar and search bar (uMainFilters*.cpp).
    void SetupGameFilters();                     // at creation
    std::vector<int> FilterGames();              // the items that pass every filter, in list order
    TMainFilters *GameFiltersUi = nullptr;       // tool bar filter buttons, search bar, filter windows

    // Running games (uMainRunGame*.cpp).
    void SetupRunGameCommands();                 // at creation
    void RunSelectedGame(int alternativeBuild = -1, bool askExtraParameters = false);
    // forceMame: a console game runs with MAME whatever "Enable AutoRun ... With MAME" says.
    void RunSelectedGameWith(int alternativeBuild, bool askExtraParameters, bool forceMame);
    std::vector<int> SelectedItemIndexes() const;   // the selected items in selection order
    // The selected game the keyboard focus is on (a click with Ctrl or Shift moves it), else
    // the selected game: the one a run starts when several are selected.
    int FocusedSelectedItemIndex() const;
    const TEasyGameInfo *FocusedSelectedGameItem() const;   // its item; the status bar names it
    GamesListPopupState BuildRunGamePopupState() const;
    // The cartridge slots the system's MAME-like emulator gives a machine: from the machine list
    // the games list was made from, else from its -listmedia output (asked once per executable);
    // -1 when neither tells.
    int MameCartridgeSlots(int system, const QString &machine);
    void UpdateGamesListPopup();                 // the pop-up's entries for the selected game
    GamesListPopupState LastGamesListPopup;      // as the last rebuild left them (Shift + double click)
    bool LastGamesListPopupBuilt = false;

    // Game pictures (uMainImages.cpp): the images panel, its tool bar and menus.
    TMainImages *Images = nullptr;
    void SetupImagePanels();                     // at creation
    void ShowGameImages();                       // loads the selected game's pictures
    void SelectedGameImages();                   // the image step of a selection change
    void RefreshGameImages(bool keepLayout = true);
    void ResetImagePanels();                     // the next load reads every picture again
    void StopVideoPreview(bool force);           // ends a running video preview (force: always)

    // Thumbnails, video preview and the image settings windows (uMainMediaTools.cpp).
    TMainMediaTools *MediaTools = nullptr;

    // The game documents and the web panel of the screenshots area (uMainDocuments.cpp,
    // uMainWebPanel.cpp), and the tool bar's own commands and editor (uMainToolBar.cpp).
    TMainDocuments *Documents = nullptr;
    TMainWebPanel *WebPanel = nullptr;
    TMainToolBar *ToolBarUi = nullptr;
    void SetupScreenshotsAreaPanels();           // at creation, after the image panels
    void SetupToolBarCommands();                 // at creation, last
    void StartUpScreenshotsAreaPanels();         // first activation, after the images
    void CloseScreenshotsAreaPanels();           // at closing, before the settings are saved
    void SelectedGameScreenshotsArea();          // the pictures, documents or web page of a selection change

    // MAME's option editors (uMainOptionEditors.cpp).
    void SetupOptionEditorCommands();            // at creation, after the run commands
    MameEditorContext OptionEditorContext();     // the registry, the settings and the selected game
    void OpenCustomOptions(const QString &stem, bool driver, bool remove);
    // Console, computer and handheld systems (uMainConsole.cpp).
    void SetupConsoleCommands();                 // at creation
    void LoadConsoleSettings();                  // at the first showing
    void SaveConsoleSettingsAtClose(QStringList &failed);
    void RunConsoleComputerGame();               // the selected console game in its system's emulator
    // The desktop's application for each kind of game file ("Play with Associated Application"),
    // asked away from the window thread.
    AssociatedAppLookup *AssociatedApps = nullptr;
    // Several selected floppy disks of one game: the user orders them; false stops the launch.
    bool LoadMultiFloppyGame(const TEasyGameInfo &focused, QStringList &disks);
    void ShowConsoleGamesEditor();               // "Games Editor": titles, years, makers, players
    void MenuCustomSystemsEditorClick();         // "Systems Editor": MAME software lists per system
    // The window icon (a picture of the menu list) and, at night, the pop-ups of a console tool window.
    void SetConsoleToolWindowLooks(QDialog *window, int menuImage);
    void UpdateCustomSystemPopup(QMenu *menu);
    // "Play with Associated Application" as the desktop answered for the game's kind of file.
    void ShowAssociatedApplication(QAction *associated, int system, const AssociatedAppAnswer &answer);
    void UpdateSelectedConsoleCommands();
    void MenuCustomEmulatorsSetupClick();
    void MenuCustomSystemsFoldersSettingsClick(int system = -1);
    void MenuCreateCustomGamesListClick();
    void ButtonCustomSelectDefaultEmulatorsClick();
    void MenuCustomPlayReadUsageRulesClick(int system);
    bool CreateConsoleGamesLists(const QList<int> &systems, bool batch, bool showNoFilesMessage);
    void CreateConsoleGamesListsFirstRun();
    bool CreateCustomGamesListNew = true;        // "Create a New List" of the system selector
    int SelectDefaultEmulatorSmallIcons = 0;

    // MAME and HBMAME software lists, their customisers and the machines side panel
    // (uMainSoftLists.cpp).
    void SetupSoftwareListCommands();            // at creation, after the filters
    void AddSoftwareListHooks(GamesListCreationHooks &hooks);
    SoftwareListRun NewSoftwareListRun(int system);
    void ScanSoftwareListGames(int system, const QStringList &lists);   // empty: every list not excluded
    void MenuCreateMAMESoftwareListGamesClick(int tag);                 // tag 50: HBMAME
    void MenuCustomizeMAMESoftwareListClick();
    void MenuCustomizeMAMEMachinesListClick();
    void ShowSoftwareListHelp();                 // the "?" of the software-list modes
    CustomizeIcons CustomizerIcons() const;      // the customisers' pictures from the main icons
    // The machines panel's status bar: the focused machine's driver status and name.
    void UpdateMachinesStatusBar(bool force = false);
    bool SoftwareListCustomizeBigger = false;    // "Use Bigger Icon and Font Sizes" last chosen
    void SetupMachinesSidePanel();
    void UpdateMachinesSidePanel();              // shows or hides the panel by the filter setting
    void ReloadMachinesSidePanel();              // after the games list was loaded
    bool MachinesPanelShown() const;
    QString SidePanelMachineName() const;        // the chosen machine while the panel shows
    bool FavoritesEnabled() const;
    void SwitchSoftwareListColumns(bool on);     // the software-list mode's columns on or off
    void CloseMachinesSidePanel();               // at closing: its layout kept, the normal columns back
    TMachinesSidePanel *MachinesPanel = nullptr;
    QSplitter *SplitterMachines = nullptr;

    // Icons (uMainIcons.cpp): the interface icon lists, the standard lists and the game icons.
    TMainIcons *Icons = nullptr;
    void SetupIcons();                           // at creation
    void LoadInterfaceIcons();                   // at the first showing, before the list loads
    void GameIconsStartUp();                     // game icons on at the last exit: on again
    void UpdateGamesStatusBarIcons();
    void ApplyMenuIcons();                       // menu commands take their icons of the menu list
    IconsManagerHost MakeIconsManagerHost();     // what the icons manager reads and runs through

    // Night Mode and light mode of the main window (uMainTheme*.cpp).
    void SetupMainWindowTheme();                 // at creation

    // Smaller pieces (uMainReachable.cpp): the message box's hooks, the games total, resetting
    // the selected games' play records.
    void SetupReachablePieces();                 // at creation
    QLabel *StatusBar_GamesTotal = nullptr;
    void ShowGamesTotal();                       // "N Games" for the shown games
    void ResetPlayedGamesInfo(PlayedResetMode mode);
    void AddColumnsPopupItems(QMenu *menu);      // the header pop-up's editor and font entries
    void PopupCustomizeColumnsClick();           // "Customize Columns"
    void CustomizeColumnsHeaderFont(bool forNightProfile);
    void SetDefaultHeaderFont(bool forNightProfile);
    void ApplyHeaderFontChange(bool forNightProfile);
    QMenu *PopupSelectSet = nullptr;             // "Select Set", rebuilt as the pop-up opens
    void UpdateSelectSetMenu();
    void SelectSetItemClick(const QString &setName, int imageIndex);
    void MenuBoundToGamesPanelClick(bool bound);   // the tool bar inside the games area or above it
    ThemeSettings Theme;                         // the night and light colour sets (read at start, saved at the end)
    MainWindowColors ThemeColors;                // the colours the window shows now; views draw their bars from them
    void ApplyNightMode(bool refresh);           // restyles the window and its companions for NightModeEnabled
    void MenuEnableNightModeClick();             // "Night Mode" was toggled
    // Every switch between Night Mode and light mode: the flag, the menu item, the colours, the
    // games-list fonts and the open windows (not while starting: only the flag then).
    void SwitchNightMode(bool on);
    void RestyleOpenWindows();                   // open windows styled for a mode take the current one
    void ApplyMainWindowColors(const MainWindowColors &colors, bool full);
    void ApplyThemeToFilterForms(bool refresh);
    void UpdateMenuFontSizes();                  // the menus take the base font size
    void Menu4KModeDisableClick();
    void Menu4KModeReadMeClick();

    // Favorites and the special list (uMainFavorites.cpp, uFavoritesManager.cpp), the last played
    // games (uMainLastPlayed.cpp) and browsing with an arcade controller (uMainControllerKeys.cpp).
    void SetupFavoritesCommands();               // at creation
    QString ActiveFavoritesFile() const;         // the active profile's path
    void ReadActiveFavoritesTitle();             // the title of the profile the main INI names
    bool AddToFavorites(bool profile);           // profile: the active profile, else the special list
    bool RemoveFromFavorites(bool profile);
    void PopupFavoritesManagerClick();
    void ConvertFavoritesProfilesClick();
    void SetupLastPlayedCommands();              // at creation
    void ButtonGamesMRUClick();
    void SetupControllerKeys();                  // at creation
    bool HandleControllerKey(int key, Qt::KeyboardModifiers modifiers);   // true when the key was a command
    void SelectParentGame();
    void MenuArcadeControllersLayoutClick();

    // Preferences, the Night Mode editor, the games-list fonts and the large-screen layouts
    // (uMainPreferences.cpp).
    void SetupPreferencesCommands();             // at creation, after the main menu
    void MenuPreferencesClick(int tag = 0);      // tag 2: at the icon set folder
    void GameIconsFolderChanged();               // saved, and the list icons follow it
    void MenuCustomizeNightModeColorsClick();
    void MenuCustomizeGamesListAppearanceClick();
    void MenuFontSettingsClick();
    void ApplyGameFonts();                       // the current mode's list fonts onto the views
    void LayoutWindows4K();                      // the large-screen arrangement after a mode switch
    TFormPreferences *PreferencesForm();         // made when first wanted
    TFormNightMode *NightModeForm();             // made when first wanted
    TFormPreferences *FormPreferences = nullptr;   // null until first wanted
    TFormNightMode *FormNightMode = nullptr;       // null until first wanted
    QString ManualsFolderSetting;                // the manuals folder as the preferences show it

    // Life cycle, first run and main menu (uMainLifecycle.cpp, uMainMenus.cpp).
    MainWindowState State;
    bool QuitWithoutSaving = false;   // the first-run guide was cancelled: nothing is saved
    bool EndRequested = false;        // a termination signal came: no new work starts
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormCloseQuery();
    void QuitFromFirstRunGuide();
    // A close asked for while the window cannot take it yet (a box, a dialog or a wait open over
    // it, the start-up still running): made once nothing holds it.
    void CloseWhenFree();
    // Called once the close has saved the settings and the window has gone: the program's start
    // ends its event loop here, so that nothing still due opens a box over no window.
    std::function<void()> ProgramEnd;
    void InitializeEmulatorVariables();
    void RunArcadeEmulatorsSetup();
    void UpdateAlterMameFlags();                 // whether AlterMAME 1 and 2 are MAME builds
    // An emulator's answer that came after its need gave up on it (the versions and MAME's folders
    // are read again with it), and the one word on an emulator that gave no answer at all, or that
    // was not started for a reason of the program's own.
    void SetupEmulatorAnswerNotices();
    void TakeLateEmulatorAnswer(const EmulatorQuestion &question);
    void TellEmulatorGaveNoAnswer(const EmulatorQuestion &question);
    void TellEmulatorNotStarted(const QString &program);
    // A file not written because a link on its way does not count is told once, when the
    // window is free.
    void SetupRefusedLinkNotices();
    void TellRefusedLinkWrites();
    std::atomic<bool> refusedLinkNoticePending_{false};
    bool HoldNoticeUntilFree(const std::function<void()> &again);
    bool CreateArcadeGamesListFirstRun(int system);   // true when the list was created
    void CreateMainMenu();
    void UpdateMainMenuState();
    QMenuBar *MainMenu = nullptr;
    QMenu *PopupMenuGamesList = nullptr;
    QAction *MenuCreateArcadeGamesList = nullptr;
    QAction *MenuEnableNightMode = nullptr;
    QAction *MenuUseAlternateFrontendIcons = nullptr;
    void MenuArcadeEmulatorSetupClick();
    void MenuRestoreMainScreenDefaultScreenSizePositionClick();
    static void MenuHelpViewQuickSetupGuideClick(int tag);
    void MenuAboutClick();
    std::function<void()> CreateArcadeGamesListCommand();
    bool CreateArcadeGamesListFor(int system, const QString &digits);
    QAction *AddCommand(QMenu *menu, const char *name, const QString &caption, std::function<void()> run,
                        const QString &hint = QString());
    // The arcade-system chooser for a task (SelectSystemPurpose); its choices go into the
    // settings, scan settings chosen "For This Task Only" into ScanParking until the task ends.
    ScanTaskParking ScanParking;
    int RunSelectSystemDialog(int purpose, int opener = -1);
    void SetScanModeHint();   // "Select Scan Mode" shows the current scan mode
    void PopupSelectScanGamesModeClick();
    bool ScanModeChosenThisStart = false;   // the first-run list creation asks once
    void MenuCreateArcadeGamesListClick();
    // The ROM audit: scans, scan results, samples and the details sheet (uMainAudit.cpp).
    void SetupAuditCommands();
    // items: the games of a single or selected-games scan, else the focused and selected ones.
    ScanGamesResult ScanGames(int kind, int system, const QString &softwareList = QString(), bool byListGenerator = false,
                              const std::vector<int> *items = nullptr);
    bool ScanGamesAfterListCreation(int system, const QString &softwareList);   // true when games changed
    void ScanGamesAfterFirstRun();
    // Shows (on) or takes away (off) a job's progress in the status bar of the window, in place
    // of the status window.
    void ShowJobProgressInWindow(bool on);
    void PopupScanAllGamesClick(int tag);
    // Audits these games of one list again (after their files were deleted or moved), as the
    // "Selected Games" scan does, and shows what changed.
    void ReauditGames(int system, const QString &softwareList, const std::vector<int> &items);
    void PopupScanResultsAllGamesClick();
    void PopupScanResultsSelectedGameClick();
    void MenuScanMAMEAudioSamplesClick();
    void ShowGameDetailsSheet();
    std::vector<int> FirstRunCreatedSystems;   // lists made by the first start, audited once loaded
    // Opens the selected MAME or HBMAME game's PDF manual with the desktop's PDF viewer.
    void ViewGameManualPdf();
    QString ManualsFolderPath() const;
    void FocusGamesList();    // not while starting up
    // The window's saved place and size are applied once the settings are read, and kept in the
    // settings when it closes.
    void ApplySavedWindowGeometry();
    void StoreWindowGeometry();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::shared_ptr<GamesListPreload> preload_;   // the read StartGamesListPreload started
    std::unique_ptr<MainWindowTheme> themeWindow_;   // the switch's view of this window
    void BuildFrame();
    void FirstActivation();
    void GamesSelectionChanged();
    void ApplySavedListSettings();
    void SetupViewModeMenus();
    void SetupListPreferenceMenus();             // the games-list preference items (uMainListPreferences.cpp)
    void SyncListPreferenceMenus();
    void SetupGamesListColumns();
    void ApplyColumnsToHeader();
    void KeepTitleColumnFirst();
    bool listSettingsApplied_ = false;
    bool startupGameTried_ = false;
    bool closed_ = false;
    bool closing_ = false;        // the close is saving (its own boxes may be open)
    bool closeWanted_ = false;    // a close waits for the boxes and waits open over the window
    bool FreeToClose() const;
    bool maximizedBeforeRun_ = false;   // the window was maximised when a run minimised it
    bool firstShowStarted_ = false;
    QHash<QString, int> cartridgeSlots_;   // MameCartridgeSlots' answers
};

// Starts reading the games lists on threads of their own before the main window is made, with
// the list options the main INI holds; the window takes the read over when its options match.
// The staging folders a killed list creation left are dealt with before anything is read.
void StartGamesListReadAhead();
// Finishes or undoes the list swaps that an earlier run left (and removes the lists it never
// completed), once per start: the read-ahead does it first when there is one, and the window's
// creation after it then does nothing. What did not end with a whole list is reported.
void FinishInterruptedListCreations(bool readAhead);
