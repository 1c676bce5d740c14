/*
 * Checks running an arcade game from the request to the report: which executable starts, with
 * which arguments and working folder, what the user is told, and whether the run counts as a play.
 * The hosts stand in for the window. FakeHost plays back scripted answers and exit codes,
 * SoftwareListHost adds machines with an availability, and ProcessHost really starts a program. A
 * test fills the emulators, settings and host, calls RunArcadeGame and then reads what the host
 * recorded. ArcadeLauncherTest covers the decisions without starting a process, while
 * FakeEmulatorTest runs shell scripts, or an installed MAME, to see what reaches an emulator.
 */
#include "arcade/ArcadeLauncher.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace arcade_launcher_test {

// Records what a run asked of the window; the process results come from a script of codes.
struct FakeHost : ArcadeLaunchHost {
    QList<ArcadeMessage> messages;
    QList<int> answers;          // answers to ShowMessage, in order (default 6)
    QList<int> exitCodes;        // exit codes of the process runs, in order (default 0)
    // The commands in the order they were run, the retries with AlterMAME included.
    QList<ArcadeCommand> runs;
    int plays = 0, refreshes = 0, details = 0;
    // stored is the machine a software-list game runs on. rom is a folder with its closing slash,
    // and while it is empty no ROM file is found.
    QString stored = "nes", rom;

    // In these tests 6 accepts a box and 7 declines it. Once the scripted answers are used up each
    // further box is accepted, so a test that wants a refusal has to say so.
    int ShowMessage(const ArcadeMessage &m) override
    {
        messages.append(m);
        return answers.isEmpty() ? 6 : answers.takeFirst();
    }
    // Starts nothing. A run beyond the scripted codes succeeds, so an unexpected retry shows in
    // the number of runs and not in an exit code.
    int RunGameProcess(const ArcadeCommand &c, int) override
    {
        runs.append(c);
        return exitCodes.isEmpty() ? 0 : exitCodes.takeFirst();
    }
    QString StoredSoftwareListMachine(int, const QString &) override { return stored; }
    // Puts the path together without looking at the disk: "/roms dir/" and "scud" give "/roms
    // dir/scud.zip".
    QString FindRomFile(const QString &set, int) override { return rom.isEmpty() ? QString() : rom + set + ".zip"; }
    void RecordPlay(const ArcadeGameInfo &, quint64) override { ++plays; }
    void RefreshGameImages() override { ++refreshes; }
    void ShowGameDetails() override { ++details; }
    // Joins the text of all boxes, for checks that do not care which box holds a sentence.
    QString AllText() const
    {
        QString t;
        for (const ArcadeMessage &m : messages)
            t += m.PlainText();
        return t;
    }
};

// A MAME with two alternative builds, all three present on disk. GoogleTest makes a new fixture
// for each test, but a change to emus or settings lasts until the end of the test that made it.
class ArcadeLauncherTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ArcadeRunEmulators emus;
    ArcadeRunSettings settings;
    QString mame, alter1, alter2;

    void SetUp() override
    {
        mame = dir.filePath("mame/mame");
        alter1 = dir.filePath("alt1/mame0250");
        alter2 = dir.filePath("alt2/mame0240");
        // The launcher looks for these files before it runs anything, so they must exist. Their
        // content does not matter here, since FakeHost never starts them.
        for (const QString &f : {mame, alter1, alter2})
            WriteExecutable(f, "#!/bin/sh\n");
        emus.file[1] = mame;
        emus.version[1] = "MAME v0.251";
        emus.alterFile[1] = alter1;
        emus.alterFile[2] = alter2;
        emus.alterVersion[1] = "MAME v0.250";
        emus.alterVersion[2] = "MAME v0.240";
        // Without the confirmation box, a recorded message is a report of something that went
        // wrong.
        settings.confirmRun = false;
    }
    // An alter of -1 runs the main emulator and 1 the first AlterMAME. The fixture's emus and
    // settings are read at the time of the call, so a test changes them beforehand.
    ArcadeRunResult Run(FakeHost &host, const ArcadeGameInfo &game, int alter = -1)
    {
        ArcadeRunRequest r;
        r.game = game;
        r.alternativeBuild = alter;
        r.arcadeFolder = dir.path() + "/arcade/";
        return RunArcadeGame(r, emus, settings, host);
    }
};

// The least a game needs to be launched. The title is derived from the set name, "pacman" giving
// "pacman title", which lets a test recognise it in a box.
ArcadeGameInfo LauncherGame(int system, const QString &set)
{
    ArcadeGameInfo g;
    g.arcadeSystem = system;
    g.setName = set;
    g.title = set + " title";
    return g;
}

