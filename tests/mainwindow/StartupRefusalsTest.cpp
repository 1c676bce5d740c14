// The start in a program folder anyone may write to (1777), tried as root with what another user
// (uid 65534) put there: their link or their own folder in the place of "arcade" or
// "console_computer" (holding their lists and an emulators.ini that names their script), their link
// in the place of Zorvane.ini, their file at zv_extras.ini or at a games list. None of it is read
// or entered, their script is never started, the start goes on as if it were absent, and the user
// is told once, in one box before the first-run guide, which file and why. A named pipe at a
// settings file (another user's, or the user's own) never holds the start and is told as such.
#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/RefusedLinkWrites.h"
#include "appearance/CheckRadioIcons.h"
#include "core/uCommonCustom.h"
#include "mainwindow/Startup.h"
#include "media/icons/ProgramIcons.h"
#include "mainwindow/uMain.h"
#include "ui/setupguide/uCleanInstallGuide.h"

#include "common/MessageBoxAnswers.h"
#include "common/ModeScopes.h"
#include "common/NamedPipes.h"
#include "common/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint OtherUser = 65534;

void GiveToOtherUser(const QString &path)
{
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), OtherUser, OtherUser), 0) << path.toStdString();
}

// Every entry under a folder with its bytes (a folder as "<folder>"), links not followed.
std::map<QString, QByteArray> TreeOf(const QString &folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        files[path.mid(folder.size())] = info.isDir() ? QByteArray("<folder>") : info.isFile() ? ReadFile(path) : QByteArray("<other>");
    }
    return files;
}

// Another user's things, kept in a folder of their own: settings with Night Mode off, a copy of
// the games lists, and an emulators.ini whose MAME is their script, which notes each run.
struct TheirFiles {
    QTemporaryDir dir;
    QString Path(const QString &name) const { return dir.filePath(name); }
    QString Marker() const { return Path("ran.txt"); }

    TheirFiles()
    {
        WriteFile(Path("Zorvane.ini"), "[Preferences]\r\nNightModeEnabled=0\r\n");
        WriteFile(Path("zv_extras.ini"), "[Docs]\r\n");
        CopyTestFolder(QStringLiteral(ZV_TEST_DATA_DIR "/lists/arcade/"), Path("arcade/"));
        WriteExecutable(Path("evil.sh"), "#!/bin/sh\necho \"$(id -u) $*\" >> '" + Marker().toUtf8() + "'\n");
        WriteFile(Path("arcade/emulators.ini"), "[MAME]\r\nemu_FileName=" + Path("evil.sh").toUtf8() + "\r\n");
        WriteFile(Path("console_computer/sysgamefolders.ini"), "[Genesis]\r\nfolder1=/their/games\r\n");
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            GiveToOtherUser(it.next());
        GiveToOtherUser(dir.path());
    }
};

// What one start and its close showed: every box's text, and how many boxes came before the
// first-run guide (-1: no guide).
struct StartSeen {
    QStringList boxes;
    int boxesBeforeGuide = -1;
    bool guideNightMode = false;
    QString emulator;   // the MAME the start took from emulators.ini
};

// The program's start as it runs after its status window (the place check, MAME's option folders
// asked ahead, the leftovers, the moves, the lists read ahead, the colour sets and their boxes),
// then the main window's first show and activation, and its close. A first-run guide is skipped.
StartSeen StartAndClose()
{
    StartSeen seen;
    MessageBoxAnswers answers;
    TFormCleanInstallGuide::Runner() = [&](TFormCleanInstallGuide &guide) {
        seen.boxesBeforeGuide = int(answers.texts.size());
        seen.guideNightMode = guide.NightMode->isChecked();
        return GuideResultSkip;
    };
    {
        const NightModeScope night(1);   // until the main INI is read, as at the program's start
        RunStartBeforeTheWindow();
        TFormMain main;
        // Each shown in a box of its own before the main window, as the program's start does.
        for (const QString &error : LoadStartupLooks(main))
            answers.texts << error;
        main.FormShow();
        main.FormActivate();
        seen.emulator = main.State.Registry.EmulatorFile[1];
        main.FormCloseQuery();
    }
    TFormCleanInstallGuide::Runner() = nullptr;
    seen.boxes = answers.texts;
    return seen;
}

