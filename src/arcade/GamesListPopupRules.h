#pragma once

#include <QString>

#include <functional>

// What the games list's pop-up menu shows for the selected game, rebuilt each time it opens.
// The menu only applies the entries: visible, enabled and caption.

struct PopupEntry {
    bool visible = false;
    bool enabled = true;
    QString caption;
};

struct GamesListPopupInput {
    bool hasSelection = false;
    int selectedCount = 0;           // N
    int kind = 0;                    // 0 arcade, 1 console or computer
    int arcadeSystem = 0;
    int consoleSystem = -1;
    QString softwareList;
    int iconType = 0;
    int availability = 0;
    bool favorite = false;
    bool special = false;
    bool hasRomFiles = false;
    bool hasRomList = false;
    QString setName;
    QString driverStem;              // the driver file name without extension
    bool emulatorExists = false;     // the game's own emulator (HasArcadeSystemEmulator)
    bool mameExists = false;         // M
    QString mameBuild;               // "0.251"
    int gameMameVersion = -1;        // V: the game's MAME-like emulator's build number, else -1
    int alterMameVersion = -1;       // A: AlterMAME 1's build number for MAME and console games
    bool alterMame1Configured = false, alterMame1Exists = false;
    bool alterMame2Configured = false, alterMame2Exists = false;
    QString alterMame1Build, alterMame2Build;
    bool machinesPanelVisible = false;
    bool autoRunConsoleWithMame = false;   // "Enable AutoRun Console/Computer Game With MAME"
    bool deleteEnabled = true;       // the delete and copy/move tools are switched on
    QString listFilter;              // "favorites" for the favourites list
    bool thumbnailsView = false;
    bool currentHasOwnThumbnail = false;
    QString gameSnapshotCaption = QStringLiteral("Game Snapshot");
    bool vexaIconsChecked = false;
    bool gameIconsFolderSet = false;
    // Whether a custom option file exists in the game's emulator option folder (a software-list
    // game's in its list's sub-folder), or for Supermodel and ZiNc in their option folder.
    std::function<bool(const QString &fileName)> customOptionFileExists;
    // Whether one of MAME's group option files ("arcade.ini" ...) exists in its option folder.
    std::function<bool(const QString &fileName)> mameIniExists;
};

struct CustomOptionPair {
    PopupEntry set;
    PopupEntry remove;
};

struct GamesListPopupState {
    bool showMenu = false;           // false: nothing selected, the menu is not shown
    PopupEntry EnableAutoRunCustomGamesWithMAME;
    PopupEntry PlayGameStandard;
    PopupEntry PlayGameWithCustomSystem;
    PopupEntry MachineToRunGame;
    PopupEntry RunConsoleComputerGameWithMAME;
    PopupEntry AutoRunGameAlterMAME;
    PopupEntry RunGameWithAlterMAME;
    PopupEntry AutoRunGameAlterMAME2;
    PopupEntry RunGameWithAlterMAME2;
    PopupEntry RunConsoleComputerGameWithAlterMAME1;
    PopupEntry RunConsoleComputerGameWithAlterMAME2;
    PopupEntry PlayGameExtraParametersMAME;
    PopupEntry CustomSettings;
    PopupEntry CustomParameters;
    PopupEntry CustomMAME;
    PopupEntry DeleteSelectedGames;
    PopupEntry ExtraCopyMoveSelectedGames;
    PopupEntry DeleteSelectedGamesFromGamesList;
    PopupEntry ScanGames;
    PopupEntry AddToFavorites;
    PopupEntry DeleteFromFavorites;
    PopupEntry AddToSpecialList;
    PopupEntry RemoveFromSpecialList;
    CustomOptionPair GameOptions;     // PopupSetCustomOptions / PopupDeleteCustomOptions
    CustomOptionPair DriverOptions;   // PopupSetGameDriverCustomOptions / ...Delete...
    CustomOptionPair DebugOptions;    // PopupSetDebugCustomOptions / ...Delete...
    // "Extra": raster, lcd, svg, vector, debug, horizont, vertical, then arcade, console,
    // computer, othersys.
    CustomOptionPair ExtraOptions[11];
    PopupEntry ScanResultsSelectedGame;
    PopupEntry Thumbnails;
    PopupEntry ThumbDeleteSelectedGameSnapshot;
    PopupEntry EnableVexaIcons;
    PopupEntry ScanAllSelectedGames;
    PopupEntry ScanForceSelectedGamesAvailable;
    PopupEntry GameDetails;
};

GamesListPopupState BuildGamesListPopup(const GamesListPopupInput &in);

// Which launcher a run command goes to, and with which build.
enum class RunCommandTarget { None, Arcade, Console };
RunCommandTarget RunCommandTargetFor(int kind, bool autoRunConsoleWithMame);
// A double click: with Shift held and "Run Game With AlterMAME" visible at the last rebuild, the
// first alternative build (1); else the game's own emulator (-1).
int DoubleClickBuild(bool shiftHeld, const GamesListPopupState &lastPopup);

// The file names of the "Extra" option entries, in the order of ExtraOptions.
extern const char *const ExtraOptionFiles[11];