// A failed MAME run is followed by the armed AlterMAME builds in order until one succeeds. The
// exit code returned stays that of the main run, while the play is counted for whichever build
// worked.
TEST_F(ArcadeLauncherTest, RetryWithAlternativeBuilds)
{
    struct Case {
        const char *what;
        QList<int> codes;         // main run, then the retries
        // Whether the first and the second AlterMAME may be tried after a failure; they are copied
        // into the settings before the run.
        bool arm1, arm2;
        int alter;
        QStringList programs;     // which executables ran, in order
        bool details;             // the missing-files report offered the details sheet
        // A piece of text the boxes must contain. Null means that no box may appear at all.
        const char *reportHas;
        int plays;                // only a run that some build finished well counts as played
    };
    // The row "both retries" goes like this: MAME ends with 2, the first AlterMAME with 3, the
    // second with 0. Three programs ran, the report holds the line for error 3, one play is
    // counted, and the result is still 2.
    const Case cases[] = {
        {"success", {0}, true, true, -1, {"mame/mame"}, false, nullptr, 1},
        {"first retry works", {2, 0}, true, true, -1, {"mame/mame", "alt1/mame0250"}, true, "\r\nSuccess 2 :", 1},
        {"both retries", {2, 3, 0}, true, true, -1, {"mame/mame", "alt1/mame0250", "alt2/mame0240"}, true, "\r\nError 3: Fatal error.", 1},
        {"both retries fail", {2, 2, 5}, true, true, -1, {"mame/mame", "alt1/mame0250", "alt2/mame0240"}, true, "\r\nError 5: ", 0},
        {"second only", {2, 0}, false, true, -1, {"mame/mame", "alt2/mame0240"}, true, "AlterMAME 2 Emulator  ", 1},
        {"no retry armed", {2}, false, false, -1, {"mame/mame"}, true, "Required files are missing, \"pacman\" cannot be run.", 0},
        {"run with AlterMAME 1 arms nothing", {2}, true, true, 1, {"alt1/mame0250"}, true, "AlterMAME Emulator   ", 0},
        // "Ignore Exit Code 1" belongs to the console launchers: MAME's 1 is a failure here.
        {"exit 1 retried", {1, 0}, true, true, -1, {"mame/mame", "alt1/mame0250"}, false, "\r\nSuccess 1 :", 1},
    };
    for (const Case &c : cases) {
        // A new host restarts the queues and counters. The settings are shared by the loop, so
        // both switches are set again for each case.
        FakeHost host;
        host.exitCodes = c.codes;
        settings.autoRunAlterMame1 = c.arm1;
        settings.autoRunAlterMame2 = c.arm2;
        const ArcadeRunResult r = Run(host, LauncherGame(1, "pacman"), c.alter);
        QStringList programs;
        for (const ArcadeCommand &cmd : host.runs) {
            // Relative to the temporary folder, whose name changes from run to run, so that the
            // table can hold plain paths.
            programs << QDir(dir.path()).relativeFilePath(cmd.program);
            // A retry runs in the folder of its own build, not in that of the main MAME, and the
            // path keeps its closing slash.
            EXPECT_EQ(cmd.workingFolder, QFileInfo(cmd.program).path() + "/") << c.what;
            // The retries get the same arguments as the main run.
            EXPECT_EQ(cmd.arguments, QStringList{"pacman"}) << c.what;
        }
        EXPECT_EQ(programs, c.programs) << c.what;
        EXPECT_EQ(r.exitCode, c.codes.first()) << c.what << ": the result is the main run's code";
        EXPECT_EQ(host.plays, c.plays) << c.what;
        EXPECT_EQ(r.playRecorded, c.plays == 1) << c.what;
        // The default answer accepts the offer, so the sheet opens once when it was offered. In
        // the table that follows a first exit code of 2, and not the 1 of the last row.
        EXPECT_EQ(host.details, c.details ? 1 : 0) << c.what;
        // Follows the main run alone: when a retry succeeds the play is counted but the images are
        // not refreshed.
        EXPECT_EQ(host.refreshes, c.codes.first() == 0 ? 1 : 0) << c.what;
        if (c.reportHas)
            EXPECT_TRUE(host.AllText().contains(c.reportHas)) << c.what << "\n" << host.AllText().toStdString();
        else
            EXPECT_TRUE(host.messages.isEmpty()) << c.what;
    }
}

