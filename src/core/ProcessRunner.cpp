#include "core/ProcessRunner.h"

#include "core/AtomicFileWriter.h"
#include "core/BusyGuard.h"
#include "core/ChildOutput.h"
#include "core/FileStreams.h"
#include "core/LinkRuleOperations.h"
#include "core/TextCodec.h"
#include "core/UserMessages.h"
#include "platform/ChildProcesses.h"
#include "platform/JudgedPaths.h"
#include "platform/RegularFiles.h"
#include "platform/UserInputDuringWaits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool NeedsQuotes(const QString &argument)
{
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument)
        if (c.isSpace() || c == QLatin1Char('"'))
            return true;
    return false;
}

// The processes the runners wait for, so a close can end them.
QList<QPointer<QProcess>> &Waited()
{
    static QList<QPointer<QProcess>> processes;
    return processes;
}

// The runs a runner waits for after their first process ended.
QList<QByteArray> &WaitedRuns()
{
    static QList<QByteArray> runs;
    return runs;
}

// Waits, as WaitForEnd does, until no process of the run is left; `seen` is told its running
// processes each time the wait looks at the run.
void WaitForRunEnd(const QByteArray &token, const std::function<void(const QList<ProcessIdentity> &)> &seen)
{
    WaitedRuns().append(token);
    const auto forget = qScopeGuard([&token] { WaitedRuns().removeOne(token); });
    QEventLoop loop;
    const RunEndWatch watch(token, seen, [&loop] { loop.quit(); });
    if (!watch.Ended())
        RunWaitLoop(loop);
}

// The programs started without waiting that end with this program, until they end.
QList<QPointer<QProcess>> &StartedNotWaited()
{
    static QList<QPointer<QProcess>> processes;
    return processes;
}

// Waits for the process to finish (or to fail) while the event loop keeps running: the window
// repaints and timers fire, but no command can be started meanwhile (the user's input follows the
// rule of RunWaitLoop). With a time limit, a run that outlasts it is ended, every process of it,
// and the answer is true.
bool WaitForEnd(QProcess &process, const QString &program, bool busyNotice = false, int timeLimitMs = 0)
{
    if (process.state() == QProcess::NotRunning)
        return false;
    Waited().append(&process);
    const auto forget = qScopeGuard([&process] { Waited().removeAll(&process); });
    QEventLoop loop;
    // A wait that passes a second shows the busy notice until the program ends.
    const BusyNoticeAfterASecond notice(busyNotice ? program : QString(), process.arguments());
    bool timedOut = false;
    QTimer limit;
    if (timeLimitMs > 0) {
        limit.setSingleShot(true);
        limit.setTimerType(Qt::PreciseTimer);   // a coarse timer may fire a twentieth early
        QObject::connect(&limit, &QTimer::timeout, &loop, [&process, &timedOut] {
            if (process.state() == QProcess::NotRunning)
                return;
            timedOut = true;
            SignalRun(RunTokenOf(process), SIGKILL);
            process.kill();
        });
        limit.start(timeLimitMs);
    }
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError) {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    if (process.state() != QProcess::NotRunning)
        RunWaitLoop(loop);
    return timedOut;
}

}   // namespace

QString StartErrorText(const QProcess &process, const QString &program)
{
    const QString located = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(located.isEmpty() ? program : located);
    int code = StartErrorNumber(process);
    if (code == 0) {
        if (located.isEmpty() || !info.exists())
            code = ENOENT;
        else if (info.isDir() || !info.isExecutable())
            code = EACCES;
    }
    if (code == 0)
        return QStringLiteral("0: ") + process.errorString();
    QString text = QString::fromLocal8Bit(std::strerror(code));
    // A script that exists but cannot start: its "#!" line names a program that is missing.
    if (code == ENOENT && info.isFile()) {
        const QString interpreter = ScriptInterpreter(info.filePath());
        if (!interpreter.isEmpty())
            text += QStringLiteral(" (the interpreter \"") + interpreter + QStringLiteral("\" of the script)");
    }
    return QString::number(code) + QStringLiteral(": ") + text;
}

