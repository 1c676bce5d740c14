// What the scan results viewer and the details sheet show for a game's ".miss" section.

#include "common/TestFiles.h"
#include "common/ArchiveTestHelpers.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/IniFile.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "gamefiles/ScanResultRows.h"
#include "gamefiles/ScanResults.h"
#include "ui/gamefiles/uArcadeScanGamesResults.h"
#include "ui/gamefiles/uGameDetails.h"
#include "conscomp/SystemSettings.h"

#include <QLabel>

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The same digest is written into a disk row as its sha1 and used as a key in the ".miss" section.
// The two must match, because a row's state is looked up by its checksum.
const QByteArray kSha = "81d833236e994528d1482979261401b198d1ca53";

// Builds a games list item in memory, without the list loader. The rows use the text form of the
// ROM list. System 1 ties the item to MissFilePath(1) and to the registry entries with index 1; a
// test for another system changes the field afterwards.
TEasyGameInfo Game(const QString &set, int iconType, const QList<QByteArray> &rows, const QString &cloneOf = {},
                   const QString &bios = {}, const QStringList &devices = {})
{
    TEasyGameInfo item;
    item.ArcadeSystem = 1;
    item.SetName = item.Title = set;
    item.IconType = item.ShownIconType = iconType;
    item.CloneOf = cloneOf;
    item.BiosName = bios;
    item.Availability = 1;
    QList<QByteArray> devs;
    for (const QString &d : devices)
        devs << d.toUtf8();
    item.DeviceSets = SharedLines::FromLines(devs);
    ApplyGameRomList(item, SharedLines::FromLines(rows));
    return item;
}

// Parses one record from text, with no file involved. The digits mean different things by key: for
// zip_ keys 1 is found and 0 is not found, while for a checksum key 0 is missing and 1 is a bad
// checksum. A checksum with no key at all reads as Ok.
IniFile Miss(const QByteArray &text)
{
    IniFile ini;
    ini.LoadFromText(text);
    return ini;
}

// Flattens a group to one string per row so a test can compare order and text at once. ROM rows
// give only their status, header rows give label and state. simplified() collapses the padding
// inside labels, so their alignment is not tested, but the state text is compared exactly.
QStringList Statuses(const ScanResultGroup &g)
{
    QStringList out;
    for (const ScanResultRow &r : g.Rows)
        out << (r.Type == ScanRowRom ? r.Status : r.Label.simplified() + QStringLiteral(" | ") + r.StateText);
    return out;
}

