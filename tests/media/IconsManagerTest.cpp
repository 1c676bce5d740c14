// The icons manager's scans and file actions on a small icon folder.
#include "media/MediaFixtures.h"

#include "core/ArcadeSystems.h"
#include "core/RefusedLinkWrites.h"
#include "core/FileLookup.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "media/icons/IcoFile.h"
#include "media/icons/IconsManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes depend on the colour alone, so two calls with one colour give equal files. The tests
// use that twice: a file written with the colour of a zzz icon counts as a copy of it, and a later
// ReadFile can be compared with a fresh IconBytes.
QByteArray IconBytes(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return BuildIcoData({image});
}

// Fills the fields the scans match on and leaves the system, the not-working flag, the driver
// status and the found path at IconGame's defaults; a test that needs those sets them on the
// returned game. The title repeats the set name.
IconGame IconGameOf(const char *set, const char *parent = "", int type = 0, const char *bios = "", const char *driver = "")
{
    IconGame g;
    g.SetName = set;
    g.Parent = parent;
    g.IconType = type;
    g.Bios = bios;
    g.Driver = driver;
    g.Title = set;
    return g;
}

// Sorted, so an expectation does not depend on the order in which folders are read. The sort minds
// letter case, which puts capitals first: "DeviceSet.ico" comes before "lost.ico".
QStringList Names(const QList<NotUsedIcon> &icons)
{
    QStringList names;
    for (const NotUsedIcon &i : icons)
        names << i.FileName;
    names.sort();
    return names;
}

// A missing scan returns games without an icon and games with a placeholder copy in one list, told
// apart by NotWorking. This picks one of the two groups, sorted.
QStringList Sets(const QList<IconGame> &games, bool notWorking)
{
    QStringList names;
    for (const IconGame &g : games)
        if (g.NotWorking == notWorking)
            names << g.SetName;
    names.sort();
    return names;
}

}   // namespace

TEST(IconsManager, NotUsedScanMatchesNamesWithoutCaseAndKeepsExclusions)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a/";
    const QString b = dir.path() + "/b/";
    // "PACMAN.ico" and "Galaxian.ico" match their sets despite the capitals, and "readme.txt" is
    // no icon. The two device set names differ only in letter case, so the test needs a file
    // system that keeps them apart; the lower-case one counts as used and "DeviceSet.ico" is
    // listed.
    for (const char *name : {"PACMAN.ico", "neogeo.ico", "Galaxian.ico", "orphan.ico", "kept.ico", "deviceset.ico",
                             "DeviceSet.ico", "readme.txt"})
        WriteFile(a + name, IconBytes(Qt::red));
    WriteFile(b + "icons/mslug.ico", IconBytes(Qt::red));
    WriteFile(b + "icons/lost.ico", IconBytes(Qt::red));
    WriteFile(b + "dice/pong.ico", IconBytes(Qt::red));   // another system's sub-folder
    // No set here is called neogeo: "neogeo.ico" stays off the list because mslug names "NeoGeo"
    // as its BIOS, again without regard to case.
    const QList<IconGame> games{IconGameOf("pacman"), IconGameOf("mslug", "", 0, "NeoGeo"), IconGameOf("galaxian", "", 0, "", "galaxian.cpp")};
    // The exclusions are handed over in lower case, which is how "KEPT.ICO" comes to cover the
    // file "kept.ico". The scan is for system 1, so "dice/pong.ico" is left out although no game
    // uses it.
    const QList<NotUsedIcon> icons = ScanNotUsedIcons(games, {a, b}, 1, LowerCaseSet({"KEPT.ICO"}));
    EXPECT_EQ(Names(icons), QStringList({"DeviceSet.ico", "lost.ico", "orphan.ico"}));
    // "lost.ico" lies in b's "icons/" sub-folder, so Folder has to name that sub-folder and not
    // the folder given to the scan; otherwise Path() would point to no file.
    for (const NotUsedIcon &i : icons)
        EXPECT_TRUE(QFileInfo(i.Path()).isFile()) << i.Path().toStdString();
}

