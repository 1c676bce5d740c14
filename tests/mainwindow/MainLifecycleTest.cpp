#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/MameIniPath.h"
#include "core/FirstRun.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "mainwindow/Startup.h"
#include "mainwindow/uMain.h"
#include "catalogue/GamesListCreation.h"
#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/ProcessRunner.h"
#include "core/RefusedLinkWrites.h"
#include "ui/arcade/uArcadeEmulatorsSetup.h"
#include "ui/setupguide/uCleanInstallGuide.h"
#include "ui/common/uMessageBox.h"
#include "core/uCommonCustom.h"
#include "platform/SingleInstanceLock.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <xcb/xcb.h>

#include "common/ChildProcessChecks.h"
#include "common/StandInEmulators.h"
#include "common/MessageBoxAnswers.h"
#include "common/RealInput.h"
#include "common/StartedProgram.h"
#include "common/TestFiles.h"
#include "common/XvfbRun.h"

namespace {

// Every file under the folder with its bytes.
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

QString ArcadeList(int system, int kind) { return GamesListFolder(0, system) + GetEmulatorListFileName(system, kind); }
QString SoftwareList(int system, const char *name) { return GamesListFolder(1, system) + QString::fromLatin1(name); }

}   // namespace

TEST(MainLifecycle, FirstRunTest)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
        bool firstRun;
    };
    const QList<Case> cases = {
        {"empty program folder", [] {}, true},
        {"MAME list complete",
         [] {
             WriteFile(ArcadeList(1, ListKindGames), "x");
             WriteFile(ArcadeList(1, ListKindRoms), "x");
             WriteFile(ArcadeList(1, ListKindStatus), "x");
         },
         false},
        {"MAME list with an empty status file",
         [] {
             WriteFile(ArcadeList(1, ListKindGames), "x");
             WriteFile(ArcadeList(1, ListKindRoms), "x");
             WriteFile(ArcadeList(1, ListKindStatus), "");
         },
         true},
        {"Daphne list needs no ROM file",
         [] {
             WriteFile(ArcadeList(3, ListKindGames), "x");
             WriteFile(ArcadeList(3, ListKindStatus), "x");
         },
         false},
        {"Supermodel list without its ROM file",
         [] {
             WriteFile(ArcadeList(2, ListKindGames), "x");
             WriteFile(ArcadeList(2, ListKindStatus), "x");
         },
         true},
        {"software lists without a ROM file",
         [] {
             WriteFile(SoftwareList(1, "nes.zv"), "x");
             WriteFile(SoftwareList(1, "nes.zvstatus"), "x");
         },
         true},
        {"MAME software lists complete",
         [] {
             WriteFile(SoftwareList(1, "nes.zv"), "");
             WriteFile(SoftwareList(1, "a2600.zvrom"), "");
             WriteFile(SoftwareList(1, "nes.zvstatus"), "");
         },
         false},
        {"HBMAME software lists complete",
         [] {
             WriteFile(SoftwareList(5, "a.zv"), "x");
             WriteFile(SoftwareList(5, "a.zvrom"), "x");
             WriteFile(SoftwareList(5, "a.zvstatus"), "x");
         },
         false},
        {"one empty console list", [] { WriteFile(GamesListFolder(2, 0) + SystemGamesListFile(12), ""); }, false},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
        c.prepare();
        EXPECT_EQ(IsFirstRun(), c.firstRun) << c.name;
    }
}

// A MAME named by a launcher script that does not answer (one that sleeps past the limits, one that
// starts a game whatever it is asked and waits for it) holds a start for one time limit at most:
// the main window is made and activated with the script asked once, by the start's question ahead,
// and what the script started was ended. Its build stays unknown, and nothing of it is stored.
TEST(MainLifecycle, AStartWithASilentMameScriptAsksItOnce)
{
    using namespace ChildProcessChecks;
    const struct {
        const char *what;
        QByteArray body;
    } cases[] = {
        {"sleeps past the limit", "sleep 600 &\necho $! > \"$D/game.pid\"\nsleep 600\n"},
        {"never answers", "sleep 600 &\necho $! > \"$D/game.pid\"\nwait\n"},
    };
    const AskTimeLimitScope limits(1500, 4000);
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        ProgramFolderScope scope(root);
        SetLinuxMameConfigFolders({root + "home/.mame/", root + "etc/mame/"});
        const QString script = root + "bin/mame.sh";
        WriteFile(script, "#!/bin/sh\nD='" + dir.path().toUtf8() + "'\necho \"$*\" >> \"$D/runs\"\n" + c.body);
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        WriteFile(root + "bin/mame.ini", "rompath                   roms\n");   // where MAME's defaults find it
        WriteFile(GamesListFolder(2, 0) + SystemGamesListFile(12), "");   // a later start
        // A date other than the script's: the start reads the emulator's version again.
        WriteFile(GetEmulatorsIniFile(), "[MAME]\r\nemu_FileName=" + script.toUtf8() + "\r\nemu_DateTime=1\r\n");
        ForgetMameIniFolders();
        AskMameIniFoldersAhead(script);   // as the program's start does
        {
            MessageBoxAnswers answers;
            TFormMain main;
            main.FormShow();
            main.FormActivate();
            EXPECT_TRUE(main.State.Registry.MameBuild.isEmpty()) << c.what;
            // Only its silence may be told, once the late-answer limit has passed (a busy machine's
            // start may take that long).
            QStringList told = answers.texts;
            told.removeIf([](const QString &text) { return text.contains("gave no answer to"); });
            EXPECT_TRUE(told.isEmpty()) << c.what << ": " << answers.texts.join(" | ").toStdString();
        }
        EXPECT_EQ(ReadFile(root + "runs"), "-showconfig\n") << c.what;
        EXPECT_EQ(ReadFile(GetEmulatorsIniFile()), "[MAME]\r\nemu_FileName=" + script.toUtf8() + "\r\nemu_DateTime=1\r\n")
            << c.what << ": nothing of an unanswered question is stored";
        const qint64 game = PidIn(root + "game.pid");
        ASSERT_GT(game, 0) << c.what;
        EXPECT_TRUE(WaitFor([game] { return !Alive(game); })) << c.what << ": the game the script started was ended";
        SetLinuxMameConfigFolders({});
        ForgetMameIniFolders();
    }
}