TEST(ScanResultRows, HeaderRowsAndRowStatesFromTheRecord)
{
    // One row for each outcome: "a" has no key in the record and comes out Ok, "b" is recorded as
    // 0, bios.rom as 1, and the undumped row has no checksum to look up. The two disks differ in
    // digest type, which decides whether a bad one reads as SHA-1 or MD5.
    const TEasyGameInfo game = Game("mslug", 5,
                                    {"000000<name>a/><crc>00000001/><size>16/>", "000000<name>b/><crc>00000002/><size>16/>",
                                     "020001<name>bios.rom/><crc>00000003/><size>16/>",
                                     "010000<name>51xx/><crc>00000004/><size>16/><devicename>namco51/>",
                                     "000000<name>undumped/>", "121000<name>disc.chd/><sha1>" + kSha + "/>",
                                     "121000<name>old.chd/><md5>0123456789abcdef0123456789abcdef/>"},
                                    "mslugo", "neogeo", {"namco51"});
    const IniFile miss = Miss("[mslug]\r\nzip_game=1\r\nzip_parentgame=0\r\nzip_bios=1\r\ndevice1=namco51\r\nzip_device1=0\r\n"
                              "00000002=0\r\n00000003=1\r\n" + kSha + "=0\r\n0123456789abcdef0123456789abcdef=1\r\n");
    const ScanResultGroup g = BuildScanResultGroup(game, 0, miss, {});
    EXPECT_EQ(Statuses(g), QStringList({"name : mslug | mslug.zip found", "parent : mslugo | mslugo.zip not found",
                                        "bios : neogeo | neogeo.zip found", "device 01: namco51 | namco51.zip not found",
                                        "Ok", "Missing", "Parent, Bios, Bad CRC-32", "Device, Ok", "No Dump", "Missing",
                                        "Bad MD5"}));
    // The name, parent, BIOS and device headers take indexes 0 to 3, so the ROM rows start at 4:
    // index 5 is "b", 6 is bios.rom, 7 is 51xx and 8 is the undumped row. State 1 is missing and 2
    // is a bad checksum; a row with no dump stays at 0.
    EXPECT_EQ(g.Rows[5].State, 1);
    EXPECT_EQ(g.Rows[6].State, 2);
    EXPECT_EQ(g.Rows[7].Device, QStringLiteral("namco51"));
    EXPECT_EQ(g.Rows[8].State, 0);

    // A set with only undumped ROMs shows no header rows; a merged clone says so.
    TEasyGameInfo merged = Game("pac", 1, {"000000<name>c1/><crc>00000021/>"}, "puck");
    // The merged text takes the place of the found or not found wording, and the section needs no
    // zip_game key for it.
    merged.Merged = 1;
    EXPECT_EQ(BuildScanResultGroup(merged, 0, Miss("[pac]\r\n00000021=0\r\n"), {}).Rows.front().StateText,
              QStringLiteral("pac (merged)"));
    // The single row left is the undumped ROM itself, so even the name header is gone.
    const TEasyGameInfo undumped = Game("proto", 0, {"000000<name>x/>"});
    EXPECT_EQ(BuildScanResultGroup(undumped, 0, Miss("[proto]\r\n"), {}).Rows.size(), 1u);
}

TEST(ScanResultsViewer, ShowsTheRecordedGamesOfEachEmulatorWithFilters)
{
    QTemporaryDir dir;
    // Declared after the temporary folder, so it is destroyed first and the program folder is
    // released before the directory is deleted.
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    WriteFile(MissFilePath(1), "[galaga]\r\nzip_game=1\r\n00000051=0\r\n[gone]\r\nzip_game=1\r\n");
    // Names only g1, while the item below also carries g2. The three children expected later, a
    // name header and two ROMs, therefore depend on the item's own rows.
    WriteFile(GamesListFolder(0, 1) + "mame.zvrom", "[galaga]\r\n000000<name>g1/><crc>00000051/>\r\n");
    GamesListData games;
    games.Items.push_back(Game("galaga", 4, {"000000<name>g1/><crc>00000051/>", "000000<name>g2/><crc>00000052/>"}));
    games.Items.push_back(Game("bosco", 4, {"000000<name>b1/><crc>00000061/>"}, {}, {}, {"namco51"}));
    // The second version key sits under another section, to prove that the label reads the one in
    // [info_file] and not the last one in the file.
    WriteFile(GamesListFolder(0, 1) + "mame.zv", "[info_file]\r\ndescription=MAME Games List\r\nversion=MAME v0.251\r\n\r\n"
                                                  "[games]\r\nversion=not this one\r\n");
    ArcadeEmulatorRegistry registry;
    registry.EmulatorVersion[1] = QStringLiteral("MAME v0.251 (mame0251)");
    // The constructor fills labels and groups by itself, so every file it reads has to be written
    // before this line.
    TFormArcadeScanGamesResults viewer(games, registry, ScanResultsAllGames, 1, 0);
    EXPECT_EQ(viewer.LabelEmulatorVersion->text(), QStringLiteral("MAME v0.251 (mame0251)"));
    EXPECT_EQ(viewer.LabelGamesListVersion->text(), QStringLiteral("Games List: MAME v0.251"));
    EXPECT_EQ(GetGamesListVersion(5), QStringLiteral("-")) << "no HBMAME list";
    // "gone" has no game in the list and "bosco" no section: one group.
    ASSERT_EQ(viewer.Groups().size(), 1u);
    EXPECT_EQ(viewer.ShownSystem(), 1);
    ASSERT_EQ(viewer.ListView->topLevelItemCount(), 1);
    // This pointer is used again after the filter changes, so filtering has to hide items and not
    // rebuild the tree; a rebuild would leave it dangling.
    const QTreeWidgetItem *group = viewer.ListView->topLevelItem(0);
    EXPECT_EQ(group->childCount(), 3);
    // Child 0 is the name header, so child 1 is g1, recorded as 0, and child 2 is g2, which has no
    // key. Column 5 holds the state text.
    EXPECT_EQ(group->child(1)->text(5), QStringLiteral("Missing"));
    EXPECT_EQ(group->child(2)->text(5), QStringLiteral("Ok"));
    // galaga has no disk rows, so the filter leaves nothing to show and the whole group is hidden.
    // It is switched off again before the searches.
    viewer.CheckBoxCHDsOnly->setChecked(true);
    EXPECT_TRUE(group->isHidden());
    viewer.CheckBoxCHDsOnly->setChecked(false);
    // A match may be partial and ignores case: "GAL" finds galaga.
    EXPECT_TRUE(viewer.Search(QStringLiteral("GAL")));
    EXPECT_FALSE(viewer.Search(QStringLiteral("xyz")));
}