// The manager deletes what its scans list: a sub-folder that is a link to a folder elsewhere
// ("icons/", a system's "dice/") is never read, so nothing outside the icon folders is listed,
// taken for a placeholder copy or written through.
TEST(IconsManager, ScansFollowNoLinksOutOfTheIconFolders)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/icons/";
    const QString outside = dir.path() + "/outside/";
    WriteFile(root + "inside.ico", IconBytes(Qt::red));
    WriteFile(root + "zzz.ico", IconBytes(Qt::gray));
    WriteFile(root + "Icons/kept.ico", IconBytes(Qt::red));   // a real "icons" folder, other case
    WriteFile(outside + "elsewhere.ico", IconBytes(Qt::red));
    WriteFile(outside + "copy.ico", IconBytes(Qt::gray));     // a placeholder copy outside
    WriteFile(outside + "pong.ico", IconBytes(Qt::gray));
    const QString other = dir.path() + "/other/";
    WriteFile(other + "alone.ico", IconBytes(Qt::red));
    // QFile::link takes the target first and the link second: "other/icons" and "icons/dice" both
    // lead to the outside folder.
    ASSERT_TRUE(QFile::link(outside, other + "icons"));
    ASSERT_TRUE(QFile::link(outside, root + "dice"));
    // The links were made directly with QFile, so folder listings remembered from before are
    // dropped ahead of the scans.
    ClearFolderListingCache();

    // With no games and no exclusions, whatever a scan reads is listed. The first row therefore
    // shows that the real "Icons" folder is read whatever its letter case, the second that a
    // linked "icons" adds nothing to "alone.ico", and the third that a DICE scan with a linked
    // "dice" comes back empty and does not fall back to the icons beside it.
    struct Case {
        QStringList folders;
        int system;
        QStringList notUsed;
    } cases[] = {
        {{root}, ArcadeSystemMame, {"inside.ico", "kept.ico", "zzz.ico"}},
        {{other}, ArcadeSystemMame, {"alone.ico"}},
        {{root}, ArcadeSystemDice, {}},
    };
    for (const Case &c : cases) {
        const QList<NotUsedIcon> icons = ScanNotUsedIcons({}, c.folders, c.system, {});
        EXPECT_EQ(Names(icons), c.notUsed) << c.folders.first().toStdString() << " system " << c.system;
        for (const NotUsedIcon &icon : icons)
            EXPECT_FALSE(icon.Folder.startsWith(outside)) << icon.Path().toStdString();
    }

    // A placeholder copy seen only through a link is not offered to the placeholder actions, and
    // a DICE game's target is not written through the linked "dice/".
    const QHash<QString, QString> hashes = LoadNotWorkingIconHashes({root});
    // The outside "copy.ico" and "pong.ico" have the same gray bytes as "zzz.ico", so their hashes
    // would match if they were read. The empty results below come from the link being refused, not
    // from different contents.
    const GameIconSources sources({other}, false, {});
    EXPECT_TRUE(Sets(ScanMissingIcons({IconGameOf("copy")}, sources, {}, hashes), true).isEmpty());
    IconGame pong = IconGameOf("pong");
    pong.ArcadeSystem = ArcadeSystemDice;
    // An empty target is how NotWorkingTarget says there is no place to write; with a real "dice/"
    // folder the answer would be "dice/pong.ico" under the first folder.
    EXPECT_TRUE(NotWorkingTarget({root}, pong).isEmpty());
    PlaceholderIcon placeholder{root, "zzz.ico"};
    // Delete reports false, and the file behind the link must still exist afterwards although its
    // contents are those of the placeholder.
    EXPECT_FALSE(ApplyNotWorkingAction(NotWorkingDelete, {root}, pong, placeholder, hashes));
    EXPECT_TRUE(QFileInfo::exists(outside + "pong.ico"));
}

