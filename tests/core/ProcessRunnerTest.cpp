#include "core/ProcessRunner.h"
#include "core/BusyGuard.h"
#include "core/ChildOutput.h"
#include "core/EmulatorProbe.h"
#include "core/MameIniPath.h"
#include "platform/ChildProcesses.h"
#include "platform/PassOnOutput.h"
#include "platform/TerminationSignals.h"
#include "common/ChildProcessChecks.h"
#include "common/NamedPipes.h"
#include "common/RecordedMessages.h"
#include "common/TestFiles.h"
#include "common/RealInput.h"
#include "common/XvfbRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <QRasterWindow>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#include <sys/wait.h>

namespace {

// A small shell script in a temporary folder, run directly (never through a shell command line).
QString WriteScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

struct RecordingWindow : ProcessWindowHooks {
    QStringList calls;
    void MinimizeWindow() override { calls << "minimize"; }
    void RestoreWindow() override { calls << "restore"; }
    void BringToFrontAndFocus() override { calls << "front"; }
};

struct QuietRunner : ProcessRunner {
    QStringList failures;
    QuietRunner()
    {
        ReportFailure = [this](const QString &title, const QString &command, const QString &error) {
            failures << title + "|" + command + "|" + error;
        };
    }
};

}   // namespace

// A list output the link rule refuses (as root: another user's link in a folder anyone may write
// to, leading to a list of its own) is no output: the run does not start and counts as failed,
// told with why, in a batch or alone; what the link leads to keeps its bytes.
TEST(ProcessRunner, ARefusedOutputFileIsAFailedRun)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    const QString others = dir.filePath("others.xml"), output = dir.filePath("mame.xml");
    WriteFile(others, "<mame/>\n");
    ASSERT_TRUE(QFile::link(others, output));
    ASSERT_EQ(::lchown(QFile::encodeName(others).constData(), 65534, 65534), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(output).constData(), 65534, 65534), 0);
    ProcessCommand command;
    command.Program = QStringLiteral("/bin/echo");
    command.Arguments = {QStringLiteral("<mame/>")};
    command.OutputFile = output;
    for (const bool batch : {true, false}) {
        SCOPED_TRACE(batch ? "in a batch" : "alone");
        QuietRunner runner;
        EXPECT_EQ(batch ? ProcessBatch::RunAndWait(runner, command) : runner.RunProcess(command, true), ProcessStartFailed);
        ASSERT_EQ(runner.failures.size(), 1);
        EXPECT_TRUE(runner.failures[0].contains("another user could have put there")) << runner.failures[0].toStdString();
        EXPECT_EQ(ReadFile(others), "<mame/>\n");
        EXPECT_TRUE(QFileInfo(output).isSymLink());
    }

    // The same output failing later for another reason (a folder of root's now stands there) is
    // told with that reason, not with the refusal met before.
    ASSERT_TRUE(QFile::remove(output));
    ASSERT_TRUE(QDir().mkdir(output));
    QuietRunner runner;
    EXPECT_EQ(ProcessBatch::RunAndWait(runner, command), ProcessStartFailed);
    ASSERT_EQ(runner.failures.size(), 1);
    EXPECT_TRUE(runner.failures[0].contains(QString::number(EISDIR) + ": ")) << runner.failures[0].toStdString();
    EXPECT_TRUE(runner.failures[0].contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << runner.failures[0].toStdString();
    EXPECT_FALSE(runner.failures[0].contains("another user")) << runner.failures[0].toStdString();
}

TEST(ProcessRunner, ExitCodesAndStartFailures)
{
    QTemporaryDir dir;
    const QString exit3 = WriteScript(dir, "exit3.sh", "exit 3");
    const QString notExecutable = dir.path() + "/plain.txt";
    QFile(notExecutable).open(QIODevice::WriteOnly);
    // A script that exists and may run, but names an interpreter that is missing.
    const QString badInterpreter = dir.path() + "/emulator.sh";
    {
        QFile f(badInterpreter);
        f.open(QIODevice::WriteOnly);
        f.write("#!/nonexistent/interp -x\necho never\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    const auto system = [](int code) { return QString::number(code) + ": " + QString::fromLocal8Bit(std::strerror(code)); };

    const struct {
        const char *what;
        QString program;
        bool wait;
        int expected;
        QString error;   // the system's error number and text, empty for no failure
    } cases[] = {
        {"exit code passed on", exit3, true, 3, {}},
        {"started without waiting", exit3, false, 0, {}},
        {"missing program", dir.path() + "/nowhere", true, ProcessStartFailed, system(ENOENT)},
        {"missing program, not waiting", dir.path() + "/nowhere", false, ProcessStartFailed, system(ENOENT)},
        {"file without the run bit", notExecutable, true, ProcessStartFailed, system(EACCES)},
        {"script with a missing interpreter", badInterpreter, true, ProcessStartFailed,
         system(ENOENT) + " (the interpreter \"/nonexistent/interp\" of the script)"},
        {"crash", WriteScript(dir, "crash.sh", "kill -9 $$"), true, ProcessCrashed, {}},
    };
    for (const auto &c : cases) {
        QuietRunner runner;
        EXPECT_EQ(runner.RunProcess({c.program, {}, {}, {}, false}, c.wait), c.expected) << c.what;
        if (c.error.isEmpty())
            EXPECT_TRUE(runner.failures.isEmpty()) << c.what;
        else
            EXPECT_EQ(runner.failures, QStringList{"Run Process|" + c.program + "|" + c.error}) << c.what;
    }
}

TEST(ProcessRunner, StartFailureIsReportedToTheUserByDefault)
{
    QTemporaryDir dir;
    const QString missing = dir.path() + "/no where";
    RecordedMessages recorded;
    ProcessRunner runner;
    EXPECT_EQ(runner.RunProcess({missing, {"-a b"}, {}, {}, false}, true), ProcessStartFailed);
    ASSERT_EQ(recorded.messages.size(), 1);
    const UserMessage &m = recorded.messages[0];
    EXPECT_EQ(m.Caption + "|" + m.Title, "Error|Run Process");
    EXPECT_EQ(m.IconKind, MessageIconError);
    EXPECT_EQ(m.Mode, MessageModeClose);
    ASSERT_EQ(m.Runs.size(), 4);
    const QString marked = RecordedMessages::Marked(m);
    EXPECT_TRUE(marked.startsWith("    Failed to create the process.\r\n{2b:" + FormatCommandLine(missing, {"-a b"})
                                  + "}\r\nError Code {7b:"))
        << "the command line as it ran, then the system's error text: " << marked.toStdString();
    EXPECT_FALSE(m.Runs[3].Text.isEmpty());
}

// A run refused for a reason of the program's own (its output file is a named pipe) has no system
// error number to give: its box says why, with no "Error Code" and no number of the program's own.
TEST(ProcessRunner, AStartRefusedForAReasonOfItsOwnGivesNoErrorCode)
{
    QTemporaryDir dir;
    const QString pipe = dir.path() + "/list.xml";
    ASSERT_TRUE(MakeNamedPipe(pipe));
    RecordedMessages recorded;
    ProcessRunner runner;
    EXPECT_EQ(CallBeside("a run into a pipe", {pipe}, [&] { return runner.RunProcess({"/bin/true", {}, {}, pipe, false}, true); }),
              ProcessStartFailed);
    ASSERT_EQ(recorded.messages.size(), 1);
    const QString marked = RecordedMessages::Marked(recorded.messages[0]);
    EXPECT_EQ(marked, "    Failed to create the process.\r\n{2b:/bin/true}\r\n{7b:Cannot write file \"" + pipe
                          + "\". It is a named pipe, not a file, so the program does not open it.}");
}

TEST(ProcessRunner, ArgumentsArriveUnchangedInTheWorkingFolder)
{
    QTemporaryDir dir;
    const QString work = dir.path() + "/work folder";
    QDir().mkpath(work);
    const QString echo = WriteScript(dir, "args.sh", "pwd\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
    const QStringList args{"a b", "say \"hi\"", "$HOME", "a;b", "", "it's", "`id`", "x|y > z"};

    QuietRunner runner;
    QStringList expected{QDir(work).canonicalPath()};
    for (const QString &a : args)
        expected << "[" + a + "]";
    // Through an output file, and as a question to an emulator.
    const QString file = dir.path() + "/out.txt";
    EXPECT_EQ(runner.RunProcess({echo, args, work, file, false}, true), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts), expected);
    EXPECT_TRUE(runner.failures.isEmpty());
    const std::optional<EmulatorAnswer> answer = AskEmulator({echo, args, work, QString()});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(QString::fromUtf8(answer->Output).split('\n', Qt::SkipEmptyParts), expected);
}

// A question whose error output joins its answer (a console's, as Run Command shows it) takes a
// large answer whole, the error output in its place and the last line written just before the end.
TEST(ProcessRunner, AQuestionTakesALargeAnswerWholeWithItsErrors)
{
    QTemporaryDir dir;
    const QString big = WriteScript(dir, "big.sh",
                                    "head -c 6000000 /dev/zero | tr '\\0' 'a'\necho\necho oops >&2\nprintf END\nexit 2");
    const std::optional<EmulatorAnswer> answer = AskEmulator({big, {}, dir.path(), QString(), true});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->ExitCode, 2);
    EXPECT_EQ(answer->Output.size(), 6000000 + 1 + 5 + 3);
    EXPECT_TRUE(answer->Output.endsWith("oops\nEND"));
    const std::optional<EmulatorAnswer> missing = AskEmulator({dir.path() + "/nowhere", {}, dir.path(), QString(), true});
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->ExitCode, ProcessStartFailed);
    EXPECT_EQ(missing->StartError, "2: " + QString::fromLocal8Bit(std::strerror(ENOENT))) << "why it could not start";
}

