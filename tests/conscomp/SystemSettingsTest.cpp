/*
 * Checks that per-system console settings survive the trip through INI files: emulator slots, game
 * folders, image folders and the virtual drive tool. The round-trip tests fill a freshly reset
 * table, save it to a temporary directory, load the file into a second reset table and compare the
 * two. Others write the INI text by hand to pin down how loading repairs values and how saving
 * treats entries already in the file. Both tables must start from the same reset state, because
 * the comparisons also cover entries the test never set.
 */
#include "conscomp/SystemSettings.h"
#include "common/ConsoleSystemNumbers.h"

#include "core/IniFile.h"
#include "common/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the defaults by value, so each caller gets its own table and no test sees another's
// changes.
ConsoleSystemSettings Reset()
{
    ConsoleSystemSettings s;
    ResetSystemSettings(s);
    return s;
}

} // namespace

TEST(SystemSettings, EmulatorsRoundTripEveryKey)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("sysemulators.ini");
    ConsoleSystemSettings s = Reset();
    // A reference into the table, so the assignments below change what gets saved.
    ConsoleEmulatorSettings &g = s.Emulators[Genesis];
    g.Path[1] = "/usr/games/gens";
    g.Title[1] = "Gens";
    g.Path[2] = "/opt/emu/blast em";
    // The semicolon and the double quotes have special meaning in many INI dialects; the title
    // must come back with both intact.
    g.Title[2] = "Blast; \"em\"";
    g.UseEmulator = 2;
    g.PlayWithAssociatedApp = true;
    g.UseParameterIndex[MediaCartridge] = 2;
    ConsoleEmulatorSettings &pce = s.Emulators[PcEngineCd];
    pce.Path[4] = "/usr/games/mednafen";
    pce.Title[4] = "Mednafen";
    pce.UseEmulator = 4;
    // Mounting is on by default for this system, so false comes back only if the key is really
    // written and read.
    pce.MountDaemonTools = false;
    pce.UseParameterIndex[MediaDiscImage] = 2;
    ConsoleEmulatorSettings &atari = s.Emulators[Atari800];
    atari.Path[3] = "/usr/bin/atari800";
    atari.Title[3] = "Atari800";
    atari.UseEmulator = 3;
    atari.UseParameterIndex[MediaFloppyDisk] = 2;
    atari.UseParameterIndex[MediaCassetteTape] = 2;
    // No key is written for this kind, as checked below, so the value has to equal what loading
    // leaves without one. A 2 here would make the comparison fail.
    atari.UseParameterIndex[MediaHardDisk] = 1;
    ASSERT_TRUE(SaveSystemEmulators(s, true, false, file));

    ConsoleSystemSettings back = Reset();
    LoadSystemEmulators(back, file);
    // Systems 1 and 66 were left at their defaults; they show that values set for one system do
    // not spill into another.
    for (int system : {Genesis, PcEngineCd, Atari800, 1, 66}) {
        const ConsoleEmulatorSettings &a = s.Emulators[size_t(system)];
        const ConsoleEmulatorSettings &b = back.Emulators[size_t(system)];
        EXPECT_EQ(a.Path, b.Path) << system;
        EXPECT_EQ(a.Title, b.Title) << system;
        EXPECT_EQ(a.UseEmulator, b.UseEmulator) << system;
        EXPECT_EQ(a.MountDaemonTools, b.MountDaemonTools) << system;
        EXPECT_EQ(a.PlayWithAssociatedApp, b.PlayWithAssociatedApp) << system;
        EXPECT_EQ(a.UseParameterIndex, b.UseParameterIndex) << system;
    }
    // Keys exist only for the media kinds a system takes.
    const IniFile ini(file);
    EXPECT_FALSE(ini.ValueExists("Genesis", "MountDaemonTools")) << "Genesis takes no disc images";
    EXPECT_FALSE(ini.ValueExists("Genesis", "UseParameterIndexFloppyDisk"));
    EXPECT_TRUE(ini.ValueExists("PC Engine CD", "MountDaemonTools"));
    EXPECT_TRUE(ini.ValueExists("Atari 400/800/XL", "UseParameterIndexCassetteTape")) << "a \"/\" in the section name";
    EXPECT_FALSE(ini.ValueExists("Atari 400/800/XL", "UseParameterIndexHardDiskDrive")) << "no hard disks for that system";
    // Only slots 1 and 2 of Genesis were given a path, so slot 3 is the first that must be absent.
    EXPECT_FALSE(ini.ValueExists("Genesis", "Emulator3")) << "a full rewrite writes only slots with a path";
}