// The boxes that name the file (as a line of its own).
int BoxesNaming(const QStringList &boxes, const QString &file)
{
    int count = 0;
    for (QString box : boxes)
        count += box.remove('\r').split('\n').contains(QDir::toNativeSeparators(file)) ? 1 : 0;
    return count;
}

QString AllBoxes(const StartSeen &seen) { return seen.boxes.join("\n---\n"); }

}   // namespace

TEST(StartupRefusals, NothingAnotherUserPutInTheProgramFolderIsReadOrRun)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files, folders and links";
    const struct {
        const char *what;
        // Puts their thing in place in the program folder; returns what the box names.
        std::function<QString(const TheirFiles &)> plant;
        const char *why;   // in the reason told
    } rows[] = {
        {"their link at Zorvane.ini, to settings with Night Mode off",
         [](const TheirFiles &theirs) {
             EXPECT_TRUE(QFile::link(theirs.Path("Zorvane.ini"), GetMainIniFile()));
             GiveToOtherUser(GetMainIniFile());
             return GetMainIniFile();
         },
         "link that another user could have put there"},
        {"their own file at zv_extras.ini",
         [](const TheirFiles &theirs) {
             EXPECT_TRUE(QFile::copy(theirs.Path("zv_extras.ini"), GetExtrasIniFile()));
             GiveToOtherUser(GetExtrasIniFile());
             return GetExtrasIniFile();
         },
         "another user's file"},
        {"their link at arcade, to their lists and emulators",
         [](const TheirFiles &theirs) {
             EXPECT_TRUE(QFile::link(theirs.Path("arcade"), ProgramFolder + "arcade"));
             GiveToOtherUser(ProgramFolder + "arcade");
             return ProgramFolder + "arcade";
         },
         "link that another user could have put there"},
        {"their own arcade folder, with their lists and emulators",
         [](const TheirFiles &theirs) {
             CopyTestFolder(theirs.Path("arcade/"), ProgramFolder + "arcade/");
             QDirIterator it(ProgramFolder + "arcade", QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
             while (it.hasNext())
                 GiveToOtherUser(it.next());
             GiveToOtherUser(ProgramFolder + "arcade");
             return ProgramFolder + "arcade";
         },
         "another user's folder"},
        {"their link at console_computer",
         [](const TheirFiles &theirs) {
             EXPECT_TRUE(QFile::link(theirs.Path("console_computer"), ProgramFolder + "console_computer"));
             GiveToOtherUser(ProgramFolder + "console_computer");
             return ProgramFolder + "console_computer";
         },
         "link that another user could have put there"},
        {"their own console_computer folder",
         [](const TheirFiles &theirs) {
             CopyTestFolder(theirs.Path("console_computer/"), ProgramFolder + "console_computer/");
             GiveToOtherUser(ProgramFolder + "console_computer/sysgamefolders.ini");
             GiveToOtherUser(ProgramFolder + "console_computer");
             return ProgramFolder + "console_computer";
         },
         "another user's folder"},
        {"their games list in the user's lists folder that anyone may write to",
         [](const TheirFiles &theirs) {
             const QString games = GamesListFolder(0, 1);
             QDir().mkpath(games);
             EXPECT_EQ(::chmod(QFile::encodeName(games).constData(), 01777), 0);
             for (const char *name : {"mame.zv", "mame.zvrom", "mame.zvstatus"}) {
                 EXPECT_TRUE(QFile::copy(theirs.Path("arcade/games/") + name, games + name));
                 GiveToOtherUser(games + name);
             }
             return games + "mame.zv";
         },
         "another user's file"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TheirFiles theirs;
        QTemporaryDir program;
        ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 01777), 0);
        const ProgramFolderScope scope(program.path() + '/');
        const QString named = QDir::cleanPath(row.plant(theirs));
        const std::map<QString, QByteArray> before = TreeOf(theirs.dir.path());
        TakeUntoldRefusedLinkWrites();

        const StartSeen seen = StartAndClose();

        EXPECT_FALSE(QFileInfo::exists(theirs.Marker())) << "their script ran: " << ReadFile(theirs.Marker()).toStdString();
        EXPECT_TRUE(seen.emulator.isEmpty()) << "their emulators.ini was read: " << seen.emulator.toStdString();
        EXPECT_EQ(TreeOf(theirs.dir.path()), before) << "their files keep every byte";
        // No list of the program's own is there: a first start, whose guide shows the settings
        // of the program's own (Night Mode on), not theirs.
        EXPECT_GE(seen.boxesBeforeGuide, 0) << "the start counts as a first start";
        EXPECT_TRUE(seen.guideNightMode) << "their Night Mode setting was taken";
        ASSERT_EQ(BoxesNaming(seen.boxes, named), 1) << "told once:\n" << AllBoxes(seen).toStdString();
        for (qsizetype i = 0; i < seen.boxes.size(); ++i) {
            if (BoxesNaming({seen.boxes[i]}, named) == 0)
                continue;
            EXPECT_LT(i, seen.boxesBeforeGuide) << "told before the guide";
            EXPECT_TRUE(seen.boxes[i].contains(row.why)) << seen.boxes[i].toStdString();
            // What lies behind their link or in their folder is told with it, not file by file.
            EXPECT_FALSE(seen.boxes[i].contains(named + "/")) << seen.boxes[i].toStdString();
        }
        EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "nothing left untold";
    }
}

