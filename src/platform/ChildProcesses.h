#pragma once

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

// The child runs in a process group of its own, whose id is the child's process id: whatever it
// starts (an emulator behind a launcher script) stays in that group unless it leaves on purpose.
// With endWithThisProgram the whole group is killed when this program ends in any way, a kill
// included: the child itself by the kernel, the rest of its group by a small watch process that
// outlives the program just long enough. The watch knows each process of the group by its
// identity and ends the group only while one of them is still in it, so an id the system has
// given to another program since is never hit. Call before the process starts; it takes the
// process's child modifier. A child whose parent ended before the request took hold ends at once.
void RunInGroupOfItsOwn(QProcess &process, bool endWithThisProgram);
inline void EndWithThisProgram(QProcess &process) { RunInGroupOfItsOwn(process, true); }

// Starts the watch process that ends the groups of EndWithThisProgram's children once this program
// has ended. It is a copy of the program as it is when made, so the program makes it early, while
// it is small; otherwise the first such child makes it. A watch that was killed is noticed and
// made anew (from the executable, so that it takes none of the grown program's memory along), and
// told the groups of the children still running. False when the system refused.
bool StartProcessGroupWatch();

// The start time of the process with that id (one that ended but was not reaped yet included);
// empty when no process has the id.
std::optional<quint64> ProcessStartTime(qint64 pid);
// Whether the process still runs (it has not ended) and is still a process of the group.
bool RunsInGroup(const ProcessIdentity &process, qint64 group);
// The processes of the group that run (one that ended but was not yet reaped by its parent does not
// count), found by one pass over every process of the system.
QList<ProcessIdentity> RunningProcessesOfGroup(qint64 group);
// Whether a process of the group still runs. False for ids below 2.
bool ProcessGroupRuns(qint64 group);
// Sends the signal to every process of the group; false when none was left to receive it.
bool SignalProcessGroup(qint64 group, int signal);

// Learns, on the thread's event loop, when no process of a group runs any more: it holds a handle
// on each process of the group that runs and looks at the whole group again only once every one
// of them has ended (finding what they started meanwhile), rather than going through every process
// of the system time after time (once a second it also looks whether one of them left the group).
// `seen` is told the group's running processes each time they were looked up; `ended` once none is
// left (possibly from the constructor: see Ended()).
class ProcessGroupEndWatch {
public:
    ProcessGroupEndWatch(qint64 group, std::function<void(const QList<ProcessIdentity> &running)> seen,
                         std::function<void()> ended);
    ~ProcessGroupEndWatch();
    ProcessGroupEndWatch(const ProcessGroupEndWatch &) = delete;
    ProcessGroupEndWatch &operator=(const ProcessGroupEndWatch &) = delete;
    bool Ended() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// This boot of the system ("/proc/sys/kernel/random/boot_id"); empty when unknown. A process group
// id recorded under another boot names nothing that runs now.
QString SystemBootId();

// The system's error number of a program that could not be started, read from the text QProcess
// gives ("execvp: No such file or directory"); 0 when the text names no system error.
int StartErrorNumber(const QProcess &process);

// A script's interpreter from its "#!" line ("/usr/bin/python3"); empty for anything else.
QString ScriptInterpreter(const QString &path);

// Whether the process id belongs to another running copy of this program (its executable is the
// same file). False for this process itself and for ids of other programs or of ended processes.
bool IsOtherInstanceOfThisProgram(qint64 pid);
