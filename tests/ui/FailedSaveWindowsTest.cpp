// Windows that write a settings file as they close or open: on a disk that takes no more bytes
// the user is told which file kept its old contents, and the file keeps every byte it had.
#include "ui/arcade/uArcadeEmulatorsSetup.h"
#include "ui/arcade/uArcadeROMsFolders.h"
#include "ui/arcade/uArcadeSoftwareListSelectMachineToRunGame.h"
#include "ui/conscomp/uConsCompEmulatorsSetup.h"
#include "ui/conscomp/uConsCompGamesFolders.h"
#include "ui/conscomp/uConsCompSelectEmulator.h"
#include "ui/common/SettingsNotSaved.h"

#include "conscomp/SystemSettings.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/AtomicFileWriter.h"
#include "core/Globals.h"

#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Ok of the arcade emulators setup after a MAME (a program in `dir`) was chosen, its file `ini`.
void SaveArcadeSetupWithAnEmulator(const QTemporaryDir &dir, const QString &ini)
{
    const QString mame = dir.filePath("emu/mame");
    WriteExecutable(mame, "#!/bin/sh\n");
    ArcadeEmulatorRegistry registry;
    TFormArcadeEmulatorsSetup::Environment env;
    env.registry = &registry;
    env.emulatorsIniFile = ini;
    env.extrasIniFile = dir.filePath("zv_extras.ini");
    env.saveHooks.detect = [](int, const QString &, EmulatorWait) { return EmulatorVersionInfo{QStringLiteral("0.251"), "0.251"}; };
    env.saveHooks.fileDate = [](const QString &) { return qint32(42); };
    TFormArcadeEmulatorsSetup w(env);
    w.SelectExecutable(mame);
    w.ButtonOkClick();
    EXPECT_FALSE(w.SaveResult().written);
}

MachineChoice OneMachine()
{
    MachineChoice m;
    m.title = QStringLiteral("NES (PAL)");
    m.name = QStringLiteral("nespal");
    return m;
}
}   // namespace

