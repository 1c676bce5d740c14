// The images manager's scans, the clone-picture rules and the picture file actions on small
// picture folders.
#include "media/MediaFixtures.h"

#include "core/ArcadeSystems.h"
#include "core/FileLookup.h"
#include "catalogue/GameRecord.h"
#include "media/imagetools/CloneImages.h"
#include "media/imagetools/ImageFileActions.h"
#include "media/imagetools/ImagesManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using namespace GameIconTypes;

// Sets of MAME 0.251's list: puckman is the parent of pacman and pacmanf; mspacman has the
// clone mspacmnf; neogeo is a BIOS, z80 a device; nes/smb a software-list game.
ImageGame ImageGameOf(const char *set, const char *parent = "", int type = MameParent, const char *list = "")
{
    ImageGame g;
    g.SetName = QString::fromLatin1(set);
    g.CloneOf = QString::fromLatin1(parent);
    g.IconType = type;
    g.SoftwareList = QString::fromLatin1(list);
    g.NonArcade = !g.SoftwareList.isEmpty();
    g.Title = g.SetName;
    g.Availability = IsAvailableIconType(type) ? 0 : 2;
    return g;
}

QStringList Sets(const QList<ImageGame> &games)
{
    QStringList names;
    for (const ImageGame &g : games)
        names << g.SetName;
    names.sort();
    return names;
}

QStringList Names(const QList<ManagedFile> &files, const QString &root)
{
    QStringList names;
    for (const ManagedFile &f : files)
        names << f.Path().mid(root.size());
    names.sort();
    return names;
}

void Touch(const QString &path) { WriteFile(path, MakePicture(2, 2)); }

}   // namespace

// Which picture files of a category's folder the scan of invalid images takes as a game's.
TEST(ImagesManagerTest, UsedPictureNamesIgnoreCaseTakeSubFoldersAndNumbers)
{
    // puckman is in the list only as pacman's parent (a filtered list of clones still keeps the
    // parent's pictures in use); nes/smb lives in its list's folder.
    const QList<ImageGame> games{ImageGameOf("pacman", "puckman", MameClone), ImageGameOf("smb", "", SoftwareParent, "nes"),
                                 ImageGameOf("Galaga")};
    enum Verdict { Used, Unused, NotAPicture };
    struct Case {
        const char *relative;
        int category;
        Verdict verdict;
    } cases[] = {
        {"pacman.png", 1, Used},           {"PACMAN.PNG", 1, Used},          {"puckman.png", 1, Used},
        {"galaga.png", 1, Used},           {"pacman0000.png", 1, Used},      {"pacman0028.png", 1, Used},
        {"pacman0029.png", 1, Unused},     {"pacman/0000.png", 1, Used},     {"Pacman/0029.png", 1, Used},
        {"pacman/0030.png", 1, Unused},    {"snap/pacman0003.png", 1, Used}, {"SNAP/pacman/0001.png", 1, Used},
        {"pacman/0001.png", 2, Unused},    {"nes/smb.png", 1, Used},         {"smb.png", 1, Unused},
        {"snap/nes/SMB0001.png", 1, Used}, {"pacman.jpg", 1, NotAPicture},   {"pacman.jpg", 2, Used},
        {"marquees/pacman.JPG", 2, Used},  {"pacman.gif", 2, NotAPicture},   {"pacmanx.png", 1, Unused},
        {"other/pacman.png", 1, Unused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.relative) + " in category " + std::to_string(c.category));
        QTemporaryDir temp;
        const QString root = temp.path() + QStringLiteral("/pictures/");
        Touch(root + QString::fromLatin1(c.relative));
        ClearFolderListingCache();
        qsizetype found = -1;
        const QList<ManagedFile> invalid = ScanInvalidImages(games, {root}, c.category, {}, &found);
        EXPECT_EQ(found, c.verdict == NotAPicture ? 0 : 1);
        EXPECT_EQ(Names(invalid, root), c.verdict == Unused ? QStringList{QString::fromLatin1(c.relative)} : QStringList{});
    }
}

