#include "core/ProcessRunner.h"
#include "platform/ChildProcesses.h"
#include "platform/TerminationSignals.h"
#include "common/RecordedMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/types.h>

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

    QuietRunner runner;
    EXPECT_EQ(runner.RunProcessCaptureOutput({dir.path() + "/nowhere", {}, {}, {}, false}, nullptr),
              ProcessStartFailed);
    ASSERT_EQ(runner.failures.size(), 1);
    EXPECT_TRUE(runner.failures[0].startsWith("Run Process and capture console output text|"));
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

TEST(ProcessRunner, ArgumentsArriveUnchangedInTheWorkingFolder)
{
    QTemporaryDir dir;
    const QString work = dir.path() + "/work folder";
    QDir().mkpath(work);
    const QString echo = WriteScript(dir, "args.sh", "pwd\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
    const QStringList args{"a b", "say \"hi\"", "$HOME", "a;b", "", "it's", "`id`", "x|y > z"};

    QuietRunner runner;
    QByteArray out;
    QString appended;
    EXPECT_EQ(runner.RunProcessCaptureOutput({echo, args, work, {}, false}, &out,
                                             [&appended](const QString &t) { appended += t; }),
              0);
    QStringList expected{QDir(work).canonicalPath()};
    for (const QString &a : args)
        expected << "[" + a + "]";
    EXPECT_EQ(QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts), expected);
    EXPECT_EQ(appended, QString::fromUtf8(out));

    // The same through an output file.
    const QString file = dir.path() + "/out.txt";
    EXPECT_EQ(runner.RunProcess({echo, args, work, file, false}, true), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), out);
    EXPECT_TRUE(runner.failures.isEmpty());
}

TEST(ProcessRunner, CapturesLargeOutputWholeWithErrors)
{
    QTemporaryDir dir;
    // 6 MB through the pipe, error output mixed in, and a last line written just before the end.
    const QString big = WriteScript(dir, "big.sh",
                                    "head -c 6000000 /dev/zero | tr '\\0' 'a'\necho\necho oops >&2\nprintf END\nexit 2");
    QuietRunner runner;
    QByteArray out;
    EXPECT_EQ(runner.RunProcessCaptureOutput({big, {}, {}, {}, false}, &out), 2);
    EXPECT_EQ(out.size(), 6000000 + 1 + 5 + 3);
    EXPECT_TRUE(out.endsWith("oops\nEND"));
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

namespace {

// True while the process runs: it exists and is not a zombie waiting to be reaped.
bool ProcessAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text[close + 2] != 'Z';
}

}   // namespace

// The stand-in for the program that the test below kills: a batch child, then a wait to be killed.
TEST(ProcessRunner, HelperStartsABatchChildAndWaitsToBeKilled)
{
    const QString script = qEnvironmentVariable("ZV_HELPER_SCRIPT");
    if (script.isEmpty())
        GTEST_SKIP() << "started only by KilledProgramTakesItsListOutputsAlong";
    QuietRunner runner;
    ProcessBatch batch(runner);
    ProcessCommand command;
    command.Program = script;
    command.Arguments = QStringList{qEnvironmentVariable("ZV_HELPER_PID_FILE")};
    if (qEnvironmentVariable("ZV_HELPER_END_WITH_PROGRAM") == QLatin1String("0"))
        command.EndWithProgram = false;
    ASSERT_GE(batch.Start(command), 0);
    QThread::sleep(60);
}

// A program killed with SIGKILL cannot end its children itself: every child is ended by the
// system all the same (a game, the emulator writing a list), unless started to outlive it.
TEST(ProcessRunner, KilledProgramTakesItsListOutputsAlong)
{
    const struct {
        const char *endWithProgram;   // "": as a caller leaves it
        bool survives;
    } cases[] = {{"", false}, {"1", false}, {"0", true}};
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString pidFile = dir.path() + "/child.pid";
        const QString script = WriteScript(dir, "child.sh", "echo $$ > \"$1.part\"; mv \"$1.part\" \"$1\"; exec sleep 30");
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_HELPER_SCRIPT", script);
        env.insert("ZV_HELPER_PID_FILE", pidFile);
        env.insert("ZV_HELPER_END_WITH_PROGRAM", c.endWithProgram);
        helper.setProcessEnvironment(env);
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.setStandardOutputFile(QProcess::nullDevice());
        helper.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=ProcessRunner.HelperStartsABatchChildAndWaitsToBeKilled"});
        ASSERT_TRUE(helper.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(pidFile) && waited.elapsed() < 20000)
            QThread::msleep(20);
        QFile file(pidFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const qint64 child = file.readAll().trimmed().toLongLong();
        ASSERT_GT(child, 0);
        ASSERT_TRUE(ProcessAlive(child));

        helper.kill();   // SIGKILL: the program gets no chance to clean up
        helper.waitForFinished();
        waited.restart();
        while (ProcessAlive(child) && waited.elapsed() < (c.survives ? 300 : 3000))
            QThread::msleep(20);
        EXPECT_EQ(ProcessAlive(child), c.survives) << "ends with the program: " << c.endWithProgram;
        if (ProcessAlive(child))
            ::kill(pid_t(child), SIGKILL);
    }
}