QString SignalText(int signal)
{
    const char *name = signal > 0 ? sigabbrev_np(signal) : nullptr;
    if (!name)
        return QString::number(signal);
    QString text = QStringLiteral("SIG") + QString::fromLatin1(name);
    if (const char *description = strsignal(signal))
        text += QStringLiteral(" (") + QString::fromLocal8Bit(description) + QLatin1Char(')');
    return text;
}

namespace {

int ExitValue(const QProcess &process)
{
    if (process.exitStatus() == QProcess::CrashExit)
        return ProcessCrashed;
    return process.exitCode();
}

// Which of the child's outputs this program reads: the standard output unless a file takes it,
// the error output unless it joins the standard output.
ChildOutput::Channels OutputChannels(const ProcessCommand &command)
{
    ChildOutput::Channels channels;
    channels.Output = command.OutputFile.isEmpty();
    channels.ErrorToOutput = command.MergeErrorOutput && channels.Output;
    channels.Error = !command.MergeErrorOutput;
    return channels;
}

// The file that takes the child's standard output is made here as every file the program writes
// is, under the link rule, and handed over as it was opened (through /proc/self/fd, which QProcess
// opens before the child starts): a link another user put in its place is never written through.
// When it cannot be made (refused, or for the system's reason), the run does not start and counts
// as failed: the returned text says why (empty when the file was made).
QString SetOutputFileUnderLinkRule(QProcess &process, const QString &fileName)
{
    const int fd = OpenFileUnderLinkRule(fileName, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) {
        process.setStandardOutputFile(QProcess::nullDevice());
        const QString refused = RefusedLinkWriteReason(fileName);
        // Told here, with the run: the refusals' own box does not repeat it.
        if (!refused.isEmpty())
            RefusedLinkWriteTold(fileName);
        return QString::number(-fd) + QStringLiteral(": ")
               + QStringLiteral("Cannot write file \"%1\". %2")
                     .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()),
                          refused.isEmpty() ? SysErrorMessageW(-fd) : refused);
    }
    process.setStandardOutputFile(QStringLiteral("/proc/self/fd/") + QString::number(fd), QIODevice::Truncate);
    HoldUntilStarted(process, fd);
    return {};
}

// Sets the process up as the command says, its outputs into the pipes of `output` where no file
// takes them (without pipes, where this program's own go). Returns the run's token; a text in
// *outputFailure says why the program may not run or the output file could not be made (then the
// run must not start).
QByteArray Configure(QProcess &process, const ProcessCommand &command, const ChildOutput *output, QString *outputFailure)
{
    process.setArguments(command.Arguments);
    if (!command.WorkingFolder.isEmpty())
        process.setWorkingDirectory(command.WorkingFolder);
    // Qt makes no pipes of its own: a file takes the standard output, the rest goes into the
    // output's pipes (or, without them, where this program's own goes).
    if (command.MergeErrorOutput && !command.OutputFile.isEmpty())
        process.setProcessChannelMode(QProcess::MergedChannels);
    else if (!command.OutputFile.isEmpty())
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    const QByteArray token =
        RunInGroupOfItsOwn(process, command.EndWithProgram, command.RunToken, output ? output->ChildEnds() : ChildOutputEnds{});
    // What starts is the very program judged: a program another user put in the way, whoever
    // named it, is not run, and one they could swap is run from the file judged.
    *outputFailure = SetProgramUnderLinkRule(process, command.Program);
    if (outputFailure->isEmpty() && !command.OutputFile.isEmpty())
        *outputFailure = SetOutputFileUnderLinkRule(process, command.OutputFile);
    return token;
}

