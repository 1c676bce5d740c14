// Which file or archive entry a preview panel finds for a game, and in what order the places
// are tried.
#include "media/MediaFixtures.h"
#include "media/preview/ImageFolders.h"
#include "media/preview/ImageIndexBuilder.h"
#include "media/preview/PreviewSearch.h"

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace preview_search_test {

// These numbers index ImageCategoryTable and the per-category folder arrays, so they have to
// follow the table's row order. The cases rely on it: Title resolves to a "titles" folder and
// Marquee to "marquees".
constexpr int Title = 0, Snap = 1, Marquee = 2, Artwork = 8;

// MAME with two snapshot folders and one folder per other category, all below one temporary
// folder; files are added per case.
class PreviewSearchFixture : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every case starts with an empty folder,
    // and QTemporaryDir deletes it when the fixture goes.
    QTemporaryDir tmp;
    QString root;
    // SetUp fills the folder lists. Archives is filled only by IndexArchives, so a case that
    // expects a "zip:" result has to call that before Find.
    PreviewSearchTables tables;

    void SetUp() override
    {
        root = tmp.path() + "/";
        // Slot 1 is the arcade system that Arcade() and IndexArchives use as well; a game of
        // another system would find none of these folders.
        for (int c = 0; c < ImageCategoryCount; ++c)
            tables.ArcadeFolders[1][size_t(c)] = {root + ImageCategoryTable[c].DefaultFolder + "/"};
        // Replaces the single snapshot folder the loop has just entered, so it must come after the
        // loop. The order matters: "snap/" is tried before "more/".
        tables.ArcadeFolders[1][Snap] = {root + "snap/", root + "more/"};
        std::array<std::array<QString, ImageCategoryCount>, ConsoleSystemSlots> configured;
        // Console system 7 gets a snapshot folder only, given without a closing slash as a user
        // may type it.
        configured[7][Snap] = root + "console/snap";
        FillConsoleImageFolders(tables, configured);
        QDir().mkpath(root + "snap");
    }
    // The default bytes merely begin like a PNG and do not decode. That is enough here, because
    // the search answers with a place and these cases never load the picture.
    void Add(const QString &relative, const QByteArray &data = "\x89PNG data") { WriteFile(root + relative, data); }
    // Lists the archives as the main window does for these categories.
    void IndexArchives(const QStringList &lists = {}, std::vector<int> categories = {Snap})
    {
        // The index reflects the archives on disk at the time of the call, so it has to be built
        // again after an archive is added or removed. It also reads the folder lists in tables,
        // which must be complete by then.
        ImageIndexRequest request;
        request.ArcadeCategories = categories;
        request.ConsoleCategories = categories;
        request.ArcadeSystems[1] = true;
        request.SoftwareLists = lists;
        tables.Archives = BuildImageZipIndexes(request, tables, nullptr);
    }
    // The found place relative to the root ("zip:" + archive + "!" + entry for an archive).
    QString Find(PreviewGame game, int category, int number = 1, PreviewOptions options = {})
    {
        // The category goes through unchecked, so that a case can pass a number outside the table.
        const PreviewLocation where = FindPreviewImage({game, category, number, options}, tables);
        if (!where.Found)
            return "-";
        // FileName has two meanings: the entry's name when Archive is set, otherwise the full path
        // of a file. QString::remove changes its string in place, hence the copies.
        if (where.Archive)
            return "zip:" + QString(where.Archive->ArchivePath()).remove(root) + "!" + where.FileName;
        return QString(where.FileName).remove(root);
    }
    // Kind keeps its default, which the search takes as an arcade game; the console cases set it
    // to 1 themselves.
    static PreviewGame Arcade(const QString &name, const QString &parent = {}, const QString &list = {})
    {
        PreviewGame g;
        g.SetName = name;
        g.Parent = parent;
        g.SoftwareList = list;
        g.ArcadeSystem = 1;
        return g;
    }
};

// Image 1 is the plain name and later images count from 0000, so image n carries n - 2: image 30
// gives "pacman0028". Form 1 puts the images in a sub-folder named after the game and numbers them
// n - 1, so image 2 is "pacman/0001".
TEST(PreviewNames, BaseNamesPerImageNumberAndForm)
{
    struct Case { int number; int form; const char *folder; const char *expected; };
    for (const Case &c : {Case{1, 0, "", "pacman"}, Case{2, 0, "", "pacman0000"}, Case{3, 0, "", "pacman0001"},
                          Case{30, 0, "", "pacman0028"}, Case{1, 1, "", "pacman/0000"}, Case{2, 1, "", "pacman/0001"},
                          Case{1, 0, "nes", "nes/pacman"}})
        EXPECT_EQ(BuildImageBaseName("pacman", c.number, c.folder, c.form), c.expected) << c.number << "/" << c.form;
    // Each replaced character becomes one underscore, so the six at the end give six. Letters
    // outside ASCII stay, as the next check shows.
    EXPECT_EQ(FixImageFileName("Tom & Jerry (USA) *?<>`|", true), "Tom _ Jerry (USA) ______");
    EXPECT_EQ(FixImageFileName(QString::fromUtf8("Pokémon & co"), true), QString::fromUtf8("Pokémon _ co"));
    EXPECT_EQ(FixImageFileName("Tom & Jerry", false), "Tom & Jerry");
}

