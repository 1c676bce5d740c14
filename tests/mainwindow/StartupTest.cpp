#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/MainIniSettings.h"
#include "mainwindow/Startup.h"
#include "platform/SingleInstanceLock.h"
#include "ui/common/SmallDialogs.h"
#include "ui/setupguide/uCleanInstallGuide.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QDateTime>
#include <QFileDialog>
#include <QMap>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/MessageBoxAnswers.h"
#include "common/StartedProgram.h"
#include "common/SystemTreeFolders.h"
#include "common/TestFiles.h"
#include "common/XvfbRun.h"

namespace {

QByteArray ReadFileOrMissing(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}   // namespace

TEST(Startup, VersionTextCutRule)
{
    const struct {
        const char *fileVersion, *expected;
    } cases[] = {
        {"8.9.3.0", "v8.9.3"}, {"9.0.0.0", "v9.0"}, {"10.0.0.5", "v10.0"}, {"0.1.0.0", "v0.1"},
        {"1.2.3.4", "v1.2.3"}, {"", "v"}, {"1", "v1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BuildVersionText(c.fileVersion), c.expected) << c.fileVersion;
}

TEST(Startup, SingleInstanceDecision)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Zorvane.ini";
    const QString lockName = QStringLiteral("ZorvaneTest%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<SingleInstanceLock> lock;

    WriteFile(ini, "[Preferences]\r\nAllowOneInstance=0\r\n");
    EXPECT_FALSE(CheckAlreadyRunning(ini, lockName, lock, false));
    EXPECT_EQ(lock, nullptr) << "no lock is taken when several instances are allowed";

    WriteFile(ini, "[Preferences]\r\nAllowOneInstance=256\r\n");
    EXPECT_FALSE(CheckAlreadyRunning(ini, lockName, lock, false)) << "only the low byte counts";

    WriteFile(ini, "[Preferences]\r\nAllowOneInstance=1\r\n");
    SingleInstanceLock other(lockName);
    ASSERT_TRUE(other.TryAcquire());
    EXPECT_TRUE(CheckAlreadyRunning(ini, lockName, lock, false)) << "another instance holds the lock";
    EXPECT_EQ(lock, nullptr);

    WriteFile(ini, "[Preferences]\r\n");
    EXPECT_FALSE(CheckAlreadyRunning(ini, lockName + "free", lock, false)) << "the default is one instance: the first runs";
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->IsHeld()) << "and keeps the lock";
}

// Two starts of the program on a fresh folder, before the first session has written a main INI:
// the first takes the lock (one instance is the default), the second, a process of its own, is
// refused while the first runs and runs once the first has ended. The check writes nothing.
TEST(Startup, ASecondStartDuringTheFirstSessionIsRefused)
{
    const char *secondStart = "ZV_SECOND_START_LOCK";
    if (qEnvironmentVariableIsSet(secondStart)) {
        std::unique_ptr<SingleInstanceLock> lock;
        const bool refused = CheckAlreadyRunning(qEnvironmentVariable("ZV_SECOND_START_INI"), qEnvironmentVariable(secondStart), lock, false);
        std::printf(refused ? "[second start refused]\n" : "[second start runs]\n");
        return;
    }
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Zorvane.ini";
    const QString lockName = QStringLiteral("ZorvaneFirstSession%1").arg(QCoreApplication::applicationPid());
    const auto startAgain = [&] {
        QProcess start;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(secondStart), lockName);
        env.insert(QStringLiteral("ZV_SECOND_START_INI"), ini);
        start.setProcessEnvironment(env);
        start.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Startup.ASecondStartDuringTheFirstSessionIsRefused"});
        EXPECT_TRUE(start.waitForFinished(60000));
        return QString::fromLocal8Bit(start.readAllStandardOutput());
    };
    {
        std::unique_ptr<SingleInstanceLock> first;
        ASSERT_FALSE(CheckAlreadyRunning(ini, lockName, first, false));
        ASSERT_NE(first, nullptr) << "the first start holds the lock";
        EXPECT_TRUE(first->IsHeld());
        const QString second = startAgain();
        EXPECT_TRUE(second.contains("[second start refused]")) << second.toStdString();
    }
    const QString later = startAgain();
    EXPECT_TRUE(later.contains("[second start runs]")) << later.toStdString();
    EXPECT_FALSE(QFile::exists(ini));
}

// What a kill left of the program's writes (hidden temporary files of the writer's own form) goes
// at the next start: each writer holds a lock on its file, so whatever no writer holds goes, and
// the file of a copy still writing stays. Where the file system keeps no locks, only the old ones
// go, as a fresh one may be a running copy's. Another user's stay, and so do the user's own files
// that merely look like temporary ones, however old.
TEST(Startup, OnlyTheWritersOwnLeftoversGoAtTheStart)
{
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    const bool asRoot = ::geteuid() == 0;   // only root can give a file to another user
    for (const bool locksKept : {true, false}) {
        SCOPED_TRACE(locksKept ? "locks kept" : "no locks kept");
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + "/");
        const QStringList fresh = {".Zorvane.ini.zvwrite-0", "ini_files/.lightmode.ini.zvwrite-15",
                                   "arcade/games/.creating_mame/.mame.zv.zvwrite-1z141z3"};
        // The user's own files, and what looks like the writer's in folders the program writes nothing in.
        const QStringList users = {".backup.tmp7", "roms/.notes.txt.tmp2", "roms/sub/.pacman.zip.tmpz",
                                   "snap/.pacman.png.zvwrite-2"};
        const QString aged = "ini_files/.splash.ini.zvwrite-5", othersFresh = ".zv_extras.ini.zvwrite-7",
                      written = ".favorites.txt.zvwrite-3";
        for (const QString &name : fresh + users + QStringList{aged, othersFresh, written})
            WriteFile(ProgramFolder + name, "partial");
        for (const QString &name : users + QStringList{aged}) {
            QFile file(ProgramFolder + name);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        if (asRoot) {
            ASSERT_EQ(::chown(QFile::encodeName(ProgramFolder + othersFresh).constData(), 65534, 65534), 0);
        }
        const int writer = ::open(QFile::encodeName(ProgramFolder + written).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);   // a write still under way
        {
            std::unique_ptr<FileLocksUnkeptForTests> unkept;
            if (!locksKept)
                unkept = std::make_unique<FileLocksUnkeptForTests>();
            RemoveStartupLeftovers();
        }
        for (const QString &name : fresh)
            EXPECT_EQ(QFile::exists(ProgramFolder + name), !locksKept) << name.toStdString();
        for (const QString &name : users)
            EXPECT_TRUE(QFile::exists(ProgramFolder + name)) << name.toStdString() << ": the user's own";
        EXPECT_FALSE(QFile::exists(ProgramFolder + aged)) << "old enough for any copy";
        EXPECT_TRUE(QFile::exists(ProgramFolder + written)) << "its writer may still be at work";
        if (asRoot) {
            EXPECT_TRUE(QFile::exists(ProgramFolder + othersFresh)) << "another user's";
        }
        ::close(writer);
    }
}

TEST(Startup, UltraHDStartValue)
{
    QTemporaryDir dir;
    const QString missing = dir.path() + "/none.ini";
    const QString disabled = dir.path() + "/disabled.ini";
    const QString enabled = dir.path() + "/enabled.ini";
    WriteFile(disabled, "[Preferences]\r\n4KModeDisable=1\r\n");
    WriteFile(enabled, "[Preferences]\r\n4KModeDisable=0\r\n");
    const struct {
        QString ini;
        QSize screen;
        int expected;
    } cases[] = {
        {missing, {3840, 2160}, 1}, {disabled, {3840, 2160}, 0}, {enabled, {5120, 2880}, 1},
        {missing, {3839, 2160}, 0}, {enabled, {3840, 2159}, 0}, {missing, {}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UltraHD4KStartValue(c.ini, c.screen), c.expected)
            << c.ini.toStdString() << " " << c.screen.width() << "x" << c.screen.height();
}

// The settings written at closing keep the user's choice: a run in the normal layout (a smaller
// screen, or a start before the choice existed) does not turn the large mode off for the next
// start on a large screen.
TEST(Startup, ClosingKeepsTheLargeModeChoice)
{
    QTemporaryDir dir;
    const struct {
        const char *what;
        QByteArray before;
        int expected;
    } cases[] = {
        {"no key: never disabled", "[Preferences]\r\nDisableMinimize=0\r\n", 1},
        {"enabled", "[Preferences]\r\n4KModeDisable=0\r\n", 1},
        {"disabled by the user", "[Preferences]\r\n4KModeDisable=1\r\n", 0},
    };
    for (const auto &c : cases) {
        const QString ini = dir.path() + "/Zorvane.ini";
        WriteFile(ini, c.before);
        MainIniSettings settings;   // the defaults of a run in the normal layout
        LoadMainIni(settings, ini);
        ASSERT_TRUE(SaveMainIni(settings, ini)) << c.what;
        EXPECT_EQ(UltraHD4KStartValue(ini, {3840, 2160}), c.expected) << c.what;
    }
}

TEST(Startup, MigrateGamesFiltersWritesTheNewFileExactly)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString mainIni = dir.path() + "/Zorvane.ini";
    WriteFile(mainIni,
              "[Preferences]\r\nAllowOneInstance=1\r\n"
              "[Thumbnails]\r\nThumbSize=128\r\nraw thumbnail line\r\n"
              "[ListFilter]\r\nKeepMe=5\r\nHideBiosSets=1\r\nMachineTypeConsoleSystems=0\r\n"
              "SpecialList=fav\r\nEnableMAMEMachinesFilterPanel=1\r\nbiosnobios=2\r\n"
              "[ListFilter_ArcadeQuick]\r\nA=1\r\n"
              "[ListFilter_Arcade]\r\nB=2\r\n");
    EXPECT_EQ(MigrateGamesFilters(), MigrationResult::Migrated);
    EXPECT_EQ(ReadFileOrMissing(dir.path() + "/ini_files/games_filters.ini"),
              QByteArray("[Thumbnails]\r\nThumbSize=128\r\nraw thumbnail line\r\n"
                         "\r\n[MachineType]\r\nConsoleSystems=0\r\nEnableMAMEMachinesFilterPanel=1\r\n"
                         "\r\n[ListFilter_Arcade]\r\nB=2\r\n"
                         "\r\n[ListFilter_ArcadeQuick]\r\nA=1\r\n"
                         "\r\n[Miscellaneous]\r\nbiosnobios=2\r\nHideBiosSets=1\r\nSpecialList=fav\r\n"))
        << "the ini_files folder is created when it is missing";

    const IniFile main(mainIni);
    EXPECT_EQ(main.ReadSections(), (QStringList{"Preferences", "ListFilter"}));
    EXPECT_EQ(main.ReadSectionValues("ListFilter"), QStringList{"KeepMe=5"});

    WriteFile(mainIni, "[ListFilter]\r\nHideBiosSets=1\r\n");
    EXPECT_EQ(MigrateGamesFilters(), MigrationResult::NothingToDo) << "runs once per installation";
    EXPECT_EQ(IniFile(mainIni).ReadString("ListFilter", "HideBiosSets", ""), "1");
}

TEST(Startup, MigrateGamesFiltersWithoutFilterKeys)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    EXPECT_EQ(MigrateGamesFilters(), MigrationResult::NothingToDo) << "no main INI";
    WriteFile(dir.path() + "/Zorvane.ini", "[Preferences]\r\nAllowOneInstance=1\r\n");
    EXPECT_EQ(MigrateGamesFilters(), MigrationResult::Migrated);
    EXPECT_EQ(ReadFileOrMissing(dir.path() + "/ini_files/games_filters.ini"), QByteArray("\r\n[MachineType]\r\n\r\n[Miscellaneous]\r\n"));
}

