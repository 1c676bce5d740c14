// The files the delete, copy and move tools find for a game, on a ROM folder built in a
// temporary directory and searched by the audit's own search.

#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/RomAudit.h"

#include "common/ArchiveTestHelpers.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Game records built from raw ROM-list lines are matched against real files in a temporary ROM
// folder, and the rows that come back are checked for path, size, tag, caption and icon. Game
// makes the record, RomFolder makes the folder and the registry naming it, and RomFolderFiles
// searches that folder for ListGameFiles. Settings files and console games take their own routes,
// through ListGameSettingsFiles and ListConsoleGameFile, but give the same kind of row. The last
// test needs no files: it works out from the records alone which games lose files when a set goes.
TEasyGameInfo Game(const QString &set, const QList<QByteArray> &rows, const QString &cloneOf = {},
                   const QString &list = {})
{
    TEasyGameInfo item;
    item.ArcadeSystem = ArcadeSystemMame;
    item.SetName = set;
    item.CloneOf = cloneOf;
    item.SoftwareList = list;
    item.IconType = item.ShownIconType = cloneOf.isEmpty() ? 0 : 1;
    item.Availability = 0;
    ApplyGameRomList(item, SharedLines::FromLines(rows));
    // DiskCount is filled by ApplyGameRomList from the lines, so this has to come after that call.
    item.HasChd = item.DiskCount > 0 ? 1 : 0;
    return item;
}

// Builds one ROM line: the flags, then fields that each close with "/>". Rom("000001", "p1") gives
// "000001<name>p1/><crc>00000011/><size>16/>".
QByteArray Rom(const char *flags, const char *name, const char *extra = "<crc>00000011/><size>16/>")
{
    return QByteArray(flags) + "<name>" + name + "/>" + extra;
}

// Builds one CHD line in the same form, with a hash in place of the CRC and size. An empty hash
// makes a disk without a dump, which is not listed even when its file is there.
QByteArray Chd(const char *flags, const char *name, const char *hash = "<sha1>0123456789012345678901234567890123456789/>")
{
    return QByteArray(flags) + "<name>" + name + "/>" + hash;
}

// Turns rows into short texts such as "puckman.zip[merged]", with paths relative to the ROM
// folder. The order of the rows is kept, so a comparison checks the order too.
QStringList Names(const std::vector<GameFileRow> &rows, const QString &root)
{
    QStringList out;
    for (const GameFileRow &row : rows)
        out << QDir(root).relativeFilePath(row.Path) + (row.Merged ? "[merged]" : "") + (row.Parent ? "[parent]" : "");
    return out;
}

// A ROM folder inside a temporary directory, and a registry whose entry 1 points to it. The
// searches for ArcadeSystemMame in these tests find their files through that entry.
struct RomFolder {
    QTemporaryDir dir;
    ArcadeEmulatorRegistry registry;
    QString roms;
    RomFolder()
    {
        roms = dir.filePath(QStringLiteral("roms"));
        QDir().mkpath(roms);
        registry.EmulatorFile[1] = QStringLiteral("/bin/sh");
        registry.RomFolderList[1] = {roms};
    }
    // Creates the sub-folders first, because a path such as nes/smb2/smb2.chd needs folders that
    // are not there yet. The default content is a single byte.
    void Put(const QString &relative, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(roms + u'/' + relative).absolutePath());
        WriteFile(roms + u'/' + relative, bytes);
    }
};

}   // namespace