// Takes the exit codes one at a time, with a new host in each block. Both retries are switched off
// first, so a block sees a single run until the first retry is armed further down.
TEST_F(ArcadeLauncherTest, ExitCodes)
{
    settings.autoRunAlterMame1 = settings.autoRunAlterMame2 = false;
    {
        FakeHost host;   // exit 1 reported, whatever the console launchers' preference says
        host.exitCodes = {1};
        Run(host, LauncherGame(1, "pacman"));
        // ASSERT ends the test here when there is no message, since the lines below read
        // messages[0].
        ASSERT_EQ(host.messages.size(), 1);
        // The sentence after the number is the one ExitCodeText gives for MAME's code 1, checked
        // on its own at the end of this test.
        EXPECT_TRUE(host.messages[0].PlainText().contains("\r\nError 1: Failed validity checks."));
        EXPECT_FALSE(host.messages[0].yesNo) << "a single Close";
        EXPECT_EQ(host.refreshes, 0);
    }
    {
        FakeHost host;   // MAME's "game does not exist" ends in the report: not a play
        host.exitCodes = {5};
        const ArcadeRunResult r = Run(host, LauncherGame(1, "pacman"));
        EXPECT_EQ(r.exitCode, 5);
        EXPECT_EQ(host.messages.size(), 1);
        EXPECT_FALSE(r.playRecorded);
        EXPECT_EQ(host.plays, 0);
        EXPECT_EQ(host.refreshes, 0);
    }
    {
        FakeHost host;   // exit 2: the details sheet is offered; No closes the box only
        host.exitCodes = {2};
        host.answers = {7};
        Run(host, LauncherGame(1, "pacman"));
        ASSERT_EQ(host.messages.size(), 1);
        EXPECT_TRUE(host.messages[0].yesNo);
        EXPECT_EQ(host.messages[0].caption, "Error: Run Game - MAME");
        // The question has to come last, as it is what the Yes and No buttons answer.
        EXPECT_TRUE(host.messages[0].PlainText().endsWith("Check for missing ROMs/CHDs. Would you like to view ROMs/CHDs details now ?"));
        EXPECT_EQ(host.details, 0);
    }
    {
        FakeHost host;   // a start failure: reported by the runner, no play, no success
        host.exitCodes = {ArcadeRunStartFailed};
        const ArcadeRunResult r = Run(host, LauncherGame(1, "pacman"));
        EXPECT_EQ(r.exitCode, ArcadeRunStartFailed);
        EXPECT_FALSE(r.playRecorded);
        EXPECT_EQ(host.plays, 0);
        EXPECT_EQ(host.refreshes, 0);
        // Holds for a single run without a retry. The next block shows that the start failure does
        // get a line in the report once a retry follows it.
        EXPECT_TRUE(host.messages.isEmpty()) << "the runner's own box is the report";
    }
    {
        FakeHost host;   // a start failure is a failure: the armed retry still runs
        // Stays on for the rest of the test, because settings belongs to the fixture.
        settings.autoRunAlterMame1 = true;
        // The main run fails to start and the first AlterMAME succeeds, which gives two runs and
        // one play.
        host.exitCodes = {ArcadeRunStartFailed, 0};
        const ArcadeRunResult r = Run(host, LauncherGame(1, "pacman"));
        EXPECT_EQ(host.runs.size(), 2);
        EXPECT_EQ(host.plays, 1);
        EXPECT_TRUE(host.AllText().contains("Error -1: The emulator could not be started."));
    }
    {
        // A crash names the signal of each run that crashed; it is no play.
        struct CrashingHost : FakeHost {
            // Used up in step with exitCodes, one signal for each run.
            QList<int> signalsOfRuns;
            int last = 0;
            // Stores the signal of this run before handing over to FakeHost, so LastCrashSignal
            // answers for the run that has just ended.
            int RunGameProcess(const ArcadeCommand &c, int system) override
            {
                last = signalsOfRuns.isEmpty() ? 0 : signalsOfRuns.takeFirst();
                return FakeHost::RunGameProcess(c, system);
            }
            int LastCrashSignal() override { return last; }
        } host;
        settings.autoRunAlterMame1 = true;
        // The second AlterMAME is not armed, so the main run and one retry use up both codes.
        host.exitCodes = {ArcadeRunCrashed, ArcadeRunCrashed};
        // Two different signals show that the signal is asked for after each run. Asked for only
        // at the end, it would be SIGFPE for both lines of the report.
        host.signalsOfRuns = {SIGSEGV, SIGFPE};
        const ArcadeRunResult r = Run(host, LauncherGame(1, "pacman"));
        EXPECT_EQ(host.plays, 0);
        EXPECT_FALSE(r.playRecorded);
        const QString text = host.AllText();
        EXPECT_TRUE(text.contains("\r\nError: The emulator ended abnormally on signal SIGSEGV (")) << text.toStdString();
        EXPECT_TRUE(text.contains("\r\nError: The emulator ended abnormally on signal SIGFPE (")) << text.toStdString();
        EXPECT_FALSE(text.contains("-2")) << "a crash has no exit code to show";
    }
    // Outside MAME's own codes an exit code says only that the emulator gave no reason.
    EXPECT_EQ(ExitCodeText(254, ArcadeSystemDaphne), "The emulator gave no reason for this exit code");
    EXPECT_EQ(ExitCodeText(1, ArcadeSystemDaphne), "The emulator gave no reason for this exit code") << "a failure, no more";
    EXPECT_EQ(ExitCodeText(1, ArcadeSystemMame), "Failed validity checks") << "MAME's own code 1";
    EXPECT_EQ(ExitCodeText(10, ArcadeSystemMame), "Unknown error") << "MAME's own code 10";
    // Code 2 keeps its meaning for Daphne too, unlike code 1, which is explained only for MAME.
    EXPECT_EQ(ExitCodeText(2, ArcadeSystemDaphne), "Required files are missing");
}