TEST(IconsManager, MissingScanListsGamesWithoutIconsAndPlaceholderCopies)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a/";
    const QString b = dir.path() + "/b/";
    WriteFile(a + "zzz.ico", IconBytes(Qt::gray));
    WriteFile(b + "icons/zzz_alt.ico", IconBytes(Qt::darkGray));
    WriteFile(a + "hasicon.ico", IconBytes(Qt::red));
    WriteFile(b + "copied.ico", IconBytes(Qt::gray));        // a copy of zzz.ico
    WriteFile(a + "icons/copied2.ico", IconBytes(Qt::darkGray));   // a copy of zzz_alt.ico
    const QHash<QString, QString> hashes = LoadNotWorkingIconHashes({a, b});
    // Placeholders are the files whose names begin with "zzz", taken from a folder itself and from
    // its "icons/" sub-folder. "copied.ico" and "copied2.ico" have the same contents but are not
    // counted, so the five files give two hashes.
    ASSERT_EQ(hashes.size(), 2);
    const GameIconSources sources({a, b}, false, {});
    // Each game stands for one rule: "cloneless" is a clone because it has a parent, "z80" has
    // type 3 and "sl" has type 44. None of these three has an icon file, so whether they are
    // listed depends on the options alone.
    const QList<IconGame> games{IconGameOf("hasicon"), IconGameOf("noicon"), IconGameOf("copied"), IconGameOf("copied2"),
                                IconGameOf("cloneless", "noicon"), IconGameOf("z80", "", 3), IconGameOf("sl", "", 44)};
    MissingIconScanOptions options;
    QList<IconGame> listed = ScanMissingIcons(games, sources, options, hashes);
    // By default clones and device sets are left out, so "cloneless" and "z80" do not appear,
    // while the type 44 game does without a switch of its own.
    EXPECT_EQ(Sets(listed, false), QStringList({"noicon", "sl"}));
    EXPECT_EQ(Sets(listed, true), QStringList({"copied", "copied2"}));
    // The two switches add to the list: the clone and the device join "noicon" and "sl", and
    // nothing listed before drops out.
    options.Clones = options.DeviceSets = true;
    listed = ScanMissingIcons(games, sources, options, hashes);
    EXPECT_EQ(Sets(listed, false), QStringList({"cloneless", "noicon", "sl", "z80"}));
    // The placeholder copy is the file the scan found, in whichever folder it was.
    for (const IconGame &g : listed) {
        if (g.SetName == "copied2") {
            EXPECT_EQ(g.FoundPath, a + "icons/copied2.ico");
        }
    }
    // The games were built without a system and keep the default one, so a scan for system 2
    // matches none of them.
    options.ArcadeSystem = 2;
    EXPECT_TRUE(ScanMissingIcons(games, sources, options, hashes).isEmpty());
    // Without placeholders found games are never listed.
    options.ArcadeSystem = 1;
    // A copy is recognised by looking up its hash. With an empty table "copied" and "copied2"
    // simply count as games that have an icon.
    EXPECT_EQ(Sets(ScanMissingIcons(games, sources, options, {}), true), QStringList());
}

TEST(IconsManager, MissingListImageFileFollowsTheForceOptions)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a/";
    const QString b = dir.path() + "/b/";
    WriteFile(a + "parent.ico", IconBytes(Qt::red));
    WriteFile(b + "icons/neogeo.ico", IconBytes(Qt::blue));
    WriteFile(a + "neodrv.ico", IconBytes(Qt::green));
    WriteFile(a + "placeholder.ico", IconBytes(Qt::gray));
    WriteFile(a + "dice/pong.ico", IconBytes(Qt::gray));
    const GameIconSources sources({a, b}, false, {});
    IconGame dice = IconGameOf("pong");
    // System 6 keeps its icons under "dice/", so "pong" is found there; the last row of the table
    // checks the full path.
    dice.ArcadeSystem = 6;
    // A forced BIOS wins over a forced driver when both have an icon, and the driver's name loses
    // its ".cpp" first: "neodrv.cpp" leads to "neodrv.ico". A driver icon needs its own switch, so
    // a forced BIOS that is empty gives nothing for the clone. "../a/parent" would reach the
    // existing "parent.ico" if it were joined to a folder, so the empty answer shows that a set
    // name with a path in it is refused.
    const struct {
        IconGame game;
        bool forceBios, forceDriver;
        QString expected;
    } cases[] = {
        // A clone without its own icon shows its status icon, never its parent's.
        {IconGameOf("clone", "parent"), false, false, QString()},
        {IconGameOf("clone", "parent", 0, "neogeo", "neodrv.cpp"), false, false, QString()},
        {IconGameOf("placeholder", "", 0, "neogeo", "neodrv.cpp"), false, false, a + "placeholder.ico"},
        {IconGameOf("placeholder", "", 0, "neogeo", "neodrv.cpp"), true, false, b + "icons/neogeo.ico"},
        {IconGameOf("placeholder", "", 0, "neogeo", "neodrv.cpp"), false, true, a + "neodrv.ico"},
        {IconGameOf("placeholder", "", 0, "neogeo", "neodrv.cpp"), true, true, b + "icons/neogeo.ico"},
        // A forced name that has no icon leaves the game's own.
        {IconGameOf("placeholder", "", 0, "nobios", "nodrv.cpp"), true, true, a + "placeholder.ico"},
        {IconGameOf("clone", "parent", 0, "", "neodrv.cpp"), true, false, QString()},
        {IconGameOf("../a/parent"), false, false, QString()},
        {dice, false, false, a + "dice/pong.ico"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MissingGameIconFile(c.game, sources, c.forceBios, c.forceDriver), c.expected)
            << c.game.SetName.toStdString() << " " << c.forceBios << c.forceDriver;
}