// As root, a MAME script of another user's in a folder anyone may write to is not started by the
// start's questions (MAME's folders, asked ahead before the window listens; its version, asked
// after; its option file, made by it where there is none). One box says why, with the reason alone:
// the start's box of the option file that could not be made where there is none, else, once the
// start is over, one that names the script and what the program does without its answer.
TEST(MainLifecycle, AStartTellsOnceWhyItDidNotAskAnotherUsersMameScript)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files";
    const struct {
        const char *what;
        bool optionFile;   // MAME's option file is there (in $HOME/.mame)
    } cases[] = {{"an option file of MAME's there", true}, {"no option file of MAME's", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        ProgramFolderScope scope(root);
        SetLinuxMameConfigFolders({root + "home/.mame/", root + "etc/mame/"});
        const auto noFolders = qScopeGuard([] {
            SetLinuxMameConfigFolders({});
            ForgetMameIniFolders();
        });
        const QString script = root + "shared/mame.sh";
        WriteFile(script, "#!/bin/sh\necho \"$*\" >> '" + root.toUtf8() + "runs'\n");
        ASSERT_EQ(::chmod(QFile::encodeName(script).constData(), 0755), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(script).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(root + "shared").constData(), 0777), 0);
        if (c.optionFile)
            WriteFile(root + "home/.mame/mame.ini", "rompath                   roms\n");
        WriteFile(GamesListFolder(2, 0) + SystemGamesListFile(12), "");   // a later start
        // A date other than the script's: the start asks the emulator's version again too.
        WriteFile(GetEmulatorsIniFile(), "[MAME]\r\nemu_FileName=" + script.toUtf8() + "\r\nemu_DateTime=1\r\n");
        ForgetMameIniFolders();
        AskMameIniFoldersAhead(script);   // as the program's start does
        MessageBoxAnswers answers;
        {
            TFormMain main;
            main.FormShow();
            main.FormActivate();
            QTest::qWait(1500);
        }
        const QString reason = "Cannot run \"" + script + "\". It is another user's file in a folder that others may write to, so "
                               "the program does not use it.";
        ASSERT_EQ(answers.texts.size(), 1) << answers.texts.join("\n--\n").toStdString();
        EXPECT_EQ(answers.texts[0], c.optionFile ? "    " + script + " was not started to answer \"mame.sh -showconfig\": MAME's "
                                                       "option folders and the options it knows stay unknown.\n" + reason
                                                 : "    MAME\nFile: " + script + "\nInitialization file is missing and failed "
                                                       "to be created.\n" + reason);
        EXPECT_FALSE(QFile::exists(root + "runs")) << "their script ran: " << ReadFile(root + "runs").constData();
    }
}

// A MAME named by a launcher script that answers only after the limit (a busy machine, the first
// start after a boot) holds the start no longer, yet is heard: once its answers come the window
// reads MAME's folders and its version again, emulators.ini holds the right version and build, and
// no word of an emulator that gave no answer is said. The script answers at the test's word: as
// soon as the start's question is past its limit (its answer may come while the start runs), or
// once the start is over.
TEST(MainLifecycle, AStartWithASlowMameScriptStoresItsVersionOnceItAnswers)
{
    using namespace ChildProcessChecks;
    const AskTimeLimitScope limits(1500, 60000);
    for (const char *after : {"the question is late", "the start is over"}) {
        const bool whenLate = QByteArray(after) == "the question is late";
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        ProgramFolderScope scope(root);
        SetLinuxMameConfigFolders({root + "home/.mame/", root + "etc/mame/"});
        const QString script = root + "bin/mame.sh";
        const QString release = root + "release";
        WriteFile(script, "#!/bin/sh\nwhile [ ! -e '" + release.toUtf8() + "' ]; do sleep 0.05; done\ncase \"$1\" in\n"
                          "  -showconfig) printf 'inipath   %s\\n' '" + root.toUtf8() + "ini';;\n"
                          "  -help) echo 'MAME v0.251 (mame0251)';;\nesac\n");
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        WriteFile(root + "bin/mame.ini", "rompath                   defaults\n");   // where MAME's defaults find it
        WriteFile(root + "ini/mame.ini", "rompath                   " + root.toUtf8() + "answered\n");   // where MAME says
        WriteFile(GamesListFolder(2, 0) + SystemGamesListFile(12), "");   // a later start
        WriteFile(GetEmulatorsIniFile(), "[MAME]\r\nemu_FileName=" + script.toUtf8() + "\r\nemu_DateTime=1\r\n");
        ForgetMameIniFolders();
        AskMameIniFoldersAhead(script);   // as the program's start does
        QTimer late;
        QObject::connect(&late, &QTimer::timeout, [&] {
            if (whenLate && EmulatorAnswerIsLate(script)) {
                late.stop();
                WriteFile(release);
            }
        });
        late.start(20);
        MessageBoxAnswers answers;
        TFormMain main;
        main.FormShow();
        main.FormActivate();
        if (!whenLate) {
            EXPECT_NE(main.State.Registry.RomFolderList[1], QStringList{root + "answered"}) << after << ": not answered in time";
            WriteFile(release);
        }
        ASSERT_TRUE(WaitFor([] { return ReadFile(GetEmulatorsIniFile()).contains("emu_Build=0.251"); })) << after << ": "
            << ReadFile(GetEmulatorsIniFile()).constData();
        const QByteArray ini = ReadFile(GetEmulatorsIniFile());
        EXPECT_TRUE(ini.contains("emu_VersionInfo=MAME v0.251")) << after << ": " << ini.constData();
        EXPECT_EQ(main.State.Registry.MameBuild, "0.251") << after;
        EXPECT_TRUE(WaitFor([&main, &root] { return main.State.Registry.RomFolderList[1] == QStringList{root + "answered"}; }))
            << after << ": MAME's folders read again: " << main.State.Registry.RomFolderList[1].join(';').toStdString();
        EXPECT_TRUE(answers.texts.isEmpty()) << after << ": " << answers.texts.join(" | ").toStdString();
        SetLinuxMameConfigFolders({});
        ForgetMameIniFolders();
    }
}

