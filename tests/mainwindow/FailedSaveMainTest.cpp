// The main window's own settings writes on a disk that takes no more bytes: the user is told
// which file kept its old contents, and the file keeps every byte it had.
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/GamesFilterSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/RefusedLinkWrites.h"
#include "catalogue/PlayedGames.h"
#include "conscomp/SystemSettings.h"
#include "core/uCommonCustom.h"
#include "mainwindow/Startup.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainImages.h"
#include "ui/mameopts/MameOptionEditors.h"
#include "ui/setupguide/uCleanInstallGuide.h"

#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

TEST(FailedSaveMain, AFullDiskIsReportedAndTheFileKept)
{
    struct Case {
        const char *step;
        std::function<QString()> file;
        QByteArray content;
        std::function<void(TFormMain &)> act;
    };
    const Case cases[] = {
        {"the Single layout's category", GetScreenshotLayoutsIniFile, "[img1_layout1]\r\nimage1_category=2\r\n",
         [](TFormMain &main) {
             main.Images->SingleCategory = 5;
             main.Images->SaveScreenshotLayout(0);
         }},
        {"the manuals folder chosen in the option editor", GetArcadeImageFoldersIniFile,
         "[MAME]\r\nmanuals_directory=/old/manuals\r\n",
         [](TFormMain &main) { main.OptionEditorContext().setManualsFolder(QStringLiteral("/new/manuals")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + "/");
        const QString file = c.file();
        WriteFile(file, c.content);
        TFormMain main;
        main.StartupInProgress = false;
        MessageBoxAnswers answers;
        {
            AtomicWriteDataTargetForTests device("/dev/full");
            c.act(main);
        }
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].contains(QDir::toNativeSeparators(file))) << answers.texts[0].toStdString();
        EXPECT_TRUE(answers.texts[0].contains("No space left on device")) << answers.texts[0].toStdString();
        EXPECT_EQ(ReadFile(file), c.content);

        c.act(main);
        EXPECT_EQ(answers.texts.size(), 1) << "with room on the disk nothing is said";
        EXPECT_NE(ReadFile(file), c.content);
    }
}

// The start's moves of older settings name every file they could not write: the new file (the
// old one then keeps everything) or the old file losing the moved keys.
TEST(FailedSaveMain, SettingsMigrationsNameTheFilesNotWritten)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QByteArray light = "[Colors]\r\nA=1\r\n[Splash]\r\nTitleTextColor=255\r\n";
    const QByteArray mainIni = "[ListFilter]\r\nHideBiosSets=1\r\n";
    WriteFile(GetLightModeIniFile(), light);
    WriteFile(GetMainIniFile(), mainIni);
    {
        AtomicWriteDataTargetForTests device("/dev/full");
        EXPECT_EQ(RunSettingsMigrations(), (QStringList{GetSplashIniFile(), GetGamesFiltersIniFile()}));
    }
    EXPECT_EQ(ReadFile(GetLightModeIniFile()), light);
    EXPECT_EQ(ReadFile(GetMainIniFile()), mainIni);
    EXPECT_FALSE(QFile::exists(GetSplashIniFile()));

    // The new files written, the old ones read-only: moved, and the old files named.
    QFile::setPermissions(GetLightModeIniFile(), QFileDevice::ReadOwner);
    QFile::setPermissions(GetMainIniFile(), QFileDevice::ReadOwner);
    EXPECT_EQ(RunSettingsMigrations(), (QStringList{GetLightModeIniFile(), GetMainIniFile()}));
    EXPECT_TRUE(QFile::exists(GetSplashIniFile()));
    EXPECT_TRUE(QFile::exists(GetGamesFiltersIniFile()));
    EXPECT_TRUE(RunSettingsMigrations().isEmpty()) << "moved once";
}

