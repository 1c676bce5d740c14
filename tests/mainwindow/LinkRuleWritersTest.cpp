// Every kind of file the program writes, tried as root with another user's links: in a folder of
// the program's that anyone may write to, a link another user put in the place of the file, of a
// folder on its way, or of a folder the writer makes on its way, and that leads to root's files, is
// never written, replaced or removed through, and no folder is made or removed through it. Root's
// files keep every byte, the writer gives up as it does for a file it cannot write, and the
// refusal is noted for the user, once.
#include "appearance/ThemeSettings.h"
#include "arcade/CustomParametersFiles.h"
#include "catalogue/FavoritesProfiles.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListSwap.h"
#include "catalogue/ListFileText.h"
#include "catalogue/SoftwareLists.h"
#include "catalogue/PlayedGames.h"
#include "conscomp/EmulatorPreparation.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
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
#include <vector>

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

struct Writer {
    const char *what;
    std::function<QString()> file;   // where the file link goes: the file refused
    bool folderLink;                 // that link stands for the file's folder, not the file
    // The folder under the program folder that the writer makes on its way when it is missing (or
    // finds there), whose place a folder link takes; null when the file lies in the program folder.
    const char *madeFolder;
    // Returns whether it wrote; `said` gets what a writer that tells the user itself says.
    std::function<bool(const QString &file, QString &said)> write;
    // What the writer needs in place before it runs (behind a folder link: among root's files).
    std::function<void(const QString &file)> prepare = {};
};

