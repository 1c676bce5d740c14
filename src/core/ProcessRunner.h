#pragma once

#include "platform/ChildProcesses.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QProcess;
class QTimer;

// One external program to start: never through a shell, so every argument reaches the program
// exactly as given (blanks, quotes, "$", ";" included).
struct ProcessCommand {
    QString Program;
    QStringList Arguments;
    QString WorkingFolder;   // the child's current folder; empty: the program's own folder
    QString OutputFile;      // when set, the child's standard output is written to this file
    bool MergeErrorOutput = false;   // standard error goes where standard output goes
    // Every child runs in a process group of its own, and every process of its run is ended when
    // this program ends in any way, a kill included: a game, a list output nobody will read, an
    // emulator reading settings the program prepared for its game, a run started without waiting.
    // Only a caller that means a child to outlive the program clears it.
    bool EndWithProgram = true;
    // A waiting run lasts until no process of the run is left, not only until the child ended (a
    // launcher script whose emulator runs on, an emulator that detached itself): for a run whose
    // prepared settings are put back afterwards.
    bool WaitForItsGroup = false;
    // The run's token (NewRunToken), for a caller that records the run before it starts; empty: a
    // new one.
    QByteArray RunToken = {};
    // For a waiting run: told the processes of the run that run, first the child once it has
    // started, then, with WaitForItsGroup, those left after it ended, each time the wait looks at
    // the run anew (a launcher script's emulator, what that started in turn).
    std::function<void(const QList<ProcessIdentity> &running)> RunProcesses = nullptr;
    // For a waited run: milliseconds it may last (a question put to an emulator or its launcher
    // script); past them every process of the run is ended and the wait answers ProcessTimedOut.
    // 0: no limit.
    int TimeLimitMs = 0;
};

// Exit values that no program returns through a normal exit here.
inline constexpr int ProcessStartFailed = -1;   // the program could not be started
inline constexpr int ProcessCrashed = -2;       // the program ended abnormally (signal)
inline constexpr int ProcessTimedOut = -3;      // its run outlasted the command's time limit and was ended
inline constexpr int ProcessIdle = -4;          // a batch's run wrote nothing for the idle limit and was ended
inline constexpr int ProcessStopped = -5;       // a batch's run was ended (or never started): the program closes

// The last lines of a program's error output that hold text (at most maxLines, each cut to 300
// characters), oldest first: what an emulator said before it ended, as plain text. Each line is
// read on its own (UTF-8, else Windows-1252); terminal escape sequences, control characters but
// the tab and the marks that turn the direction of text are left out, and so are lines that hold
// nothing else.
QStringList LastErrorLines(const QByteArray &errorOutput, int maxLines = 3);

// The command as one line for messages: arguments with blanks, quotes or nothing in them are
// quoted, inner quotes written as \".
QString FormatCommandLine(const QString &program, const QStringList &arguments);
inline QString FormatCommandLine(const ProcessCommand &command)
{
    return FormatCommandLine(command.Program, command.Arguments);
}

// What the runner needs of the main window around a game: it stays free of widgets.
class ProcessWindowHooks {
public:
    virtual ~ProcessWindowHooks() = default;
    virtual void MinimizeWindow() = 0;
    virtual void RestoreWindow() = 0;
    virtual void BringToFrontAndFocus() = 0;
};

// Runs external programs for the main window. While it waits, the event loop keeps running, so the
// window repaints; the user's input follows the rule of waits (RunWaitLoop: typed ahead when the
// wait ends within a second, dropped after), so no second command can start meanwhile.
class ProcessRunner {
public:
    // Set by the launchers around a game run: only then is the window minimised and restored.
    bool RunningGame = false;
    // The "Don't Minimize Frontend When Running Games" preference.
    std::function<bool()> DisableMinimize;
    ProcessWindowHooks *Window = nullptr;
    // Shows a failure to the user; by default in the program's message box.
    std::function<void(const QString &title, const QString &commandLine, const QString &errorText)> ReportFailure;
    // A waited run that passes a second shows the busy notice, naming the program, until it ends:
    // for the program's own short runs of an emulator (option files, probes), never for games.
    bool BusyNotice = false;
    // The signal that ended the program of the last waited run (it gave ProcessCrashed); 0 when
    // that program exited by itself.
    int LastCrashSignal = 0;
    // The end of what the processes of the last waited run wrote to their error output until the
    // wait ended (at most ErrorOutputKept bytes, from a line's start; it also went on to this
    // program's own error output as it came).
    QByteArray LastErrorOutput;
    static constexpr qsizetype ErrorOutputKept = 4096;

    ProcessRunner();

    // Starts the program and, with wait, returns its exit code once it ends (ProcessTimedOut when
    // it outlasted the command's time limit). What it writes is read for as long as any process of
    // its run writes, after this call returned too. Without wait: 0 once it has started; it stays a child of this program, ended
    // with it as EndWithProgram says. A program that cannot be started gives ProcessStartFailed
    // after the failure was reported, never 0.
    int RunProcess(const ProcessCommand &command, bool wait);

