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

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <list>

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

// Where an entry of the setup (a system, or AlterMAME 1 and 2 as 9 and 10) is kept in emulators.ini:
// its section, then its file, version, date and build keys (no build key but for a MAME).
QStringList EntryKeys(int entry)
{
    if (entry >= AlterMameEntry1) {
        const QString prefix = entry == AlterMameEntry1 ? "emu_AlterMAME" : "emu_AlterMAME2";
        return {"MAME", prefix + "File", prefix + "Version", prefix + "DateTime", prefix + "Build"};
    }
    return {ArcadeSystemKey(entry), "emu_FileName", "emu_VersionInfo", "emu_DateTime",
            IsMameLikeArcadeSystem(entry) ? "emu_Build" : ""};
}

void SetModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// A version the emulator did not give (its answer late, never come, a run that failed at once, an
// answer with no version line) is stored by no path: the emulators setup's detection and its Ok,
// the Supermodel and Demul lists, Run with Extra Parameters. The window shows it as not known yet;
// once the answer comes (or the emulator the launcher runs is mended) the next need takes the
// right version, build and date, and the setup window that is open takes it as it comes.
TEST(VersionsNotGiven, NothingOfAMissingAnswerIsStoredAndTheRightVersionOnceItComes)
{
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
             if (answer == VersionAnswer::Held) {
                 EXPECT_EQ(w.Arcade_versioninfo->placeholderText(), "Not known yet");
                 EXPECT_EQ(w.Copy().date[ArcadeSystemMame], -1);
                 mame.Release();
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
         {VersionAnswer::Held, VersionAnswer::Never, VersionAnswer::FailsAtOnce, VersionAnswer::NoVersionLine}) {
        for (const VersionPath &path : paths) {
            SCOPED_TRACE(std::string(path.what) + ", " + VersionAnswerName(answer));
            const AskTimeLimitScope limits = AskTimeLimitsFor(answer, 1200, 5000);
            QTemporaryDir dir;
            const ProgramFolderScope program(dir.path() + "/program/");
            WriteFile(GetEmulatorsIniFile(),
                      "[" + ArcadeSystemKey(path.system).toUtf8() + "]\r\nemu_FileName=" + dir.path().toUtf8() + "/bin/emulator.sh\r\n");
            const StandInEmulator emulator(dir.path(), "emulator", answer);
            MessageBoxAnswers boxes;
            path.first(emulator);
            if (answer == VersionAnswer::Held && !path.opensBeforeTheLateAnswer) {
                emulator.Release();
                EXPECT_TRUE(ChildProcessChecks::WaitFor([&emulator] { return !EmulatorAnswerIsLate(emulator.Launcher); }));
            } else if (answer == VersionAnswer::Never) {
                EXPECT_TRUE(ChildProcessChecks::WaitFor([&emulator] { return EmulatorGaveNoAnswer(emulator.Launcher); }));
            } else {
                emulator.Mend();
            }
            path.next(emulator, answer);
        }
    }
}