// What an older copy stored of a version the emulator did not give (a MAME's text without its
// build, the "Unknown" of a Supermodel whose answer was cut) is asked again at the start, though the
// executable's date is the one stored, without holding the start for it, and is corrected once
// the answer comes; a launcher whose emulator failed to run before and has been mended since (the
// launcher itself untouched) too, and an executable stored alone (no version, no date), as a
// setup's Ok leaves one that did not answer. A held version answer comes once the start is over,
// at the test's word; the start's limit is far beyond what a start takes, so a start that waited
// for the answer is told by the time it took.
TEST(MainLifecycle, AStartAsksAgainForAVersionAnOlderCopyStoredWithoutItsAnswer)
{
    const QByteArray held = "while [ ! -e \"$(dirname \"$0\")/release\" ]; do sleep 0.05; done; ";
    const struct {
        const char *what;
        int system;
        const char *stored;   // the keys an older copy wrote beside emu_FileName (and emu_DateTime, where any)
        QByteArray answer;    // the emulator's answer to its version question
        const char *corrected;
    } cases[] = {
        {"a MAME without its build", ArcadeSystemMame, "emu_VersionInfo=MAME (Dec 17 2026)\r\nemu_Build=\r\n",
         "-help) " + held + "echo 'MAME v0.251 (mame0251)';;", "emu_Build=0.251"},
        {"a Supermodel stored as Unknown", ArcadeSystemSupermodel, "emu_VersionInfo=Unknown\r\n",
         "-h) " + held + "echo 'Supermodel: A Sega Model 3 Arcade Emulator (Version 0.3a-WIP)';;",
         "emu_VersionInfo=Supermodel: A Sega Model 3 Arcade Emulator v0.3a-WIP ("},
        {"a mended MAME whose run failed before", ArcadeSystemMame, "emu_VersionInfo=MAME (Dec 17 2026)\r\nemu_Build=\r\n",
         "-help) echo 'MAME v0.251 (mame0251)';;", "emu_Build=0.251"},
        {"a MAME stored alone", ArcadeSystemMame, "", "-help) " + held + "echo 'MAME v0.251 (mame0251)';;", "emu_Build=0.251"},
    };
    const AskTimeLimitScope limits(60000, 120000);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        ProgramFolderScope scope(root);
        SetLinuxMameConfigFolders({root + "home/.mame/", root + "etc/mame/"});
        // The launcher runs its emulator, which answers MAME's folders at once.
        const QString launcher = root + "bin/emulator.sh";
        WriteExecutable(launcher, "#!/bin/sh\nexec '" + root.toUtf8() + "emulator/emulator' \"$@\"\n");
        WriteExecutable(root + "emulator/emulator", "#!/bin/sh\ncase \"$1\" in\n  -showconfig) printf 'inipath   %s\\n' '"
                                                        + root.toUtf8() + "ini';;\n  " + c.answer + "\nesac\n");
        WriteFile(root + "ini/mame.ini", "rompath                   roms\n");
        WriteFile(GamesListFolder(2, 0) + SystemGamesListFile(12), "");   // a later start
        const QByteArray key = ArcadeSystemKey(c.system).toUtf8();
        const QByteArray stored(c.stored);
        WriteFile(GetEmulatorsIniFile(), "[" + key + "]\r\nemu_FileName=" + launcher.toUtf8() + "\r\n" + stored
                                              + (stored.isEmpty() ? QByteArray()
                                                                  : "emu_DateTime=" + QByteArray::number(FileDosDateTime(launcher)) + "\r\n"));
        ForgetMameIniFolders();
        AskMameIniFoldersAhead(launcher);   // as the program's start does
        MessageBoxAnswers answers;
        TFormMain main;
        QElapsedTimer started;
        started.start();
        main.FormShow();
        main.FormActivate();
        if (c.answer.contains(held)) {
            EXPECT_LT(started.elapsed(), EmulatorAskTimeLimit()) << "the start waits for no version";
            WriteFile(root + "emulator/release");
        }
        ASSERT_TRUE(ChildProcessChecks::WaitFor([&c] { return ReadFile(GetEmulatorsIniFile()).contains(c.corrected); }, 60000))
            << ReadFile(GetEmulatorsIniFile()).constData();
        const IniFile ini(GetEmulatorsIniFile());
        EXPECT_EQ(ini.ReadInteger(ArcadeSystemKey(c.system), "emu_DateTime", -1), FileDosDateTime(launcher));
        if (c.system == ArcadeSystemMame) {
            EXPECT_EQ(ini.ReadString("MAME", "emu_VersionInfo", ""),
                      "MAME v0.251 " + FormatEmulatorDateText(FileDosDateTime(launcher)));
            EXPECT_EQ(main.State.Registry.MameBuild, "0.251");
        }
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(" | ").toStdString();
        SetLinuxMameConfigFolders({});
        ForgetMameIniFolders();
    }
}

// The emulators setup's Ok with a MAME that answers its version question only after the limit
// stores its executable alone; the main window stores its version, build and date when the answer
// comes. One that never answers leaves them unstored, and the user is told once.
TEST(MainLifecycle, ASetupsOkStoresTheVersionOfAMameThatAnswersLateWhenItComes)
{
    for (const VersionAnswer answer : {VersionAnswer::Held, VersionAnswer::Never}) {
        SCOPED_TRACE(VersionAnswerName(answer));
        const AskTimeLimitScope limits = AskTimeLimitsFor(answer, 1500, 6000);
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        ProgramFolderScope scope(root);
        SetLinuxMameConfigFolders({root + "home/.mame/", root + "etc/mame/"});
        WriteFile(root + "home/.mame/mame.ini", "rompath                   roms\n");
        const StandInEmulator mame(dir.path(), "mame", answer);
        const QString before = root + "old/mame.sh";
        WriteExecutable(before, "#!/bin/sh\n[ \"$1\" = -help ] && echo 'MAME v0.250 (mame0250)'\n");
        WriteFile(GamesListFolder(2, 0) + SystemGamesListFile(12), "");   // a later start
        WriteFile(GetEmulatorsIniFile(), "[MAME]\r\nemu_FileName=" + before.toUtf8() + "\r\nemu_VersionInfo=MAME v0.250\r\n"
                                         "emu_DateTime=" + QByteArray::number(FileDosDateTime(before)) + "\r\nemu_Build=0.250\r\n");
        ForgetMameIniFolders();
        MessageBoxAnswers answers;
        TFormMain main;
        main.FormShow();
        main.FormActivate();
        QTimer choose;   // the setup window: the new MAME, and Ok
        choose.setInterval(20);
        QObject::connect(&choose, &QTimer::timeout, [&mame] {
            if (auto *setup = qobject_cast<TFormArcadeEmulatorsSetup *>(QApplication::activeModalWidget())) {
                setup->SelectExecutable(mame.Launcher);
                setup->ButtonOk->click();
            }
        });
        choose.start();
        main.RunArcadeEmulatorsSetup();
        choose.stop();
        const QString mameIni = GetEmulatorsIniFile();
        EXPECT_EQ(IniFile(mameIni).ReadSectionValues("MAME"), QStringList{"emu_FileName=" + mame.Launcher});
        EXPECT_EQ(main.State.Registry.MameBuild, "");
        if (answer == VersionAnswer::Held) {
            mame.Release();
            ASSERT_TRUE(ChildProcessChecks::WaitFor([&mameIni] { return ReadFile(mameIni).contains("emu_Build=0.251"); }))
                << ReadFile(mameIni).constData();
            EXPECT_EQ(IniFile(mameIni).ReadSectionValues("MAME"),
                      (QStringList{"emu_FileName=" + mame.Launcher,
                                   "emu_VersionInfo=MAME v0.251 " + FormatEmulatorDateText(FileDosDateTime(mame.Launcher)),
                                   "emu_DateTime=" + QString::number(FileDosDateTime(mame.Launcher)), "emu_Build=0.251"}));
            EXPECT_EQ(main.State.Registry.MameBuild, "0.251");
            EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(" | ").toStdString();
        } else {
            EXPECT_TRUE(ChildProcessChecks::WaitFor([&answers] { return !answers.texts.filter("gave no answer").isEmpty(); }));
            EXPECT_EQ(IniFile(mameIni).ReadSectionValues("MAME"), QStringList{"emu_FileName=" + mame.Launcher});
            EXPECT_EQ(answers.texts.filter("gave no answer").size(), 1);
        }
        SetLinuxMameConfigFolders({});
        ForgetMameIniFolders();
    }
}

