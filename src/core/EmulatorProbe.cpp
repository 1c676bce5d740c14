#include "core/EmulatorProbe.h"

#include "core/BusyGuard.h"
#include "core/DosDateTime.h"
#include "core/FileLookup.h"
#include "core/LinkRuleOperations.h"
#include "core/ProcessRunner.h"
#include "platform/ChildProcesses.h"
#include "platform/RegularFiles.h"
#include "platform/UserInputDuringWaits.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

namespace {

std::atomic<int> g_askTimeLimit{0};
std::atomic<int> g_lateAnswerLimit{0};

// An executable as it is on disk: a file replaced or changed is asked anew.
struct ExecutableFile {
    QString Path;
    QDateTime Modified;
    qint64 Size = -1;
    friend bool operator==(const ExecutableFile &, const ExecutableFile &) = default;
};

ExecutableFile ExecutableFileOf(const QString &program)
{
    const QFileInfo info(program);
    return {info.absoluteFilePath(), info.lastModified(), info.size()};
}

// More than any question's answer: a run that writes on and on is not answering.
constexpr qsizetype MostAnswerBytes = 64 * 1024 * 1024;

enum class QuestionEnd { Answered, Ended, OutlastedLimit };

// One question under way, on a thread of its own.
struct QuestionRun {
    EmulatorQuestion Question;
    ExecutableFile File;
    QDeadlineTimer WaitEnds;              // the time limit, from its start
    QElapsedTimer Asked;
    std::atomic<bool> Cancelled{false};
    // Under the table's lock:
    bool Done = false;
    int Waiting = 0;                      // needs waiting for it now
    bool Missed = false;                  // a need gave up on it, or was turned away meanwhile
    bool Renew = false;                   // the files it reports on changed while it ran: asked again
    std::optional<EmulatorAnswer> Answer;
};

struct QuestionTable {
    QMutex Lock;
    QList<std::shared_ptr<QuestionRun>> Running;
    // Answers that came when no need waited for them, kept until the executable changes or the
    // question is forgotten.
    QList<std::pair<std::pair<EmulatorQuestion, ExecutableFile>, EmulatorAnswer>> Kept;
    // Questions held back while another one to their executable is late.
    QList<std::shared_ptr<QuestionRun>> HeldBack;
    // Questions whose last answer came after the time limit: asked again (their answer forgotten
    // after a save), they are late from their start, as no need would have their answer in time.
    QList<std::pair<EmulatorQuestion, ExecutableFile>> AnsweredLate;
    // The executables that outlasted the late-answer limit, with the date and size they had then,
    // and the paths of those whose last silence the user was told of.
    QList<ExecutableFile> Silent;
    QStringList SilenceTold;
    // The executables a question was refused for (the program's own reason, such as another user's
    // file in a folder others may write to), as they were then, and the first such question of each
    // with its reason while no window has told it.
    QList<ExecutableFile> Refused;
    QList<EmulatorNotStarted> RefusalUntold;
    EmulatorAnswerNotices Notices;
    // The windows that listen beside the main window, by their number.
    QList<std::pair<int, EmulatorAnswerNotices>> Listeners;
    int NextListener = 1;
    std::atomic<int> Threads{0};
};

QuestionTable &Table()
{
    static auto *table = new QuestionTable;   // outlives the threads that may still use it at exit
    return *table;
}

// Whether a question to the executable is under way past its time limit (under the table's lock).
bool IsLate(const QuestionTable &table, const ExecutableFile &file)
{
    return std::any_of(table.Running.cbegin(), table.Running.cend(), [&file](const auto &run) {
        return run->File == file && run->WaitEnds.hasExpired();
    });
}

// When the needs that wait for a question started now give up on it (under the table's lock).
QDeadlineTimer WaitEndsOf(const QuestionTable &table, const QuestionRun &run)
{
    if (table.AnsweredLate.contains(std::pair(run.Question, run.File)))
        return QDeadlineTimer(0);
    return QDeadlineTimer(EmulatorAskTimeLimit(), Qt::PreciseTimer);
}

// Runs the question and reads its answer; the run ends within `limitMs` (or a shorter late-answer
// limit set meanwhile, as a test does to end a run it holds) or as soon as it is no longer wanted,
// and, answered, every process it left is ended with it.
QuestionEnd PutQuestion(const EmulatorQuestion &question, const std::atomic<bool> &cancelled, int limitMs,
                        EmulatorAnswer &answer)
{
    std::optional<QTemporaryDir> own;
    QString folder = question.WorkingFolder;
    if (folder.isEmpty()) {
        own.emplace(QDir::tempPath() + QStringLiteral("/zv_ask_XXXXXX"));
        if (!own->isValid())
            return QuestionEnd::Answered;   // it could not be started
        folder = own->path();
        // Its removal goes through the folders judged: where the temporary folder lies in a folder
        // others may write to, another user may have put a folder of theirs in its place by then.
        own->setAutoRemove(false);
    }
    const auto removeOwn = qScopeGuard([&own] {
        if (own)
            RemoveFolderUnderLinkRule(own->path());
    });
    QProcess process;
    process.setArguments(question.Arguments);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    if (question.WithErrorOutput)
        process.setProcessChannelMode(QProcess::MergedChannels);
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    const QByteArray token = RunInGroupOfItsOwn(process, true);
    // A program another user put in the way is asked nothing, and one they could swap is asked
    // from the file judged.
    if (const QString refused = SetProgramUnderLinkRule(process, question.Program); !refused.isEmpty()) {
        ForgetRunOnceEnded(token);
        answer.ExitCode = ProcessStartFailed;
        answer.StartError = refused;
        return QuestionEnd::Answered;
    }
    const auto endRun = [&process] { EndRunWhole(process); };
    QElapsedTimer running;
    running.start();
    process.start();
    if (!process.waitForStarted(qMax(limitMs, 1000))) {
        if (process.state() == QProcess::NotRunning) {
            answer.ExitCode = ProcessStartFailed;
            answer.StartError = StartErrorText(process, question.Program);
            return QuestionEnd::Answered;
        }
        endRun();
        return QuestionEnd::OutlastedLimit;
    }
    QByteArray output;
    for (;;) {
        const bool finished = process.waitForFinished(50) || process.state() == QProcess::NotRunning;
        output += process.readAllStandardOutput();
        if (finished)
            break;
        if (cancelled.load() || output.size() > MostAnswerBytes) {
            endRun();
            return QuestionEnd::Ended;
        }
        if (running.elapsed() >= qMin(limitMs, EmulatorLateAnswerLimit())) {
            endRun();
            return QuestionEnd::OutlastedLimit;
        }
    }
    // The answer is in: what the run left behind (a launcher's emulator, a writer it started)
    // goes with it.
    SignalRun(token, SIGKILL);
    answer.ExitCode = process.exitStatus() == QProcess::CrashExit ? ProcessCrashed : process.exitCode();
    answer.Output = std::move(output);
    if (!question.KeptFile.isEmpty()) {
        // Read as the program's own files are, through the folders judged: not from another user's
        // folder put in the place of the one it ran in.
        RegularFile kept(folder + QLatin1Char('/') + question.KeptFile);
        if (OpenOwnFile(kept) && kept.size() <= MostAnswerBytes)
            answer.Kept = kept.readAll();
    }
    return QuestionEnd::Answered;
}

void PostToWindowThread(std::function<void()> work)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

using NoticeOf = std::function<void(const EmulatorQuestion &)> EmulatorAnswerNotices::*;

// The notice of the question for the main window and the listening windows (under the table's
// lock); told on the window thread, to each listener still there then. Empty when nobody listens.
std::function<void()> NoticeFor(const QuestionTable &table, NoticeOf kind, const EmulatorQuestion &question)
{
    QList<int> listeners;
    for (const auto &listener : table.Listeners)
        if (listener.second.*kind)
            listeners << listener.first;
    const std::function<void(const EmulatorQuestion &)> main = table.Notices.*kind;
    if (!main && listeners.isEmpty())
        return {};
    return [main, listeners, kind, question] {
        if (main)
            main(question);
        for (int id : listeners) {
            std::function<void(const EmulatorQuestion &)> tell;
            {
                QuestionTable &table = Table();
                const QMutexLocker lock(&table.Lock);
                for (const auto &listener : std::as_const(table.Listeners))
                    if (listener.first == id)
                        tell = listener.second.*kind;
            }
            if (tell)
                tell(question);
        }
    };
}

void StartQuestion(const std::shared_ptr<QuestionRun> &run);

// The question's end, told to whoever waits for it or kept for the next need.
void FinishQuestion(const std::shared_ptr<QuestionRun> &run, QuestionEnd end, const EmulatorAnswer &answer)
{
    QuestionTable &table = Table();
    std::function<void()> notice, refusalNotice;
    QList<std::shared_ptr<QuestionRun>> released;
    {
        const QMutexLocker lock(&table.Lock);
        run->Done = true;
        table.Running.removeAll(run);
        if (const StartErrorLine refusal = StartErrorLineOf(answer.StartError);
            end == QuestionEnd::Answered && answer.ExitCode == ProcessStartFailed && !refusal.SystemError
            && !table.Refused.contains(run->File)) {
            table.Refused.removeIf([&run](const ExecutableFile &file) { return file.Path == run->File.Path; });
            table.Refused.append(run->File);
            table.RefusalUntold.removeIf([&run](const auto &untold) { return untold.Question.Program == run->Question.Program; });
            table.RefusalUntold.append({run->Question, refusal.Text});
            refusalNotice = NoticeFor(table, &EmulatorAnswerNotices::NotStarted, run->Question);
        }
        if (end == QuestionEnd::Answered) {
            const std::pair asked(run->Question, run->File);
            table.AnsweredLate.removeAll(asked);
            if (run->Asked.elapsed() > EmulatorAskTimeLimit())
                table.AnsweredLate.append(asked);
        }
        if (end == QuestionEnd::Answered && run->Renew) {
            // The needs that wait for it take it; what is kept is a new answer, told when it comes.
            run->Answer = answer;
            run->Answer->Superseded = true;
            auto again = std::make_shared<QuestionRun>();
            again->Question = run->Question;
            again->File = ExecutableFileOf(run->Question.Program);
            again->Missed = true;
            released.append(again);
        } else if (end == QuestionEnd::Answered) {
            run->Answer = answer;
            if (run->Waiting == 0) {
                table.Kept.append({{run->Question, run->File}, answer});
                if (run->Missed)
                    notice = NoticeFor(table, &EmulatorAnswerNotices::LateAnswer, run->Question);
            }
        } else if (end == QuestionEnd::OutlastedLimit && !table.Silent.contains(run->File)) {
            table.Silent.removeIf([&run](const ExecutableFile &file) { return file.Path == run->File.Path; });
            table.Silent.append(run->File);
            table.SilenceTold.removeAll(run->File.Path);
            notice = NoticeFor(table, &EmulatorAnswerNotices::NoAnswer, run->Question);
        }
        // Questions held back for this executable: asked now that it answered; while another
        // question to it is still late they wait for that one; else they are dropped (it gave no
        // answer, or its question was no longer wanted), to be asked anew at the next need.
        if (end == QuestionEnd::Answered || !IsLate(table, run->File)) {
            for (qsizetype i = 0; i < table.HeldBack.size();) {
                if (table.HeldBack[i]->File != run->File) {
                    ++i;
                    continue;
                }
                if (end == QuestionEnd::Answered)
                    released.append(table.HeldBack[i]);
                else
                    table.HeldBack[i]->Done = true;
                table.HeldBack.removeAt(i);
            }
        }
        for (const std::shared_ptr<QuestionRun> &next : std::as_const(released)) {
            next->WaitEnds = WaitEndsOf(table, *next);
            table.Running.append(next);
        }
    }
    for (const std::shared_ptr<QuestionRun> &next : std::as_const(released))
        StartQuestion(next);
    if (notice)
        PostToWindowThread(std::move(notice));
    if (refusalNotice)
        PostToWindowThread(std::move(refusalNotice));
}

// Starts the question's thread; the run is already in the table.
void StartQuestion(const std::shared_ptr<QuestionRun> &run)
{
    QuestionTable &table = Table();
    ++table.Threads;
    run->Asked.start();
    std::thread([run] {
        EmulatorAnswer answer;
        const QuestionEnd end = PutQuestion(run->Question, run->Cancelled, EmulatorLateAnswerLimit(), answer);
        FinishQuestion(run, end, answer);
        --Table().Threads;
    }).detach();
}

bool OnWindowThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Waits until the run is done or its time limit has passed: never longer, never less. On the
// window thread the windows keep painting and the busy notice shows once the wait lasts a second.
void WaitWithinTheLimit(const QuestionRun &run, const std::function<bool()> &stopped)
{
    QuestionTable &table = Table();
    const auto over = [&table, &run, &stopped] {
        if (stopped && stopped())
            return true;
        const QMutexLocker lock(&table.Lock);
        return run.Done || run.WaitEnds.hasExpired();
    };
    if (over())
        return;
    if (!OnWindowThread()) {
        while (!over())
            QThread::msleep(10);
        return;
    }
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    // A close asked for meanwhile waits for nothing: the question is ended with the program.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &over] {
        if (over() || IsCloseDeferred())
            loop.quit();
    });
    poll.start(10);
    const BusyNoticeAfterASecond notice(run.Question.Program, run.Question.Arguments, BusyNoticeAfterASecond::Awaits::Answer);
    RunWaitLoop(loop);
}