// A missing ROM, CHD or device archive whose place holds a named pipe is not plainly missing: its
// row says why the audit did not read it, and its tip where the pipe stands.
TEST(ScanResultsViewer, AFileThatIsANamedPipeSaysWhyItIsMissing)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    const QString roms = dir.path() + "/roms/";
    // Has to come before the pipes: mkfifo does not create parent folders, and this write brings
    // roms/galaga into being. g2 is also the one regular file, for contrast with the pipes.
    WriteFile(roms + "galaga/g2", "g2");
    // Opening a pipe for reading blocks until a writer appears, so code that tried to read one of
    // these would hang the test instead of failing it.
    for (const char *pipe : {"galaga/g1", "galaga/disk.chd", "namco51.zip"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(roms + pipe).constData(), 0666), 0);
    const QList<QByteArray> rows{"000000<name>g1/><crc>00000051/>", "000000<name>g2/><crc>00000052/>",
                                 "121000<name>disk.chd/><sha1>" + kSha + "/>"};
    // Only the three places that hold pipes are recorded as 0. zip_game=1 gives "galaga.zip found"
    // although no such archive is on disk, since that text follows the record.
    WriteFile(MissFilePath(1), "[galaga]\r\nzip_game=1\r\ndevice1=namco51\r\nzip_device1=0\r\n00000051=0\r\n" + kSha + "=0\r\n");
    WriteFile(GamesListFolder(0, 1) + "mame.zvrom", "[galaga]\r\n" + rows.join("\r\n") + "\r\n");
    GamesListData games;
    games.Items.push_back(Game("galaga", 4, rows, {}, {}, {"namco51"}));
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[1] = "/usr/games/mame";
    // The viewer learns the folder only from here, and needs it to find what stands in the place
    // of a missing file.
    registry.RomFolderList[1] = {roms};
    TFormArcadeScanGamesResults viewer(games, registry, ScanResultsAllGames, 1, 0);
    ASSERT_EQ(viewer.Groups().size(), 1u);
    const QString why = ": It is a named pipe, not a file, so the program does not open it.";
    EXPECT_EQ(Statuses(viewer.Groups()[0]),
              QStringList({"name : galaga | galaga.zip found", "device 01: namco51 | namco51.zip not found" + why,
                           "Missing" + why, "Ok", "Missing" + why}));
    const QTreeWidgetItem *group = viewer.ListView->topLevelItem(0);
    ASSERT_EQ(group->childCount(), 5);
    // A tip has the full path on its first line and the row's state text on the second. The row
    // that is Ok has an empty tip.
    EXPECT_EQ(group->child(1)->toolTip(5), roms + "namco51.zip\nnamco51.zip not found" + why);
    EXPECT_EQ(group->child(2)->toolTip(5), roms + "galaga/g1\nMissing" + why);
    EXPECT_EQ(group->child(3)->toolTip(5), QString());
}