// A first start as a new user makes it, with emulators.ini naming a MAME launcher script that never
// answers: the guide with only the arcade options ticked, Continue, the setup window's Ok. The
// questions end at their limit, the machine list's run once it has written nothing for the idle
// limit, every process the script started with it; the start goes on with the message that says
// so, makes no list and leaves nothing running.
TEST(MainLifecycle, AFirstStartWithAMameScriptThatNeverAnswersEnds)
{
    using namespace ChildProcessChecks;
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    ProgramFolderScope scope(root);
    SetLinuxMameConfigFolders({root + "home/.mame/", root + "etc/mame/"});
    ForgetMameIniFolders();
    const QString script = root + "bin/mame.sh";
    WriteFile(script, "#!/bin/sh\nD='" + dir.path().toUtf8() + "'\necho \"$*\" >> \"$D/runs\"\n"
                      "sleep 600 &\necho $! >> \"$D/sleepers\"\nwait\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WriteFile(GetEmulatorsIniFile(), "[MAME]\r\nemu_FileName=" + script.toUtf8() + "\r\n");
    SetEmulatorAskTimeLimit(1500);
    SetListOutputIdleLimit(2000);
    const auto usualLimits = qScopeGuard([] {
        SetEmulatorAskTimeLimit(0);
        SetListOutputIdleLimit(0);
        SetLinuxMameConfigFolders({});
        ForgetMameIniFolders();
        TFormCleanInstallGuide::Runner() = nullptr;
    });
    TFormCleanInstallGuide::Runner() = [](TFormCleanInstallGuide &guide) {
        for (QCheckBox *box : {guide.Option_SelectConsoleComputerEmulators, guide.Option_SelectConsoleComputerGamesFolders,
                               guide.Option_CreateConsoleComputerGamesList})
            box->setChecked(false);
        guide.Option_SelectArcadeEmulators->setChecked(true);
        guide.Option_CreateArcadeGamesList->setChecked(true);
        return GuideResultContinue;
    };
    MessageBoxAnswers answers;
    QTimer okay;   // the setup window's Ok, and the scan mode's
    okay.setInterval(20);
    QObject::connect(&okay, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *setup = qobject_cast<TFormArcadeEmulatorsSetup *>(modal))
            setup->ButtonOk->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && !qobject_cast<TFormMessageBox *>(modal))
            dialog->accept();
    });
    okay.start();
    {
        TFormMain main;
        main.FormShow();
        main.FormActivate();
        EXPECT_FALSE(ArcadeGamesListExists(ArcadeSystemMame));
        main.FormCloseQuery();
    }
    EXPECT_TRUE(ReadFile(root + "runs").contains("-listxml\n")) << ReadFile(root + "runs").toStdString();
    const QString told = answers.texts.filter("wrote nothing").join(" | ");
    EXPECT_TRUE(told.contains("MAME (" + script + ") wrote nothing to \"mame_listxml.xml\" (its -listxml output) for 2 "
                              "seconds and was ended: it gave no list."))
        << answers.texts.join(" | ").toStdString();
    EXPECT_EQ(answers.texts.filter("wrote nothing").size(), 1);
    EXPECT_EQ(QDir(GamesListFolder(0, ArcadeSystemMame)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    const QList<QByteArray> sleepers = ReadFile(root + "sleepers").split('\n');
    EXPECT_GE(sleepers.size(), 2);
    for (const QByteArray &pid : sleepers)
        EXPECT_TRUE(pid.isEmpty() || WaitFor([pid] { return !Alive(pid.toLongLong()); })) << "left running: " << pid.constData();
    EXPECT_EQ(RunningChildProcessCount(), 0);
}

// Closing the main window while Create Arcade Games List runs (the emulator half through its
// machine list, then silent) ends the creation's runs whole at once, long before the idle limit,
// keeps the old list whole and closes the window: the close is held only while the creation ends.
TEST(MainLifecycle, ClosingTheWindowDuringACreationEndsItAndCloses)
{
    using namespace ChildProcessChecks;
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    ProgramFolderScope scope(root);
    const QString script = root + "bin/mame.sh";
    WriteFile(script, "#!/bin/sh\nD='" + dir.path().toUtf8() + "'\n"
                      "if [ \"$1\" = -listxml ]; then echo '<?xml version=\"1.0\"?>'; echo '<mame build=\"0.251\">';\n"
                      "  echo '\t<machine name=\"a\" sourcefile=\"a.cpp\">'; echo $$ > \"$D/listxml\"; fi\n"
                      "sleep 600 &\necho $! >> \"$D/sleepers\"\nwait\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QStringList listFiles{GetEmulatorListFileName(ArcadeSystemMame, ListKindGames),
                                GetEmulatorListFileName(ArcadeSystemMame, ListKindRoms),
                                GetEmulatorListFileName(ArcadeSystemMame, ListKindStatus)};
    for (const QString &name : listFiles)
        WriteFile(GamesListFolder(0, ArcadeSystemMame) + name, "old " + name.toUtf8() + "\r\n");
    const QMap<QString, QByteArray> before = Snapshot(GamesListFolder(0, ArcadeSystemMame));
    SetEmulatorAskTimeLimit(1500);
    SetListOutputIdleLimit(600000);   // far beyond the whole test: only the close may end the run
    const auto usualLimit = qScopeGuard([] {
        SetEmulatorAskTimeLimit(0);
        SetListOutputIdleLimit(0);
    });
    MessageBoxAnswers answers;
    TFormMain main;
    main.StartupInProgress = false;
    main.State.Registry.EmulatorFile[ArcadeSystemMame] = script;
    main.State.Registry.EmulatorVersion[ArcadeSystemMame] = QStringLiteral("MAME v0.251");
    main.State.Registry.EmulatorDate[ArcadeSystemMame] = FileDosDateTime(script);
    main.show();
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (PidIn(root + "listxml") > 0 && main.isVisible()) {
            closer.stop();
            main.close();
        }
    });
    closer.start();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(main.CreateArcadeGamesListFor(ArcadeSystemMame, QString()));
    EXPECT_LT(clock.elapsed(), ListOutputIdleLimit()) << "ended by the close, not by the idle limit";
    EXPECT_TRUE(WaitFor([&main] { return !main.isVisible(); })) << "the window closed";
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(" | ").toStdString();
    EXPECT_EQ(Snapshot(GamesListFolder(0, ArcadeSystemMame)), before) << "the old list is whole, nothing beside it";
    for (const QByteArray &pid : ReadFile(root + "sleepers").split('\n'))
        EXPECT_TRUE(pid.isEmpty() || WaitFor([pid] { return !Alive(pid.toLongLong()); })) << "left running: " << pid.constData();
    EXPECT_EQ(RunningChildProcessCount(), 0);
    EXPECT_FALSE(IsCloseDeferred());
}

