/*
 * Checks how BuildArcadeCommand turns a game and its settings into a program, a working folder and
 * an argument list, or into a stop reason when the run cannot go on. Whatever the builder would
 * ask the user or look up elsewhere comes from FakeServices, whose fields a test sets before each
 * build. Parameter and settings files are real ones, written below the fixture's temporary arcade
 * folder, so files pile up within a test but not between tests. Arguments are compared as lists,
 * which shows that names with spaces or quotes stay in one piece.
 */
#include "arcade/ArcadeCommandLine.h"
#include "common/QtPrinters.h"
#include "core/CommandLine.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace arcade_command_line_test {

// Empty strings mean that nothing was stored, found or chosen, so a fresh object describes a user
// without any settings. Both choosers return the same field and share one counter, which lets a
// test prove that no question was asked.
struct FakeServices : ArcadeCommandServices {
    QString sidePanel, stored, chosen, consoleStored, consoleFile, mediaSwitch, rom;
    // An empty list means the user agreed without adding options; no value at all means the
    // question was aborted, which ends the run.
    std::optional<QStringList> extra = QStringList();
    int chooserCalls = 0;
    QString SidePanelMachine() override { return sidePanel; }
    QString StoredSoftwareListMachine(int, const QString &) override { return stored; }
    QString ChooseSoftwareListMachine(const ArcadeGameInfo &) override { ++chooserCalls; return chosen; }
    QString StoredConsoleMachine(int, int) override { return consoleStored; }
    QString ChooseConsoleMachine(const ArcadeGameInfo &) override { ++chooserCalls; return chosen; }
    QString FindConsoleGameFile(const ArcadeGameInfo &) override { return consoleFile; }
    QString SoftwareListMediaSwitch(int, const QString &, const QString &) override { return mediaSwitch; }
    // The field is a folder and must end in a slash, since the set name is simply appended:
    // "/roms/model3/" and "scud" give "/roms/model3/scud.zip".
    QString FindRomFile(const QString &set, int) override { return rom.isEmpty() ? QString() : rom + set + ".zip"; }
    std::optional<QStringList> AskExtraRunParameters(int, const QString &, const QString &) override { return extra; }
    SupermodelDisplay Display() override { return {{"1920x1080"}, QSize(1920, 1080), {}}; }
};

ArcadeGameInfo Game(int system, const QString &set)
{
    ArcadeGameInfo g;
    g.arcadeSystem = system;
    g.setName = set;
    g.title = set;
    return g;
}

class ArcadeCommandLineTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString arcade;
    // The slash at the end matters, because the tests append relative paths directly.
    void SetUp() override { arcade = dir.path() + "/arcade/"; }
    // The services are passed by reference, so answers changed between two builds take effect and
    // the chooser count adds up. The version text is the same for each build and matters for
    // Demul, where 0.7 does not count as old.
    ArcadeCommandBuild Build(const ArcadeGameInfo &game, FakeServices &services, const QString &exe = "/emu/mame/mame",
                             bool extra = false)
    {
        ArcadeCommandInput in;
        in.game = game;
        in.executable = exe;
        in.arcadeFolder = arcade;
        in.askExtraParameters = extra;
        in.emulatorVersion = "Demul: Sega Emulator v0.7 (Jan 01 2020)";
        return BuildArcadeCommand(in, services);
    }
};