TEST(Startup, MigrateGamesFiltersKeepsTheMainIniWhenTheNewFileCannotBeWritten)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QByteArray original = "[ListFilter]\r\nHideBiosSets=1\r\n\r\n";
    WriteFile(dir.path() + "/Zorvane.ini", original);
    WriteFile(dir.path() + "/ini_files", "a file where the folder should be");
    EXPECT_EQ(MigrateGamesFilters(), MigrationResult::Failed);
    EXPECT_EQ(ReadFileOrMissing(dir.path() + "/Zorvane.ini"), original);
}

TEST(Startup, MigrateSplashSettings)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString light = dir.path() + "/ini_files/lightmode.ini";
    const QString splash = dir.path() + "/ini_files/splash.ini";

    WriteFile(light, "[Colors]\r\nA=1\r\n[Splash]\r\n");
    EXPECT_EQ(MigrateSplashSettings(), MigrationResult::NothingToDo);
    EXPECT_FALSE(QFile::exists(splash)) << "an empty [Splash] writes nothing";

    WriteFile(light, "[Colors]\r\nA=1\r\n[Splash]\r\nTitleTextColor=255\r\nShowTextShadows=0\r\n");
    EXPECT_EQ(MigrateSplashSettings(), MigrationResult::Migrated);
    EXPECT_EQ(ReadFileOrMissing(splash), QByteArray("[Splash]\r\nTitleTextColor=255\r\nShowTextShadows=0\r\n"));
    EXPECT_EQ(IniFile(light).ReadSections(), QStringList{"Colors"});

    WriteFile(light, "[Splash]\r\nTitleTextColor=1\r\n");
    EXPECT_EQ(MigrateSplashSettings(), MigrationResult::NothingToDo) << "splash.ini exists";
}