TEST_F(ArcadeLauncherTest, ArmingAndChecks)
{
    // A software-list game sets stricter terms for a retry than an arcade game: the loop expects
    // the same AlterMAME to be refused for this game and armed for pacman.
    ArcadeGameInfo sl = LauncherGame(1, "smb");
    sl.softwareList = "nes";
    struct Case {
        const char *what;
        QString alterName;
        QString build;
        bool armed;
    } cases[] = {
        {"MAME build 0.162", "mame0162", "0.162", true},
        {"unknown build", "mame", "", true},
        {"build 0.161", "mame0161", "0.161", false},
        {"not a MAME build", "fbneo", "0.200", false},
        {"folder named like MAME does not count", "Documents/emu", "0.200", false},
    };
    for (const Case &c : cases) {
        const QString file = dir.filePath("alts/" + c.alterName);
        WriteExecutable(file, "#!/bin/sh\n");
        emus.alterFile[1] = file;
        emus.alterBuild[1] = c.build;
        // The switches for the retries are left at their defaults here, so these checks also need
        // the defaults to allow a retry.
        EXPECT_EQ(PrepareAlterMAME(1, sl, -1, emus, settings).retryArmed, c.armed) << c.what;
        EXPECT_TRUE(PrepareAlterMAME(1, LauncherGame(1, "pacman"), -1, emus, settings).retryArmed) << c.what << " (arcade game)";
    }
    EXPECT_FALSE(PrepareAlterMAME(1, LauncherGame(2, "scud"), -1, emus, settings).usable) << "only MAME uses AlterMAME";

    FakeHost host;   // AlterMAME on a Supermodel game
    // Gives Supermodel an existing executable, so the message comes from the request for an
    // AlterMAME and not from a missing main emulator.
    emus.file[2] = mame;
    Run(host, LauncherGame(2, "scud"), 1);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0].PlainText(),
              "    Cannot execute because the emulator file is not found. Please go to Arcade Emulator Setup screen and make sure the selected AlterMAME exists.");
    // The check comes before the run, so no process may have been started.
    EXPECT_TRUE(host.runs.isEmpty());

    FakeHost blank;
    // An emulator that was never chosen gets a message of its own, "blank", different from the one
    // for a file that is not found.
    emus.file[6].clear();
    Run(blank, LauncherGame(6, "pong"));
    ASSERT_EQ(blank.messages.size(), 1);
    EXPECT_TRUE(blank.messages[0].PlainText().contains("emulator file is blank."));
    EXPECT_EQ(blank.messages[0].caption, "Error: Run Game - DICE: Discrete Integrated Circuit Emulator");

    FakeHost demul;
    // The executable exists, so the launch gets past the check of the emulator file and is stopped
    // by the kind of set.
    emus.file[4] = mame;
    ArcadeGameInfo bios = LauncherGame(4, "naomi");
    bios.iconType = 18;
    Run(demul, bios);
    ASSERT_EQ(demul.messages.size(), 1);
    EXPECT_TRUE(demul.messages[0].PlainText().contains("Demul does not run BIOS sets"));
}

// A software-list host whose machines have an availability each, and whose chooser answers.
struct SoftwareListHost : FakeHost {
    QMap<QString, int> availability;   // machine -> 0 available, 2 not available
    // Left empty, it stands for a chooser that was cancelled.
    QString chooserAnswer;
    // Left empty, no machine is chosen in the side panel and the stored one is used.
    QString panelMachine;
    int chooserCalls = 0;
    bool listExists = true;
    QString SidePanelMachine() override { return panelMachine; }
    // The availability is an optional result. A machine missing from the map counts as available,
    // because value() falls back to 0.
    QString MachineTitle(int, const QString &machine, int *a) override
    {
        if (a)
            *a = availability.value(machine, 0);
        return machine + " title";
    }
    // Counts the entries with value 0 as available: quizwizc with 2 and quizwizp with 0 give two
    // machines, one of them available.
    int SoftwareListMachineCount(int, const QString &, int *available) override
    {
        if (available)
            *available = int(std::count(availability.cbegin(), availability.cend(), 0));
        return int(availability.size());
    }
    // A choice replaces the stored machine, so a later question for it gets the new one. A
    // cancelled chooser returns the old machine, which is still unavailable, and the run has to
    // end there.
    QString ChooseSoftwareListMachine(const ArcadeGameInfo &) override
    {
        ++chooserCalls;
        if (!chooserAnswer.isEmpty())
            stored = chooserAnswer;
        return stored;
    }
    bool GamesListExists(int, const QString &) override { return listExists; }
};