// Characters that a report of the emulator's words leaves out: control characters but the tab,
// and the marks that turn the direction of the text after them.
bool LeftOutOfReport(char16_t c)
{
    return (c < 0x20 && c != u'\t') || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F
           || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The bytes without terminal escape sequences: control sequences (ESC [ ... final), strings (ESC ]
// ESC P ESC _ ESC ^ ESC X ... up to BEL or ESC \) and the two- and three-byte ones (ESC ( B).
QByteArray WithoutEscapeSequences(const QByteArray &bytes)
{
    QByteArray plain;
    plain.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (bytes[i] != '\x1b') {
            plain.append(bytes[i++]);
            continue;
        }
        ++i;
        if (i >= n)
            break;
        const char kind = bytes[i++];
        if (kind == '[') {
            while (i < n && (uchar(bytes[i]) < 0x40 || uchar(bytes[i]) > 0x7E) && uchar(bytes[i]) >= 0x20)
                ++i;
            if (i < n && uchar(bytes[i]) >= 0x40)
                ++i;
        } else if (kind == ']' || kind == 'P' || kind == '_' || kind == '^' || kind == 'X') {
            while (i < n && bytes[i] != '\x07' && bytes[i] != '\n' && !(bytes[i] == '\x1b' && i + 1 < n && bytes[i + 1] == '\\'))
                ++i;
            if (i < n && bytes[i] == '\x07')
                ++i;
            else if (i < n && bytes[i] == '\x1b')
                i += 2;
        } else {
            while (i < n && uchar(kind) >= 0x20 && uchar(kind) <= 0x2F && uchar(bytes[i]) >= 0x20 && uchar(bytes[i]) <= 0x2F)
                ++i;
            if (uchar(kind) >= 0x20 && uchar(kind) <= 0x2F && i < n)
                ++i;
        }
    }
    return plain;
}

}   // namespace

QStringList LastErrorLines(const QByteArray &errorOutput, int maxLines)
{
    QStringList lines;
    const QByteArray plain = WithoutEscapeSequences(errorOutput);
    qsizetype end = plain.size();
    while (end > 0 && lines.size() < maxLines) {
        qsizetype start = end;
        while (start > 0 && plain[start - 1] != '\n' && plain[start - 1] != '\r')
            --start;
        QString line = DecodeText(QByteArrayView(plain).sliced(start, end - start));
        line.removeIf([](QChar c) { return LeftOutOfReport(c.unicode()); });
        line = line.trimmed();
        if (!line.isEmpty())
            lines.prepend(line.size() > 300 ? line.left(300) + QStringLiteral("...") : line);
        end = start - 1;
    }
    return lines;
}

QString FormatCommandLine(const QString &program, const QStringList &arguments)
{
    QStringList parts;
    parts.reserve(arguments.size() + 1);
    for (const QString &part : QStringList{program} + arguments) {
        if (!NeedsQuotes(part)) {
            parts.append(part);
            continue;
        }
        QString quoted = part;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        parts.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
    }
    return parts.join(QLatin1Char(' '));
}

ProcessRunner::ProcessRunner() : ReportFailure(ShowProcessFailure) {}

bool ProcessRunner::MinimizeAllowed() const { return !(DisableMinimize && DisableMinimize()); }

void ProcessRunner::BeforeGame()
{
    if (RunningGame && Window && MinimizeAllowed())
        Window->MinimizeWindow();
}

void ProcessRunner::AfterGame()
{
    if (!RunningGame || !Window)
        return;
    if (MinimizeAllowed())
        Window->RestoreWindow();
    Window->BringToFrontAndFocus();
}