std::vector<Writer> Writers()
{
    return {
        {"the main settings", GetMainIniFile, false, "ini_files",
         [](const QString &, QString &) {
             MainSettingsState state;
             return SaveMainSettings(state, true, false).FailedFiles.isEmpty();
         }},
        {"zv_extras.ini", GetExtrasIniFile, false, nullptr,
         [](const QString &file, QString &) {
             GameDocumentsSettings docs;
             return SaveGameDocumentsSettings(docs, file);
         }},
        {"a topic settings file under ini_files", GetLightModeIniFile, false, "ini_files",
         [](const QString &file, QString &) {
             IniFile ini(file);
             ini.WriteString("Colors", "A", "1");
             return ini.UpdateFile();
         }},
        {"a games list file", [] { return GamesListFolder(0, 1) + GetEmulatorListFileName(1, ListKindGames); }, false, "arcade",
         [](const QString &file, QString &) { return WriteListFile(file, "pacman\r\n"); }},
        {"a games list written as it is made", [] { return GamesListFolder(0, 1) + GetEmulatorListFileName(1, ListKindGames); },
         false, "arcade",
         [](const QString &file, QString &) {
             StreamedListFile list(file);
             list.AddLine("pacman");
             return list.Commit();
         }},
        {"a list's staging folder", [] { return GamesListFolder(0, 1) + QLatin1String(StagingFolderPrefix) + QStringLiteral("mame"); },
         true, "arcade",
         [](const QString &file, QString &) {
             const ListSwapResult swapped = SwapInStagedList(file + '/', GamesListFolder(0, 1), 1);
             return swapped.Outcome == ListSwapOutcome::Finished;
         }},
        {"a software list's name list", [] { return GetSoftlistExcludeFile(1); }, false, "arcade",
         [](const QString &file, QString &) { return SaveNameListFile(file, {QStringLiteral("a2600")}); }},
        {"a favorites profile", [] { return GetFavoritesFile(); }, false, "favorites",
         [](const QString &file, QString &) {
             FavoritesFile favorites;
             favorites.Load(file, false);
             favorites.Add(QStringLiteral("pacman"));
             return favorites.Save();
         }},
        {"the played games", [] { return GetArcadePlayedGamesFile(1); }, false, "arcade",
         [](const QString &file, QString &) {
             PlayedValues values;
             values.PlayCount = 1;
             return SaveArcadePlayedLine(file, ArcadePlayedKey("pacman", ""), values);
         }},
        {"a game's custom parameters", [] { return GetCustomParamsFolder(1) + QStringLiteral("pacman.txt"); }, false, "arcade",
         [](const QString &file, QString &) {
             QString error;   // names the folder only; the refusal is told with the file
             return SaveCustomParametersFile(file, QStringLiteral("-nowindow"), &error);
         }},
        {"a Night Mode profile", [] { return GetNightModeFolder() + QStringLiteral("Mine.ini"); }, false, "nightmode",
         [](const QString &file, QString &) { return SaveNightModeProfile(NightModeColors(), file).Ok(); }},
        {"an exported list", [] { return ProgramFolder + QStringLiteral("exports/games.txt"); }, false, "exports",
         [](const QString &file, QString &) { return WriteFileAtomically(file, "pacman\r\n").ok; }},
        {"a scan result", [] { return StatusFilePath(1); }, false, "arcade",
         [](const QString &file, QString &) {
             StatusLines status;
             status.Load(file);
             GameRecord game;
             game.SetName = QStringLiteral("pacman");
             status.Update(game);
             return status.Save();
         }},
        {"WinApe.ini prepared for a cartridge", [] { return ProgramFolder + QStringLiteral("winape/WinApe.ini"); }, false, "winape",
         [](const QString &file, QString &said) {
             PreparedEntries before;
             return WriteWinApeSettings(QFileInfo(file).path() + "/WinApe.exe", "/games/a.cpr", "", "", "", before, &said);
         },
         [](const QString &file) {
             WriteFile(QFileInfo(file).path() + "/WinApe.exe");
             if (!QFileInfo::exists(file))
                 WriteFile(file, "[Configuration]\r\n");
         }},
        {"the Apple IIGS configuration prepared for a disk", [] { return ProgramFolder + QStringLiteral("kegs/config.kegs"); },
         false, "kegs",
         [](const QString &file, QString &said) {
             PreparedEntries before;
             return WriteAppleIIgsConfig(file, {"/games/a.po"}, before, &said);
         },
         [](const QString &file) {
             if (!QFileInfo::exists(file))
                 WriteFile(file, "s7d1 = \r\n");
         }},
        {"a game file copied by the file tools", [] { return ProgramFolder + QStringLiteral("copies/MAME"); }, true, "copies",
         [](const QString &file, QString &) {
             return CopyGameFile(ProgramFolder + "roms/pacman.zip", file, true).Done;
         },
         [](const QString &) { WriteFile(ProgramFolder + "roms/pacman.zip", "a game"); }},
        {"a game file moved by the file tools", [] { return ProgramFolder + QStringLiteral("moves/MAME"); }, true, "moves",
         [](const QString &file, QString &) {
             return MoveGameFile(ProgramFolder + "roms/galaga.zip", file, true).Done;
         },
         [](const QString &) { WriteFile(ProgramFolder + "roms/galaga.zip", "a game"); }},
        {"a game file deleted by the file tools", [] { return ProgramFolder + QStringLiteral("deletes"); }, true, nullptr,
         [](const QString &file, QString &) { return DeleteGameFile(file + "/root.txt").Done; }},
        {"an emulator's list output", [] { return GamesListFolder(0, 1) + QStringLiteral("mame_listslots.zv.new"); }, false, "arcade",
         [](const QString &file, QString &) {
             ProcessRunner runner;
             ProcessCommand command;
             command.Program = QStringLiteral("/bin/echo");
             command.Arguments = {QStringLiteral("<mame/>")};
             command.OutputFile = file;
             return ProcessBatch::RunAndWait(runner, command) == 0 && ReadFile(file) == "<mame/>\n";
         }},
    };
}

// A program folder (mode 1777, as a fresh folder anyone may write to) with root's files beside
// it; `plant` puts the other user's link in place (it may move the program folder behind it),
// then the writer runs.
void WalkWriter(const Writer &w, const std::function<QString(const QString &roots)> &plant)
{
    QTemporaryDir program, roots;
    ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 01777), 0);
    const ProgramFolderScope scope(program.path() + '/');
    WriteFile(roots.filePath("root.txt"), "root's file\r\n");
    WriteFile(roots.filePath(".swap"), "+mame.zv\n");
    WriteFile(roots.filePath("mame.zv"), "root's list\r\n");
    const QString link = plant(roots.path());
    const QString file = w.file();
    if (w.prepare)
        w.prepare(file);
    const std::map<QString, QByteArray> before = FilesUnder(roots.path());
    TakeUntoldRefusedLinkWrites();

    QString said;
    EXPECT_FALSE(w.write(file, said)) << "the writer gives up";
    EXPECT_EQ(FilesUnder(roots.path()), before) << "root's files keep every byte, and no folder is made among them";
    const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    if (!said.isEmpty()) {
        EXPECT_TRUE(said.contains("another user could have put there")) << "the writer's own message says why: " << said.toStdString();
        return;
    }
    EXPECT_FALSE(told.isEmpty()) << "noted for the user";
    for (const RefusedLinkWrite &refused : told)
        EXPECT_TRUE(refused.File.startsWith(QDir::cleanPath(link))) << refused.File.toStdString();
}

} // namespace