TEST(IconsManager, MissingFilterTable)
{
    IconGame parent = IconGameOf("p");
    IconGame clone = IconGameOf("c", "p");
    IconGame bios = IconGameOf("b", "", 2);
    IconGame device = IconGameOf("d", "", 3);
    IconGame broken = IconGameOf("x");
    broken.NotWorking = true;
    // A copy of the broken game with the same set name, so DriverStatus 2 is the single
    // difference. Filter 6 depends on it: that filter shows the first and hides this one, while
    // filter 5 shows both.
    IconGame brokenPrelim = broken;
    brokenPrelim.DriverStatus = 2;
    // Filter 0 hides the not-working games, and filter 1 hides the clones as well. Filters 2, 3
    // and 7 each pick one kind: clones, type 2 and type 3. Filter 8 shows everything.
    struct Case {
        int filter;
        QList<bool> visible;   // parent, clone, bios, device, broken, broken preliminary
    } cases[] = {{0, {true, true, true, true, false, false}}, {1, {true, false, true, true, false, false}},
                 {2, {false, true, false, false, false, false}}, {3, {false, false, true, false, false, false}},
                 {5, {false, false, false, false, true, true}}, {6, {false, false, false, false, true, false}},
                 {7, {false, false, false, true, false, false}}, {8, {true, true, true, true, true, true}}};
    // The order must stay that of the visible columns above, because the loop pairs game i with
    // visible[i].
    const QList<IconGame> games{parent, clone, bios, device, broken, brokenPrelim};
    for (const Case &c : cases)
        for (int i = 0; i < games.size(); ++i)
            EXPECT_EQ(MissingGameVisible(games[i], c.filter), c.visible[i]) << "filter " << c.filter << " game " << i;
}

TEST(IconsManager, RenameRulesAndHistoryFollowTheFile)
{
    // An empty expected name means the rename is refused. " spaced.png " shows the two repairs:
    // the outer spaces go and the other extension is replaced, giving "spaced.ico". Backslash,
    // colon and tab are refused too, although a Unix file system would accept them in a name.
    struct Case {
        const char *typed;
        const char *expected;
    } cases[] = {{"newname", "newname.ico"}, {" spaced.png ", "spaced.ico"}, {"PACMAN", ""},   // case only: no change
                 {"..\\x", ""},            {"../x", ""},                    {"a:b", ""},
                 {"", ""},                 {".", ""},                       {"tab\tname", ""}};
    // A null QString equals an empty one in this comparison, so either form of refusal passes.
    for (const Case &c : cases)
        EXPECT_EQ(CheckedIconRename(c.typed, "pacman.ico"), QString(c.expected)) << c.typed;

    QTemporaryDir dir;
    // The history calls below take a file name and no folder, so the program folder is pointed at
    // the temporary directory before the first of them.
    ProgramFolderScope scope(dir.path() + '/');
    const QString folder = dir.path() + "/icons/";
    WriteFile(folder + "old.ico", IconBytes(Qt::red));
    WriteFile(folder + "taken.ico", IconBytes(Qt::blue));
    // Moving onto an existing icon replaces it: afterwards "taken.ico" holds the red bytes of
    // "old.ico" and the blue ones are gone.
    EXPECT_TRUE(MoveIconFile(folder + "old.ico", folder + "taken.ico"));
    EXPECT_FALSE(QFileInfo::exists(folder + "old.ico"));
    EXPECT_EQ(ReadFile(folder + "taken.ico"), IconBytes(Qt::red));
    // The source was moved away two steps earlier, so this move has nothing to take and must
    // report failure.
    EXPECT_FALSE(MoveIconFile(folder + "old.ico", folder + "again.ico"));
    ASSERT_TRUE(SaveIconHistory("old.ico", {"one"}));
    // The third argument is the name the file had before. Saving under the new name also removes
    // the history kept under the old one, so "old.ico" then loads as empty while "taken.ico" has
    // its two lines.
    ASSERT_TRUE(SaveIconHistory("taken.ico", {"one", IconHistoryLine("Rename")}, "old.ico"));
    EXPECT_TRUE(LoadIconHistory("old.ico").isEmpty());
    EXPECT_EQ(LoadIconHistory("taken.ico").size(), 2);
}