namespace {

constexpr const char *AlreadyRunningMarker = "ZV_ALREADY_RUNNING_CHILD";

// The "already running" box on a 4K screen, before any window exists: at the large font with the
// large dialogs' button, unless the main INI turns the large-screen mode off.
void CheckAlreadyRunningBoxFollowsTheScreen()
{
    ASSERT_GE(QGuiApplication::primaryScreen()->size().width(), 3840);
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Zorvane.ini";
    const QString lockName = QStringLiteral("ZorvaneBox%1").arg(QCoreApplication::applicationPid());
    SingleInstanceLock other(lockName);
    ASSERT_TRUE(other.TryAcquire());
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "4K mode disabled" : "4K mode");
        WriteFile(ini, disabled ? "[Preferences]\r\nAllowOneInstance=1\r\n4KModeDisable=1\r\n" : "[Preferences]\r\nAllowOneInstance=1\r\n");
        int fontSize = -1;
        QSize button;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                fontSize = box->font().pointSize();
                if (QAbstractButton *ok = box->buttons().value(0))
                    button = ok->size();
                box->accept();
            }
        });
        answer.start();
        std::unique_ptr<SingleInstanceLock> lock;
        EXPECT_TRUE(CheckAlreadyRunning(ini, lockName, lock, true));
        answer.stop();
        ASSERT_GT(fontSize, 0) << "the box was shown";
        if (disabled) {
            EXPECT_LT(fontSize, 16);
        } else {
            EXPECT_EQ(fontSize, 16);
            EXPECT_GE(button.width(), 168);
            EXPECT_GE(button.height(), 45);
        }
    }
}

}   // namespace