TEST(LinkRuleWriters, NoWriterGoesThroughAnotherUsersLink)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    for (const Writer &w : Writers()) {
        SCOPED_TRACE(w.what);
        WalkWriter(w, [&w](const QString &roots) {
            const QString file = w.file();
            PlantLink(w.folderLink ? roots : roots + QStringLiteral("/root.txt"), file);
            return file;
        });
    }
}

// The link stands where the writer makes a folder on its way (in a fresh program folder, the
// "arcade" folder that the played games' folder goes into), or for the program folder itself: no
// folder is made in root's folder through it, and no file written.
TEST(LinkRuleWriters, NoWriterMakesAFolderThroughAnotherUsersLink)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    for (const Writer &w : Writers()) {
        if (!w.madeFolder)
            continue;
        SCOPED_TRACE(w.what);
        {
            SCOPED_TRACE("in place of the folder it makes");
            WalkWriter(w, [&w](const QString &roots) {
                const QString link = ProgramFolder + QLatin1String(w.madeFolder);
                PlantLink(roots, link);
                return link;
            });
        }
        SCOPED_TRACE("in place of the program folder");
        WalkWriter(w, [](const QString &roots) {
            const QString link = ProgramFolder + QStringLiteral("zorvane");
            PlantLink(roots, link);
            ProgramFolder = link + '/';   // the walk's scope puts the old one back
            return link;
        });
    }
}

// A copy that fails takes back the folders it made, but where another user put a link in the
// place of one of them meanwhile (in a folder anyone may write to, without the sticky bit, where
// a folder of root's can be renamed away), the empty folder of root's it leads to stays.
TEST(LinkRuleWriters, AFailedCopyRemovesNoFolderThroughAnotherUsersLink)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    QTemporaryDir program, roots;
    const ProgramFolderScope scope(program.path() + '/');
    QDir().mkpath(roots.filePath("MAME"));
    WriteFile(ProgramFolder + "roms/pacman.zip", "a game");
    const QString destination = QDir(program.path()).canonicalPath() + QStringLiteral("/games");
    QDir().mkpath(destination);
    ASSERT_EQ(::chmod(QFile::encodeName(destination).constData(), 0777), 0);
    const QString made = destination + QStringLiteral("/arcade");
    bool swapped = false;
    const FileWriteCheckedForTests hook([&](const QString &real) {
        // The copy's partial file is about to be made in the folders the copy made.
        if (swapped || !real.startsWith(made + QStringLiteral("/MAME/")))
            return;
        swapped = true;
        ASSERT_TRUE(QDir().rename(made, made + QStringLiteral(".moved")));
        ASSERT_TRUE(QFile::link(roots.path(), made));
        ASSERT_EQ(::lchown(QFile::encodeName(made).constData(), OtherUser, OtherUser), 0);
    });
    TakeUntoldRefusedLinkWrites();

    EXPECT_FALSE(CopyGameFile(ProgramFolder + "roms/pacman.zip", made + QStringLiteral("/MAME"), false).Done);
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(QFileInfo(roots.filePath("MAME")).isDir()) << "root's empty folder stays";
    EXPECT_TRUE(QFileInfo(made).isSymLink()) << "the link is the other user's to remove";
    bool told = false;
    for (const RefusedLinkWrite &refused : TakeUntoldRefusedLinkWrites())
        told = told || refused.File == made + QStringLiteral("/MAME");
    EXPECT_TRUE(told) << "the folder left is told";
}