TEST(IconsManager, ExcludeListAndExportsAreWrittenWhole)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + '/');
    // The blank entry is dropped on the way through the file, while the order and the letter case
    // of the others are kept. Lower case appears only when LowerCaseSet prepares the list for a
    // scan.
    ASSERT_TRUE(SaveIconExcludeList({"a.ico", " ", "B.ico"}));
    EXPECT_EQ(LoadIconExcludeList(), QStringList({"a.ico", "B.ico"}));
    EXPECT_TRUE(LowerCaseSet(LoadIconExcludeList()).contains("b.ico"));
    NotUsedIcon icon;
    icon.Folder = "/x/";
    icon.FileName = "y.ico";
    const QString text = NotUsedIconsListText({icon}, "MAME");
    // The exported text uses CRLF line ends and gives the system with its file count ahead of the
    // files, so one icon must read "Total files: 1".
    EXPECT_TRUE(text.startsWith("----------> Not Used Vexa_ Icons <----------\r\n\r\n-> MAME\r\n   Total files: 1\r\n"));
    EXPECT_TRUE(text.contains("    /x/y.ico\r\n"));
    IconGame g = IconGameOf("pacman", "puckman");
    g.DriverStatus = 0;
    g.Mechanical = true;
    // The columns are padded with spaces, so the run lengths are part of what is checked. Status 0
    // prints "Good", the mechanical flag prints "Yes", and the title, here equal to the set name,
    // ends the row.
    EXPECT_TRUE(MissingIconsListText({g}, "MAME").contains("pacman           puckman                           Good              Yes pacman\r\n"));
}

TEST(IconsManager, NotWorkingModesListTheirGames)
{
    IconGame fine = IconGameOf("fine");
    IconGame broken = IconGameOf("broken");
    broken.NotWorking = true;
    broken.DriverStatus = 1;
    IconGame brokenPrelim = IconGameOf("prelim");
    brokenPrelim.NotWorking = true;
    brokenPrelim.DriverStatus = 2;
    const QList<IconGame> missing{fine, broken, brokenPrelim};
    // Delete and Update choose by state: Delete takes row 1 although row 0 is selected, and leaves
    // out row 2, whose status is 2, while Update takes both not-working rows with nothing
    // selected. Copy follows the selection: {0, 2, 0} becomes {0, 2}, and row 7, past the end of
    // three games, is dropped.
    struct Case {
        int mode;
        QList<int> selected;
        QList<int> rows;
    } cases[] = {{NotWorkingDelete, {0}, {1}},     {NotWorkingUpdate, {}, {1, 2}},
                 {NotWorkingCopy, {0, 2, 0}, {0, 2}}, {NotWorkingCopy, {}, {}}, {NotWorkingCopy, {7}, {}}};
    for (const Case &c : cases)
        EXPECT_EQ(NotWorkingRows(missing, c.mode, c.selected), c.rows) << "mode " << c.mode;
}