TEST(MainLifecycle, CancelledGuideClosesWithoutWriting)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    TFormMain main;
    const auto before = Snapshot(dir.path());
    main.QuitWithoutSaving = true;
    main.FormCloseQuery();
    EXPECT_EQ(Snapshot(dir.path()), before);
    EXPECT_FALSE(QFile::exists(GetMainIniFile()));
}

// Read-only settings files are left as they are, and the close says so once, before the window
// goes: each file, why, and that the changes of the session are not kept. The video preview's
// file, written only when the session changed it, is named only then.
TEST(MainLifecycle, CloseSavesSettingsButNotReadOnlyFiles)
{
    for (const bool videoChanged : {false, true}) {
        SCOPED_TRACE(videoChanged ? "the video preview changed" : "the video preview as read");
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
        const QByteArray mainIni = "[Configuration]\r\nWindowState=Normal\r\n; kept as it is\r\n";
        const QByteArray extras = "[GameDocuments]\r\nLayoutIndex=7\r\n";
        const QByteArray video = "[Options]\r\nVideoAutoPlay=0\r\n";
        WriteFile(GetMainIniFile(), mainIni);
        WriteFile(GetExtrasIniFile(), extras);
        WriteFile(GetVideoPreviewIniFile(false), video);
        for (const QString &file : {GetMainIniFile(), GetExtrasIniFile(), GetVideoPreviewIniFile(false)})
            QFile::setPermissions(file, QFileDevice::ReadOwner);
        ASSERT_TRUE(IniFile::IsReadOnly(GetMainIniFile())) << "no owner write bit is read-only, for root too";
        MessageBoxAnswers answers;
        {
            TFormMain main;
            main.State.Display.VideoPreview.VideoAutoPlay = videoChanged;
            main.FormCloseQuery();
        }
        QFile a(GetMainIniFile()), b(GetExtrasIniFile());
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), mainIni);
        EXPECT_EQ(b.readAll(), extras);
        EXPECT_EQ(ReadFile(GetVideoPreviewIniFile(false)), video);
        EXPECT_TRUE(QFile::exists(GetGamesFiltersIniFile())) << "the writable files are saved";
        ASSERT_EQ(answers.texts.size(), 1) << answers.texts.join("\n---\n").toStdString();
        QString box = answers.texts[0];
        box.remove('\r');
        QStringList named{GetMainIniFile(), GetExtrasIniFile()};
        if (videoChanged)
            named << GetVideoPreviewIniFile(false);
        for (const QString &file : named) {
            const qsizetype at = box.indexOf(QDir::toNativeSeparators(file) + "\n");
            ASSERT_GE(at, 0) << file.toStdString() << " not named:\n" << box.toStdString();
            EXPECT_EQ(box.mid(at).section('\n', 1, 1).trimmed(), "The file is read-only. The file keeps its earlier contents.")
                << box.toStdString();
        }
        EXPECT_EQ(box.contains(QDir::toNativeSeparators(GetVideoPreviewIniFile(false))), videoChanged) << box.toStdString();
        EXPECT_TRUE(box.contains("The changes made since the program started are not saved.")) << box.toStdString();
    }
}

TEST(MainLifecycle, CloseWritesTheMainIniAndDropsAnEmptyColumnsProfile)
{
    for (const QByteArray &profile : {QByteArray(), QByteArray("[Columns]\r\nTitle=300\r\n")}) {
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
        WriteFile(GetColumnsProfileFile(0), profile);
        {
            TFormMain main;
            main.State.Settings.Main.ScreenWidth = 1234;
            main.FormCloseQuery();
        }
        EXPECT_EQ(IniFile(GetMainIniFile()).ReadInteger(QStringLiteral("Configuration"), QStringLiteral("ScreenWidth"), 0), 1234);
        EXPECT_EQ(QFile::exists(GetColumnsProfileFile(0)), !profile.isEmpty()) << profile.constData();
        EXPECT_TRUE(QFile::exists(GetExtrasIniFile()));
    }
}

TEST(MainLifecycle, CreationBuildsTheMainMenuOnce)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    TFormMain main;
    ASSERT_NE(main.MainMenu, nullptr);
    const auto menus = main.MainMenu->actions().size();
    EXPECT_EQ(menus, 6);   // Arcade, Console/Computer, Options, View, Images, Help
    main.LoadGamesList();
    EXPECT_EQ(main.MainMenu->actions().size(), menus) << "loading the lists leaves the menu alone";
    EXPECT_TRUE(main.StartupInProgress);
}

TEST(MainLifecycle, WindowPlaceIsKeptAcrossStarts)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    {
        TFormMain main;
        main.StartupInProgress = false;   // shown without the start-up work
        main.show();
        main.setGeometry(30, 40, 700, 450);
        main.FormCloseQuery();
        main.hide();
    }
    // The client area's place is saved, whatever frame the desktop draws around it, so a start
    // and a close never move the window by the frame's height.
    const IniFile ini(GetMainIniFile());
    const QString section = QStringLiteral("Configuration");
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("WindowState"), QString()), QStringLiteral("Normal"));
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("ScreenLeft"), 0), 30);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("ScreenTop"), 0), 40);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("ScreenWidth"), 0), 700);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("ScreenHeight"), 0), 450);

    TFormMain again;
    LoadMainSettings(again.State.Settings, QSize(800, 600), false, false);
    again.ApplySavedWindowGeometry();
    again.show();
    EXPECT_EQ(again.geometry(), QRect(30, 40, 700, 450)) << "no drift after a start";
    again.FormCloseQuery();
    again.hide();
    EXPECT_EQ(IniFile(GetMainIniFile()).ReadInteger(section, QStringLiteral("ScreenTop"), 0), 40) << "nor after a close";
    again.State.Settings.Main.ScreenLeft = 9000;   // that screen is gone
    again.ApplySavedWindowGeometry();
    EXPECT_LT(again.x(), 800) << "a place off every screen is centred";
}