TEST(SystemSettings, ReadingFillsTitlesAndRepairsTheSlotInUse)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("sysemulators.ini");
    // Slot 1 uses the unnumbered keys Emulator and EmuDescription, while later slots carry their
    // number, as in Emulator2. Each section holds a different defect.
    WriteFile(file, "[Genesis]\r\nEmulator2=/emu/gens\r\nUseEmulator=-1\r\n"
                    "[Super Nintendo]\r\nEmuDescription=Orphan title\r\nUseEmulator=7\r\n"
                    "[Nintendo 8-bit]\r\nUseEmulator=3\r\nMountDaemonTools=1\r\n");
    ConsoleSystemSettings s = Reset();
    LoadSystemEmulators(s, file);
    // The missing title is built from the section name and the slot number.
    EXPECT_EQ(s.Emulators[Genesis].Title[2], "Genesis - (2)");
    EXPECT_EQ(s.Emulators[Genesis].UseEmulator, 1) << "a stored -1 is slot 1";
    EXPECT_EQ(s.Emulators[1].Title[1], "") << "a title without an emulator is dropped";
    EXPECT_EQ(s.Emulators[1].UseEmulator, 1) << "a slot outside 1..4 is never used to index the slots";
    // Slot 3 has no path here and still stays selected: the repair looks at the range, not at
    // whether the slot is filled.
    EXPECT_EQ(s.Emulators[3].UseEmulator, 3);
    EXPECT_FALSE(s.Emulators[3].MountDaemonTools) << "only disc systems read the mount flag";
    EXPECT_TRUE(s.Emulators[PcEngineCd].MountDaemonTools) << "PC Engine CD mounts by default";
}

TEST(SystemSettings, SaveModesKeepOrDropSlotEntries)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("sysemulators.ini");
    const QByteArray original = "[Genesis]\r\nEmulator=/emu/a\r\nEmuDescription=A\r\nEmulator3=/emu/c\r\nMountDaemonTools=1\r\n";
    struct Case {
        bool full, selectionOnly;
        // Expected results: whether the stored Emulator3 entry survives, and whether
        // PlayWithAssociatedApp is written.
        bool keepsSlot3, writesAssociated;
    };
    // Only the full rewrite drops Emulator3, since its path is empty in memory. The other two
    // modes leave the entry in the file, and the selection-only mode also skips
    // PlayWithAssociatedApp.
    for (const Case c : {Case{true, false, false, true}, Case{false, true, true, false}, Case{false, false, true, true}}) {
        // Each save changes the file, so every case has to start again from the original text.
        WriteFile(file, original);
        ConsoleSystemSettings s = Reset();
        LoadSystemEmulators(s, file);
        s.Emulators[Genesis].Path[3].clear();   // cleared in memory
        s.Emulators[Genesis].UseEmulator = 1;
        ASSERT_TRUE(SaveSystemEmulators(s, c.full, c.selectionOnly, file));
        const IniFile ini(file);
        EXPECT_EQ(ini.ValueExists("Genesis", "Emulator3"), c.keepsSlot3) << c.full << c.selectionOnly;
        EXPECT_EQ(ini.ValueExists("Genesis", "PlayWithAssociatedApp"), c.writesAssociated) << c.full << c.selectionOnly;
        // The original text has no UseEmulator key, so finding it proves that all three modes
        // write the selection.
        EXPECT_EQ(ini.ReadString("Genesis", "UseEmulator", ""), "1");
        EXPECT_EQ(ini.ReadString("Genesis", "Emulator", ""), "/emu/a");
    }
}

