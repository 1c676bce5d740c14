#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

struct GamesFilterSettings;
class IniFile;

// "Zorvane.ini": the main settings, one field per key (named as the key), each holding its
// default until loaded. Windows bind their menu checks, tool buttons and preference boxes to
// these fields; logic reads them here.
struct MainIniSettings {
    explicit MainIniSettings(bool uhd4k = false);

    // [Configuration]
    QString WindowState = QStringLiteral("Normal");   // "Maximized" or "Normal"
    int ScreenWidth = 1130;
    int ScreenHeight = 570;
    int MainSplitterPos = 415;
    int ScreenLeft = -1;   // centred on the screen when loaded without a value
    int ScreenTop = -1;
    int HideDOSBoxEmuVersionCreateGames = 1;
    int HideDOSBoxRunGame = 0;
    int ViewMode = 0;
    bool IsMaximized() const { return WindowState == QLatin1String("Maximized"); }

    // [ToolBar]
    int GamesFilters_BoundToGamesPanel = 0;
    int GamesFilters_IconSize = 1;
    int GamesFilters_Visible = 1;
    QString GamesFilters_Buttons;   // one character per tool-bar button, then the search panel's
    int ImagesBar_Visible = 1;
    // "0" hides a button; any other or a missing character shows it.
    bool ToolBarButtonShown(int index) const;
    // The search panel is hidden when the text's last character is "0".
    bool SearchPanelShown() const;

    // [Appearance]
    int GamesFontDialogShowAvailableOnly = 0;
    int GamesFontShowFontName = 0;

    // [ListFilter]
    int SystemQuickFilterEnabled = 0;
    QString ArcadeGames = QStringLiteral("allgames");
    QString ArcadeGames_LastFilter;
    int ArcadeGames_IconSize = 2;
    int ParentClone = 0;
    int HaveMiss = 0;
    int DriverStatus = 0;
    int DriverStatusCategory = 0;
    int SearchBarFilterIncludeFilters = 1;
    int SearchBarFilterIndex = 0;
    int SearchBarControlsIncludeMainFilters = 1;
    int SearchBarUseSmallIcons = 0;
    int SearchBarBarShowFilterLabels = 1;

    // [Selected]
    QString LastSelected;
    int LastSelectedSysID = -1;
    int LastSelectedMediaType = -1;
    int LastSelectedMachineType = 0;
    QString LastSelectedSoftwareName;

    // [SelectGameStartup]: the other keys only count when SystemID is not -1.
    struct StartupGame {
        int SystemID = -1;
        int ROMIdentification = -1;
        int MediaType = -1;
        int MachineType = 0;
        QString GameTitle;
        QString GameName;
        QString SoftwareName;
        QString GameNameDetails;
    } SelectGameStartup;

    // [Preferences]
    QString FavoriteFile = QStringLiteral("favorites.txt");
    int ShowFavIconInGame = 0;
    int DisableCloneIndent = 0;
    int DisableStatusIcons = 0;
    int ShowStatusFirstLetterOnly = 0;
    int ShowHideStatusTexts = 0;
    int ShortDriverStatusColumnTitles = 0;
    int HideSecondsLastPlayed = 0;
    int HideSecondsTotalPlaytime = 0;
    int DisableNaturalSorting = 0;
    int GameMultilineCaptions = 0;
    int GameAddLeadingZeroVersionInfo = 1;
    int ShowGrayscaleIconGamesMissROMsCHDs = 0;
    int GameIconSize = 3;
    int TilesViewCellSize = 3;
    int ScanGamesMode = 0;
    int CreateMAMESoftwareListGames = 1;
    int ScanSetsModeMAME = 0;
    int AddMAMEDeviceSetsWithNoROMs = 0;
    int PlayersInfoFromIniOnly = 0;
    int NewTitleFormat = 0;
    int TitleRemoveExtraText = 0;
    int ShowGamesStatusBar = 1;
    int ShowMAMEMachinesStatusBar = 1;
    int AutoRunArcadeMAMEWithAlterMAME = 1;
    int AutoRunArcadeMAMEWithAlterMAME2 = 1;
    int EnableAutoRunConsoleComputerGamesWithMAME = 0;
    int UseAlternateFrontendIcons = 0;
    int DisableMinimize = 0;
    int AllowOneInstance = 1;
    // Off here: on Linux exit code 1 is the usual failure of a program, not a harmless Windows error.
    int IgnoreExitCode1InvalidFunction = 0;
    int LeftAlignEmulatorGameTextMessageBox = 0;
    int DisableDeleteSelectedGames = 0;
    int IncrementalSearch = 0;
    int ShowEmulatorFullCommandLine = 0;
    QString NightModeProfile = QStringLiteral("Default");
    int NightModeEnabled = 1;
    int NightModeProfileUseColorsActiveProfile = 0;
    // 4KModeDisable: the user's "Disable 4K Mode" choice, kept as read until the user changes it
    // on a large screen (a run on a smaller screen does not turn the large mode off).
    int Disable4KMode = 0;
    QString InternetGameInfoLink = QString::fromLatin1(DefaultGameInfoLink);
    QString InternetGameSoftwareListInfoLink = QString::fromLatin1(DefaultSoftwareListInfoLink);
    int RestoreInternetGameInfoStartup = 0;
    int InternetGameInfoStartup = 0;
    int ArcadeSlikStik_Swap2ndStick = 0;
    int BrowseGameWithArcadeControl = 0;
    int MAMESettings_ValidateAllCustomFiles = 0;
    int CustomParameters_ShowMachinesPanel = 1;   // the Custom Parameters window's machines panel
    int CustomizeMAMESoftwareList_LargeIcons = 0;

