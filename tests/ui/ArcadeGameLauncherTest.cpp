/*
 * Runs games through ArcadeGameLauncher with a real ProcessRunner and small files in place of an
 * emulator, then checks what was started and whether the play was counted. The fixture moves the
 * global ProgramFolder into a temporary folder, so games lists and played-games files are written
 * there, and Env() joins the registry, the runner and a hook that notes the recorded play. The
 * last test needs no fixture and checks how a GameRecord becomes an ArcadeGameInfo.
 */
#include "ui/arcade/ArcadeGameLauncher.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace arcade_game_launcher_test {

class ArcadeGameLauncherTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString savedFolder;
    ArcadeEmulatorRegistry registry;
    ProcessRunner runner;
    QStringList failures;
    QString played;

    void SetUp() override
    {
        savedFolder = ProgramFolder;
        // Must be set before GamesListFolder is called below, or the list files would go to the
        // real program folder. The final slash is needed because file names are appended directly.
        ProgramFolder = dir.path() + "/";
        // Keeps the failed commands in a list, so a test can count the reports.
        runner.ReportFailure = [this](const QString &, const QString &command, const QString &) { failures << command; };
        // A complete (tiny) MAME games list, so the run is allowed.
        for (const char *ext : {".zv", ".zvrom", ".zvstatus"})
            WriteFile(GamesListFolder(0, 1) + "mame" + ext, "[info_file]\r\nversion=0.251\r\n");
    }
    void TearDown() override { ProgramFolder = savedFolder; }

    ArcadeGameLauncher::Environment Env()
    {
        ArcadeGameLauncher::Environment env;
        env.registry = &registry;
        env.runner = &runner;
        env.settings.confirmRun = false;
        env.playRecorded = [this](const ArcadeGameInfo &g, quint32 count, qint32, quint64) {
            played = g.setName + "=" + QString::number(count);
        };
        return env;
    }
    GameRecord Pacman()
    {
        GameRecord r;
        r.ArcadeSystem = 1;
        r.GameKind = 0;
        r.SetName = "pacman";
        r.Title = "Pac-Man";
        r.PlayCount = 4;
        r.Availability = 0;
        return r;
    }
};

TEST_F(ArcadeGameLauncherTest, RunRecordsThePlay)
{
    const QString mame = dir.filePath("emu/mame");
    // The script writes its working folder on the first line and its arguments on the second, so
    // one file proves both that the emulator ran in its own folder and that it got just the set
    // name.
    WriteExecutable(mame, "#!/bin/sh\npwd > \"$(dirname \"$0\")/ran.txt\"\necho \"$@\" >> \"$(dirname \"$0\")/ran.txt\"\nexit 0\n");
    registry.EmulatorFile[1] = mame;
    ArcadeGameLauncher launcher(Env());
    EXPECT_EQ(launcher.RunArcadeGame(Pacman(), -1, false), 0);
    EXPECT_EQ(ReadFile(dir.filePath("emu/ran.txt")), QFileInfo(mame).path().toUtf8() + "\npacman\n");
    // Pacman() starts with a play count of 4, and the finished run makes it 5, in the hook and in
    // the file alike.
    EXPECT_EQ(played, "pacman=5");
    EXPECT_TRUE(ReadFile(GetArcadePlayedGamesFile(1)).startsWith("pacman=5;")) << ReadFile(GetArcadePlayedGamesFile(1)).constData();
    EXPECT_FALSE(runner.RunningGame);
    EXPECT_FALSE(IsBusy());

    // While a long job runs, a run does nothing.
    {
        BusyGuard busy;
        // A refused run also returns 0, so only the absence of a new ran.txt shows that nothing
        // started; the one from the first run has to go first.
        QFile::remove(dir.filePath("emu/ran.txt"));
        EXPECT_EQ(launcher.RunArcadeGame(Pacman(), -1, false), 0);
        EXPECT_FALSE(QFile::exists(dir.filePath("emu/ran.txt")));
    }
}

TEST_F(ArcadeGameLauncherTest, StartFailureIsNoPlay)
{
    const QString mame = dir.filePath("emu/mame");
    WriteFile(mame, "not a program");   // exists, but cannot be started
    registry.EmulatorFile[1] = mame;
    ArcadeGameLauncher launcher(Env());
    EXPECT_EQ(launcher.RunArcadeGame(Pacman(), -1, false), ArcadeRunStartFailed);
    EXPECT_EQ(failures.size(), 1) << "the runner reported it";
    EXPECT_TRUE(played.isEmpty());
    EXPECT_FALSE(QFile::exists(GetArcadePlayedGamesFile(1)));
    EXPECT_FALSE(launcher.LastRun().playRecorded);
}

TEST(ArcadeGameLauncherRecord, FieldsFromTheGameRecord)
{
    GameRecord r;
    r.ArcadeSystem = 8;
    r.ScreenType = 12;
    r.SetName = "sfex";
    r.CloneOf = "sfexp";
    r.DriverName = "zn.c";
    r.SoftwareMedia = "cart1";
    r.ConsoleSystem = 255;
    const ArcadeGameInfo g = ArcadeGameInfoFromRecord(r);
    EXPECT_EQ(g.zincNumber, 12);
    EXPECT_EQ(g.parent, "sfexp");
    EXPECT_EQ(g.driver, "zn.c");
    // 255 in the record's byte means no console and becomes -1.
    EXPECT_EQ(g.consoleSystem, -1);
    r.ScreenType = 255;
    EXPECT_EQ(ArcadeGameInfoFromRecord(r).zincNumber, -1);
    r.ArcadeSystem = 1;
    // 1 would be a valid index, so the -1 below comes from the system and not from the value.
    r.ScreenType = 1;
    EXPECT_EQ(ArcadeGameInfoFromRecord(r).zincNumber, -1) << "only ZiNc keeps an index there";
}

}  // namespace arcade_game_launcher_test
