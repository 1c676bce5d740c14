#pragma once

#include <QString>

class QProcess;

// What the system offers for the program's child processes.

// The child is killed by the kernel when this program ends in any way, a kill included. Call
// before the process starts; a child whose parent ended before the request took hold ends at once.
void EndWithThisProgram(QProcess &process);

// The system's error number of a program that could not be started, read from the text QProcess
// gives ("execvp: No such file or directory"); 0 when the text names no system error.
int StartErrorNumber(const QProcess &process);

// A script's interpreter from its "#!" line ("/usr/bin/python3"); empty for anything else.
QString ScriptInterpreter(const QString &path);

// Whether the process id belongs to another running copy of this program (its executable is the
// same file). False for this process itself and for ids of other programs or of ended processes.
bool IsOtherInstanceOfThisProgram(qint64 pid);
