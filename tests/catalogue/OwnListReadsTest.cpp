// The games lists, favorites profiles and played games are the program's own files, read under the
// rule they are written by: in a folder others may write to, what another user put there (their
// link, folder or file) is not read or gone into; the list counts as absent, never as a damaged
// one to make again, and the user is told once which file and why. Nothing there holds a read: a
// named pipe in the place of a list is refused at once, whoever put it there.
#include "catalogue/FavoritesProfiles.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/GamesListSwap.h"
#include "catalogue/PlayedGames.h"
#include "core/DataPaths.h"
#include "core/LinkRuleOperations.h"
#include "core/RefusedLinkWrites.h"
#include "platform/RegularFiles.h"

#include "common/ListsProgramFolder.h"
#include "common/NamedPipes.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint OtherUser = 65534;

void GiveToOtherUser(const QString &path)
{
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), OtherUser, OtherUser), 0) << path.toStdString();
}

// Every entry under the folder (and the folder) becomes the other user's.
void GiveTreeToOtherUser(const QString &folder)
{
    GiveToOtherUser(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        GiveToOtherUser(it.next());
}

void LetAnyoneWrite(const QString &folder)
{
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0) << folder.toStdString();
}

// The other user's file (a copy of `from`, changed so that reading it would show) in place of `path`,
// in its folder made one anyone may write to.
void PlantTheirFile(const QString &from, const QString &path)
{
    LetAnyoneWrite(QFileInfo(path).path());
    const QByteArray theirs = ReadFile(from).replace("Pac-Man", "Their Man");
    QFile::remove(path);
    WriteFile(path, theirs);
    GiveToOtherUser(path);
}

void PlantPipe(const QString &path)
{
    QFile::remove(path);
    ASSERT_TRUE(MakeNamedPipe(path)) << path.toStdString();
}

struct LoadedGames {
    int Mame = 0, Hbmame = 0, SoftwareList = 0, Console = 0;
    int PacmanFavorite = -1, PacmanPlays = -1;
};

LoadedGames Load(GamesListLoadReport &report)
{
    GamesListData list;
    GamesListLoadOptions options;
    options.FavoritesFile = GetFavoritesFolder() + DefaultFavoritesProfile;
    report = LoadGamesList(list, options);
    LoadedGames games;
    for (const TEasyGameInfo &item : list.Items) {
        if (item.GameKind == 1)
            ++games.Console;
        else if (!item.SoftwareList.isEmpty())
            ++games.SoftwareList;
        else
            ++(item.ArcadeSystem == 1 ? games.Mame : games.Hbmame);
        if (item.GameKind == 0 && item.ArcadeSystem == 1 && item.SetName == QLatin1String("pacman")) {
            games.PacmanFavorite = item.Favorite;
            games.PacmanPlays = int(item.PlayCount);
            EXPECT_EQ(item.Title, "Pac-Man (Midway)") << "never the other user's list";
        }
    }
    return games;
}

}   // namespace