TEST(Startup, AlreadyRunningBoxFollowsTheLargeScreen)
{
    XvfbOptions options;
    options.Screen = QSize(3840, 2160);
    RunOnPrivateDesktop("Startup.AlreadyRunningBoxFollowsTheLargeScreen", AlreadyRunningMarker, options,
                        CheckAlreadyRunningBoxFollowsTheScreen);
}

// The stand-in for the program in the test below: it starts (the tests' main keeps Qt's files as
// the program's does), opens a file chooser and closes it, and closes, and says where Qt's
// files went meanwhile.
TEST(Startup, HelperOpensAFileChooserAndCloses)
{
    if (!qEnvironmentVariableIsSet("ZV_HELPER_CHOOSER"))
        GTEST_SKIP() << "started only by WithoutAHomeNothingGoesUnderTheSystemsTrees";
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    ProgramFolderScope scope(root);
    PrepareProgramFolder(root, true);
    MessageBoxAnswers answers;   // the lists' emulators are not installed here
    std::unique_ptr<TFormMain> main = StartProgram();
    bool shown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            chooser->reject();
        }
    });
    closer.start(100);
    ChooseExecutableFile(main.get(), QStringLiteral("Select an emulator file for MAME"), QStringLiteral("/usr/games/mame"));
    EXPECT_TRUE(shown) << "the chooser opened";
    CloseProgram(main);
    std::printf("[private %s]\n", qgetenv("XDG_CONFIG_HOME").constData());
}