TEST(MainLifecycle, ClosingTheWindowKeepsItsPlaceAndState)
{
    // Arcade > Exit closes the widget; the title bar's X and Alt+F4 reach its native window as a
    // close event from the desktop.
    struct Case {
        const char *name;
        bool fromDesktop;
        bool maximize;
    } cases[] = {
        {"Exit, moved and resized", false, false},
        {"title bar, moved and resized", true, false},
        {"title bar, maximised", true, true},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
        {
            TFormMain main;
            main.StartupInProgress = false;
            main.show();
            main.setGeometry(60, 70, 720, 460);
            if (c.maximize)
                main.setWindowState(Qt::WindowMaximized);
            if (c.fromDesktop) {
                QCloseEvent close;
                QCoreApplication::sendEvent(main.windowHandle(), &close);
                EXPECT_TRUE(close.isAccepted()) << c.name;
            } else {
                EXPECT_TRUE(main.close()) << c.name;
            }
            EXPECT_FALSE(main.isVisible()) << c.name;
        }
        const IniFile ini(GetMainIniFile());
        const QString section = QStringLiteral("Configuration");
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("WindowState"), QString()),
                  c.maximize ? QStringLiteral("Maximized") : QStringLiteral("Normal")) << c.name;
        if (c.maximize)
            continue;   // a maximised window's normal place is not written
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("ScreenLeft"), 0), 60) << c.name;
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("ScreenTop"), 0), 70) << c.name;
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("ScreenWidth"), 0), 720) << c.name;
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("ScreenHeight"), 0), 460) << c.name;
    }
}

TEST(MainLifecycle, WindowComesBackMaximizedAndFitsTheScreenAtFirstStart)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    TFormMain main;
    main.StartupInProgress = false;
    main.show();
    main.showMaximized();
    main.MinimizeWindow();
    main.setWindowState(Qt::WindowMinimized);   // the desktop forgets "maximised" while minimised
    main.RestoreWindow();
    EXPECT_TRUE(main.isMaximized()) << "a run does not bring a maximised window back at normal size";
    main.showNormal();

    // A first start: the default size, kept inside the available screen and centred there.
    const QRect area = main.screen()->availableGeometry();
    main.State.Settings.Main.ScreenLeft = main.State.Settings.Main.ScreenTop = -1;
    main.State.Settings.Main.ScreenWidth = 1130;
    main.State.Settings.Main.ScreenHeight = area.height() + 400;
    main.ApplySavedWindowGeometry();
    EXPECT_TRUE(area.contains(main.frameGeometry())) << "never past the screen's bottom edge: "
        << main.frameGeometry().y() << "+" << main.frameGeometry().height() << " in " << area.y() << "+" << area.height()
        << " minimum " << main.minimumSizeHint().height();
    main.hide();
}

namespace {

constexpr const char *SmallerScreenMarker = "ZV_SMALLER_SCREEN_CHILD";

// A start on a full HD screen after a run on a 4K one: the window kept the 4K place and size,
// which this screen cannot show. It comes back whole inside the screen, its frame included.
void CheckPlaceOfALargerScreenIsBroughtInside()
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    WriteFile(GetMainIniFile(), "[Configuration]\r\nWindowState=Normal\r\nScreenTop=480\r\nScreenLeft=770\r\n"
                                "ScreenWidth=2300\r\nScreenHeight=1200\r\nMainSplitterPos=700\r\n");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(area.width(), 2300);
    TFormMain main;
    LoadMainSettings(main.State.Settings, QGuiApplication::primaryScreen()->size(), false, false);
    main.StartupInProgress = false;   // shown without the start-up work
    main.show();
    ASSERT_TRUE(ChildProcessChecks::WaitFor([&] { return main.frameGeometry() != main.geometry(); })) << "the window was not framed";
    main.ApplySavedWindowGeometry();
    EXPECT_TRUE(ChildProcessChecks::WaitFor([&] { return area.contains(main.frameGeometry()); }))
        << "the frame is at " << main.frameGeometry().x() << "," << main.frameGeometry().y() << " "
        << main.frameGeometry().width() << "x" << main.frameGeometry().height() << " on a screen of " << area.width() << "x"
        << area.height();
    main.hide();
}

}   // namespace

TEST(MainLifecycle, PlaceOfALargerScreenIsBroughtInside)
{
    XvfbOptions options;
    options.Screen = QSize(1920, 1080);
    options.WindowManager = true;
    RunOnPrivateDesktop("MainLifecycle.PlaceOfALargerScreenIsBroughtInside", SmallerScreenMarker, options,
                        CheckPlaceOfALargerScreenIsBroughtInside);
}

// The stand-in for the program in the test below: its main window shown, closed by termination
// signals as the program's is, and a box open over it when the signal comes.
TEST(MainLifecycle, HelperWaitsForASignalWithABoxOpen)
{
    const QString folder = qEnvironmentVariable("ZV_HELPER_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "started only by ATerminationSignalClosesAsTheWindowDoesWithABoxOpen";
    ProgramFolderScope scope(folder + QLatin1Char('/'));
    TFormMain main;
    main.StartupInProgress = false;
    main.show();
    CloseOnTerminationSignals(main);
    bool answered = false;
    QTimer::singleShot(0, &main, [&] {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("A box the signal finds open."));
        // Runs in the box's own loop.
        QTimer::singleShot(0, [&folder] { WriteFile(folder + "/box-open"); });
        ShowMessageBox(QStringLiteral("Zorvane"), QStringLiteral("Signal"), -1, MessageIconInfo, 0, 2);
        answered = true;
    });
    const QDeadlineTimer deadline(60000);
    while ((main.isVisible() || !answered) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
    ::_exit(answered && !main.isVisible() ? 0 : 5);
}

// A hang-up (the terminal the program was started from closed), SIGTERM and SIGINT close the
// program as its window's close does, also while a box is open: the box is answered, the settings
// are written and the program ends by itself.
TEST(MainLifecycle, ATerminationSignalClosesAsTheWindowDoesWithABoxOpen)
{
    for (const int sig : {SIGHUP, SIGTERM, SIGINT}) {
        QTemporaryDir dir;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_HELPER_FOLDER", dir.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=MainLifecycle.HelperWaitsForASignalWithABoxOpen"});
        ASSERT_TRUE(program.waitForStarted());
        const QString boxOpen = dir.filePath("box-open");
        ASSERT_TRUE(ChildProcessChecks::WaitFor([&] { return QFile::exists(boxOpen) || program.state() == QProcess::NotRunning; }, 120000))
            << strsignal(sig);
        ASSERT_TRUE(QFile::exists(boxOpen)) << strsignal(sig) << ": " << program.readAll().constData();
        ::kill(pid_t(program.processId()), sig);
        EXPECT_TRUE(program.waitForFinished(60000)) << strsignal(sig);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << strsignal(sig) << ": ended by the signal";
        EXPECT_EQ(program.exitCode(), 0) << strsignal(sig) << ": " << program.readAll().constData();
        ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
        EXPECT_TRUE(QFileInfo(GetMainIniFile()).isFile()) << strsignal(sig) << ": the settings were written";
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
}