// A waited run keeps only the end of its error output, from a whole line, however much it writes,
// and the next run starts with none.
TEST(ProcessRunner, AWaitedRunKeepsTheEndOfItsErrorOutput)
{
    QTemporaryDir dir;
    const QString chatty = WriteScript(dir, "chatty.sh",
                                       "head -c 10000 /dev/zero | tr '\\0' 'x' >&2\n"
                                       "printf '\\nlong: ' >&2\nhead -c 2000 /dev/zero | tr '\\0' 'e' >&2\n"
                                       "printf '\\nFatal error: no ROM\\n\\n' >&2\nexit 1");
    QuietRunner runner;
    EXPECT_EQ(runner.RunProcess({chatty, {}, {}, {}, false}, true), 1);
    EXPECT_LE(runner.LastErrorOutput.size(), ProcessRunner::ErrorOutputKept);
    EXPECT_TRUE(runner.LastErrorOutput.startsWith("long: eee")) << "the line cut at the front is left out";
    EXPECT_TRUE(runner.LastErrorOutput.endsWith("eee\nFatal error: no ROM\n\n"));
    EXPECT_EQ(LastErrorLines(runner.LastErrorOutput, 1), QStringList{"Fatal error: no ROM"});
    const QStringList lines = LastErrorLines(runner.LastErrorOutput);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.first(), "long: " + QString(294, 'e') + "...") << "a long line is cut";

    const QString quiet = WriteScript(dir, "quiet.sh", "exit 0");
    EXPECT_EQ(runner.RunProcess({quiet, {}, {}, {}, false}, true), 0);
    EXPECT_TRUE(runner.LastErrorOutput.isEmpty());
}

TEST(ProcessRunner, MinimisesAndRestoresOnlyAroundGames)
{
    QTemporaryDir dir;
    const QString ok = WriteScript(dir, "ok.sh", "exit 0");
    const struct {
        const char *what;
        bool runningGame;
        bool disableMinimize;
        QString program;
        QStringList calls;
    } cases[] = {
        {"game", true, false, ok, {"minimize", "restore", "front"}},
        {"game, minimising switched off", true, true, ok, {"front"}},
        {"version probe", false, false, ok, {}},
        {"game that cannot start", true, false, dir.path() + "/nowhere", {"minimize", "restore", "front"}},
    };
    for (const auto &c : cases) {
        RecordingWindow window;
        QuietRunner runner;
        runner.Window = &window;
        runner.RunningGame = c.runningGame;
        const bool disable = c.disableMinimize;
        runner.DisableMinimize = [disable] { return disable; };
        runner.RunProcess({c.program, {}, {}, {}, false}, true);
        EXPECT_EQ(window.calls, c.calls) << c.what;
        EXPECT_FALSE(runner.IsWaiting());
    }
}

TEST(ProcessRunner, CommandLineTextQuotesWhatNeedsIt)
{
    EXPECT_EQ(FormatCommandLine("/usr/games/mame", {"pacman", "-rompath", "/my roms", "", "say \"hi\""}),
              "/usr/games/mame pacman -rompath \"/my roms\" \"\" \"say \\\"hi\\\"\"");
}

