// Every kind of file the program writes, tried as root with another user's links: in a folder of
// the program's that anyone may write to, a link another user put in the place of the file (or of
// a folder on its way) and that leads to root's files is never written, replaced or removed
// through. Root's files keep every byte, the writer gives up as it does for a file it cannot write,
// and the refusal is noted for the user, once.
#include "catalogue/FavoritesProfiles.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListSwap.h"
#include "catalogue/ListFileText.h"
#include "catalogue/PlayedGames.h"
#include "conscomp/EmulatorPreparation.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/ExtrasSettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/ProcessRunner.h"
#include "gamefiles/GameFilesEngine.h"
#include "gamefiles/ScanResults.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint OtherUser = 65534;

// Every entry under a folder with its bytes (a folder as "<folder>"), links not followed.
std::map<QString, QByteArray> FilesUnder(const QString &folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path.mid(folder.size())] = QFileInfo(path).isDir() ? QByteArray("<folder>") : ReadFile(path);
    }
    return files;
}

// The folder (made when missing) is one anyone may write to, and the path in it becomes another
// user's link to `to`.
void PlantLink(const QString &to, const QString &link)
{
    const QString folder = QFileInfo(link).path();
    QDir().mkpath(folder);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(to, link));
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), OtherUser, OtherUser), 0);
}

} // namespace