namespace {

// What the user sees of a close, in order: each program box as it is answered ("box <title> over
// the window", or "over nothing" once the window has gone) and the window's going ("window went",
// or "window went under a box" while one is still open). Every box is answered as its Close does,
// once AnswerNow (when set) says so.
class CloseCourse : public QObject {
public:
    explicit CloseCourse(QWidget *main) : main_(main)
    {
        main->installEventFilter(this);
        answer_.setInterval(20);
        QObject::connect(&answer_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || (AnswerNow && !AnswerNow()))
                return;
            Lines << QStringLiteral("box %1 over %2").arg(box->TitleText, main_->isVisible() ? "the window" : "nothing");
            box->done(MessageResultNo);
        });
        answer_.start();
    }
    std::function<bool()> AnswerNow;
    QStringList Lines;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == main_ && event->type() == QEvent::Hide)
            Lines << (QApplication::activeModalWidget() ? QStringLiteral("window went under a box") : QStringLiteral("window went"));
        return false;
    }

private:
    QWidget *main_;
    QTimer answer_;
};

// The program's main window, shown past its start-up in the current program folder, its close
// wired as the program's start wires it.
void ShowProgramWindow(TFormMain &main)
{
    main.StartupInProgress = false;
    main.show();
    EndProgramWithMainWindow(main);
}

// The program's event loop until the window's close ends it; 7 when it never does (the guard is
// far beyond any close, for a close that leaves the program running).
int RunUntilTheProgramEnds()
{
    QTimer::singleShot(90000, [] { QCoreApplication::exit(7); });
    return QApplication::exec();
}

// Another user's folder in a folder others may write to, refused as a file tool's Move refuses it.
QString NoteARefusedFolder(const QString &root)
{
    const QString folder = root + QStringLiteral("roms/puckman");
    QDir().mkpath(folder);
    NoteRefusedLink(folder, RefusedLinkReason(folder, folder), false, folder);
    return folder;
}

}   // namespace

// The stand-in for the program in the test below: a file tool's work holds the program when the
// window is closed, and the notice of what the work left alone comes due as it ends.
TEST(MainLifecycle, HelperClosedDuringWorkWithANoticeDue)
{
    const QString folder = qEnvironmentVariable("ZV_HELPER_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "started only by AClosedWindowWithANoticeDueSavesAndEnds";
    ProgramFolderScope scope(folder + QLatin1Char('/'));
    TFormMain main;
    ShowProgramWindow(main);
    CloseCourse course(&main);
    QTimer::singleShot(0, &main, [&] {
        NoteARefusedFolder(folder + QLatin1Char('/'));
        {
            BusyGuard work;
            main.close();   // the desktop's close while the work runs
        }
        main.TellRefusedLinkWrites();   // its notice's time has come as the work ends
    });
    const int code = RunUntilTheProgramEnds();
    WriteFile(folder + "/course", (course.Lines.join('\n') + QStringLiteral("\nended %1").arg(code)).toUtf8());
    ::_exit(0);
}

// Closed while a file tool worked that left another user's folder alone, the window waits for the
// work, the notice of the folder shows over the window, and once it is answered the settings are
// saved, the window goes and the program ends: never a window gone under a box still open, and
// never a program left running without a window.
TEST(MainLifecycle, AClosedWindowWithANoticeDueSavesAndEnds)
{
    QTemporaryDir dir;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_HELPER_FOLDER", dir.path());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=MainLifecycle.HelperClosedDuringWorkWithANoticeDue"});
    ASSERT_TRUE(program.waitForStarted());
    const bool ended = program.waitForFinished(180000);
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended) << program.readAll().constData();
    EXPECT_EQ(ReadFile(dir.filePath("course")), "box Files not written. over the window\nwindow went\nended 0") << program.readAll().constData();
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(GetMainIniFile()).isFile()) << "the settings were saved";
}

namespace {

// Asks for the window's close as the desktop does when its close button is clicked.
void SendDesktopClose(const QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t *connection = x11->connection();
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window.winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

// Notes the desktop's requests to close a window as the program receives them.
class DesktopCloseSeen : public QAbstractNativeEventFilter {
public:
    explicit DesktopCloseSeen(const QWidget &window) : window_(window) { qApp->installNativeEventFilter(this); }
    ~DesktopCloseSeen() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_client_message_event_t *>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
            && event->window == xcb_window_t(window_.winId()))
            Seen = true;
        return false;
    }
    bool Seen = false;

private:
    const QWidget &window_;
};

constexpr const char *BlockedCloseMarker = "ZV_BLOCKED_CLOSE_CHILD";

void CheckACloseUnderANoticeIsKept()
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    TFormMain main;
    ShowProgramWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, 60000));
    CloseCourse course(&main);
    DesktopCloseSeen closes(main);
    // The user closes the window just as the notice comes up over it; the notice is answered once
    // the request has come in.
    bool asked = false;
    course.AnswerNow = [&] {
        if (!std::exchange(asked, true))
            SendDesktopClose(main);
        return closes.Seen;
    };
    QTimer::singleShot(0, &main, [&] {
        NoteARefusedFolder(dir.path() + QLatin1Char('/'));
        main.TellRefusedLinkWrites();
    });
    const int code = RunUntilTheProgramEnds();
    EXPECT_EQ(code, 0) << "the program runs on after the notice: " << course.Lines.join(" | ").toStdString();
    EXPECT_EQ(course.Lines, QStringList({"box Files not written. over the window", "window went"}));
    EXPECT_TRUE(QFileInfo(GetMainIniFile()).isFile()) << "the settings were saved";
}

}   // namespace

// The desktop's close of the window as a notice comes up over it (the user closed the window a
// moment after a file tool, and the tool's notice was due) is not lost: once the notice is answered
// the settings are saved and the program ends, with no second close.
TEST(MainLifecycle, ACloseAsANoticeComesUpIsNotLost)
{
    XvfbOptions options;
    options.Screen = QSize(1920, 1080);
    options.WindowManager = true;
    RunOnPrivateDesktop("MainLifecycle.ACloseAsANoticeComesUpIsNotLost", BlockedCloseMarker, options,
                        CheckACloseUnderANoticeIsKept, 300000);
}

