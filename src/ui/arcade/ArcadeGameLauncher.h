#pragma once

#include "core/ArcadeEmulatorRegistry.h"
#include "arcade/ArcadeLauncher.h"
#include "arcade/RunExtraOptions.h"
#include "catalogue/GameRecord.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class ProcessRunner;
class QWidget;

// The fields of a game record that a run reads.
ArcadeGameInfo ArcadeGameInfoFromRecord(const GameRecord &record);
ArcadeRunEmulators ArcadeRunEmulatorsFromRegistry(const ArcadeEmulatorRegistry &registry);

// One machine offered by the software-list machine chooser.
struct MachineChoice {
    QString title;
    QString name;
    QString manufacturer;
    QString refresh;      // "60 Hz"
    QString cloneOf;
    QString saveState;
    int availability = 0;
    int driverStatus = 0; // 2 preliminary
    bool missingFiles = false;
    QIcon icon;           // status icon, with the favourite mark after it
    QIcon statusPicture;  // the driver status picture
};

// The launcher as the main window uses it: it answers the run's questions with the program's
// message box, the process runner, the registry and the program's files, and asks the main window
// (through the hooks) only for what lives in the games list.
class ArcadeGameLauncher : public ArcadeLaunchHost {
public:
    struct Environment {
        ArcadeEmulatorRegistry *registry = nullptr;
        ProcessRunner *runner = nullptr;
        QWidget *window = nullptr;
        ArcadeRunSettings settings;
        std::function<ArcadeRunSettings()> currentSettings;   // read at each run when set
        // The machines side panel's machine when the panel shows (empty otherwise).
        std::function<QString()> sidePanelMachine;
        // The status bar's game-name line of the selected game.
        std::function<QString(const ArcadeGameInfo &)> gameNameLine;
        // Title and availability of a machine's games-list item; empty title when not listed.
        std::function<QString(int system, const QString &machine, int *availability)> machineTitle;
        // The machines of the games list that run a software list (for the chooser).
        std::function<QList<MachineChoice>(int system, const QString &softwareList)> compatibleMachines;
        // The full path of a console game's file in its system's game folders. Unset: the
        // folders of "sysgamefolders.ini" are searched.
        std::function<QString(const ArcadeGameInfo &)> findConsoleGameFile;
        // Lets the user choose (and stores) the MAME machine of a console system and media.
        std::function<QString(const ArcadeGameInfo &)> chooseConsoleMachine;
        // The selected games of a multi-slot machine into its slots (the slots window).
        std::function<MultiSlotChoice(int system, const QString &machine)> selectMultiSlotGames;
        std::function<QString(int consoleSystem)> consoleSystemName;
        // Asks for the extra MAME parameters; nullopt when aborted. Unset: the extra-parameters
        // window.
        std::function<std::optional<QStringList>(int system, const QString &exe, const QString &machine)> askExtraParameters;
        bool greyIcons = false;                 // games with missing files show grey icons
        // The save-state flag of a machine's games-list item (255 when not listed).
        std::function<int(int system, const QString &machine)> machineSaveState;
        // After the play was written: the item takes the new values and is repainted.
        std::function<void(const ArcadeGameInfo &, quint32 playCount, qint32 lastPlayed, quint64 playTime)> playRecorded;
        std::function<void()> beforeRun;        // stop the video preview, close icon archives
        std::function<void()> refreshImages;    // after a run that ended well
        std::function<void()> showGameDetails;  // the details sheet of the selected game
        std::function<void()> focusGamesList;
        QString arcadeFolder;                   // empty: the program's own
    };

    explicit ArcadeGameLauncher(const Environment &environment);

    // Starts the selected game (a copy of its record) in its emulator (-1) or an alternative MAME
    // build (1, 2) and waits for it. Nothing happens while another long job or game runs.
    // Returns the first run's exit code, 0 when nothing ran.
    int RunArcadeGame(const GameRecord &selected, int alternativeBuild, bool askExtraParameters);
    const ArcadeRunResult &LastRun() const { return last_; }

    // ArcadeLaunchHost
    int ShowMessage(const ArcadeMessage &message) override;
    int RunGameProcess(const ArcadeCommand &command, int arcadeSystem) override;
    int LastCrashSignal() override;
    bool GamesListExists(int arcadeSystem, const QString &softwareList) override;
    QString GamesListVersion(int arcadeSystem) override;
    QString GameNameLine(const ArcadeGameInfo &game) override;
    QString MachineTitle(int arcadeSystem, const QString &machine, int *availability) override;
    QString ConsoleSystemName(int consoleSystem) override;
    QString ConsoleKindName(int consoleSystem) override;
    bool HasGameFoldersForMedia(int consoleSystem, int mediaKind) override;
    void BeforeGameRun() override;
    void RecordPlay(const ArcadeGameInfo &game, quint64 elapsedMs) override;
    void RefreshGameImages() override;
    void ShowGameDetails() override;
    void FinishRunGame() override;
    // ArcadeCommandServices
    QString SidePanelMachine() override;
    QString StoredSoftwareListMachine(int arcadeSystem, const QString &list) override;
    QString ChooseSoftwareListMachine(const ArcadeGameInfo &game) override;
    int SoftwareListMachineCount(int arcadeSystem, const QString &list, int *available) override;
    QString StoredConsoleMachine(int consoleSystem, int mediaKind) override;
    QString ChooseConsoleMachine(const ArcadeGameInfo &game) override;
    MultiSlotChoice SelectMultiSlotGames(int arcadeSystem, const QString &machine) override;
    QString FindConsoleGameFile(const ArcadeGameInfo &game) override;
    QString SoftwareListMediaSwitch(int arcadeSystem, const QString &set, const QString &list) override;
    std::optional<MachineMediaList> MachineMedia(int arcadeSystem, const QString &machine) override;
    QString FindRomFile(const QString &set, int arcadeSystem) override;
    std::optional<QStringList> AskExtraRunParameters(int arcadeSystem, const QString &exe, const QString &machine) override;
    SupermodelDisplay Display() override;

private:
    Environment env_;
    GameRecord selected_;
    ArcadeRunResult last_;
};

// The options a MAME build lists in "-showusage", asked once per executable (and again when the
// file changes), with the busy box while it answers. Unknown when it cannot be asked.
MameSwitchList MameUsageSwitches(const QString &executable);

// Stores the machine chosen for a software list in the emulator's user-custom file, replacing an
// older choice for that list. A write that fails puts the reason in *error (a read-only file
// is not written and gives no reason).
bool StoreSoftwareListMachine(int arcadeSystem, const QString &list, const QString &machine,
                              QString *error = nullptr);
