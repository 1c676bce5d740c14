/*
 * Launches console games through RunConsoleComputerGame with shell scripts as emulators, and
 * checks the arguments, messages, plays and settings files that result. The fixture writes scripts
 * that append their folder and arguments to a record; a test assigns one to a system, writes the
 * parameters file, launches and reads the record back. TestHost answers the boxes and starts real
 * processes through a ProcessRunner. Records grow from run to run, so tests that launch repeatedly
 * remove them or look at a part. The later tests cover WinApe.ini, which holds the game's values
 * during a run and the user's after it, also when the program is killed.
 */
#include "conscomp/ConsoleGameLaunch.h"
#include "common/ChildProcessChecks.h"
#include "common/ConsoleSystemNumbers.h"

#include "common/TestFiles.h"
#include "conscomp/EmulatorPreparation.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace console_game_launch_test {

// Answers every box with "Execute"/"Close" and runs the programs for real.
class TestHost : public ConsoleLaunchHost {
public:
    // Boxes in the order they were shown. The list is never emptied here, so a test that counts
    // the boxes of one launch clears it first.
    QList<ArcadeMessage> messages;
    int plays = 0;
    int finished = 0;
    ProcessRunner runner;
    TestHost()
    {
        // Counts a failed start instead of showing it. The lambda holds this host's address, so a
        // copied host would still count in the first one. startFailures is declared further down
        // but already has its 0, since member initialisers run before the constructor's body.
        runner.ReportFailure = [this](const QString &, const QString &, const QString &) { ++startFailures; };
    }
    int startFailures = 0;
    int ShowMessage(const ArcadeMessage &m) override
    {
        messages.append(m);
        // 6 lets the launch go on; AbortingHost below returns 7 to stop it at the confirmation.
        return 6;
    }
    int RunProcess(const ProcessCommand &command, bool game) override
    {
        // The flag is set just for the length of one process, so that a mount tool run after a
        // game does not count as the game.
        runner.RunningGame = game;
        const int code = runner.RunProcess(command, true);
        runner.RunningGame = false;
        return code;
    }
    // The launch can ask for the signal and the error output after a run; the exit code test
    // expects both to turn up in the box.
    int LastCrashSignal() override { return runner.LastCrashSignal; }
    QByteArray LastErrorOutput() override { return runner.LastErrorOutput; }
    // Plays are counted, not stored, so a test can tell a launch that ran from one that also
    // counted.
    void RecordPlay(const ConsoleRunGame &, quint64) override { ++plays; }
    // Also called for a launch that was aborted before any process ran, as the confirmation test
    // checks.
    void FinishConsoleRun() override { ++finished; }
};

// GoogleTest builds a new fixture for each test, so settings, host and folder start afresh. dir is
// declared first and so destroyed last, after the host with its runner.
class ConsoleGameLaunch : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ConsoleSystemSettings settings;
    ConsoleRunSettings runSettings;
    TestHost host;
    QString emulator;

    void SetUp() override
    {
        // Gives the default settings that some tests rely on, such as mounting being on for PC
        // Engine CD.
        ResetSystemSettings(settings);
        // Without this a confirmation box would be added to host.messages, and the exit code test,
        // which expects no box after a good run, would fail.
        runSettings.confirmRun = false;
        // The fake emulator writes its working folder, then one argument per line.
        emulator = MakeScript("emu dir/fakeemu", "args.txt");
    }
    // Writes a shell script that finds its own folder from $0 and keeps everything beside itself:
    // the record, an optional file "said" that it copies to its error output, and an optional file
    // "code" with its exit code, 0 when there is none. Called with -x and a path, it appends four
    // lines: its working folder, -x, the path and the end mark "--". Writing to the same name
    // again gives back the plain script.
    QString MakeScript(const QString &name, const QString &record)
    {
        const QString path = dir.filePath(name);
        // The arguments go through printf '%s\n', as echo could swallow one such as -n. In the
        // line for the end mark the first "--" ends printf's options, so that the second is taken
        // as text.
        WriteFile(path, ("#!/bin/sh\nd=\"$(dirname \"$0\")\"\npwd >> \"$d/" + record + "\"\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/" + record + "\"; done\n"
                         "printf -- '--\\n' >> \"$d/" + record + "\"\n"
                         "if [ -f \"$d/said\" ]; then cat \"$d/said\" >&2; fi\n"
                         "exit $(cat \"$d/code\" 2>/dev/null || echo 0)\n").toUtf8());
        // A newly written file cannot be executed, and the runner would report a failed start.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Gives the lines of all runs since the record was last removed, the working folder first.
    // Empty lines are dropped, so an empty argument would not show here.
    QStringList Recorded(const QString &record = "emu dir/args.txt") const
    {
        QString text = QString::fromUtf8(ReadFile(dir.filePath(record)));
        QStringList lines = text.split('\n');
        lines.removeAll(QString());
        return lines;
    }
    // Writes the user's own parameters, which Run names in its request; tests change them between
    // launches.
    void Params(const QByteArray &text) { WriteFile(dir.filePath("emulator_parameters.ini"), text); }
    // Launches one game by its bare file name, so the launch has to find it in the folders given
    // to Assign. The request has no disks, and the default parameters file it names need not
    // exist: most tests never create it.
    ConsoleRunResult Run(int system, int media, const QString &fileName)
    {
        ConsoleRunRequest r;
        r.game.ConsoleSystem = system;
        r.game.MediaKind = media;
        r.game.FileName = fileName;
        r.game.Title = fileName;
        r.parametersFile = dir.filePath("emulator_parameters.ini");
        r.defaultParametersFile = dir.filePath("emulator_parameters[default].ini");
        r.gameConfigFolder = dir.filePath("game_cfg");
        return RunConsoleComputerGame(r, settings, runSettings, host);
    }
    // Creates the game file and returns its full path, the form in which the emulator is expected
    // to receive it.
    QString Game(const QString &folder, const QString &name)
    {
        const QString path = dir.filePath(folder + "/" + name);
        WriteFile(path, "game");
        return path;
    }
    // Takes the script that emulator names at the time of the call, so MakeScript for another
    // emulator has to come first. The folder list is replaced, not extended, which leaves one
    // folder to search.
    void Assign(int system, int media, const QString &folder, int slot = 1)
    {
        settings.Emulators[size_t(system)].Path[size_t(slot)] = emulator;
        settings.Emulators[size_t(system)].UseEmulator = slot;
        settings.GameFolders[size_t(system)][size_t(media)] = QStringList{dir.filePath(folder)};
    }
};