TEST_F(PreviewSearchFixture, ImageNumbersAndTheSnapshotSubFolderForm)
{
    Add("snap/pacman.png");
    Add("snap/pacman0000.png");
    Add("snap/pacman/0001.png");   // image 2 of the sub-folder form
    Add("more/galaga/0000.png");   // image 1, second snapshot folder
    EXPECT_EQ(Find(Arcade("pacman"), Snap, 1), "snap/pacman.png");
    // Both forms of image 2 exist here, "pacman0000.png" and "pacman/0001.png", and the numbered
    // name wins over the sub-folder.
    EXPECT_EQ(Find(Arcade("pacman"), Snap, 2), "snap/pacman0000.png");
    // Image 3 would be "pacman0001.png" or "pacman/0002.png". The existing "pacman/0001.png" must
    // not be taken for it, since the two forms count differently.
    EXPECT_EQ(Find(Arcade("pacman"), Snap, 3), "-");
    EXPECT_EQ(Find(Arcade("galaga"), Snap, 1), "more/galaga/0000.png");
    // The sub-folder form is a snapshot rule only.
    Add("titles/galaga/0000.png");
    EXPECT_EQ(Find(Arcade("galaga"), Title, 1), "-");
}

TEST_F(PreviewSearchFixture, ExtensionsPerCategoryAndKindOfGame)
{
    Add("marquees/pacman.jpg");
    Add("snap/pacman.jpg");
    Add("console/snap/Tom _ Jerry (USA).jpg");
    EXPECT_EQ(Find(Arcade("pacman"), Marquee), "marquees/pacman.jpg");
    EXPECT_EQ(Find(Arcade("pacman"), Snap), "-") << "arcade snapshots are PNG only";
    PreviewGame console;
    console.Kind = 1;
    console.ConsoleSystem = 7;
    console.SetName = "Tom & Jerry (USA).sfc";
    PreviewOptions fix;
    fix.FixRetroArchNames = true;
    // Two steps lead from the set name to the file: the ".sfc" ending is dropped and "&" becomes
    // "_".
    EXPECT_EQ(Find(console, Snap, 1, fix), "console/snap/Tom _ Jerry (USA).jpg");
    EXPECT_EQ(Find(console, Snap, 1), "-") << "without the fix the name keeps its \"&\"";
    // PNG before JPEG, the category folder before its default sub-folder.
    Add("marquees/marquees/pacman.png");
    // The JPEG lies in the category folder itself and the PNG one level deeper, yet the PNG wins:
    // the extension outranks the folder.
    EXPECT_EQ(Find(Arcade("pacman"), Marquee), "marquees/marquees/pacman.png");
}

TEST_F(PreviewSearchFixture, ParentPicturesArtworkFallbackAndOtherCase)
{
    Add("snap/PUCKMAN.PNG");
    PreviewOptions parentOff;
    parentOff.DisplayParent = false;
    // A file on disk matches in any case and is reported in its own spelling. The parent is tried
    // with default options, so DisplayParent has to be on by default.
    EXPECT_EQ(Find(Arcade("pacmanf", "puckman"), Snap), "snap/PUCKMAN.PNG");
    EXPECT_EQ(Find(Arcade("pacmanf", "puckman"), Snap, 1, parentOff), "-");
    // A clone's own picture wins over its parent's.
    Add("snap/pacmanf.png");
    EXPECT_EQ(Find(Arcade("pacmanf", "puckman"), Snap), "snap/pacmanf.png");

    Add("snap/artpreview/galaxian.png");
    PreviewOptions artwork;
    artwork.SnapWhenNoArtwork = true;
    // The picture is already there, so the miss shows that the fallback to "artpreview" below the
    // snapshot folder depends on SnapWhenNoArtwork.
    EXPECT_EQ(Find(Arcade("galaxian"), Artwork), "-");
    EXPECT_EQ(Find(Arcade("galaxian"), Artwork, 1, artwork), "snap/artpreview/galaxian.png");
}