// A launcher script (the way Windows emulators run) starts the emulator in the background. When
// the program is killed, the emulator goes with its launcher, whether the launcher waits for it or
// has already ended: the whole process group ends with the program.
TEST(ProcessRunner, KilledProgramTakesTheLaunchersWholeGroupAlong)
{
    const struct {
        const char *what;
        QByteArray launcherEnd;
    } cases[] = {{"the launcher waits for its emulator", "wait"}, {"the launcher has ended", "exit 0"}};
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString pidFile = dir.path() + "/emulator.pid";
        const QString launcher =
            WriteScript(dir, "launcher.sh", "sleep 30 &\necho $! > \"$1.part\"; mv \"$1.part\" \"$1\"\n" + c.launcherEnd);
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_HELPER_SCRIPT", launcher);
        env.insert("ZV_HELPER_PID_FILE", pidFile);
        env.insert("ZV_HELPER_END_WITH_PROGRAM", "1");
        helper.setProcessEnvironment(env);
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.setStandardOutputFile(QProcess::nullDevice());
        helper.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=ProcessRunner.HelperStartsABatchChildAndWaitsToBeKilled"});
        ASSERT_TRUE(helper.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(pidFile) && waited.elapsed() < 20000)
            QThread::msleep(20);
        QFile file(pidFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
        const qint64 emulator = file.readAll().trimmed().toLongLong();
        ASSERT_GT(emulator, 0);
        ASSERT_TRUE(ProcessAlive(emulator)) << c.what;

        helper.kill();   // SIGKILL: the program gets no chance to clean up
        helper.waitForFinished();
        waited.restart();
        while (ProcessAlive(emulator) && waited.elapsed() < 5000)
            QThread::msleep(20);
        EXPECT_FALSE(ProcessAlive(emulator)) << c.what;
        if (ProcessAlive(emulator))
            ::kill(pid_t(emulator), SIGKILL);
    }
}

// A run whose settings go back afterwards lasts until the launcher's emulator has ended too; the
// caller learns the group at the start, and a close ends the emulator the launcher left running.
TEST(ProcessRunner, AWaitForItsGroupLastsUntilNothingOfTheGroupRuns)
{
    QTemporaryDir dir;
    const QString done = dir.path() + "/done.txt";
    const QString ids = dir.path() + "/ids.txt";
    // The launcher notes its own process id and group, starts the emulator and ends at once.
    const QString launcher = WriteScript(dir, "launcher.sh",
                                         "echo $$ $(cut -d' ' -f5 /proc/$$/stat) > \"$2\"\n"
                                         "(sleep 1; echo done > \"$1\") &\nexit 3");
    QuietRunner runner;
    ProcessCommand command{launcher, {done, ids}, dir.path(), {}, false};
    command.WaitForItsGroup = true;
    qint64 started = 0;
    command.Started = [&started](qint64 group) { started = group; };
    EXPECT_EQ(runner.RunProcess(command, true), 3) << "the launcher's exit code";
    EXPECT_TRUE(QFile::exists(done)) << "the run lasted until the emulator ended";
    QFile file(ids);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> pidAndGroup = file.readAll().trimmed().split(' ');
    ASSERT_EQ(pidAndGroup.size(), 2);
    EXPECT_EQ(started, pidAndGroup[0].toLongLong());
    EXPECT_EQ(pidAndGroup[1].toLongLong(), started) << "the launcher leads a group of its own";
    EXPECT_FALSE(ProcessGroupRuns(started));

    const QString pidFile = dir.path() + "/emulator.pid";
    const QString longRun = WriteScript(dir, "long.sh", "sleep 60 &\necho $! > \"$1\"\nexit 0");
    ProcessCommand close{longRun, {pidFile}, dir.path(), {}, false};
    close.WaitForItsGroup = true;
    QTimer::singleShot(300, [] { EndChildProcesses(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(runner.RunProcess(close, true), 0);
    EXPECT_LT(clock.elapsed(), 20000) << "the close ended the emulator the launcher left";
    QFile emulator(pidFile);
    ASSERT_TRUE(emulator.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ProcessAlive(emulator.readAll().trimmed().toLongLong()));
    EXPECT_EQ(RunningChildProcessCount(), 0);
}

// A run of the program's own (an emulator asked for its option files) that outlasts a second
// shows the busy notice naming the command, and closes it when the program ends; a game run
// shows none.
TEST(ProcessRunner, LongSilentRunShowsTheBusyNotice)
{
    QTemporaryDir dir;
    const QString mame = WriteScript(dir, "mame", "sleep 2");
    for (bool notice : {true, false}) {
        RecordedMessages recorded;
        QuietRunner runner;
        runner.BusyNotice = notice;
        EXPECT_EQ(runner.RunProcess({mame, {"-createconfig"}, dir.path(), QString(), false}, true), 0);
        if (notice)
            EXPECT_EQ(recorded.notices, QStringList({"Please wait|Waiting for mame -createconfig to end...|force", "close"}));
        else
            EXPECT_TRUE(recorded.notices.isEmpty());
    }
}
