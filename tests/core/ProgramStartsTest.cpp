#include "core/EmulatorProbe.h"
#include "core/ProcessRunner.h"
#include "common/ChildProcessChecks.h"
#include "common/RecordedMessages.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// What the program starts is the very file it judged: in a folder that others may write to without
// the sticky bit, another user may swap the program, or the folder holding it, between the judgement
// and the start. The tests run as root, with uid 65534 as the other user.

namespace {

constexpr uid_t OtherUser = 65534;

void SetOwnerAndMode(const QString &path, uid_t owner, gid_t group, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::lchown(name.constData(), owner, group), 0) << path.toStdString();
    ASSERT_EQ(::chmod(name.constData(), mode), 0) << path.toStdString();
}

// The other user swaps two names in a folder (files or folders) with RENAME_EXCHANGE, over and
// over, in a process of their own, until the scope ends.
class SwapLoop {
public:
    SwapLoop(const QString &a, const QString &b)
    {
        const QByteArray first = QFile::encodeName(a), second = QFile::encodeName(b);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only system calls between the fork and the end (the C library's own set-id calls would
            // reach for the threads of the parent).
            if (::syscall(SYS_setgroups, 0, nullptr) != 0 || ::syscall(SYS_setresgid, OtherUser, OtherUser, OtherUser) != 0
                || ::syscall(SYS_setresuid, OtherUser, OtherUser, OtherUser) != 0)
                ::_exit(1);
            for (;;)
                if (::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) != 0)
                    ::_exit(2);
        }
    }
    ~SwapLoop() { End(); }
    // Whether it was swapping until now (and not stopped by a failure of its own).
    bool SwappedThroughout()
    {
        int status = 0;
        return pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0;
    }
    void End()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

}   // namespace