TEST(OwnListReads, WhatAnotherUserPutThereIsNoListAndNothingWaitsOnAPipe)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files, folders and links";
    const QString fixture = QStringLiteral(ZV_TEST_DATA_DIR "/lists/");
    // The fixture has 6 MAME games, 3 of HBMAME, 3 of a MAME software list and 2 console games;
    // pacman is a favorite played three times. Its MAME list has a line its status file lacks.
    const LoadedGames whole{6, 3, 3, 2, 1, 3};
    const LoadedGames noArcade{0, 0, 0, 2, -1, -1};
    const LoadedGames noMame{0, 3, 3, 2, -1, -1};
    const char *const mameWarning = "mame.zv does not match its status file";
    const struct {
        const char *what;
        std::function<void(const QString &root, const QString &theirs)> plant;
        LoadedGames loaded;
        const char *refused;   // what the refusal names, under the program folder; null: nothing refused
        const char *warning;   // a warning of the load; null: none
        const char *pipe;      // the named pipe planted, under the program folder
    } rows[] = {
        {"root's own lists in folders anyone may write to",
         [](const QString &root, const QString &) {
             for (const char *folder : {"", "arcade", "arcade/games", "favorites", "arcade/played_games"})
                 LetAnyoneWrite(root + folder);
         },
         whole, nullptr, mameWarning, nullptr},
        {"another user's arcade folder in a program folder anyone may write to",
         [](const QString &root, const QString &) {
             LetAnyoneWrite(root);
             GiveTreeToOtherUser(root + "arcade");
         },
         noArcade, "arcade", nullptr, nullptr},
        {"another user's link to their arcade folder",
         [](const QString &root, const QString &theirs) {
             LetAnyoneWrite(root);
             ASSERT_TRUE(QDir().rename(root + "arcade", theirs + "arcade"));
             GiveTreeToOtherUser(theirs + "arcade");
             ASSERT_TRUE(QFile::link(theirs + "arcade", root + "arcade"));
             GiveToOtherUser(root + "arcade");
         },
         noArcade, "arcade", nullptr, nullptr},
        {"another user's console folder",
         [](const QString &root, const QString &) {
             LetAnyoneWrite(root);
             GiveTreeToOtherUser(root + "console_computer");
         },
         {6, 3, 3, 0, 1, 3}, "console_computer", mameWarning, nullptr},
        {"another user's games list in a games folder anyone may write to",
         [&fixture](const QString &root, const QString &) {
             PlantTheirFile(fixture + "arcade/games/mame.zv", root + "arcade/games/mame.zv");
         },
         noMame, "arcade/games/mame.zv", nullptr, nullptr},
        {"another user's status file beside the list",
         [&fixture](const QString &root, const QString &) {
             PlantTheirFile(fixture + "arcade/games/mame.zvstatus", root + "arcade/games/mame.zvstatus");
         },
         noMame, "arcade/games/mame.zvstatus", nullptr, nullptr},
        {"another user's link to their games list",
         [&fixture](const QString &root, const QString &theirs) {
             LetAnyoneWrite(root + "arcade/games");
             WriteFile(theirs + "mame.zv", ReadFile(fixture + "arcade/games/mame.zv").replace("Pac-Man", "Their Man"));
             QFile::remove(root + "arcade/games/mame.zv");
             ASSERT_TRUE(QFile::link(theirs + "mame.zv", root + "arcade/games/mame.zv"));
             GiveToOtherUser(root + "arcade/games/mame.zv");
         },
         noMame, "arcade/games/mame.zv", nullptr, nullptr},
        {"another user's software list",
         [&fixture](const QString &root, const QString &) {
             PlantTheirFile(fixture + "arcade/mame_softwarelist_games/nes.zv", root + "arcade/mame_softwarelist_games/nes.zv");
         },
         {6, 3, 0, 2, 1, 3}, "arcade/mame_softwarelist_games/nes.zv", mameWarning, nullptr},
        {"a named pipe in the place of a games list", [](const QString &root, const QString &) { PlantPipe(root + "arcade/games/mame.zv"); },
         noMame, nullptr, nullptr, "arcade/games/mame.zv"},
        {"another user's favorites profile",
         [&fixture](const QString &root, const QString &) {
             PlantTheirFile(fixture + "favorites/favorites.txt", root + "favorites/favorites.txt");
         },
         {6, 3, 3, 2, 0, 3}, "favorites/favorites.txt", mameWarning, nullptr},
        {"another user's link to their favorites profile",
         [&fixture](const QString &root, const QString &theirs) {
             LetAnyoneWrite(root + "favorites");
             WriteFile(theirs + "favorites.txt", ReadFile(fixture + "favorites/favorites.txt"));
             QFile::remove(root + "favorites/favorites.txt");
             ASSERT_TRUE(QFile::link(theirs + "favorites.txt", root + "favorites/favorites.txt"));
             GiveToOtherUser(root + "favorites/favorites.txt");
         },
         {6, 3, 3, 2, 0, 3}, "favorites/favorites.txt", mameWarning, nullptr},
        {"another user's played games",
         [&fixture](const QString &root, const QString &) {
             PlantTheirFile(fixture + "arcade/played_games/mame.txt", root + "arcade/played_games/mame.txt");
         },
         {6, 3, 3, 2, 1, 0}, "arcade/played_games/mame.txt", mameWarning, nullptr},
        {"a named pipe in the place of the favorites profile",
         [](const QString &root, const QString &) { PlantPipe(root + "favorites/favorites.txt"); },
         {6, 3, 3, 2, 0, 3}, nullptr, mameWarning, "favorites/favorites.txt"},
        {"a named pipe in the place of the played games",
         [](const QString &root, const QString &) { PlantPipe(root + "arcade/played_games/mame.txt"); },
         {6, 3, 3, 2, 1, 0}, nullptr, mameWarning, "arcade/played_games/mame.txt"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ListsProgramFolder lists;
        QTemporaryDir theirs;
        row.plant(lists.Root, theirs.path() + QLatin1Char('/'));
        TakeUntoldRefusedLinkWrites();
        GamesListLoadReport report;
        const QStringList pipes = row.pipe ? QStringList{lists.Root + row.pipe} : QStringList();
        const LoadedGames games = CallBeside("the load", pipes, [&report] { return Load(report); });
        EXPECT_EQ(games.Mame, row.loaded.Mame);
        EXPECT_EQ(games.Hbmame, row.loaded.Hbmame);
        EXPECT_EQ(games.SoftwareList, row.loaded.SoftwareList);
        EXPECT_EQ(games.Console, row.loaded.Console);
        EXPECT_EQ(games.PacmanFavorite, row.loaded.PacmanFavorite);
        EXPECT_EQ(games.PacmanPlays, row.loaded.PacmanPlays);
        EXPECT_TRUE(report.CutLists.empty()) << "no list to make again over theirs";
        if (row.warning) {
            ASSERT_EQ(report.ListWarnings.size(), 1);
            EXPECT_TRUE(report.ListWarnings[0].contains(row.warning)) << report.ListWarnings[0].toStdString();
        } else {
            EXPECT_TRUE(report.ListWarnings.isEmpty()) << report.ListWarnings.value(0).toStdString();
        }
        const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
        if (row.pipe) {
            // A named pipe is told once as such, with the files the program did not read.
            ASSERT_EQ(told.size(), 1) << told.value(0).File.toStdString();
            EXPECT_EQ(told[0].File, lists.Root + row.pipe);
            EXPECT_TRUE(told[0].Read);
            EXPECT_EQ(told[0].Reason, NotRegularFileText(ErrorNamedPipe));
            CallBeside("the second load", pipes, [&report] { return Load(report); });
            EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "told once";
            continue;
        }
        if (!row.refused) {
            EXPECT_TRUE(told.isEmpty()) << told.value(0).File.toStdString();
            continue;
        }
        const QString refused = lists.Root + row.refused;
        ASSERT_FALSE(told.isEmpty()) << "the user is told";
        for (const RefusedLinkWrite &refusal : told) {
            EXPECT_TRUE(refusal.Read) << refusal.File.toStdString();
            EXPECT_TRUE(QFileInfo::exists(refusal.File)) << "a file that is not there is not told: " << refusal.File.toStdString();
            EXPECT_TRUE(refusal.File.startsWith(refused)) << refusal.File.toStdString();
            EXPECT_TRUE(refusal.File == refused ? refusal.Reason.contains("another user")
                                                : refusal.Reason.contains(QDir::toNativeSeparators(refused)))
                << refusal.Reason.toStdString();
        }
        Load(report);
        EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "told once";
    }
}

