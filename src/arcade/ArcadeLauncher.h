#pragma once

#include "arcade/ArcadeCommandLine.h"
#include "mameopts/CustomIniChain.h"   // MameBuildNumber

#include <QList>
#include <QString>

#include <array>

// The frame of one arcade run: the checks, the confirmation box, the process run with the
// alternative-build retries, the play record and the error report. The command itself comes
// from BuildArcadeCommand; everything the run needs of windows goes through ArcadeLaunchHost.

// Exit values of a run that did not end normally (the process runner's values).
inline constexpr int ArcadeRunStartFailed = -1;
inline constexpr int ArcadeRunCrashed = -2;

// One run of text in a message: colours are ThemePalette entries 1..9, 0 the box's own colour,
// -1 black in light mode and entry 2 in Night Mode (the "run>" prompt).
struct MessageRun {
    QString text;
    int color = 0;
    int style = 0;                  // 1 bold, 2 italic
    QString font = QStringLiteral("default");
    int size = -1;                  // -1 the box's size
    int sizeDelta = 0;              // added to the box's size (the command line's +2)
    int alignment = 0;              // 0 left, 1 right, 2 centre
};

struct ArcadeMessage {
    QString caption;
    QString title;
    int headerKind = -1;            // -1 plain, 0..3 by availability
    int iconKind = 0;               // 0 info, 1 error, 5 system icon, -1 the game's icon
    int defaultButton = 0;
    bool yesNo = false;             // two buttons, else one "Close"
    bool executeAbort = false;      // the two buttons read "Execute" and "Abort"
    bool offerDontShowAgain = false;
    bool gameHeader = false;        // the game line under the title
    QString gameHeaderText;
    QList<MessageRun> runs;

    QString PlainText() const;      // the runs' texts joined, for tests and logs
};

// The main window's registry as a run reads it. Index 1..8 per system; 1 and 2 for AlterMAME.
struct ArcadeRunEmulators {
    std::array<QString, 9> file;
    std::array<QString, 9> version;
    QString mameBuild;
    QString hbmameBuild;
    std::array<QString, 3> alterFile;
    std::array<QString, 3> alterVersion;
    std::array<QString, 3> alterBuild;
};

// The menu checks and preferences a run reads.
struct ArcadeRunSettings {
    bool confirmRun = true;             // "Run Game Confirmation Dialog"
    bool autoRunAlterMame1 = true;      // "AutoRun Game With AlterMAME"
    bool autoRunAlterMame2 = true;      // "Autorun Game With AlterMAME 2"
    bool leftAlignInfo = false;         // "Left Align Emulators Info and Games Info"
    bool ultraHD = false;
};

// Everything a run asks of the main window and the user. The defaults answer "none".
class ArcadeLaunchHost : public ArcadeCommandServices {
public:
    // Shows a message and returns the pressed button (6 Yes/Execute/Close, 7 No/Abort).
    virtual int ShowMessage(const ArcadeMessage &message) = 0;
    // Runs the emulator and waits; its exit code, or ArcadeRunStartFailed (the failure was
    // reported to the user) or ArcadeRunCrashed.
    virtual int RunGameProcess(const ArcadeCommand &command, int arcadeSystem) = 0;
    // The signal that ended the last run that gave ArcadeRunCrashed; 0 when not known.
    virtual int LastCrashSignal() { return 0; }
    virtual bool GamesListExists(int /*arcadeSystem*/, const QString & /*softwareList*/) { return true; }
    virtual QString GamesListVersion(int /*arcadeSystem*/) { return QStringLiteral("-"); }
    // The line under a game header: the status bar's game name.
    virtual QString GameNameLine(const ArcadeGameInfo &game) { return game.setName; }
    // The games-list item of a machine: its title (empty when not listed) and availability.
    virtual QString MachineTitle(int /*arcadeSystem*/, const QString & /*machine*/, int *availability)
    {
        if (availability)
            *availability = 0;
        return {};
    }
    // How many machines of the games list run a software list, and how many of them are
    // available (their ROMs found).
    virtual int SoftwareListMachineCount(int /*arcadeSystem*/, const QString & /*list*/, int *available)
    {
        if (available)
            *available = 0;
        return 0;
    }
    virtual QString ConsoleSystemName(int /*consoleSystem*/) { return {}; }
    virtual QString ConsoleKindName(int /*consoleSystem*/) { return QStringLiteral("Console"); }
    virtual bool HasGameFoldersForMedia(int /*consoleSystem*/, int /*mediaKind*/) { return false; }
    // Around the process: stop the video preview, close icon archives, set the running flag.
    virtual void BeforeGameRun() {}
    virtual void AfterGameRun() {}
    // Adds the play to the played-games file of the game's system and repaints the item.
    virtual void RecordPlay(const ArcadeGameInfo & /*game*/, quint64 /*elapsedMs*/) {}
    // After a run that ended well: reload the preview pictures.
    virtual void RefreshGameImages() {}
    // "Would you like to view ROMs/CHDs details now ?" answered Yes.
    virtual void ShowGameDetails() {}
    // The end of every run: the games list gets the focus back.
    virtual void FinishRunGame() {}
};

// What one run did, for the caller and the tests.
struct ArcadeRunResult {
    int exitCode = 0;                 // of the first process run; 0 when nothing ran
    bool ran = false;                 // a process was started
    QList<ArcadeCommand> runs;        // every command handed to the process runner, in order
    QList<int> exitCodes;
    bool playRecorded = false;
};

struct ArcadeRunRequest {
    ArcadeGameInfo game;
    int alternativeBuild = -1;        // -1 the game's emulator, 1 or 2 AlterMAME 1 or 2
    bool askExtraParameters = false;  // "Run Game (Extra)"
    QString arcadeFolder;             // the program's "arcade/" folder
};

ArcadeRunResult RunArcadeGame(const ArcadeRunRequest &request, const ArcadeRunEmulators &emulators,
                              const ArcadeRunSettings &settings, ArcadeLaunchHost &host);

// The armed state of AlterMAME n (1 or 2) for a run.
struct AlterMameState {
    bool usable = false;
    bool runsWith = false;
    bool retryArmed = false;
};
AlterMameState PrepareAlterMAME(int n, const ArcadeGameInfo &game, int alternativeBuild,
                                const ArcadeRunEmulators &emulators, const ArcadeRunSettings &settings);

// An AlterMAME executable is a MAME build when its own file name (not its folders) holds "mame"
// or "ume".
bool IsMameFamilyExecutable(const QString &executable);

QString GetGameAvailabilityName(int availability);
// The meaning of an emulator's exit code as the error report words it; a crash names the signal
// that ended the emulator (0: not known).
QString ExitCodeText(int exitCode, int arcadeSystem, int crashSignal = 0);
// False where ExitCodeText can only say that the emulator gave no reason.
bool ExitCodeHasMeaning(int exitCode, int arcadeSystem);