// Root's emulator script in a folder others may write to without the sticky bit (one shared with
// the other user's group, one of root's that anyone may write to); the other user swaps their own
// script in, or their folder in place of the one holding root's, again and again while the runner
// starts it and the emulator probe asks it many times. Their script never runs: each start runs
// root's script, or is refused as another user's.
TEST(ProgramStarts, AProgramAnotherUserSwapsNeverRunsInItsPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    constexpr int Tries = 60;
    const struct {
        const char *what;
        mode_t mode;
        gid_t group;
        bool folders;   // their folder swapped for the one holding root's script
    } cases[] = {
        {"their script, in a folder shared with their group", 0775, OtherUser, false},
        {"their folder, in a folder shared with their group", 0775, OtherUser, true},
        {"their script, in root's folder anyone may write to", 0777, 0, false},
        {"their folder, in root's folder anyone may write to", 0777, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        SetOwnerAndMode(tmp.path(), 0, 0, 0755);
        const QString shared = tmp.path() + "/shared";
        const QString mark = tmp.path() + "/theirs-ran";
        const QByteArray theirs = "#!/bin/sh\necho ran >> '" + QFile::encodeName(mark) + "'\necho 'mame 0.251'\n";
        const QByteArray roots = "#!/bin/sh\necho 'mame 0.251'\n";
        QString program, swapped;
        if (c.folders) {
            program = shared + "/emulator/mame.sh";
            swapped = shared + "/theirs";
            WriteExecutable(program, roots);
            WriteExecutable(swapped + "/mame.sh", theirs);
            SetOwnerAndMode(shared + "/emulator", 0, 0, 0755);
            SetOwnerAndMode(swapped, OtherUser, OtherUser, 0755);
            SetOwnerAndMode(swapped + "/mame.sh", OtherUser, OtherUser, 0755);
        } else {
            program = shared + "/mame.sh";
            swapped = shared + "/theirs.sh";
            WriteExecutable(program, roots);
            WriteExecutable(swapped, theirs);
            SetOwnerAndMode(swapped, OtherUser, OtherUser, 0755);
        }
        SetOwnerAndMode(program, 0, 0, 0755);
        SetOwnerAndMode(shared, 0, c.group, c.mode);
        const QString exchanged = c.folders ? shared + "/emulator" : program;

        SwapLoop swap(exchanged, swapped);
        ProcessRunner runner;
        runner.ReportFailure = [](const QString &, const QString &, const QString &) {};
        for (int i = 0; i < Tries; ++i) {
            ProcessCommand command;
            command.Program = program;
            command.Arguments = {"-showconfig"};
            command.OutputFile = tmp.path() + "/showconfig.txt";
            runner.RunProcess(command, true);
            EmulatorQuestion question;
            question.Program = program;
            question.Arguments = {"-showconfig", QString::number(i)};
            AskEmulator(question);
        }
        EXPECT_TRUE(swap.SwappedThroughout()) << "the other user's swaps went on all along";
        swap.End();
        EXPECT_FALSE(QFile::exists(mark)) << "their script ran as root " << ReadFile(mark).count('\n') << " times";
    }
}

// The folder a program runs in is the folder judged too: root's emulator reads its settings by a
// name relative to the folder it runs in, and the other user swaps their folder, holding settings of
// theirs, in place of root's folder again and again while the runner and the probe start it there.
// It never reads their settings; and their folder in a shared folder is not run in at all.
TEST(ProgramStarts, TheFolderAProgramRunsInIsTheFolderJudged)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    constexpr int Tries = 60;
    const struct {
        const char *what;
        mode_t mode;
        gid_t group;
    } cases[] = {
        {"a folder shared with their group", 0775, OtherUser},
        {"root's folder anyone may write to", 0777, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        SetOwnerAndMode(tmp.path(), 0, 0, 0755);
        const QString shared = tmp.path() + "/shared";
        const QString program = tmp.path() + "/bin/emulator.sh";
        const QString folder = shared + "/emulator";
        const QString theirs = shared + "/theirs";
        const QString read = tmp.path() + "/read.txt";
        WriteExecutable(program, "#!/bin/sh\ncat settings.ini >> '" + QFile::encodeName(read) + "'\n");
        WriteFile(folder + "/settings.ini", "root's\n");
        WriteFile(theirs + "/settings.ini", "theirs\n");
        SetOwnerAndMode(folder, 0, 0, 0755);
        SetOwnerAndMode(theirs + "/settings.ini", OtherUser, OtherUser, 0644);
        SetOwnerAndMode(theirs, OtherUser, OtherUser, 0755);
        SetOwnerAndMode(shared, 0, c.group, c.mode);

        {
            SwapLoop swap(folder, theirs);
            ProcessRunner runner;
            runner.ReportFailure = [](const QString &, const QString &, const QString &) {};
            for (int i = 0; i < Tries; ++i) {
                runner.RunProcess({program, {}, folder, {}, false}, true);
                AskEmulator({program, {QString::number(i)}, folder, QString()});
            }
            EXPECT_TRUE(swap.SwappedThroughout()) << "the other user's swaps went on all along";
        }
        const QByteArray said = ReadFile(read);
        EXPECT_FALSE(said.contains("theirs")) << "their settings were read as root " << said.count("theirs") << " times";

        // Their folder standing in root's place is not run in.
        if (QFileInfo(folder).ownerId() != OtherUser) {
            ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(folder).constData(), AT_FDCWD,
                                  QFile::encodeName(theirs).constData(), RENAME_EXCHANGE),
                      0);
        }
        ASSERT_EQ(QFileInfo(folder).ownerId(), OtherUser);
        QFile::remove(read);
        ProcessRunner runner;
        QStringList failures;
        runner.ReportFailure = [&failures](const QString &, const QString &, const QString &error) { failures << error; };
        EXPECT_EQ(runner.RunProcess({program, {}, folder, {}, false}, true), ProcessStartFailed);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures[0].startsWith("Cannot run \"" + program + "\" in the folder \"" + folder
                                           + "\". It is another user's folder"))
            << failures[0].toStdString();
        const std::optional<EmulatorAnswer> answer = AskEmulator({program, {"refused"}, folder, QString()});
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->ExitCode, ProcessStartFailed);
        EXPECT_FALSE(QFile::exists(read)) << "nothing ran in their folder";
    }
}