TEST_F(PreviewSearchFixture, SoftwareListOrderFromFoldersToArchives)
{
    // Each step of the order in turn: the first place that holds the picture wins, so the
    // places are added from the last to the first.
    const QByteArray png = MakePicture(2, 2);
    MakeStoredZip(root + "more/snap.zip", {{"nes/mario.png", png}, {"pacman.png", png}});
    MakeStoredZip(root + "snap/snap_sl.zip", {{"NES/Mario.png", png}});
    MakeStoredZip(root + "more/nes/nes.zip", {{"mario.png", png}});
    const PreviewGame mario = Arcade("mario", "", "nes");
    // Indexes afresh before every look, because the steps below delete archives and an older index
    // would still name them.
    const auto find = [&] {
        IndexArchives({"nes"});
        return Find(mario, Snap);
    };
    EXPECT_EQ(find(), "zip:more/nes/nes.zip!mario.png");
    QFile::remove(root + "more/nes/nes.zip");
    // The entry is stored as "NES/Mario.png" but reported in lower case: for an archive the result
    // carries the name that was looked for, not the stored spelling.
    EXPECT_EQ(find(), "zip:snap/snap_sl.zip!nes/mario.png");
    QFile::remove(root + "snap/snap_sl.zip");
    EXPECT_EQ(find(), "zip:more/snap.zip!nes/mario.png");
    Add("snap/snap/nes/mario/0000.png");
    EXPECT_EQ(find(), "snap/snap/nes/mario/0000.png");
    Add("more/nes/mario/0000.png");
    // "more/" is the second snapshot folder and "snap/snap/" a default sub-folder of the first, so
    // all configured folders are tried before the default sub-folders.
    EXPECT_EQ(find(), "more/nes/mario/0000.png");
    Add("snap/snap/nes/mario.png");
    // The plain name in the later place beats "more/nes/mario/0000.png" in the earlier one: every
    // folder is tried with the plain form before the sub-folder form gets its turn.
    EXPECT_EQ(find(), "snap/snap/nes/mario.png");
    Add("more/nes/mario.png");
    EXPECT_EQ(find(), "more/nes/mario.png");
    // The arcade archive serves arcade games too, and a folder beats it.
    EXPECT_EQ(Find(Arcade("pacman"), Snap), "zip:more/snap.zip!pacman.png");
}

TEST_F(PreviewSearchFixture, NamesFromListFilesMustNameOneEntry)
{
    // Lies one level above "snap/", exactly where "../evil" would lead if the name were simply
    // appended to the folder.
    Add("evil.png");
    Add("snap/nes/mario.png");
    EXPECT_EQ(Find(Arcade("../evil"), Snap), "-");
    EXPECT_EQ(Find(Arcade("snap/../../evil"), Snap), "-");
    // Appended as it stands, this list name would lead to the existing "snap/nes/mario.png", so
    // only the check of the name can produce the miss.
    EXPECT_EQ(Find(Arcade("mario", "", "../snap/nes"), Snap), "-");
    EXPECT_EQ(Find(Arcade("x", "../evil"), Snap), "-") << "an unsafe parent is skipped";
    EXPECT_EQ(Find(Arcade(""), Snap), "-");
    // The counter-check: the same picture is found under its proper list name.
    EXPECT_EQ(Find(Arcade("mario", "", "nes"), Snap), "snap/nes/mario.png");
    // Such a number has to be turned away before it indexes the fixed-size category arrays.
    EXPECT_EQ(Find(Arcade("mario", "", "nes"), 99), "-") << "a category from a damaged file";
}

TEST_F(PreviewSearchFixture, ConsoleGamesNeedingUtf8AreNotLookedForInArchives)
{
    const QByteArray png = MakePicture(2, 2);
    MakeStoredZip(root + "console/snap/snap.zip", {{QString::fromUtf8("Pokémon.png"), png}, {"Zelda.png", png}});
    IndexArchives();
    PreviewGame game;
    game.Kind = 1;
    game.ConsoleSystem = 7;
    game.SetName = "zelda.sfc";
    // The set name is lower case and the entry is "Zelda.png", so console archives match without
    // regard to case too.
    EXPECT_EQ(Find(game, Snap), "zip:console/snap/snap.zip!zelda.png");
    game.SetName = QString::fromUtf8("Pokémon.gb");
    game.NeedsUtf8 = true;
    EXPECT_EQ(Find(game, Snap), "-");
}