// A played-games file or a profile that was not read is never replaced by what the program would
// write in its place, and a listing of the profiles leaves out another user's.
TEST(OwnListReads, WhatWasNotReadIsNotWrittenOver)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files";
    const struct {
        const char *what;
        bool pipe;
    } rows[] = {{"another user's file", false}, {"a named pipe", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString played = dir.filePath("played_games/mame.txt");
        const QString profile = dir.filePath("favorites/Racing.txt");
        for (const QString &path : {played, profile}) {
            WriteFile(path, "outrun=1;0;0\r\n");
            LetAnyoneWrite(QFileInfo(path).path());
            if (row.pipe)
                PlantPipe(path);
            else
                GiveToOtherUser(path);
        }
        EXPECT_FALSE(CallBeside("the played games' save", {played}, [&] { return SaveArcadePlayedLine(played, "pacman", {1, 0, 0}); }));
        FavoritesFile favorites;
        EXPECT_FALSE(CallBeside("the profile's load", {profile}, [&] { return favorites.Load(profile, true); }));
        favorites.Add("pacman=mame");
        QString error;
        EXPECT_FALSE(CallBeside("the profile's save", {profile}, [&] { return favorites.Save(&error); }));
        EXPECT_TRUE(error.contains(row.pipe ? "named pipe" : "another user")) << error.toStdString();
        for (const QString &path : {played, profile}) {
            const QFileInfo file(path);
            if (row.pipe) {
                struct stat st;
                EXPECT_TRUE(::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << "left as it is";
            } else {
                EXPECT_EQ(ReadFile(path), "outrun=1;0;0\r\n");
                EXPECT_EQ(file.ownerId(), OtherUser);
            }
        }
    }

    QTemporaryDir dir, elsewhere;
    const QString folder = dir.filePath("favorites/");
    WriteFile(folder + "Mine.txt", "pacman=mame\r\n");
    WriteFile(folder + "Theirs.txt", "pacman=mame\r\n");
    WriteFile(elsewhere.filePath("Linked.txt"), "pacman=mame\r\n");
    ASSERT_TRUE(QFile::link(elsewhere.filePath("Linked.txt"), folder + "Linked.txt"));
    LetAnyoneWrite(folder);
    GiveToOtherUser(folder + "Theirs.txt");
    TakeUntoldRefusedLinkWrites();
    EXPECT_EQ(ListFavoritesProfiles(folder), (QStringList{"Linked.txt", "Mine.txt"})) << "root's own link is followed";
    const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].File, folder + "Theirs.txt");
    EXPECT_TRUE(told[0].Read);
}

