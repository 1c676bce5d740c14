#include "core/FileLookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
void Touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}
}

TEST(FileLookup, ExactNameFirstThenWithoutCase)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    QDir(root).mkpath("roms/Pacman");
    Touch(root + "/roms/PUCKMAN.ZIP");
    Touch(root + "/roms/galaga.zip");
    Touch(root + "/roms/Galaga.zip");

    struct Case { const char *folder, *name, *expected; };
    const Case cases[] = {
        {"roms", "puckman.zip", "roms/PUCKMAN.ZIP"},
        {"roms", "galaga.zip", "roms/galaga.zip"},     // the exact name wins
        {"roms", "GALAGA.zip", "roms/Galaga.zip"},     // the same name every time among case twins
        {"roms", "pacman", "roms/Pacman"},             // folders are found too
        {"roms", "mspacman.zip", nullptr},
        {"nothere", "x.zip", nullptr},
        {"roms", "../roms/galaga.zip", nullptr},       // one component only
    };
    for (const Case &c : cases) {
        const QString found = FindInFolder(root + '/' + c.folder, c.name);
        EXPECT_EQ(found, c.expected ? root + '/' + c.expected : QString()) << c.folder << "/" << c.name;
    }
    EXPECT_EQ(FindFileCaseInsensitive(root + "/roms/Puckman.zip"), root + "/roms/PUCKMAN.ZIP");
    EXPECT_EQ(ResolvePathCaseInsensitive(root + "/ROMS/pacman"), root + "/roms/Pacman");
    EXPECT_EQ(ResolvePathCaseInsensitive(root + "/ROMS/nothing"), QString());
}

TEST(FileLookup, CachedListingFollowsChanges)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path();
    Touch(folder + "/First.ini");
    EXPECT_EQ(FindInFolder(folder, "first.ini"), folder + "/First.ini");

    // A rename inside the same folder: the listing must not answer with the old name.
    ASSERT_TRUE(QFile::rename(folder + "/First.ini", folder + "/FIRST.INI"));
    InvalidateFolderListing(folder);
    EXPECT_EQ(FindInFolder(folder, "first.ini"), folder + "/FIRST.INI");

    ASSERT_TRUE(QFile::remove(folder + "/FIRST.INI"));
    InvalidateFolderListing(folder);
    EXPECT_EQ(FindInFolder(folder, "first.ini"), QString());

    Touch(folder + "/Second.ini");
    ClearFolderListingCache();
    EXPECT_EQ(FindInFolder(folder + '/', "SECOND.ini"), folder + "/Second.ini");
}

// A folder read from the disk lets its caller keep the window alive every 256 entries (a folder of
// a quarter of a million pictures takes seconds); a listing from the cache does not call it.
TEST(FileLookup, ReadingAFolderCallsItsKeepAlive)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/";
    for (int i = 0; i < 1100; ++i)
        Touch(folder + QString::number(i) + ".png");
    ClearFolderListingCache();
    int calls = 0;
    const FolderListingKeepAlive count = [&calls] { ++calls; };
    const FolderNames names = ListFolderNames(folder, count);
    EXPECT_EQ(names.Files.size(), 1100);
    EXPECT_EQ(calls, 1100 / 256);
    calls = 0;
    EXPECT_EQ(ListFolderNames(folder, count).Files.size(), 1100);
    EXPECT_EQ(calls, 0) << "a listing from the cache";
    InvalidateFolderListing(folder);
    ListFolderNames(folder, count);
    EXPECT_EQ(calls, 1100 / 256);
}