// Where the program finds no home (HOME in /etc, relative, or a folder of root's under /var), a
// file chooser opened and the program closed leave nothing under the system's trees: not the
// chooser's state, nor any cache of Qt's or of the libraries it loads. What Qt keeps meanwhile
// goes with the program.
TEST(Startup, WithoutAHomeNothingGoesUnderTheSystemsTrees)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make folders in the system's trees";
    const QString tag = QStringLiteral("zv-test-%1").arg(QCoreApplication::applicationPid());
    const FolderInSystemTree etcHome("/etc/" + tag);
    const FolderInSystemTree varLibHome("/var/lib/" + tag);
    const struct {
        const char *what;
        QString home;
        QString folder;   // the program's working folder
        QString watched;  // where a Qt that took HOME would write
    } rows[] = {
        {"HOME in /etc", etcHome.Path(), "/", etcHome.Path()},
        {"HOME relative, the working folder /etc", tag, "/etc", etcHome.Path()},
        {"HOME a folder of root's under /var", varLibHome.Path(), "/", varLibHome.Path()},
    };
    // Only what the program could make there is judged: a home's folders for Qt's and the
    // libraries' files (configuration, caches, data, state, fontconfig's and the web engine's), Qt's
    // own, and the program's. Whatever else appears meanwhile is another's (a package installed
    // beside the tests makes /etc/gtk-3.0; tests beside this one make their own "zv-test-" folders).
    const auto listing = [&tag](const QString &folder) {
        static const QStringList homeNames{".config", ".cache", ".local", ".fontconfig", ".pki", ".mame", "QtProject",
                                           "QtProject.conf", "fontconfig", "mesa_shader_cache"};
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeIf([&tag](const QString &name) {
            return !(homeNames.contains(name) || name == tag || name.startsWith("qtshadercache")
                     || name.startsWith("zorvane", Qt::CaseInsensitive) || name.startsWith("zv_") || name.startsWith(".zv"));
        });
        return names;
    };
    const QStringList trees{"/", "/etc", "/var", "/var/lib", "/opt", "/srv", "/usr"};
    QMap<QString, QStringList> before;
    for (const QString &tree : trees)
        before[tree] = listing(tree);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_HELPER_CHOOSER", "1");
        env.insert("HOME", r.home);
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            env.remove(name);
        helper.setProcessEnvironment(env);
        helper.setWorkingDirectory(r.folder);
        helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Startup.HelperOpensAFileChooserAndCloses"});
        ASSERT_TRUE(helper.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(helper.readAllStandardOutput());
        EXPECT_EQ(helper.exitCode(), 0) << said.toStdString();
        const qsizetype at = said.indexOf("[private ");
        ASSERT_GE(at, 0) << said.toStdString();
        const QString privateConfig = said.mid(at + 9).section(']', 0, 0);
        EXPECT_TRUE(privateConfig.startsWith("/tmp/zorvane-")) << privateConfig.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(privateConfig).path())) << "what Qt kept went with the program";
        EXPECT_EQ(QDir(r.watched).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList())
            << "nothing under HOME";
        for (const QString &tree : trees)
            EXPECT_EQ(listing(tree), before[tree]) << "nothing new in " << tree.toStdString();
    }
}