TEST(ImagesManagerTest, InvalidScanListsOnlyUnusedPicturesAndFollowsNoFolderLinks)
{
    QTemporaryDir temp;
    const QString root = temp.path() + QStringLiteral("/snap/");
    const QString outside = temp.path() + QStringLiteral("/outside/");
    for (const char *name : {"pacman.png", "PUCKMAN.png", "pacman0029.png", "pacman/0005.png", "snap/galaga0001.png",
                             "nes/smb.png", "unknown.png", "unknown.jpg", "readme.txt", "hbgame.png"})
        Touch(root + QString::fromLatin1(name));
    Touch(outside + QStringLiteral("elsewhere.png"));
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("linked")));
    ClearFolderListingCache();
    QList<ImageGame> games{ImageGameOf("pacman", "puckman", MameClone), ImageGameOf("galaga"), ImageGameOf("smb", "", SoftwareParent, "nes")};
    ImageGame hb = ImageGameOf("hbgame");
    hb.ArcadeSystem = ArcadeSystemHbmame;   // HBMAME's games never make a MAME picture used
    games << hb;
    qsizetype found = 0;
    const QList<ManagedFile> invalid = ScanInvalidImages(games, {root}, 1, {}, &found);
    EXPECT_EQ(found, 8);
    EXPECT_EQ(Names(invalid, root), (QStringList{"hbgame.png", "pacman0029.png", "unknown.png"}));
    // The scan only read: every file is still there.
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("unknown.png")));
    // Marquee takes ".jpg" as well.
    EXPECT_EQ(Names(ScanInvalidImages(games, {root}, 2), root),
              (QStringList{"hbgame.png", "pacman/0005.png", "pacman0029.png", "snap/galaga0001.png", "unknown.jpg", "unknown.png"}));
    // A stop request ends the scan with nothing listed.
    EXPECT_TRUE(ScanInvalidImages(games, {root}, 1, [](qsizetype, qsizetype) { return false; }).isEmpty());
}