// The run of this question that is under way, or a new one (started, or held back while the
// executable is late); nothing when its answer is kept (*kept then holds it) or the executable
// gave no answer before. A need that will wait for a run started here is counted as waiting
// before the run starts (*waiting then true): an answer that comes before the need waits is its
// own, not kept as well for the next need.
std::shared_ptr<QuestionRun> RunFor(const EmulatorQuestion &question, std::optional<EmulatorAnswer> *kept,
                                    bool *waiting = nullptr)
{
    const ExecutableFile file = ExecutableFileOf(question.Program);
    QuestionTable &table = Table();
    std::shared_ptr<QuestionRun> run;
    {
        const QMutexLocker lock(&table.Lock);
        if (table.Silent.contains(file))
            return nullptr;
        table.Kept.removeIf([&question, &file](const auto &entry) {
            return entry.first.first.Program == question.Program && entry.first.second != file;
        });
        for (const auto &entry : std::as_const(table.Kept))
            if (entry.first.first == question) {
                *kept = entry.second;
                return nullptr;
            }
        for (const auto *list : {&table.Running, &table.HeldBack})
            for (const std::shared_ptr<QuestionRun> &under : *list)
                if (under->Question == question && under->File == file)
                    return under;
        run = std::make_shared<QuestionRun>();
        run->Question = question;
        run->File = file;
        if (IsLate(table, file)) {
            run->Missed = true;
            table.HeldBack.append(run);
            return run;
        }
        run->WaitEnds = WaitEndsOf(table, *run);
        if (waiting) {
            run->Waiting = 1;
            *waiting = true;
        }
        table.Running.append(run);
    }
    // The questions still under way when the program ends are ended first.
    if (OnWindowThread()) {
        static const bool endedAtExit = (qAddPostRoutine(EndEmulatorQuestions), true);
        Q_UNUSED(endedAtExit);
    }
    StartQuestion(run);
    return run;
}

} // namespace