namespace {

constexpr const char *ProgramEndMarker = "ZV_PROGRAM_END_CHILD";

// The program as the build lays it out, in a folder of its own: the executable, the shipped data
// and the pictures the build makes, with one empty games list so that it starts past the first-run
// guide.
void PrepareProgramCopy(const QString &root)
{
    QDir().mkpath(root);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_PROGRAM_DIR "/Zorvane"), root + "Zorvane"));
    CopyTestFolder(QStringLiteral(ZV_TEST_DATA_DIR "/../../data/"), root);
    PrepareProgramFolder(root, false);
    CopyTestFolder(QStringLiteral(ZV_PROGRAM_DIR "/console_computer/system_icons/"), root + "console_computer/system_icons/");
    ProgramFolderScope scope(root);
    WriteFile(GamesListFolder(2, 0) + SystemGamesListFile(12));
}

// The ids of the shown windows whose title matches `title` (xdotool's regular expression).
QStringList ShownWindows(const QString &title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
    search.waitForFinished(30000);
    return QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Starts the program and waits until its main window shows with the start-up over (the splash
// screen gone); the window's id, empty when it never came.
QString StartUntilShown(QProcess &program, const QString &executable, const QProcessEnvironment &env)
{
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(executable, {});
    QStringList main;
    ChildProcessChecks::WaitFor(
        [&] {
            main = ShownWindows(QLatin1Char('^') + QString::fromLatin1(ApplicationTitle));
            return (!main.isEmpty() && ShownWindows(QStringLiteral("^Splash Screen$")).isEmpty())
                || program.state() == QProcess::NotRunning;
        },
        120000);
    return program.state() == QProcess::Running ? main.value(0) : QString();
}

// Closes the window as the window manager's close does (openbox's Alt+F4) and waits for the
// program to end; whether it did.
bool CloseAndWaitForEnd(QProcess &program, const QString &window)
{
    return Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("key"), QStringLiteral("alt+F4")})
        && program.waitForFinished(30000);
}

void CheckClosingTheWindowEndsTheProgram()
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is not installed";
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/program/");
    ASSERT_NO_FATAL_FAILURE(PrepareProgramCopy(root));
    // No viewer of the desktop opens the document, so the program shows it in a window of its own.
    const QString bin = dir.path() + QStringLiteral("/bin/");
    WriteFile(bin + "xdg-open", "#!/bin/sh\nexit 3\n");
    QFile::setPermissions(bin + "xdg-open", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));

    QProcess program;
    QProcess again;
    const auto leaveNothingRunning = qScopeGuard([&] {
        for (QProcess *p : {&program, &again})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
    });
    const QString main = StartUntilShown(program, root + "Zorvane", env);
    ASSERT_FALSE(main.isEmpty()) << "the main window did not show: " << program.readAll().constData();
    // The start wrote the main INI: gone now, it is there again only if the close saves.
    ASSERT_TRUE(QFile::remove(root + "Zorvane.ini"));

    // Help > View F.A.Q. from the keyboard, tried again (the menu closed first) should a busy
    // machine have dropped the keys.
    const QString faq = QStringLiteral("^zv-faq\\.txt$");
    for (int tries = 0; tries < 3 && ShownWindows(faq).isEmpty(); ++tries) {
        QStringList keys{QStringLiteral("alt+h"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")};
        if (tries > 0)
            keys.prepend(QStringLiteral("Escape"));
        Xdotool(QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync"), main, QStringLiteral("key")} + keys);
        ChildProcessChecks::WaitFor([&] { return !ShownWindows(faq).isEmpty(); });
    }
    ASSERT_FALSE(ShownWindows(faq).isEmpty()) << "the F.A.Q. did not show in the program's window";

    const bool ended = CloseAndWaitForEnd(program, main);
    EXPECT_TRUE(ended) << "the program still runs with its document window after its main window closed";
    EXPECT_TRUE(!ended || (program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0))
        << "it ended by itself: " << program.readAll().constData();
    EXPECT_TRUE(ShownWindows(faq).isEmpty()) << "the document window is left on the screen";
    EXPECT_TRUE(QFileInfo(root + "Zorvane.ini").isFile()) << "the close did not save the settings";
    {
        SingleInstanceLock lock(QStringLiteral("Zorvane"));
        ASSERT_TRUE(lock.TryAcquire()) << "the single-instance lock is still held";
    }

    // A new start is not refused as "already running": its main window shows, and it ends with it.
    const QString second = StartUntilShown(again, root + "Zorvane", env);
    ASSERT_FALSE(second.isEmpty()) << "a new start did not show its main window: " << again.readAll().constData();
    EXPECT_TRUE(CloseAndWaitForEnd(again, second));
}

}   // namespace

// Closing the program's main window (Help > View F.A.Q. shown in the program's own document
// window, as when no viewer of the desktop opens it) ends the program: the document window closes
// with it, the settings are saved, and the single-instance lock is free for a new start.
TEST(MainLifecycle, ClosingTheMainWindowEndsTheProgramWithADocumentOpen)
{
    XvfbOptions options;
    options.Screen = QSize(1920, 1080);
    options.WindowManager = true;
    RunOnPrivateDesktop("MainLifecycle.ClosingTheMainWindowEndsTheProgramWithADocumentOpen", ProgramEndMarker, options,
                        CheckClosingTheWindowEndsTheProgram, 400000);
}

// Qt's own configuration beside the executable (qt.conf, qt6.conf), which anyone may put into a
// program folder others may write to, is not read: one built into the program names the installed
// Qt's folders. Planted here pointing nowhere, it would leave the program without a platform
// plugin, and the start would end before any window showed. Nor does Qt look for plugins in the
// program folder (its plugin loader says where it looks when asked to).
TEST(MainLifecycle, AQtConfigurationInTheProgramFolderIsNotRead)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/program/");
    ASSERT_NO_FATAL_FAILURE(PrepareProgramCopy(root));
    for (const char *name : {"qt.conf", "qt6.conf"})
        WriteFile(root + name, "[Paths]\nPrefix=/nonexistent\nPlugins=/nonexistent/plugins\n");
    const QString runtime = dir.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZV_REPORT_LIST_PAINTED"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setStandardOutputFile(QProcess::nullDevice());
    const auto leaveNothingRunning = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    });
    program.start(root + "Zorvane", {});
    ASSERT_TRUE(program.waitForStarted(30000));
    QByteArray said;
    ChildProcessChecks::WaitFor(
        [&] {
            said += program.readAllStandardError();
            return said.contains("list painted ") || program.state() == QProcess::NotRunning;
        },
        120000);
    ASSERT_TRUE(said.contains("list painted ")) << "the program did not start: " << said.constData();
    EXPECT_TRUE(said.contains("checking directory path")) << "the plugin loader says where it looks";
    EXPECT_FALSE(said.contains("checking directory path \"" + QFile::encodeName(QDir::cleanPath(root))))
        << "Qt looks for plugins in the program folder";
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(30000));
}