// A staging folder another user made in a list folder anyone may write to is no list of the
// program's waiting to be swapped in: the start leaves it, and the list, as they are.
TEST(OwnListReads, AnotherUsersStagingFolderIsNeverSwappedIn)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's folders";
    ListsProgramFolder lists;
    const QString games = lists.Root + "arcade/games/";
    const QByteArray list = ReadFile(games + "mame.zv");
    LetAnyoneWrite(games);
    const QString staging = games + StagingFolderPrefix + "mame/";
    WriteFile(staging + "mame.zv", "[info_file]\r\ntheirs\r\n");
    WriteFile(staging + "mame.zvstatus", "theirs\r\n");
    ASSERT_TRUE(WriteListSwapNote(staging, {{"mame.zv", "mame.zvstatus"}, {}, {}, {}}));
    GiveTreeToOtherUser(staging);
    TakeUntoldRefusedLinkWrites();
    const StaleStagingReport report = RemoveStaleStagingFolders();
    EXPECT_EQ(report.Handled, 0);
    EXPECT_TRUE(report.Messages.isEmpty()) << report.Messages.value(0).FullText().toStdString();
    EXPECT_EQ(ReadFile(games + "mame.zv"), list);
    EXPECT_EQ(ReadFile(staging + "mame.zv"), "[info_file]\r\ntheirs\r\n");
    const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].File, QDir::cleanPath(staging));
}

// A folder of the program's own moved aside between its check and its listing, and another user's
// folder with their profiles put in its place (in a program folder anyone may rename in): what is
// listed is the folder judged, and none of theirs is named.
TEST(OwnListReads, AFolderChangedAfterItsCheckIsNotListed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's folder";
    QTemporaryDir tmp;
    const QString program = tmp.path() + "/program";
    const QString folder = program + "/favorites";
    WriteFile(folder + "/Racing.txt", "pacman\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0777), 0);
    EXPECT_EQ(OwnFolderEntries(folder, {"*.txt"}, QDir::Files), QStringList{"Racing.txt"});
    bool swapped = false;
    const FileWriteCheckedForTests hook([&](const QString &) {
        if (std::exchange(swapped, true))
            return;
        ASSERT_TRUE(QFile::rename(folder, folder + ".old"));
        WriteFile(folder + "/Theirs.txt", "galaga\r\n");
        GiveTreeToOtherUser(folder);
    });
    const QStringList listed = OwnFolderEntries(folder, {"*.txt"}, QDir::Files);
    ASSERT_TRUE(swapped) << "listed without a look at the folder it lists";
    EXPECT_FALSE(listed.contains("Theirs.txt")) << listed.join(' ').toStdString();
}