// A software-list game never ends without a word: a missing list or a machine that is not
// available is said, with the machine's name, and another machine can be chosen when there is one.
TEST_F(ArcadeLauncherTest, SoftwareListGameTellsWhyItCannotRun)
{
    ArcadeGameInfo quiz = LauncherGame(1, "1");
    quiz.title = "1001 Questions";
    quiz.softwareList = "quizwiz";
    quiz.softwareListTitle = "Quiz Wiz cartridges";
    // The answers go to the message boxes and chooserAnswer to the chooser. Whether the chooser
    // opened at all is checked apart from both.
    struct Case {
        const char *what;
        QMap<QString, int> machines;
        bool listExists;
        QList<int> answers;          // to the message boxes
        QString chooserAnswer;
        const char *messageHas;      // in the first message; empty: no message
        bool yesNo;
        int chooserCalls;
        QString ranMachine;          // empty: nothing ran
        bool fromPanel = false;      // the machine is the one chosen in the machines side panel
    };
    // In "another machine is chosen", quizwizc is stored but not available. The box counts two
    // machines with one available, the answer 6 opens the chooser, quizwizp is picked, and the
    // game runs on it. With the answer 7 the chooser stays closed and nothing runs, although an
    // answer was ready for it.
    const Case cases[] = {
        {"the only machine is not available", {{"quizwizc", 2}}, true, {}, "",
         "runs on the machine quizwizc title (quizwizc), which is Not Available", false, 0, ""},
        {"another machine is chosen", {{"quizwizc", 2}, {"quizwizp", 0}}, true, {6}, "quizwizp",
         "2 machines run this software list, 1 of them is available. Would you like to choose another machine now?", true, 1, "quizwizp"},
        {"the chooser is cancelled", {{"quizwizc", 2}, {"quizwizp", 0}}, true, {6}, "", "Not Available", true, 1, ""},
        {"the offer is declined", {{"quizwizc", 2}, {"quizwizp", 0}}, true, {7}, "quizwizp", "Not Available", true, 0, ""},
        // No choice is offered that cannot succeed: the user learns what would let the game run.
        {"none of the machines is available", {{"quizwizc", 2}, {"quizwizp", 2}, {"quizwizb", 2}}, true, {6}, "quizwizp",
         "None of the 3 machines that run this software list is available. Add the ROMs of one of them to a ROMs folder "
         "and scan the games again to run the game.",
         false, 0, ""},
        {"an available machine runs", {{"quizwizc", 0}}, true, {}, "", "", false, 0, "quizwizc"},
        {"the list's files are missing", {{"quizwizc", 0}}, false, {}, "",
         "The games list of the software list Quiz Wiz cartridges [quizwiz] is missing or incomplete.", false, 0, ""},
        {"the side panel's machine, another one available", {{"quizwizc", 2}, {"quizwizp", 0}}, true, {}, "",
         "The machine is the one chosen in the machines side panel: choose another machine there.", false, 0, "", true},
        {"the side panel's machine, none available", {{"quizwizc", 2}, {"quizwizp", 2}}, true, {}, "",
         "None of the 2 machines that run this software list is available.", false, 0, "", true},
    };
    for (const Case &c : cases) {
        SoftwareListHost host;
        // The stored machine is the same in all rows. What differs is its availability and that of
        // the others.
        host.stored = "quizwizc";
        // The panel names the same machine as the stored one, so a different message can only come
        // from where the choice was made. The user is then sent to the panel and the chooser is
        // not offered.
        if (c.fromPanel)
            host.panelMachine = "quizwizc";
        host.availability = c.machines;
        host.listExists = c.listExists;
        host.answers = c.answers;
        host.chooserAnswer = c.chooserAnswer;
        Run(host, quiz);
        // An empty text asks for no message at all. It has to be handled apart, since contains("")
        // is true for any message.
        if (QString(c.messageHas).isEmpty()) {
            EXPECT_TRUE(host.messages.isEmpty()) << c.what;
        } else {
            ASSERT_FALSE(host.messages.isEmpty()) << c.what;
            EXPECT_TRUE(host.messages[0].PlainText().contains(c.messageHas)) << c.what << ": " << host.messages[0].PlainText().toStdString();
            EXPECT_EQ(host.messages[0].yesNo, c.yesNo) << c.what;
            EXPECT_EQ(host.messages[0].iconKind, 1) << c.what;
            // Keeps text and buttons in agreement: the question may only appear in a box that has
            // Yes and No.
            if (!c.yesNo) {
                EXPECT_FALSE(host.messages[0].PlainText().contains("Would you like")) << c.what << ": a box with one button asks nothing";
            }
        }
        EXPECT_EQ(host.chooserCalls, c.chooserCalls) << c.what;
        if (c.ranMachine.isEmpty()) {
            EXPECT_TRUE(host.runs.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(host.runs.size(), 1) << c.what;
            // MAME gets the machine as its first argument, before the software item. value(0)
            // gives an empty text instead of failing when there are no arguments.
            EXPECT_EQ(host.runs[0].arguments.value(0), c.ranMachine) << c.what;
        }
    }
}

// The box shows the command before it runs, along with the AlterMAME that would follow and a
// warning about missing files, and declining it ends the launch without a run or a play.
TEST_F(ArcadeLauncherTest, ConfirmationBox)
{
    settings.confirmRun = true;
    ArcadeGameInfo g = LauncherGame(1, "pacman");
    // This is what brings the warning into the box. The user may still go ahead, since the game
    // "might not run properly" but is not refused.
    g.availability = 1;
    FakeHost host;
    host.answers = {7};
    Run(host, g);
    ASSERT_EQ(host.messages.size(), 1);
    const ArcadeMessage &m = host.messages[0];
    EXPECT_TRUE(m.executeAbort && m.yesNo && m.offerDontShowAgain);
    EXPECT_EQ(m.caption, "Run Game - MAME");
    EXPECT_EQ(m.title, "pacman title");
    const QString text = m.PlainText();
    // The program is quoted and the set name is not.
    EXPECT_TRUE(text.contains("run>\"" + mame + "\" pacman\r\n"));
    // The AlterMAME's command is listed only as a fallback. It appears because the retry is armed
    // for an arcade game under the default settings.
    EXPECT_TRUE(text.contains("Will be used if it fails to load with MAME\r\nrun>\"" + alter1 + "\" pacman"));
    EXPECT_TRUE(text.contains("WARNING: One or more ROMs/CHDs are missing, \"pacman\" might not run properly!"));
    EXPECT_TRUE(host.runs.isEmpty()) << "Abort ends the run";
    EXPECT_EQ(host.plays, 0);

    // Demul without a system name: the box says so and the run ends even without confirmation.
    settings.confirmRun = false;
    // An existing executable, so the missing system name is what stops the launch. LauncherGame
    // sets no driver, while the Demul game in EveryKindOfItem has the driver naomi.c and gets
    // "-run=naomi".
    emus.file[4] = mame;
    FakeHost demul;
    Run(demul, LauncherGame(4, "x"));
    ASSERT_EQ(demul.messages.size(), 1);
    EXPECT_TRUE(demul.messages[0].PlainText().contains("The system name is blank"));
    // The default answer would accept the box, and still nothing may run.
    EXPECT_TRUE(demul.runs.isEmpty());
}

// The fake emulator records its working folder and arguments, one per line, beside itself.
class FakeEmulatorTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Empty until a test sets it. It must end with a slash, because file names are appended to it
    // directly.
    QString arcade;

    // Starts the command for real and waits for it, so that the arguments pass through QProcess to
    // the program as they would outside the tests.
    struct ProcessHost : FakeHost {
        int RunGameProcess(const ArcadeCommand &c, int) override
        {
            runs.append(c);
            QProcess p;
            p.setProgram(c.program);
            p.setArguments(c.arguments);
            p.setWorkingDirectory(c.workingFolder);
            p.start();
            // A program that could not be started has no exit code, so this is reported before the
            // wait below.
            if (!p.waitForStarted())
                return ArcadeRunStartFailed;
            // -1 waits without a time limit. QProcess goes on collecting the output meanwhile, so
            // a program that prints a lot does not block on a full pipe.
            p.waitForFinished(-1);
            // Standard output comes first and the error output after it, so the order of lines
            // between the two is lost.
            output = p.readAllStandardOutput() + p.readAllStandardError();
            // exitCode() has a meaning only after a normal exit, so a crash gets its own code.
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : ArcadeRunCrashed;
        }
        QByteArray output;
    };

    // Writes a shell script that acts as the emulator. pwd starts args.txt afresh, so a second run
    // replaces the record of the first, and the arguments are appended one to a line. printf with
    // %s leaves backslashes in an argument as they are, which the test of the custom parameters
    // relies on.
    QString Emulator(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        WriteExecutable(path, "#!/bin/sh\nout=\"$(dirname \"$0\")/args.txt\"\npwd > \"$out\"\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\nexit 0\n");
        return path;
    }
    // The first entry is the working folder and the arguments follow. When the script never ran
    // there is no file and the list is empty.
    QStringList Recorded(const QString &emulator)
    {
        QFile f(QFileInfo(emulator).path() + "/args.txt");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        // The text ends with a line break, so split leaves an empty entry at the end that is no
        // argument.
        lines.removeLast();
        return lines;
    }
};

