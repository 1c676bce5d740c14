#include "arcade/ArcadeCommandLine.h"
#include "catalogue/OtherArcadeLists.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/IniFile.h"
#include "ui/arcade/ArcadeGameLauncher.h"
#include "ui/arcade/uArcadeEmulatorsSetup.h"

#include "common/ChildProcessChecks.h"
#include "common/MessageBoxAnswers.h"
#include "common/StandInEmulators.h"
#include "common/TestFiles.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// One way of the program to an emulator's version, on a program folder of its own: its first need
// (asked while the answer is missing), and its next one (once the answer came, or the launcher's
// emulator was mended), each checked for what it stored.
struct VersionPath {
    const char *what;
    int system;
    std::function<void(const StandInEmulator &)> first;
    std::function<void(const StandInEmulator &, VersionAnswer answer)> next;
    bool opensBeforeTheLateAnswer = false;   // its next need is under way when the late answer comes
};

// The keys of the system's section in emulators.ini.
QStringList StoredKeys(int system)
{
    return IniFile(GetEmulatorsIniFile()).ReadSectionValues(ArcadeSystemKey(system));
}

QString DateText(const QString &file) { return FormatEmulatorDateText(FileDosDateTime(file)); }

// The window as the main window opens it; its emulators.ini is the program folder's.
struct SetupWindow {
    explicit SetupWindow(ArcadeEmulatorRegistry &registry)
    {
        TFormArcadeEmulatorsSetup::Environment env;
        env.registry = &registry;
        env.saveHooks.ensureIni = [](const QString &, int) {};   // the option file is not asked for here
        window = std::make_unique<TFormArcadeEmulatorsSetup>(env);
    }
    std::unique_ptr<TFormArcadeEmulatorsSetup> window;
};

// Each list creation on a registry of its own, as the program's was at the start.
struct ListMaker {
    ArcadeEmulatorRegistry registry;
    bool Make(int system)
    {
        OtherArcadeListContext ctx{registry, nullptr, {}, {}, {}, {}, {}};
        ctx.ShowMessage = [this](const ListCreationMessage &m) { told << m.FullText(); };
        return CreateOtherArcadeGamesList(ctx, system);
    }
    QByteArray Header(int system) const
    {
        const QByteArray list = ReadFile(ProgramFolder + "arcade/games/" + GetEmulatorListFileName(system, 0));
        return list.left(list.indexOf("\r\n\r\n"));
    }
    QStringList told;
};

} // namespace