// A path typed or pasted into an emulator's edit of the setup names a new file, whatever its date:
// nothing of the file the edit named before (its version, build, date) is shown, kept in the window,
// stored by Ok or left in the registry. The new file is asked once its edit is left, shown as not
// known until it gives a version, and that version is what Ok stores. "Select" shows nothing of the
// old file while it asks the new one.
TEST(VersionsNotGiven, APathTypedInTheSetupIsANewFile)
{
    struct Way {
        const char *what;
        int entry;
        bool sameDate;   // the new file has the date of the one the entry named before
        enum { Typed, Pasted, Selected } how;
    };
    const Way ways[] = {
        {"typed into MAME's edit, a file of the old one's date", ArcadeSystemMame, true, Way::Typed},
        {"typed into MAME's edit, a file of another date", ArcadeSystemMame, false, Way::Typed},
        {"pasted into AlterMAME 1's edit", AlterMameEntry1, false, Way::Pasted},
        {"typed into AlterMAME 2's edit, a file of the old one's date", AlterMameEntry2, true, Way::Typed},
        {"typed into Supermodel's edit, a file of the old one's date", ArcadeSystemSupermodel, true, Way::Typed},
        {"chosen for MAME with Select, a file of the old one's date", ArcadeSystemMame, true, Way::Selected},
    };
    const QDateTime oldDate(QDate(2024, 3, 1), QTime(12, 0));
    std::list<QTemporaryDir> dirs;   // kept until every question asked in them has ended
    QStringList silent;
    for (const VersionAnswer answer :
         {VersionAnswer::Held, VersionAnswer::Never, VersionAnswer::FailsAtOnce, VersionAnswer::NoVersionLine}) {
        for (const Way &way : ways) {
            SCOPED_TRACE(std::string(way.what) + ", " + VersionAnswerName(answer));
            const AskTimeLimitScope limits = AskTimeLimitsFor(answer, 1000, 3500);
            const QString dir = dirs.emplace_back().path();
            const ProgramFolderScope program(dir + "/program/");
            const bool mame = way.entry >= AlterMameEntry1 || way.entry == ArcadeSystemMame;
            // The file the entry named before, its version known and stored; DICE stays as it is.
            const QString old = dir + "/old/emulator.sh";
            WriteExecutable(old, "#!/bin/sh\n");
            SetModified(old, oldDate);
            const QString oldVersion = (mame ? "MAME v0.250 " : "Supermodel: A Sega Model 3 Arcade Emulator v0.2a ") + DateText(old);
            const QStringList keys = EntryKeys(way.entry);
            QByteArray ini = "[" + keys[0].toUtf8() + "]\r\n" + keys[1].toUtf8() + "=" + old.toUtf8() + "\r\n" + keys[2].toUtf8()
                + "=" + oldVersion.toUtf8() + "\r\n" + keys[3].toUtf8() + "=" + QByteArray::number(FileDosDateTime(old)) + "\r\n";
            if (!keys[4].isEmpty())
                ini += keys[4].toUtf8() + "=0.250\r\n";
            WriteFile(GetEmulatorsIniFile(), ini + "[DICE]\r\nemu_FileName=" + old.toUtf8() + "\r\n");
            const StandInEmulator emulator(dir, "emulator", answer);
            SetModified(emulator.Launcher, way.sameDate ? oldDate : oldDate.addDays(10));
            if (answer == VersionAnswer::Never)
                silent << emulator.Launcher;

            ArcadeEmulatorRegistry registry;
            LoadEmulatorsIni(registry, GetEmulatorsIniFile());
            SetupWindow setup(registry);
            TFormArcadeEmulatorsSetup &w = *setup.window;
            MessageBoxAnswers boxes;
            if (way.entry == ArcadeSystemSupermodel)
                w.SystemSelector->setCurrentRow(1);
            QLineEdit *edit = way.entry == AlterMameEntry1 ? w.AlterMAME1_exec
                            : way.entry == AlterMameEntry2 ? w.AlterMAME2_exec
                                                           : w.Arcade_exec;
            QLineEdit *shown = way.entry == AlterMameEntry1 ? w.AlterMAME1_versioninfo
                             : way.entry == AlterMameEntry2 ? w.AlterMAME2_versioninfo
                                                            : w.Arcade_versioninfo;
            ASSERT_EQ(shown->text(), oldVersion);
            const auto nothingOfTheOldFile = [&w, &way, &shown](const char *when) {
                ArcadeEmulatorsCopy copy = w.Copy();
                const ArcadeEmulatorsCopy::Entry e = copy.EntryOf(way.entry);
                EXPECT_EQ(shown->text(), "") << when;
                EXPECT_EQ(e.version, "") << when;
                EXPECT_EQ(e.build ? *e.build : QString(), "") << when;
                EXPECT_EQ(e.date, -1) << when;
            };
            if (way.how == Way::Selected) {
                // Sampled at the first events the window runs: those of the question's wait.
                bool sampled = false;
                QString whileAsked;
                QTimer::singleShot(0, &w, [&] {
                    sampled = true;
                    whileAsked = shown->text();
                });
                w.SelectExecutable(emulator.Launcher);
                if (answer == VersionAnswer::Held || answer == VersionAnswer::Never) {
                    EXPECT_TRUE(sampled) << "the window did not wait for the question with its events running";
                    EXPECT_EQ(whileAsked, "") << "the old file's version beside the new name";
                }
            } else {
                edit->selectAll();
                if (way.how == Way::Pasted) {
                    QGuiApplication::clipboard()->setText(emulator.Launcher);
                    QTest::keySequence(edit, QKeySequence::Paste);
                } else {
                    QTest::keyClicks(edit, emulator.Launcher);
                }
                ASSERT_EQ(edit->text(), emulator.Launcher);
                nothingOfTheOldFile("typed");
                EXPECT_EQ(shown->placeholderText(), "Not known yet");
                QTest::keyClick(edit, Qt::Key_Return);   // the edit is left: the new file is asked
            }
            nothingOfTheOldFile("asked");
            if (answer == VersionAnswer::Held)
                emulator.Release();

            const QString version = (mame ? "MAME v0.251 " : "Supermodel: A Sega Model 3 Arcade Emulator v0.3a-WIP ")
                + DateText(emulator.Launcher);
            if (answer == VersionAnswer::Held) {
                ArcadeEmulatorsCopy copy;
                EXPECT_TRUE(ChildProcessChecks::WaitFor([&] {
                    copy = w.Copy();
                    return copy.EntryOf(way.entry).version == version;
                })) << copy.EntryOf(way.entry).version.toStdString();
                EXPECT_EQ(shown->text(), version) << "shown as it comes";
            }
            w.ButtonOkClick();
            EXPECT_EQ(w.SetupResult(), 0);
            QStringList stored{keys[1] + "=" + emulator.Launcher};
            if (answer == VersionAnswer::Held) {
                stored << keys[2] + "=" + version << keys[3] + "=" + QString::number(FileDosDateTime(emulator.Launcher));
                if (!keys[4].isEmpty())
                    stored << keys[4] + "=0.251";
            }
            EXPECT_EQ(IniFile(GetEmulatorsIniFile()).ReadSectionValues(keys[0]), stored);
            ArcadeEmulatorsCopy kept = ArcadeEmulatorsCopy::From(registry);
            const ArcadeEmulatorsCopy::Entry e = kept.EntryOf(way.entry);
            EXPECT_EQ(e.file, emulator.Launcher);
            EXPECT_EQ(e.version, answer == VersionAnswer::Held ? version : "") << "the registry's";
            EXPECT_EQ(e.build ? *e.build : QString(), answer == VersionAnswer::Held && mame ? "0.251" : "") << "the registry's";
            EXPECT_EQ(e.date, answer == VersionAnswer::Held ? FileDosDateTime(emulator.Launcher) : -1) << "the registry's";
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        }
    }
    for (const QString &launcher : std::as_const(silent))
        EXPECT_TRUE(ChildProcessChecks::WaitFor([&launcher] { return EmulatorGaveNoAnswer(launcher); }));
}
