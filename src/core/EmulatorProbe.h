#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

// Small services the registry and the option-file readers share: running an emulator to read
// its output or to let it write its files, and the facts of an executable on disk.

// A question put to an emulator or its launcher script (-showconfig, -help, a version, the
// options it knows, -createconfig) lasts at most this long: past it every process of the run is
// ended, and the emulator gave no answer. A script that starts a game whatever it is asked, or
// one that never ends, holds nothing up for longer.
inline constexpr int EmulatorAskTimeLimitMs = 10000;
int EmulatorAskTimeLimit();
// Tests set a shorter one; 0 restores the usual.
void SetEmulatorAskTimeLimit(int ms);
// Whether this executable, the very file (its path, date and size), let a question outlast the
// limit since the program started: it is not asked again until the file changes, so a silent
// launcher script costs one limit, not one per question.
bool EmulatorGaveNoAnswer(const QString &program);
void NoteEmulatorGaveNoAnswer(const QString &program);

// Runs program with args in workingFolder through the process runner (never a shell), within the
// time limit, and returns its standard output; nullopt when it cannot be started, outlasted the
// limit or gave no answer before.
std::optional<QByteArray> CaptureEmulatorOutput(const QString &program, const QStringList &args,
                                                const QString &workingFolder);
// Runs and waits, within the time limit; true when the program started and ended normally.
bool RunEmulatorAndWait(const QString &program, const QStringList &args, const QString &workingFolder);

// The file's modification time as a packed DOS date-time (local time, 2-second steps);
// -1 when the file is missing or the date is outside 1980..2107.
qint32 FileDosDateTime(const QString &path);

// The folder of a path with its trailing "/" (a "\" of an old Windows path counts too).
QString FolderOf(const QString &path);
// An existing file: the exact name first, then a name differing only in case in that folder.
QString FindFileIgnoringCase(const QString &path);
// A shell script stands for a batch file (".sh", ".bat", ".cmd").
bool IsBatchFile(const QString &path);
// The executable's file name without ".exe", ".sh", ".bat" or ".cmd" (any case): the Windows
// build ("WinApe.exe"), a launcher script named for the emulator ("WinApe.sh") and a native
// build ("winape") all give the emulator's own name. Any other extension stays.
QString ExecutableStem(const QString &path);
// Whether the executable is one of the named emulators: its ExecutableStem compared without case.
bool IsExecutableNamed(const QString &path, std::initializer_list<const char *> names);