int ProcessRunner::RunProcess(const ProcessCommand &command, bool wait)
{
    // A run not waited for stays this program's child until it ends, so that it ends with the
    // program as every other child does.
    auto process = std::make_unique<QProcess>();
    // What it writes is read for as long as a process of its run writes, passed on to this
    // program's own output as it comes, and the end of its error output kept for a report of the
    // run: nothing piles up in memory however long the run lasts.
    const std::shared_ptr<ChildOutput> output = ChildOutput::Open(OutputChannels(command));
    QString outputFailure;
    const QByteArray token = Configure(*process, command, output.get(), &outputFailure);
    if (outputFailure.isEmpty())
        process->start();
    const bool started = outputFailure.isEmpty() && process->waitForStarted(-1);
    if (output)
        output->ChildStarted();
    int result = 0;
    if (!started) {
        result = ProcessStartFailed;
        if (ReportFailure)
            ReportFailure(QStringLiteral("Run Process"), FormatCommandLine(command),
                          outputFailure.isEmpty() ? StartErrorText(*process, command.Program) : outputFailure);
    }
    BeforeGame();
    if (started && !wait) {
        QProcess *running = process.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        if (command.EndWithProgram) {
            StartedNotWaited().removeAll(nullptr);   // those that ended meanwhile
            StartedNotWaited().append(running);
        }
    }
    if (started && wait) {
        LastErrorOutput.clear();
        if (command.RunProcesses) {
            QList<ProcessIdentity> child;
            const qint64 id = process->processId();
            if (const std::optional<quint64> start = ProcessStartTime(id))
                child.append({id, *start});
            command.RunProcesses(child);
        }
        ++waiting_;
        // The child's end and what its run left running are one wait for the user's input.
        const DropUserInputScope wait;
        const bool timedOut = WaitForEnd(*process, command.Program, BusyNotice, command.TimeLimitMs);
        result = timedOut ? ProcessTimedOut : ExitValue(*process);
        LastCrashSignal = result == ProcessCrashed ? process->exitCode() : 0;
        if (command.WaitForItsGroup) {
            WaitForRunEnd(token, [&command](const QList<ProcessIdentity> &running) {
                if (command.RunProcesses)
                    command.RunProcesses(running);
            });
            ForgetRunOnceEnded(token);
        }
        if (output) {
            output->ReadNow();
            LastErrorOutput = output->ErrorEnd();
        }
        --waiting_;
    }
    AfterGame();
    return result;
}

namespace {

std::atomic<int> listOutputIdleLimit{0};
// How often a batch that waits looks whether its outputs grew.
constexpr int RunsWatchedEveryMs = 200;

}   // namespace

int ListOutputIdleLimit()
{
    const int set = listOutputIdleLimit.load();
    return set > 0 ? set : ListOutputIdleLimitMs;
}

void SetListOutputIdleLimit(int ms) { listOutputIdleLimit.store(qMax(0, ms)); }

struct ProcessBatch::Run {
    QProcess Process;
    std::shared_ptr<ChildOutput> Output;
    QElapsedTimer Timer;
    qint64 EndedAt = -1;
    bool HandedOut = false;
    QString OutputFile;
    qint64 OutputSize = -1;
    qint64 GrewAt = 0;   // when its output last grew, in milliseconds after its start
    int EndedBy = 0;     // ProcessIdle or ProcessStopped when the batch ended it
};

ProcessBatch::ProcessBatch(ProcessRunner &runner) : runner_(runner) {}

int ProcessBatch::RunAndWait(ProcessRunner &runner, const ProcessCommand &command)
{
    ProcessBatch batch(runner);
    const int index = batch.Start(command);
    if (index == ProcessStartFailed)
        return ProcessStartFailed;
    batch.WaitForNext();
    return batch.ExitValue(index);
}

ProcessBatch::~ProcessBatch()
{
    KillAll();
    for (const auto &run : runs_) {
        Waited().removeAll(&run->Process);
        // What a launcher left writing into a list output nobody reads any more ends too.
        const QByteArray token = RunTokenOf(run->Process);
        if (!token.isEmpty()) {
            SignalRun(token, SIGKILL);
            ForgetRunOnceEnded(token);
        }
    }
}