TEST(GameFiles, ArchivesAndChdsOfEachKindOfGame)
{
    RomFolder f;
    f.Put("puckman.zip", "1234");
    f.Put("mslug.zip");
    f.Put("neogeo.zip");
    f.Put("kinst/kinst.chd");
    f.Put("kinst/bios.chd");
    f.Put("kinst/undumped.chd");
    f.Put("kinst2/kinst2.chd");
    f.Put("folderset/a.bin", "12345");
    f.Put("nes/smb.zip");
    f.Put("nes/smb2/smb2.chd");
    // Made after all the files are in place, so it does not matter whether the folder is read now
    // or at the first lookup.
    RomFolderFiles files(f.registry, ArcadeSystemMame);

    // There is no pacman.zip in the folder. With Merged set, the clone is given its parent's
    // puckman.zip instead.
    TEasyGameInfo mergedClone = Game("pacman", {Rom("000001", "p1")}, "puckman");
    mergedClone.Merged = 1;
    // Copied once Merged is set, so Availability is the only difference between the two clones,
    // and it alone empties the list.
    TEasyGameInfo missingClone = mergedClone;
    missingClone.Availability = 1;
    // neogeo.zip is in the folder and BiosName names it, yet it must not be listed: deleting or
    // moving mslug would otherwise take the BIOS from other games.
    TEasyGameInfo bios = Game("mslug", {Rom("000000", "m1"), Rom("020001", "sp-s2.sp1")});
    bios.BiosName = "neogeo";
    // kinst: one own CHD, one BIOS CHD, one without a dump; kinst2 (a clone) finds its own and
    // takes the parent's CHD for the one it shares.
    const TEasyGameInfo chdGame = Game("kinst", {Rom("000000", "k1"), Chd("121000", "kinst.chd"), Chd("141000", "bios.chd"),
                                                 Chd("121000", "undumped.chd", "")});
    // No other.chd exists on disk. Its parentname field gives kinst.chd, which is found in the
    // parent's folder and marked as the parent's.
    const TEasyGameInfo chdClone = Game("kinst2", {Chd("121000", "kinst2.chd"),
                                                   Chd("121001", "other.chd", "<sha1>1111111111111111111111111111111111111111/><parentname>kinst.chd/>")},
                                        "kinst");
    const TEasyGameInfo folderSet = Game("folderset", {Rom("000000", "a.bin")});
    // The software list names a sub-folder of the ROM folder, so the archive is looked for as
    // nes/smb.zip.
    const TEasyGameInfo softGame = Game("smb", {Rom("000000", "prg")}, {}, "nes");
    const TEasyGameInfo softChd = Game("smb2", {Chd("121000", "smb2.chd")}, {}, "nes");
    TEasyGameInfo escaping = Game("../mslug", {Rom("000000", "m1")});

    struct Case {
        const char *what;
        const TEasyGameInfo *game;
        QStringList expected;
    } cases[] = {
        {"parent", nullptr, {"puckman.zip"}},
        {"merged clone without its own archive", &mergedClone, {"puckman.zip[merged]"}},
        {"merged clone with missing files", &missingClone, {}},
        {"BIOS game lists its own archive only", &bios, {"mslug.zip"}},
        {"CHD game: dumped CHDs only", &chdGame, {"kinst/kinst.chd", "kinst/bios.chd"}},
        {"clone CHD under the parent's name", &chdClone, {"kinst2/kinst2.chd", "kinst/kinst.chd[parent]"}},
        {"folder set", &folderSet, {"folderset"}},
        {"software-list game", &softGame, {"nes/smb.zip"}},
        {"software-list CHD", &softChd, {"nes/smb2/smb2.chd"}},
        {"a name leaving its folder finds nothing", &escaping, {}},
    };
    const TEasyGameInfo parent = Game("puckman", {Rom("000000", "p1")});
    // The first row holds a null pointer until here, and the loop below dereferences every row's
    // game, so this has to be set before it runs.
    cases[0].game = &parent;
    for (const Case &c : cases)
        EXPECT_EQ(Names(ListGameFiles(*c.game, files), f.roms), c.expected) << c.what;

    const std::vector<GameFileRow> parentRows = ListGameFiles(parent, files);
    ASSERT_EQ(parentRows.size(), 1u);
    EXPECT_EQ(parentRows[0].Size, 4);
    // The one file in the set, a.bin, holds the five bytes "12345".
    EXPECT_EQ(ListGameFiles(folderSet, files)[0].Size, 5) << "a folder set counts the files inside";
    EXPECT_EQ(GameFileRowTag(ListGameFiles(chdGame, files)[1], 0), "Bios");
    EXPECT_EQ(GameFileRowTag(ListGameFiles(chdClone, files)[1], 1), "Parent");
    EXPECT_EQ(GameFileRowTag(ListGameFiles(mergedClone, files)[0], 1), "Merged Set");
}