TEST(ProcessRunner, CloseEndsTheWaitedChildAndSignalsBecomeACloseRequest)
{
    QTemporaryDir dir;
    const QString longRun = WriteScript(dir, "long.sh", "exec sleep 60");
    QuietRunner runner;
    // A close (or a termination signal) while the runner waits: the child is ended by its id.
    int requests = 0;
    InstallTerminationSignals([&requests] {
        ++requests;
        EndChildProcesses();
    });
    QTimer::singleShot(200, [] { ::raise(SIGTERM); });
    QElapsedTimer clock;
    clock.start();
    const int code = runner.RunProcess({longRun, {}, dir.path(), {}, false}, true);
    EXPECT_LT(clock.elapsed(), 20000) << "the wait ends with the child";
    EXPECT_EQ(code, ProcessCrashed) << "ended by a signal";
    EXPECT_EQ(requests, 1) << "SIGTERM reached the event loop as one close request";
    EXPECT_EQ(RunningChildProcessCount(), 0);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

TEST(ProcessRunner, CloseEndsTheProgramsOfABatch)
{
    QTemporaryDir dir;
    const QString longRun = WriteScript(dir, "long.sh", "exec sleep 60");
    QuietRunner runner;
    ProcessBatch batch(runner);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(batch.Start({longRun, {}, dir.path(), dir.filePath(QStringLiteral("out%1.txt").arg(i)), false}), i);
    EXPECT_EQ(RunningChildProcessCount(), 2) << "the batch's programs are known to the close";
    QTimer::singleShot(200, [] { EndChildProcesses(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_GE(batch.WaitForNext(), 0);
    EXPECT_GE(batch.WaitForNext(), 0);
    EXPECT_LT(clock.elapsed(), 20000) << "both ended by the close, not by their own end";
    EXPECT_EQ(batch.ExitValue(0), ProcessCrashed);
    EXPECT_EQ(RunningChildProcessCount(), 0);
}

TEST(ProcessRunner, CloseEndsARunStartedWithoutWaitingUnlessItIsToOutliveTheProgram)
{
    using namespace ChildProcessChecks;
    for (const bool endWithProgram : {true, false}) {
        QTemporaryDir dir;
        const QString pidFile = dir.path() + "/child.pid";
        const QString script = WriteScript(dir, "child.sh", "echo $$ > \"$1.part\"; mv \"$1.part\" \"$1\"; exec sleep 60");
        QuietRunner runner;
        ProcessCommand command{script, {pidFile}, dir.path(), {}, false};
        command.EndWithProgram = endWithProgram;
        EXPECT_EQ(runner.RunProcess(command, false), 0);
        const qint64 child = WaitForPidIn(pidFile);
        ASSERT_GT(child, 0);
        EXPECT_EQ(StatField(child, 5), child) << "a group of its own";

        EndChildProcesses();
        if (endWithProgram)
            EXPECT_TRUE(WaitFor([child] { return !Alive(child); })) << "ends with the program";
        else
            EXPECT_FALSE(WaitFor([child] { return !Alive(child); }, 300)) << "outlives the program";
        ::kill(pid_t(child), SIGKILL);
    }
}

namespace {

// The stand-in for the program (the helper test below), started with the script as its child in
// the way `run` names; what the script writes into its pid file once it runs is read back.
class StandIn {
public:
    QTemporaryDir dir;
    QString pidFile = dir.path() + "/child.pid";
    QProcess program;

    bool Start(const QString &script, const QString &run, const QString &endWithProgram = "", bool ends = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_HELPER_ENDS", ends ? "1" : "0");
        env.insert("ZV_HELPER_SCRIPT", script);
        env.insert("ZV_HELPER_PID_FILE", pidFile);
        env.insert("ZV_HELPER_RUN", run);
        env.insert("ZV_HELPER_END_WITH_PROGRAM", endWithProgram);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ProcessRunner.HelperStartsAChildAndWaitsToBeKilled"});
        return program.waitForStarted() && ChildProcessChecks::WaitForPidIn(pidFile) > 0;
    }
    qint64 Written() const { return ChildProcessChecks::PidIn(pidFile); }
    void Kill()
    {
        program.kill();   // SIGKILL: the program gets no chance to clean up
        program.waitForFinished();
    }
};

}   // namespace

// The stand-in for the program that the tests below kill: a child started as a batch's, as a run
// waited for or as one started without waiting, then an event loop until it is killed.
TEST(ProcessRunner, HelperStartsAChildAndWaitsToBeKilled)
{
    const QString script = qEnvironmentVariable("ZV_HELPER_SCRIPT");
    if (script.isEmpty())
        GTEST_SKIP() << "started only by the tests of a killed program";
    StartRunWatch();   // as the program's start does
    QuietRunner runner;
    ProcessBatch batch(runner);
    ProcessCommand command;
    command.Program = script;
    command.Arguments = QStringList{qEnvironmentVariable("ZV_HELPER_PID_FILE")};
    if (qEnvironmentVariable("ZV_HELPER_END_WITH_PROGRAM") == QLatin1String("0"))
        command.EndWithProgram = false;
    const QString run = qEnvironmentVariable("ZV_HELPER_RUN");
    if (run == QLatin1String("not waited"))
        ASSERT_EQ(runner.RunProcess(command, false), 0);
    else if (run == QLatin1String("waited"))
        ASSERT_EQ(runner.RunProcess(command, true), 0);
    else if (run == QLatin1String("waited for the run")) {
        command.WaitForItsGroup = true;
        ASSERT_EQ(runner.RunProcess(command, true), 0);
    } else
        ASSERT_GE(batch.Start(command), 0);
    // Until it is killed, or, when asked, it ends as the program's own end does once the run is over.
    QEventLoop loop;
    QTimer::singleShot(qEnvironmentVariableIntValue("ZV_HELPER_ENDS") ? 0 : 60000, &loop, &QEventLoop::quit);
    loop.exec();
}

// A program killed with SIGKILL cannot end its children itself: every child is ended by the
// system all the same (a game, the emulator writing a list, a run started without waiting),
// unless started to outlive it.
TEST(ProcessRunner, KilledProgramTakesItsListOutputsAlong)
{
    using namespace ChildProcessChecks;
    const struct {
        const char *run;
        const char *endWithProgram;   // "": as a caller leaves it
        bool survives;
    } cases[] = {{"batch", "", false},      {"batch", "1", false},      {"batch", "0", true},
                 {"not waited", "", false}, {"not waited", "1", false}, {"not waited", "0", true}};
    for (const auto &c : cases) {
        StandIn program;
        const QString script =
            WriteScript(program.dir, "child.sh", "echo $$ > \"$1.part\"; mv \"$1.part\" \"$1\"; exec sleep 30");
        ASSERT_TRUE(program.Start(script, c.run, c.endWithProgram)) << c.run;
        const qint64 child = program.Written();
        ASSERT_TRUE(Alive(child));

        program.Kill();
        if (c.survives)
            EXPECT_FALSE(WaitFor([child] { return !Alive(child); }, 300)) << c.run << ": outlives the program";
        else
            EXPECT_TRUE(WaitFor([child] { return !Alive(child); })) << c.run << ": ends with the program: " << c.endWithProgram;
        ::kill(pid_t(child), SIGKILL);
    }
}

// A launcher script (the way Windows emulators run) starts the emulator in the background. When
// the program is killed, the emulator goes too, whether the launcher waits for it or has ended,
// whether the emulator detached itself (a double fork into a session of its own), and when the
// user kills every process named like the program: the watch that ends the run is not one of them.
// What the run started for the desktop session (Wine's server, a session bus with what it started)
// stays, as it does when the program ends normally after the run.
TEST(ProcessRunner, KilledProgramTakesTheLaunchersWholeRunAlong)
{
    using namespace ChildProcessChecks;
    const QByteArray detached = "( setsid sh -c 'echo $$ > \"$1.part\"; mv \"$1.part\" \"$1\"; exec sleep 30' sh \"$1\" & )\nexit 0";
    // The services note their ids beside the program's file, each once it runs its service's
    // executable; the emulator's id comes last.
    const QByteArray services =
        "d=$(dirname \"$1\")\nsetsid \"$d/wineserver\" 60 & s=$!; echo $s > \"$d/server.pid\"\n"
        "until readlink /proc/$s/exe | grep -q '/wineserver$'; do sleep 0.01; done\n"
        "( \"$d/dbus-daemon\" -c 'echo $$ > \"$0/bus.pid\"; sleep 60 & echo $! > \"$0/started.part\"; "
        "mv \"$0/started.part\" \"$0/started.pid\"; wait' \"$d\" & )\n"
        "until [ -e \"$d/started.pid\" ]; do sleep 0.01; done\n";
    const QByteArray systemBus = QStandardPaths::findExecutable("dbus-daemon").isEmpty()
                                     ? QByteArray()
                                     : "dbus-daemon --session --fork --print-pid > \"$d/system-bus.part\"; "
                                       "mv \"$d/system-bus.part\" \"$d/system-bus.pid\"\n";
    enum class End { Killed, ByName, Normally };
    const struct {
        const char *what;
        QByteArray launcher;
        const char *run;
        End end;
    } cases[] = {
        {"the launcher waits for its emulator", "sleep 30 &\necho $! > \"$1.part\"; mv \"$1.part\" \"$1\"\nwait", "batch", End::Killed},
        {"the launcher has ended", "sleep 30 &\necho $! > \"$1.part\"; mv \"$1.part\" \"$1\"\nexit 0", "waited", End::Killed},
        {"the emulator detached itself", detached, "waited", End::Killed},
        {"the emulator detached itself, the run waited for", detached, "waited for the run", End::Killed},
        {"killed by its name", "sleep 30 &\necho $! > \"$1.part\"; mv \"$1.part\" \"$1\"\nexit 0", "waited", End::ByName},
        {"the launcher started session services", services + detached, "waited", End::Killed},
        {"the launcher started session services, the run waited for", services + "sleep 30 &\necho $! > \"$1.part\"; mv \"$1.part\" \"$1\"\nexit 0",
         "waited for the run", End::Killed},
        // Its emulator runs until the test releases it.
        {"the program ends normally after the run",
         services + systemBus
             + "sh -c 'while [ ! -e \"$0/release\" ]; do sleep 0.02; done' \"$d\" &\necho $! > \"$1.part\"; mv \"$1.part\" \"$1\"\nexit 0",
         "waited for the run", End::Normally},
    };
    for (const auto &c : cases) {
        StandIn program;
        SessionServiceStandIn(program.dir.path(), "wineserver", "/bin/sleep");
        SessionServiceStandIn(program.dir.path(), "dbus-daemon", "/bin/sh");
        const QString launcher = WriteScript(program.dir, "launcher.sh", c.launcher);
        ASSERT_TRUE(program.Start(launcher, c.run, "1", c.end == End::Normally)) << c.what;
        const qint64 emulator = program.Written();
        ASSERT_TRUE(Alive(emulator)) << c.what;
        const QList<qint64> watches = WatchOf(program.program.processId());
        ASSERT_EQ(watches.size(), 1) << c.what;
        QList<qint64> serviceProcesses;
        for (const QString &file : QDir(program.dir.path()).entryList({"*.pid"}, QDir::Files))
            if (program.dir.path() + "/" + file != program.pidFile)
                serviceProcesses << PidIn(program.dir.path() + "/" + file);

        if (c.end == End::ByName) {
            const QList<qint64> named = NamedLikeInTreeOf(program.program.processId(), QCoreApplication::applicationFilePath().toLocal8Bit());
            ASSERT_EQ(named, QList<qint64>{program.program.processId()}) << c.what << ": the watch is not named like the program";
            for (const qint64 pid : named)
                ::kill(pid_t(pid), SIGKILL);
        }
        if (c.end == End::Normally) {
            WriteFile(program.dir.path() + "/release", "");
            EXPECT_TRUE(program.program.waitForFinished(60000)) << c.what;
            EXPECT_EQ(program.program.exitCode(), 0) << c.what;
        } else {
            program.Kill();
        }
        EXPECT_TRUE(WaitFor([emulator] { return !Alive(emulator); })) << c.what;
        EXPECT_TRUE(WaitFor([&watches] { return !Alive(watches[0]); })) << c.what << ": the watch has done its work";
        for (const qint64 pid : serviceProcesses) {
            EXPECT_TRUE(Alive(pid)) << c.what << ": " << pid << ", a session service, stays";
            ::kill(pid_t(pid), SIGKILL);
        }
        ::kill(pid_t(emulator), SIGKILL);
    }
}

// The watch that ends the runs of a killed program may be killed itself: it is made anew and
// knows the runs already going, their launchers' emulators included.
TEST(ProcessRunner, AKilledRunWatchIsMadeAnew)
{
    using namespace ChildProcessChecks;
    const struct {
        const char *what;
        QByteArray launcherEnd;
    } cases[] = {{"the launcher waits for its emulator", "wait"}, {"the launcher has ended", "exit 0"}};
    for (const auto &c : cases) {
        StandIn program;
        const QString launcher =
            WriteScript(program.dir, "launcher.sh", "sleep 30 &\necho $! > \"$1.part\"; mv \"$1.part\" \"$1\"\n" + c.launcherEnd);
        ASSERT_TRUE(program.Start(launcher, "waited", "1")) << c.what;
        const qint64 emulator = program.Written();
        const QList<qint64> watches = WatchOf(program.program.processId());
        ASSERT_EQ(watches.size(), 1) << c.what;
        // Killed while the game goes on, as a user might kill it.
        ::kill(pid_t(watches[0]), SIGKILL);
        QList<qint64> renewed;
        ASSERT_TRUE(WaitFor([&] {
            renewed = ChildrenNamed(program.program.processId(), "zv-runwatch");
            return renewed.size() == 1 && renewed[0] != watches[0];
        })) << c.what << ": the program made a new watch";

        program.Kill();
        EXPECT_TRUE(WaitFor([emulator] { return !Alive(emulator); })) << c.what << ": the new watch knew the run";
        ::kill(pid_t(emulator), SIGKILL);
    }
}

// The stand-in for the whole system in the test below: in a process namespace of its own, where
// the next process id can be chosen, it runs the program, which runs a child that ends; the id of
// the child's group then goes to an unrelated program that leads a group of its own, and the
// program is killed.
TEST(ProcessRunner, HelperHandsAGroupIdToAnotherProgram)
{
    using namespace ChildProcessChecks;
    const QString folder = qEnvironmentVariable("ZV_HELPER_NAMESPACE");
    if (folder.isEmpty())
        GTEST_SKIP() << "started only by AGroupIdGivenToAnotherProgramIsNeverEnded";
    StandIn program;
    const QString child = WriteScript(program.dir, "child.sh", "echo $$ > \"$1.part\"; mv \"$1.part\" \"$1\"; exit 0");
    ASSERT_TRUE(program.Start(child, "waited", "1"));
    const qint64 group = program.Written();
    // The child ends and the program collects it: its id is free for another program.
    ASSERT_TRUE(WaitFor([group] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(group)); })) << "the child has ended";
    const QList<qint64> watches = WatchOf(program.program.processId());
    ASSERT_EQ(watches.size(), 1);

    // The next id is the ended group's: this process has nothing else running that could take it.
    QProcess other;
    RunInGroupOfItsOwn(other, false);
    for (int attempt = 0; attempt < 10 && other.processId() != group; ++attempt) {
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished();
        }
        QFile next("/proc/sys/kernel/ns_last_pid");
        ASSERT_TRUE(next.open(QIODevice::WriteOnly));
        next.write(QByteArray::number(group - 1));
        next.close();
        other.start("sleep", {"30"});
        ASSERT_TRUE(other.waitForStarted());
    }
    ASSERT_EQ(other.processId(), group) << "the unrelated program has the ended group's id";
    ASSERT_EQ(StatField(group, 5), group) << "and leads a group of that id";

    program.Kill();
    // The watch is this process's child now (the namespace's first process adopts it).
    ASSERT_EQ(::waitpid(pid_t(watches[0]), nullptr, 0), watches[0]) << "the watch has done its work";
    EXPECT_TRUE(Alive(group)) << "the unrelated program still runs";
    other.kill();
    other.waitForFinished();
}

// The id of an ended child's group may go to another program at once (a busy system, a small
// range of ids): the watch never ends that program when the program is killed.
TEST(ProcessRunner, AGroupIdGivenToAnotherProgramIsNeverEnded)
{
    // A user and process namespace of its own, with its own view of the processes.
    const QStringList isolated = {"--user", "--map-root-user", "--pid", "--fork", "--mount", "--mount-proc"};
    QProcess probe;
    probe.start("unshare", isolated + QStringList{"true"});
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "the system gives no namespaces of their own to an ordinary process here";
    QTemporaryDir dir;
    QProcess system;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_HELPER_NAMESPACE", dir.path());
    system.setProcessEnvironment(env);
    system.setProcessChannelMode(QProcess::MergedChannels);
    system.start("unshare", isolated + QStringList{QCoreApplication::applicationFilePath(),
                                                   "--gtest_filter=ProcessRunner.HelperHandsAGroupIdToAnotherProgram"});
    ASSERT_TRUE(system.waitForFinished(120000));
    const QByteArray output = system.readAll();
    EXPECT_EQ(system.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// A run whose settings go back afterwards lasts until no process of the run is left, however it
// goes on (a launcher that ends, an emulator that hands over, leaves the launcher's group or
// detaches itself): the caller learns the run's processes each time the wait looks at it. A
// service the run starts for the desktop session (Wine's server, a session bus with what it
// starts) is not waited for, and plays on.
TEST(ProcessRunner, AWaitForTheWholeRunLastsUntilNothingOfItIsLeft)
{
    using namespace ChildProcessChecks;
    // $1: the file that lets the emulator end, $2: the file it writes as it ends, $3: the emulator,
    // $4: the folder of the services, whose processes note their ids in "*.pid" there.
    // Each goes on once its service runs the service's executable.
    const QByteArray server = "setsid \"$4/wineserver\" 60 & s=$!; echo $s > \"$4/server.pid\"\n"
                              "until readlink /proc/$s/exe | grep -q '/wineserver$'; do sleep 0.01; done\n";
    const QByteArray bus = "( \"$4/dbus-daemon\" -c 'echo $$ > \"$0/bus.pid\"; sleep 60 & echo $! > \"$0/started.part\"; "
                           "mv \"$0/started.part\" \"$0/started.pid\"; wait' \"$4\" & )\n"
                           "until [ -e \"$4/started.pid\" ]; do sleep 0.01; done\n";
    const bool realBus = !QStandardPaths::findExecutable("dbus-daemon").isEmpty();
    const struct {
        const char *what;
        QByteArray launcher;
        bool leavesARun;   // something of the run runs when the launcher ends
        int services = 0;
    } cases[] = {
        {"the launcher waits for its emulator", "\"$3\" \"$1\" \"$2\" &\nwait\nexit 3", false},
        {"the launcher ends at once", "\"$3\" \"$1\" \"$2\" &\nexit 3", true},
        {"the emulator hands over to a process of its own, which does the same", "( ( \"$3\" \"$1\" \"$2\" & ) & ) &\nexit 3", true},
        {"the emulator leaves the launcher's group and session", "setsid \"$3\" \"$1\" \"$2\" &\nexit 3", true},
        {"the emulator detaches itself with a double fork", "( setsid \"$3\" \"$1\" \"$2\" & ) &\nexit 3", true},
        // A process that ended stays until its parent collects it; this parent never does.
        {"an ended process nobody collects", "sh -c 'true & exec \"$0\" \"$1\" \"$2\"' \"$3\" \"$1\" \"$2\" &\nexit 3", true},
        {"the launcher starts Wine's server in a session of its own", server + "\"$3\" \"$1\" \"$2\" &\nexit 3", true, 1},
        {"the launcher waits for its emulator, a session bus started a service", bus + "\"$3\" \"$1\" \"$2\" &\nwait\nexit 3", false, 2},
        {"the emulator detaches itself, the server and a bus play on", server + bus + "( setsid \"$3\" \"$1\" \"$2\" & ) &\nexit 3", true, 3},
        {"the launcher starts a session bus of the system's",
         (realBus ? "dbus-daemon --session --fork --print-pid > \"$4/real-bus.part\"; mv \"$4/real-bus.part\" \"$4/bus.pid\"\n" : "")
             + QByteArray("\"$3\" \"$1\" \"$2\" &\nexit 3"),
         true, realBus ? 1 : 0},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString release = dir.path() + "/release";
        const QString done = dir.path() + "/done.txt";
        const QString services = dir.path() + "/services";
        QDir().mkpath(services);
        SessionServiceStandIn(services, "wineserver", "/bin/sleep");
        SessionServiceStandIn(services, "dbus-daemon", "/bin/sh");
        const QString launcher = WriteScript(dir, "launcher.sh", c.launcher);
        const QString emulator = WriteScript(dir, "emulator.sh", "while [ ! -e \"$1\" ]; do sleep 0.02; done; echo done > \"$2\"");
        QuietRunner runner;
        ProcessCommand command{launcher, {release, done, emulator, services}, dir.path(), {}, false};
        command.WaitForItsGroup = true;
        command.RunToken = NewRunToken();
        QList<QList<ProcessIdentity>> seen;
        // The emulator ends once the wait is on what the launcher left, or at once when the
        // launcher waits for it.
        command.RunProcesses = [&](const QList<ProcessIdentity> &running) {
            seen << running;
            if (!c.leavesARun || seen.size() > 1)
                WriteFile(release, "");
        };
        EXPECT_EQ(runner.RunProcess(command, true), 3) << c.what << ": the launcher's exit code";
        EXPECT_TRUE(QFile::exists(done)) << c.what << ": the run lasted until its last process ended";
        ASSERT_EQ(seen.size() >= 2, c.leavesARun) << c.what << ": the launcher, then what it left running";
        ASSERT_EQ(seen[0].size(), 1) << c.what;
        const qint64 launcherId = seen[0][0].Id;
        EXPECT_GT(seen[0][0].StartTime, 0u) << c.what;
        for (const QList<ProcessIdentity> &running : seen.mid(1)) {
            EXPECT_FALSE(running.isEmpty()) << c.what;
            for (const ProcessIdentity &process : running)
                EXPECT_NE(process.Id, launcherId) << c.what << ": the launcher had ended";
        }
        EXPECT_FALSE(RunStillRuns(command.RunToken)) << c.what;
        QList<qint64> servicesLeft;
        for (const QString &file : QDir(services).entryList({"*.pid"}, QDir::Files))
            servicesLeft << PidIn(services + "/" + file);
        EXPECT_EQ(servicesLeft.size(), c.services) << c.what;
        for (const qint64 pid : servicesLeft) {
            EXPECT_TRUE(Alive(pid)) << c.what << ": " << pid << " plays on";
            EXPECT_EQ(RunOfProcess(pid), command.RunToken) << c.what << ": " << pid << " came from the run";
            ::kill(pid_t(pid), SIGKILL);
        }
    }
}

// A close while the run waits for the emulator its launcher left running ends that emulator,
// also one that detached itself.
TEST(ProcessRunner, ACloseEndsTheRunAWaitIsFor)
{
    using namespace ChildProcessChecks;
    const struct {
        const char *what;
        QByteArray launcher;
    } cases[] = {
        {"the emulator the launcher left", "sleep 60 &\necho $! > \"$1\"\nexit 0"},
        {"an emulator that detached itself", "( setsid sh -c 'echo $$ > \"$1\"; exec sleep 60' sh \"$1\" & )\nexit 0"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString pidFile = dir.path() + "/emulator.pid";
        const QString launcher = WriteScript(dir, "launcher.sh", c.launcher);
        QuietRunner runner;
        ProcessCommand command{launcher, {pidFile}, dir.path(), {}, false};
        command.WaitForItsGroup = true;
        // The close comes once the wait is on the emulator alone, as the runner tells it.
        qint64 launcherId = 0;
        command.RunProcesses = [&launcherId](const QList<ProcessIdentity> &running) {
            if (launcherId == 0 && !running.isEmpty())
                launcherId = running.first().Id;
            else if (!running.isEmpty() && running.first().Id != launcherId)
                QTimer::singleShot(0, [] { EndChildProcesses(); });
        };
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(runner.RunProcess(command, true), 0) << c.what;
        EXPECT_LT(clock.elapsed(), 30000) << c.what << ": the close ended the emulator";
        EXPECT_FALSE(Alive(PidIn(pidFile))) << c.what;
        EXPECT_EQ(RunningChildProcessCount(), 0) << c.what;
    }
}

// A question put with a time limit to a launcher script whose emulator never answers is ended
// once the limit has passed, the emulator the script started with it; one that answers in time
// gives its exit code and its output.
TEST(ProcessRunner, ARunPastItsTimeLimitIsEndedWhole)
{
    using namespace ChildProcessChecks;
    QTemporaryDir dir;
    const QString pidFile = dir.path() + "/emulator.pid";
    const QString silent = WriteScript(dir, "silent.sh", "sleep 600 &\necho $! > \"$1.part\"; mv \"$1.part\" \"$1\"\nwait");
    const QString answers = WriteScript(dir, "answers.sh", "echo 'MAME v0.251'\nexit 3");
    const auto run = [&](const QString &program) {
        QFile::remove(pidFile);
        QuietRunner runner;
        ProcessCommand command{program, {pidFile}, dir.path(), dir.path() + "/out.txt", false};
        // Far longer than the script takes to start its emulator, however busy the machine.
        command.TimeLimitMs = 5000;
        const int result = runner.RunProcess(command, true);
        return std::pair{result, ReadFile(dir.path() + "/out.txt")};
    };
    const auto [result, output] = run(silent);
    EXPECT_EQ(result, ProcessTimedOut);
    const qint64 emulator = PidIn(pidFile);
    ASSERT_GT(emulator, 0) << "the script had started its emulator";
    EXPECT_TRUE(WaitFor([emulator] { return !Alive(emulator); })) << "the emulator was ended with its script";
    EXPECT_EQ(RunningChildProcessCount(), 0);
    EXPECT_EQ(run(answers), std::pair(3, QByteArray("MAME v0.251\n")));
}

// A list output's run has no fixed limit but always ends: one whose output file has not grown for
// the idle limit (a launcher that never answers, one that wrote part of its list and stopped) is
// ended with every process of its run, while one that keeps writing, however slowly and for longer
// than the limit, runs to its end.
TEST(ProcessRunner, ABatchRunThatWritesNothingForTheIdleLimitIsEndedWhole)
{
    using namespace ChildProcessChecks;
    QTemporaryDir dir;
    const QString pidFile = dir.path() + "/emulator.pid";
    const struct {
        const char *what;
        QByteArray body;
        int expected;
        QByteArray output;
    } cases[] = {
        {"never answers", "sleep 600 &\necho $! > \"$1\"\nwait", ProcessIdle, ""},
        {"stops writing halfway", "echo '<mame>'\necho '<machine name=\"a\">'\nsleep 600 &\necho $! > \"$1\"\nwait",
         ProcessIdle, "<mame>\n<machine name=\"a\">\n"},
        // A line every tenth of a second, far within the limit, for longer than it.
        {"writes slowly past the limit", "i=0\nwhile [ $i -lt 60 ]; do i=$((i+1)); echo $i; sleep 0.1; done\necho $$ > \"$1\"", 0,
         [] {
             QByteArray lines;
             for (int i = 1; i <= 60; ++i)
                 lines += QByteArray::number(i) + '\n';
             return lines;
         }()},
    };
    SetListOutputIdleLimit(5000);
    const auto usualLimit = qScopeGuard([] { SetListOutputIdleLimit(0); });
    EXPECT_EQ(ListOutputIdleLimit(), 5000);
    for (const auto &c : cases) {
        QFile::remove(pidFile);
        const QString script = WriteScript(dir, "emulator.sh", c.body);
        QuietRunner runner;
        QElapsedTimer clock;
        clock.start();
        const int result = ProcessBatch::RunAndWait(runner, {script, {pidFile}, dir.path(), dir.path() + "/out.txt", false});
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_GE(clock.elapsed(), c.expected == ProcessIdle ? 5000 : 6000) << c.what << ": never ended early";
        EXPECT_EQ(ReadFile(dir.path() + "/out.txt"), c.output) << c.what;
        const qint64 emulator = PidIn(pidFile);
        ASSERT_GT(emulator, 0) << c.what;
        EXPECT_TRUE(WaitFor([emulator] { return !Alive(emulator); })) << c.what << ": nothing of the run is left";
        EXPECT_EQ(RunningChildProcessCount(), 0) << c.what;
    }
    SetListOutputIdleLimit(0);
    EXPECT_EQ(ListOutputIdleLimit(), ListOutputIdleLimitMs);
}

// The program's close asked for while a batch works ends every run of it whole at once, whatever
// its idle limit, and a run started after that never starts: both end as ProcessStopped.
TEST(ProcessRunner, ACloseAskedForEndsTheBatchsRunsAndStartsNoMore)
{
    using namespace ChildProcessChecks;
    QTemporaryDir dir;
    const QString script = WriteScript(dir, "emulator.sh", "echo part\nsleep 600 &\necho $! > \"$1\"\nwait");
    QuietRunner runner;
    int closes = 0;
    {
        const BusyGuard busy;   // a list creation
        ProcessBatch batch(runner);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(batch.Start({script, {dir.filePath(QStringLiteral("pid%1").arg(i))}, dir.path(),
                                   dir.filePath(QStringLiteral("out%1").arg(i)), false}),
                      i);
        ASSERT_GT(WaitForPidIn(dir.filePath("pid0")), 0);
        ASSERT_GT(WaitForPidIn(dir.filePath("pid1")), 0);
        QTimer::singleShot(300, [&closes] { DeferCloseWhileBusy([&closes] { ++closes; }); });
        QElapsedTimer clock;
        clock.start();
        EXPECT_GE(batch.WaitForNext(), 0);
        EXPECT_GE(batch.WaitForNext(), 0);
        EXPECT_LT(clock.elapsed(), 30000) << "ended by the close, not by the idle limit";
        EXPECT_EQ(batch.ExitValue(0), ProcessStopped);
        EXPECT_EQ(batch.ExitValue(1), ProcessStopped);
        for (const char *pid : {"pid0", "pid1"}) {
            const qint64 sleeper = PidIn(dir.filePath(pid));
            EXPECT_TRUE(WaitFor([sleeper] { return !Alive(sleeper); })) << pid << ": nothing of the run is left";
        }
        const int late = batch.Start({script, {dir.filePath("pid2")}, dir.path(), dir.filePath("out2"), false});
        ASSERT_EQ(late, 2);
        EXPECT_EQ(batch.WaitForNext(), 2);
        EXPECT_EQ(batch.ExitValue(2), ProcessStopped);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("out2"))) << "never started";
        EXPECT_TRUE(runner.failures.isEmpty());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 1) << "the close itself runs once the work has ended";
    EXPECT_FALSE(IsCloseDeferred());
    EXPECT_EQ(RunningChildProcessCount(), 0);
}

// An emulator that its launcher left running goes on writing to the run's outputs after the
// launcher ended: it is never ended by them (no SIGPIPE), whether the run is waited for whole or
// not, and what it writes to its error output before the run ends reaches the report.
TEST(ProcessRunner, AnEmulatorItsLauncherLeftNeverDiesOfItsOutput)
{
    using namespace ChildProcessChecks;
    const struct {
        const char *what;
        QByteArray to;
        bool wholeRun;
    } cases[] = {
        {"its error output, the whole run waited for", " >&2", true},
        {"its error output", " >&2", false},
        {"its standard output, the whole run waited for", "", true},
        {"its standard output", "", false},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString count = dir.path() + "/count";
        const QString pidFile = dir.path() + "/emulator.pid";
        // It writes a line at a time and notes how many it wrote.
        const QString launcher = WriteScript(
            dir, "launcher.sh",
            "sh -c 'echo $$ > \"$2\"; i=0; while [ $i -lt 40 ]; do echo \"line $i\"" + c.to
                + "; i=$((i+1)); echo $i > \"$1\"; sleep 0.02; done' sh \"$1\" \"$2\" &\nexit 0");
        QuietRunner runner;
        ProcessCommand command{launcher, {count, pidFile}, dir.path(), {}, false};
        command.WaitForItsGroup = c.wholeRun;
        EXPECT_EQ(runner.RunProcess(command, true), 0) << c.what;
        const qint64 emulator = WaitForPidIn(pidFile);
        ASSERT_GT(emulator, 0) << c.what;
        EXPECT_TRUE(WaitFor([emulator] { return !Alive(emulator); })) << c.what;
        EXPECT_EQ(ReadFile(count).trimmed(), "40") << c.what << ": it wrote every line";
        if (c.wholeRun && !c.to.isEmpty()) {
            EXPECT_EQ(LastErrorLines(runner.LastErrorOutput, 1), QStringList{"line 39"}) << c.what;
        }
    }
}

// The stand-in for the program in the test below: it starts as the program does (without its
// standard descriptors when the test says so, a stand-in for the window system's connection opened
// after), runs an emulator that writes to both its outputs, with its own outputs going where the
// test put them, then warns from the window thread and from another one, and ends.
TEST(ProcessRunner, HelperRunsAChattyEmulator)
{
    const QString emulator = qEnvironmentVariable("ZV_HELPER_CHATTY");
    if (emulator.isEmpty())
        GTEST_SKIP() << "started only by WhereTheProgramsOwnOutputGoesNeitherStallsNorEndsIt";
    const bool startedClosed = qEnvironmentVariableIsSet("ZV_HELPER_CLOSED");
    if (startedClosed)
        for (int fd = 0; fd <= 2; ++fd)
            ::close(fd);
    // As the program's start does.
    OpenClosedStandardDescriptors();
    InstallOwnMessageHandler();
    IgnoreBrokenPipes();
    int connection[2] = {-1, -1};
    if (startedClosed && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, connection) != 0)
        ::_exit(5);
    WriteFile(qEnvironmentVariable("ZV_HELPER_READY"), "");
    QuietRunner runner;
    const int code = runner.RunProcess({emulator, {}, {}, {}, false}, true);
    qWarning("zv-warning: of the window thread");
    std::thread([] { qWarning("zv-warning: of another thread"); }).join();
    // As the program's end does; a test that reads everything waits for all of it, however busy
    // the machine.
    WriteOutWhatWaits(qEnvironmentVariableIsSet("ZV_HELPER_READ") ? 60000 : 500);
    if (startedClosed) {
        // Nothing the program wrote went into the connection.
        for (const int end : connection) {
            char byte = 0;
            if (end <= 2 || ::recv(end, &byte, 1, MSG_DONTWAIT) >= 0)
                ::_exit(4);
        }
    }
    ::_exit(code == 0 ? 0 : 3);
}

// The program's own outputs may go to a pipe nobody reads (a desktop's launcher), whose reader has
// gone, or nowhere (started without them): neither passing a run's output on nor a warning
// afterwards keeps the program waiting or ends it, and with a reader what it writes comes in order.
TEST(ProcessRunner, WhereTheProgramsOwnOutputGoesNeitherStallsNorEndsIt)
{
    QTemporaryDir dir;
    // It begins once the test has put the program's outputs in place.
    const QString go = dir.path() + "/go";
    const QString ready = dir.path() + "/ready";
    const QByteArray waitForGo = "while [ ! -e \"$ZV_HELPER_GO\" ]; do sleep 0.02; done\n";
    const QString chatty = WriteScript(dir, "chatty.sh",
                                       waitForGo + "head -c 4000000 /dev/zero | tr '\\0' 'e' >&2\n"
                                                   "head -c 4000000 /dev/zero | tr '\\0' 'o'\nexit 0");
    const QString brief = WriteScript(dir, "brief.sh", waitForGo + "echo 'zv-emulator: a line' >&2\nexit 0");
    enum Output { NobodyReads, ReaderGone, Read, Closed };
    const struct {
        const char *what;
        Output output;
        QString emulator;
    } cases[] = {
        {"a pipe nobody reads", NobodyReads, chatty},
        {"a pipe whose reader has gone", ReaderGone, chatty},
        {"a pipe that is read", Read, brief},
        {"started without its standard descriptors", Closed, chatty},
    };
    for (const auto &c : cases) {
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_HELPER_CHATTY", c.emulator);
        env.insert("ZV_HELPER_READY", ready);
        env.insert("ZV_HELPER_GO", go);
        if (c.output == Closed)
            env.insert("ZV_HELPER_CLOSED", "1");
        if (c.output == Read)
            env.insert("ZV_HELPER_READ", "1");
        QFile::remove(ready);
        QFile::remove(go);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.setChildProcessModifier([out = ends[1]] {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        });
        program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ProcessRunner.HelperRunsAChattyEmulator"});
        ASSERT_TRUE(program.waitForStarted()) << c.what;
        ::close(ends[1]);
        // What the program writes, read as it comes.
        QByteArray read;
        std::thread reader;
        if (c.output == Read)
            reader = std::thread([&read, in = ends[0]] {
                char buffer[4096];
                ssize_t got = 0;
                while ((got = ::read(in, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
                    read.append(buffer, std::max<ssize_t>(got, 0));
            });
        ASSERT_TRUE(ChildProcessChecks::WaitFor([&ready] { return QFile::exists(ready); })) << c.what;
        if (c.output == ReaderGone)
            ::close(ends[0]);
        WriteFile(go, "");
        EXPECT_TRUE(program.waitForFinished(60000)) << c.what << ": the program went on after the run";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(program.exitCode(), 0) << c.what;
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        if (reader.joinable()) {
            reader.join();
            const qsizetype line = read.indexOf("zv-emulator: a line\n");
            const qsizetype warning = read.indexOf("zv-warning: of the window thread");
            EXPECT_GE(line, 0) << c.what << ": " << read.constData();
            EXPECT_GT(warning, line) << c.what << ": the warning whole, after the run's output: " << read.constData();
            EXPECT_TRUE(read.contains("zv-warning: of another thread")) << c.what << ": " << read.constData();
        }
        if (c.output != ReaderGone)
            ::close(ends[0]);
    }
}

// A run that writes faster than it is read never holds the window thread: one turn of the event
// loop takes a bounded part of what waits in the pipe, the rest comes at the next turns, all of it.
TEST(ProcessRunner, AFloodOfOutputIsReadInTurnsOfTheEventLoop)
{
    // What is passed on goes nowhere meanwhile, not into the test's own output.
    const int ownOutput = ::dup(1);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_TRUE(ownOutput >= 0 && nowhere >= 0);
    ::dup2(nowhere, 1);
    ::close(nowhere);
    const auto restore = qScopeGuard([ownOutput] {
        WriteOutWhatWaits(5000);
        ::dup2(ownOutput, 1);
        ::close(ownOutput);
    });
    const std::shared_ptr<ChildOutput> output = ChildOutput::Open({.Output = true});
    ASSERT_TRUE(output);
    // A pipe that holds the whole flood, written before the window thread reads any of it; a
    // copy of its writing end tells how much still waits in it.
    constexpr int Flood = 1000000;
    ASSERT_GE(::fcntl(output->ChildEnds().Output, F_SETPIPE_SZ, 1 << 20), Flood);
    const int watch = ::fcntl(output->ChildEnds().Output, F_DUPFD_CLOEXEC, 3);
    ASSERT_GE(watch, 0);
    const auto waiting = [watch] {
        int bytes = -1;
        return ::ioctl(watch, FIONREAD, &bytes) == 0 ? bytes : -1;
    };
    QProcess process;
    process.setProgram("/bin/sh");
    process.setArguments({"-c", QStringLiteral("head -c %1 /dev/zero").arg(Flood)});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    RunInGroupOfItsOwn(process, true, {}, output->ChildEnds());
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    output->ChildStarted();
    ASSERT_TRUE(process.waitForFinished(60000));   // runs no events: the flood waits in the pipe
    EXPECT_EQ(waiting(), Flood);
    QCoreApplication::processEvents();
    const int afterOneTurn = waiting();
    EXPECT_GT(afterOneTurn, 0) << "one turn read the whole flood";
    EXPECT_LT(afterOneTurn, Flood) << "one turn read nothing";
    EXPECT_TRUE(ChildProcessChecks::WaitFor([&waiting] { return waiting() == 0; })) << "the rest comes at the next turns";
    ::close(watch);
}

// What an emulator wrote last reaches the error box as plain text: line by line in its own
// encoding, without terminal escape sequences, control characters or direction marks, and
// without lines that hold nothing else.
TEST(ProcessRunner, TheEmulatorsLastLinesAreReadAsPlainText)
{
    const struct {
        const char *what;
        QByteArray output;
        QStringList lines;
    } cases[] = {
        {"escape sequences", "\x1b]0;title\x07\x1b[2J\x1b[1;31mError:\x1b[0m no ROM\n", {"Error: no ROM"}},
        {"a direction mark", "file \xe2\x80\xae" "txt.exe\n", {"file txt.exe"}},
        {"lines of NULs and control characters", "first\n" + QByteArray(40, '\0') + "\n\x01\x02\x7f\nsecond\n", {"first", "second"}},
        {"a tab stays", "a\tb\n", {"a\tb"}},
        {"one line in another encoding", "Gr\xc3\xb6\xc3\x9f" "e\nbad \xff byte\n", {"Größe", "bad ÿ byte"}},
        {"a character cut at the front", "\x9f" "e\nGr\xc3\xb6\xc3\x9f" "e\n", {"Ÿe", "Größe"}},
        {"carriage returns", "50%\r100%\r\ndone\r\n", {"50%", "100%", "done"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LastErrorLines(c.output, 5), c.lines) << c.what;
    EXPECT_EQ(LastErrorLines("one\ntwo\nthree\n", 2), QStringList({"two", "three"})) << "the last lines";
}

// A run of the program's own (an emulator asked for its option files) that outlasts a second
// shows the busy notice naming the command, and closes it when the program ends; a game run
// shows none.
TEST(ProcessRunner, LongSilentRunShowsTheBusyNotice)
{
    QTemporaryDir dir;
    // It ends once the notice is up, or after two seconds when none is to come.
    const QString release = dir.path() + "/release";
    const QString mame = WriteScript(dir, "mame", "case \"$ZV_RELEASE\" in\n"
                                                  "'') sleep 2;;\n"
                                                  "*) while [ ! -e \"$ZV_RELEASE\" ]; do sleep 0.05; done;;\n"
                                                  "esac");
    for (bool notice : {true, false}) {
        RecordedMessages recorded;
        const BusyNoticeHooks recording = SetBusyNoticeHooks({});
        SetBusyNoticeHooks({[&](const QString &title, const QString &message, bool force) {
                                recording.Show(title, message, force);
                                WriteFile(release, "");
                            },
                            recording.Close});
        qputenv("ZV_RELEASE", notice ? release.toLocal8Bit() : QByteArray());
        QuietRunner runner;
        runner.BusyNotice = notice;
        EXPECT_EQ(runner.RunProcess({mame, {"-createconfig"}, dir.path(), QString(), false}, true), 0);
        if (notice)
            EXPECT_EQ(recorded.notices, QStringList({"Please wait|Waiting for mame -createconfig to end...|force", "close"}));
        else
            EXPECT_TRUE(recorded.notices.isEmpty());
        SetBusyNoticeHooks(recording);
    }
    qunsetenv("ZV_RELEASE");
}

namespace {

// A window that counts the clicks and keys that reach it.
class CountingWindow : public QRasterWindow {
public:
    int Presses = 0;
    int Keys = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++Presses; }
    void keyPressEvent(QKeyEvent *) override { ++Keys; }
};

}   // namespace

// What the user does to the program's windows while it waits for a program that outlasts a
// second goes nowhere: it is not run as commands once the program has ended.
TEST(ProcessRunner, InputDuringAWaitIsDroppedNotRunAfterwards)
{
    CountingWindow window;
    window.setGeometry(50, 50, 200, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    QTemporaryDir dir;
    const QString release = dir.path() + "/release";
    const QString emulator = WriteScript(dir, "emulator.sh", "while [ ! -e \"$1\" ]; do sleep 0.02; done");
    // The user clicks and types once the wait has passed its second, then the emulator ends.
    QTimer::singleShot(1300, &window, [&] {
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::keyClick(&window, Qt::Key_A);
        WriteFile(release, "");
    });
    QuietRunner runner;
    EXPECT_EQ(runner.RunProcess({emulator, {release}, dir.path(), {}, false}, true), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Presses, 0);
    EXPECT_EQ(window.Keys, 0);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(window.Presses, 1) << "the window answers again after the wait";
}

namespace {

constexpr const char *WaitInputChild = "ZV_WAIT_INPUT_CHILD";

// Every wait for a program follows one rule for the user's input: real X input made while the wait
// ends within a second is answered after it, input of a longer wait never is.
void CheckEveryWaitForAProgramTypesAheadOnlyWhenShort()
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is not installed";
    InputCountingWindow window;
    ASSERT_TRUE(ShowForRealInput(window, QRect(100, 100, 300, 200))) << "clicks and keys do not reach the window";

    QTemporaryDir dir;
    const QString release = dir.path() + "/release";
    const QByteArray untilReleased = "while [ ! -e \"$1\" ]; do sleep 0.02; done";
    const QString emulator = WriteScript(dir, "emulator.sh", untilReleased);
    const QString launcher = WriteScript(dir, "launcher.sh", "sh -c '" + untilReleased + "' sh \"$1\" &\nexit 0");
    // MAME asked where its option files are: it is asked ahead, on a thread of its own, and the
    // window thread waits for the answer when it needs it.
    const QString mame = WriteScript(dir, "mame", "while [ ! -e \"" + release.toUtf8() + "\" ]; do sleep 0.02; done\necho 'inipath $HOME/.mame'");
    const struct {
        const char *wait;
        std::function<void()> run;
    } waits[] = {
        {"a program's run", [&] { QuietRunner().RunProcess({emulator, {release}, dir.path(), {}, false}, true); }},
        {"the run a launcher left",
         [&] {
             ProcessCommand command{launcher, {release}, dir.path(), {}, false};
             command.WaitForItsGroup = true;
             QuietRunner().RunProcess(command, true);
         }},
        {"MAME's answer asked ahead",
         [&] {
             ForgetMameIniFolders();
             AskMameIniFoldersAhead(mame);
             MameIniFolders(mame);
         }},
        {"a batch's next program",
         [&] {
             QuietRunner runner;
             ProcessBatch batch(runner);
             batch.Start({emulator, {release}, dir.path(), dir.path() + "/out.txt", false});
             batch.WaitForNext();
         }},
    };
    for (const auto &w : waits) {
        // A short wait: the click and the key are made as it begins, and it ends at once.
        WriteFile(release, "");
        ASSERT_TRUE(ShortWaitWithInput(window, w.run)) << w.wait;
        EXPECT_EQ(window.Presses, 1) << w.wait << ": a click during a short wait is answered after it";
        EXPECT_EQ(window.Keys, 1) << w.wait << ": a key during a short wait is answered after it";

        // A long wait: made once it has lasted more than a second, then the program ends.
        window.Presses = window.Keys = 0;
        QFile::remove(release);
        ClickAndKeyOnceTheWaitIsLong(&window, [&release] { WriteFile(release, ""); });
        w.run();
        ASSERT_TRUE(AllHandedOn(window)) << w.wait;
        EXPECT_EQ(window.Presses, 0) << w.wait << ": a click during a long wait";
        EXPECT_EQ(window.Keys, 0) << w.wait << ": a key during a long wait";
    }
}

}   // namespace

TEST(ProcessRunner, EveryWaitForAProgramTypesAheadOnlyWhenShort)
{
    RunOnPrivateDesktop("ProcessRunner.EveryWaitForAProgramTypesAheadOnlyWhenShort", WaitInputChild, XvfbOptions{},
                        CheckEveryWaitForAProgramTypesAheadOnlyWhenShort);
}

// A program that another user put in the way (in a folder others may write to: their file, their
// folder on its way, their link to it) is never started, by a run or by a question, whoever named
// it: the run fails and says why, the question gets no answer, and the program leaves no mark.
TEST(ProcessRunner, AProgramAnotherUserPutInTheWayIsNeverRun)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files";
    constexpr uint other = 65534;
    QTemporaryDir tmp;
    const QString shared = tmp.path() + "/shared";
    const QString mark = tmp.path() + "/ran";
    const QByteArray script = "#!/bin/sh\necho ran >> '" + QFile::encodeName(mark) + "'\necho 'mame 0.251'\n";
    WriteExecutable(shared + "/theirs.sh", script);
    WriteExecutable(shared + "/emulators/mame.sh", script);
    WriteExecutable(tmp.path() + "/roots/mame.sh", script);
    ASSERT_TRUE(QFile::link(tmp.path() + "/roots/mame.sh", shared + "/link.sh"));
    for (const char *name : {"/theirs.sh", "/emulators", "/link.sh"})
        ASSERT_EQ(::lchown(QFile::encodeName(shared + name).constData(), other, other), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    for (const QString &program : {shared + "/theirs.sh", shared + "/emulators/mame.sh", shared + "/link.sh"}) {
        SCOPED_TRACE(program.toStdString());
        ProcessRunner runner;
        QString said;
        runner.ReportFailure = [&said](const QString &, const QString &, const QString &error) { said = error; };
        ProcessCommand command;
        command.Program = program;
        EXPECT_NE(ProcessBatch::RunAndWait(runner, command), 0);
        EXPECT_TRUE(said.contains("another user")) << said.toStdString();
        EmulatorQuestion question;
        question.Program = program;
        question.Arguments = {"-version"};
        const std::optional<EmulatorAnswer> answer = AskEmulator(question);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->ExitCode, ProcessStartFailed);
        EXPECT_TRUE(answer->StartError.contains("another user")) << answer->StartError.toStdString();
        EXPECT_FALSE(QFile::exists(mark)) << "it never ran";
    }
    // Root's own program runs, in root's folder and in the shared one.
    ProcessCommand command;
    command.Program = tmp.path() + "/roots/mame.sh";
    ProcessRunner runner;
    EXPECT_EQ(ProcessBatch::RunAndWait(runner, command), 0);
    EXPECT_TRUE(QFile::exists(mark));
}