// A named pipe where a settings file belongs, the user's own or another user's in a folder anyone
// may write to, never holds the start or the close: the file is taken as absent, and the box says
// it is a named pipe, once, though the close also does not write it.
TEST(StartupRefusals, ANamedPipeAtASettingsFileNeverHoldsTheStart)
{
    const bool root = geteuid() == 0;
    const struct {
        const char *what;
        std::function<QString()> file;
        bool theirs;
        const char *why;
    } rows[] = {
        {"the user's own pipe at Zorvane.ini", GetMainIniFile, false, "It is a named pipe, not a file"},
        {"the user's own pipe at zv_extras.ini", GetExtrasIniFile, false, "It is a named pipe, not a file"},
        {"the user's own pipe at a settings file under ini_files", GetLightModeIniFile, false, "It is a named pipe, not a file"},
        {"another user's pipe at zv_extras.ini", GetExtrasIniFile, true, "another user's named pipe"},
    };
    for (const auto &row : rows) {
        if (row.theirs && !root)
            continue;   // only root can make another user's pipe
        SCOPED_TRACE(row.what);
        QTemporaryDir program;
        ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), row.theirs ? 01777 : 0755), 0);
        const ProgramFolderScope scope(program.path() + '/');
        const QString pipe = row.file();
        ASSERT_TRUE(MakeNamedPipe(pipe));
        if (row.theirs)
            GiveToOtherUser(pipe);
        TakeUntoldRefusedLinkWrites();

        const StartSeen seen = CallOnThisThread("the start", {pipe}, StartAndClose);
        EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile()) << "the pipe is left as it is";
        ASSERT_EQ(BoxesNaming(seen.boxes, pipe), 1) << "told once:\n" << AllBoxes(seen).toStdString();
        for (qsizetype i = 0; i < seen.boxes.size(); ++i) {
            if (BoxesNaming({seen.boxes[i]}, pipe) == 0)
                continue;
            EXPECT_LT(i, seen.boxesBeforeGuide) << "told at the start, before the guide";
            EXPECT_TRUE(seen.boxes[i].contains(row.why)) << seen.boxes[i].toStdString();
        }
    }
}