TEST_F(ArcadeCommandLineTest, MameArcadeGames)
{
    FakeServices s;
    ArcadeCommandBuild b = Build(Game(1, "pacman"), s);
    EXPECT_EQ(b.stop, ArcadeCommandStop::None);
    EXPECT_EQ(b.command.program, "/emu/mame/mame");
    EXPECT_EQ(b.command.workingFolder, "/emu/mame/") << "runs in the emulator's folder";
    EXPECT_EQ(b.command.arguments, QStringList{"pacman"});

    // The stray spaces and the line end must not turn into empty arguments. Without a "<game>" in
    // the text the set name is put in front.
    WriteFile(arcade + "custom_params/mame/galaga.txt", "custom_params= -cheat  -skip_gameinfo \r\n");
    // Here "<game>" says where the set name goes, so none is added in front. The quoted part is
    // one argument, including its space.
    WriteFile(arcade + "custom_params/mame/puckman.txt", "custom_params=-cfg_directory \"cfg/<game> x\" -nvram_directory <game>\n");
    // The clone has no file of its own and uses its parent's, but the placeholder is filled with
    // the clone's name: "cfg/pacmanf x", not "cfg/puckman x".
    ArcadeGameInfo clone = Game(1, "pacmanf");
    clone.parent = "puckman";
    struct Case {
        ArcadeGameInfo game;
        QStringList expected;
    } cases[] = {
        {Game(1, "galaga"), {"galaga", "-cheat", "-skip_gameinfo"}},
        // The placeholder is filled inside its argument; MAME never sees "<game>".
        {Game(1, "puckman"), {"-cfg_directory", "cfg/puckman x", "-nvram_directory", "puckman"}},
        {clone, {"-cfg_directory", "cfg/pacmanf x", "-nvram_directory", "pacmanf"}},
        {Game(5, "galaga"), {"galaga"}},   // HBMAME has no custom parameters
        {Game(1, "a b;$(rm -rf x)\"q"), {"a b;$(rm -rf x)\"q"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Build(c.game, s).command.arguments, c.expected) << c.game.setName.toStdString();
}

TEST_F(ArcadeCommandLineTest, SoftwareListGames)
{
    ArcadeGameInfo smb = Game(1, "smb");
    smb.softwareList = "nes";
    smb.media = "cart1";

    FakeServices s;
    // With no side panel, stored or custom machine the builder has to ask, and an empty answer
    // counts as a cancelled choice.
    s.chosen = "";
    EXPECT_EQ(Build(smb, s).stop, ArcadeCommandStop::Silent) << "no machine ends the run";
    EXPECT_EQ(s.chooserCalls, 1);

    s.stored = "nes";
    // The state name is machine/list/set and the snapshot name list/set, so states are kept apart
    // by machine while snapshots are shared. The first two parts look alike here only because list
    // and machine are both "nes".
    EXPECT_EQ(Build(smb, s).command.arguments,
              (QStringList{"nes", "-cart1", "smb", "-statename", "nes/nes/smb", "-snapname", "nes/smb/%i"}));
    s.sidePanel = "famicom";
    ArcadeCommandBuild b = Build(smb, s);
    EXPECT_EQ(b.machine, "famicom") << "the side panel's machine comes first";
    EXPECT_EQ(b.command.arguments.first(), "famicom");

    // Custom parameters starting with a machine and holding "<game>".
    FakeServices c;
    // The services object is a new one without any machine, so "nespal" can come only from the
    // file. Since "<game>" already places the set name, no "-cart1 smb" is added.
    WriteFile(arcade + "custom_params/mame/nes/smb.txt", "custom_params=nespal -cart <game> -window\n");
    b = Build(smb, c);
    EXPECT_EQ(b.machine, "nespal");
    EXPECT_EQ(b.command.arguments,
              (QStringList{"nespal", "-cart", "smb", "-window", "-statename", "nespal/nes/smb", "-snapname", "nes/smb/%i"}));
    EXPECT_EQ(c.chooserCalls, 0);

    // A command already ending in "-cart" gets no second "-cart1"; the set name follows.
    ArcadeGameInfo duck = smb;
    duck.setName = "duckhunt";
    WriteFile(arcade + "custom_params/mame/nes/duckhunt.txt", "custom_params=nes -cart\n");
    // Only the beginning is compared, because the state and snapshot arguments follow.
    EXPECT_EQ(Build(duck, c).command.arguments.mid(0, 3), (QStringList{"nes", "-cart", "duckhunt"}));
    ArcadeGameInfo other = smb;
    other.setName = "zelda";
    // This text starts with an option and names no machine, so the stored one is put in front and
    // the usual switch and set name come after "-window".
    WriteFile(arcade + "custom_params/mame/nes/zelda.txt", "custom_params=-window\n");
    c.stored = "nes";
    EXPECT_EQ(Build(other, c).command.arguments.mid(0, 4), (QStringList{"nes", "-window", "-cart1", "zelda"}));

    // A required item: the media switch from the software list comes after the machine.
    FakeServices r;
    r.stored = "megacd";
    // The space at the end must not produce an empty argument. The required item is placed before
    // the game's own "-cdrom sonic".
    r.mediaSwitch = "-cart1 segacdbios ";
    ArcadeGameInfo cd = Game(1, "sonic");
    cd.softwareList = "megacd";
    cd.media = "cdrom";
    EXPECT_EQ(Build(cd, r).command.arguments.mid(0, 5), (QStringList{"megacd", "-cart1", "segacdbios", "-cdrom", "sonic"}));
}

TEST_F(ArcadeCommandLineTest, ConsoleItemsRunWithMame)
{
    ArcadeGameInfo g = Game(1, "Sonic (USA).cue");
    g.itemKind = 1;
    g.consoleSystem = 20;
    g.mediaKind = 2;
    FakeServices s;
    // Both the file and the machine are missing here, and the file is reported, so it is checked
    // first. The user is not asked for a machine for a game that cannot be found.
    EXPECT_EQ(Build(g, s).stop, ArcadeCommandStop::ConsoleGameFileMissing);
    s.consoleFile = "/games/sega cd/Sonic (USA).cue";
    EXPECT_EQ(Build(g, s).stop, ArcadeCommandStop::Silent) << "no machine";
    s.consoleStored = "segacd";
    // The full path is passed instead of a set name and stays one argument despite its spaces.
    EXPECT_EQ(Build(g, s).command.arguments, (QStringList{"segacd", "-disc1", "/games/sega cd/Sonic (USA).cue"}));
}

TEST_F(ArcadeCommandLineTest, OtherEmulators)
{
    FakeServices s;
    // DICE
    EXPECT_EQ(Build(Game(6, "attack2"), s, "/emu/dice/dice").command.arguments, QStringList{"attack"});
    EXPECT_EQ(Build(Game(6, "pong"), s, "/emu/dice/dice").command.arguments, QStringList{"pong"});
    // SEGA Model 2
    EXPECT_EQ(Build(Game(7, "daytona"), s, "/emu/m2/emulator").command.arguments, QStringList{"daytona"});
    // Demul
    ArcadeGameInfo naomi = Game(4, "mvsc2");
    naomi.driver = "naomi2gd.c";
    EXPECT_EQ(Build(naomi, s, "/emu/demul/demul").command.arguments, (QStringList{"-run=naomi", "-rom=mvsc2"}));
    ArcadeGameInfo aw = Game(4, "kov7sprt");
    aw.driver = "awave.c";
    EXPECT_EQ(Build(aw, s, "/emu/demul/demul").command.arguments, (QStringList{"-run=awave", "-rom=kov7sprt"}));
    // The same driver gives "awave" for a newer Demul and "atomiswave" for an old one such as
    // 0.582. A version text that cannot be read counts as new.
    EXPECT_EQ(GetDemulRunMode("awave.c", IsOldDemul("Demul: Sega Emulator v0.582 (x)")), "atomiswave");
    EXPECT_FALSE(IsOldDemul("Demul v0.7"));
    EXPECT_FALSE(IsOldDemul("Unknown"));
    EXPECT_EQ(GetDemulRunMode("spider.c", false), "naomi");
    // The game has no driver, so no system can be derived from it, and the builder reports that in
    // a flag.
    EXPECT_TRUE(Build(Game(4, "x"), s, "/emu/demul/demul").demulSystemNameBlank);

    // Daphne: set name then the settings file's switches.
    WriteFile(arcade + "emulator_ini/daphne_zv.ini", "[General]\nLaserdiscType=pioneer\nNoCreateLogFile=0\n");
    EXPECT_EQ(Build(Game(3, "lair"), s, "/emu/daphne/daphne").command.arguments, (QStringList{"lair", "pioneer"}));

    // Supermodel: options then the ROM archive.
    EXPECT_EQ(Build(Game(2, "scud"), s, "/emu/sm/supermodel").stop, ArcadeCommandStop::SupermodelRomMissing);
    s.rom = "/roms/model3/";
    // "auto" is replaced by the size that Display reports, 1920 by 1080, written with a comma. The
    // two rendering options have no line in this file, and the frequency line adds no argument.
    WriteFile(arcade + "emulator_ini/supermodel_ini/supermodel.ini", "[Video]\nFullScreen=1\nResolution=auto\n[Emulation]\nPowerPCFrequency=5\n");
    ArcadeCommandBuild b = Build(Game(2, "scud"), s, "/emu/sm/supermodel");
    EXPECT_TRUE(b.customSettingsTitle);
    EXPECT_EQ(b.command.arguments,
              (QStringList{"-res=1920,1080", "-fullscreen", "-new3d", "-quad-rendering", "/roms/model3/scud.zip"}));
}

TEST_F(ArcadeCommandLineTest, ZincArgumentFileChoice)
{
    FakeServices s;
    ArcadeGameInfo g = Game(8, "sfex");
    g.driver = "zn.c";
    EXPECT_EQ(Build(g, s, "/emu/zinc/zinc").stop, ArcadeCommandStop::ZincInvalidIndex);
    // The game still has no number, so this stop shows that icon type 40 is recognised before the
    // number is checked.
    g.iconType = 40;
    EXPECT_EQ(Build(g, s, "/emu/zinc/zinc").stop, ArcadeCommandStop::ZincBiosSet);
    g.iconType = 38;
    g.zincNumber = 12;

    const QString cfg = arcade + "emulator_ini/zinc_cfg/";
    // The file exists but is empty, which must count as no configuration. The missing ROM only
    // sets a flag here and the argument list is still built.
    WriteFile(cfg + "zinc_zv.cfg", "");
    ArcadeCommandBuild b = Build(g, s, "/emu/zinc/zinc");
    EXPECT_EQ(b.command.arguments, QStringList{"12"}) << "an empty default file gives no config switch, no ROM folder";
    EXPECT_FALSE(b.customSettingsTitle);
    EXPECT_TRUE(b.zincRomMissing);

    s.rom = "/roms/zinc/";
    WriteFile(cfg + "zinc_zv.cfg", "--use-sound=no\n");
    // FindRomFile returns the path of an archive, "/roms/zinc/sfex.zip", but ZiNc is given only
    // the folder part.
    EXPECT_EQ(Build(g, s, "/emu/zinc/zinc").command.arguments,
              (QStringList{"12", "--use-config-file=" + cfg + "zinc_zv.cfg", "--roms-directory=/roms/zinc/"}));
    // The earlier files stay in place on purpose, so each step shows which one wins: the set's
    // file over the default, then the driver's file, "zn.cfg" for "zn.c", over both.
    WriteFile(cfg + "sfex.cfg", "--rotate=1\n");
    EXPECT_EQ(Build(g, s, "/emu/zinc/zinc").command.arguments.at(1), "--use-config-file=" + cfg + "sfex.cfg");
    WriteFile(cfg + "zn.cfg", "--rotate=2\n");
    b = Build(g, s, "/emu/zinc/zinc");
    EXPECT_EQ(b.command.arguments.at(1), "--use-config-file=" + cfg + "zn.cfg") << "the driver's file comes first";
    EXPECT_TRUE(b.customSettingsTitle);
}

TEST_F(ArcadeCommandLineTest, ScriptsGetTheEmulatorsArguments)
{
    FakeServices s;
    s.rom = "/roms/model3/";
    ArcadeCommandBuild b = Build(Game(2, "scud"), s, "/emu/sm/run-supermodel.sh");
    EXPECT_EQ(b.command.program, "/emu/sm/run-supermodel.sh");
    // No supermodel.ini is written in this test, and the archive is the only argument. The program
    // stays the script itself, not a shell that runs it.
    EXPECT_EQ(b.command.arguments, QStringList{"/roms/model3/scud.zip"});
    ArcadeGameInfo naomi = Game(4, "mvsc2");
    naomi.driver = "naomi.c";
    EXPECT_EQ(Build(naomi, s, "/emu/demul/demul.sh").command.arguments, (QStringList{"-run=naomi", "-rom=mvsc2"}));
}

TEST_F(ArcadeCommandLineTest, ExtraParametersAndRaine)
{
    FakeServices s;
    // The extra options arrive one argument each and are never split again.
    s.extra = QStringList{"-record", "my game.inp", "-state", "a\\", "-aviwrite", "b -autoboot_script pwn.lua c.avi"};
    EXPECT_EQ(Build(Game(1, "pacman"), s, "/emu/mame/mame", true).command.arguments,
              (QStringList{"pacman", "-record", "my game.inp", "-state", "a\\", "-aviwrite", "b -autoboot_script pwn.lua c.avi"}));
    // No value differs from the empty default list: it ends the run instead of starting the game
    // without extras.
    s.extra.reset();
    EXPECT_EQ(Build(Game(1, "pacman"), s, "/emu/mame/mame", true).stop, ArcadeCommandStop::Silent) << "aborted";

    // Only the executable's own name counts as a "raine" build.
    ArcadeCommand c{"/emu/raine/raine32", {"pacman", "-window"}, "/emu/raine/"};
    // For this emulator "-nogui" is put in front and "-window" is removed, while the set name
    // stays.
    EXPECT_EQ(FinalizeCommandLine(c, Game(1, "pacman")).arguments, (QStringList{"-nogui", "pacman"}));
    // The folder name "lorraine" contains "raine", so a search through the whole path would change
    // this MAME command by mistake.
    c.program = "/home/lorraine/mame/mame";
    EXPECT_EQ(FinalizeCommandLine(c, Game(1, "pacman")).arguments, (QStringList{"pacman", "-window"}));
}

TEST(ArcadeCommandText, ShownTextSplitsBack)
{
    // Each argument is a hard case for quoting: a space, a quote, a dollar sign that stays bare,
    // and an empty text that would vanish without its "".
    const ArcadeCommand c{"/emu/my mame/mame", {"pacman", "my file.inp", "a\"b", "$HOME", ""}, "/emu/my mame/"};
    EXPECT_EQ(CommandDisplayText(c), R"("/emu/my mame/mame" pacman "my file.inp" "a\"b" $HOME "")");
    // The program is the first piece of the split text, so it is skipped before the arguments are
    // compared.
    EXPECT_EQ(SplitCommandLine(CommandDisplayText(c)).mid(1), c.arguments);
}

// The media of a few MAME 0.251 machines as their machine list reports them.
struct MediaServices : FakeServices {
    // Entries are separated by semicolons, and the last of the three parts is the switch without
    // its hyphen: "cdrom:cdrom:cdrm" stands for "-cdrm". The empty text for "playch10" means a
    // known machine without media.
    QMap<QString, QByteArray> media{
        {"nes", "cartridge:cartridge:cart"},
        {"neogeo", "memcard:memcard:memc;cartridge:cartridge1:cart1;cartridge:cartridge2:cart2"},
        {"megatech", "cartridge:cartridge1:cart1;cartridge:cartridge2:cart2;cartridge:cartridge3:cart3"},
        {"abc802", "cassette:cassette:cass;floppydisk:floppydisk1:flop1;floppydisk:floppydisk2:flop2;quickload:quickload:quik"},
        {"psu", "memcard:memcard1:memc1;memcard:memcard2:memc2;quickload:quickload:quik;cdrom:cdrom:cdrm"},
        {"playch10", ""},
    };
    MultiSlotChoice slots;
    std::optional<MachineMediaList> MachineMedia(int, const QString &machine) override
    {
        // No value means that the machine is unknown, which is not the same as an empty list. For
        // an unknown machine the builder keeps the switch as it is, while an empty list makes it
        // refuse.
        if (!media.contains(machine))
            return std::nullopt;
        return ParseMachineMediaValue(media.value(machine));
    }
    MultiSlotChoice SelectMultiSlotGames(int, const QString &) override { return slots; }
};

TEST_F(ArcadeCommandLineTest, MediaSwitchesAreTheMachinesOwn)
{
    struct Case {
        const char *what;
        QString machine;
        int mediaKind;       // console item's medium, or 0 for a software-list item
        QString listMedia;   // software-list item's medium
        QStringList expected;
        QString missing;     // the switch refused, when the machine lacks the medium
    };
    // A machine with a single slot has no number in its switch, so "cart1" becomes "-cart" on
    // "nes" but stays "-cart1" on "neogeo". With two drives the first is taken, "-flop1". A medium
    // the machine lacks stops the run.
    const Case cases[] = {
        {"console cartridge, one slot", "nes", 1, {}, {"nes", "-cart", "/g/game"}, {}},
        {"console disc", "psu", 2, {}, {"psu", "-cdrm", "/g/game"}, {}},
        {"console floppy, two drives", "abc802", 3, {}, {"abc802", "-flop1", "/g/game"}, {}},
        {"console hard disk on a machine without one", "abc802", 5, {}, {}, "-hard1"},
        {"software list, one slot", "nes", 0, "cart1", {"nes", "-cart", "smb"}, {}},
        {"software list, several slots", "neogeo", 0, "cart1", {"neogeo", "-cart1", "smb"}, {}},
        {"abc800_hdd item on abc802", "abc802", 0, "hard1", {}, "-hard1"},
        {"machine not in the media file: as it stands", "unknown", 0, "cart1", {"unknown", "-cart1", "smb"}, {}},
    };
    for (const Case &c : cases) {
        MediaServices s;
        // Both fields get the machine, so the same loop serves console items and software-list
        // items, whichever of the two the builder asks for.
        s.consoleStored = s.stored = c.machine;
        s.consoleFile = "/g/game";
        ArcadeGameInfo g = Game(1, "smb");
        if (c.mediaKind) {
            g.itemKind = 1;
            g.consoleSystem = 40;
            g.mediaKind = c.mediaKind;
        } else {
            g.softwareList = "list";
            g.media = c.listMedia;
        }
        const ArcadeCommandBuild b = Build(g, s);
        if (c.missing.isEmpty()) {
            EXPECT_EQ(b.stop, ArcadeCommandStop::None) << c.what;
            EXPECT_EQ(b.command.arguments.mid(0, 3), c.expected) << c.what;
        } else {
            EXPECT_EQ(b.stop, ArcadeCommandStop::MediumNotOnMachine) << c.what;
            EXPECT_EQ(b.missingMedium, c.missing) << c.what;
            // The list is that of "abc802", the machine in both refused cases, in the order of its
            // media text. A refused case for another machine would need its own list.
            EXPECT_EQ(b.machineMedia, (QStringList{"-cass", "-flop1", "-flop2", "-quik"})) << c.what << ": the message names them";
        }
    }

    // The required item's switch of a software list is the machine's own too.
    MediaServices r;
    r.stored = "nes";
    r.mediaSwitch = "-cart1 \"required\"";
    ArcadeGameInfo g = Game(1, "item");
    g.softwareList = "list";
    g.media = "flop1";
    const ArcadeCommandBuild b = Build(g, r);
    EXPECT_EQ(b.stop, ArcadeCommandStop::MediumNotOnMachine) << "nes has no floppy drive";
    // With a cartridge as the medium the same machine accepts the item, so the stop above came
    // from the floppy.
    g.media = "cart1";
    r.mediaSwitch.clear();
    EXPECT_EQ(Build(g, r).command.arguments.mid(0, 3), (QStringList{"nes", "-cart", "item"}));
}

TEST_F(ArcadeCommandLineTest, MultiSlotRunsTakeTheMachinesCartridgeSlots)
{
    MediaServices s;
    ArcadeGameInfo g = Game(1, "columns");
    g.driver = "sega/megatech.cpp";
    // When the slot choice is marked as used, its arguments replace the usual ones as a whole, but
    // their switches are still compared with the machine's media. "megatech" has three cartridge
    // slots, so both pass.
    s.slots.used = true;
    s.slots.machine = "megatech";
    s.slots.arguments = {"megatech", "-cart1", "columns", "-cart2", "sonic"};
    ArcadeCommandBuild b = Build(g, s);
    EXPECT_EQ(b.stop, ArcadeCommandStop::None);
    EXPECT_EQ(b.command.arguments, (QStringList{"megatech", "-cart1", "columns", "-cart2", "sonic"}));

    // MAME 0.251's PlayChoice-10 takes no cartridges: "-cart1" would be an unknown option.
    g.driver = "nintendo/playch10.cpp";
    s.slots.machine = "playch10";
    s.slots.arguments = {"playch10", "-cart1", "pc_smb", "-cart2", "pc_duckh"};
    b = Build(g, s);
    EXPECT_EQ(b.stop, ArcadeCommandStop::MediumNotOnMachine);
    EXPECT_EQ(b.machine, "playch10");
    // Both switches are unknown to this machine, and the first one is reported.
    EXPECT_EQ(b.missingMedium, "-cart1");
    EXPECT_TRUE(b.machineMedia.isEmpty());
}

}  // namespace arcade_command_line_test