int ProcessBatch::Start(const ProcessCommand &command)
{
    auto run = std::make_unique<Run>();
    run->OutputFile = command.OutputFile;
    if (IsCloseDeferred()) {
        // The program closes: what the run would make is never used.
        run->EndedBy = ProcessStopped;
        run->EndedAt = 0;
        runs_.push_back(std::move(run));
        return int(runs_.size()) - 1;
    }
    run->Output = ChildOutput::Open(OutputChannels(command));
    QString outputFailure;
    Configure(run->Process, command, run->Output.get(), &outputFailure);
    run->Timer.start();
    if (outputFailure.isEmpty())
        run->Process.start();
    const bool started = outputFailure.isEmpty() && run->Process.waitForStarted(-1);
    if (run->Output)
        run->Output->ChildStarted();
    if (!started) {
        if (runner_.ReportFailure)
            runner_.ReportFailure(QStringLiteral("Run Process"), FormatCommandLine(command),
                                  outputFailure.isEmpty() ? StartErrorText(run->Process, command.Program) : outputFailure);
        return ProcessStartFailed;
    }
    Run *raw = run.get();
    auto ended = [raw] {
        if (raw->EndedAt < 0 && raw->Process.state() == QProcess::NotRunning)
            raw->EndedAt = raw->Timer.elapsed();
    };
    QObject::connect(&raw->Process, &QProcess::finished, &raw->Process, ended);
    QObject::connect(&raw->Process, &QProcess::errorOccurred, &raw->Process, ended);
    // A close of the program ends the batch's programs as it ends a single run's.
    Waited().append(&raw->Process);
    runs_.push_back(std::move(run));
    return int(runs_.size()) - 1;
}

int ProcessBatch::WaitForNext()
{
    auto ready = [this]() -> int {
        for (size_t i = 0; i < runs_.size(); ++i) {
            Run &run = *runs_[i];
            if (!run.HandedOut && run.Process.state() == QProcess::NotRunning) {
                if (run.EndedAt < 0)
                    run.EndedAt = run.Timer.elapsed();
                run.HandedOut = true;
                return int(i);
            }
        }
        return -1;
    };
    auto pending = [this] {
        for (const auto &run : runs_)
            if (!run->HandedOut)
                return true;
        return false;
    };
    int next = ready();
    if (next >= 0 || !pending())
        return next;
    QEventLoop loop;
    for (const auto &run : runs_) {
        if (run->HandedOut)
            continue;
        QObject::connect(&run->Process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&run->Process, &QProcess::errorOccurred, &loop, [&loop, p = &run->Process](QProcess::ProcessError) {
            if (p->state() == QProcess::NotRunning)
                loop.quit();
        });
    }
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [this] { WatchRuns(); });
    watch.start(RunsWatchedEveryMs);
    ++runner_.waiting_;
    {
        const DropUserInputScope wait;
        WatchRuns();
        while ((next = ready()) < 0)
            RunWaitLoop(loop);
    }
    --runner_.waiting_;
    return next;
}

bool ProcessBatch::WaitForEnd(int index, int ms)
{
    WatchRuns();
    Run &run = *runs_[size_t(index)];
    if (run.Process.state() != QProcess::NotRunning)
        run.Process.waitForFinished(ms);
    if (run.Process.state() != QProcess::NotRunning)
        return false;
    if (run.EndedAt < 0)
        run.EndedAt = run.Timer.elapsed();
    return true;
}

int ProcessBatch::ExitValue(int index) const
{
    const Run &run = *runs_[size_t(index)];
    return run.EndedBy != 0 ? run.EndedBy : ::ExitValue(run.Process);
}

void ProcessBatch::WatchRuns()
{
    if (watched_.isValid() && watched_.elapsed() < RunsWatchedEveryMs / 2)
        return;
    watched_.start();
    const int limit = ListOutputIdleLimit();
    for (const auto &run : runs_) {
        if (run->Process.state() == QProcess::NotRunning)
            continue;
        if (IsCloseDeferred()) {
            EndRun(*run, ProcessStopped);
            continue;
        }
        // Growth of the output is what counts: a slow emulator that keeps writing is never cut.
        const qint64 size = QFileInfo(run->OutputFile).size();
        const qint64 now = run->Timer.elapsed();
        if (size != run->OutputSize) {
            run->OutputSize = size;
            run->GrewAt = now;
        } else if (now - run->GrewAt >= limit) {
            EndRun(*run, ProcessIdle);
        }
    }
}

void ProcessBatch::EndRun(Run &run, int reason)
{
    run.EndedBy = reason;
    EndRunWhole(run.Process);
}

qint64 ProcessBatch::ElapsedMs(int index) const
{
    const Run &run = *runs_[size_t(index)];
    return run.EndedAt >= 0 ? run.EndedAt : run.Timer.elapsed();
}