int EmulatorAskTimeLimit()
{
    const int set = g_askTimeLimit.load();
    return set > 0 ? set : EmulatorAskTimeLimitMs;
}

int EmulatorLateAnswerLimit()
{
    const int set = g_lateAnswerLimit.load();
    return set > 0 ? set : EmulatorLateAnswerLimitMs;
}

void SetEmulatorAskTimeLimit(int ms) { g_askTimeLimit.store(qMax(0, ms)); }

void SetEmulatorLateAnswerLimit(int ms) { g_lateAnswerLimit.store(qMax(0, ms)); }

bool EmulatorGaveNoAnswer(const QString &program)
{
    const ExecutableFile file = ExecutableFileOf(program);
    QuestionTable &table = Table();
    const QMutexLocker lock(&table.Lock);
    return table.Silent.contains(file);
}

bool EmulatorAnswerIsLate(const QString &program)
{
    const ExecutableFile file = ExecutableFileOf(program);
    QuestionTable &table = Table();
    const QMutexLocker lock(&table.Lock);
    return IsLate(table, file);
}

bool EmulatorQuestionIsUnderWay(const EmulatorQuestion &question)
{
    const ExecutableFile file = ExecutableFileOf(question.Program);
    QuestionTable &table = Table();
    const QMutexLocker lock(&table.Lock);
    return std::any_of(table.Running.cbegin(), table.Running.cend(), [&question, &file](const auto &run) {
        return run->Question == question && run->File == file;
    });
}