// Runs one game for each of the eight systems, plus a software-list game, and compares the
// complete command line. The option files written first are the source of several arguments, so
// the expected lists have to change along with them.
TEST_F(FakeEmulatorTest, EveryKindOfItem)
{
    arcade = dir.path() + "/arcade/";
    ArcadeRunEmulators emus;
    // The index is the number of the arcade system. Entry 0 is a placeholder, and the loop below
    // starts at 1.
    const char *names[] = {"", "mame/mame", "sm/supermodel", "daphne/daphne", "demul/demul", "hbmame/hbmame",
                           "dice/dice", "m2/emulator", "zinc/zinc"};
    for (int s = 1; s <= 8; ++s)
        emus.file[size_t(s)] = Emulator(names[s]);
    emus.version[4] = "Demul: Sega Emulator v0.7 (x)";
    // The general file and the game's own are combined: 800x600 here becomes "-res=800,600", and
    // DisableSound in scud.ini adds "-no-sound".
    WriteFile(arcade + "emulator_ini/supermodel_ini/supermodel.ini", "[Video]\nResolution=800x600\n[Emulation]\nPowerPCFrequency=5\n");
    WriteFile(arcade + "emulator_ini/supermodel_ini/scud.ini", "[Audio]\nDisableSound=1\n");
    // The laserdisc type becomes an argument by itself, "vldp". FullScreen gives "-fullscreen" and
    // NoCreateLogFile "-nolog".
    WriteFile(arcade + "emulator_ini/daphne_zv.ini", "[General]\nLaserdiscType=vldp\nNoCreateLogFile=1\n[Video]\nFullScreen=1\n");
    // ZiNc gets the path of this file and not its content.
    WriteFile(arcade + "emulator_ini/zinc_cfg/zn.cfg", "--use-sound=no\n");
    // The space is deliberate: a path that was split or quoted on the way would show in the
    // recorded arguments.
    const QString roms = dir.path() + "/roms dir/";

    // The machine comes from the host's stored value, which is also "nes". In the expected
    // "nes/nes/smb" the name therefore appears twice.
    ArcadeGameInfo sl = LauncherGame(1, "smb");
    sl.softwareList = "nes";
    sl.media = "cart1";
    ArcadeGameInfo naomi = LauncherGame(4, "mvsc2");
    naomi.driver = "naomi.c";
    ArcadeGameInfo zinc = LauncherGame(8, "sfex");
    zinc.driver = "zn.c";
    // ZiNc is given this number where other emulators get the set name, so 3 is its first
    // argument.
    zinc.zincNumber = 3;
    // The expected lists hold the arguments alone; the loop puts the working folder in front. DICE
    // shows that a set name need not arrive unchanged: attack2 is passed as "attack".
    struct Case {
        ArcadeGameInfo game;
        QStringList expected;
    } cases[] = {
        {LauncherGame(1, "pacman"), {"pacman"}},
        {LauncherGame(5, "sf2h13"), {"sf2h13"}},
        {sl, {"nes", "-cart1", "smb", "-statename", "nes/nes/smb", "-snapname", "nes/smb/%i"}},
        {LauncherGame(2, "scud"), {"-res=800,600", "-new3d", "-quad-rendering", "-no-sound", roms + "scud.zip"}},
        {LauncherGame(3, "lair"), {"lair", "vldp", "-fullscreen", "-nolog"}},
        {naomi, {"-run=naomi", "-rom=mvsc2"}},
        {LauncherGame(6, "attack2"), {"attack"}},
        {LauncherGame(7, "daytona"), {"daytona"}},
        {zinc, {"3", "--use-config-file=" + arcade + "emulator_ini/zinc_cfg/zn.cfg", "--roms-directory=" + roms}},
    };
    for (const Case &c : cases) {
        ProcessHost host;
        // Needed by the games that take a ROM path: Supermodel is given the zip file itself, ZiNc
        // the folder it lies in.
        host.rom = roms;
        ArcadeRunSettings settings;
        settings.confirmRun = false;
        ArcadeRunRequest r;
        r.game = c.game;
        r.arcadeFolder = arcade;
        const ArcadeRunResult result = RunArcadeGame(r, emus, settings, host);
        const QString exe = emus.file[size_t(c.game.arcadeSystem)];
        EXPECT_EQ(result.exitCode, 0) << c.game.setName.toStdString();
        // The script writes its working folder first, without a closing slash, so this also checks
        // that the emulator was started in its own folder.
        EXPECT_EQ(Recorded(exe), QStringList{QFileInfo(exe).path()} + c.expected) << c.game.setName.toStdString();
        EXPECT_EQ(host.plays, 1);
    }

    // A script emulator gets the same arguments as the emulator it stands for.
    emus.file[2] = Emulator("wrap/supermodel.sh");
    ProcessHost host;
    host.rom = roms;
    ArcadeRunRequest r;
    r.game = LauncherGame(2, "scud");
    r.arcadeFolder = arcade;
    ArcadeRunSettings settings;
    settings.confirmRun = false;
    RunArcadeGame(r, emus, settings, host);
    // The arguments match those of scud in the table above, and only the folder differs.
    EXPECT_EQ(Recorded(emus.file[2]),
              (QStringList{QFileInfo(emus.file[2]).path(), "-res=800,600", "-new3d", "-quad-rendering", "-no-sound", roms + "scud.zip"}));
}

