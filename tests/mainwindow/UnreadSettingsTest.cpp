// A settings file or list of the program's whose read fails at the start or in the session (an
// input/output error: a bad sector, a flaky stick, a soft network mount) is not taken for an empty
// one that the next save may replace or remove: through the start, a save in the session and the
// close, the file keeps every byte, and the user is told once, in one box, which file and why.
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListLines.h"
#include "catalogue/SoftwareLists.h"
#include "conscomp/SystemSettings.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/MameOptionFile.h"
#include "core/RefusedLinkWrites.h"
#include "core/uCommonCustom.h"
#include "mainwindow/Startup.h"
#include "mainwindow/uMain.h"
#include "mameopts/MameOptionsState.h"
#include "media/icons/IconsManager.h"
#include "platform/RegularFiles.h"
#include "ui/setupguide/uCleanInstallGuide.h"

#include "common/ListsProgramFolder.h"
#include "common/MessageBoxAnswers.h"
#include "common/ModeScopes.h"
#include "common/TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

// A namespace of this file's own, as the folder's tests are compiled together.
namespace unread_settings_test {

constexpr int Atari2600 = 5;

QString ConsoleListLine(const char *name, qint64 size)
{
    GameRecord record;
    record.ConsoleSystem = Atari2600;
    record.MediaKind = 1;
    record.SetName = QString::fromLatin1(name);
    record.Size = size;
    return SerializeConsoleFileRecord(record);
}

// The boxes that name the file on a line of its own.
QStringList BoxesNaming(const QStringList &boxes, const QString &file)
{
    QStringList naming;
    for (const QString &box : boxes)
        if (QString(box).remove('\r').split('\n').contains(QDir::toNativeSeparators(file)))
            naming << box;
    return naming;
}

TEST(UnreadSettings, AFileNotReadAtTheStartKeepsItsBytesAndIsToldOnce)
{
    const struct {
        const char *what;
        std::function<QString()> file;
        // Puts the file (and what the row needs) in place; returns the file's bytes.
        std::function<QByteArray()> prepare;
        // What the session does between the start and the close.
        std::function<void(TFormMain &)> act;
    } rows[] = {
        {"Zorvane.ini, saved at the close", GetMainIniFile,
         [] {
             const QByteArray text = "[Configuration]\r\nMainSplitterPos=333\r\n";
             WriteFile(GetMainIniFile(), text);
             return text;
         },
         [](TFormMain &) {}},
        {"zv_extras.ini, saved at the close", GetExtrasIniFile,
         [] {
             const QByteArray text = "[GameDocs]\r\nDisplayMode=1\r\n[CleanInstall]\r\nSelectArcadeEmulators=0\r\n";
             WriteFile(GetExtrasIniFile(), text);
             return text;
         },
         [](TFormMain &) {}},
        {"emulators.ini, after a version save", GetEmulatorsIniFile,
         [] {
             const QByteArray text = "[MAME]\r\nemu_FileName=/usr/games/mame\r\n[HBMAME]\r\nemu_FileName=/opt/hbmame/hbmame\r\n";
             WriteFile(GetEmulatorsIniFile(), text);
             return text;
         },
         [](TFormMain &main) {
             main.State.Registry.EmulatorVersion[1] = "0.251 (mame0251)";
             EXPECT_FALSE(SaveEmulatorVersions(main.State.Registry, {1}, GetEmulatorsIniFile()));
         }},
        {"sysemulators.ini, saved at the close", [] { return GetSysEmulatorsIniName(); },
         [] {
             const QByteArray text = "[Atari 2600]\r\nEmulator1=/usr/games/stella\r\nEmuDescription1=Stella\r\nUseEmulator=1\r\n";
             WriteFile(GetSysEmulatorsIniName(), text);
             return text;
         },
         [](TFormMain &) {}},
        {"a console list, new games added", [] { return GetSystemGamesListFileName(Atari2600); },
         [] {
             WriteFile(ProgramFolder + "roms/Combat.a26", "rom");
             WriteFile(ProgramFolder + "roms/Adventure.a26", "adv");
             const QByteArray text = (ConsoleListLine("Combat.a26", 3) + "\r\n" + ConsoleListLine("Pitfall.a26", 4) + "\r\n").toUtf8();
             WriteFile(GetSystemGamesListFileName(Atari2600), text);
             return text;
         },
         [](TFormMain &main) {
             main.State.Console.GameFolders[Atari2600][MediaCartridge] = QStringList{ProgramFolder + "roms"};
             main.CreateCustomGamesListNew = false;
             EXPECT_FALSE(main.CreateConsoleGamesLists({Atari2600}, false, true)) << "games added to a list not read";
         }},
        // A games list read at the start is not taken for one without a status line.
        {"MAME's status file, read with its list at the start", [] { return GamesListFolder(0, 1) + "mame.zvstatus"; },
         [] { return ReadFile(GamesListFolder(0, 1) + "mame.zvstatus"); }, [](TFormMain &) {}},
        // Saves that would leave a file read as empty nothing to hold remove it: not one not read.
        {"sysgamefolders.ini, the games folders window's OK", [] { return GetSysGameFoldersIniName(); },
         [] {
             const QByteArray text = "[Atari 2600]\r\nCartridge=/srv/roms/a2600\r\n";
             WriteFile(GetSysGameFoldersIniName(), text);
             return text;
         },
         [](TFormMain &main) { EXPECT_FALSE(SaveSystemGameFolders(main.State.Console)) << "the folders not read were saved"; }},
        {"the systems' software lists, the systems editor's OK", [] { return GetSystemsSoftwareListIniFile(ArcadeSystemMame); },
         [] {
             const QByteArray text = "[Atari 2600]\r\na2600\r\n";
             WriteFile(GetSystemsSoftwareListIniFile(ArcadeSystemMame), text);
             return text;
         },
         [](TFormMain &) { EXPECT_FALSE(SaveSoftwareListAssignment(LoadSoftwareListAssignment()).ok); }},
        {"the software lists left out, Customize's OK with every list in", [] { return GetSoftlistExcludeFile(ArcadeSystemMame); },
         [] {
             const QByteArray text = "a2600\r\nnes\r\n";
             WriteFile(GetSoftlistExcludeFile(ArcadeSystemMame), text);
             return text;
         },
         [](TFormMain &) {
             const QString file = GetSoftlistExcludeFile(ArcadeSystemMame);
             EXPECT_TRUE(LoadNameListFile(file).isEmpty());
             EXPECT_FALSE(SaveNameListFile(file, {}));
         }},
        {"an icon's history, the icon renamed", [] { return IconHistoryFolder() + "pacman.txt"; },
         [] {
             const QByteArray text = "2024-05-01 10:00:00 - Created\r\n";
             WriteFile(IconHistoryFolder() + "pacman.txt", text);
             return text;
         },
         [](TFormMain &) { SaveIconHistory("puckman.ico", LoadIconHistory("pacman.ico"), "pacman.ico"); }},
        {"a MAME option file of a game, saved with no option of its own", [] { return ProgramFolder + "ini/pacman.ini"; },
         [] {
             const QByteArray text = "cheat                     1\r\n";
             WriteFile(ProgramFolder + "ini/pacman.ini", text);
             return text;
         },
         [](TFormMain &) {
             const QString file = ProgramFolder + "ini/pacman.ini";
             EXPECT_FALSE(MameOptionFile().Load(file));
             EXPECT_EQ(SaveCustomOptionFile(MameOptionFile(), file), MameSaveResult::WriteFailed);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ListsProgramFolder lists;
        const QString file = row.file();
        const QByteArray before = row.prepare();
        TakeUntoldRefusedLinkWrites();
        MessageBoxAnswers answers;
        TFormCleanInstallGuide::Runner() = [](TFormCleanInstallGuide &) { return GuideResultSkip; };
        {
            const FileReadFailsForTests failing(file);
            const ::NightModeScope night(1);
            RunStartBeforeTheWindow();
            TFormMain main;
            LoadStartupLooks(main);
            main.FormShow();
            main.FormActivate();
            row.act(main);
            main.FormCloseQuery();
        }
        TFormCleanInstallGuide::Runner() = nullptr;
        EXPECT_EQ(ReadFile(file), before);
        const QStringList naming = BoxesNaming(answers.texts, file);
        ASSERT_EQ(naming.size(), 1) << answers.texts.join("\n---\n").toStdString();
        EXPECT_TRUE(naming[0].contains("could not be read: Input/output error.")) << naming[0].toStdString();
    }
}

// A save that leaves its file nothing to hold removes the file; one of a file whose read failed
// removes nothing, as it writes nothing: what it emptied was only what the failed read gave.
TEST(UnreadSettings, ASaveLeavingNothingRemovesNoFileNotRead)
{
    const struct {
        const char *what;
        std::function<QString()> file;
        QByteArray content;
        std::function<bool(const QString &)> readAndSave;
    } rows[] = {
        {"the console games folders", [] { return GetSysGameFoldersIniName(); }, "[Atari 2600]\r\nROM=/srv/roms/a26;\r\n",
         [](const QString &file) {
             ConsoleSystemSettings settings;
             LoadSystemGameFolders(settings, file);
             return SaveSystemGameFolders(settings, file);
         }},
        {"a list of names", [] { return ProgramFolder + "arcade/mame_softlist_excluded.txt"; }, "nes\r\nsnes\r\n",
         [](const QString &file) { return SaveNameListFile(file, LoadNameListFile(file)); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ListsProgramFolder lists;
        const QString file = row.file();
        WriteFile(file, row.content);
        {
            const FileReadFailsForTests failing(file);
            EXPECT_FALSE(row.readAndSave(file)) << "a save over a file not read succeeds";
        }
        EXPECT_EQ(ReadFile(file), row.content);
        TakeUntoldRefusedLinkWrites();
    }
}

}   // namespace unread_settings_test