std::optional<EmulatorAnswer> AskEmulator(const EmulatorQuestion &question, EmulatorWait wait, const std::function<bool()> &stopped)
{
    std::optional<EmulatorAnswer> kept;
    bool counted = false;
    const std::shared_ptr<QuestionRun> run = RunFor(question, &kept, wait == EmulatorWait::NotAtAll ? nullptr : &counted);
    if (!run)
        return kept;
    QuestionTable &table = Table();
    {
        const QMutexLocker lock(&table.Lock);
        if (run->Done)
            return run->Answer;   // it came meanwhile, for a need that waited for it
        if (table.HeldBack.contains(run) || wait == EmulatorWait::NotAtAll) {
            // Its answer, when it comes, is kept and the window told.
            run->Missed = true;
            return std::nullopt;
        }
        if (!counted)
            ++run->Waiting;
    }
    WaitWithinTheLimit(*run, stopped);
    const QMutexLocker lock(&table.Lock);
    --run->Waiting;
    if (run->Done)
        return run->Answer;
    // It runs on: its answer is kept for the next need when it comes.
    run->Missed = true;
    return std::nullopt;
}

void AskEmulatorAhead(const EmulatorQuestion &question)
{
    std::optional<EmulatorAnswer> kept;
    RunFor(question, &kept);
}

