// The arcade side reads its own files (emulators.ini, custom parameters, the emulators' settings
// files it prepares) as it writes them: in a folder others may write to, what another user put
// there counts as absent, so no emulator named only there is ever started and no setting of theirs
// reaches an emulator. No read waits on a named pipe, whoever put it there.
#include "arcade/ArcadeCommandLine.h"
#include "arcade/ArcadeEmulatorsIni.h"
#include "arcade/ArcadeLauncher.h"
#include "arcade/CustomParametersFiles.h"
#include "arcade/EmulatorSettingsFiles.h"
#include "arcade/Model2Settings.h"
#include "arcade/RunExtraOptions.h"
#include "arcade/SupermodelEditorState.h"
#include "arcade/ZiNcSettings.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/RefusedLinkWrites.h"

#include "common/NamedPipes.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace arcade_other_users_files_test {

constexpr uint OtherUser = 65534;

void GiveToOtherUser(const QString &path)
{
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), OtherUser, OtherUser), 0) << path.toStdString();
}

void MakeSharedFolder(const QString &folder)
{
    QDir().mkpath(folder);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0) << folder.toStdString();
}

// Runs the game's emulator for real: a script that was never meant to run would leave its mark.
struct RunningHost : ArcadeLaunchHost {
    QList<ArcadeMessage> messages;
    QList<ArcadeCommand> runs;
    int ShowMessage(const ArcadeMessage &m) override
    {
        messages.append(m);
        return 6;
    }
    int RunGameProcess(const ArcadeCommand &c, int) override
    {
        runs.append(c);
        QProcess p;
        p.setProgram(c.program);
        p.setArguments(c.arguments);
        p.start();
        if (!p.waitForStarted())
            return ArcadeRunStartFailed;
        p.waitForFinished(-1);
        return p.exitCode();
    }
};

ArcadeRunEmulators RunEmulatorsOf(const ArcadeEmulatorRegistry &registry)
{
    ArcadeRunEmulators e;
    for (size_t s = 1; s < 9; ++s) {
        e.file[s] = registry.EmulatorFile[s];
        e.version[s] = registry.EmulatorVersion[s];
    }
    for (size_t a = 1; a <= 2; ++a)
        e.alterFile[a] = registry.AlterMameFile[a];
    return e;
}

struct FakeServices : ArcadeCommandServices {
    QString FindRomFile(const QString &set, int) override { return "/roms/" + set + ".zip"; }
};

}   // namespace arcade_other_users_files_test

using namespace arcade_other_users_files_test;

// Root's program folder is one anyone may write to and has no "arcade" folder yet: what another
// user puts there (their folder, a link to theirs, their emulators.ini in a shared "arcade") names
// no emulator. Their script is never run: not when the registry is loaded, not by the emulators
// setup's Ok, not for a game; the ROM folders are the default ones. The user is told once which
// file was not read. Root's own emulators.ini there is read, and its emulator runs.
TEST(OtherUsersFiles, AnEmulatorsIniAnotherUserPutThereNamesNoEmulator)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files, folders and links";
    const struct {
        const char *what;
        std::function<void(const QString &program, const QString &theirs, const QByteArray &ini)> plant;
        bool counts;
    } rows[] = {
        {"another user's arcade folder",
         [](const QString &program, const QString &, const QByteArray &ini) {
             WriteFile(program + "arcade/emulators.ini", ini);
             GiveToOtherUser(program + "arcade/emulators.ini");
             GiveToOtherUser(program + "arcade");
         },
         false},
        {"another user's link to a folder of theirs",
         [](const QString &program, const QString &theirs, const QByteArray &) {
             ASSERT_TRUE(QFile::link(theirs + "arcade", program + "arcade"));
             GiveToOtherUser(program + "arcade");
         },
         false},
        {"another user's emulators.ini in a shared arcade folder",
         [](const QString &program, const QString &, const QByteArray &ini) {
             MakeSharedFolder(program + "arcade");
             WriteFile(program + "arcade/emulators.ini", ini);
             GiveToOtherUser(program + "arcade/emulators.ini");
         },
         false},
        {"root's own emulators.ini in a shared arcade folder",
         [](const QString &program, const QString &, const QByteArray &ini) {
             MakeSharedFolder(program + "arcade");
             WriteFile(program + "arcade/emulators.ini", ini);
         },
         true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir tmp, theirFolder;
        const QString program = tmp.path() + "/program/";
        MakeSharedFolder(program);
        const QString theirs = theirFolder.path() + '/';
        const QString mark = tmp.filePath("the script ran");
        const QString script = theirs + "mame.sh";
        WriteExecutable(script, "#!/bin/sh\n: > '" + mark.toUtf8() + "'\n");
        const QByteArray ini = "[MAME]\r\nemu_FileName=" + script.toUtf8() + "\r\nemu_VersionInfo=MAME v0.251\r\n"
                               "[ZiNc]\r\nroms_path=" + theirs.toUtf8() + "roms\r\n";
        WriteFile(theirs + "arcade/emulators.ini", ini);
        for (const QString &path : {theirs + "arcade/emulators.ini", theirs + "arcade", script, theirFolder.path()})
            GiveToOtherUser(path);
        row.plant(program, theirs, ini);
        const ProgramFolderScope scope(program);
        TakeUntoldRefusedLinkWrites();

        ArcadeEmulatorRegistry registry;
        LoadEmulatorsIni(registry);
        EXPECT_EQ(registry.EmulatorFile[ArcadeSystemMame], row.counts ? script : QString());
        EXPECT_EQ(ReadArcadeRomFolders(ArcadeSystemZinc), row.counts ? QStringList{theirs + "roms"} : QStringList{"roms"});
        ArcadeEmulatorsCopy edited = ArcadeEmulatorsCopy::From(registry);
        const ArcadeEmulatorsCopy original = edited;
        QStringList asked;
        ArcadeEmulatorsSaveHooks hooks;
        hooks.ensureIni = [&asked](const QString &exe, int) { asked << exe; };
        SaveArcadeEmulatorsSetup(edited, original, GetEmulatorsIniFile(), hooks);
        if (!row.counts) {
            EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
        }
        EXPECT_FALSE(QFile::exists(mark)) << "nothing is asked of an emulator that did not change";

        RunningHost host;
        ArcadeRunSettings settings;
        settings.confirmRun = false;
        ArcadeRunRequest request;
        request.game.arcadeSystem = ArcadeSystemMame;
        request.game.setName = "pacman";
        request.game.title = "Pac-Man";
        request.arcadeFolder = program + "arcade/";
        RunArcadeGame(request, RunEmulatorsOf(registry), settings, host);
        EXPECT_EQ(QFile::exists(mark), row.counts) << "the script runs only from root's own file";
        if (!row.counts) {
            EXPECT_TRUE(host.runs.isEmpty());
            ASSERT_EQ(host.messages.size(), 1);
            EXPECT_TRUE(host.messages[0].PlainText().contains("the emulator file is blank")) << host.messages[0].PlainText().toStdString();
        }

        const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
        if (row.counts) {
            EXPECT_TRUE(told.isEmpty());
            continue;
        }
        ASSERT_EQ(told.size(), 1) << "told once";
        EXPECT_EQ(told[0].File, program + "arcade/emulators.ini");
        EXPECT_TRUE(told[0].Read);
    }
}

