#pragma once

#include "core/EmulatorWait.h"
#include "core/UserMessages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

// Small services the registry and the option-file readers share: running an emulator to read
// its output or to let it write its files, and the facts of an executable on disk.

// A question put to an emulator or its launcher script (-showconfig, -help, a version, the
// options it knows, -createconfig, a machine's media) is waited for at most this long: the window
// is never held longer. The question itself runs on, off the window thread, for up to
// EmulatorLateAnswerLimit: an emulator that is only slow (a busy machine, the first start after a
// boot, a large MAME on a slow disk) is still heard, and its answer is kept for the next need
// (EmulatorAnswerNotices tells the window). Past that every process of its run is ended, the
// emulator gave no answer, and the user is told once what the program does without it. A question
// answered ends its whole run: nothing it started stays.
inline constexpr int EmulatorAskTimeLimitMs = 10000;
inline constexpr int EmulatorLateAnswerLimitMs = 120000;
int EmulatorAskTimeLimit();
int EmulatorLateAnswerLimit();
// Tests set shorter ones (a shorter late-answer limit ends the questions under way past it too); 0
// restores the usual.
void SetEmulatorAskTimeLimit(int ms);
void SetEmulatorLateAnswerLimit(int ms);
// Whether this executable, the very file (its path, date and size), outlasted the late-answer limit
// since the program started: it is not asked again until the file changes, so a silent launcher
// script is asked once.
bool EmulatorGaveNoAnswer(const QString &program);
// Whether a question to this executable is under way past the time limit: it has not answered yet.
// Other questions to it wait for that answer, unasked.
bool EmulatorAnswerIsLate(const QString &program);

struct EmulatorQuestion {
    QString Program;
    QStringList Arguments;
    QString WorkingFolder;   // where it runs; empty: a temporary folder of its own, removed after it
    QString KeptFile;        // a file it writes into that folder, taken with its answer (-createconfig)
    bool WithErrorOutput = false;   // its error output joins the answer, as a console shows both
    friend bool operator==(const EmulatorQuestion &, const EmulatorQuestion &) = default;
};
struct EmulatorAnswer {
    int ExitCode = -1;   // ProcessStartFailed when it could not be started, ProcessCrashed
    QByteArray Output;   // its standard output (a warning on its error output never becomes a line)
    // Why it could not be started: the system's error ("2: No such file or directory"), or a reason
    // of the program's own without a number (another user's program in a folder others may write to).
    QString StartError;
    QByteArray Kept;     // the KeptFile's bytes; empty when it wrote none
    // Asked before the files it reports on changed, and asked again since: no last word to keep,
    // the next need takes the new answer.
    bool Superseded = false;
};
// Asks, through the process runner's rules (never a shell, a run of its own ended with the program),
// and waits within the time limit: on the window thread with the windows painted, the user's input
// under the rule of waits and the busy notice once the wait lasts a second. The answer when it came
// in time, or one that came late for an earlier need; nothing when it has not answered (yet), or
// gave no answer. Not waiting, it gives the answer only when it is in already; else the question is
// started (or left to run) and the window is told when it answers, as of a late answer. A wait
// ends early, as one the time limit ended, once `stopped` says so (the window that waits closes).
std::optional<EmulatorAnswer> AskEmulator(const EmulatorQuestion &question,
                                          EmulatorWait wait = EmulatorWait::WithinLimit,
                                          const std::function<bool()> &stopped = {});
// Whether this very question has been asked and has not answered yet (not one held back behind
// another question to its executable).
bool EmulatorQuestionIsUnderWay(const EmulatorQuestion &question);
// Starts the question without waiting (an answer needed soon, such as the option folders at the
// start): AskEmulator then takes its answer, or waits for it within the limit from its start.
void AskEmulatorAhead(const EmulatorQuestion &question);
// Forgets the question's answer (after the files it reports on changed): the next need asks anew,
// and waits for no question whose last answer came after the time limit (a save does not hold the
// window for a slow emulator). A run under way is left to answer, without a need waiting longer
// for it; as its answer may be an old one, the question is asked once more then, and that answer
// kept and told.
void ForgetEmulatorAnswer(const EmulatorQuestion &question);
// Ends every question under way, without waiting for it to answer, and waits a moment for their
// runs to end (the program's close); the window is told nothing more.
void EndEmulatorQuestions();

// What a question that came too late or never came means for the window, told on the window
// thread: an answer that came after its need gave up on it (so what was made without it may be
// made anew), and, once, an emulator that gave no answer at all; and, once, one that was not
// started for a reason of the program's own (another user's, in a folder others may write to), as
// questions nobody asked for (the option folders at the start) would go on without it unsaid.
struct EmulatorAnswerNotices {
    std::function<void(const EmulatorQuestion &question)> LateAnswer;
    std::function<void(const EmulatorQuestion &question)> NoAnswer;
    std::function<void(const EmulatorQuestion &question)> NotStarted;
};
void SetEmulatorAnswerNotices(EmulatorAnswerNotices notices);
// A window open for a while (one that shows what an emulator answered) is told the same notices
// as long as it lives, beside the main window; made and ended on the window thread.
class EmulatorAnswerListener {
public:
    explicit EmulatorAnswerListener(EmulatorAnswerNotices notices);
    ~EmulatorAnswerListener();
    EmulatorAnswerListener(const EmulatorAnswerListener &) = delete;
    EmulatorAnswerListener &operator=(const EmulatorAnswerListener &) = delete;

private:
    int id_ = 0;
};
// The message that tells the user what the program does without an emulator's answers.
UserMessage EmulatorNoAnswerMessage(const EmulatorQuestion &question);
// The one window that tells the user of the emulator's silence (told by the NoAnswer notice) claims
// it: the window that awaited the question's answer, else the main window once it is free. True
// for the first claim after each silence of the executable, false for the others.
bool ClaimEmulatorNoAnswerNotice(const QString &program);

// An executable not started for a question, for a reason of the program's own: the question (the
// first one refused) and the reason.
struct EmulatorNotStarted {
    EmulatorQuestion Question;
    QString Reason;
};
// The one window that tells the user of such a refusal (told by the NotStarted notice) takes it:
// the window that awaited the answer and says why itself, a box of the start that names the
// executable (and adds the reason), else the main window once it is free (at the end of the start
// for the questions asked before it listened). The refusal for the first take after the executable
// was refused; nothing for the others. `program` as the question named it.
std::optional<EmulatorNotStarted> TakeEmulatorNotStarted(const QString &program);
// The message that says why the emulator was not started to answer and what the program does
// without the answer.
UserMessage EmulatorNotStartedMessage(const EmulatorNotStarted &refused);

// Its standard output when it answered (whatever its exit code); nothing when it could not be
// started or did not answer within the limit.
std::optional<QByteArray> CaptureEmulatorOutput(const QString &program, const QStringList &args,
                                                const QString &workingFolder);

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
