#pragma once

#include "core/ProcessRunner.h"
#include "arcade/ArcadeLauncher.h"   // ArcadeMessage, MessageRun
#include "conscomp/SystemSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Starting a console, computer or handheld game in the emulator the user assigned to its system:
// the game file is found in the system's game folders, the parameter template of the emulator and
// the game's media kind is split into arguments and its "%s" filled with the game file (never
// through a shell), disc images are mounted on the virtual drive when the system asks for it, the
// command is confirmed, run and waited for, and the play is recorded.

// The fields of the selected game a launch reads.
struct ConsoleRunGame {
    int ItemKind = 1;            // 1 console item, 0 a MAME software-list item of an assigned system
    int ConsoleSystem = -1;
    int MediaKind = 1;
    QString FileName;            // console: the file name of its list line; MAME item: the set name
    QString Title;
    int ArcadeSystem = 0;
    QString SoftwareList;
    bool HasRomFiles = false;
};

struct ConsoleRunSettings {
    bool confirmRun = true;       // "Run Game Confirmation Dialog"
    bool ignoreExitCode1 = false; // 'Ignore "Exit Code 1: Invalid Function"'
    bool useDiscSheet = true;     // "Load Game With Metadata File-Console/Computer"
};

// Everything a launch asks of the main window and the user.
class ConsoleLaunchHost {
public:
    virtual ~ConsoleLaunchHost() = default;
    // Shows a message and returns the pressed button (6 Yes/Execute/Close, 7 No/Abort).
    virtual int ShowMessage(const ArcadeMessage &message) = 0;
    // Runs a program and waits for it; `game` marks the emulator itself (the window minimises
    // around it). Its exit code, or ProcessStartFailed (already reported) or ProcessCrashed.
    virtual int RunProcess(const ProcessCommand &command, bool game) = 0;
    // The signal that ended the last run that gave ProcessCrashed; 0 when not known.
    virtual int LastCrashSignal() { return 0; }
    // The end of the error output of the last run (ProcessRunner::LastErrorOutput).
    virtual QByteArray LastErrorOutput() { return {}; }
    // The game file in the folders (the busy box shows while it searches); empty when not found.
    virtual QString FindGameFile(const QStringList &folders, const QString &fileName, bool useSheet, int mediaKind);
    // A MAME item's file in its emulator's ROM folders; empty when none.
    virtual QString FindRomFile(const QString & /*set*/, int /*arcadeSystem*/) { return {}; }
    virtual bool HasRomFolder(int /*arcadeSystem*/) { return false; }
    // After the emulator ended well (not after a run reported as an error): the play goes to the
    // played-games file and the list item.
    virtual void RecordPlay(const ConsoleRunGame & /*game*/, quint64 /*elapsedMs*/) {}
    virtual void Pause(int /*ms*/) {}
    // The end of every launch: the games list gets the focus back.
    virtual void FinishConsoleRun() {}
};

struct ConsoleRunResult {
    bool ran = false;              // the emulator was started
    int exitCode = 0;
    QList<ProcessCommand> runs;    // every command handed to the runner, in order
    bool playRecorded = false;
    QString stopText;              // the message of a launch that stopped before running
};

struct ConsoleRunRequest {
    ConsoleRunGame game;
    QString parametersFile;        // empty: the user's "emulator_parameters.ini"
    QString defaultParametersFile; // empty: "emulator_parameters[default].ini"
    QStringList disks;             // the disks of a game on several floppies, in the confirmed order
    QString gameConfigFolder;      // empty: the console folder's "game_cfg/"
    qint64 fileSize = 0;           // the game's size from its list line (Atari cartridge types)
};

ConsoleRunResult RunConsoleComputerGame(const ConsoleRunRequest &request, const ConsoleSystemSettings &settings,
                                        const ConsoleRunSettings &runSettings, ConsoleLaunchHost &host);

// The parameter template for an emulator and a media type (index 0 "DISC" in mount mode, else the
// media kind), parameter set 1 or 2: the user's file first, then the shipped defaults when the
// user's value is empty. Keys compare without case. nullopt when no template is usable (an empty
// one is usable only in mount mode).
std::optional<QString> GetEmulatorParameter(const QString &emulatorPath, int system, int mediaTypeIndex, int parameterIndex,
                                            bool mountMode, const QString &userFile, const QString &defaultFile);

// A template split into arguments, each "%s" filled with the path: "%%" is one "%", and a second
// "%s" or any other directive is refused (the error names it). The path is always one argument.
struct TemplateArguments {
    QStringList arguments;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
TemplateArguments FormatTemplateArguments(const QString &parameterTemplate, const QString &path);

// "/GXB=", "/FXE=" or "/SMC=" before a GP32 game for the geepee32 emulator; nullopt for any other
// extension.
std::optional<QString> Gp32GamePrefix(const QString &extension);