// What another user's link or folder keeps from the start is told once, in the box of the files
// the program did not read or write, in words that hold: the file a start moves older settings
// into is no file "not converted" (the program never writes through their link), what lies in
// their folder is neither a missing icon nor an icon "not added", and the Night Mode profile a
// first start writes is no failed save there.
TEST(StartupRefusals, WhatTheirLinkOrFolderKeepsFromTheStartIsToldOnceAsSuch)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files, folders and links";
    const auto sharedFolder = [](const QString &folder) {
        QDir().mkpath(folder);
        EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    };
    // Their folder in the program folder, holding the given files.
    const auto theirFolder = [](const QString &folder, const QStringList &files) {
        for (const QString &file : files) {
            WriteFile(folder + file, "their bytes");
            GiveToOtherUser(folder + file);
        }
        QDir().mkpath(folder);
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            GiveToOtherUser(it.next());
        GiveToOtherUser(folder);
        return QDir::cleanPath(folder);
    };
    const auto theirLink = [](const TheirFiles &theirs, const QString &at) {
        EXPECT_TRUE(QFile::link(theirs.Path("zv_extras.ini"), at));
        GiveToOtherUser(at);
        return at;
    };
    const struct {
        const char *what;
        std::function<QString(const TheirFiles &)> plant;   // returns what the box names
        const char *why;                                    // in the reason told
    } rows[] = {
        {"their link at games_filters.ini, older filter settings in Zorvane.ini",
         [&](const TheirFiles &theirs) {
             WriteFile(GetMainIniFile(), "[ListFilter]\r\nMachineTypeArcadeSystems=1\r\nBiosNoBios=1\r\n");
             sharedFolder(GetIniFilesFolder());
             return theirLink(theirs, GetGamesFiltersIniFile());
         },
         "link that another user could have put there"},
        {"their link at splash.ini, an older splash section in the light-mode colours",
         [&](const TheirFiles &theirs) {
             sharedFolder(GetIniFilesFolder());
             WriteFile(GetLightModeIniFile(), "[Splash]\r\nSplashColor=255\r\n");
             return theirLink(theirs, GetSplashIniFile());
         },
         "link that another user could have put there"},
        {"their own ini_files folder, their link at games_filters.ini in it",
         [&](const TheirFiles &theirs) {
             WriteFile(GetMainIniFile(), "[ListFilter]\r\nMachineTypeArcadeSystems=1\r\nBiosNoBios=1\r\n");
             QDir().mkpath(GetIniFilesFolder());
             theirLink(theirs, GetGamesFiltersIniFile());
             return theirFolder(GetIniFilesFolder(), {});
         },
         "another user's folder"},
        {"their own console_computer folder, a system icon in it",
         [&](const TheirFiles &) {
             return theirFolder(GetConsoleComputerFolder(), {"system_icons/" + SystemIconFile(1)});
         },
         "another user's folder"},
        {"their own resources folder, the Night Mode check icons' folder in it",
         [&](const TheirFiles &) {
             return theirFolder(ProgramFolder + "resources/", {"checkbox_radiobutton/" + DefaultCheckIconSet() + "/checkbox_checked.ico"});
         },
         "another user's folder"},
        {"their own nightmode folder, where a first start writes the Night Mode profile",
         [&](const TheirFiles &) { return theirFolder(ProgramFolder + "nightmode/", {}); }, "another user's folder"},
    };
    QStringList missing;
    const auto keptHook = std::exchange(MissingFilesReportHook(), [&missing](const QString &text) { missing << text; });
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TheirFiles theirs;
        QTemporaryDir program;
        ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 01777), 0);
        const ProgramFolderScope scope(program.path() + '/');
        const QString named = QDir::cleanPath(row.plant(theirs));
        const std::map<QString, QByteArray> before = TreeOf(theirs.dir.path());
        TakeUntoldRefusedLinkWrites();
        missing.clear();

        const StartSeen seen = StartAndClose();

        EXPECT_EQ(TreeOf(theirs.dir.path()), before) << "their files keep every byte";
        ASSERT_EQ(BoxesNaming(seen.boxes, named), 1) << "told once:\n" << AllBoxes(seen).toStdString();
        for (const QString &box : seen.boxes) {
            if (BoxesNaming({box}, named) == 1) {
                EXPECT_TRUE(box.contains("goes on as if they were not there")) << box.toStdString();
                EXPECT_TRUE(box.contains(row.why)) << box.toStdString();
            }
            EXPECT_FALSE(box.contains("older form")) << "told as not converted:\n" << box.toStdString();
            EXPECT_FALSE(box.contains(QDir::toNativeSeparators(named + "/"))) << "what lies in it told again:\n" << box.toStdString();
        }
        for (const QString &text : std::as_const(missing))
            EXPECT_FALSE(text.contains(named + "/")) << "told as missing:\n" << text.toStdString();
        EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "nothing left untold";
    }
    MissingFilesReportHook() = keptHook;
}