// A question that leaves a file in a temporary folder of its own (-createconfig) has it read from
// the folder it ran in, and that folder removed, through the folders judged: where the temporary
// folder lies in a folder shared with another user's group, their folder put in its place after the
// run is neither read nor removed.
TEST(ProgramStarts, WhatAQuestionLeavesIsReadFromTheFolderItRanIn)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    QTemporaryDir tmp;
    SetOwnerAndMode(tmp.path(), 0, 0, 0755);
    const QString shared = tmp.path() + "/shared";
    const QString theirs = shared + "/theirs";
    const QString program = tmp.path() + "/bin/mame.sh";
    // The other user's swap, made here by the emulator itself once it has written its file: their
    // folder takes the place of the one it ran in.
    WriteExecutable(program, "#!/bin/sh\necho \"root's\" > mame.ini\nif [ \"$2\" = swap ]; then here=$(pwd -P); mv \"$here\" "
                             "\"$here.gone\" && mv '" + QFile::encodeName(theirs) + "' \"$here\"; fi\n");
    WriteFile(theirs + "/mame.ini", "theirs\n");
    SetOwnerAndMode(theirs + "/mame.ini", OtherUser, OtherUser, 0644);
    SetOwnerAndMode(theirs, OtherUser, OtherUser, 0755);
    SetOwnerAndMode(shared, 0, OtherUser, 0775);
    const QByteArray tempWas = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared));
    const struct {
        const char *what;
        const char *argument;
        QByteArray kept;
        QStringList left;   // what stays in the shared folder
    } cases[] = {
        {"its own folder", "plain", "root's\n", {"theirs"}},
        {"their folder in its place", "swap", "", {"zv_ask_??????"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<EmulatorAnswer> answer = AskEmulator({program, {"-createconfig", c.argument}, QString(), "mame.ini"});
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->ExitCode, 0) << answer->StartError.toStdString();
        EXPECT_EQ(answer->Kept, c.kept);
        const QStringList left = QDir(shared).entryList(c.left, QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(left.size(), 1) << "in the shared folder: " << QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
        EXPECT_EQ(ReadFile(shared + '/' + left[0] + "/mame.ini"), "theirs\n") << "their folder and file stay theirs";
    }
    if (tempWas.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tempWas);
}

// A program in a folder that others may write to without the sticky bit still runs, from the file
// judged: a script gets its arguments (and "/dev/fd/<n>" for $0), a binary the path as named for its
// first argument. In a sticky folder such as /tmp, and in a folder only its owner (and their own
// group) may write to, a script runs by its path as always ($0 is its path). Through the runner and
// the probe alike.
TEST(ProgramStarts, AProgramInAFolderOthersMayWriteToRunsFromTheFileJudged)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user's group";
    QTemporaryDir tmp;
    SetOwnerAndMode(tmp.path(), 0, 0, 0755);
    const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\"\n";
    const struct {
        const char *what;
        const char *folder;
        mode_t mode;
        gid_t group;
        bool binary;
        bool byPath;   // $0 (a binary: its first argument) is the path
    } cases[] = {
        {"script, folder shared with a group", "group", 0775, OtherUser, false, false},
        {"script, root's folder anyone may write to", "anyone", 0777, 0, false, false},
        {"binary, folder shared with a group", "group", 0775, OtherUser, true, true},
        {"script, sticky folder", "sticky", 01777, 0, false, true},
        {"script, root's own folder", "own", 0755, 0, false, true},
        // Root's private group holds no one else: as a folder only its owner may write to (a user's
        // own folders are so under a umask of 002).
        {"script, folder only its owner's own group may write to", "owngroup", 0775, 0, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = tmp.path() + '/' + c.folder;
        QDir().mkpath(folder);
        const QString program = folder + (c.binary ? "/bash" : "/emulator.sh");
        if (c.binary)
            ASSERT_TRUE(QFile::copy("/bin/bash", program));
        else
            WriteExecutable(program, script);
        SetOwnerAndMode(program, 0, 0, 0755);
        SetOwnerAndMode(folder, 0, c.group, c.mode);
        const QStringList arguments =
            c.binary ? QStringList{"-c", "printf '%s\\n' \"$0\" \"$@\"", } : QStringList{"a b", "$HOME", ""};
        const QStringList given = c.binary ? QStringList{} : arguments;
        const auto check = [&](const QByteArray &output) {
            const QStringList lines = QString::fromUtf8(output).split('\n');
            ASSERT_GE(lines.size(), 1) << output.constData();
            if (c.byPath)
                EXPECT_EQ(lines[0], program);
            else
                EXPECT_TRUE(lines[0].startsWith("/dev/fd/")) << lines[0].toStdString();
            EXPECT_EQ(lines.mid(1, lines.size() - 2), given) << output.constData();
        };
        ProcessRunner runner;
        QStringList failures;
        runner.ReportFailure = [&failures](const QString &, const QString &, const QString &error) { failures << error; };
        const QString output = tmp.path() + "/output.txt";
        EXPECT_EQ(runner.RunProcess({program, arguments, {}, output, false}, true), 0) << failures.join('\n').toStdString();
        check(ReadFile(output));
        const std::optional<EmulatorAnswer> answer = AskEmulator({program, arguments, QString(), QString()});
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->ExitCode, 0) << answer->StartError.toStdString();
        check(answer->Output);
    }

    // One that cannot start there fails as anywhere, told with the system's reason.
    const QString group = tmp.path() + "/group";
    WriteFile(group + "/plain.sh", "#!/bin/sh\necho ran\n");
    WriteExecutable(group + "/noshell.sh", "#!/nonexistent/interp\necho ran\n");
    const auto system = [](int code) { return QString::number(code) + ": " + QString::fromLocal8Bit(std::strerror(code)); };
    const struct {
        QString program;
        QString error;
    } failures[] = {
        {group + "/plain.sh", system(EACCES)},
        {group + "/noshell.sh", system(ENOENT) + " (the interpreter \"/nonexistent/interp\" of the script)"},
        {group + "/missing.sh", system(ENOENT)},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.program.toStdString());
        ProcessRunner runner;
        QStringList said;
        runner.ReportFailure = [&said](const QString &, const QString &, const QString &error) { said << error; };
        EXPECT_EQ(runner.RunProcess({f.program, {}, {}, {}, false}, true), ProcessStartFailed);
        EXPECT_EQ(said, QStringList{f.error});
        const std::optional<EmulatorAnswer> answer = AskEmulator({f.program, {}, QString(), QString()});
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->ExitCode, ProcessStartFailed);
        EXPECT_EQ(answer->StartError, f.error);
    }
}