TEST(GameFiles, SettingsFilesBySystem)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath("cfg/"), nv = dir.filePath("nvram/");
    // mslug_66 looks like mslug_2 and mslug_10 but must not be listed for mslug. The files for the
    // other systems share the same two folders, so a wrong name or ending would show up as an
    // extra row.
    for (const char *name : {"cfg/mslug.cfg", "cfg/scud.cfg", "cfg/vf2.input", "nvram/mslug.nv", "nvram/mslug/data.bin",
                             "nvram/mslug_2/saveram.bin", "nvram/mslug_10/flash0", "nvram/mslug_66/ignored",
                             "nvram/mslug.eeprom", "nvram/scud.nv", "nvram/vf2.dat", "nvram/linked/x.nv", "cfg/dl.cfg"}) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        WriteFile(dir.filePath(name), "x");
    }
    // The folder behind the link holds x.nv, so entering nvram/bubbles would give the game bubbles
    // a row.
    ASSERT_TRUE(QFile::link(dir.filePath("nvram/linked"), dir.filePath("nvram/bubbles")));

    auto game = [](const QString &set, int system, const QString &bios = {}) {
        TEasyGameInfo g;
        g.ArcadeSystem = quint8(system);
        g.SetName = set;
        g.BiosName = bios;
        return g;
    };
    // Writes each row as path#kind, for example nvram/mslug.eeprom#2, so one comparison covers the
    // files, their order and their kinds.
    auto list = [&](const TEasyGameInfo &g, GameSettingsFolders folders, bool several) {
        QStringList out;
        for (const GameFileRow &row : ListGameSettingsFiles(g, folders, several))
            out << QDir(dir.path()).relativeFilePath(row.Path) + u'#' + QString::number(row.Kind);
        return out;
    };
    const GameSettingsFolders both{cfg, nv};
    const TEasyGameInfo mslug = game("mslug", ArcadeSystemMame, "neogeo");
    // The cfg file comes first, then the .nv file, the sub-folders and the .eeprom file. The
    // sub-folders are in text order, which puts mslug_10 before mslug_2.
    EXPECT_EQ(list(mslug, both, false),
              (QStringList{"cfg/mslug.cfg#0", "nvram/mslug.nv#1", "nvram/mslug/data.bin#1", "nvram/mslug_10/flash0#4",
                           "nvram/mslug_2/saveram.bin#3", "nvram/mslug.eeprom#2"}));
    EXPECT_EQ(list(mslug, both, true),
              (QStringList{"cfg/mslug.cfg#0", "nvram/mslug/data.bin#1", "nvram/mslug_10/flash0#4",
                           "nvram/mslug_2/saveram.bin#3", "nvram/mslug.eeprom#2"}))
        << "several games: the sub-folders replace the .nv file";
    EXPECT_EQ(list(game("scud", ArcadeSystemSupermodel), both, false), (QStringList{"cfg/scud.cfg#0", "nvram/scud.nv#1"}));
    // Model 2 settings have their own endings, .input and .dat, where the other systems here use
    // .cfg and .nv.
    EXPECT_EQ(list(game("vf2", ArcadeSystemModel2), both, false), (QStringList{"cfg/vf2.input#0", "nvram/vf2.dat#1"}));
    // An empty folder path leaves out that half of the search: only the cfg file is found here,
    // and only nvram files in the next check.
    EXPECT_EQ(list(game("mslug", ArcadeSystemZinc), {cfg, {}}, false), (QStringList{"cfg/mslug.cfg#0"}));
    // The mslug sub-folders are there but are not listed for Demul, unlike for MAME above.
    EXPECT_EQ(list(game("mslug", ArcadeSystemDemul), {{}, nv}, false), (QStringList{"nvram/mslug.nv#1", "nvram/mslug.eeprom#2"}));
    // cfg/dl.cfg does exist, so the empty list comes from the system and not from a missing file.
    EXPECT_TRUE(list(game("dl", ArcadeSystemDaphne), both, false).isEmpty()) << "Daphne has no settings files";
    EXPECT_TRUE(list(game("bubbles", ArcadeSystemMame), both, false).isEmpty()) << "a linked sub-folder is not entered";
    // Used as a sub-folder name, ".." would lead out of nvram into the folder above it.
    EXPECT_TRUE(list(game("..", ArcadeSystemMame), both, false).isEmpty());
    // "." would name the nvram folder itself, and every file in it would be the game's.
    TEasyGameInfo dot = game(".", ArcadeSystemMame);
    // With a software list set as well, the refusal of the name has to hold for list games too.
    dot.SoftwareList = "nes";
    EXPECT_TRUE(list(dot, both, false).isEmpty()) << list(dot, both, false).join(' ').toStdString();

    // Letter case does not matter, and the .nv ending wins over the name: eeprom.NV is kind 1
    // although EEPROM is kind 2. A name that fits nothing, such as "other", is kind 1.
    struct KindCase {
        const char *name;
        int kind;
    } kinds[] = {{"saveram.bin", 3}, {"flash0", 4}, {"eeprom.NV", 1}, {"EEPROM", 2}, {"sram", 3}, {"other", 1}};
    for (const KindCase &k : kinds)
        EXPECT_EQ(GetSettingsFileKindByName(QStringLiteral("/x/") + k.name), k.kind) << k.name;
}

