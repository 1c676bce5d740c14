#include "core/ProcessRunner.h"

#include "core/TextCodec.h"
#include "core/UserMessages.h"
#include "platform/ChildProcesses.h"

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

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <memory>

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

// The process groups a runner waits for after their first process ended.
QList<qint64> &WaitedGroups()
{
    static QList<qint64> groups;
    return groups;
}

// Waits, as WaitForEnd does, until no process of the group is left; `seen` is told its running
// processes each time the wait looks at the group.
void WaitForGroupEnd(qint64 group, const std::function<void(const QList<ProcessIdentity> &)> &seen)
{
    WaitedGroups().append(group);
    const auto forget = qScopeGuard([group] { WaitedGroups().removeOne(group); });
    QEventLoop loop;
    const ProcessGroupEndWatch watch(group, seen, [&loop] { loop.quit(); });
    if (!watch.Ended())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The programs started without waiting that end with this program, until they end.
QList<QPointer<QProcess>> &StartedNotWaited()
{
    static QList<QPointer<QProcess>> processes;
    return processes;
}

// Waits for the process to finish (or to fail) while the event loop keeps running without
// user input: the window repaints and timers fire, but no command can be started meanwhile.
void WaitForEnd(QProcess &process, const QString &busyMessage = QString())
{
    if (process.state() == QProcess::NotRunning)
        return;
    Waited().append(&process);
    const auto forget = qScopeGuard([&process] { Waited().removeAll(&process); });
    QEventLoop loop;
    // A wait that passes a second shows the busy notice until the program ends (only on the
    // window's thread: the notice is a window).
    bool noticeShown = false;
    QTimer notice;
    if (!busyMessage.isEmpty() && QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        notice.setSingleShot(true);
        QObject::connect(&notice, &QTimer::timeout, &loop, [&noticeShown, &busyMessage] {
            noticeShown = true;
            ShowBusyNotice(QStringLiteral("Please wait"), busyMessage, true);
        });
        notice.start(1000);
    }
    const auto closeNotice = qScopeGuard([&noticeShown] {
        if (noticeShown)
            CloseBusyNotice();
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError) {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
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

void Configure(QProcess &process, const ProcessCommand &command)
{
    process.setProgram(command.Program);
    process.setArguments(command.Arguments);
    if (!command.WorkingFolder.isEmpty())
        process.setWorkingDirectory(command.WorkingFolder);
    if (command.MergeErrorOutput)
        process.setProcessChannelMode(QProcess::MergedChannels);
    if (!command.OutputFile.isEmpty())
        process.setStandardOutputFile(command.OutputFile, QIODevice::Truncate);
    process.setStandardInputFile(QProcess::nullDevice());
    RunInGroupOfItsOwn(process, command.EndWithProgram);
}

}   // namespace

QStringList LastErrorLines(const QByteArray &errorOutput, int maxLines)
{
    QStringList lines;
    const QStringList all = DecodeText(errorOutput).split(QRegularExpression(QStringLiteral("[\\r\\n]+")));
    for (auto it = all.crbegin(); it != all.crend() && lines.size() < maxLines; ++it) {
        const QString line = it->trimmed();
        if (!line.isEmpty())
            lines.prepend(line.size() > 300 ? line.left(300) + QStringLiteral("...") : line);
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
    Configure(*process, command);
    // Nothing reads what it writes: it goes where the program's own output goes.
    if (!wait && command.OutputFile.isEmpty())
        process->setProcessChannelMode(QProcess::ForwardedChannels);
    // A waited run's output is read here as it comes (merged output is the caller's choice and
    // stays as it was).
    const bool reads = wait && !command.MergeErrorOutput;
    process->start();
    const bool started = process->waitForStarted(-1);
    int result = 0;
    if (!started) {
        result = ProcessStartFailed;
        if (ReportFailure)
            ReportFailure(QStringLiteral("Run Process"), FormatCommandLine(command),
                          StartErrorText(*process, command.Program));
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
        // What it writes to its error output is passed on as it comes, and its end is kept for a
        // report of the run; its standard output goes where this program's goes. Nothing of either
        // piles up in memory however long the run lasts.
        LastErrorOutput.clear();
        const auto takeErrorOutput = [this, &process] {
            const QByteArray chunk = process->readAllStandardError();
            if (chunk.isEmpty())
                return;
            std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stderr);
            LastErrorOutput.append(chunk);
            if (LastErrorOutput.size() > ErrorOutputKept)
                LastErrorOutput.remove(0, LastErrorOutput.size() - ErrorOutputKept);
        };
        if (reads) {
            QObject::connect(process.get(), &QProcess::readyReadStandardError, process.get(), takeErrorOutput);
            QObject::connect(process.get(), &QProcess::readyReadStandardOutput, process.get(), [&process] {
                const QByteArray chunk = process->readAllStandardOutput();
                std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stdout);
            });
        }
        const qint64 group = process->processId();
        if (command.GroupProcesses) {
            QList<ProcessIdentity> child;
            if (const std::optional<quint64> start = ProcessStartTime(group))
                child.append({group, *start});
            command.GroupProcesses(group, child);
        }
        ++waiting_;
        WaitForEnd(*process, BusyNotice ? QStringLiteral("Waiting for ") + FormatCommandLine(QFileInfo(command.Program).fileName(), command.Arguments)
                                              + QStringLiteral(" to end...")
                                        : QString());
        result = ExitValue(*process);
        LastCrashSignal = result == ProcessCrashed ? process->exitCode() : 0;
        if (reads)
            takeErrorOutput();
        if (command.WaitForItsGroup)
            WaitForGroupEnd(group, [&command, group](const QList<ProcessIdentity> &running) {
                if (command.GroupProcesses)
                    command.GroupProcesses(group, running);
            });
        --waiting_;
    }
    AfterGame();
    return result;
}

int ProcessRunner::RunProcessCaptureOutput(const ProcessCommand &command, QByteArray *stream,
                                           const std::function<void(const QString &)> &appendText)
{
    QProcess process;
    ProcessCommand captured = command;
    captured.OutputFile.clear();
    captured.MergeErrorOutput = true;
    Configure(process, captured);
    process.start();
    if (!process.waitForStarted(-1)) {
        if (ReportFailure)
            ReportFailure(QStringLiteral("Run Process and capture console output text"), FormatCommandLine(command),
                          StartErrorText(process, command.Program));
        return ProcessStartFailed;
    }
    ++waiting_;
    WaitForEnd(process);
    --waiting_;
    // QProcess keeps reading the pipe into its own buffer, so nothing is lost at the end.
    const QByteArray output = process.readAll();
    if (stream)
        stream->append(output);
    if (appendText && !output.isEmpty())
        appendText(DecodeText(output));
    const int result = ExitValue(process);
    LastCrashSignal = result == ProcessCrashed ? process.exitCode() : 0;
    return result;
}

struct ProcessBatch::Run {
    QProcess Process;
    QElapsedTimer Timer;
    qint64 EndedAt = -1;
    bool HandedOut = false;
};

ProcessBatch::ProcessBatch(ProcessRunner &runner) : runner_(runner) {}

ProcessBatch::~ProcessBatch()
{
    KillAll();
    for (const auto &run : runs_)
        Waited().removeAll(&run->Process);
}

int ProcessBatch::Start(const ProcessCommand &command)
{
    auto run = std::make_unique<Run>();
    Configure(run->Process, command);
    run->Timer.start();
    run->Process.start();
    if (!run->Process.waitForStarted(-1)) {
        if (runner_.ReportFailure)
            runner_.ReportFailure(QStringLiteral("Run Process"), FormatCommandLine(command),
                                  StartErrorText(run->Process, command.Program));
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
    ++runner_.waiting_;
    while ((next = ready()) < 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    --runner_.waiting_;
    return next;
}

bool ProcessBatch::WaitForEnd(int index, int ms)
{
    Run &run = *runs_[size_t(index)];
    if (run.Process.state() != QProcess::NotRunning)
        run.Process.waitForFinished(ms);
    if (run.Process.state() != QProcess::NotRunning)
        return false;
    if (run.EndedAt < 0)
        run.EndedAt = run.Timer.elapsed();
    return true;
}

int ProcessBatch::ExitValue(int index) const { return ::ExitValue(runs_[size_t(index)]->Process); }

qint64 ProcessBatch::ElapsedMs(int index) const
{
    const Run &run = *runs_[size_t(index)];
    return run.EndedAt >= 0 ? run.EndedAt : run.Timer.elapsed();
}

void ProcessBatch::KillAll()
{
    for (const auto &run : runs_) {
        if (run->Process.state() == QProcess::NotRunning)
            continue;
        run->Process.kill();
        run->Process.waitForFinished(-1);
    }
}

void EndChildProcesses()
{
    QList<QPointer<QProcess>> children = Waited();
    StartedNotWaited().removeAll(nullptr);
    children += StartedNotWaited();
    for (const QPointer<QProcess> &process : std::as_const(children)) {
        if (!process || process->state() == QProcess::NotRunning)
            continue;
        // The child's group holds what it started; the child itself may have left it.
        const qint64 group = process->processId();
        if (!SignalProcessGroup(group, SIGTERM))
            process->terminate();
        // While the child runs, its group is surely its own; what is left of the group after it
        // ended is ended by a group wait or by the group watch at the program's end.
        QTimer::singleShot(2000, process.data(), [process, group] {
            if (process && process->state() != QProcess::NotRunning) {
                SignalProcessGroup(group, SIGKILL);
                process->kill();
            }
        });
    }
    for (const qint64 group : std::as_const(WaitedGroups())) {
        SignalProcessGroup(group, SIGTERM);
        QTimer::singleShot(2000, [group] {
            if (WaitedGroups().contains(group) && ProcessGroupRuns(group))
                SignalProcessGroup(group, SIGKILL);
        });
    }
}

int RunningChildProcessCount()
{
    int count = 0;
    for (const QPointer<QProcess> &process : std::as_const(Waited()))
        count += process && process->state() != QProcess::NotRunning ? 1 : 0;
    for (const qint64 group : std::as_const(WaitedGroups()))
        count += ProcessGroupRuns(group) ? 1 : 0;
    return count;
}

void ShowProcessFailure(const QString &title, const QString &commandLine, const QString &errorText)
{
    UserMessage message{.Caption = QStringLiteral("Error"), .Title = title, .IconKind = MessageIconError};
    message.Add(QStringLiteral("    Failed to create the process.\r\n"))
        .Add(commandLine, 2, MessageStyleBold)
        .Add(QStringLiteral("\r\nError Code "))
        .Add(errorText, 7, MessageStyleBold);
    ReportUserMessage(message);
}