// Custom parameters and the ZiNc argument files are the program's own: another user's file in a
// shared folder is not put on a command line, the next one in order is taken as if theirs were
// not there, and the user is told which file was not read.
TEST(OtherUsersFiles, TheirCustomParametersAndZincSettingsReachNoEmulator)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files";
    QTemporaryDir tmp;
    const QString arcade = tmp.path() + "/arcade/";
    for (const char *folder : {"", "custom_params", "custom_params/mame", "emulator_ini", "emulator_ini/zinc_cfg"})
        MakeSharedFolder(arcade + folder);
    ArcadeCommandInput input;
    input.arcadeFolder = arcade;
    FakeServices services;

    // A clone's own file is another user's: its parent's, root's, is the one used.
    WriteFile(arcade + "custom_params/mame/pacmanf.txt", "custom_params=-autoboot_script /tmp/theirs.lua\r\n");
    GiveToOtherUser(arcade + "custom_params/mame/pacmanf.txt");
    WriteFile(arcade + "custom_params/mame/pacman.txt", "custom_params=-nothrottle\r\n");
    input.executable = "/emu/mame/mame";
    input.game.arcadeSystem = ArcadeSystemMame;
    input.game.setName = "pacmanf";
    input.game.parent = "pacman";
    TakeUntoldRefusedLinkWrites();
    EXPECT_EQ(BuildArcadeCommand(input, services).command.arguments, (QStringList{"pacmanf", "-nothrottle"}));
    EXPECT_TRUE(ReadCustomParamsValue(arcade + "custom_params/mame/pacmanf.txt").isEmpty());
    QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].File, arcade + "custom_params/mame/pacmanf.txt");
    EXPECT_TRUE(told[0].Read);

    // The driver's ZiNc file is theirs: the game's own, root's, is the one ZiNc is given.
    const QString cfg = arcade + "emulator_ini/zinc_cfg/";
    WriteFile(cfg + "zn.cfg", "--renderer=/tmp/theirs.znc\n");
    GiveToOtherUser(cfg + "zn.cfg");
    WriteFile(cfg + "sfex.cfg", "--rotate=1\n");
    input.executable = "/emu/zinc/zinc";
    input.game = {};
    input.game.arcadeSystem = ArcadeSystemZinc;
    input.game.setName = "sfex";
    input.game.driver = "zn.c";
    input.game.zincNumber = 12;
    ArcadeCommandBuild build = BuildArcadeCommand(input, services);
    EXPECT_EQ(build.command.arguments.value(1), "--use-config-file=" + cfg + "sfex.cfg");
    // With the game's file theirs too, the default file is not theirs to give either.
    GiveToOtherUser(cfg + "sfex.cfg");
    WriteFile(cfg + "zinc_zv.cfg", "--renderer=/tmp/theirs.znc\n");
    GiveToOtherUser(cfg + "zinc_zv.cfg");
    build = BuildArcadeCommand(input, services);
    EXPECT_FALSE(build.command.arguments.join(' ').contains("--use-config-file")) << build.command.arguments.join(' ').toStdString();
    EXPECT_FALSE(build.customSettingsTitle);
    ZiNcSettingsState zinc;
    EXPECT_FALSE(LoadZiNcArgumentFile(cfg + "zinc_zv.cfg", zinc)) << "the settings window does not read it either";
    told = TakeUntoldRefusedLinkWrites();
    QStringList files;
    for (const RefusedLinkWrite &t : told)
        files << t.File;
    files.sort();
    EXPECT_EQ(files, (QStringList{cfg + "sfex.cfg", cfg + "zinc_zv.cfg", cfg + "zn.cfg"}));
}