// A version the emulator did not give (its answer late, never come, a run that failed at once, an
// answer with no version line) is stored by no path: the emulators setup's detection and its Ok,
// the Supermodel and Demul lists, Run with Extra Parameters. The window shows it as not known yet;
// once the answer comes (or the emulator the launcher runs is mended) the next need takes the
// right version, build and date, and the setup window that is open takes it as it comes.
TEST(VersionsNotGiven, NothingOfAMissingAnswerIsStoredAndTheRightVersionOnceItComes)
{
    const AskTimeLimitScope limits(1200, 5000);
    const QList<VersionPath> paths = {
        {"the setup's detection and Ok", ArcadeSystemMame,
         [](const StandInEmulator &mame) {
             ArcadeEmulatorRegistry registry;
             SetupWindow setup(registry);
             TFormArcadeEmulatorsSetup &w = *setup.window;
             w.SelectExecutable(mame.Launcher);
             EXPECT_EQ(w.Arcade_versioninfo->text(), "");
             EXPECT_EQ(w.Arcade_versioninfo->placeholderText(), "Not known yet");
             w.ButtonOkClick();
             EXPECT_EQ(StoredKeys(ArcadeSystemMame), QStringList{"emu_FileName=" + mame.Launcher});
             EXPECT_EQ(registry.EmulatorVersion[ArcadeSystemMame], "");
             EXPECT_EQ(registry.MameBuild, "");
             EXPECT_EQ(registry.EmulatorDate[ArcadeSystemMame], -1);
         },
         [](const StandInEmulator &mame, VersionAnswer answer) {
             const bool answered = answer != VersionAnswer::Never;
             // Opened meanwhile: it shows the version when it comes, and its Ok stores it.
             ArcadeEmulatorRegistry registry;
             SetupWindow setup(registry);
             TFormArcadeEmulatorsSetup &w = *setup.window;
             w.SelectExecutable(mame.Launcher);
             if (answer == VersionAnswer::Late) {
                 EXPECT_EQ(w.Arcade_versioninfo->placeholderText(), "Not known yet");
                 EXPECT_EQ(w.Copy().date[ArcadeSystemMame], -1);
             }
             if (answered)
                 EXPECT_TRUE(ChildProcessChecks::WaitFor([&w] { return w.Copy().mameBuild == "0.251"; }));
             else
                 ChildProcessChecks::WaitFor([&mame] { return EmulatorGaveNoAnswer(mame.Launcher); });
             const QString version = answered ? "MAME v0.251 " + DateText(mame.Launcher) : QString();
             EXPECT_EQ(w.Arcade_versioninfo->text(), version);
             w.ButtonOkClick();
             const QStringList keys{"emu_FileName=" + mame.Launcher, "emu_VersionInfo=" + version,
                                    "emu_DateTime=" + QString::number(FileDosDateTime(mame.Launcher)), "emu_Build=0.251"};
             EXPECT_EQ(StoredKeys(ArcadeSystemMame), answered ? keys : keys.mid(0, 1));
             EXPECT_EQ(registry.MameBuild, answered ? "0.251" : "");
         },
         true},
        {"the Supermodel list", ArcadeSystemSupermodel,
         [](const StandInEmulator &supermodel) {
             WriteFile(FolderOf(supermodel.Launcher) + "Config/Games.xml",
                       ReadFile(QStringLiteral(ZV_TEST_DATA_DIR "/other_arcade/Games.xml")));
             ListMaker lists;
             lists.registry.EmulatorFile[ArcadeSystemSupermodel] = supermodel.Launcher;
             ASSERT_TRUE(lists.Make(ArcadeSystemSupermodel)) << lists.told.join(" | ").toStdString();
             EXPECT_EQ(lists.registry.EmulatorVersion[ArcadeSystemSupermodel], "");
             EXPECT_EQ(lists.registry.EmulatorDate[ArcadeSystemSupermodel], -1);
             EXPECT_EQ(StoredKeys(ArcadeSystemSupermodel), QStringList{"emu_FileName=" + supermodel.Launcher});
             EXPECT_TRUE(lists.Header(ArcadeSystemSupermodel).endsWith("\r\nversion=Unknown"))
                 << lists.Header(ArcadeSystemSupermodel).constData();
         },
         [](const StandInEmulator &supermodel, VersionAnswer answer) {
             const bool answered = answer != VersionAnswer::Never;
             ListMaker lists;
             lists.registry.EmulatorFile[ArcadeSystemSupermodel] = supermodel.Launcher;
             ASSERT_TRUE(lists.Make(ArcadeSystemSupermodel));
             const QString version = "Supermodel: A Sega Model 3 Arcade Emulator v0.3a-WIP " + DateText(supermodel.Launcher);
             EXPECT_EQ(lists.registry.EmulatorVersion[ArcadeSystemSupermodel], answered ? version : "");
             const QStringList keys{"emu_FileName=" + supermodel.Launcher, "emu_VersionInfo=" + version,
                                    "emu_DateTime=" + QString::number(FileDosDateTime(supermodel.Launcher))};
             EXPECT_EQ(StoredKeys(ArcadeSystemSupermodel), answered ? keys : keys.mid(0, 1));
             EXPECT_TRUE(lists.Header(ArcadeSystemSupermodel).endsWith(answered ? "\r\nversion=" + version.toUtf8() : "=Unknown"));
         }},
        {"the Demul list", ArcadeSystemDemul,
         [](const StandInEmulator &demul) {
             WriteFile(ProgramFolder + "arcade/db_xml/Demul_xml.dat", ReadFile(QStringLiteral(ZV_TEST_DATA_DIR "/other_arcade/Demul_xml.dat")));
             ListMaker lists;
             lists.registry.EmulatorFile[ArcadeSystemDemul] = demul.Launcher;
             ASSERT_TRUE(lists.Make(ArcadeSystemDemul)) << lists.told.join(" | ").toStdString();
             EXPECT_EQ(lists.registry.EmulatorVersion[ArcadeSystemDemul], "");
             EXPECT_EQ(StoredKeys(ArcadeSystemDemul), QStringList{"emu_FileName=" + demul.Launcher});
         },
         [](const StandInEmulator &demul, VersionAnswer answer) {
             const bool answered = answer != VersionAnswer::Never;
             ListMaker lists;
             lists.registry.EmulatorFile[ArcadeSystemDemul] = demul.Launcher;
             ASSERT_TRUE(lists.Make(ArcadeSystemDemul));
             const QString version = "Demul: Sega Emulator v0.582 (Dec 17 2026)";
             EXPECT_EQ(lists.registry.EmulatorVersion[ArcadeSystemDemul], answered ? version : "");
             EXPECT_EQ(IsOldDemul(lists.registry.EmulatorVersion[ArcadeSystemDemul]), answered)
                 << "an old Demul is known for one by its version";
             const QStringList keys{"emu_FileName=" + demul.Launcher, "emu_VersionInfo=" + version,
                                    "emu_DateTime=" + QString::number(FileDosDateTime(demul.Launcher))};
             EXPECT_EQ(StoredKeys(ArcadeSystemDemul), answered ? keys : keys.mid(0, 1));
         }},
        {"Run with Extra Parameters", ArcadeSystemMame,
         [](const StandInEmulator &mame) { EXPECT_FALSE(MameUsageSwitches(mame.Launcher).known); },
         [](const StandInEmulator &mame, VersionAnswer answer) {
             const bool answered = answer != VersionAnswer::Never;
             const MameSwitchList switches = MameUsageSwitches(mame.Launcher);
             EXPECT_EQ(switches.known, answered) << "asked again at the next opening";
             EXPECT_EQ(switches.Offers("listxml"), true);
             EXPECT_EQ(switches.Offers("nosuchswitch"), !answered);
         }},
    };
    for (const VersionAnswer answer :
         {VersionAnswer::Late, VersionAnswer::Never, VersionAnswer::FailsAtOnce, VersionAnswer::NoVersionLine}) {
        for (const VersionPath &path : paths) {
            SCOPED_TRACE(std::string(path.what) + ", " + VersionAnswerName(answer));
            QTemporaryDir dir;
            const ProgramFolderScope program(dir.path() + "/program/");
            WriteFile(GetEmulatorsIniFile(),
                      "[" + ArcadeSystemKey(path.system).toUtf8() + "]\r\nemu_FileName=" + dir.path().toUtf8() + "/bin/emulator.sh\r\n");
            const StandInEmulator emulator(dir.path(), "emulator", answer);
            MessageBoxAnswers boxes;
            path.first(emulator);
            if (answer == VersionAnswer::Late && !path.opensBeforeTheLateAnswer)
                EXPECT_TRUE(ChildProcessChecks::WaitFor([&emulator] { return !EmulatorAnswerIsLate(emulator.Launcher); }));
            else if (answer == VersionAnswer::Never)
                EXPECT_TRUE(ChildProcessChecks::WaitFor([&emulator] { return EmulatorGaveNoAnswer(emulator.Launcher); }));
            else
                emulator.Mend();
            path.next(emulator, answer);
        }
    }
}
