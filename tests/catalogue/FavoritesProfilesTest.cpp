#include "core/Globals.h"
#include "catalogue/FavoritesProfiles.h"
#include "catalogue/GamesListLoader.h"

#include "common/TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

GameRecord Arcade(const QString &set, int system, const QString &list = QString())
{
    GameRecord r;
    r.GameKind = 0;
    r.ArcadeSystem = quint8(system);
    r.SetName = set;
    r.SoftwareList = list;
    return r;
}

GameRecord Console(const QString &file, int system, int media)
{
    GameRecord r;
    r.GameKind = 1;
    r.ConsoleSystem = quint8(system);
    r.MediaKind = quint8(media);
    r.SetName = file;
    return r;
}

QStringList Lines(const QString &path)
{
    return QString::fromUtf8(ReadFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}   // namespace

TEST(FavoritesProfiles, EntryLineOfEachGameKind)
{
    const struct {
        GameRecord game;
        QString line;
    } cases[] = {
        {Arcade("pacman", 1), "pacman=mame"},
        {Arcade("smb", 1, "nes"), "nes\\smb=mame"},
        {Arcade("pacmanhb", 5), "pacmanhb=hbmame"},
        {Console("Sonic (USA).md", 4, 1), "004 1 <file>Sonic (USA).md"},
        {Console(QString::fromUtf8("Café Ünïcode.zip"), 12, 3), QString::fromUtf8("012 3 <file>Café Ünïcode.zip")},
        {Arcade("PacMan", 1, "NES"), "NES\\PacMan=mame"},
        {Console(QString::fromUtf8("ÉCOLE (Fr).ZIP"), 66, 2), QString::fromUtf8("066 2 <file>ÉCOLE (Fr).ZIP")},
        {Arcade("nosystem", 255), "nosystem="},
    };
    // The key a pass over the whole list computes without building the line is the line's key.
    QString key = QStringLiteral("left over from an earlier game");
    for (const auto &c : cases) {
        EXPECT_EQ(FavoriteEntryLine(c.game), c.line);
        FavoriteEntryKey(c.game, key);
        EXPECT_EQ(key, FavoriteLineKey(c.line)) << qPrintable(c.line);
    }
}

// The flags the list loader sets from a profile are the flags the favorites commands compute
// for the same profile: one line format for both.
TEST(FavoritesProfiles, FlagsAgreeWithTheListLoader)
{
    ProgramFolderScope scope(QStringLiteral(ZV_TEST_DATA_DIR) + QStringLiteral("/lists/"));
    GamesListData list;
    GamesListLoadOptions options;
    options.FavoritesFile = ProgramFolder + QStringLiteral("favorites/favorites.txt");
    LoadGamesList(list, options);
    ASSERT_FALSE(list.Items.empty());
    std::vector<quint8> loaded;
    for (const TEasyGameInfo &item : list.Items)
        loaded.push_back(item.Favorite);
    FavoritesFile profile;
    ASSERT_TRUE(profile.Load(options.FavoritesFile, false));
    UpdateFavoriteFlags(list.Items, profile);
    int favorites = 0;
    for (size_t i = 0; i < list.Items.size(); ++i) {
        EXPECT_EQ(list.Items[i].Favorite, loaded[i]) << qPrintable(list.Items[i].SetName);
        favorites += list.Items[i].Favorite;
    }
    EXPECT_EQ(favorites, 2) << "an arcade and a console favorite (its name in another case)";

    FavoritesFile special;
    ASSERT_TRUE(special.Load(ProgramFolder + QStringLiteral("ini_files/special.txt"), false));
    for (const TEasyGameInfo &item : list.Items)
        EXPECT_EQ(special.Contains(FavoriteEntryLine(item)), item.Special == 1) << qPrintable(item.SetName);
}

TEST(FavoritesProfiles, AddRemoveAndTitleLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("arcade.txt"));
    WriteFile(path, "favorite_title=My Arcade\r\n");
    FavoritesFile profile;
    ASSERT_TRUE(profile.Load(path, true));
    EXPECT_EQ(profile.Title(), "My Arcade");
    EXPECT_TRUE(profile.CountsAsEmpty()) << "only the title line";

    EXPECT_TRUE(profile.Add("pacman=mame"));
    EXPECT_FALSE(profile.Add("PacMan=MAME")) << "lines compare without regard to case";
    EXPECT_TRUE(profile.Add("004 1 <file>Sonic.md"));
    EXPECT_FALSE(profile.Contains("favorite_title=My Arcade")) << "the title line is no game";
    EXPECT_EQ(profile.GamesCount(), 2);
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(ReadFile(path), "favorite_title=My Arcade\r\npacman=mame\r\n004 1 <file>Sonic.md\r\n");

    FavoritesFile again;
    again.Load(path, true);
    EXPECT_FALSE(again.Remove("galaga=mame"));
    EXPECT_TRUE(again.Remove("PACMAN=mame"));
    again.ClearGames();
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Lines(path), QStringList{"favorite_title=My Arcade"}) << "clearing keeps the title line";

    // The default profile and the special list have no title line: a line that looks like one is a game.
    FavoritesFile plain;
    WriteFile(dir.filePath(QStringLiteral("favorites.txt")), "favorite_title=x\r\n");
    plain.Load(dir.filePath(QStringLiteral("favorites.txt")), false);
    EXPECT_EQ(plain.GamesCount(), 1);
    plain.ClearGames();
    ASSERT_TRUE(plain.Save());
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("favorites.txt"))), QByteArray());
}