// Checks the status text alone, with no files or record. The game has a BIOS but no parent set, so
// "Parent" in the first case comes from the merged flag and not from the game.
TEST(GameDetails, RowStatusTexts)
{
    TEasyGameInfo game = Game("mslug", 0, {"000000<name>a/><crc>00000001/>"}, {}, "neogeo");
    game.ScanMode = 0;
    struct Case {
        int Kind;
        bool Disk, Merged, BadDump, Checksum;
        // State runs 0 for Ok, 1 for missing and 2 for a bad checksum. Version matters to found
        // disks: 5 is shown as "v5", while 0 means not known and is shown as "v ?".
        int State, Version;
        bool ChdFound;
        const char *Hash;
        const char *Expected;
    };
    // Without a checksum the text is "No Dump" whatever the state says. A device disk is shortened
    // to "Dev" where a device ROM reads "Device", and a bad dump is added after the state, as in
    // "Missing, Bad Dump".
    const Case cases[] = {
        {2, false, true, false, true, 0, 0, false, "", "Parent, Bios, Ok"},
        {13, true, false, false, true, 0, 5, true, "", "Dev v5, Ok"},
        {12, true, false, false, true, 2, 0, true, "81d833236e994528d1482979261401b198d1ca53", "v ? Bad SHA-1"},
        {0, false, false, false, false, 0, 0, false, "", "No Dump"},
        {0, false, false, true, true, 1, 0, false, "", "Missing, Bad Dump"},
        {1, false, false, false, true, 0, 0, false, "", "Device, Ok"},
    };
    // The expected text is streamed so that a failure names its case, as the loop has one
    // assertion for all of them.
    for (const Case &c : cases)
        EXPECT_EQ(DetailsRowStatus(game, c.Kind, c.Disk, c.Merged, c.BadDump, c.Checksum, c.State, c.Version, c.ChdFound,
                                   QString::fromLatin1(c.Hash)),
                  QString::fromLatin1(c.Expected))
            << c.Expected;
}

TEST(GameDetails, GameSetLinesAndRowStatesOfAnIncompleteGame)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    WriteFile(MissFilePath(1), "[pac]\r\nzip_game=0\r\n00000021=0\r\n");
    // c1 is the clone's own ROM and is recorded as 0. p2 belongs to the parent and has no key,
    // which gives "Parent, Ok" below.
    TEasyGameInfo clone = Game("pac", 5, {"000000<name>c1/><crc>00000021/>", "000001<name>p2/><crc>00000012/>"}, "puck");
    clone.Merged = 1;
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[1] = QStringLiteral("/bin/sh");
    // This folder is never created, so no archive of either set can be found on disk.
    registry.RomFolderList[1] = {dir.path() + QStringLiteral("/roms")};
    const GameDetailsData d = BuildGameDetails(clone, registry);
    // Stops the test here if lines are missing, as the checks below index into the list.
    ASSERT_GE(d.Files.size(), 3);
    EXPECT_EQ(d.Files[1].Label, QStringLiteral("   Game Set"));
    EXPECT_EQ(d.Files[1].Value, QStringLiteral("pac (Merged)"));
    // A merged clone has its own state, 3, because it is not expected to have an archive. The
    // parent line lists the archive names looked for and has state 0, as none exists.
    EXPECT_EQ(d.Files[1].State, 3);
    EXPECT_EQ(d.Files[2].Value, QStringLiteral("puck (.zip; .7z)"));
    EXPECT_EQ(d.Files[2].State, 0);
    ASSERT_EQ(d.Rows.size(), 2u);
    EXPECT_EQ(d.Rows[0].Status, QStringLiteral("Missing"));
    EXPECT_EQ(d.Rows[1].Status, QStringLiteral("Parent, Ok"));

    // Own ROMs all merged: "(No Game ROMs)" whatever is on disk.
    TEasyGameInfo noOwn = Game("pac2", 1, {"000001<name>p2/><crc>00000012/>"}, "puck");
    EXPECT_EQ(BuildGameDetails(noOwn, registry).Files[1].Value, QStringLiteral("pac2 (No Game ROMs)"));
}