TEST(GameFiles, RowTextsShowTagsPaddingAndChdHeaders)
{
    RomFolder f;
    f.Put("kinst/kinst.chd", MakeChdHeader(5, QByteArray(20, '\x11')));
    // These 16 bytes are the size the detail text must show below, although no header can be read
    // from them.
    f.Put("kinst/bios.chd", "not a CHD at all");
    RomFolderFiles files(f.registry, ArcadeSystemMame);
    const TEasyGameInfo game = Game("kinst", {Chd("121000", "kinst.chd"), Chd("141000", "bios.chd")});
    const std::vector<GameFileRow> rows = ListGameFiles(game, files);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(GameFileRowDetailText(rows[0]).endsWith("  [Header v5]")) << GameFileRowDetailText(rows[0]).toStdString();
    EXPECT_TRUE(GameFileRowDetailText(rows[1]).endsWith("  [Invalid Header]")) << "an unreadable header keeps its row";
    EXPECT_TRUE(GameFileRowDetailText(rows[1]).startsWith("Size: 16 Bytes  Date Modified: "))
        << GameFileRowDetailText(rows[1]).toStdString();

    GameFileRow row;
    // The path is 12 + 40 + 10 = 62 characters long. It fits a width of 70 with 8 spaces of
    // padding, or with 1 space after the 7 characters of "[Bios] ", but it has to be shortened for
    // a width of 40.
    row.Path = "/games/roms/" + QString(40, u'a') + "/kinst.chd";
    // Copied after the path is set, so only the Console flag differs and the two rows can be
    // compared with the same tag and width.
    GameFileRow console = row;
    console.Console = true;
    // In the shortened case "[Parent Bios] " takes 14 of the 40 characters, ".../" 4 and
    // "kinst.chd" 9. That leaves 13 for the start of the path, which is "/games/roms/a".
    struct Case {
        const char *what;
        const GameFileRow *row;
        QString tag;
        int width;
        QString expected;
    } cases[] = {
        {"fits: padded to the width", &row, {}, 70, row.Path.leftJustified(70)},
        {"tag and path fill the width together", &row, "Bios", 70, "[Bios] " + row.Path.leftJustified(63)},
        {"too long: shortened, file name kept", &row, "Parent Bios", 40,
         "[Parent Bios] " + row.Path.left(40 - 14 - 4 - 9) + ".../kinst.chd"},
        {"a console file is never tagged", &console, "Bios", 70, row.Path.leftJustified(70)},
    };
    for (const Case &c : cases) {
        const QString text = GameFileRowPathText(*c.row, c.tag, c.width);
        EXPECT_EQ(text, c.expected) << c.what;
        // The text must fill the width exactly, tag included, whether the path was padded or
        // shortened.
        EXPECT_EQ(text.size(), c.width) << c.what;
    }
}