TEST_F(PreviewSearchFixture, ConsoleFoldersComeFromTheSystemsSettings)
{
    // Folders as "sysimagefolders.ini" holds them: absolute, or relative to the program's folder.
    ProgramFolderScope program(root + "zv/");
    std::array<std::array<QString, ImageCategoryCount>, ConsoleSystemSlots> configured;
    configured[1][Snap] = root + "snes/snap";
    configured[1][Title] = "titles";            // the category's default name: not for its archive
    configured[1][Marquee] = "art/marquees";
    FillConsoleImageFolders(tables, configured);
    EXPECT_EQ(tables.ConsoleFolders[1][Title], root + "zv/titles/");
    // The system's snapshot folder serves the archives of other categories as well. The titles
    // folder is missing here because its setting is just the default name.
    EXPECT_EQ(tables.ConsoleArchiveFolders[1][Title], QStringList{root + "snes/snap/"});
    // "art/marquees" is not the default name, so it joins the list, after the snapshot folder.
    EXPECT_EQ(tables.ConsoleArchiveFolders[1][Marquee], (QStringList{root + "snes/snap/", root + "zv/art/marquees/"}));
    EXPECT_TRUE(tables.ConsoleArchiveFolders[2][Snap].isEmpty()) << "a system without folders";

    const QByteArray png = MakePicture(2, 2);
    Add("zv/titles/Super Metroid.png");
    Add("zv/art/marquees/marquees/Zelda.jpg", png);
    MakeStoredZip(root + "snes/snap/titles.zip", {{"F-Zero.png", png}});
    MakeStoredZip(root + "zv/art/marquees/marquees.zip", {{"F-Zero.png", png}});
    // Has to follow both the folder setup and the writing of the archives, since the index is
    // built from them.
    IndexArchives({}, {Title, Marquee});
    PreviewGame game;
    game.Kind = 1;
    game.ConsoleSystem = 1;
    struct Case { const char *file; int category; const char *found; };
    // Marquee for F-Zero shows the fall through the places: no file in the folders, no
    // "marquees.zip" in "snes/snap/", then the archive in the system's own marquee folder.
    for (const Case &c : {Case{"Super Metroid.sfc", Title, "zv/titles/Super Metroid.png"},
                          Case{"Zelda.zip", Marquee, "zv/art/marquees/marquees/Zelda.jpg"},
                          Case{"F-Zero.sfc", Title, "zip:snes/snap/titles.zip!F-Zero.png"},
                          Case{"F-Zero.sfc", Marquee, "zip:zv/art/marquees/marquees.zip!F-Zero.png"},
                          Case{"Nothing.sfc", Title, "-"}}) {
        game.SetName = c.file;
        EXPECT_EQ(Find(game, c.category), c.found) << c.file << " " << c.category;
    }
}

TEST(ImageFolders, CategoryAndFixedFolders)
{
    ProgramFolderScope program("/opt/zv/");
    ArcadeEmulatorRegistry registry;
    // Relative image folders of an arcade system start at its emulator's folder, so "titles" of
    // system 3 becomes "/emu/supermodel/titles/"; absolute ones stay as they are.
    registry.EmulatorFile[3] = "/emu/supermodel/supermodel";
    registry.EmulatorFile[1] = "/usr/games/mame";
    ArcadeImageFolders folders;
    folders.Table[3][0] = "titles";
    folders.Table[3][3] = "/art/flyers";
    // A setting that names an archive, in any case of the ending, gets no closing slash.
    folders.Table[3][4] = "/art/cabinets.ZIP";
    folders.Table[3][5] = "";
    // Several folders are separated by semicolons; ImageSearchFolders splits them, resolves each
    // on its own and keeps their order.
    folders.Table[1][1] = "snap;/more/snaps";
    struct Case { int kind; int system; const char *expected; };
    // Kinds 35, 39 and 41 are fixed folders below the program's folder and need no entry in the
    // table. An empty setting, a missing system and kind 44 give an empty path, not the bare
    // emulator or program folder.
    for (const Case &c : {Case{0, 3, "/emu/supermodel/titles/"}, Case{3, 3, "/art/flyers/"},
                          Case{4, 3, "/art/cabinets.ZIP"}, Case{5, 3, ""}, Case{0, -1, ""}, Case{0, 0, ""},
                          Case{35, 4, "/opt/zv/resources/images/"}, Case{41, -1, "/opt/zv/arcade/played_games/"},
                          Case{39, -1, "/opt/zv/console_computer/played_games/"}, Case{44, -1, ""}})
        EXPECT_EQ(GetFolderPath(c.kind, c.system, folders, registry), c.expected) << c.kind << "/" << c.system;
    EXPECT_EQ(ImageSearchFolders(1, 1, folders, registry), QStringList({"/usr/games/snap/", "/more/snaps/"}));
    EXPECT_EQ(ImageSearchFolders(0, 3, folders, registry), QStringList({"/emu/supermodel/titles/"}));
}

}  // namespace preview_search_test