// The parameter files of each level, taken away one by one: the first existing file wins, and
// its text reaches the emulator as separate arguments, quotes resolved as MAME expects them.
TEST_F(FakeEmulatorTest, CustomParametersLookupOrder)
{
    arcade = dir.path() + "/arcade/";
    // Files for arcade games lie directly in this folder, those for the items of a software list
    // in a subfolder named after the list.
    const QString params = arcade + "custom_params/mame/";
    ArcadeRunEmulators emus;
    emus.file[1] = Emulator("mame/mame");
    ArcadeRunSettings settings;
    settings.confirmRun = false;

    ArcadeGameInfo clone = LauncherGame(1, "pacmanf");
    clone.parent = "puckman";
    // Without the C++ escapes the value is one quoted argument. The outer quotes are removed and
    // \" turns into a plain quote, but \n stays a backslash and an n, because it is left to MAME
    // to read it.
    WriteFile(params + "pacmanf.txt", "custom_params=-autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n RUN\\n\"\r\n");
    WriteFile(params + "puckman.txt", "custom_params=-cheat\r\n");
    // The files are looked for from the closest to the most general: the item, its parent, then
    // the file named after the list, first in the list's folder and then directly under mame.
    ArcadeGameInfo smbj = LauncherGame(1, "smbj");
    smbj.parent = "smb";
    smbj.softwareList = "nes";
    smbj.media = "cart";
    WriteFile(params + "nes/smbj.txt", "custom_params=-window\r\n");
    WriteFile(params + "nes/smb.txt", "custom_params=-nowindow\r\n");
    WriteFile(params + "nes/nes.txt", "custom_params=-sound none\r\n");
    WriteFile(params + "nes.txt", "custom_params=-speed 2\r\n");
    // A file named after the item outside the list's folder must not count. It is never removed,
    // so the last step, which expects no extra argument, would fail if it were read.
    WriteFile(params + "smbj.txt", "custom_params=-not_this_one\r\n");

    // The steps depend on one another: a step removes the file it has just used, which brings up
    // the next one in the order of search. Moving or leaving out a step changes what the later
    // ones find.
    struct Step {
        ArcadeGameInfo game;
        QString removeAfter;
        QStringList expected;
    } steps[] = {
        {clone, params + "pacmanf.txt", {"pacmanf", "-autoboot_command", "LOAD\"ARTHUR\",8\\n RUN\\n"}},
        {clone, params + "puckman.txt", {"pacmanf", "-cheat"}},
        {clone, QString(), {"pacmanf"}},
        {smbj, params + "nes/smbj.txt", {"nes", "-window", "-cart", "smbj"}},
        {smbj, params + "nes/smb.txt", {"nes", "-nowindow", "-cart", "smbj"}},
        {smbj, params + "nes/nes.txt", {"nes", "-sound", "none", "-cart", "smbj"}},
        {smbj, params + "nes.txt", {"nes", "-speed", "2", "-cart", "smbj"}},
        {smbj, QString(), {"nes", "-cart", "smbj"}},
    };
    for (const Step &step : steps) {
        ProcessHost host;
        ArcadeRunRequest r;
        r.game = step.game;
        r.arcadeFolder = arcade;
        RunArcadeGame(r, emus, settings, host);
        // Skips the working folder and compares as many arguments as are expected. A software-list
        // game goes on with its state and snapshot names, which are not the subject here. The
        // custom parameters stand between the machine and the media, so they fall within the
        // compared part.
        EXPECT_EQ(Recorded(emus.file[1]).mid(1, step.expected.size()), step.expected) << step.game.setName.toStdString();
        if (!step.removeAfter.isEmpty())
            QFile::remove(step.removeAfter);
    }
}