TEST_F(ConsoleGameLaunch, TemplateFormsAndMediaKindsBecomeTheArgumentsAsWritten)
{
    // A name with blanks, quotes, "$" and ";" stays one argument whatever the template.
    const QString odd = "It's \"my\" $HOME; game (1).bin";
    // The expected record is put together from before, the game's path and after, so a case does
    // not have to name the temporary folder.
    struct Case {
        int system, media;
        const char *key;
        const char *parameterTemplate;
        QStringList before, after;   // the arguments around the game path
        // Chooses the key that is read: 1 stands for "ROM", 2 for "ROM2", which is why the second
        // case sets it.
        int parameterIndex = 1;
    };
    // Quotes in a template group words and then vanish: -ext "a b" gives the two arguments -ext
    // and a b. "100%%" becomes 100%. The third case leaves %s without quotes, and the path with
    // its blanks must still arrive as one argument.
    const Case cases[] = {
        {Genesis, MediaCartridge, "fakeemu ROM", "-fullscreen \"%s\"", {"-fullscreen"}, {}},
        {Genesis, MediaCartridge, "fakeemu ROM2", "--cart \"%s\" --speed 100%%", {"--cart"}, {"--speed", "100%"}, 2},
        {Msx, MediaFloppyDisk, "fakeemu FLOPPY", "-diska %s -ext \"a b\"", {"-diska"}, {"-ext", "a b"}},
        {Msx, MediaCassetteTape, "fakeemu CASSETTE", "-machine \"Sony HB-75P\" -cassetteplayer \"%s\"",
         {"-machine", "Sony HB-75P", "-cassetteplayer"}, {}},
    };
    for (const Case &c : cases) {
        // The script appends, so the lines of the case before would otherwise come first.
        QFile::remove(dir.filePath("emu dir/args.txt"));
        // Each system and media kind gets its own folder, and the game lies one level deeper in
        // "sub", so the search has to go down into sub-folders.
        const QString folder = QString("games%1_%2").arg(c.system).arg(c.media);
        const QString path = Game(folder + "/sub", odd);
        Assign(c.system, c.media, folder);
        settings.Emulators[size_t(c.system)].UseParameterIndex[size_t(c.media)] = c.parameterIndex;
        // The section is the system's display name, and the key is the emulator's file name, a
        // blank and the media word. For the first case this gives [Genesis] and fakeemu
        // ROM=-fullscreen "%s".
        Params(QByteArray("[") + SystemDisplayName(c.system).toUtf8() + "]\r\n" + c.key + "=" + c.parameterTemplate + "\r\n");
        const ConsoleRunResult r = Run(c.system, c.media, odd);
        ASSERT_TRUE(r.ran) << c.parameterTemplate;
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(host.plays, 1) << c.parameterTemplate;
        // Set back so that the next case can expect exactly 1 again.
        host.plays = 0;
        // The first line also checks that the emulator is started in its own folder. For the first
        // case the whole record is that folder, -fullscreen, the path and "--".
        const QStringList expected = QStringList{QFileInfo(emulator).absolutePath()} + c.before + QStringList{path} + c.after + QStringList{"--"};
        EXPECT_EQ(Recorded(), expected) << c.parameterTemplate;
    }
}

TEST_F(ConsoleGameLaunch, TheShippedDefaultsAnswerOnlyWhenTheUsersValueIsEmpty)
{
    const QString path = Game("md", "sonic.md");
    Assign(Genesis, MediaCartridge, "md");
    // The key is in capitals here and in small letters in the user's file, so the lookup has to
    // ignore case to find it.
    WriteFile(dir.filePath("emulator_parameters[default].ini"), "[Genesis]\r\nFAKEEMU ROM=-default \"%s\"\r\n");
    // The key is present with nothing after the "=", which has to count as no answer, so the
    // default is used.
    Params("[Genesis]\r\nfakeemu ROM=\r\n");
    ASSERT_TRUE(Run(Genesis, MediaCartridge, "sonic.md").ran);
    // Entry 0 is the working folder; the two after it are the arguments.
    EXPECT_EQ(Recorded().mid(1, 2), (QStringList{"-default", path})) << "keys compare without case";

    // Set 2 asks for "ROM2" only: with just "ROM" there is no parameter.
    settings.Emulators[Genesis].UseParameterIndex[MediaCartridge] = 2;
    host.messages.clear();
    const ConsoleRunResult r = Run(Genesis, MediaCartridge, "sonic.md");
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(r.stopText.contains("No parameters were found")) << r.stopText.toStdString();
}

TEST_F(ConsoleGameLaunch, AMountedDiscRunsUnmountMountEmulatorUnmount)
{
    const QString image = Game("cd", "Dungeon Explorer.cue");
    Assign(PcEngineCd, MediaDiscImage, "cd");
    ASSERT_TRUE(settings.Emulators[PcEngineCd].MountDaemonTools) << "on by default for PC Engine CD";
    // The tool writes a record of its own, apart from the emulator's args.txt, so its lines can be
    // counted alone.
    const QString tool = MakeScript("tool/mounter", "tool.txt");
    // DISC is present but empty, while ISO has a template. With the image mounted the emulator
    // gets no argument, and the empty value must not stop the launch as a missing one would; with
    // mounting off, the ISO template hands over the image.
    Params(("[PC Engine CD]\r\nfakeemu DISC=\r\nfakeemu ISO=\"%s\"\r\n[Daemon Tools]\r\nFile=" + tool
            + "\r\n[Custom Virtual Drive]\r\nMount=loop-setup -f \"%s\"\r\nUnmount=loop-delete\r\n").toUtf8());
    const ConsoleRunResult r = Run(PcEngineCd, MediaDiscImage, "Dungeon Explorer.cue");
    ASSERT_TRUE(r.ran);
    // ASSERT, because the lines below index into the list. The tool's runs are in it along with
    // the emulator's.
    ASSERT_EQ(r.runs.size(), 4);
    EXPECT_EQ(r.runs[0].Arguments, QStringList{"loop-delete"});
    EXPECT_EQ(r.runs[1].Arguments, (QStringList{"loop-setup", "-f", image}));
    EXPECT_EQ(r.runs[2].Program, emulator);
    EXPECT_EQ(r.runs[2].Arguments, QStringList{}) << "the drive boots the disc: no file";
    EXPECT_EQ(r.runs[3].Arguments, QStringList{"loop-delete"});
    // That makes 11 lines: 5 arguments, 3 folders and 3 end marks.
    EXPECT_EQ(Recorded("tool/tool.txt").size(), 1 + 3 + 1 + 6) << "three tool runs (1, 3 and 1 arguments), each with its folder and end mark";

    // Mounting off: the disc goes to the emulator.
    settings.Emulators[PcEngineCd].MountDaemonTools = false;
    const ConsoleRunResult plain = Run(PcEngineCd, MediaDiscImage, "Dungeon Explorer.cue");
    ASSERT_EQ(plain.runs.size(), 1);
    EXPECT_EQ(plain.runs[0].Arguments, QStringList{image});
}