TEST(IconsManager, NotWorkingActionsTouchOnlyPlaceholderCopies)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a/";
    const QString b = dir.path() + "/b/";
    WriteFile(b + "icons/zzz.ico", IconBytes(Qt::gray));
    WriteFile(b + "zzz_new.ico", IconBytes(Qt::green));
    WriteFile(a + "real.ico", IconBytes(Qt::red));         // an icon the user drew
    WriteFile(b + "copied.ico", IconBytes(Qt::gray));      // a placeholder copy, found by the scan there
    WriteFile(a + "dice/old.ico", IconBytes(Qt::gray));
    const QStringList folders{a, b};
    const QHash<QString, QString> hashes = LoadNotWorkingIconHashes(folders);
    // The file name stays at its default; the gray bytes that the copy below produces show that
    // this is "zzz.ico".
    PlaceholderIcon placeholder;
    placeholder.Folder = PlaceholderFolder(folders);
    // Folder a has no placeholder, and b itself has just "zzz_new.ico". The folder found is the
    // one that holds "zzz.ico", with its "icons/" part and closing slash.
    ASSERT_EQ(placeholder.Folder, b + "icons/");

    // Copy: a game without an icon gets the placeholder in the first folder; a real icon is kept.
    EXPECT_TRUE(ApplyNotWorkingAction(NotWorkingCopy, folders, IconGameOf("noicon"), placeholder, hashes));
    EXPECT_EQ(ReadFile(a + "noicon.ico"), IconBytes(Qt::gray));
    EXPECT_FALSE(ApplyNotWorkingAction(NotWorkingCopy, folders, IconGameOf("real"), placeholder, hashes));
    EXPECT_EQ(ReadFile(a + "real.ico"), IconBytes(Qt::red));
    // Joined to folder a, "../escape" would land beside it in the temporary directory, which is
    // why that place is checked for "escape.ico" after the loop.
    for (const char *bad : {"../escape", "..", "sub/dir", "a\\b"})
        EXPECT_FALSE(ApplyNotWorkingAction(NotWorkingCopy, folders, IconGameOf(bad), placeholder, hashes)) << bad;
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/escape.ico"));

    // Update: the copy the scan found is replaced by the newly chosen placeholder, in its folder;
    // a DICE game's file lives under "dice/".
    IconGame copied = IconGameOf("copied");
    copied.NotWorking = true;
    // FoundPath decides where Update writes. Without it the first folder would be the natural
    // target, so the test also checks that no "copied.ico" appears in a.
    copied.FoundPath = b + "copied.ico";
    PlaceholderIcon chosen{b, "zzz_new.ico"};
    EXPECT_TRUE(ApplyNotWorkingAction(NotWorkingUpdate, folders, copied, chosen, hashes));
    EXPECT_EQ(ReadFile(b + "copied.ico"), IconBytes(Qt::green));
    EXPECT_FALSE(QFileInfo::exists(a + "copied.ico"));
    IconGame dice = IconGameOf("old");
    dice.ArcadeSystem = 6;
    EXPECT_EQ(NotWorkingTarget(folders, dice), a + "dice/old.ico");

    // Delete: only while the file is still a placeholder copy.
    WriteFile(b + "copied.ico", IconBytes(Qt::blue));   // redrawn by the user since the scan
    EXPECT_FALSE(ApplyNotWorkingAction(NotWorkingDelete, folders, copied, placeholder, hashes));
    EXPECT_TRUE(QFileInfo::exists(b + "copied.ico"));
    // This game has no FoundPath, so the file to delete is the one NotWorkingTarget names,
    // "dice/old.ico" in folder a. Its gray bytes still match a placeholder hash, so it goes.
    EXPECT_TRUE(ApplyNotWorkingAction(NotWorkingDelete, folders, dice, placeholder, hashes));
    EXPECT_FALSE(QFileInfo::exists(a + "dice/old.ico"));
    // No file exists for this game, and a Delete that removed nothing reports false.
    EXPECT_FALSE(ApplyNotWorkingAction(NotWorkingDelete, folders, IconGameOf("never"), placeholder, hashes));

    // The source chooser lists every placeholder once, in natural order, wherever it is.
    WriteFile(a + "zzz_10.ico", IconBytes(Qt::cyan));
    WriteFile(a + "zzz_9.ico", IconBytes(Qt::yellow));
    QStringList names;
    // The hashes are loaded again because two placeholders were added after the first load.
    for (const PlaceholderFile &f : PlaceholderFiles(LoadNotWorkingIconHashes(folders), folders))
        names << f.Folder + f.Name;
    // Names decide the order before folders do: "zzz.ico" from b comes ahead of the files in a.
    // Natural order puts 9 before 10, where plain text order would put "zzz_10.ico" first.
    EXPECT_EQ(names, QStringList({b + "icons/zzz.ico", a + "zzz_9.ico", a + "zzz_10.ico", b + "zzz_new.ico"}));
}