void ProcessBatch::KillAll()
{
    for (const auto &run : runs_) {
        if (run->Process.state() != QProcess::NotRunning)
            EndRunWhole(run->Process);
    }
}

void EndRunWhole(QProcess &process)
{
    SignalRun(RunTokenOf(process), SIGKILL);
    process.kill();
    process.waitForFinished(5000);
}

BusyNoticeAfterASecond::BusyNoticeAfterASecond(const QString &program, const QStringList &arguments, Awaits awaits)
{
    // The notice is a window: only the window thread shows it.
    const QCoreApplication *application = QCoreApplication::instance();
    if (program.isEmpty() || !application || QThread::currentThread() != application->thread())
        return;
    const QString name = QFileInfo(program).fileName();
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout,
                     [this, text = awaits == Awaits::Answer
                                       ? QStringLiteral("Waiting for ") + FormatCommandLine(name, {}) + QStringLiteral(" to answer ")
                                             + FormatCommandLine(arguments.value(0), arguments.mid(1)) + QStringLiteral("...")
                                       : QStringLiteral("Waiting for ") + FormatCommandLine(name, arguments)
                                             + QStringLiteral(" to end...")] {
                         shown_ = true;
                         ShowBusyNotice(QStringLiteral("Please wait"), text, true);
                     });
    timer_->start(1000);
}

BusyNoticeAfterASecond::~BusyNoticeAfterASecond()
{
    if (shown_)
        CloseBusyNotice();
}

void EndChildProcesses()
{
    QList<QPointer<QProcess>> children = Waited();
    StartedNotWaited().removeAll(nullptr);
    children += StartedNotWaited();
    for (const QPointer<QProcess> &process : std::as_const(children)) {
        if (!process || process->state() == QProcess::NotRunning)
            continue;
        // The child with everything of its run, wherever that went; only processes that carry the
        // run's mark are signalled.
        const QByteArray token = RunTokenOf(*process);
        if (SignalRun(token, SIGTERM) == 0)
            process->terminate();
        QTimer::singleShot(2000, process.data(), [process, token] {
            if (process && process->state() != QProcess::NotRunning) {
                SignalRun(token, SIGKILL);
                process->kill();
            }
        });
    }
    for (const QByteArray &token : std::as_const(WaitedRuns())) {
        SignalRun(token, SIGTERM);
        QTimer::singleShot(2000, [token] {
            if (WaitedRuns().contains(token))
                SignalRun(token, SIGKILL);
        });
    }
}

int RunningChildProcessCount()
{
    int count = 0;
    for (const QPointer<QProcess> &process : std::as_const(Waited()))
        count += process && process->state() != QProcess::NotRunning ? 1 : 0;
    for (const QByteArray &token : std::as_const(WaitedRuns()))
        count += RunStillRuns(token) ? 1 : 0;
    return count;
}

void ShowProcessFailure(const QString &title, const QString &commandLine, const QString &errorText)
{
    const StartErrorLine error = StartErrorLineOf(errorText);
    UserMessage message{.Caption = QStringLiteral("Error"), .Title = title, .IconKind = MessageIconError};
    message.Add(QStringLiteral("    Failed to create the process.\r\n"))
        .Add(commandLine, 2, MessageStyleBold)
        .Add(error.Lead)
        .Add(error.Text, 7, MessageStyleBold);
    ReportUserMessage(message);
}

StartErrorLine StartErrorLineOf(const QString &errorText)
{
    const qsizetype colon = errorText.indexOf(QLatin1String(": "));
    bool number = false;
    const int code = colon > 0 ? errorText.first(colon).toInt(&number) : 0;
    // A refusal of the program's own comes without a number.
    if (!number)
        return {QStringLiteral("\r\n"), errorText, false};
    if (!OwnErrorNumberText(code).isEmpty())
        return {QStringLiteral("\r\n"), errorText.mid(colon + 2), false};
    return {QStringLiteral("\r\nError Code "), errorText};
}