    // True while a call waits for its program.
    bool IsWaiting() const { return waiting_ > 0; }

private:
    friend class ProcessBatch;
    bool MinimizeAllowed() const;
    void BeforeGame();
    void AfterGame();
    int waiting_ = 0;
};

// A list output's run (a whole -listxml) has no fixed time limit, but one whose output has not
// grown for this long is taken for an emulator that will never give its list.
inline constexpr int ListOutputIdleLimitMs = 60000;
int ListOutputIdleLimit();
// For tests: another idle limit; 0 goes back to ListOutputIdleLimitMs.
void SetListOutputIdleLimit(int ms);

// Several programs run side by side, each started hidden with its standard output written to its
// own file (an emulator's list outputs). The caller takes them as they end, one at a time; while it
// waits the event loop runs with the user's input under the rule of waits, as for a single
// program. A run whose output file has not grown for ListOutputIdleLimit() is ended whole and ends
// as ProcessIdle. Once the program's close was asked for during the work (IsCloseDeferred), every
// run is ended whole and ends as ProcessStopped, and one started after that never starts: what it
// would make is never used. Programs still running when the batch goes away are killed, every
// process of their runs.
class ProcessBatch {
public:
    explicit ProcessBatch(ProcessRunner &runner);
    ~ProcessBatch();
    ProcessBatch(const ProcessBatch &) = delete;
    ProcessBatch &operator=(const ProcessBatch &) = delete;

    // Runs one program as a batch of its own and waits for its end: its exit value as ExitValue
    // gives it, or ProcessStartFailed.
    static int RunAndWait(ProcessRunner &runner, const ProcessCommand &command);

    // Starts the program: its index in the batch, or ProcessStartFailed after the runner
    // reported the failure.
    int Start(const ProcessCommand &command);
    // Waits until a started program not yet handed out has ended and gives its index; -1 when
    // every started program was handed out.
    int WaitForNext();
    // Waits at most `ms` milliseconds for the program to end (without the event loop); true
    // once it has ended. It is still handed out by WaitForNext.
    bool WaitForEnd(int index, int ms);
    // The ended program's exit code, or ProcessCrashed, ProcessIdle or ProcessStopped.
    int ExitValue(int index) const;
    // Ends the runs that the idle limit or the program's close ends (every wait does it too; a
    // caller that works between waits, reading an output while it is written, calls it).
    void WatchRuns();
    // Milliseconds from the program's start to its end (to now while it runs).
    qint64 ElapsedMs(int index) const;
    // Ends every program still running and waits for it.
    void KillAll();

private:
    struct Run;
    void EndRun(Run &run, int reason);
    ProcessRunner &runner_;
    std::vector<std::unique_ptr<Run>> runs_;
    QElapsedTimer watched_;
};
// Ends the programs a runner is waiting for, with every process of their runs, and those started
// without waiting that end with the program (a close of the program or a termination signal): each
// gets SIGTERM, and SIGKILL when it is still running two seconds later. The waiting calls then
// return as for any other end.
void EndChildProcesses();
int RunningChildProcessCount();

// Ends the process with every process of its run, wherever they went, and waits a few seconds at
// most for it (a process stuck in the kernel is not waited for longer).
void EndRunWhole(QProcess &process);

// The busy notice over a wait of the window thread, naming what it waits for, a run's end ("Waiting
// for mame -createconfig to end...") or a question's answer ("Waiting for mame to answer
// -showconfig..."), shown once the wait has lasted a second and closed with the object. Off the
// window thread, or with no program named, it does nothing.
class BusyNoticeAfterASecond {
public:
    enum class Awaits { End, Answer };
    BusyNoticeAfterASecond(const QString &program, const QStringList &arguments, Awaits awaits = Awaits::End);
    ~BusyNoticeAfterASecond();
    BusyNoticeAfterASecond(const BusyNoticeAfterASecond &) = delete;
    BusyNoticeAfterASecond &operator=(const BusyNoticeAfterASecond &) = delete;

private:
    std::unique_ptr<QTimer> timer_;
    bool shown_ = false;
};

// The system's error number and text ("2: No such file or directory") for a program that did not
// start; a script whose interpreter is missing names it.
QString StartErrorText(const QProcess &process, const QString &program);

// A signal as a message names it: "SIGFPE (Floating point exception)", the number when the system
// has no name for it.
QString SignalText(int signal);

// The message shown when a program cannot be started (error icon, single Close button).
void ShowProcessFailure(const QString &title, const QString &commandLine, const QString &errorText);
// How a box that says a program did not start tells its error text ("2: No such file or
// directory"): "\r\nError Code ", then the number and the words in bold. A number of the program's
// own (a named pipe where its output file was to be) is no system's error code, and a refusal (a
// text without a number: another user's program in a folder others may write to) has none: the
// words alone.
struct StartErrorLine {
    QString Lead;   // "\r\nError Code ", or "\r\n"
    QString Text;   // in bold
    bool SystemError = true;   // false for a reason of the program's own (Lead "\r\n")
};
StartErrorLine StartErrorLineOf(const QString &errorText);