// The shipped templates give Debian's emulators arguments they take: openMSX a machine whose
// system ROMs Debian ships, hatari a program as its last argument (its hard drive option takes a
// folder), nestopia the game.
TEST_F(ConsoleGameLaunch, TheShippedTemplatesSuitDebiansEmulators)
{
    // The compiler joins the macro and the text after it into one literal, so ZV_TEST_DATA_DIR has
    // to be a string literal itself.
    const QString shipped = QStringLiteral(ZV_TEST_DATA_DIR "/../../data/console_computer/emulator_parameters[default].ini");
    ASSERT_TRUE(QFile::exists(shipped));
    // QFile::copy does not replace an existing file; it works here because the fixture's folder is
    // new.
    QFile::copy(shipped, dir.filePath("emulator_parameters[default].ini"));
    // The user's file has to exist, as a launch without it is stopped, but it holds no keys, so
    // every template below comes from the shipped defaults.
    Params("; nothing of the user's\r\n");
    // The emulator's name is part of the key that is looked up, so the same media kind can get
    // different arguments from system to system: openmsx receives a machine for 41 but just -cart
    // for Msx.
    const struct {
        int system, media;
        const char *emulator;   // the name Debian's package gives it
        const char *game;
        QStringList before;     // the arguments before the game path
    } cases[] = {
        {41, MediaCartridge, "openmsx", "Homebrew.rom", {"-machine", "C-BIOS_MSX2", "-cart"}},
        {Msx, MediaCartridge, "openmsx", "Homebrew.rom", {"-cart"}},
        {45, 5, "hatari", "HELLO.PRG", {}},
        {45, MediaFloppyDisk, "hatari", "Game.st", {"--disk-a"}},
        {3, MediaCartridge, "nestopia", "Homebrew.nes", {}},
        {3, MediaCartridge, "fceux", "Homebrew.nes", {}},
        {46, MediaCassetteTape, "fuse-sdl", "Homebrew.tap", {"--tape"}},
    };
    for (const auto &c : cases) {
        // A system that does not take the media kind would make the case meaningless, so this is
        // checked before the launch.
        ASSERT_TRUE(SystemTakesMediaKind(c.system, c.media)) << SystemDisplayName(c.system).toStdString();
        emulator = MakeScript(QStringLiteral("debian/") + c.emulator, "args.txt");
        // All the scripts lie in one folder and share this record.
        QFile::remove(dir.filePath("debian/args.txt"));
        const QString path = Game("games", c.game);
        Assign(c.system, c.media, "games");
        ASSERT_TRUE(Run(c.system, c.media, c.game).ran) << c.emulator;
        // mid(1) leaves out the working folder; what remains is the arguments and the end mark.
        EXPECT_EQ(Recorded("debian/args.txt").mid(1), c.before + QStringList({path, "--"}))
            << c.emulator << " for " << SystemDisplayName(c.system).toStdString();
    }
    // These two tie the bare numbers 41 and 45 in the table to the systems that are meant.
    EXPECT_EQ(SystemDisplayName(41), "MSX 2");
    EXPECT_EQ(SystemDisplayName(45), "Atari ST");
    EXPECT_EQ(IniFile(shipped).ReadString("Emulator Title", "nestopia", ""), "Nestopia");
}

TEST_F(ConsoleGameLaunch, StopsBeforeRunningAndNeverCountsAFailedStart)
{
    Game("md", "sonic.md");
    Assign(Genesis, MediaCartridge, "md");
    struct Case {
        const char *params;
        const char *expectedText;
    };
    // In each case the template itself stops the launch: two places for the game, a %d, or a key
    // that belongs to another emulator. No process may have been started by then, so runs stays
    // empty.
    const Case cases[] = {
        {"[Genesis]\r\nfakeemu ROM=\"%s\" \"%s\"\r\n", "more than one \"%s\""},
        {"[Genesis]\r\nfakeemu ROM=-x %d \"%s\"\r\n", "\"%d\""},
        {"[Genesis]\r\nother ROM=\"%s\"\r\n", "No parameters were found"},
    };
    for (const Case &c : cases) {
        Params(c.params);
        const ConsoleRunResult r = Run(Genesis, MediaCartridge, "sonic.md");
        EXPECT_FALSE(r.ran) << c.params;
        EXPECT_TRUE(r.runs.isEmpty());
        EXPECT_TRUE(r.stopText.contains(c.expectedText)) << r.stopText.toStdString();
    }
    Params("[Genesis]\r\nfakeemu ROM=\"%s\"\r\n");
    EXPECT_TRUE(Run(Genesis, MediaCartridge, "missing.md").stopText.contains("Game file missing.md was not found! Aborting"));
    // Assign filled slot 1 alone, so slot 3 has no emulator path.
    settings.Emulators[Genesis].UseEmulator = 3;
    EXPECT_TRUE(Run(Genesis, MediaCartridge, "sonic.md").stopText.contains("Emulator 3 not selected"));
    settings.Emulators[Genesis].UseEmulator = 1;

    // An emulator that cannot be started: reported by the runner, no play.
    QFile::setPermissions(emulator, QFile::ReadOwner | QFile::WriteOwner);
    // Here the launch gets as far as the runner, which cannot start the file. ran stays false and
    // the exit code is ProcessStartFailed, a value of the program and not of the emulator.
    const ConsoleRunResult r = Run(Genesis, MediaCartridge, "sonic.md");
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.exitCode, ProcessStartFailed);
    // Counted over the whole test, so it also shows that the stopped launches above never reached
    // the runner.
    EXPECT_EQ(host.startFailures, 1);
    EXPECT_EQ(host.plays, 0);

    // Without the user's file the launch stops; the default file does not exist in this test
    // either.
    QFile::remove(dir.filePath("emulator_parameters.ini"));
    EXPECT_TRUE(Run(Genesis, MediaCartridge, "sonic.md").stopText.contains("The frontend can't function properly without it"));
}