TEST(GameFiles, ConsoleGameFileAndTypeIcons)
{
    RomFolder f;
    f.Put("nes/Super Game (USA).zip", "abcdef");
    TEasyGameInfo game;
    game.GameKind = 1;
    game.ConsoleSystem = 12;
    game.MediaKind = 1;
    game.SetName = "Super Game (USA).zip";
    // ListConsoleGameFile is handed the path of the file, and an empty path means that none was
    // found.
    EXPECT_TRUE(ListConsoleGameFile(game, {}).empty()) << "a file not found lists nothing";
    const std::vector<GameFileRow> rows = ListConsoleGameFile(game, f.roms + "/nes/Super Game (USA).zip");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].Console);
    EXPECT_EQ(rows[0].Class, GameFileClass::Archive);
    EXPECT_EQ(rows[0].Size, 6);
    EXPECT_EQ(GetGameFileTypeCaption(0, rows[0].Class, rows[0].MediaKind, true, 0), "  Cartridge");
    EXPECT_FALSE(GameFileRowDetailText(rows[0]).contains("Header")) << "only arcade CHDs show a header";

    const QStringList icons = GameFileTypeIconFiles();
    // Goes from row to index to file name, so it checks that GameFileIconIndex and the order of
    // GameFileTypeIconFiles agree. An index outside the list gives an empty name and a failed
    // check rather than a crash.
    auto iconOf = [&](int fileClass, int kind, bool isConsole = false, int media = -1) {
        GameFileRow r;
        r.Class = fileClass;
        r.Kind = kind;
        r.Console = isConsole;
        r.MediaKind = media;
        return icons.value(GameFileIconIndex(r));
    };
    EXPECT_EQ(iconOf(GameFileClass::Archive, 0), "zipfile.ico");
    EXPECT_EQ(iconOf(GameFileClass::Chd, 13), "chd.ico");
    EXPECT_EQ(iconOf(GameFileClass::Chd, 16), "media_disc.ico");
    EXPECT_EQ(iconOf(GameFileClass::Chd, 20), "media_flashcard.ico");
    EXPECT_EQ(iconOf(GameFileClass::Chd, 22), "media_vhs.ico");
    EXPECT_EQ(iconOf(GameFileClass::Settings, 0), "settings.ico");
    EXPECT_EQ(iconOf(GameFileClass::Settings, 4), "bios_chip.ico");
    // The same class and kind gave zipfile.ico above; for a console row the media kind chooses the
    // icon. The name differs from media_disc.ico in letter case, which matters on a case-sensitive
    // file system.
    EXPECT_EQ(iconOf(GameFileClass::Archive, 0, true, 2), "media_Disc.ico");
    EXPECT_EQ(iconOf(GameFileClass::Archive, 0, true, 6), "media_VideoGameMusic.ico");
}

// A clone lists files of its parent's set: they are marked as needed by other games. A set kept
// as a linked folder is listed as a folder, with its date and where the link points.
TEST(GameFiles, ParentFilesAreSharedAndLinkedFoldersNamed)
{
    RomFolder f;
    f.Put("puckman.zip");
    f.Put("area51/area51.chd");
    f.Put("kinst/kinst.chd");
    // The parent's folder holds a file of the same name. The clone's own copy must win and must
    // not be marked as shared.
    f.Put("kinst2/kinst.chd");
    // Lies outside the ROM folder, so the link's target cannot be mistaken for the path of the
    // row.
    QTemporaryDir elsewhere;
    QDir().mkpath(elsewhere.filePath("galaga"));
    WriteFile(elsewhere.filePath("galaga/gg1.bin"), "1234");
    ASSERT_TRUE(QFile::link(elsewhere.filePath("galaga"), f.roms + "/galaga"));
    RomFolderFiles files(f.registry, ArcadeSystemMame);

    // As pacman has no archive of its own, its row is puckman.zip, which puckman itself needs. The
    // row therefore carries the parent's name in SharedWith.
    TEasyGameInfo merged = Game("pacman", {Rom("000001", "p1")}, "puckman");
    merged.Merged = 1;
    // area51a's disk is area51's: MAME finds it in the parent's folder.
    const TEasyGameInfo area51a = Game("area51a", {Chd("121000", "area51.chd")}, "area51");
    const TEasyGameInfo ownChd = Game("kinst2", {Chd("121000", "kinst.chd")}, "kinst");
    const TEasyGameInfo parent = Game("area51", {Chd("121000", "area51.chd")});
    struct Case {
        const char *what;
        const TEasyGameInfo *game;
        QString sharedWith;
        QString tag;
    } cases[] = {
        {"merged clone: the parent's archive", &merged, "puckman", "Merged Set"},
        {"clone: a CHD in the parent's folder", &area51a, "area51", "Parent"},
        {"clone: its own CHD of the same name", &ownChd, "", ""},
        {"parent: its own CHD", &parent, "", ""},
    };
    for (const Case &c : cases) {
        const std::vector<GameFileRow> rows = ListGameFiles(*c.game, files);
        // Stops the test here if the count is wrong, because the checks below read the first row.
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].SharedWith, c.sharedWith) << c.what;
        EXPECT_EQ(IsSharedGameFile(rows[0]), !c.sharedWith.isEmpty()) << c.what;
        EXPECT_EQ(GameFileRowTag(rows[0], 1), c.tag) << c.what;
        const QString caption = GameFileRowCaption(ArcadeSystemMame, rows[0]);
        EXPECT_EQ(caption.contains("[needed by " + c.sharedWith + " and its clones]"), !c.sharedWith.isEmpty())
            << c.what << ": " << caption.toStdString();
    }

    const std::vector<GameFileRow> linked = ListGameFiles(Game("galaga", {Rom("000000", "gg1.bin")}), files);
    ASSERT_EQ(linked.size(), 1u);
    const GameFileRow &row = linked[0];
    EXPECT_TRUE(row.Folder);
    EXPECT_EQ(row.LinkTarget, elsewhere.filePath("galaga"));
    // gg1.bin holds four bytes; the size of the link itself is not what counts.
    EXPECT_EQ(row.Size, 4) << "the files the link points to";
    EXPECT_EQ(GameFileRowCaption(ArcadeSystemMame, row), "  Game ROMs [folder, symbolic link]");
    const QString detail = GameFileRowDetailText(row);
    // Checked first because an empty date would let the next check pass on the bare words "Date
    // Modified: ".
    EXPECT_FALSE(GameFileDateText(row.Path).isEmpty()) << "a folder has a date";
    EXPECT_TRUE(detail.contains("Date Modified: " + GameFileDateText(row.Path)));
    EXPECT_TRUE(detail.endsWith("  [link to " + elsewhere.filePath("galaga") + "]")) << detail.toStdString();
    EXPECT_TRUE(LinkedSetNote(row, true).contains("removes the link only"));
    // An ordinary file has no link to explain, so its note is empty.
    EXPECT_TRUE(LinkedSetNote(ListGameFiles(parent, files)[0], true).isEmpty());
}