TEST(FavoritesProfiles, DamagedLinesAreLeftOutAndTheFileKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("favorites.txt"));
    const QByteArray damaged("pacman=mame\r\ngal\x01\x02ga=mame\r\n004 1 <file>Sonic.md\n");
    WriteFile(path, damaged);
    FavoritesFile profile;
    ASSERT_TRUE(profile.Load(path, false));
    EXPECT_EQ(profile.SkippedLines(), 1);
    EXPECT_EQ(profile.GamesCount(), 2) << "one bad line costs that line only";
    profile.Add("dkong=mame");
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(ReadFile(path + ".bad"), damaged);
    EXPECT_EQ(Lines(path), (QStringList{"pacman=mame", "004 1 <file>Sonic.md", "dkong=mame"}));

    // A read-only profile is never rewritten.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    FavoritesFile readOnly;
    readOnly.Load(path, false);
    readOnly.Add("mslug=mame");
    EXPECT_FALSE(readOnly.Save());
    EXPECT_EQ(Lines(path).size(), 3);
}

// An entry that begins with U+FEFF keeps it through saves, also when a damaged line before it
// is left out and it becomes the first line of the file; a mark of the file itself is dropped.
TEST(FavoritesProfiles, EntryStartingWithAByteOrderMarkSurvivesSaves)
{
    const QString marked = QChar(0xFEFF) + QStringLiteral("pacman=mame");
    const struct {
        const char *what;
        QByteArray content;
        bool titled;
        QStringList lines;
    } rows[] = {
        {"after a damaged first line", "\x01\r\n\xEF\xBB\xBFpacman=mame\r\ndkong=mame\r\n", false, {marked, "dkong=mame"}},
        {"after the file's own mark and a damaged line", "\xEF\xBB\xBF\x02x\r\n\xEF\xBB\xBFpacman=mame\r\n", false, {marked}},
        {"the file's own mark alone", "\xEF\xBB\xBFpacman=mame\r\n", false, {"pacman=mame"}},
        {"a titled profile", "\x7F\r\n\xEF\xBB\xBFpacman=mame\r\n", true, {marked}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("games.txt"));
        WriteFile(path, r.content);
        FavoritesFile profile;
        ASSERT_TRUE(profile.Load(path, r.titled));
        EXPECT_EQ(profile.Lines(), r.lines);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(profile.Save());
            FavoritesFile again;
            ASSERT_TRUE(again.Load(path, r.titled));
            EXPECT_EQ(again.Lines(), r.lines) << "save " << round + 1;
            EXPECT_EQ(again.SkippedLines(), 0);
            profile = again;
        }
    }
}

TEST(FavoritesProfiles, NewAndReplicateNumbering)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_EQ(CreateFavoritesProfile(folder), "favorites.txt");
    EXPECT_EQ(ReadFile(folder + "favorites.txt"), QByteArray()) << "the default profile starts empty, untitled";
    EXPECT_EQ(CreateFavoritesProfile(folder), "favorites1.txt");
    EXPECT_EQ(CreateFavoritesProfile(folder), "favorites2.txt");
    EXPECT_EQ(GetFavoritesProfileTitle(folder, "favorites2.txt"), "favorites2");

    WriteFile(folder + "arcade.txt", "favorite_title=Arcade Hits\r\npacman=mame\r\n004 1 <file>Sonic.md\r\n");
    EXPECT_EQ(CreateFavoritesProfile(folder, "arcade"), "arcade1.txt");
    EXPECT_EQ(Lines(folder + "arcade1.txt"), (QStringList{"favorite_title=arcade1", "pacman=mame", "004 1 <file>Sonic.md"}));

    for (int n = 1; n <= 1000; ++n)
        WriteFile(folder + QStringLiteral("full%1.txt").arg(n), QByteArray());
    WriteFile(folder + "full.txt", QByteArray());
    EXPECT_EQ(CreateFavoritesProfile(folder, "full"), QString()) << "gives up after 1000 names";
}