TEST(SystemSettings, AReadOnlyFileIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("sysemulators.ini");
    WriteFile(file, "[Genesis]\r\nEmulator=/emu/a\r\n");
    QFile::setPermissions(file, QFile::ReadOwner);
    ConsoleSystemSettings s = Reset();
    EXPECT_FALSE(SaveSystemEmulators(s, true, false, file));
    // The return value alone is not enough: on Unix a rename can replace a read-only file when its
    // directory is writable, so the content is compared too.
    EXPECT_EQ(ReadFile(file), QByteArray("[Genesis]\r\nEmulator=/emu/a\r\n"));
    // Windows refuses to delete a read-only file, so write permission must be back before the
    // temporary directory cleans up.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(SystemSettings, GameFolderValuesSplitWithoutLosingAFolder)
{
    struct Case {
        const char *value;
        QStringList folders;
    };
    // A single closing semicolon ends the last folder and adds no empty one, so "/a;/b;" gives two
    // entries. Empty parts elsewhere are kept: "/a;;/b" gives three, and ";" alone gives one empty
    // folder.
    const Case cases[] = {
        {"/a;/b;", {"/a", "/b"}},
        {"/a;;/b", {"/a", "", "/b"}},        // a hand-edited value keeps its last folder
        {"/games/x y;", {"/games/x y"}},
        {"/a", {"/a"}},
        {";", {""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitGameFolders(c.value), c.folders) << c.value;
}

TEST(SystemSettings, GameFoldersRoundTripAndAnEmptyTableLeavesNoFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("sysgamefolders.ini");
    ConsoleSystemSettings s = Reset();
    s.GameFolders[Genesis][MediaCartridge] = QStringList{"/roms/md", "/more/md"};
    s.GameFolders[Msx2Plus][MediaFloppyDisk] = QStringList{"/msx/disks"};
    s.GameFolders[Atari800][MediaCassetteTape] = QStringList{"/a8/tapes"};
    ASSERT_TRUE(SaveSystemGameFolders(s, file));
    EXPECT_TRUE(IniFile(file).ValueExists("MSX 2+", "FLOPPY"));

    ConsoleSystemSettings back = Reset();
    LoadSystemGameFolders(back, file);
    EXPECT_EQ(back.Folders(Genesis, MediaCartridge), QStringList({"/roms/md", "/more/md"})) << "order kept";
    EXPECT_EQ(back.Folders(Msx2Plus, MediaFloppyDisk), QStringList({"/msx/disks"}));
    EXPECT_EQ(back.Folders(Atari800, MediaCassetteTape), QStringList({"/a8/tapes"}));
    EXPECT_TRUE(SystemHasGameFolders(back, Genesis));
    EXPECT_FALSE(SystemHasGameFolders(back, 1));

    // The file from the first save still exists here, so saving a table without folders has to
    // delete it and still report success.
    ASSERT_TRUE(SaveSystemGameFolders(Reset(), file));
    EXPECT_FALSE(QFile::exists(file));
}

TEST(SystemSettings, ImageFoldersRoundTripTheLastCategory)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("sysimagefolders.ini");
    ConsoleSystemSettings s = Reset();
    // Index 16 is the last category and 0 the first, so an off-by-one at either end of the loop
    // shows up.
    s.ImageFolders[Genesis][16] = "/pics/md/select";
    s.ImageFolders[66][0] = "/pics/switch/titles";
    ASSERT_TRUE(SaveSystemImageFolders(s, file));
    EXPECT_EQ(IniFile(file).ReadString("Genesis", "select_directory", ""), "/pics/md/select");
    ConsoleSystemSettings back = Reset();
    LoadSystemImageFolders(back, file);
    EXPECT_EQ(back.ImageFolders, s.ImageFolders);
}

TEST(SystemSettings, VirtualDriveToolAndItsParameters)
{
    // The tool's file name selects the section its parameters are read from. An empty path counts
    // as Daemon Tools, and an unrecognised program falls to the custom section.
    const std::pair<const char *, const char *> names[] = {
        {"", "Daemon Tools"},
        {"C:/tools/VCDMount.exe", "Virtual CloneDrive"},
        {"/opt/DTLite.exe", "Daemon Tools"},
        {"/opt/daemon4.exe", "Daemon Tools"},
        {"/opt/AxCmd.exe", "Alcohol 120%"},
        {"/usr/bin/udisksctl", "Custom Virtual Drive"},
    };
    for (const auto &[tool, section] : names)
        EXPECT_EQ(GetVirtualDriveToolName(tool), section) << tool;

    QTemporaryDir dir;
    const QString file = dir.filePath("emulator_parameters.ini");
    EXPECT_EQ(LoadVirtualDriveSettings(std::nullopt, file).Mount, DefaultMountParameters) << "no file: the defaults";
    // The tool path is stored under Daemon Tools whichever tool it names. Here it resolves to
    // Custom Virtual Drive, so Mount comes from that section, while Unmount has no key and keeps
    // its default.
    WriteFile(file, "[Daemon Tools]\r\nFile=/usr/bin/udisksctl\r\n[Custom Virtual Drive]\r\nMount=loop-setup -f \"%s\"\r\n");
    const VirtualDriveSettings v = LoadVirtualDriveSettings(std::nullopt, file);
    EXPECT_EQ(v.Tool, "/usr/bin/udisksctl");
    EXPECT_EQ(v.Mount, "loop-setup -f \"%s\"");
    EXPECT_EQ(v.Unmount, DefaultUnmountParameters);
    // A path passed in takes precedence over the stored File value, and its section has no Mount
    // key here.
    EXPECT_EQ(LoadVirtualDriveSettings(QString("/x/DTLite.exe"), file).Mount, DefaultMountParameters)
        << "another tool reads its own section";
}