TEST(GameDetails, ControlNamesThroughTheEmulatorsControlFile)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    struct Case {
        const char *Controls;
        int System;
        QStringList Expected;
    };
    // Compares captions with the files as they are at the moment of the call, so each call must
    // follow the WriteFile it depends on.
    const auto check = [](const std::vector<Case> &cases) {
        for (const Case &c : cases)
            EXPECT_EQ(GameControlCaptions(QString::fromLatin1(c.Controls), c.System), c.Expected) << c.Controls;
    };
    // Supermodel without its own file shows nothing, even for names the MAME file knows.
    WriteFile(GetControlTypeIniFile(1), "joy=Joystick\r\ndoublejoy=Double Joystick\r\ndial=Dial\r\nbuttons=Buttons Only\r\n");
    // Names are matched whole before they are taken apart: "doublejoy" has its own caption, while
    // "joy8way" becomes the caption of "joy" plus "(8-way)". "buttons" gives nothing even though
    // the file has a caption for it.
    check({{"joy,dial", 1, {"Joystick", "Dial"}},
           {"dial,pedal,joy", 5, {"Dial", "Joystick"}},   // HBMAME through MAME's names; unknown left out
           {"doublejoy,joy8way,vjoy2way", 1, {"Double Joystick", "Joystick (8-way)", "Joystick (vertical 2-way)"}},
           {"buttons", 1, {}},
           {"joy", 2, {}}});
    // System 2 was already asked about when it had no file, so the next check passes only if that
    // absence is not remembered. Its keys need the "input_" prefix: "vehicle" finds input_vehicle,
    // but the bare "joy" entry is not used.
    WriteFile(GetControlTypeIniFile(2), "input_vehicle=Steering Wheel\r\ninput_shift4=Shifter\r\njoy=Not Supermodel's\r\n");
    check({{"vehicle,shift4", 2, {"Steering Wheel", "Shifter"}}, {"joy", 2, {}}});

    // In the facts: the first caption labelled "Controls", the others unlabelled, then buttons.
    TEasyGameInfo game = Game("scud", 0, {"000000<name>a/><crc>00000001/>"});
    game.ArcadeSystem = 2;
    game.Controls = QStringLiteral("vehicle,shift4");
    game.Buttons = 1;
    ArcadeEmulatorRegistry registry;
    QStringList lines;
    // Gathers every unlabelled fact, not only those after "Controls", so a new unlabelled line
    // elsewhere in the facts would change this result.
    for (const DetailsLine &l : BuildGameDetails(game, registry).Facts)
        if (l.Label == QLatin1String("Controls") || l.Label.isEmpty())
            lines << l.Label + QLatin1Char('|') + l.Value;
    EXPECT_EQ(lines, QStringList({"Controls|Steering Wheel", "|Shifter", "|1 Button"}));
}