TEST(FavoritesProfiles, ProfileNamesAndRenaming)
{
    const struct {
        const char *typed;
        const char *file;
    } names[] = {
        {"Games", "Games.txt"}, {"retro.ini", "retro.txt"}, {"  list  ", "list.txt"},
        {"../escape", ""},      {"sub/dir", ""},            {"a\\b", ""},
        {"..", ""},             {"", ""},
    };
    for (const auto &n : names)
        EXPECT_EQ(ProfileFileNameFor(QString::fromUtf8(n.typed)), QString::fromUtf8(n.file)) << n.typed;

    const QStringList listed{"Games.txt", "Arcade.txt"};
    EXPECT_FALSE(IsProfileNameFree(listed, "Mine.txt", "games.txt")) << "held by another profile, ignoring case";
    EXPECT_TRUE(IsProfileNameFree(listed, "Games.txt", "games.txt")) << "its own name in another case";
    EXPECT_TRUE(IsProfileNameFree(listed, "Mine.txt", "Other.txt"));

    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    WriteFile(folder + "Games.txt", "favorite_title=Games\r\n");
    WriteFile(folder + "other.txt", "keep me\r\n");
    EXPECT_TRUE(RenameProfileFile(folder, "Games.txt", "games.txt"));
    EXPECT_TRUE(QFileInfo::exists(folder + "games.txt"));
    EXPECT_FALSE(RenameProfileFile(folder, "games.txt", "other.txt")) << "an existing file is never replaced";
    EXPECT_EQ(ReadFile(folder + "other.txt"), "keep me\r\n");
    EXPECT_FALSE(RenameProfileFile(folder, "games.txt", "../games.txt"));
}

TEST(FavoritesProfiles, RepairsMissingTitleLine)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    WriteFile(folder + "shooters.txt", "1942=mame\r\n");
    EXPECT_TRUE(RepairProfileTitle(folder, "shooters.txt"));
    EXPECT_EQ(Lines(folder + "shooters.txt"), (QStringList{"favorite_title=shooters", "1942=mame"}));
    EXPECT_FALSE(RepairProfileTitle(folder, "shooters.txt")) << "repaired once";
    WriteFile(folder + "favorites.txt", "1942=mame\r\n");
    EXPECT_FALSE(RepairProfileTitle(folder, "favorites.txt")) << "the default profile has no title";
    EXPECT_EQ(GetFavoritesProfileTitle(folder, "favorites.txt"), "Default");
}

TEST(FavoritesProfiles, CleanseFindsEntriesNoLoadedGameProduces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mix.txt"));
    WriteFile(path, "favorite_title=Mix\r\npacman=mame\r\ngone=mame\r\n\r\nnes\\old=mame\r\n004 1 <file>Sonic.md\r\n"
                    "007 2 <file>Lost.zip\r\n12 <file>short\r\nx\r\n");
    FavoritesFile profile;
    profile.Load(path, true);
    const QSet<QString> valid{FavoriteLineKey("PACMAN=mame"), FavoriteLineKey("004 1 <file>Sonic.md")};
    const std::vector<FavoriteImpurity> found = FindFavoriteImpurities(profile, valid);
    ASSERT_EQ(found.size(), 5u) << "the title line and the empty line are skipped";
    EXPECT_EQ(found[0].Name, "gone");
    EXPECT_EQ(found[0].System, 1);
    EXPECT_FALSE(found[0].Console);
    EXPECT_EQ(found[1].Name, "nes\\old");
    EXPECT_TRUE(found[2].Console);
    EXPECT_EQ(found[2].System, 7);
    EXPECT_EQ(found[2].Media, 2);
    EXPECT_EQ(found[2].Name, "Lost.zip");
    EXPECT_FALSE(found[3].Console) << "a short console-like line is no console entry";
    EXPECT_EQ(found[3].System, -1);
    EXPECT_EQ(found[4].Name, "x");
}