// The start's move of the filter settings into games_filters.ini fails (a folder stands in its
// place): as its box says, the settings stay in their older form. They are the filters of the
// session, the close keeps them in the main INI it writes anew, and a later save that can write
// games_filters.ini whole moves them there.
TEST(FailedSaveMain, FiltersTheStartCouldNotMoveStayInTheMainIniUntilMoved)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    WriteFile(GetMainIniFile(), "[Preferences]\r\nDisableCloneIndent=1\r\n[Thumbnails]\r\nWidthSize=200\r\n"
                                "[ListFilter]\r\nHideBiosSets=1\r\nMachineTypeConsoleSystems=0\r\n"
                                "[ListFilter_ArcadeQuick]\r\nMAME=1\r\n");
    const QString filters = GetGamesFiltersIniFile();
    WriteFile(filters + "/in the way", "x");
    MessageBoxAnswers answers;
    TFormCleanInstallGuide::Runner() = [](TFormCleanInstallGuide &) { return GuideResultSkip; };
    const auto session = [&](bool start) {
        if (start)
            RunStartBeforeTheWindow();
        TFormMain main;
        LoadStartupLooks(main);
        main.FormShow();
        main.FormActivate();
        const GamesFilterSettings &f = main.State.Settings.Filters;
        EXPECT_EQ(f.MiscellaneousValue("HideBiosSets"), 1) << "the filters of the main INI are not in effect";
        EXPECT_EQ(f.ConsoleSystems, 0);
        EXPECT_EQ(f.ArcadeQuick[1], 1);
        EXPECT_EQ(f.Thumbnails.WidthSize, 200);
        main.FormCloseQuery();
    };
    session(true);
    ASSERT_FALSE(answers.texts.isEmpty());
    EXPECT_TRUE(answers.texts[0].contains("the settings they hold stay in their older form")) << answers.texts[0].toStdString();
    EXPECT_TRUE(QString(answers.texts[0]).remove('\r').contains(QDir::toNativeSeparators(filters) + "\n    Is a directory."))
        << answers.texts[0].toStdString();
    const IniFile kept(GetMainIniFile());
    EXPECT_EQ(kept.ReadString("ListFilter", "HideBiosSets", ""), "1") << "the close dropped the filters not moved";
    EXPECT_EQ(kept.ReadString("ListFilter", "MachineTypeConsoleSystems", ""), "0");
    EXPECT_EQ(kept.ReadSectionLines("ListFilter_ArcadeQuick"), QStringList{"MAME=1"});
    EXPECT_EQ(kept.ReadString("Thumbnails", "WidthSize", ""), "200");
    EXPECT_EQ(kept.ReadString("Preferences", "DisableCloneIndent", ""), "1");

    // The folder gone, the close writes games_filters.ini whole, and only then leaves the filters
    // out of the main INI.
    ASSERT_TRUE(QDir(filters).removeRecursively());
    session(false);
    const IniFile moved(filters);
    EXPECT_EQ(moved.ReadString("Miscellaneous", "HideBiosSets", ""), "1");
    EXPECT_EQ(moved.ReadString("MachineType", "ConsoleSystems", ""), "0");
    EXPECT_EQ(moved.ReadString("ListFilter_ArcadeQuick", "MAME", ""), "1");
    EXPECT_EQ(moved.ReadString("Thumbnails", "WidthSize", ""), "200");
    const IniFile main(GetMainIniFile());
    EXPECT_FALSE(main.SectionExists("Thumbnails"));
    EXPECT_FALSE(main.SectionExists("ListFilter_ArcadeQuick"));
    EXPECT_FALSE(main.ValueExists("ListFilter", "HideBiosSets"));
    session(true);   // read from games_filters.ini now
    TFormCleanInstallGuide::Runner() = nullptr;
}

// A close on a full disk: one box names every settings file the close could not write, the
// colour files among them, each with the system's reason and what became of it; the files keep
// their bytes.
TEST(FailedSaveMain, AFullDiskAtCloseIsOneBoxWithEveryFileAndItsReason)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QByteArray light = "[Colors]\r\nA=1\r\n";
    WriteFile(GetLightModeIniFile(), light);
    const QByteArray mainIni = "[Preferences]\r\nDisableCloneIndent=1\r\n";
    WriteFile(GetMainIniFile(), mainIni);
    MessageBoxAnswers answers;
    {
        TFormMain main;
        LoadThemeSettings(main.Theme, GetLightModeIniFile());
        main.StartupInProgress = false;
        AtomicWriteDataTargetForTests device("/dev/full");
        main.FormCloseQuery();
    }
    ASSERT_EQ(answers.texts.size(), 1) << answers.texts.join("\n---\n").toStdString();
    QString box = answers.texts[0];
    box.remove('\r');
    EXPECT_FALSE(box.section('\n', 0, 0).contains("earlier contents")) << "said of each file, not of all";
    // Each file is told what became of it: the ones that were there keep their bytes, one that
    // never was is not said to.
    const struct {
        QString file;
        const char *state;
    } files[] = {
        {GetLightModeIniFile(), "The file keeps its earlier contents."},
        {GetMainIniFile(), "The file keeps its earlier contents."},
        {GetGamesFiltersIniFile(), "The file was not there and was not made."},
    };
    for (const auto &f : files) {
        const qsizetype at = box.indexOf(QDir::toNativeSeparators(f.file) + "\n");
        ASSERT_GE(at, 0) << f.file.toStdString() << " not named:\n" << box.toStdString();
        const QString reason = box.mid(at).section('\n', 1, 1);
        EXPECT_TRUE(reason.contains("No space left on device")) << f.file.toStdString() << ": " << reason.toStdString();
        EXPECT_TRUE(reason.contains(f.state)) << f.file.toStdString() << ": " << reason.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(GetGamesFiltersIniFile()));
    EXPECT_EQ(ReadFile(GetLightModeIniFile()), light);
    EXPECT_EQ(ReadFile(GetMainIniFile()), mainIni);
}