TEST(LinkRuleWriters, NoWriterGoesThroughAnotherUsersLink)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    struct Case {
        const char *what;
        std::function<QString()> file;   // where the link goes: the file refused
        bool folderLink;                 // the link stands for the file's folder, not the file
        // Returns whether it wrote; `said` gets what a writer that tells the user itself says.
        std::function<bool(const QString &file, QString &said)> write;
    };
    const Case cases[] = {
        {"the main settings", GetMainIniFile, false,
         [](const QString &, QString &) {
             MainSettingsState state;
             return SaveMainSettings(state, true, false).FailedFiles.isEmpty();
         }},
        {"zv_extras.ini", GetExtrasIniFile, false,
         [](const QString &file, QString &) {
             GameDocumentsSettings docs;
             return SaveGameDocumentsSettings(docs, file);
         }},
        {"a topic settings file under ini_files", GetLightModeIniFile, false,
         [](const QString &file, QString &) {
             IniFile ini(file);
             ini.WriteString("Colors", "A", "1");
             return ini.UpdateFile();
         }},
        {"a games list file", [] { return GamesListFolder(0, 1) + GetEmulatorListFileName(1, ListKindGames); }, false,
         [](const QString &file, QString &) { return WriteListFile(file, "pacman\r\n"); }},
        {"a games list written as it is made", [] { return GamesListFolder(0, 1) + GetEmulatorListFileName(1, ListKindGames); },
         false,
         [](const QString &file, QString &) {
             StreamedListFile list(file);
             list.AddLine("pacman");
             return list.Commit();
         }},
        {"a list's staging folder", [] { return GamesListFolder(0, 1) + QLatin1String(StagingFolderPrefix) + QStringLiteral("mame"); }, true,
         [](const QString &file, QString &) {
             const ListSwapResult swapped = SwapInStagedList(file + '/', GamesListFolder(0, 1), 1);
             return swapped.Outcome == ListSwapOutcome::Finished;
         }},
        {"a favorites profile", [] { return GetFavoritesFile(); }, false,
         [](const QString &file, QString &) {
             FavoritesFile favorites;
             favorites.Load(file, false);
             favorites.Add(QStringLiteral("pacman"));
             return favorites.Save();
         }},
        {"the played games", [] { return GetArcadePlayedGamesFile(1); }, false,
         [](const QString &file, QString &) {
             PlayedValues values;
             values.PlayCount = 1;
             return SaveArcadePlayedLine(file, ArcadePlayedKey("pacman", ""), values);
         }},
        {"an exported list", [] { return ProgramFolder + QStringLiteral("exports/games.txt"); }, false,
         [](const QString &file, QString &) { return WriteFileAtomically(file, "pacman\r\n").ok; }},
        {"a scan result", [] { return StatusFilePath(1); }, false,
         [](const QString &file, QString &) {
             StatusLines status;
             status.Load(file);
             GameRecord game;
             game.SetName = QStringLiteral("pacman");
             status.Update(game);
             return status.Save();
         }},
        {"WinApe.ini prepared for a cartridge", [] { return ProgramFolder + QStringLiteral("winape/WinApe.ini"); }, false,
         [](const QString &file, QString &said) {
             WriteFile(QFileInfo(file).path() + "/WinApe.exe");
             PreparedEntries before;
             return WriteWinApeSettings(QFileInfo(file).path() + "/WinApe.exe", "/games/a.cpr", "", "", "", before, &said);
         }},
        {"the Apple IIGS configuration prepared for a disk", [] { return ProgramFolder + QStringLiteral("kegs/config.kegs"); },
         false,
         [](const QString &file, QString &said) {
             PreparedEntries before;
             return WriteAppleIIgsConfig(file, {"/games/a.po"}, before, &said);
         }},
        {"a game file copied by the file tools", [] { return ProgramFolder + QStringLiteral("copies"); }, true,
         [](const QString &file, QString &) {
             WriteFile(ProgramFolder + "roms/pacman.zip", "a game");
             return CopyGameFile(ProgramFolder + "roms/pacman.zip", file, true).Done;
         }},
        {"a game file moved by the file tools", [] { return ProgramFolder + QStringLiteral("moves"); }, true,
         [](const QString &file, QString &) {
             WriteFile(ProgramFolder + "roms/galaga.zip", "a game");
             return MoveGameFile(ProgramFolder + "roms/galaga.zip", file, true).Done;
         }},
        {"a game file deleted by the file tools", [] { return ProgramFolder + QStringLiteral("deletes"); }, true,
         [](const QString &file, QString &) { return DeleteGameFile(file + "/root.txt").Done; }},
        {"an emulator's list output", [] { return GamesListFolder(0, 1) + QStringLiteral("mame_listslots.zv.new"); }, false,
         [](const QString &file, QString &said) {
             ProcessRunner runner;
             runner.ReportFailure = [&said](const QString &, const QString &, const QString &error) { said = error; };
             ProcessCommand command;
             command.Program = QStringLiteral("/bin/echo");
             command.Arguments = {QStringLiteral("<mame/>")};
             command.OutputFile = file;
             return ProcessBatch::RunAndWait(runner, command) == 0 && ReadFile(file) == "<mame/>\n";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir program, roots;
        ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 01777), 0);
        const ProgramFolderScope scope(program.path() + '/');
        WriteFile(roots.filePath("root.txt"), "root's file\r\n");
        WriteFile(roots.filePath(".swap"), "+mame.zv\n");
        WriteFile(roots.filePath("mame.zv"), "root's list\r\n");
        const QString file = c.file();
        PlantLink(c.folderLink ? roots.path() : roots.filePath("root.txt"), file);
        const std::map<QString, QByteArray> before = FilesUnder(roots.path());
        TakeUntoldRefusedLinkWrites();

        QString said;
        EXPECT_FALSE(c.write(file, said)) << "the writer gives up";
        EXPECT_EQ(FilesUnder(roots.path()), before) << "root's files keep every byte";
        const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
        if (!said.isEmpty()) {
            EXPECT_TRUE(said.contains("another user could have put there")) << "the writer's own message says why: " << said.toStdString();
            continue;
        }
        EXPECT_FALSE(told.isEmpty()) << "noted for the user";
        for (const RefusedLinkWrite &refused : told)
            EXPECT_TRUE(refused.File.startsWith(QDir::cleanPath(file))) << refused.File.toStdString();
    }
}
