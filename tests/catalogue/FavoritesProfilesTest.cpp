#include "core/Globals.h"
#include "catalogue/FavoritesProfiles.h"
#include "catalogue/GamesListLoader.h"
#include "platform/SingleInstanceLock.h"

#include "common/ListsProgramFolder.h"
#include "common/RefusedSystemCalls.h"
#include "common/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// How many names (hard links) the file has.
nlink_t NamesOfFile(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_nlink : 0;
}

const QByteArray RacingGames = "favorite_title=Racing\r\noutrun=mame\r\n004 1 <file>Road Rash.md\r\n";

// What a profile rename cut short by a kill leaves: the profile's old file name with ".rename",
// alone or beside another name of the same file (where the rename falls back to a link and an
// unlink), made here by hand.
struct CutRename {
    const char *what;
    std::vector<const char *> names;   // the same file under each name; the first is made, the rest linked
    QStringList listed;                // the profiles the next look shows
    const char *racing;                // the one holding Racing's games
};

}   // namespace

// Every point a kill can cut a rename at ends, at the next look at the profiles, with the profile
// listed once with its games. A rename ends only when the profile has its new name and no other:
// a cut one is undone, so that the profile keeps the name the settings still give it.
TEST(FavoritesProfiles, TheNextLookSettlesARenameAKillCutShort)
{
    const CutRename cuts[] = {
        {"a change of case, between its two renames", {"Racing.txt.rename"}, {"Racing.txt", "Sports.txt"}, "Racing.txt"},
        {"the first rename's link made, its unlink not", {"Racing.txt", "Racing.txt.rename"}, {"Racing.txt", "Sports.txt"}, "Racing.txt"},
        {"a change of case, the last rename's link made", {"Racing.txt.rename", "racing.txt"}, {"Racing.txt", "Sports.txt"}, "Racing.txt"},
        {"a new name, the last rename's link made", {"Racing.txt.rename", "Cars.txt"}, {"Racing.txt", "Sports.txt"}, "Racing.txt"},
        {"a change of case that ended", {"racing.txt"}, {"Sports.txt", "racing.txt"}, "racing.txt"},
        {"a new name that ended", {"Cars.txt"}, {"Cars.txt", "Sports.txt"}, "Cars.txt"},
    };
    for (const CutRename &cut : cuts) {
        SCOPED_TRACE(cut.what);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        WriteFile(folder + "Sports.txt", "favorite_title=Sports\r\nnba=mame\r\n");
        WriteFile(folder + cut.names[0], RacingGames);
        for (size_t i = 1; i < cut.names.size(); ++i)
            ASSERT_EQ(::link(QFile::encodeName(folder + cut.names[0]).constData(), QFile::encodeName(folder + cut.names[i]).constData()), 0);

        EXPECT_EQ(ListFavoritesProfiles(folder), cut.listed);
        EXPECT_EQ(ReadFile(folder + cut.racing), RacingGames);
        EXPECT_EQ(NamesOfFile(folder + cut.racing), 1u) << "under one name only";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing else left";
        EXPECT_EQ(ReadFile(folder + "Sports.txt"), "favorite_title=Sports\r\nnba=mame\r\n");
        EXPECT_EQ(ListFavoritesProfiles(folder), cut.listed) << "settled once";
    }
}

// A rename an older version left cut short, whose old name was taken since, comes back under a
// free name; while another copy holds the folder (a rename under way there), its renames are left
// alone, and no rename starts.
TEST(FavoritesProfiles, CutRenamesKeepEveryProfileAndLeaveAnotherCopysAlone)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    WriteFile(folder + "Racing.txt.rename", RacingGames);
    WriteFile(folder + "Racing.txt", "favorite_title=Racing\r\nnew=mame\r\n");
    WriteFile(folder + "Racing1.txt", "taken\r\n");
    EXPECT_EQ(ListFavoritesProfiles(folder), (QStringList{"Racing.txt", "Racing1.txt", "Racing2.txt"}));
    EXPECT_EQ(ReadFile(folder + "Racing2.txt"), RacingGames);
    EXPECT_EQ(ReadFile(folder + "Racing.txt"), "favorite_title=Racing\r\nnew=mame\r\n");

    WriteFile(folder + "Cars.txt.rename", "cars=mame\r\n");
    {
        const FolderInUseLock otherCopy(folder);
        ASSERT_EQ(otherCopy.GetState(), FolderInUseLock::State::Held);
        EXPECT_FALSE(ListFavoritesProfiles(folder).contains("Cars.txt")) << "another copy's rename under way";
        EXPECT_TRUE(QFileInfo::exists(folder + "Cars.txt.rename"));
        EXPECT_FALSE(RenameProfileFile(folder, "Racing.txt", "Rally.txt"));
        EXPECT_TRUE(QFileInfo::exists(folder + "Racing.txt"));
    }
    EXPECT_TRUE(ListFavoritesProfiles(folder).contains("Cars.txt"));
    EXPECT_EQ(ReadFile(folder + "Cars.txt"), "cars=mame\r\n");
}

// The games list reads the active profile after the same look: a cut rename of it loses no flag.
TEST(FavoritesProfiles, TheListLoadSettlesACutRenameOfTheActiveProfile)
{
    ListsProgramFolder lists;
    const QString favorites = lists.Root + "favorites/";
    ASSERT_TRUE(QFile::rename(favorites + "favorites.txt", favorites + "Racing.txt.rename"));
    GamesListData list;
    GamesListLoadOptions options;
    options.FavoritesFile = favorites + "Racing.txt";
    LoadGamesList(list, options);
    int flagged = 0;
    for (const TEasyGameInfo &item : list.Items)
        flagged += item.Favorite;
    EXPECT_EQ(flagged, 2) << "the profile's two games";
    EXPECT_TRUE(QFileInfo::exists(favorites + "Racing.txt"));
    EXPECT_FALSE(QFileInfo::exists(favorites + "Racing.txt.rename"));
}