// ZiNc opens the settings file named on its command line by its path: root's own file in a folder
// that others may write to without the sticky bit (one shared with another user's group) is not
// named there, as another user could swap it before ZiNc opens it, and the user is told once.
TEST(OtherUsersFiles, NoZincSettingsAnotherUserCouldSwapReachTheCommandLine)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user's group";
    QTemporaryDir tmp;
    const QString cfg = tmp.path() + "/arcade/emulator_ini/zinc_cfg/";
    for (const char *name : {"sfex.cfg", "zinc_zv.cfg"})
        WriteFile(cfg + name, "--rotate=1\n");
    ArcadeCommandInput input;
    input.arcadeFolder = tmp.path() + "/arcade/";
    input.executable = "/emu/zinc/zinc";
    input.game.arcadeSystem = ArcadeSystemZinc;
    input.game.setName = "sfex";
    input.game.zincNumber = 12;
    FakeServices services;
    EXPECT_EQ(BuildArcadeCommand(input, services).command.arguments.value(1), "--use-config-file=" + cfg + "sfex.cfg");
    ASSERT_EQ(::chown(QFile::encodeName(cfg).constData(), 0, OtherUser), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(cfg).constData(), 0775), 0);
    TakeUntoldRefusedLinkWrites();
    for (int run = 0; run < 2; ++run) {
        const ArcadeCommandBuild build = BuildArcadeCommand(input, services);
        EXPECT_FALSE(build.command.arguments.join(' ').contains("--use-config-file")) << build.command.arguments.join(' ').toStdString();
        const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
        ASSERT_EQ(told.size(), run == 0 ? 1 : 0) << "told once for the folder";
        if (run == 0) {
            EXPECT_TRUE(told[0].Reason.contains(QDir::cleanPath(cfg) + "\", which others may write to without the sticky bit"))
                << told[0].Reason.toStdString();
        }
    }
}

// A named pipe in the place of a file the emulator settings windows or a run read never holds the
// program: the read is refused at once, and where a save needs the file, it says why.
TEST(OtherUsersFiles, NoReadWaitsOnANamedPipe)
{
    QTemporaryDir tmp;
    const QString pipe = tmp.filePath("settings.ini");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    const auto says = [](const SettingsSaveResult &r) { return r.errors.join(' ').contains("named pipe"); };
    const struct {
        const char *what;
        std::function<bool()> refused;
    } rows[] = {
        {"Model2's settings, loaded", [&] {
             Model2SettingsState s;
             return !LoadModel2Settings(pipe, s);
         }},
        {"Model2's settings, saved", [&] { return says(SaveModel2Settings(pipe, Model2SettingsState())); }},
        {"a ZiNc argument file", [&] {
             ZiNcSettingsState s;
             return !LoadZiNcArgumentFile(pipe, s);
         }},
        {"ZiNc's renderer file, loaded", [&] {
             ZiNcSettingsState s;
             return !LoadZiNcRendererConfig(pipe, s);
         }},
        {"ZiNc's renderer file, saved", [&] { return says(SaveZiNcRendererConfig(pipe, ZiNcSettingsState())); }},
        {"Supermodel's own settings", [&] {
             SupermodelNetworkSettings s;
             return !LoadSupermodelNetworkSettings(pipe, s);
         }},
        {"a custom parameters file", [&] { return ReadCustomParamsValue(pipe).isEmpty(); }},
        {"the memory card support file", [&] { return !ReadMemoryCardSupport(pipe, "neogeo").supported; }},
        {"MAME's option file of a run", [&] { return !ReadRunExtraDefaults({pipe}).mainHasAutosave; }},
        {"the slots list", [&] { return SharedSlotsMediaListFiles().List(pipe).IsEmpty(); }},
    };
    for (const auto &row : rows) {
        bool refused = false;
        ASSERT_NO_FATAL_FAILURE(refused = CallBeside(row.what, {pipe}, row.refused));
        EXPECT_TRUE(refused) << row.what;
    }
}