void ForgetEmulatorAnswer(const EmulatorQuestion &question)
{
    QuestionTable &table = Table();
    const QMutexLocker lock(&table.Lock);
    table.Kept.removeIf([&question](const auto &entry) { return entry.first.first == question; });
    // One under way is neither ended nor asked anew beside it (that would hold the window again and
    // start a silent emulator's time over): its answer may be an old one, so it is asked once more
    // when it has answered. One held back is asked only then anyway.
    for (const std::shared_ptr<QuestionRun> &run : std::as_const(table.Running))
        if (run->Question == question)
            run->Renew = true;
}

void EndEmulatorQuestions()
{
    QuestionTable &table = Table();
    {
        const QMutexLocker lock(&table.Lock);
        // Nothing is told to a window that is going: an answer coming meanwhile is kept only.
        table.Notices = {};
        table.Listeners.clear();
        table.HeldBack.clear();
        for (const std::shared_ptr<QuestionRun> &run : std::as_const(table.Running))
            run->Cancelled = true;
    }
    // Each run ends within a few seconds of being told (EndRunWhole waits five at most for a
    // process stuck in the kernel).
    QElapsedTimer waited;
    waited.start();
    while (table.Threads.load() > 0 && waited.elapsed() < 6000)
        QThread::msleep(5);
}

void SetEmulatorAnswerNotices(EmulatorAnswerNotices notices)
{
    QuestionTable &table = Table();
    const QMutexLocker lock(&table.Lock);
    table.Notices = std::move(notices);
}

EmulatorAnswerListener::EmulatorAnswerListener(EmulatorAnswerNotices notices)
{
    QuestionTable &table = Table();
    const QMutexLocker lock(&table.Lock);
    id_ = table.NextListener++;
    table.Listeners.append({id_, std::move(notices)});
}

EmulatorAnswerListener::~EmulatorAnswerListener()
{
    QuestionTable &table = Table();
    const QMutexLocker lock(&table.Lock);
    table.Listeners.removeIf([this](const auto &listener) { return listener.first == id_; });
}

namespace {

// What the program does without the answer to the question, by the switch that asks it; empty for
// a question of no known switch. *mame (when given): the question is put to MAME.
QString WithoutTheAnswer(const EmulatorQuestion &question, bool *mame = nullptr)
{
    // "%1": the file the question was to give. The question whose console output is shown as it
    // came is the user's own command (Run Command), whatever its words.
    struct Unanswered {
        const char *Switch;
        bool Mame;
        const char *Without;
    };
    static constexpr Unanswered unanswered[] = {
        {"-showconfig", true, "MAME's option folders and the options it knows stay unknown."},
        {"-help", true, "its version and build stay unknown and are not stored."},
        {"-createconfig", true, "it wrote no %1 of its own, so no option file was made from it."},
        {"-showusage", true, "Run with Extra Parameters offers every switch, unchecked against the ones this MAME takes."},
        {"-listmedia", true, "a multi-slot machine's cartridge slots are counted from the program's own table, not MAME's."},
        {"-h", false, "its version stays unknown and is not stored."},
        {"-version", false, "its version stays unknown and is not stored."},
    };
    const Unanswered command{nullptr, true, "the answer Run Command asked for is not shown."};
    const Unanswered *kind = question.WithErrorOutput ? &command : nullptr;
    for (const Unanswered &row : unanswered)
        if (!kind && question.Arguments.value(0) == QLatin1String(row.Switch))
            kind = &row;
    if (mame)
        *mame = kind && kind->Mame;
    QString without = kind ? QString::fromLatin1(kind->Without) : QString();
    without.replace(QLatin1String("%1"), question.KeptFile);
    return without;
}

}   // namespace