// "Scan Invalid Images" tells its steps in order: the games' names, the files, then how many MAME
// games it validates (each entry once, HBMAME's left out) with the category's caption on a second
// line; its progress goes over those games to the end. A file found through two folders of the list
// (one inside the other) counts once and is used when either path gives it a game's name. Without
// any file the validation is never announced.
TEST(ImagesManagerTest, InvalidScanTellsItsStepsAndValidatesEachGameOnce)
{
    QTemporaryDir temp;
    const QString root = temp.path() + QStringLiteral("/snap/");
    for (const char *name : {"nes/smb.png", "pacman.png", "junk.png", "snap/puckman0001.png", "Marquee.jpg"})
        Touch(root + QString::fromLatin1(name));
    const QString empty = temp.path() + QStringLiteral("/empty/");
    ASSERT_TRUE(QDir().mkpath(empty));
    ClearFolderListingCache();
    ImageGame hb = ImageGameOf("hbgame");
    hb.ArcadeSystem = ArcadeSystemHbmame;
    const QList<ImageGame> games{ImageGameOf("pacman", "puckman", MameClone), ImageGameOf("smb", "", SoftwareParent, "nes"),
                                 ImageGameOf("galaga"), ImageGameOf("pacman", "puckman", MameClone), hb};

    struct Case {
        const char *what;
        QStringList folders;
        int category;
        qsizetype files;
        QStringList steps;
        QStringList invalid;
    };
    const QString parsing = QStringLiteral("Parsing games names.");
    const QString listing = QStringLiteral("Building images files list");
    const Case cases[] = {
        {"snapshots, a list folder inside the first", {root, root + QStringLiteral("nes/")}, 1, 4,
         {parsing, listing, QStringLiteral("Validating 3 games (30 images per game)\r\nImage category: Game Snapshot")},
         {"junk.png"}},
        {"marquees", {root}, 2, 5,
         {parsing, listing, QStringLiteral("Validating 3 games (30 images per game)\r\nImage category: Marquee")},
         {"Marquee.jpg", "junk.png", "snap/puckman0001.png"}},
        {"no file at all", {empty}, 1, 0, {parsing, listing}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList steps;
        QList<std::pair<qsizetype, qsizetype>> validated;
        const InvalidImagesSteps tell = [&](InvalidImagesStep step, qsizetype count) {
            steps << InvalidImagesStepText(step, count, c.category);
        };
        const ScanProgress progress = [&](qsizetype done, qsizetype total) {
            if (total > 0)
                validated.append({done, total});
            return true;
        };
        qsizetype found = -1;
        const QList<ManagedFile> invalid = ScanInvalidImages(games, c.folders, c.category, progress, &found, tell);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(found, c.files);
        EXPECT_EQ(Names(invalid, root), c.invalid);
        if (c.files == 0) {
            EXPECT_TRUE(validated.isEmpty());
            continue;
        }
        ASSERT_EQ(validated.size(), 4);
        for (qsizetype i = 0; i < validated.size(); ++i)
            EXPECT_EQ(validated[i], std::make_pair(i, qsizetype(3))) << "the progress goes over the games, one by one, to the end";
    }
}

// The games "Scan Invalid Images" validates: each MAME entry (set name, parent, software list) once,
// letter case aside, names that are no plain file name included; a parent's pictures stay in use
// whatever the clone's own name.
TEST(ImagesManagerTest, InvalidScanCountsEachEntryOnce)
{
    QTemporaryDir temp;
    const QString root = temp.path() + QStringLiteral("/snap/");
    for (const QString &name : {QStringLiteral("pacman.png"), QStringLiteral("puckman.png"), QStringLiteral("nes/smb.png"),
                                QStringLiteral("smb.png"), QStringLiteral("\u00e4rger.png"), QStringLiteral("x.png")})
        Touch(root + name);
    ClearFolderListingCache();
    const QString umlaut = QStringLiteral("\u00e4rger");
    const auto named = [](const QString &set) {
        ImageGame g = ImageGameOf("");
        g.SetName = set;
        return g;
    };
    struct Case {
        const char *what;
        QList<ImageGame> games;
        qsizetype validated;
        QStringList invalid;
    };
    const Case cases[] = {
        {"a clone twice, letter case aside",
         {ImageGameOf("pacman", "puckman", MameClone), ImageGameOf("PacMan", "PUCKMAN", MameClone)},
         1,
         {"nes/smb.png", "smb.png", "x.png", umlaut + ".png"}},
        {"one set name with and without a parent",
         {ImageGameOf("pacman", "puckman", MameClone), ImageGameOf("pacman"), ImageGameOf("pacman", "puckman", MameClone)},
         2,
         {"nes/smb.png", "smb.png", "x.png", umlaut + ".png"}},
        {"a software list's game and a machine of its name",
         {ImageGameOf("smb", "", SoftwareParent, "nes"), ImageGameOf("SMB", "", SoftwareParent, "NES"), ImageGameOf("smb")},
         2,
         {"pacman.png", "puckman.png", "x.png", umlaut + ".png"}},
        {"a name beyond ASCII", {named(QStringLiteral("\u00c4RGER")), named(umlaut)}, 1,
         {"nes/smb.png", "pacman.png", "puckman.png", "smb.png", "x.png"}},
        {"a set name that is no file name, its parent's pictures used",
         {ImageGameOf("../x", "puckman", MameClone), ImageGameOf("../X", "PUCKMAN", MameClone)},
         1,
         {"nes/smb.png", "pacman.png", "smb.png", "x.png", umlaut + ".png"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        qsizetype validated = -1;
        const InvalidImagesSteps tell = [&validated](InvalidImagesStep step, qsizetype count) {
            if (step == InvalidImagesStep::Validating)
                validated = count;
        };
        const QList<ManagedFile> invalid = ScanInvalidImages(c.games, {root}, 1, {}, nullptr, tell);
        EXPECT_EQ(validated, c.validated);
        QStringList expected = c.invalid;
        expected.sort();
        EXPECT_EQ(Names(invalid, root), expected);
    }
}

// A large folder keeps the window alive while it is read, before any picture of it is seen: the
// progress comes without a total every 256 entries, for the scan of invalid images as for the
// finder of the other scans. A stop asked for then ends the scan at once.
TEST(ImagesManagerTest, ReadingALargeFolderKeepsTheWindowAlive)
{
    QTemporaryDir temp;
    const QString root = temp.path() + QStringLiteral("/snap/");
    constexpr int Entries = 1100;
    for (int i = 0; i < Entries; ++i)
        WriteFile(root + QStringLiteral("notes%1.txt").arg(i), QByteArray());
    Touch(root + QStringLiteral("junk.png"));
    const QList<ImageGame> games{ImageGameOf("galaga")};

    ClearFolderListingCache();
    QStringList events;
    const InvalidImagesSteps tell = [&events](InvalidImagesStep step, qsizetype) { events << QString::number(int(step)); };
    const auto keepAliveCalls = [&events] {
        const qsizetype from = events.indexOf(QString::number(int(InvalidImagesStep::ListingFiles)));
        const qsizetype to = events.indexOf(QString::number(int(InvalidImagesStep::Validating)));
        return std::count(events.begin() + from, to < 0 ? events.end() : events.begin() + to, QStringLiteral("alive"));
    };
    qsizetype found = 0;
    EXPECT_EQ(ScanInvalidImages(games, {root}, 1,
                                [&events](qsizetype, qsizetype total) {
                                    if (total == 0)
                                        events << QStringLiteral("alive");
                                    return true;
                                },
                                &found, tell)
                  .size(),
              1);
    EXPECT_EQ(found, 1);
    EXPECT_GE(keepAliveCalls(), Entries / 256) << events.join(QLatin1Char(' ')).toStdString();

    // Stopped on the second call while the folder is read.
    ClearFolderListingCache();
    events.clear();
    EXPECT_TRUE(ScanInvalidImages(games, {root}, 1,
                                  [&events](qsizetype, qsizetype total) {
                                      if (total == 0)
                                          events << QStringLiteral("alive");
                                      return events.count(QStringLiteral("alive")) < 2;
                                  },
                                  nullptr, tell)
                    .isEmpty());
    EXPECT_EQ(keepAliveCalls(), 2) << "the scan went on after the stop: " << events.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(events.contains(QString::number(int(InvalidImagesStep::Validating))));

    ClearFolderListingCache();
    int finderCalls = 0;
    const CategoryImageFinder finder({root}, 1, [&finderCalls] { ++finderCalls; });
    EXPECT_TRUE(finder.FindGameImage(games[0]).isEmpty());
    EXPECT_EQ(finderCalls, (Entries + 1) / 256 * 2) << "as the folder is read and as its pictures are sorted out";
}

TEST(ImagesManagerTest, InvalidScanKeepsEachFoldersFilesTogether)
{
    // The files list groups the files of a folder under one caption, so they must follow one
    // another whatever order the folders are read in, even for folders whose names differ in
    // letter case alone.
    QTemporaryDir temp;
    const QString root = temp.path() + QStringLiteral("/snap/");
    for (const char *name : {"b/x2.png", "A/m.png", "root2.png", "a/c.png", "A/b.png", "b/x1.png", "a/n.png", "root1.png", "A/z.png"})
        Touch(root + QString::fromLatin1(name));
    ClearFolderListingCache();
    const QList<ManagedFile> invalid = ScanInvalidImages({ImageGameOf("galaga")}, {root}, 1);
    ASSERT_EQ(invalid.size(), 9);
    QStringList groups;
    for (qsizetype i = 0; i < invalid.size(); ++i)
        if (i == 0 || invalid[i - 1].Folder != invalid[i].Folder)
            groups << invalid[i].Folder.mid(root.size());
    EXPECT_EQ(groups.size(), 4) << groups.join(QLatin1Char(',')).toStdString();
    groups.removeDuplicates();
    EXPECT_EQ(groups.size(), 4) << "a folder's files are split: " << groups.join(QLatin1Char(',')).toStdString();

    // The same order from any listing order: by folder, then by name.
    QList<ManagedFile> shuffled;
    // Names that agree in more than their first 16 characters, and names beyond ASCII, where letter
    // case is more than A to Z, among them.
    const char *const listing[][2] = {{"/p/B/", "2.png"}, {"/p/a/", "9.png"}, {"/p/A/", "1.png"}, {"/p/a/", "b.png"},
                                      {"/p/a/", "über.png"}, {"/p/a/", "long_common_prefix_B.png"}, {"/p/a/", "3.png"},
                                      {"/p/A/", "8.png"}, {"/p/B/", "1.png"}, {"/p/a/", "B.png"}, {"/p/a/", "Über.png"},
                                      {"/p/a/", "zz.png"}, {"/p/a/", "LONG_common_prefix_a.png"}, {"/p/a/", "a.png"}};
    for (const auto &entry : listing) {
        ManagedFile f;
        f.Folder = QString::fromUtf8(entry[0]);
        f.FileName = QString::fromUtf8(entry[1]);
        shuffled << f;
    }
    const auto order = [](const QList<ManagedFile> &files) {
        QStringList paths;
        for (const ManagedFile &f : files)
            paths << f.Path();
        return paths;
    };
    const QStringList expected{"/p/A/1.png",
                               "/p/A/8.png",
                               "/p/a/3.png",
                               "/p/a/9.png",
                               "/p/a/a.png",
                               "/p/a/B.png",
                               "/p/a/b.png",
                               "/p/a/LONG_common_prefix_a.png",
                               "/p/a/long_common_prefix_B.png",
                               "/p/a/zz.png",
                               QString::fromUtf8("/p/a/Über.png"),
                               QString::fromUtf8("/p/a/über.png"),
                               "/p/B/1.png",
                               "/p/B/2.png"};
    QList<ManagedFile> beside = shuffled;
    SortManagedFiles(shuffled);
    EXPECT_EQ(order(shuffled), expected);
    // Sorted beside the caller's thread, which is kept alive meanwhile: the same order.
    bool onCaller = true;
    SortManagedFiles(beside, [&onCaller] { onCaller = onCaller && QThread::currentThread() == QCoreApplication::instance()->thread(); });
    EXPECT_EQ(order(beside), expected);
    EXPECT_TRUE(onCaller) << "the caller's keep-alive ran on another thread";
}

TEST(ImagesManagerTest, MissingScansFollowTheGameFilterAndTheLookupForms)
{
    QTemporaryDir temp;
    const QString first = temp.path() + QStringLiteral("/one/");
    const QString second = temp.path() + QStringLiteral("/two/");
    Touch(first + QStringLiteral("GALAGA.PNG"));                 // letter case
    Touch(second + QStringLiteral("snap/pacman.png"));           // the default sub-folder of the second folder
    Touch(first + QStringLiteral("dkong/0000.png"));             // Game Snapshot's second form
    Touch(first + QStringLiteral("nes/smb.png"));                // a software list's folder
    Touch(first + QStringLiteral("1942.jpg"));                   // ".jpg" counts for a Marquee only
    Touch(first + QStringLiteral("sf2.png"));                    // a game the user does not have
    ClearFolderListingCache();
    ImageGame device = ImageGameOf("z80", "", MameDevice);
    ImageGame noRoms = ImageGameOf("norom");
    noRoms.HasRomFiles = false;
    ImageGame machine = ImageGameOf("c64");
    machine.NonArcade = true;
    const QList<ImageGame> games{ImageGameOf("galaga"), ImageGameOf("pacman", "puckman", MameClone), ImageGameOf("dkong"), ImageGameOf("1942"),
                                 ImageGameOf("neogeo", "", MameBios), device, noRoms, machine, ImageGameOf("smb", "", SoftwareParent, "nes"),
                                 ImageGameOf("sf2", "", MameParentNA), ImageGameOf("sf2ua", "sf2", MameCloneNA), ImageGameOf("ddragon", "", MameParentNA)};
    const CategoryImageFinder snaps({first, second}, 1);
    EXPECT_EQ(snaps.FindGameImage(games[1]), second + QStringLiteral("snap/pacman.png"));
    EXPECT_EQ(snaps.FindGameImage(games[0]), first + QStringLiteral("GALAGA.PNG"));

    struct Case {
        const char *what;
        ImageScanOptions options;
        QStringList missing;
    };
    ImageScanOptions plain;
    ImageScanOptions all;
    all.SearchCloneImages = all.ScanMissingGames = all.ScanBiosSets = all.ScanDeviceSets = all.ScanSoftwareListGames = true;
    ImageScanOptions arcadeOnly;
    arcadeOnly.ScanNonArcadeMachines = false;
    const Case cases[] = {
        {"defaults", plain, {"1942", "c64"}},
        {"arcade only", arcadeOnly, {"1942"}},
        {"every option", all, {"1942", "c64", "ddragon", "neogeo", "norom", "sf2ua", "z80"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Sets(ScanMissingImages(games, snaps, c.options)), c.missing) << c.what;

    const CategoryImageFinder marquees({first}, 2);
    EXPECT_FALSE(Sets(ScanMissingImages(games, marquees, plain)).contains(QStringLiteral("1942")));
    // Games the user does not have, with a picture (never a game with missing ROMs only).
    ImageGame partly = ImageGameOf("galaga", "", MameParentNA);
    partly.Availability = 1;
    const QList<ImageGame> found = ScanImagesOfMissingGames(games + QList<ImageGame>{partly}, snaps, all);
    ASSERT_EQ(Sets(found), QStringList{"sf2"});
    EXPECT_EQ(found[0].ImagePath, first + QStringLiteral("sf2.png"));
}

TEST(ImagesManagerTest, CloneRulesListCloneImagesAndActOnlyOnTheClonesFiles)
{
    QTemporaryDir temp;
    const QString snap = temp.path() + QStringLiteral("/snap/");
    for (const char *name : {"pacman.png", "pacman0000.png", "pacman0001.png", "puckman.png", "mspacmnf.png", "mspacmnf0000.png",
                             "neobios.png", "z80clone.png", "pacmanf0000.png"})
        Touch(snap + QString::fromLatin1(name));
    ClearFolderListingCache();
    ImageGame hbClone = ImageGameOf("hbpac", "puckman", MameClone);
    hbClone.ArcadeSystem = ArcadeSystemHbmame;
    Touch(snap + QStringLiteral("hbpac.png"));
    const QList<ImageGame> games{ImageGameOf("puckman"), ImageGameOf("pacman", "puckman", MameClone), ImageGameOf("pacmanf", "puckman", MameClone),
                                 ImageGameOf("mspacman"), ImageGameOf("mspacmnf", "mspacman", MameClone), ImageGameOf("neobios", "neogeo", MameBios),
                                 ImageGameOf("z80clone", "z80", MameDevice), hbClone};
    QList<CloneImageItem> items = ScanCloneImages(games, ArcadeSystemMame, {snap}, 1);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].Game.SetName, QStringLiteral("pacman"));
    EXPECT_EQ(items[0].ParentPath, snap + QStringLiteral("puckman.png"));
    EXPECT_EQ(items[1].Game.SetName, QStringLiteral("mspacmnf"));
    EXPECT_TRUE(items[1].ParentPath.isEmpty());

    // Renaming to a parent without a picture moves images 1 and 2 of Game Snapshot.
    QStringList skipped, failed;
    EXPECT_TRUE(RenameCloneImagesToParent(items[1], 1, &skipped, &failed));
    EXPECT_TRUE(items[1].ClonePath.isEmpty());
    EXPECT_EQ(items[1].ParentPath, snap + QStringLiteral("mspacman.png"));
    EXPECT_TRUE(QFileInfo::exists(snap + QStringLiteral("mspacman0000.png")));
    EXPECT_FALSE(QFileInfo::exists(snap + QStringLiteral("mspacmnf.png")));

    // The parent's own picture is never replaced: image 1 stays, the free numbers move.
    const QByteArray parentBytes = ReadFile(snap + QStringLiteral("puckman.png"));
    CloneImageItem pacman = items[0];
    EXPECT_TRUE(RenameCloneImagesToParent(pacman, 1, &skipped, &failed));
    EXPECT_EQ(skipped, QStringList{snap + QStringLiteral("pacman.png")});
    EXPECT_EQ(ReadFile(snap + QStringLiteral("puckman.png")), parentBytes);
    EXPECT_TRUE(QFileInfo::exists(snap + QStringLiteral("pacman.png")));
    EXPECT_TRUE(failed.isEmpty());

    // Deleting takes the clone's numbered pictures and nothing of the parent or of other clones.
    CloneImageItem again = ScanCloneImages(games, ArcadeSystemMame, {snap}, 1).value(0);
    ASSERT_EQ(again.Game.SetName, QStringLiteral("pacman"));
    Touch(snap + QStringLiteral("pacman0097.png"));
    EXPECT_EQ(DeleteCloneImages(again, 1, &failed), 2);
    EXPECT_FALSE(QFileInfo::exists(snap + QStringLiteral("pacman.png")));
    for (const char *kept : {"puckman.png", "puckman0000.png", "pacmanf0000.png", "mspacman.png", "neobios.png"})
        EXPECT_TRUE(QFileInfo::exists(snap + QString::fromLatin1(kept))) << kept;
}

TEST(ImagesManagerTest, RenameAndDeleteActOnlyOnChosenFilesAndReportARefusal)
{
    QTemporaryDir temp;
    const QString open = temp.path() + QStringLiteral("/open/");
    const QString locked = temp.path() + QStringLiteral("/locked/");
    for (const char *name : {"a.png", "b.png", "c.png"})
        Touch(open + QString::fromLatin1(name));
    Touch(locked + QStringLiteral("d.png"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QStringList failed = DeleteImageFiles({open + QStringLiteral("a.png"), locked + QStringLiteral("d.png")});
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(failed, QStringList{locked + QStringLiteral("d.png")});
    EXPECT_FALSE(QFileInfo::exists(open + QStringLiteral("a.png")));
    for (const QString &kept : {open + QStringLiteral("b.png"), open + QStringLiteral("c.png"), locked + QStringLiteral("d.png")})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();

    // The panel's rename rule: its own extension, blanks kept, nothing that leaves the folder.
    const QString shown = open + QStringLiteral("gamename.png");
    const struct {
        const char *typed;
        const char *target;
    } names[] = {{"gamename2.jpg", "gamename2.png"}, {"GAMENAME", ""}, {" spaced ", " spaced .png"}, {"", ""}, {"   ", ""},
                 {"../up", ""}, {"..\\up", ""}, {"a:b", ""}, {"new\tname", ""}};
    for (const auto &n : names)
        EXPECT_EQ(ImageRenameTarget(shown, QString::fromLatin1(n.typed)),
                  *n.target ? open + QString::fromLatin1(n.target) : QString())
            << n.typed;

    // A move does not replace a file that is there already.
    EXPECT_FALSE(MoveManagedFile(open + QStringLiteral("b.png"), open + QStringLiteral("c.png"), false));
    EXPECT_TRUE(QFileInfo::exists(open + QStringLiteral("b.png")));
    EXPECT_TRUE(MoveManagedFile(open + QStringLiteral("b.png"), open + QStringLiteral("e.png"), false));
}

TEST(ImagesManagerTest, FactsTellAPictureWhoseTypeDoesNotMatchItsName)
{
    QTemporaryDir temp;
    const QString path = temp.path() + QStringLiteral("/game.png");
    WriteFile(path, MakePicture(4, 3, Qt::blue, "JPG"));
    const ImageFileFacts facts = ReadImageFileFacts(path);
    EXPECT_EQ(facts.TypeLine, QStringLiteral("Type: Joint Photographic Experts Group (JPEG)"));
    EXPECT_TRUE(facts.Mismatch);
    EXPECT_EQ(facts.Image.size(), QSize(4, 3));
}