// The stand-in for a file system without RENAME_NOREPLACE (renameat2 refuses the flag, as NFS
// does), with ZV_HELPER_NO_RENAME=2 without hard links either, with 3 without locks; the test below
// starts it.
TEST(FavoritesProfiles, HelperWithoutRenameNoReplace)
{
    const QByteArray mode = qgetenv("ZV_HELPER_NO_RENAME");
    if (mode.isEmpty())
        GTEST_SKIP() << "started only by RenamesWhereTheFileSystemCannotRenameWithoutReplacing";
    ASSERT_TRUE(RefuseSystemCallFlags(SYS_renameat2, 4, RENAME_NOREPLACE, EINVAL)) << "the system took no filter";
    if (mode == "2") {
        ASSERT_TRUE(RefuseSystemCalls({SYS_link, SYS_linkat}, EPERM)) << "the system took no filter";
    }
    if (mode == "3") {
        ASSERT_TRUE(RefuseSystemCalls({SYS_flock}, ENOLCK)) << "the system took no filter";
    }
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    WriteFile(folder + "Racing.txt", RacingGames);
    WriteFile(folder + "Sports.txt", "favorite_title=Sports\r\n");
    if (mode == "3") {
        // A rename cut between its link and its unlink leaves the profile under its name and the
        // same file under that name with ".rename" (made here by hand). No look removes either name
        // (another copy may be that rename, between its two steps), so a rename of the profile
        // fails: it says why and what to do, and the profile stays whole.
        ASSERT_EQ(::link(QFile::encodeName(folder + "Racing.txt").constData(),
                         QFile::encodeName(folder + "Racing.txt.rename").constData()), 0);
        EXPECT_EQ(ListFavoritesProfiles(folder), (QStringList{"Racing.txt", "Sports.txt"}));
        QString why;
        EXPECT_FALSE(RenameProfileFile(folder, "Racing.txt", "Cars.txt", &why));
        const QString between = QDir::toNativeSeparators(folder + "Racing.txt.rename");
        EXPECT_EQ(why, "\"" + between + "\" is a second name of \"Racing.txt\", left by a rename that was cut short. The file "
                       "system of this folder keeps no locks, so the program cannot tell it from a rename that another running "
                       "copy has under way, and leaves it. Delete \"" + between + "\" (\"Racing.txt\" keeps its games) and try again.");
        EXPECT_EQ(ReadFile(folder + "Racing.txt"), RacingGames);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3) << "nothing made, nothing removed";
        // As the message says: once the second name is gone, the profile is renamed.
        ASSERT_TRUE(QFile::remove(folder + "Racing.txt.rename"));
        EXPECT_TRUE(RenameProfileFile(folder, "Racing.txt", "Cars.txt", &why)) << why.toStdString();
        EXPECT_EQ(ReadFile(folder + "Cars.txt"), RacingGames);
        // Another failure gives the system's reason.
        EXPECT_FALSE(RenameProfileFile(folder, "Cars.txt", "Sports.txt", &why));
        EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EEXIST)) + u'.');
        return;
    }
    if (mode == "2") {
        EXPECT_FALSE(RenameProfileFile(folder, "Racing.txt", "racing.txt"));
        EXPECT_FALSE(RenameProfileFile(folder, "Racing.txt", "Cars.txt"));
        EXPECT_EQ(ListFavoritesProfiles(folder), (QStringList{"Racing.txt", "Sports.txt"}));
        EXPECT_EQ(ReadFile(folder + "Racing.txt"), RacingGames);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing else left";
        return;
    }
    EXPECT_TRUE(RenameProfileFile(folder, "Racing.txt", "racing.txt"));
    EXPECT_EQ(ListFavoritesProfiles(folder), (QStringList{"Sports.txt", "racing.txt"}));
    EXPECT_TRUE(RenameProfileFile(folder, "racing.txt", "Cars.txt"));
    EXPECT_FALSE(RenameProfileFile(folder, "Cars.txt", "Sports.txt")) << "an existing profile is never replaced";
    EXPECT_EQ(ListFavoritesProfiles(folder), (QStringList{"Cars.txt", "Sports.txt"}));
    EXPECT_EQ(ReadFile(folder + "Cars.txt"), RacingGames);
    EXPECT_EQ(ReadFile(folder + "Sports.txt"), "favorite_title=Sports\r\n");
    EXPECT_EQ(NamesOfFile(folder + "Cars.txt"), 1u);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing else left";
}

// Where a rename cannot be made without replacing, it falls back to a link and an unlink; where
// neither is there, a profile cannot be renamed, and stays whole under its name. Where, besides,
// the file system keeps no locks, a cut rename's second name stays, and a rename says why it fails.
TEST(FavoritesProfiles, RenamesWhereTheFileSystemCannotRenameWithoutReplacing)
{
    for (const char *mode : {"1", "2", "3"}) {
        SCOPED_TRACE(mode);
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZV_HELPER_NO_RENAME", QString::fromLatin1(mode));
        helper.setProcessEnvironment(environment);
        helper.setProcessChannelMode(QProcess::MergedChannels);
        helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FavoritesProfiles.HelperWithoutRenameNoReplace"});
        ASSERT_TRUE(helper.waitForFinished(180000)) << "the stand-in did not end";
        const QByteArray output = helper.readAll();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test") && helper.exitCode() == 0) << output.constData();
    }
}