// A run that ends in an error box is no play; only a run that ended well (or with exit code 1
// when the user chose to ignore it) counts.
TEST_F(ConsoleGameLaunch, ExitCodesAreReportedAsTheOptionsSayAndOnlyGoodRunsArePlays)
{
    Game("md", "sonic.md");
    Assign(Genesis, MediaCartridge, "md");
    Params("[Genesis]\r\nfakeemu ROM=\"%s\"\r\n");
    EXPECT_FALSE(ConsoleRunSettings().ignoreExitCode1) << "exit code 1 is a failure unless the user says otherwise";
    struct Case {
        const char *code;       // the fake emulator's exit code, or "FPE"/"SEGV": the signal that ends it
        bool ignore1;
        const char *expected;   // empty: no box, and the run is a play
        const char *said = "";  // what the emulator writes to its error output
    };
    // Holds three lines with text and two blank ones. The box shows at most the last three with
    // text, so here it shows all three and no gap between them.
    const char *const romMissing = "ALSA lib conf.c: noise\nwarning: no audio\n\n"
                                   "Fatal error: Couldn't find ROM file for \"MSX BIOS\" nms8250_basic-bios2.rom\n\n";
    // The option covers exit code 1 alone: 2 and 254 bring a box although it is on, and so do the
    // signals. For exit code 1 the first sentence depends on whether the emulator wrote anything.
    const Case cases[] = {
        {"0", false, ""},
        {"1", true, ""},
        {"1", false, "Error 1: The emulator gave no reason for this exit code."},
        {"1", false, "Error 1: The emulator ended with an error.", romMissing},
        {"2", true, "Required files are missing, \"sonic.md\""},
        {"254", true, "Error 254: The emulator gave no reason for this exit code."},
        {"255", false, "Error 255: The emulator gave no reason for this exit code."},
        {"FPE", true, "Error: The emulator ended abnormally on signal SIGFPE ("},
        {"SEGV", true, "Error: The emulator ended abnormally on signal SIGSEGV (", "cpu core: bad opcode\n"},
    };
    for (const Case &c : cases) {
        const QByteArray code(c.code);
        // Written for each case, also when it is empty, so that the text of the case before does
        // not show up in this one's box.
        WriteFile(dir.filePath("emu dir/said"), c.said);
        // The first character tells the two kinds apart: "254" begins with a digit, "SEGV" does
        // not.
        const bool bySignal = !QChar(code.at(0)).isDigit();
        // A signal ends the emulator itself before its exit.
        WriteFile(dir.filePath("emu dir/code"), bySignal ? "0" : code);
        if (bySignal) {
            // Puts a line such as kill -FPE $$ ahead of the script's exit. $$ is the script's own
            // process id, so the shell itself dies from the signal, after it has written its
            // record and its error output.
            WriteFile(emulator, ReadFile(emulator).replace("exit $(cat", "kill -" + code + " $$\nexit $(cat"));
            QFile::setPermissions(emulator, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        runSettings.ignoreExitCode1 = c.ignore1;
        host.messages.clear();
        host.plays = 0;
        const ConsoleRunResult r = Run(Genesis, MediaCartridge, "sonic.md");
        // ran means that the process was started, even if it failed; playRecorded tells whether
        // the run counted.
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(r.exitCode, bySignal ? ProcessCrashed : code.toInt()) << c.code;
        const bool box = QByteArray(c.expected).size() > 0;
        EXPECT_EQ(r.playRecorded, !box) << c.code << (box ? ": a failed run is no play" : ": a good run is a play");
        EXPECT_EQ(host.plays, box ? 0 : 1) << c.code;
        if (!box) {
            EXPECT_TRUE(host.messages.isEmpty()) << c.code;
        } else {
            // Exactly one box, and ASSERT because messages[0] is read next.
            ASSERT_EQ(host.messages.size(), 1) << c.code;
            const QString text = host.messages[0].PlainText();
            EXPECT_TRUE(text.contains(c.expected)) << text.toStdString();
            // The box ends with the last lines the emulator wrote, blank lines left out.
            const QStringList lines = QString::fromUtf8(c.said).split('\n', Qt::SkipEmptyParts);
            // With fewer than three lines the start is held at 0: one line gives 1 - 3 = -2 and so
            // 0. The box joins the lines with CRLF although the emulator wrote LF.
            if (!lines.isEmpty())
                EXPECT_TRUE(text.endsWith("The emulator wrote:\r\n" + lines.mid(qMax(0, lines.size() - 3)).join("\r\n")))
                    << text.toStdString();
            else
                EXPECT_FALSE(text.contains("The emulator wrote")) << text.toStdString();
        }
        // Puts the plain script back. Otherwise the SEGV case would add its line below the FPE
        // one, and the script would still die from SIGFPE.
        if (bySignal)
            MakeScript("emu dir/fakeemu", "args.txt");
    }
}

TEST_F(ConsoleGameLaunch, TheConfirmationShowsTheArgumentsAndAbortRunsNothing)
{
    Game("md", "a b.md");
    Assign(Genesis, MediaCartridge, "md");
    Params("[Genesis]\r\nfakeemu ROM=-fullscreen \"%s\"\r\n");
    runSettings.confirmRun = true;
    // A host that answers 7 to every box. The fixture's Run always uses the member host, so the
    // request is built by hand below.
    class AbortingHost : public TestHost {
    public:
        int ShowMessage(const ArcadeMessage &m) override
        {
            messages.append(m);
            return 7;
        }
    } aborting;
    ConsoleRunRequest r;
    r.game.ConsoleSystem = Genesis;
    r.game.MediaKind = MediaCartridge;
    r.game.FileName = "a b.md";
    r.game.Title = "A B";
    r.parametersFile = dir.filePath("emulator_parameters.ini");
    const ConsoleRunResult result = RunConsoleComputerGame(r, settings, runSettings, aborting);
    // The confirmation comes before any process, so an abort leaves no trace in runs.
    EXPECT_TRUE(result.runs.isEmpty());
    // One box means that the abort is not followed by a second one with a stop text.
    ASSERT_EQ(aborting.messages.size(), 1);
    EXPECT_EQ(aborting.messages[0].caption, "Run Console Game: Genesis");
    // The name has a blank, so the command is shown with quotes around the path, although the
    // emulator would get it without them.
    EXPECT_TRUE(aborting.messages[0].PlainText().contains("-fullscreen \"" + dir.filePath("md/a b.md") + "\""));
    // The end of the run is still reported to the host, even though nothing ran.
    EXPECT_EQ(aborting.finished, 1);
}

TEST_F(ConsoleGameLaunch, Gp32FilesGetTheirPrefixForGeePee32)
{
    // The file is GeePee32.exe and the key below is GeePee32 ROM: the extension is not part of the
    // key.
    emulator = MakeScript("gp/GeePee32.exe", "args.txt");
    const QString path = Game("gp", "Game.GXB");
    // The zip exists, so the refusal further down is about its extension and not about a missing
    // file.
    Game("gp", "Game.zip");
    Assign(Gp32, MediaCartridge, "gp");
    Params("[GP32]\r\nGeePee32 ROM=\"%s\"\r\n");
    ASSERT_TRUE(Run(Gp32, MediaCartridge, "Game.GXB").ran);
    // Entry 0 is the folder. The prefix comes from the game's extension and is joined to the path
    // as a single argument: Game.GXB gives /GXB= and the path.
    EXPECT_EQ(Recorded("gp/args.txt").at(1), "/GXB=" + path);
    const ConsoleRunResult refused = Run(Gp32, MediaCartridge, "Game.zip");
    EXPECT_FALSE(refused.ran);
    EXPECT_TRUE(refused.stopText.contains("File extension .zip not supported"));
}

TEST_F(ConsoleGameLaunch, SeveralFloppiesReachTheEmulatorAsDiskArgumentsOrAFlipList)
{
    // Does what Run does, but with the list of disks. focused is the game that is launched, and an
    // empty list means that game alone.
    const auto runDisks = [&](int system, const QString &focused, const QStringList &disks) {
        ConsoleRunRequest r;
        r.game.ConsoleSystem = system;
        r.game.MediaKind = MediaFloppyDisk;
        r.game.FileName = focused;
        r.game.Title = focused;
        r.parametersFile = dir.filePath("emulator_parameters.ini");
        r.defaultParametersFile = dir.filePath("emulator_parameters[default].ini");
        r.gameConfigFolder = dir.filePath("game_cfg");
        r.disks = disks;
        return RunConsoleComputerGame(r, settings, runSettings, host);
    };
    // FS-UAE: the drive option of the template becomes the drive and the swap images.
    emulator = MakeScript("uae/fs-uae", "args.txt");
    const QString a1 = Game("amiga", "Lotus (Disk 1).adf");
    const QString a2 = Game("amiga", "Lotus (Disk 2).adf");
    Assign(44, MediaFloppyDisk, "amiga");
    // The option and %s form one word, so the launch has to recognise the drive option inside it
    // to add the swap images.
    Params("[" + SystemDisplayName(44).toUtf8() + "]\r\nfs-uae FLOPPY=--floppy_drive_0=\"%s\" --fullscreen\r\n");
    ASSERT_TRUE(runDisks(44, "Lotus (Disk 1).adf", {a1, a2}).ran);
    const QString uaeDir = QFileInfo(emulator).absolutePath();
    // The first disk appears twice, as the drive's content and as image 0; the second is image 1.
    // The rest of the template, --fullscreen, follows after them.
    EXPECT_EQ(Recorded("uae/args.txt"), (QStringList{uaeDir, "--floppy_drive_0=" + a1, "--floppy_image_0=" + a1,
                                                    "--floppy_image_1=" + a2, "--fullscreen", "--"}));
    // A per-game configuration replaces the whole command.
    const QString uaeConfig = dir.filePath("game_cfg/" + SystemDisplayName(44) + "/Lotus (Disk 1).fs-uae");
    WriteFile(uaeConfig, "[fs-uae]\n");
    QFile::remove(dir.filePath("uae/args.txt"));
    ASSERT_TRUE(runDisks(44, "Lotus (Disk 1).adf", {}).ran);
    // Even --fullscreen from the template is gone: the configuration file is the sole argument.
    EXPECT_EQ(Recorded("uae/args.txt"), (QStringList{uaeDir, uaeConfig, "--"}));

    // WinVICE: the flip list is saved under the focused game's name, in the order given, and
    // every later run of that game passes it on.
    emulator = MakeScript("vice/x64sc", "args.txt");
    const QString c1 = Game("c64", "Maniac (Disk 1).d64");
    const QString c2 = Game("c64", "Maniac (Disk 2).d64");
    Assign(39, MediaFloppyDisk, "c64");
    Params("[" + SystemDisplayName(39).toUtf8() + "]\r\nx64sc FLOPPY=-autostart \"%s\"\r\n");
    // Disk 2 is both the focused game and the first in the list, so the flip list carries its name
    // and begins with it.
    ASSERT_TRUE(runDisks(39, "Maniac (Disk 2).d64", {c2, c1}).ran);
    const QString flip = dir.filePath("game_cfg/" + SystemDisplayName(39) + "/Maniac (Disk 2).vfl");
    const QString viceDir = QFileInfo(emulator).absolutePath();
    EXPECT_EQ(Recorded("vice/args.txt"), (QStringList{viceDir, "-autostart", c2, "-flipname", flip, "--"}));
    // The whole text is compared: a header, a blank line, the unit and then one path per line,
    // each line ended with CRLF.
    EXPECT_EQ(ReadFile(flip), "# Vice fliplist file\r\n\r\nUNIT 8\r\n" + c2.toUtf8() + "\r\n" + c1.toUtf8() + "\r\n");
    QFile::remove(dir.filePath("vice/args.txt"));
    // No disks are passed this time; the list saved above is found by the game's name.
    ASSERT_TRUE(Run(39, MediaFloppyDisk, "Maniac (Disk 2).d64").ran);
    EXPECT_EQ(Recorded("vice/args.txt"), (QStringList{viceDir, "-autostart", c2, "-flipname", flip, "--"}));

    // An emulator that takes one disk only stops the launch with a message.
    emulator = MakeScript("other/fakeemu", "args.txt");
    Assign(39, MediaFloppyDisk, "c64");
    // The disks and the system are the same as before. Just the emulator's name differs, and it
    // decides whether several disks can be passed.
    Params("[" + SystemDisplayName(39).toUtf8() + "]\r\nfakeemu FLOPPY=\"%s\"\r\n");
    const ConsoleRunResult r = runDisks(39, "Maniac (Disk 2).d64", {c2, c1});
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(r.stopText.contains("not supported for multiple disks"));
}

// Used both as the system of a request and as an index into settings.Emulators and
// settings.GameFolders.
constexpr int AmstradCpc = 59;
// One value each for cartridge, tape and drive, none of which a test game uses. Tests compare the
// whole file with this text, so a restore has to give back every byte and not just the changed
// key.
const QByteArray WinApeUserSettings = "[ROMS]\r\nCartridge=MY.CPR\r\n[Tape]\r\nFile Name=mine.cdt\r\n[Drives]\r\nDrive(0)=work.dsk\r\n";

// WinApe reads a cartridge from its own settings file: the run ends with the user's settings
// back, and the emulator, reading the game's, is one that ends with the program.
TEST_F(ConsoleGameLaunch, APreparedEmulatorEndsWithTheProgramAndTheUsersSettingsComeBack)
{
    emulator = MakeScript("cpc/WinApe", "args.txt");
    // The settings file lies beside the emulator, which is where the launch changes it.
    WriteFile(dir.filePath("cpc/WinApe.ini"), WinApeUserSettings);
    const QString cart = Game("carts", "Burnin Rubber.cpr");
    Assign(AmstradCpc, MediaCartridge, "carts");
    Params("[" + SystemDisplayName(AmstradCpc).toUtf8() + "]\r\nWinApe ROM=\"%s\"\r\n");
    const ConsoleRunResult r = Run(AmstradCpc, MediaCartridge, "Burnin Rubber.cpr");
    ASSERT_TRUE(r.ran);
    ASSERT_EQ(r.runs.size(), 1);
    // The mark lies on the emulator's run, the last in the list. It is what keeps an emulator from
    // playing on with the game's settings after the program is gone.
    EXPECT_TRUE(r.runs.last().EndWithProgram);
    EXPECT_EQ(ReadFile(dir.filePath("cpc/WinApe.ini")), WinApeUserSettings);
    // The journal beside the settings file has to be gone once they are restored.
    EXPECT_FALSE(QFile::exists(dir.filePath("cpc/WinApe.ini.zvrestore")));

    // An emulator that reads nothing prepared ends with the program too, but its run is over
    // when the emulator itself ends.
    emulator = MakeScript("plain/fakeemu", "args.txt");
    Game("md", "Sonic.md");
    Assign(Genesis, MediaCartridge, "md");
    Params("[" + SystemDisplayName(Genesis).toUtf8() + "]\r\nfakeemu ROM=\"%s\"\r\n");
    const ConsoleRunResult plain = Run(Genesis, MediaCartridge, "Sonic.md");
    ASSERT_TRUE(plain.ran);
    EXPECT_TRUE(plain.runs.last().EndWithProgram);
    // The launcher tests below expect true here for WinApe, whose run is over when the processes
    // it started have ended.
    EXPECT_FALSE(plain.runs.last().WaitForItsGroup);
}

// The stand-in for the program killed during a WinApe game (the test below starts it).
TEST_F(ConsoleGameLaunch, HelperRunsAWinApeGameUntilKilled)
{
    // Set by the test that starts this one in a process of its own. In a normal run of all tests
    // it is empty and the test is skipped.
    const QString folder = qEnvironmentVariable("ZV_HELPER_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "started only by AProgramKilledDuringAPreparedRunLosesNoSettings";
    ConsoleRunRequest r;
    r.game.ConsoleSystem = AmstradCpc;
    r.game.MediaKind = MediaCartridge;
    r.game.FileName = "Burnin Rubber.cpr";
    r.parametersFile = folder + "/emulator_parameters.ini";
    r.defaultParametersFile = folder + "/emulator_parameters[default].ini";
    r.gameConfigFolder = folder + "/game_cfg";
    // The paths point into the starting test's folder and not into dir, as this process has a
    // temporary folder of its own that the other one does not know.
    settings.Emulators[AmstradCpc].Path[1] = folder + "/cpc/WinApe";
    settings.GameFolders[AmstradCpc][MediaCartridge] = QStringList{folder + "/carts"};
    // The result is not looked at, because the process is meant to be killed while this call still
    // waits for the emulator.
    RunConsoleComputerGame(r, settings, runSettings, host);
}

// The program killed while the emulator plays: the emulator goes with it, also when a launcher
// script started it (the way Windows emulators run), when it detached itself, and when the user
// kills every process named like the program; the next start puts the user's own cartridge, tape
// and drive back. Killed together with its watch, the program leaves the emulator playing: the
// next start leaves the game's settings in place until the emulator has ended.
TEST_F(ConsoleGameLaunch, AProgramKilledDuringAPreparedRunLosesNoSettings)
{
    using namespace ChildProcessChecks;
    // The emulator notes its process id and plays on.
    const QByteArray emulatorBody = "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid.part\"\n"
                                    "mv \"$(dirname \"$0\")/pid.part\" \"$(dirname \"$0\")/pid\"\nexec sleep 600\n";
    // The launcher puts the emulator in the background and exits, so waiting for the launcher
    // alone would end the run too early.
    const QByteArray endsAtOnce = "#!/bin/sh\n\"$(dirname \"$0\")/emulator\" \"$@\" &\nexit 0\n";
    // setsid puts the emulator into a new session, and the subshell around it exits at once. It is
    // then neither a child of the launcher nor in its process group, and has to be found by the
    // run's mark.
    const QByteArray detaches = "#!/bin/sh\n( setsid \"$(dirname \"$0\")/emulator\" \"$@\" & )\nexit 0\n";
    // Wine's server first, once it runs its own executable.
    const QByteArray startsAService = "#!/bin/sh\nd=\"$(dirname \"$0\")\"\nsetsid \"$d/wineserver\" 60 & s=$!\n"
                                      "until readlink /proc/$s/exe | grep -q '/wineserver$'; do sleep 0.01; done\n"
                                      "echo $s > \"$d/service.pid\"\n\"$d/emulator\" \"$@\" &\nexit 0\n";
    // Program kills just the process started below, ByName also the processes in its tree that are
    // named like it, and WithItsWatch also the watch that would end the emulator.
    enum class Kill { Program, ByName, WithItsWatch };
    const struct {
        const char *what;
        QByteArray winApe;   // what runs as "WinApe"
        Kill kill;
    } cases[] = {
        {"the emulator itself", emulatorBody, Kill::Program},
        {"a launcher that waits for the emulator", "#!/bin/sh\n\"$(dirname \"$0\")/emulator\" \"$@\" &\nwait\n", Kill::Program},
        {"a launcher that ends at once", endsAtOnce, Kill::Program},
        {"an emulator that detaches itself", detaches, Kill::Program},
        {"killed by its name", detaches, Kill::ByName},
        {"killed with its watch", endsAtOnce, Kill::WithItsWatch},
        {"a launcher that started a session service", startsAService, Kill::Program},
    };
    for (const auto &c : cases) {
        // Each case works in a folder named after its description, so no pid file or settings of
        // another case can be mistaken for its own.
        const QString folder = dir.filePath(QString::fromLatin1(c.what).replace(' ', '_'));
        // Both scripts are always written. In the first case WinApe is the emulator itself and the
        // second script goes unused.
        for (const QString &name : {QStringLiteral("cpc/WinApe"), QStringLiteral("cpc/emulator")}) {
            WriteFile(folder + "/" + name, name.endsWith("WinApe") ? c.winApe : emulatorBody);
            QFile::setPermissions(folder + "/" + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The launcher calls this name with the argument 60, so sleep plays the service for a
        // minute.
        SessionServiceStandIn(folder + "/cpc", "wineserver", "/bin/sleep");
        WriteFile(folder + "/cpc/WinApe.ini", WinApeUserSettings);
        WriteFile(folder + "/carts/Burnin Rubber.cpr", "game");
        WriteFile(folder + "/emulator_parameters.ini", "[" + SystemDisplayName(AmstradCpc).toUtf8() + "]\r\nWinApe ROM=\"%s\"\r\n");

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable is what makes the helper test run instead of being skipped.
        env.insert("ZV_HELPER_FOLDER", folder);
        program.setProcessEnvironment(env);
        program.setStandardOutputFile(QProcess::nullDevice());
        // Starts this same test program again, limited to the helper test, so that a real process
        // with a run in progress can be killed.
        program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ConsoleGameLaunch.HelperRunsAWinApeGameUntilKilled"});
        ASSERT_TRUE(program.waitForStarted());
        // The script writes pid.part and renames it, so a pid file that exists is complete. Its
        // exec keeps the process id, so this is also the id of the sleep that plays on.
        const qint64 emulatorPid = WaitForPidIn(folder + "/cpc/pid");
        ASSERT_GT(emulatorPid, 0) << c.what;
        // Read once the emulator's own program runs (its script ends in an exec).
        QByteArray run;
        // The lambda also stores the mark in run. It is needed further down, when the process may
        // have ended and could no longer be asked.
        ASSERT_TRUE(WaitFor([&] { return IsRunToken(run = RunOfProcess(emulatorPid)); })) << c.what << ": the emulator carries the run's mark";
        EXPECT_TRUE(ReadFile(folder + "/cpc/WinApe.ini").contains("Burnin Rubber.cpr")) << "the game's cartridge is in place";
        // Has to be looked up while the program lives, as the watch is found through the program's
        // process id.
        const QList<qint64> watches = WatchOf(program.processId());
        ASSERT_EQ(watches.size(), 1) << c.what;

        // SIGKILL: nothing of the run's memory survives.
        if (c.kill == Kill::ByName)
            for (const qint64 pid : NamedLikeInTreeOf(program.processId(), QCoreApplication::applicationFilePath().toLocal8Bit()))
                ::kill(pid_t(pid), SIGKILL);
        // The watch has to go before the program. The other way round it could still see the
        // program end and stop the emulator.
        if (c.kill == Kill::WithItsWatch)
            ::kill(pid_t(watches[0]), SIGKILL);
        program.kill();
        program.waitForFinished();
        // This process ran no game itself; the restore finds WinApe.ini through the emulator path
        // in the settings.
        settings.Emulators[AmstradCpc].Path[1] = folder + "/cpc/WinApe";
        if (c.kill == Kill::WithItsWatch) {
            EXPECT_TRUE(Alive(emulatorPid)) << c.what << ": nothing was left to end it";
            // The result names the settings that could not be put back. The emulator still runs
            // here, so one entry is expected and the file keeps the game's cartridge.
            const QStringList notBack = FinishPendingRestores(settings);
            ASSERT_EQ(notBack.size(), 1) << c.what;
            EXPECT_TRUE(notBack[0].contains("still runs")) << notBack[0].toStdString();
            EXPECT_TRUE(ReadFile(folder + "/cpc/WinApe.ini").contains("Burnin Rubber.cpr")) << c.what << ": the game's settings stay while it plays";
            // The start watches the run it found playing: its end, the program open, brings them back.
            PendingRestoreWatch restores;
            // The watch has to be set before the kill below, so that it sees the run end. This
            // time the restore comes from the watch and not from another start.
            restores.WatchRunsOf(PreparedSettingsFiles(settings));
            ::kill(pid_t(emulatorPid), SIGKILL);
            EXPECT_TRUE(WaitFor([&] { return ReadFile(folder + "/cpc/WinApe.ini") == WinApeUserSettings; }))
                << c.what << ": the settings went back once the emulator had ended";
            EXPECT_FALSE(QFile::exists(RestoreJournalFile(folder + "/cpc/WinApe.ini"))) << c.what;
        }
        // The watch needs a moment to end the emulator, so this waits. Any process that still
        // carries the mark counts, also one that had detached itself.
        EXPECT_TRUE(WaitFor([&run] { return !RunStillRuns(run); })) << "the run plays on without the program: " << c.what;
        ::kill(pid_t(emulatorPid), SIGKILL);

        // The next start.
        const QStringList notBack = FinishPendingRestores(settings);
        // Also holds after the case with the watch, where the settings are already back and
        // nothing is left to do.
        EXPECT_TRUE(notBack.isEmpty()) << c.what << ": " << notBack.join(u'\n').toStdString();
        EXPECT_EQ(ReadFile(folder + "/cpc/WinApe.ini"), WinApeUserSettings) << c.what;
        // There is a service id in one case only; for the others PidIn gives 0 and the block is
        // skipped. The service must outlive the run, so the test has to end it itself.
        if (const qint64 service = PidIn(folder + "/cpc/service.pid")) {
            EXPECT_TRUE(Alive(service)) << c.what << ": the session service stays";
            ::kill(pid_t(service), SIGKILL);
        }
    }
}

// A launcher script that ends while its emulator plays on: the user's settings go back only once
// the emulator has ended, after it wrote back the game's values it read (as WinApe does at its end),
// and then at once, though a service the launcher started for the desktop session plays on.
TEST_F(ConsoleGameLaunch, TheUsersSettingsComeBackOnlyAfterTheLaunchersEmulatorEnded)
{
    using namespace ChildProcessChecks;
    const struct {
        const char *what;
        QByteArray launcher;
    } cases[] = {
        {"the launcher's emulator", "#!/bin/sh\n\"$(dirname \"$0\")/emulator\" &\nexit 0\n"},
        {"Wine's server started by the launcher plays on",
         "#!/bin/sh\nd=\"$(dirname \"$0\")\"\nsetsid \"$d/wineserver\" 60 & echo $! > \"$d/service.pid\"\n\"$d/emulator\" &\nexit 0\n"},
    };
    for (const auto &c : cases) {
        // Both cases share the folder, so an id left by an earlier case must not be taken for this
        // one's service.
        QFile::remove(dir.filePath("cpc/service.pid"));
        WriteFile(dir.filePath("cpc/WinApe"), c.launcher);
        // Reads the settings, waits a second and writes them back, over whatever stands there by
        // then. If the user's settings were restored when the launcher exits, this late write
        // would put the game's values back and the comparison below would fail.
        WriteFile(dir.filePath("cpc/emulator"), "#!/bin/sh\nd=\"$(dirname \"$0\")\"\ncp \"$d/WinApe.ini\" \"$d/read.ini\"\nsleep 1\n"
                                                "cp \"$d/read.ini\" \"$d/WinApe.ini\"\n");
        for (const char *name : {"cpc/WinApe", "cpc/emulator"})
            QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SessionServiceStandIn(dir.filePath("cpc"), "wineserver", "/bin/sleep");
        WriteFile(dir.filePath("cpc/WinApe.ini"), WinApeUserSettings);
        Game("carts", "Game1.cpr");
        settings.Emulators[AmstradCpc].Path[1] = dir.filePath("cpc/WinApe");
        settings.GameFolders[AmstradCpc][MediaCartridge] = QStringList{dir.filePath("carts")};
        Params("[" + SystemDisplayName(AmstradCpc).toUtf8() + "]\r\nWinApe ROM=\"%s\"\r\n");
        const ConsoleRunResult r = Run(AmstradCpc, MediaCartridge, "Game1.cpr");
        ASSERT_TRUE(r.ran) << c.what;
        // The launcher itself ends at once, so the run has to last until the processes it started
        // have ended.
        EXPECT_TRUE(r.runs.last().WaitForItsGroup) << c.what;
        // Read straight after Run without waiting: the restore belongs to the launch and is done
        // before it returns.
        EXPECT_EQ(ReadFile(dir.filePath("cpc/WinApe.ini")), WinApeUserSettings) << c.what;
        EXPECT_FALSE(QFile::exists(RestoreJournalFile(dir.filePath("cpc/WinApe.ini")))) << c.what;
        if (const qint64 service = PidIn(dir.filePath("cpc/service.pid"))) {
            EXPECT_TRUE(Alive(service)) << c.what << ": the run is over while the service plays on";
            ::kill(pid_t(service), SIGKILL);
        }
    }
}

// Windows emulators run through a launcher script named for them: the script gets the preparation
// its emulator needs, whatever the extension and case of its name.
TEST_F(ConsoleGameLaunch, ALauncherScriptGetsItsEmulatorsPreparation)
{
    const QString cart = Game("carts", "Burnin Rubber.cpr");
    const QString d1 = Game("c64", "Zak (Disk 1).d64");
    const QString d2 = Game("c64", "Zak (Disk 2).d64");
    const QString gp = Game("gp", "Game.gxb");
    // Numbers the folders cpc1 to cpc5, so that each script has its own record and settings and
    // names that differ only in case never meet.
    int n = 0;
    for (const char *script : {"WinApe.sh", "winape", "WinApe.exe", "WINAPE.SH", "WinApe.cmd"}) {
        // The script records its arguments and the WinApe.ini it finds while it runs.
        const QString folder = QStringLiteral("cpc%1").arg(++n);
        emulator = MakeScript(folder + "/" + script, "args.txt");
        WriteFile(dir.filePath(folder + "/WinApe.ini"), WinApeUserSettings);
        QByteArray body = ReadFile(emulator);
        // The copy is made as the script's first step. After the run it would be too late, as
        // WinApe.ini holds the user's values again by then.
        body.replace("#!/bin/sh\n", "#!/bin/sh\ncp \"$(dirname \"$0\")/WinApe.ini\" \"$(dirname \"$0\")/seen.ini\"\n");
        WriteFile(emulator, body);
        QFile::setPermissions(emulator, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Assign(AmstradCpc, MediaCartridge, "carts");
        // The key follows the script's name without its extension: WinApe.sh is looked up as
        // WinApe and WINAPE.SH as WINAPE.
        Params("[" + SystemDisplayName(AmstradCpc).toUtf8() + "]\r\n" + QFileInfo(script).completeBaseName().toUtf8()
               + " ROM=\"%s\"\r\n");
        const ConsoleRunResult r = Run(AmstradCpc, MediaCartridge, "Burnin Rubber.cpr");
        ASSERT_TRUE(r.ran) << script << " " << r.stopText.toStdString();
        EXPECT_EQ(Recorded(folder + "/args.txt"), (QStringList{dir.filePath(folder), "--"}))
            << script << ": the cartridge goes into WinApe.ini, not on the command line";
        // seen.ini shows what the emulator would have read: the full path of the cartridge in
        // place of the user's MY.CPR.
        EXPECT_TRUE(ReadFile(dir.filePath(folder + "/seen.ini")).contains("Cartridge=" + cart.toUtf8())) << script;
        EXPECT_EQ(ReadFile(dir.filePath(folder + "/WinApe.ini")), WinApeUserSettings) << script << ": the user's cartridge is back";
    }

    // WinVICE's launcher takes several disks through a flip list.
    for (const char *script : {"x64sc.sh", "X64SC", "x64sc.exe", "x128.bat"}) {
        // The scripts share one folder, and so one record, which is removed before each launch.
        emulator = MakeScript(QStringLiteral("vice/") + script, "args.txt");
        QFile::remove(dir.filePath("vice/args.txt"));
        Assign(39, MediaFloppyDisk, "c64");
        Params("[" + SystemDisplayName(39).toUtf8() + "]\r\n" + QFileInfo(script).completeBaseName().toUtf8()
               + " FLOPPY=-autostart \"%s\"\r\n");
        ConsoleRunRequest r;
        r.game.ConsoleSystem = 39;
        r.game.MediaKind = MediaFloppyDisk;
        r.game.FileName = "Zak (Disk 1).d64";
        r.parametersFile = dir.filePath("emulator_parameters.ini");
        r.gameConfigFolder = dir.filePath("game_cfg");
        r.disks = {d2, d1};
        const ConsoleRunResult result = RunConsoleComputerGame(r, settings, runSettings, host);
        ASSERT_TRUE(result.ran) << script << " " << result.stopText.toStdString();
        // Just the presence of the option is checked, as the exact arguments and the list's
        // content are covered by the other tests with several disks.
        EXPECT_TRUE(Recorded("vice/args.txt").contains("-flipname")) << script;
    }

    // GeePee32's launcher gets the GP32 prefix.
    emulator = MakeScript("gp/geepee32.sh", "args.txt");
    Assign(Gp32, MediaCartridge, "gp");
    Params("[GP32]\r\ngeepee32 ROM=\"%s\"\r\n");
    ASSERT_TRUE(Run(Gp32, MediaCartridge, "Game.gxb").ran);
    // The script is geepee32.sh, in small letters, and the prefix is still in capitals for a game
    // ending in .gxb.
    EXPECT_EQ(Recorded("gp/args.txt").at(1), "/GXB=" + gp);
}

// Several Commodore 64 disks: the focused game boots, whatever the disks' order in the window,
// and the flip list swaps through them in that order.
TEST_F(ConsoleGameLaunch, SeveralC64DisksBootTheFocusedGame)
{
    emulator = MakeScript("vice/x64sc", "args.txt");
    const QString d1 = Game("c64", "Zak (Disk 1).d64");
    const QString d2 = Game("c64", "Zak (Disk 2).d64");
    const QString d3 = Game("c64", "Zak (Disk 3).d64");
    // The three systems share the emulator and the disks, so the same result is expected from each
    // of them.
    for (const int system : {39, 49, 56}) {
        Assign(system, MediaFloppyDisk, "c64");
        Params("[" + SystemDisplayName(system).toUtf8() + "]\r\nx64sc FLOPPY=-autostart \"%s\"\r\n");
        // In the list below Disk 1 stands last and Disk 3 first, so a launch that simply booted
        // the first entry would fail for Disk 1.
        for (const QString &focused : {QString("Zak (Disk 1).d64"), QString("Zak (Disk 3).d64")}) {
            QFile::remove(dir.filePath("vice/args.txt"));
            ConsoleRunRequest r;
            r.game.ConsoleSystem = system;
            r.game.MediaKind = MediaFloppyDisk;
            r.game.FileName = focused;
            r.parametersFile = dir.filePath("emulator_parameters.ini");
            r.gameConfigFolder = dir.filePath("game_cfg");
            r.disks = {d3, d2, d1};   // the window's order: last to first
            ASSERT_TRUE(RunConsoleComputerGame(r, settings, runSettings, host).ran);
            // System and focused game are both part of the path, so the six launches write six
            // different flip lists.
            const QString flip = dir.filePath("game_cfg/" + SystemDisplayName(system) + "/" + QFileInfo(focused).completeBaseName() + ".vfl");
            EXPECT_EQ(Recorded("vice/args.txt"), (QStringList{QFileInfo(emulator).absolutePath(), "-autostart", dir.filePath("c64/" + focused),
                                                              "-flipname", flip, "--"}))
                << system << " " << focused.toStdString();
            // The order is the same for both focused games: the booted disk is not moved to the
            // front of the list.
            EXPECT_EQ(ReadFile(flip), "# Vice fliplist file\r\n\r\nUNIT 8\r\n" + d3.toUtf8() + "\r\n" + d2.toUtf8() + "\r\n" + d1.toUtf8() + "\r\n");
        }
    }
}

}  // namespace console_game_launch_test