UserMessage EmulatorNoAnswerMessage(const EmulatorQuestion &question)
{
    bool mame = false;
    const QString without = WithoutTheAnswer(question, &mame);
    UserMessage message{.Caption = QStringLiteral("Warning"), .Title = QStringLiteral("Emulator gave no answer"),
                        .IconKind = MessageIconWarning};
    message.Add(QStringLiteral("    "))
        .Add(question.Program, 2, MessageStyleBold)
        .Add(QStringLiteral(" gave no answer to \"") + FormatCommandLine(QFileInfo(question.Program).fileName(), question.Arguments)
             + QStringLiteral("\" within %1 seconds, so its run was ended").arg(EmulatorLateAnswerLimit() / 1000)
             + (without.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + without)
             + QStringLiteral("\r\n\r\nUntil the file changes the program asks it nothing more")
             + (mame ? QStringLiteral(" and goes on without the answers it has not given: a version or build it has not "
                                      "given is not stored, option folders it has not named are MAME's usual ones (the "
                                      "executable's folder, $HOME/.mame and /etc/mame), an option change is saved as you "
                                      "set it, and Run Command shows no answer.")
                     : QStringLiteral(".")));
    return message;
}

bool ClaimEmulatorNoAnswerNotice(const QString &program)
{
    const QString path = QFileInfo(program).absoluteFilePath();
    QuestionTable &table = Table();
    const QMutexLocker lock(&table.Lock);
    if (table.SilenceTold.contains(path))
        return false;
    table.SilenceTold.append(path);
    return true;
}

std::optional<EmulatorNotStarted> TakeEmulatorNotStarted(const QString &program)
{
    QuestionTable &table = Table();
    const QMutexLocker lock(&table.Lock);
    for (qsizetype i = 0; i < table.RefusalUntold.size(); ++i)
        if (table.RefusalUntold[i].Question.Program == program)
            return table.RefusalUntold.takeAt(i);
    return std::nullopt;
}

UserMessage EmulatorNotStartedMessage(const EmulatorNotStarted &refused)
{
    const EmulatorQuestion &question = refused.Question;
    const QString without = WithoutTheAnswer(question);
    UserMessage message{.Caption = QStringLiteral("Warning"), .Title = QStringLiteral("Emulator not started"),
                        .IconKind = MessageIconWarning};
    message.Add(QStringLiteral("    "))
        .Add(question.Program, 2, MessageStyleBold)
        .Add(QStringLiteral(" was not started to answer \"") + FormatCommandLine(QFileInfo(question.Program).fileName(), question.Arguments)
             + (without.isEmpty() ? QStringLiteral("\".") : QStringLiteral("\": ") + without) + QStringLiteral("\r\n"))
        .Add(refused.Reason, 7, MessageStyleBold);
    return message;
}

std::optional<QByteArray> CaptureEmulatorOutput(const QString &program, const QStringList &args,
                                                const QString &workingFolder)
{
    const std::optional<EmulatorAnswer> answer = AskEmulator({program, args, workingFolder, QString()});
    if (!answer || answer->ExitCode == ProcessStartFailed)
        return std::nullopt;
    return answer->Output;
}

qint32 FileDosDateTime(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? DateTimeToFileDate(info.lastModified()) : kNoDosDateTime;
}

QString FolderOf(const QString &path)
{
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString FindFileIgnoringCase(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString found = FindFileCaseInsensitive(path);
    return QFileInfo(found).isFile() ? found : QString();
}

bool IsBatchFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("sh") || suffix == QLatin1String("bat") || suffix == QLatin1String("cmd");
}

QString ExecutableStem(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (IsBatchFile(path) || suffix == QLatin1String("exe"))
        return info.completeBaseName();
    return info.fileName();
}

bool IsExecutableNamed(const QString &path, std::initializer_list<const char *> names)
{
    const QString stem = ExecutableStem(path);
    for (const char *name : names)
        if (stem.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