// A program refused under the link rule (another user's, or run in another user's folder, in a
// folder others may write to) is told with that reason alone, once: the runner's box gives no
// "Error Code" and no number made up for it, while a system's error keeps its code. The probe's
// answer carries the same reason, and the window is told once of the executable, whatever else it
// is asked: the main window, unless the window that awaited the answer claims it.
TEST(ProgramStarts, ARefusedProgramIsToldWithItsReasonAloneOnce)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    QTemporaryDir tmp;
    SetOwnerAndMode(tmp.path(), 0, 0, 0755);
    const QString shared = tmp.path() + "/shared";
    const QString theirs = shared + "/mame.sh", roots = tmp.path() + "/bin/mame.sh", folder = shared + "/theirs";
    WriteExecutable(theirs, "#!/bin/sh\necho ran\n");
    WriteExecutable(roots, "#!/bin/sh\necho ran\n");
    QDir().mkpath(folder);
    SetOwnerAndMode(theirs, OtherUser, OtherUser, 0755);
    SetOwnerAndMode(folder, OtherUser, OtherUser, 0755);
    SetOwnerAndMode(shared, 0, 0, 0777);
    const QString theirFile = "Cannot run \"" + theirs + "\". It is another user's file in a folder that others may write to, so "
                              "the program does not use it.";
    const QString theirFolder = "Cannot run \"" + roots + "\" in the folder \"" + folder
                                + "\". It is another user's folder in a folder that others may write to, so the program does "
                                  "not use it.";
    const struct {
        const char *what;
        QString program, folder;
        QString told;   // after the command line
    } cases[] = {
        {"another user's program", theirs, {}, "\r\n{7b:" + theirFile + "}"},
        {"a program run in another user's folder", roots, folder, "\r\n{7b:" + theirFolder + "}"},
        {"a program that is not there", tmp.path() + "/bin/none.sh", {}, "\r\nError Code {7b:2: No such file or directory}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordedMessages recorded;
        ProcessRunner runner;
        EXPECT_EQ(runner.RunProcess({c.program, {"-showconfig"}, c.folder, {}, false}, true), ProcessStartFailed);
        ASSERT_EQ(recorded.messages.size(), 1);
        EXPECT_EQ(RecordedMessages::Marked(recorded.messages[0]),
                  "    Failed to create the process.\r\n{2b:" + c.program + " -showconfig}" + c.told);
    }

    QStringList notStarted;
    SetEmulatorAnswerNotices({{}, {}, [&notStarted](const EmulatorQuestion &q) { notStarted << q.Program + " " + q.Arguments.value(0); }});
    const auto noNotices = qScopeGuard([] { SetEmulatorAnswerNotices({}); });
    for (const char *question : {"-showconfig", "-help"}) {
        const std::optional<EmulatorAnswer> answer = AskEmulator({theirs, {question}, QString(), QString()});
        ASSERT_TRUE(answer.has_value()) << question;
        EXPECT_EQ(answer->ExitCode, ProcessStartFailed) << question;
        EXPECT_EQ(answer->StartError, theirFile) << question;
    }
    EXPECT_TRUE(ChildProcessChecks::WaitFor([&notStarted] { return !notStarted.isEmpty(); }));
    ChildProcessChecks::WaitFor([] { return false; }, 200);
    EXPECT_EQ(notStarted, QStringList{theirs + " -showconfig"}) << "told once for the executable";
    const std::optional<EmulatorNotStarted> told = TakeEmulatorNotStarted(theirs);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(RecordedMessages::Marked(EmulatorNotStartedMessage(*told)), "    {2b:" + theirs + "} was not started to answer \"mame.sh -showconfig\": MAME's "
                                               "option folders and the options it knows stay unknown.\r\n{7b:" + theirFile + "}");
    EXPECT_FALSE(TakeEmulatorNotStarted(theirs).has_value()) << "one window tells it";

    // A system's error is no refusal: nothing is told beside the answer of whoever asked.
    notStarted.clear();
    const std::optional<EmulatorAnswer> missing = AskEmulator({tmp.path() + "/bin/none.sh", {"-showconfig"}, QString(), QString()});
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->StartError, "2: No such file or directory");
    ChildProcessChecks::WaitFor([] { return false; }, 200);
    EXPECT_TRUE(notStarted.isEmpty());
}