// The games that read files of the sets that went: the sets themselves, their clones and the
// games that use them as BIOS, on the same list only.
TEST(GameFiles, GamesLosingFilesAreTheSetsAndTheirReaders)
{
    auto item = [](const QString &set, const QString &cloneOf = {}, const QString &bios = {}, const QString &list = {}) {
        TEasyGameInfo g;
        g.ArcadeSystem = ArcadeSystemMame;
        g.SetName = set;
        g.CloneOf = cloneOf;
        g.BiosName = bios;
        g.SoftwareList = list;
        return g;
    };
    // Has the same set name as the arcade parent but is a console game, so a match by name alone
    // would wrongly add index 6 to the results.
    TEasyGameInfo console = item("puckman");
    console.GameKind = 1;
    // Has the same set and parent names as index 1 but belongs to another system, so index 7 must
    // not appear in any result.
    TEasyGameInfo otherSystem = item("pacman", "puckman");
    otherSystem.ArcadeSystem = ArcadeSystemHbmame;
    // The expected results are indexes into this list, so its order matters. Index 5 is a pacman
    // on the nes list and stays out of the arcade results. Index 8 names its parent as "Puckman"
    // and must still count as a clone of puckman.
    const std::vector<TEasyGameInfo> items{item("puckman"),      item("pacman", "puckman"), item("galaga"),
                                           item("mslug", {}, "neogeo"), item("neogeo"),       item("pacman", "puckman", {}, "nes"),
                                           console,              otherSystem,               item("PUCKMANB", "Puckman")};
    // The others are further sets whose files went along with the game's own. Taking pacman alone
    // affects only index 1; with puckman added, the parent at 0 and its clones at 1 and 8 lose
    // files too. The indexes come back in ascending order, each once.
    struct Case {
        const char *what;
        TEasyGameInfo game;
        QStringList others;
        std::vector<int> expected;
    } cases[] = {
        {"a clone's own files", item("pacman", "puckman"), {}, {1}},
        {"a clone that took its parent's files", item("pacman", "puckman"), {"puckman"}, {0, 1, 8}},
        {"a parent: its clones read its archive", item("puckman"), {}, {0, 1, 8}},
        {"a BIOS: the games that boot from it", item("neogeo"), {}, {3, 4}},
        {"a game nobody reads", item("galaga"), {}, {2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GamesLosingFiles(items, c.game, c.others), c.expected) << c.what;
}
