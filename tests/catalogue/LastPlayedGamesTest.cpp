/*
 * Reads played-games files into TPlayedGameInfo records and ties those records to a loaded games
 * list. Two tests pass literal text through Read, which puts it in a temporary file and returns
 * the parsed records; they cover the line limit and the arcade and console line formats. The last
 * test works on the stored test data instead: favorites are loaded first because the played games
 * are marked from them, and matching with the games list comes at the end.
 */
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "catalogue/FavoritesProfiles.h"
#include "catalogue/GamesListLoader.h"
#include "catalogue/LastPlayedGames.h"

#include "common/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Kind 0 parses arcade lines and kind 1 console lines. The file is deleted with its folder on
// return, so only the returned records remain to be checked.
std::vector<TPlayedGameInfo> Read(const QByteArray &text, int kind, int system, const FavoritesFile *profile = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("played.txt"));
    WriteFile(path, text);
    std::vector<TPlayedGameInfo> played;
    ReadPlayedGamesFile(path, kind, system, profile, played);
    return played;
}

}   // namespace

TEST(LastPlayedGames, OnlyTheNewest25LinesCount)
{
    // Lines game0 to game39 are written; the limit of 25 leaves game0 to game24.
    QByteArray forty;
    for (int i = 0; i < 40; ++i)
        forty += "game" + QByteArray::number(i) + "=1\r\n";
    const std::vector<TPlayedGameInfo> all = Read(forty, 0, 1);
    ASSERT_EQ(all.size(), 25u);
    EXPECT_EQ(all.front().GameName, "game0") << "the first lines are the newest";
    EXPECT_EQ(all.back().GameName, "game24");

    QByteArray gap = forty;
    // Only the third line contains this text, as "game12=1" and "game22=1" do not. The limit
    // counts lines, so game25 does not move up and 24 games remain.
    gap.replace("game2=1\r\n", "\r\n");
    EXPECT_EQ(Read(gap, 0, 1).size(), 24u) << "an empty line still uses up its place";
}

TEST(LastPlayedGames, ArcadeAndConsoleLines)
{
    // The value is play count, last played and play time, parted by semicolons; parts left out
    // stay 0. A backslash in the name splits off the software list, so "nes\smb" gives "nes" and
    // "smb".
    const std::vector<TPlayedGameInfo> arcade =
        Read("pacman=3\r\nnes\\smb=2;1483043786\r\nkinst=4;1483043786;61000<title>Killer Instinct/>\r\nbroken\r\n", 0, 1);
    ASSERT_EQ(arcade.size(), 3u) << "a line without a value is no game";
    EXPECT_EQ(arcade[0].Values.PlayCount, 3u);
    EXPECT_EQ(arcade[0].Values.LastPlayed, 0);
    EXPECT_EQ(arcade[1].SoftwareList, "nes");
    EXPECT_EQ(arcade[1].GameName, "smb");
    EXPECT_EQ(arcade[1].Values.LastPlayed, 1483043786);
    EXPECT_EQ(arcade[2].Values.PlayTime, 61000u) << "the title part is ignored";
    EXPECT_EQ(arcade[2].ArcadeSystem, 1);

    QTemporaryDir dir;
    // System 012 and media 2 agree with the 12 given to Read and the 2 after the first console
    // line's tag; the file name differs only in case.
    WriteFile(dir.filePath("fav.txt"), QByteArray("012 2 <file>caf\xC3\xA9 game.zip\r\n"));
    FavoritesFile profile;
    profile.Load(dir.filePath("fav.txt"), false);
    // After the tag come the media number, a space and the same three values: "2
    // 5;1483043786;90000" is media 2, played 5 times.
    const std::vector<TPlayedGameInfo> console =
        Read("<file>Caf\xC3\xA9 Game.zip/>2 5;1483043786;90000\r\n<file>cut.zip/>\r\n<file>x.zip/>3 1;0;0\r\n", 1, 12, &profile);
    ASSERT_EQ(console.size(), 2u) << "a line cut off after the tag names no game";
    EXPECT_EQ(console[0].GameName, QString::fromUtf8("Caf\xC3\xA9 Game.zip"));
    EXPECT_EQ(console[0].Title, QString::fromUtf8("Caf\xC3\xA9 Game"));
    EXPECT_EQ(console[0].Media, 2);
    EXPECT_EQ(console[0].NeedsUtf8, 1);
    EXPECT_EQ(console[0].Values.PlayCount, 5u);
    EXPECT_EQ(console[0].Values.PlayTime, 90000u);
    EXPECT_TRUE(console[0].Favorite) << "matches its UTF-8 favorites entry, as favorites compare: ignoring case";
    EXPECT_FALSE(console[1].Favorite);
}

TEST(LastPlayedGames, MatchesTheLoadedGames)
{
    ProgramFolderScope scope(QStringLiteral(ZV_TEST_DATA_DIR) + QStringLiteral("/lists/"));
    GamesListData list;
    GamesListLoadOptions options;
    LoadGamesList(list, options);
    FavoritesFile profile;
    profile.Load(GetFavoritesFile(), false);
    std::vector<TPlayedGameInfo> played = LoadPlayedGames(&profile);
    ASSERT_EQ(played.size(), 4u) << "three MAME lines, then the Genesis line";
    EXPECT_TRUE(AnyPlayedGamesFile());
    // The software list is part of the game: "smb" without its list is another game (none here).
    TPlayedGameInfo twin = played[1];
    // Appended behind the four loaded records, the twin gets index 4 and the copy of pacman index
    // 5, leaving the earlier indices as they were.
    twin.SoftwareList.clear();
    played.push_back(twin);
    played.push_back(played[0]);   // a second line of one game finds no second item
    // Both additions must be in before this call. The pacman record at index 0 comes first and
    // takes the list item, so its copy at index 5 stays unmatched.
    MatchPlayedGamesWithGamesList(list.Items, played);

    EXPECT_EQ(played[0].GameName, "pacman");
    EXPECT_TRUE(played[0].Matched);
    EXPECT_NE(played[0].Title, "pacman") << "the list's title replaces the set name";
    EXPECT_TRUE(played[0].Favorite);
    EXPECT_EQ(played[1].SoftwareList, "nes");
    EXPECT_TRUE(played[1].Matched);
    EXPECT_FALSE(played[1].SoftwareTitle.isEmpty());
    EXPECT_EQ(played[3].Kind, 1);
    EXPECT_TRUE(played[3].Matched) << "console games match by system, media and file name";
    EXPECT_TRUE(played[3].Favorite);
    EXPECT_FALSE(played[4].Matched);
    EXPECT_EQ(played[4].Title, "smb");
    EXPECT_FALSE(played[5].Matched);
    EXPECT_EQ(played[5].Title, "pacman") << "unmatched lines keep the set name";
}
