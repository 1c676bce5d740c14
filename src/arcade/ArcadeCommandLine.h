#pragma once

#include "arcade/SupermodelOptions.h"
#include "catalogue/MachineMedia.h"

#include <QString>
#include <QStringList>

#include <optional>

// The fields of the selected game that a run reads.
struct ArcadeGameInfo {
    int arcadeSystem = 0;        // 1..8 (a console item runs as 1)
    int itemKind = 0;            // 0 arcade or MAME item, 1 console or computer item
    int consoleSystem = -1;
    int mediaKind = 0;           // 1 cart .. 6 quick
    QString setName;             // console item: the game's file name
    QString title;
    QString parent;
    QString driver;              // driver source file ("naomi.c", "src/mame/.../x.cpp" stays a name)
    QString bios;
    QString softwareList;
    QString softwareListTitle;
    QString media;               // software part interface ("cart1", "cdrom" ...)
    QString usage;
    int iconType = 0;
    int availability = 0;        // 0 available, 1 missing ROMs/CHDs, 2 not available, 3 unknown
    int zincNumber = -1;         // ZiNc game index, -1 none

    bool IsSoftwareListGame() const { return itemKind == 0 && !softwareList.isEmpty(); }
};

// A command ready to run: the program, its arguments one by one, and the folder it starts in.
// Nothing is ever handed to a shell.
struct ArcadeCommand {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

// The command as the confirmation box shows it: the quoted executable, then each argument,
// quoted when it needs to be, in the form the splitter reads back.
QString CommandDisplayText(const ArcadeCommand &command);

// Demul's "-run=" mode by driver file; old Demul (before 0.7) names Atomiswave differently.
QString GetDemulRunMode(const QString &driverFile, bool oldDemul);
bool IsOldDemul(const QString &demulVersionText);

// The custom parameters kept for a MAME game ("custom_params/mame/" + name + ".txt", key
// custom_params): set, parent and software list are looked up under the list's prefix, the
// machine without it.
struct CustomParameters {
    bool found = false;
    QString text;      // trimmed
    QString machine;   // the first word when the text starts with a machine name
};
CustomParameters ReadCustomParameters(const QString &customParamsFolder, const ArcadeGameInfo &game,
                                      const QString &machine);

// The MAME executable of a "raine" build takes only "-nogui" and the set name.
bool IsRaineExecutable(const QString &executable);
ArcadeCommand FinalizeCommandLine(const ArcadeCommand &command, const ArcadeGameInfo &game);

// The games put into the slots of a multi-slot machine for one run.
struct MultiSlotChoice {
    bool used = false;          // the command takes the machine and its slots
    bool aborted = false;       // the user aborted the slots window: the run ends
    QString machine;            // the machine named in the run (the chosen Neo-Geo machine)
    QStringList arguments;      // the machine word, then "-cart1" and a set, "-cart2" ...
    QStringList slotTitles;     // the games' titles in slot order
};

// What the command steps ask of the rest of the program. The defaults answer "none".
class ArcadeCommandServices {
public:
    virtual ~ArcadeCommandServices() = default;
    // The machine chosen in the machines side panel (empty when the panel is hidden).
    virtual QString SidePanelMachine() { return {}; }
    // The machine stored for a software list in the emulator's user-custom file.
    virtual QString StoredSoftwareListMachine(int /*arcadeSystem*/, const QString & /*list*/) { return {}; }
    // Lets the user choose (and stores) a machine for a software-list game; empty when none.
    virtual QString ChooseSoftwareListMachine(const ArcadeGameInfo & /*game*/) { return {}; }
    // The MAME machine stored for a console system and media kind, and the chooser for one.
    virtual QString StoredConsoleMachine(int /*consoleSystem*/, int /*mediaKind*/) { return {}; }
    virtual QString ChooseConsoleMachine(const ArcadeGameInfo & /*game*/) { return {}; }
    // The full path of a console game's file in the system's game folders; empty when not found.
    virtual QString FindConsoleGameFile(const ArcadeGameInfo & /*game*/) { return {}; }
    // The media switch and required item of a software-list game ("-cart1 item"), or empty.
    virtual QString SoftwareListMediaSwitch(int /*arcadeSystem*/, const QString & /*set*/, const QString & /*list*/) { return {}; }
    // The first ROM archive of the set in the emulator's ROM folders; empty when none.
    virtual QString FindRomFile(const QString & /*set*/, int /*arcadeSystem*/) { return {}; }
    // The extra MAME parameters, one argument each; nullopt when the user aborted.
    virtual std::optional<QStringList> AskExtraRunParameters(int /*arcadeSystem*/, const QString & /*exe*/, const QString & /*machine*/) { return QStringList(); }
    // The display as Supermodel's resolution checks need it.
    virtual SupermodelDisplay Display() { return {}; }
    // The media of a MAME machine as its machine list reports them; nothing when not known.
    virtual std::optional<MachineMediaList> MachineMedia(int /*arcadeSystem*/, const QString & /*machine*/) { return std::nullopt; }
    // Several selected games of a multi-slot machine ("neogeo" ...) into its slots.
    virtual MultiSlotChoice SelectMultiSlotGames(int /*arcadeSystem*/, const QString & /*machine*/) { return {}; }
};

struct ArcadeCommandInput {
    ArcadeGameInfo game;
    QString executable;          // the emulator (or the alternative MAME build) that runs the game
    QString emulatorVersion;     // version text of the game's emulator (Demul's run mode)
    QString arcadeFolder;        // the program's "arcade/" folder
    bool askExtraParameters = false;
    bool alternativeBuild = false;   // the run starts with an alternative MAME build
};

enum class ArcadeCommandStop {
    None,                    // the command is ready
    Silent,                  // no machine, or the user aborted: the run ends without a message
    ConsoleGameFileMissing,
    SupermodelRomMissing,
    ZincBiosSet,
    ZincInvalidIndex,
    MediumNotOnMachine,      // the machine has no such medium: MAME would refuse the switch
};

struct ArcadeCommandBuild {
    ArcadeCommandStop stop = ArcadeCommandStop::None;
    ArcadeCommand command;
    QString machine;                 // the machine that runs a software-list or console game
    bool customSettingsTitle = false;    // Supermodel, or ZiNc with its own argument file
    bool demulSystemNameBlank = false;
    bool zincRomMissing = false;
    bool multiSlot = false;           // the machine runs several selected games
    QString multiSlotMachine;         // "neogeo", "megatech", "playch10", "stv"
    QStringList multiSlotTitles;
    QString missingMedium;            // MediumNotOnMachine: the switch the machine lacks ("-hard1")
    QStringList machineMedia;         // MediumNotOnMachine: the machine's own switches
};

ArcadeCommandBuild BuildArcadeCommand(const ArcadeCommandInput &input, ArcadeCommandServices &services);