// Repeats the missing-files case with a real MAME, to confirm that it does end with the code 2
// that the scripted tests assume.
TEST_F(FakeEmulatorTest, DebianMameReportsMissingFiles)
{
    const QString mame = "/usr/games/mame";
    // Needs MAME at this very path and is skipped elsewhere, so a skipped test says nothing about
    // the report.
    if (!QFileInfo(mame).isExecutable())
        GTEST_SKIP() << "MAME is not installed";
    arcade = dir.path() + "/arcade/";
    // Made empty on purpose: MAME finds the folder but no ROMs in it.
    QDir().mkpath(dir.path() + "/emptyroms");
    QDir().mkpath(dir.path() + "/home");
    // The user's parameters point MAME at an empty ROM folder and keep it off the screen.
    WriteFile(arcade + "custom_params/mame/pacman.txt",
          "custom_params=-rompath \"" + dir.path().toUtf8() + "/emptyroms\" -video none -sound none -nomouse\n");
    ArcadeRunEmulators emus;
    emus.file[1] = mame;
    emus.version[1] = "MAME v0.251";
    ArcadeRunSettings settings;
    settings.confirmRun = false;
    ProcessHost host;
    // Declines the offer of the details sheet, which the report makes for code 2.
    host.answers = {7};
    ArcadeRunRequest r;
    r.game = LauncherGame(1, "pacman");
    r.arcadeFolder = arcade;
    const QByteArray home = qgetenv("HOME");
    // The process inherits the environment, so whatever MAME writes to its home folder lands in
    // the temporary one and the user's own settings have no influence.
    qputenv("HOME", (dir.path() + "/home").toUtf8());
    const ArcadeRunResult result = RunArcadeGame(r, emus, settings, host);
    // Put back right after the run and before the checks, since a failing ASSERT leaves the test
    // at once.
    qputenv("HOME", home);
    EXPECT_EQ(result.exitCode, 2);
    // Checks MAME's own words, so an exit code of 2 for some other reason would not pass. The
    // output is printed on failure.
    EXPECT_TRUE(host.output.contains("NOT FOUND")) << host.output.constData();
    // One box alone: the confirmation is off, and with no AlterMAME set there is no retry to
    // report.
    ASSERT_EQ(host.messages.size(), 1);
    const QString report = host.messages[0].PlainText();
    EXPECT_TRUE(report.contains("\r\nError 2: Missing files.")) << report.toStdString();
    EXPECT_TRUE(report.contains("Required files are missing, \"pacman\" cannot be run."));
    EXPECT_TRUE(report.contains("Would you like to view ROMs/CHDs details now ?"));
    EXPECT_EQ(host.refreshes, 0);
}

}  // namespace arcade_launcher_test