TEST(GameDetails, ConsoleGameFilesAndMediaSoftwareLists)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    // A cartridge game zipped with a member too big to hash; the system has a cartridge and a
    // floppy list, and a list without a hash file (kept: its media is not known).
    const QString roms = dir.filePath("nes");
    ASSERT_TRUE(QDir().mkpath(roms));
    // The first member is 41,943,040 bytes. It still gets a CRC but no SHA-1, while the two-byte
    // readme gets both.
    ASSERT_TRUE(MakeZip(roms + "/Game (W).zip", {{"game.nes", QByteArray(40 * 1024 * 1024, 'n')}, {"readme.txt", "hi"}}));
    WriteFile(GetConsoleComputerFolder() + "sysgamefolders.ini", ("[Nintendo 8-bit]\r\nROM=" + roms + ";\r\n").toUtf8());
    // The first two lists have a hash file below and nes_ade has none. The floppy list must drop
    // out because its part interface does not fit a cartridge game.
    WriteFile(GetSystemsSoftwareListIniFile(1), "[Nintendo 8-bit]\r\nnes\r\nfamicom_flop\r\nnes_ade\r\n");
    const QString hash = dir.filePath("hash");
    // The text ends after the first part, with no closing tags, so the media has to be recognised
    // from these opening elements alone.
    WriteFile(hash + "/nes.xml", "<softwarelist name=\"nes\" description=\"NES\">\n<software name=\"a\">\n<part name=\"cart\" interface=\"nes_cart\">\n");
    WriteFile(hash + "/famicom_flop.xml", "<softwarelist name=\"famicom_flop\">\n<software name=\"b\">\n<part name=\"flop\" interface=\"floppy_3\">\n");
    TEasyGameInfo game;
    game.GameKind = 1;
    game.ArcadeSystem = 255;
    game.ConsoleSystem = 3;
    game.MediaKind = 1;
    // The set name includes the extension here, unlike an arcade set, and is shown unchanged as
    // the file's value.
    game.SetName = QStringLiteral("Game (W).zip");
    game.Title = QStringLiteral("Game");
    ArcadeEmulatorRegistry registry;
    // The hash folder is registered under emulator 1, although the game's own ArcadeSystem is 255.
    registry.HashFolderList[1] = {hash};
    const GameDetailsData d = BuildGameDetails(game, registry);
    QStringList lists;
    // Only the first list carries the label. Unlabelled lines count once a list has been
    // collected, so those before it are skipped, though any after it would be included.
    for (const DetailsLine &l : d.Facts)
        if (l.Label == QLatin1String("Software List") || (l.Label.isEmpty() && !lists.isEmpty()))
            lists << l.Value;
    EXPECT_EQ(lists, QStringList({"nes", "nes_ade"}));
    ASSERT_EQ(d.Files.size(), 2);
    EXPECT_EQ(d.Files[0].Value, QStringLiteral("Console Game"));
    EXPECT_EQ(d.Files[1].Value, QStringLiteral("Game (W).zip"));
    EXPECT_EQ(d.Files[1].State, 1);
    ASSERT_EQ(d.Rows.size(), 2u);
    EXPECT_EQ(d.Rows[0].Name, QStringLiteral("game.nes"));
    EXPECT_FALSE(d.Rows[0].Crc.isEmpty());
    EXPECT_TRUE(d.Rows[0].Sha1.isEmpty()) << "40 MiB member: no SHA-1";
    // This is the SHA-1 of the text "hi", so it changes if the readme's content does.
    EXPECT_EQ(d.Rows[1].Sha1, QStringLiteral("c22b5f9178342609428d6f51b2c5af4c0bde6a42"));

    // The assigned emulator's name and version go to the header.
    ConsoleSystemSettings settings;
    ResetSystemSettings(settings);
    EXPECT_EQ(ConsoleEmulatorVersionText(settings, 3), QString());
    // The name comes from the last part of the path, and nothing follows it when no version is
    // known. Index 3 is the same system number that is passed to the call.
    settings.Emulators[3].Path[1] = QStringLiteral("/usr/games/fceux");
    EXPECT_EQ(ConsoleEmulatorVersionText(settings, 3), QStringLiteral("fceux"));
}

}  // namespace