// As root, with the program in a folder anyone may write to (1777): another user's links there in
// the place of Zorvane.ini and zv_extras.ini, leading to files of root's, are not written through
// at the close. One box names both files and why; root's files keep every byte; the rest of the
// close goes on (the other settings files are written). A file refused later in a session is told
// once, when the window is free.
TEST(FailedSaveMain, AnotherUsersLinkIsToldOnceAndWhatItLeadsToKept)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    QTemporaryDir dir, roots;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    ProgramFolderScope scope(dir.path() + "/");
    const QByteArray mainText = "[Preferences]\r\nDisableCloneIndent=1\r\n", extrasText = "[GameDocs]\r\nroot=1\r\n";
    WriteFile(roots.filePath("main.ini"), mainText);
    WriteFile(roots.filePath("extras.ini"), extrasText);
    WriteFile(roots.filePath("played.txt"), "root's list\r\n");
    const auto plantLink = [](const QString &to, const QString &link) {
        ASSERT_TRUE(QFile::link(to, link));
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    };
    plantLink(roots.filePath("main.ini"), GetMainIniFile());
    plantLink(roots.filePath("extras.ini"), GetExtrasIniFile());
    TakeUntoldRefusedLinkWrites();
    MessageBoxAnswers answers;
    {
        TFormMain main;
        main.StartupInProgress = false;

        // In the session: a played game's line, written twice.
        const QString played = GetArcadePlayedGamesFile(1);
        QDir().mkpath(QFileInfo(played).path());
        ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(played).path()).constData(), 01777), 0);
        plantLink(roots.filePath("played.txt"), played);
        PlayedValues values;
        values.PlayCount = 1;
        for (int run = 0; run < 2; ++run) {
            EXPECT_FALSE(SaveArcadePlayedLine(played, ArcadePlayedKey("pacman", ""), values));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            ASSERT_EQ(answers.texts.size(), 1) << "told once";
        }
        EXPECT_TRUE(answers.texts[0].contains(QDir::toNativeSeparators(played))) << answers.texts[0].toStdString();
        EXPECT_TRUE(answers.texts[0].contains("another user could have put there")) << answers.texts[0].toStdString();

        main.FormCloseQuery();
    }
    ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join("\n---\n").toStdString();
    QString box = answers.texts[1];
    box.remove('\r');
    for (const QString &file : {GetMainIniFile(), GetExtrasIniFile()}) {
        const qsizetype at = box.indexOf(QDir::toNativeSeparators(file) + "\n");
        ASSERT_GE(at, 0) << file.toStdString() << " not named:\n" << box.toStdString();
        EXPECT_TRUE(box.mid(at).section('\n', 1, 1).contains("another user could have put there")) << box.toStdString();
    }
    EXPECT_EQ(ReadFile(roots.filePath("main.ini")), mainText);
    EXPECT_EQ(ReadFile(roots.filePath("extras.ini")), extrasText);
    EXPECT_EQ(ReadFile(roots.filePath("played.txt")), "root's list\r\n");
    EXPECT_TRUE(QFileInfo(GetMainIniFile()).isSymLink());
    EXPECT_TRUE(QFileInfo(GetGamesFiltersIniFile()).isFile()) << "the rest of the close went on";
}