    // [Vexa_]
    int EnableVexa_Icons = 0;
    int ShowParentIcons = 1;
    int ShowCloneIcons = 1;
    int PopupEnableDeviceSetCustomIcon = 0;
    int ShowGameBiosIcons = 0;
    int ShowGameDriverIcons = 0;
    int ForceGameBiosIcons = 0;
    int ForceGameDriverIcons = 0;

    // [MAMEMachinesFilterPanel]
    QString LastSelectedMachine;
    int PanelSize = 230;
    int Filter_HaveMiss = 0;
    int Filter_DriverStatus = 0;
    int Filter_SaveState = 0;
    int Filter_MachinesList = 0;
    // Machine, Year, Manufacturer, Name, Clone, Driver, SaveState
    static constexpr std::array<const char *, 7> MachineColumnKeys{"Machine", "Year", "Manufacturer", "Name",
                                                                  "Clone", "Driver", "SaveState"};
    static constexpr std::array<int, 7> MachineColumnDefaults{250, 45, 120, 85, 85, 95, 90};
    std::array<int, 7> MachineColumnWidths = MachineColumnDefaults;
    int MachinesGameIconSize = 4;   // the section's "GameIconSize"

    // [Images]
    int Stretch = 1;
    int StretchLargerImages = 0;
    int DisableAspectRatio = 0;
    int DisplayGameSnapWhenNoArtwork = 0;
    int ImageResampler = 2;
    int DisplayParent = 1;
    int ShowImages = 1;
    int LayoutIndex = 0;
    int DisableThreadedLoading = 0;
    int FixRetroArchImageFileNames = 0;

    // The message-box information alignment: 0 left, 2 centred.
    int GetInfoTextAlignment() const { return LeftAlignEmulatorGameTextMessageBox ? 0 : 2; }

    static constexpr const char *DefaultGameInfoLink = "https://adb.arcadeitalia.net/gioco.php?game=%s";
    static constexpr const char *DefaultSoftwareListInfoLink =
        "https://adb.arcadeitalia.net/mess/gioco.php?game=%s&list=%s";
};

// Reads the main INI. A missing or empty file leaves every default. The window position
// defaults centre the window on `screen` when given. When `filters` is given, the systems quick
// filter is switched off unless one of its systems is chosen. Every number is checked against
// the values the program gives it: one outside takes its default and is noted in `outOfRange`.
void LoadMainIni(MainIniSettings &settings, const QString &iniFile, QSize screen = QSize(),
                 const GamesFilterSettings *filters = nullptr, QStringList *outOfRange = nullptr);
// Writes the main INI anew with exactly its own keys (older and unknown keys disappear);
// `uhd4k` is written as "4KModeDisable" (its opposite). False, and the file untouched, when it
// is read-only or cannot be written. With `olderFilters` (the main INI as it stands), the filter
// settings older versions kept there and not yet moved to games_filters.ini stay in it.
bool SaveMainIni(const MainIniSettings &settings, const QString &iniFile, const IniFile *olderFilters = nullptr);
// In the large-screen mode a saved window that would fit a 1920 by 1080 screen was sized in the
// normal layout: the window takes the large default size (2300 by 1200, centred) and the
// screenshots area at least its large default width (700). True when it changed anything.
bool FitSavedWindowToLargeScreenMode(MainIniSettings &settings, bool uhd4k);