TEST(FailedSaveWindows, AFullDiskIsReportedAndTheFileKept)
{
    struct Case {
        const char *window;
        const char *file;   // relative to the program folder
        QByteArray content;
        std::function<void(const QString &file)> act;   // opens or closes the window
        int boxesWhenWritten = 0;   // boxes the same step shows when the file is written
    };
    const Case cases[] = {
        {"ROMs folders, closing with another icon size", "zv_extras.ini",
         "[ArcadeROMsFolders]\r\nUseLargeIcons=0\r\n",
         [](const QString &file) {
             ArcadeEmulatorRegistry registry;
             TFormArcadeROMsFolders w(registry, nullptr, file);
             w.UseLargeIcons->setChecked(true);
             static_cast<QDialog &>(w).done(0);   // as the window closes
         }},
        {"machine chooser, closing", "zv_extras.ini", "[SelectMachineSoftwareListGame]\r\nShowAvailableMachinesOnly=0\r\n",
         [](const QString &file) {
             TFormArcadeSoftwareListMachineToRunGame w(nullptr, file);
             w.ShowAvailableMachinesOnly->setChecked(true);
             w.done(7);
         }},
        // The one compatible machine is remembered without asking; with informSingle the box that
        // says it is selected stays away when it could not be kept.
        {"machine chooser, remembering a software list's machine", "arcade/mame_machines_usercustom.ini",
         "snes=snes\r\n",
         [](const QString &) {
             ArcadeGameInfo game;
             game.arcadeSystem = 1;
             game.softwareList = QStringLiteral("nes");
             EXPECT_EQ(SelectMachineForSoftwareListGame(nullptr, game, {OneMachine()}, QString(), true), "nespal");
         },
         1},
        {"machine chooser, remembering a console system's machine", "console_computer/mame_machines_customgames.ini",
         "[Another System]\r\ncart=famicom\r\n",
         [](const QString &) {
             ArcadeGameInfo game;
             game.itemKind = 1;
             game.consoleSystem = 2;
             game.mediaKind = 1;
             EXPECT_EQ(SelectMAMEMachineForGame(nullptr, game, {OneMachine()}, true), "nespal");
         },
         1},
        {"console emulators setup, opening over an old titles section", "console_computer/emulator_parameters.ini",
         "[Emulator Title]\r\nold=Old\r\n[Genesis]\r\nkeep ROM=k\r\n",
         [](const QString &) {
             ConsoleSystemSettings settings;
             ResetSystemSettings(settings);
             TFormConsCompEmulatorsSetup w(settings, 4);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + "/");
        const QString file = dir.filePath(QString::fromLatin1(c.file));
        WriteFile(file, c.content);
        MessageBoxAnswers answers;
        {
            AtomicWriteDataTargetForTests device("/dev/full");
            c.act(file);
        }
        ASSERT_EQ(answers.texts.size(), 1) << answers.texts.join("\n---\n").toStdString();
        EXPECT_TRUE(answers.texts[0].contains(QDir::toNativeSeparators(file))) << answers.texts[0].toStdString();
        EXPECT_TRUE(answers.texts[0].contains("No space left on device")) << answers.texts[0].toStdString();
        EXPECT_EQ(ReadFile(file), c.content);

        // With room on the disk the same step writes the file and says nothing.
        c.act(file);
        EXPECT_EQ(answers.texts.size(), 1 + c.boxesWhenWritten);
        if (c.boxesWhenWritten > 0) {
            EXPECT_FALSE(answers.texts.last().contains("could not be written")) << answers.texts.last().toStdString();
        }
        EXPECT_NE(ReadFile(file), c.content);
    }
}

// The console windows keep what the user applied for this run when their file cannot be written;
// the box names the file, says it kept its contents and that the changes hold until the program ends.
TEST(FailedSaveWindows, ConsoleWindowsNameTheFileTheyKeptAndSayTheChangesHoldForThisRun)
{
    const int genesis = 4;
    struct Case {
        const char *window;
        QString (*file)(bool withFolder);
        std::function<void(ConsoleSystemSettings &)> apply;
    };
    const Case cases[] = {
        {"games folders", GetSysGameFoldersIniName,
         [](ConsoleSystemSettings &s) {
             TFormConsCompGamesFolders w(s, genesis);
             w.AddFolder(MediaCartridge, QStringLiteral("/roms/genesis"));
             w.done(QDialog::Accepted);
             EXPECT_TRUE(w.SaveFailed);
         }},
        {"emulators selection", GetSysEmulatorsIniName,
         [](ConsoleSystemSettings &s) {
             s.Emulators[size_t(genesis)].Path[1] = QStringLiteral("/e/gens");
             TFormConsCompSelectEmulator w(s, genesis, false);
             w.done(QDialog::Accepted);
             EXPECT_TRUE(w.SaveFailed);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + "/");
        const QString file = c.file(true);
        const QByteArray before = "[Genesis]\r\nkept=1\r\n";
        WriteFile(file, before);
        ConsoleSystemSettings settings;
        ResetSystemSettings(settings);
        MessageBoxAnswers answers;
        {
            AtomicWriteDataTargetForTests device("/dev/full");
            c.apply(settings);
        }
        ASSERT_EQ(answers.texts.size(), 1) << answers.texts.join("\n---\n").toStdString();
        const QString &text = answers.texts[0];
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
        EXPECT_TRUE(text.contains("keeps its earlier contents")) << text.toStdString();
        EXPECT_TRUE(text.contains("used until the program ends")) << text.toStdString();
        EXPECT_EQ(ReadFile(file), before);
    }
}

// The box of settings not saved says what is true of each file: one that stood there keeps its
// earlier contents, one that never did was not made, a folder in its place was left alone; said
// once for all when it is the same for each.
TEST(FailedSaveWindows, TheBoxSaysWhatBecameOfEachFile)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.ini"), missing = dir.filePath("missing.ini"), folder = dir.filePath("folder.ini");
    WriteFile(kept, "[A]\r\n");
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct {
        const char *what;
        QStringList files;
        QStringList said;   // in this order
    } rows[] = {
        {"a file that was there", {kept}, {"The file keeps its earlier contents."}},
        {"a file that never was", {missing}, {"The file was not there and was not made."}},
        {"two that never were", {missing, dir.filePath("other.ini")}, {"The files were not there and were not made."}},
        {"one of each", {kept, missing, folder},
         {QDir::toNativeSeparators(kept), "The file keeps its earlier contents.", QDir::toNativeSeparators(missing),
          "The file was not there and was not made.", QDir::toNativeSeparators(folder), "Nothing there was changed."}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        MessageBoxAnswers answers;
        ShowSettingsNotSaved(QStringLiteral("Error"), row.files, QStringLiteral("Permission denied"));
        ASSERT_EQ(answers.texts.size(), 1);
        const QString &text = answers.texts[0];
        qsizetype at = 0;
        for (const QString &part : row.said) {
            const qsizetype next = text.indexOf(part, at);
            EXPECT_GE(next, at) << part.toStdString() << " not said in order:\n" << text.toStdString();
            at = std::max(at, next);
        }
        EXPECT_EQ(text.contains("earlier contents"), row.files.contains(kept)) << text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// A box of settings not saved says why each file was not written, the system's reason a sentence
// of its own: a full disk, a read-only file, and (as root) another user's link on the way to the
// arcade emulators setup's file.
TEST(FailedSaveWindows, TheBoxSaysWhyTheFileWasNotWritten)
{
    const struct {
        const char *what;
        bool needsRoot;
        // Makes the save fail (its file in `dir`) and runs it; returns the file.
        std::function<QString(const QTemporaryDir &dir)> fail;
        const char *reason;
    } rows[] = {
        {"the console games folders, on a full disk", false,
         [](const QTemporaryDir &) {
             ConsoleSystemSettings settings;
             ResetSystemSettings(settings);
             WriteFile(GetSysGameFoldersIniName(), "[Genesis]\r\nkept=1\r\n");
             AtomicWriteDataTargetForTests device("/dev/full");
             TFormConsCompGamesFolders w(settings, 4);
             w.AddFolder(MediaCartridge, QStringLiteral("/roms/genesis"));
             w.done(QDialog::Accepted);
             return GetSysGameFoldersIniName();
         },
         "No space left on device."},
        {"a read-only file", false,
         [](const QTemporaryDir &dir) {
             const QString file = dir.filePath("sysemulators.ini");
             WriteFile(file, "[Genesis]\r\n");
             QFile::setPermissions(file, QFileDevice::ReadOwner);
             ShowSettingsNotSaved(QStringLiteral("Select Emulators"), file, QString(), true);
             return file;
         },
         "The file is read-only."},
        {"the arcade emulators setup, on a full disk", false,
         [](const QTemporaryDir &dir) {
             const QString ini = dir.filePath("arcade/emulators.ini");
             WriteFile(ini, "[MAME]\r\n");
             AtomicWriteDataTargetForTests device("/dev/full");
             SaveArcadeSetupWithAnEmulator(dir, ini);
             return ini;
         },
         ". No space left on device."},
        {"the arcade emulators setup, another user's link at the arcade folder", true,
         [](const QTemporaryDir &dir) {
             const QString ini = dir.filePath("program/arcade/emulators.ini");
             WriteFile(dir.filePath("theirs/emulators.ini"), "[MAME]\r\n");
             QDir().mkpath(dir.filePath("program"));
             EXPECT_EQ(::chmod(QFile::encodeName(dir.filePath("program")).constData(), 01777), 0);
             EXPECT_TRUE(QFile::link(dir.filePath("theirs"), dir.filePath("program/arcade")));
             EXPECT_EQ(::lchown(QFile::encodeName(dir.filePath("program/arcade")).constData(), 65534, 65534), 0);
             SaveArcadeSetupWithAnEmulator(dir, ini);
             return ini;
         },
         "another user could have put there"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsRoot && ::geteuid() != 0)
            continue;   // only root can make another user's link
        QTemporaryDir dir;
        ProgramFolderScope scope(dir.path() + "/");
        MessageBoxAnswers answers;
        const QString file = row.fail(dir);
        ASSERT_EQ(answers.texts.size(), 1) << answers.texts.join("\n---\n").toStdString();
        EXPECT_TRUE(answers.texts[0].contains(QDir::toNativeSeparators(file))) << answers.texts[0].toStdString();
        EXPECT_TRUE(answers.texts[0].contains(QString::fromLatin1(row.reason))) << answers.texts[0].toStdString();
    }
}
