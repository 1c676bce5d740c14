#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QProcess;

// What the system offers for the program's child processes.

// A process told apart from any later process that the system gives the same id: its id and its
// start time (clock ticks after the system's boot).
struct ProcessIdentity {
    qint64 Id = 0;
    quint64 StartTime = 0;
    friend bool operator==(const ProcessIdentity &, const ProcessIdentity &) = default;
};

// A run is a child of this program with every process it starts, however far down and whichever
// process group or session they move to (a launcher script's emulator, an emulator that detaches
// itself with a double fork): each carries the run's mark in its environment ("ZV_RUN", a token
// that what it starts inherits), which a process that merely takes an ended one's id never does.
// A process that empties its environment before it starts another leaves the run. So does a
// service that the run starts for the desktop session when none runs for it yet (a session bus,
// wineserver, a sound server ...: known by its executable's name), with what it starts: it is
// neither waited for nor ended as a process of the run.

// A new run token: 32 hex digits, never given twice.
QByteArray NewRunToken();
// Whether the text is a run token.
bool IsRunToken(const QByteArray &text);

// Where the child's standard output and error output go when this program reads them through
// pipes of its own: the pipes' write ends (-1: where QProcess puts it; the same end twice: both to
// the one pipe).
struct ChildOutputEnds {
    int Output = -1;
    int Error = -1;
};

// The child runs in a process group of its own, whose id is the child's process id, marked as a
// process of the run named by `token` (a new run when empty), with SIGPIPE back at its default
// (this program ignores it). With endWithThisProgram every process of the run is ended when this
// program ends in any way, a kill included: the child itself by the system, the rest by a small
// watch process ("zv-runwatch", which a kill by the program's name does not reach, and which is
// made anew when it is killed itself) that ends only processes carrying the mark of a run of this
// program. Call before the process starts and after its environment is set (it takes the process's
// child modifier and adds to its environment). Returns the run's token. A child whose parent ended
// before the request took hold ends at once.
QByteArray RunInGroupOfItsOwn(QProcess &process, bool endWithThisProgram, const QByteArray &token = {},
                              ChildOutputEnds output = {});
inline void EndWithThisProgram(QProcess &process) { RunInGroupOfItsOwn(process, true); }
// The token of the run RunInGroupOfItsOwn made the process; empty for any other.
QByteArray RunTokenOf(const QProcess &process);
// Tells the watch that nothing of the run is left to end, once that is so (a run whose processes
// all ended); a run with processes still running stays to be ended with the program. The look
// runs on a thread of its own: the call returns at once.
void ForgetRunOnceEnded(const QByteArray &token);

// Starts the watch process that ends the runs of EndWithThisProgram's children once this program
// has ended: a fresh start of the executable under the name "zv-runwatch". The program makes it
// early; otherwise the first such child makes it. False when the system refused.
bool StartRunWatch();

// The program ignores SIGPIPE: a write to a pipe whose reader has gone fails with EPIPE instead of
// ending the program. Call first thing in main.
void IgnoreBrokenPipes();

// The start time of the process with that id (one that ended but was not reaped yet included);
// empty when no process has the id.
std::optional<quint64> ProcessStartTime(qint64 pid);
// The processes of the run that run (one that ended but was not yet reaped does not count), found
// by a look at every process of the system; this program itself is never one. None found means
// that none runs once the call returns, also while the run's processes start others and end (a
// launcher that hands over to a process of its own, which does the same): the look goes on until
// it is sure of that, and stops at the first pass that finds any.
QList<ProcessIdentity> RunningProcessesOfRun(const QByteArray &token);
// Whether a process of the run still runs.
bool RunStillRuns(const QByteArray &token);
// Sends the signal to every process of the run that runs, each reached through a handle on that
// very process (or its start time checked right before) after its mark was read, so that an id
// that another program has been given meanwhile is never hit. The number of processes signalled.
int SignalRun(const QByteArray &token, int signal);

// For journals of an earlier version, which name a process group: whether the process still runs
// in the group, and the processes of the group that run (none for ids below 2).
bool RunsInGroup(const ProcessIdentity &process, qint64 group);
QList<ProcessIdentity> RunningProcessesOfGroup(qint64 group);

// Learns, on the thread's event loop, when no process of a run is left: it holds a handle on each
// process of the run that runs and looks for the run's processes again only once every one of
// them has ended (finding what they started meanwhile), rather than going through every process
// of the system time after time (processes without a handle, on a system that has none, are
// looked at once a second). The looks run on a thread of their own. `seen` is told the run's
// running processes each time they were looked up; `ended` once none is left.
class RunEndWatch {
public:
    RunEndWatch(const QByteArray &token, std::function<void(const QList<ProcessIdentity> &running)> seen,
                std::function<void()> ended);
    // The same for the processes `find` gives, called on the looks' thread.
    RunEndWatch(std::function<QList<ProcessIdentity>()> find, std::function<void(const QList<ProcessIdentity> &running)> seen,
                std::function<void()> ended);
    ~RunEndWatch();
    RunEndWatch(const RunEndWatch &) = delete;
    RunEndWatch &operator=(const RunEndWatch &) = delete;
    bool Ended() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// For tests: called with the id of each process that a look for a run's processes is about to read,
// on the thread of the look (nullptr: none).
void SetProcessLookHookForTests(void (*hook)(qint64 pid));

// This boot of the system ("/proc/sys/kernel/random/boot_id"); empty when unknown. A run recorded
// under another boot has nothing that runs now.
QString SystemBootId();

// The system's error number of a program that could not be started, read from the text QProcess
// gives ("execvp: No such file or directory"); 0 when the text names no system error.
int StartErrorNumber(const QProcess &process);

// A script's interpreter from its "#!" line ("/usr/bin/python3"); empty for anything else.
QString ScriptInterpreter(const QString &path);

// Whether the process id belongs to another running copy of this program (its executable is the
// same file). False for this process itself, for a run watch and for ids of other programs or of
// ended processes.
bool IsOtherInstanceOfThisProgram(qint64 pid);