// The start's move of older settings meets another user's link in the place of the new file
// (games_filters.ini, in a settings folder anyone may write to): the link is not read, so the move
// goes on as for a missing file. The file is no file left in an older form: the start's box of the
// files it did not read or write names it and why, and the close does not tell it again.
TEST(FailedSaveMain, ALinkRefusedAtTheStartIsToldThereWithWhyAndNotAgainAtTheClose)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    QTemporaryDir dir, roots;
    ProgramFolderScope scope(dir.path() + "/");
    const QByteArray mainText = "[ListFilter]\r\nHideBiosSets=1\r\n";
    WriteFile(GetMainIniFile(), mainText);
    const QByteArray rootsText = "[Miscellaneous]\r\nHideBiosSets=0\r\n";
    WriteFile(roots.filePath("filters.ini"), rootsText);
    const QString filters = GetGamesFiltersIniFile();
    QDir().mkpath(QFileInfo(filters).path());
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(filters).path()).constData(), 01777), 0);
    ASSERT_TRUE(QFile::link(roots.filePath("filters.ini"), filters));
    ASSERT_EQ(::lchown(QFile::encodeName(filters).constData(), 65534, 65534), 0);
    TakeUntoldRefusedLinkWrites();
    MessageBoxAnswers answers;
    const QStringList unconverted = RunSettingsMigrations();
    ASSERT_TRUE(unconverted.contains(filters)) << unconverted.join(", ").toStdString();
    EXPECT_EQ(ReadFile(GetMainIniFile()), mainText) << "the old file keeps the keys that were not moved";
    ShowUnconvertedFiles(unconverted, QStringLiteral("These settings files could not be written:"));
    EXPECT_TRUE(answers.texts.isEmpty()) << "told as not converted:\n" << answers.texts.value(0).toStdString();
    ShowRefusedLinkWrites(TakeUntoldRefusedLinkWrites());   // as the start does once its window stands
    ASSERT_EQ(answers.texts.size(), 1);
    QString box = answers.texts[0];
    EXPECT_TRUE(box.contains("goes on as if they were not there")) << box.toStdString();
    box.remove('\r');
    const qsizetype at = box.indexOf(QDir::toNativeSeparators(filters) + "\n");
    ASSERT_GE(at, 0) << box.toStdString();
    EXPECT_TRUE(box.mid(at).section('\n', 1, 1).contains("another user could have put there")) << box.toStdString();
    {
        TFormMain main;
        main.StartupInProgress = false;
        main.FormCloseQuery();
    }
    for (qsizetype i = 1; i < answers.texts.size(); ++i)
        EXPECT_FALSE(answers.texts[i].contains(QDir::toNativeSeparators(filters))) << answers.texts[i].toStdString();
    EXPECT_EQ(ReadFile(roots.filePath("filters.ini")), rootsText);

    // The link gone, the same file failing at a later close for another reason is told, with it.
    ASSERT_TRUE(QFile::remove(filters));
    WriteFile(filters, rootsText);
    const qsizetype before = answers.texts.size();
    {
        TFormMain main;
        main.StartupInProgress = false;
        AtomicWriteDataTargetForTests device("/dev/full");
        main.FormCloseQuery();
    }
    ASSERT_GT(answers.texts.size(), before);
    box = answers.texts.back();
    box.remove('\r');
    const qsizetype full = box.indexOf(QDir::toNativeSeparators(filters) + "\n");
    ASSERT_GE(full, 0) << box.toStdString();
    EXPECT_TRUE(box.mid(full).section('\n', 1, 1).contains("No space left on device")) << box.toStdString();
}

// Each file a box names as not written has its own line: why, a sentence ended, and what became of
// it; a console list that was never there is not said to keep anything.
TEST(FailedSaveMain, EachFileNotWrittenSaysWhyAndWhatBecameOfIt)
{
    const int atari2600 = 5;
    const struct {
        const char *what;
        std::function<QString()> file;
        bool there;   // the file stands before the step
        std::function<void(TFormMain &)> act;
        const char *line;   // the line under the file
    } rows[] = {
        {"the close", GetMainIniFile, true, [](TFormMain &main) { main.FormCloseQuery(); },
         "No space left on device. The file keeps its earlier contents."},
        {"a console list made anew", [=] { return GetSystemGamesListFileName(atari2600); }, false,
         [=](TFormMain &main) { main.CreateConsoleGamesLists({atari2600}, false, true); },
         "No space left on device. The file was not there and was not made."},
        {"a console list added to", [=] { return GetSystemGamesListFileName(atari2600); }, true,
         [=](TFormMain &main) {
             main.CreateCustomGamesListNew = false;
             main.CreateConsoleGamesLists({atari2600}, false, true);
         },
         "No space left on device. The file keeps its earlier contents."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + "/");
        const QString file = row.file();
        if (row.there)
            WriteFile(file, "kept\r\n");
        WriteFile(dir.filePath("roms/Combat.a26"), "rom");
        MessageBoxAnswers answers;
        {
            TFormMain main;
            main.StartupInProgress = false;
            main.State.Console.GameFolders[atari2600][MediaCartridge] = QStringList{dir.filePath("roms")};
            AtomicWriteDataTargetForTests device("/dev/full");
            row.act(main);
        }
        QString boxes = answers.texts.join("\n---\n");
        boxes.remove('\r');
        const qsizetype at = boxes.indexOf(QDir::toNativeSeparators(file) + "\n");
        ASSERT_GE(at, 0) << boxes.toStdString();
        EXPECT_EQ(boxes.mid(at).section('\n', 1, 1).trimmed(), QString::fromLatin1(row.line)) << boxes.toStdString();
        EXPECT_EQ(ReadFile(file), row.there ? QByteArray("kept\r\n") : QByteArray());
        EXPECT_EQ(QFileInfo::exists(file), row.there);
    }
}