// The stand-in for a start by a user who may not write the program folder (started by the test
// below as another user): the start as the program runs it after its status window, its first-run
// guide skipped, and the close; every box said, and the start's colour-set errors, written to the
// report.
TEST(Startup, HelperStartsInAFolderItCannotWrite)
{
    const QString folder = qEnvironmentVariable("ZV_HELPER_FOLDER");
    const QString report = qEnvironmentVariable("ZV_HELPER_REPORT");
    if (folder.isEmpty() || report.isEmpty())
        GTEST_SKIP() << "started only by AProgramFolderTheUserCannotWriteIsToldOnce";
    ProgramFolderScope scope(folder + QLatin1Char('/'));
    MessageBoxAnswers answers;
    TFormCleanInstallGuide::Runner() = [](TFormCleanInstallGuide &) { return GuideResultSkip; };
    QStringList told;
    {
        RunStartBeforeTheWindow();
        TFormMain main;
        told = LoadStartupLooks(main);   // shown by the start as boxes of their own
        main.FormShow();
        main.FormActivate();
        main.FormCloseQuery();
    }
    TFormCleanInstallGuide::Runner() = nullptr;
    WriteFile(report, (answers.texts + told).join("\n---\n").toUtf8());
    ::_exit(0);
}

// A program folder the user may not write (installed by root, started by a user) is said once,
// plainly, at the start: one box naming the folder and the system's reason. The writes that fail
// for that cause through the start and the close (the temp folder, the colour profile, the first
// settings, the close's settings) add no box of their own, and nothing is made in the folder.
TEST(Startup, AProgramFolderTheUserCannotWriteIsToldOnce)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to start the program as another user";
    QTemporaryDir program, theirs;
    ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(theirs.path()).constData(), 0777), 0);
    const QString report = theirs.filePath("report");
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_HELPER_FOLDER", program.path());
    env.insert("ZV_HELPER_REPORT", report);
    env.insert("HOME", theirs.path());
    env.remove("XDG_RUNTIME_DIR");
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.setChildProcessModifier([] {
        constexpr uid_t OtherUser = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(OtherUser, OtherUser, OtherUser) != 0
            || ::setresuid(OtherUser, OtherUser, OtherUser) != 0)
            ::_exit(126);
    });
    helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Startup.HelperStartsInAFolderItCannotWrite"});
    ASSERT_TRUE(helper.waitForFinished(120000)) << helper.readAll().constData();
    ASSERT_TRUE(QFile::exists(report)) << helper.readAll().constData();
    const QStringList boxes = QString::fromUtf8(ReadFile(report)).split("\n---\n", Qt::SkipEmptyParts);
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    QString box = boxes[0];
    box.remove('\r');
    const qsizetype at = box.indexOf(QDir::toNativeSeparators(program.path()) + "\n");
    ASSERT_GE(at, 0) << "the folder is not named:\n" << box.toStdString();
    EXPECT_EQ(box.mid(at).section('\n', 1, 1).trimmed(), "Permission denied.") << box.toStdString();
    EXPECT_TRUE(QDir(program.path()).isEmpty()) << "something was made in the folder";
}
