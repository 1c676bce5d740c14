#pragma once

#include <QString>

class QProcess;

// What the system offers for the program's child processes.

// The child runs in a process group of its own, whose id is the child's process id: whatever it
// starts (an emulator behind a launcher script) stays in that group unless it leaves on purpose.
// With endWithThisProgram the whole group is killed when this program ends in any way, a kill
// included: the child itself by the kernel, the rest of its group by a small watch process that
// outlives the program just long enough. Call before the process starts; it takes the process's
// child modifier. A child whose parent ended before the request took hold ends at once.
void RunInGroupOfItsOwn(QProcess &process, bool endWithThisProgram);
inline void EndWithThisProgram(QProcess &process) { RunInGroupOfItsOwn(process, true); }

// Starts the watch process that ends the groups of EndWithThisProgram's children once this program
// has ended. It is a copy of the program as it is when made, so the program makes it early, while
// it is small; otherwise the first such child makes it. False when the system refused.
bool StartProcessGroupWatch();

// Whether a process of the group still runs: one that ended but was not yet reaped by its parent
// does not count. False for ids below 2.
bool ProcessGroupRuns(qint64 group);
// Sends the signal to every process of the group; false when none was left to receive it.
bool SignalProcessGroup(qint64 group, int signal);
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