TEST(IconsManager, WindowSettingsRoundTrip)
{
    IniFile ini;
    // A key the settings do not know. It must be gone after the save, which shows that the whole
    // section is rewritten and not just updated.
    ini.WriteString("Vexa_IconsManager", "Stale", "1");
    IconsManagerWindowSettings s;
    s.Width = 1000;
    s.Left = 12;
    // Zero is a real position at the screen edge and must come back as 0, distinct from the Unset
    // value that stands for no saved position.
    s.Top = 0;
    s.MainSplitterPos = 420;
    s.HistorySplitterPos = 200;
    s.SearchCloneGames = true;
    s.SortByDateTime = true;
    s.ColumnWidths[7] = 33;
    SaveIconsManagerSettings(ini, s);
    EXPECT_FALSE(ini.ValueExists("Vexa_IconsManager", "Stale"));
    const IconsManagerWindowSettings back = LoadIconsManagerSettings(ini);
    EXPECT_EQ(back.Width, 1000);
    EXPECT_EQ(back.Left, 12);
    EXPECT_EQ(back.Top, 0);
    EXPECT_EQ(back.MainSplitterPos, 420);
    EXPECT_EQ(back.HistorySplitterPos, 200);
    EXPECT_TRUE(back.SearchCloneGames);
    EXPECT_FALSE(back.SearchSoftlistGames);
    EXPECT_TRUE(back.SortByDateTime);
    EXPECT_EQ(back.ColumnWidths[7], 33);
    // Column 0 was never changed, so it returns with its default width of 270 beside the 33 set
    // for column 7.
    EXPECT_EQ(back.ColumnWidths[0], 270);
    // A maximised window keeps its last normal size and position out of the file.
    s.Maximized = true;
    SaveIconsManagerSettings(ini, s);
    // The settings object still holds width 1000 and left 12, so the missing keys show that saving
    // skips them. Loading then gives the defaults, 1200 and Unset.
    EXPECT_FALSE(ini.ValueExists("Vexa_IconsManager", "ScreenWidth"));
    EXPECT_FALSE(ini.ValueExists("Vexa_IconsManager", "ScreenLeft"));
    const IconsManagerWindowSettings maxed = LoadIconsManagerSettings(ini);
    EXPECT_TRUE(maxed.Maximized);
    EXPECT_EQ(maxed.Width, 1200);
    EXPECT_EQ(maxed.Left, IconsManagerWindowSettings::Unset);

    // The missing list's view and force options come back after the window is opened again; a
    // damaged value falls back to the defaults.
    s.MissingViewMode = MissingTiles32;
    s.ForceGameBiosIcons = true;
    s.SearchSite = "https://search.example.org/";
    SaveIconsManagerSettings(ini, s);
    const IconsManagerWindowSettings view = LoadIconsManagerSettings(ini);
    EXPECT_EQ(view.MissingViewMode, MissingTiles32);
    EXPECT_TRUE(view.ForceGameBiosIcons);
    EXPECT_FALSE(view.ForceGameDriverIcons);
    EXPECT_EQ(view.SearchSite, "https://search.example.org/");
    // Written straight into the file, since the damaged values have to get past the save. The last
    // save was of a maximised window, so ScreenWidth is a new key here.
    ini.WriteString("Vexa_IconsManager", "MissingIconsViewMode", "7");
    ini.WriteString("Vexa_IconsManager", "SearchSite", "file:///etc/passwd");
    ini.WriteString("Vexa_IconsManager", "ScreenWidth", "-5");
    QStringList notes;
    const IconsManagerWindowSettings damaged = LoadIconsManagerSettings(ini, &notes);
    EXPECT_EQ(damaged.MissingViewMode, MissingDetails16);
    EXPECT_EQ(damaged.Width, IconsManagerWindowSettings().Width);
    // The notes follow the order in which settings are read, not the order written above. The
    // refused search site also falls back to its default but leaves no note.
    EXPECT_EQ(notes, QStringList({"[Vexa_IconsManager] ScreenWidth=-5", "[Vexa_IconsManager] MissingIconsViewMode=7"}));
    EXPECT_EQ(damaged.SearchSite, IconsManagerWindowSettings().SearchSite);
    EXPECT_EQ(MissingViewIconSize(MissingDetails16), 16);
    // The row height is no fixed margin on top of the icon: 16 pixels give rows of 22, and 32
    // pixels give rows of 36.
    EXPECT_EQ(MissingViewRowHeight(MissingDetails16), 22);
    EXPECT_EQ(MissingViewIconSize(MissingDetails32), 32);
    EXPECT_EQ(MissingViewRowHeight(MissingDetails32), 36);
}

TEST(IconsManager, CreateEditPutsTheBlankIconInTheGamesFolder)
{
    const QStringList folders{"/icons/", "/more/"};
    // The first folder is used, never "/more/". A software list adds its own sub-folder, and
    // without one the system may, as "zinc/" does; a plain MAME game adds none. A file or list
    // name that climbs out of the folder gives an empty target.
    struct Case {
        const char *file;
        const char *list;
        int system;
        const char *target;
    } cases[] = {
        {"pacman.ico", "", ArcadeSystemMame, "/icons/pacman.ico"},
        {"tekken.ico", "", ArcadeSystemZinc, "/icons/zinc/tekken.ico"},
        {"gberet.ico", "nes", ArcadeSystemMame, "/icons/nes/gberet.ico"},
        {"../evil.ico", "", ArcadeSystemMame, ""},
        {"a.ico", "../up", ArcadeSystemMame, ""},
        {"..", "", ArcadeSystemMame, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CreateEditIconTarget(folders, c.file, c.list, c.system), QString(c.target)) << c.file << " " << c.list;
    // With no icon folder set the answer is empty, not a path relative to wherever the program
    // runs.
    EXPECT_EQ(CreateEditIconTarget({}, "pacman.ico", "", ArcadeSystemMame), QString());

    QTemporaryDir dir;
    const QString blank = dir.path() + "/blank_icon.ico";
    const QString target = dir.path() + "/icons/nes/gberet.ico";
    // The blank icon has not been written yet, so this call covers the missing template, and it
    // must leave no file behind at the target.
    EXPECT_EQ(CreateIconFromTemplate(blank, target), CreateIconResult::TemplateMissing);
    EXPECT_FALSE(QFileInfo::exists(target));
    WriteFile(blank, IconBytes(Qt::white));
    // Nothing has made "icons/nes/" so far, so success here also means the folders on the way to
    // the target are created.
    EXPECT_EQ(CreateIconFromTemplate(blank, target), CreateIconResult::Created);
    EXPECT_EQ(ReadFile(target), IconBytes(Qt::white));
    // An icon the user has drawn is opened, never replaced by the blank one.
    WriteFile(target, IconBytes(Qt::red));
    EXPECT_EQ(CreateIconFromTemplate(blank, target), CreateIconResult::Exists);
    EXPECT_EQ(ReadFile(target), IconBytes(Qt::red));

    const QUrl url = IconWebSearchUrl("https://duckduckgo.com", "Namco Pac & Pal");
    // The ampersand has to become %26. Left as it is, it would start a new query parameter and the
    // search text would end after "Pac".
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), "https://duckduckgo.com/search?q=Namco%20Pac%20%26%20Pal");
}

// The blank icon is one of the program's own files: in a folder others may write to, one that
// another user put there is not copied into the user's icons, and the user is told.
TEST(IconsManager, AnotherUsersBlankIconIsNotCopied)
{
    // Giving a file to another user takes root's rights, so an ordinary run skips the test.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files";
    QTemporaryDir dir;
    const QString resources = dir.path() + "/resources/";
    const QString blank = resources + "blank_icon.ico";
    const QString target = dir.path() + "/icons/gberet.ico";
    WriteFile(blank, IconBytes(Qt::white));
    // Mode 01777 lets everyone create files here, with the sticky bit on top, as in a shared
    // temporary folder.
    ASSERT_EQ(::chmod(QFile::encodeName(resources).constData(), 01777), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(blank).constData(), 65534, 65534), 0);
    // Empties the list of refusals, so what is found after the call comes from this call and not
    // from an earlier test.
    TakeUntoldRefusedLinkWrites();
    EXPECT_EQ(CreateIconFromTemplate(blank, target), CreateIconResult::TemplateMissing);
    EXPECT_FALSE(QFileInfo::exists(target)) << "their icon was copied";
    EXPECT_FALSE(TakeUntoldRefusedLinkWrites().isEmpty()) << "the user is told";
    // The folder stays open to everyone and only the owner of the file changes back. That the copy
    // now succeeds shows that the first refusal came from the file's owner, not from the folder's
    // mode alone.
    ASSERT_EQ(::lchown(QFile::encodeName(blank).constData(), 0, 0), 0);
    EXPECT_EQ(CreateIconFromTemplate(blank, target), CreateIconResult::Created) << "root's own";
}

TEST(IconsManager, UpdateIconInfoReadsTheFileAgain)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/icons/";
    WriteFile(folder + "a.ico", IconBytes(Qt::red));
    // Starts at -1, a count no scan can give, so the 0 expected for a folder that does not exist
    // proves that the scan wrote it.
    qsizetype found = -1;
    EXPECT_TRUE(ScanNotUsedIcons({}, {dir.path() + "/none/"}, ArcadeSystemMame, {}, {}, &found).isEmpty());
    EXPECT_EQ(found, 0);
    QList<NotUsedIcon> icons = ScanNotUsedIcons({}, {folder}, ArcadeSystemMame, {}, {}, &found);
    ASSERT_EQ(icons.size(), 1);
    EXPECT_EQ(found, 1);
    // The 100 extra bytes make the new size differ from the scanned one, so a refresh that kept
    // the old value would be noticed.
    const QByteArray bigger = IconBytes(Qt::blue) + QByteArray(100, 'x');
    WriteFile(folder + "a.ico", bigger);
    // An hour ahead, because the file is rewritten so soon after the scan that its own time could
    // fall within the same second. The comparison below is in whole seconds for the same kind of
    // reason: file systems differ in how finely they store times.
    const QDateTime later = QDateTime::currentDateTime().addSecs(3600);
    QFile file(folder + "a.ico");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(later, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_TRUE(RefreshNotUsedIcon(icons[0]));
    EXPECT_EQ(icons[0].Size, bigger.size());
    EXPECT_EQ(icons[0].Date.toSecsSinceEpoch(), later.toSecsSinceEpoch());
    QFile::remove(folder + "a.ico");
    // When the file is gone the refresh reports false and leaves the entry as it was, so the size
    // is still that of the last successful read.
    EXPECT_FALSE(RefreshNotUsedIcon(icons[0]));
    EXPECT_EQ(icons[0].Size, bigger.size());
}
