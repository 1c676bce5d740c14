/*
 * Checks the settings editors of four emulators against real files: Supermodel, Daphne, ZiNc and
 * SEGA Model 2. The usual path is to load a file into a state object, change the state, save it
 * and compare the bytes, keys or resulting command line. Much of it concerns what a save must
 * leave alone, such as unknown keys, comments, unchanged lines and files that are read-only or
 * could not be read. Fixtures are copied into a temporary folder before a test writes to them;
 * tests that only load read them in place.
 */
#include "core/DataPaths.h"
#include "core/IniFile.h"
#include "common/QtPrinters.h"
#include "arcade/DaphneSettings.h"
#include "arcade/Model2Settings.h"
#include "arcade/SupermodelEditorState.h"
#include "arcade/ZiNcSettings.h"
#include "common/TestFiles.h"
#include "platform/RegularFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The macro is a string literal joined at compile time with the folder name. The slash at the end
// lets callers append a bare file name.
const QString DataFolder = QStringLiteral(ZV_TEST_DATA_DIR "/emulator_settings/");

// QFile::copy does not overwrite, so an old target is removed first. It also copies the
// permissions, so a fixture from a read-only source tree would give a file that cannot be saved;
// the owner's write right is therefore set explicitly.
QString Copy(const QString &fixture, const QString &target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    QFile::copy(DataFolder + fixture, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Splits at CR LF only: a line saved with a bare line feed stays joined to the next and shows up
// as a difference. Text that ends in CR LF gives an empty last element.
QStringList Lines(const QByteArray &bytes) { return QString::fromUtf8(bytes).split(QStringLiteral("\r\n")); }

} // namespace

// ---- Supermodel ---------------------------------------------------------------------------

TEST(SupermodelEditor, DefaultsFileRoundTripHoldsEveryKey)
{
    QTemporaryDir dir;
    const QString defaults = dir.path() + "/supermodel_ini/supermodel.ini";
    SupermodelEditorState s;
    s.SetFlag("FullScreen", true);
    s.SetValue("SoundVolume", "150");
    s.SetValue("VertexShader", "/shaders/Vert.glsl");
    // False with an empty third argument saves the defaults file itself, which has nothing to be
    // compared with and so gets every key. Its folder does not exist yet, so the save has to
    // create it.
    ASSERT_TRUE(SaveSupermodelSettings(defaults, false, QString(), s).Ok());
    const IniFile ini(defaults);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Emulation", "Video", "Audio", "Controls", "Shaders"}));
    int keys = 0;
    for (const QString &section : ini.ReadSections())
        keys += int(ini.ReadSection(section).size());
    // Counted over all five sections. A new option changes this number and the same count for a
    // game saved without a defaults file.
    EXPECT_EQ(keys, 30);

    SupermodelEditorState back;
    LoadSupermodelSettings(defaults, false, back);
    // Compares the whole set of values, so a key that is written but not read back is noticed even
    // if it is not named here.
    EXPECT_EQ(back.values, s.values);
    EXPECT_EQ(back.resetLevel[0], 150) << "a level read from the defaults file is its Reset value";
    EXPECT_EQ(back.lastLevel[0], 150);
}

TEST(SupermodelEditor, LoadBringsValuesIntoRange)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/s.ini";
    // Nearly every value here is out of range, empty or written in another case. A level out of
    // range falls back to a fixed value instead of the nearest limit: volume 250 becomes 100,
    // although 150 is accepted elsewhere, and balance -300 becomes 0.
    WriteFile(file, "[Emulation]\r\nPowerPCFrequency=9\r\nPowerPCFrequencyCustom=\r\n[Video]\r\nNew3DEngine=7\r\nFullScreen=2\r\n"
                    "[Audio]\r\nSoundVolume=250\r\nBalance=-300\r\n[Controls]\r\nInputSystem=XInput\r\nCrosshairs=9\r\n");
    SupermodelEditorState s;
    LoadSupermodelSettings(file, false, s);
    const std::pair<const char *, const char *> expected[] = {
        {"PowerPCFrequency", "5"}, {"PowerPCFrequencyCustom", "50"}, {"New3DEngine", "1"}, {"FullScreen", "1"},
        {"SoundVolume", "100"},    {"Balance", "0"},                 {"InputSystem", "xinput"}, {"Crosshairs", "0"},
        {"MultiTexture", "0"} /* missing: the editor default, not the launch default */};
    for (const auto &[key, value] : expected)
        EXPECT_EQ(s.Value(key), value) << key;
}

TEST(SupermodelEditor, GameFileHoldsOnlyWhatDiffersFromDefaults)
{
    QTemporaryDir dir;
    const QString defaults = dir.path() + "/supermodel.ini";
    const QString game = dir.path() + "/scud.ini";
    SupermodelEditorState base;
    base.SetValue("VertexShader", "/shaders/vert.glsl");
    base.SetValue("SoundVolume", "80");
    ASSERT_TRUE(SaveSupermodelSettings(defaults, false, QString(), base).Ok());

    // Reload as the window does: the defaults, then the game's file.
    SupermodelEditorState s;
    // The order matters: the defaults fill every value, then the game's file replaces only the
    // keys it holds. The other way round, the defaults would cover the game's own values.
    LoadSupermodelSettings(defaults, false, s);
    // The game has no file yet, so the state stays equal to the defaults.
    LoadSupermodelSettings(game, true, s);
    // Puts a file in place so that its removal by the next save can be seen.
    WriteFile(game, "stale");
    ASSERT_TRUE(SaveSupermodelSettings(game, true, defaults, s).Ok());
    EXPECT_FALSE(QFileInfo::exists(game)) << "nothing differs: the game's file is deleted";

    s.SetFlag("FullScreen", true);
    // Differs from the default path only in the case of its letters. Values are compared exactly,
    // so this counts as a change and is written.
    s.SetValue("VertexShader", "/shaders/VERT.glsl");   // another file on a case-sensitive system
    ASSERT_TRUE(SaveSupermodelSettings(game, true, defaults, s).Ok());
    const IniFile ini(game);
    // A section appears only if one of its keys differs. The volume of 80 equals the defaults
    // file, so there is no Audio section.
    EXPECT_EQ(ini.ReadSections(), QStringList({"Video", "Shaders"}));
    EXPECT_EQ(ini.ReadSectionValues("Video"), QStringList{"FullScreen=1"});
    EXPECT_EQ(ini.ReadSectionValues("Shaders"), QStringList{"VertexShader=/shaders/VERT.glsl"});

    // A game's file with one level: Last follows it, Reset stays with the defaults file.
    WriteFile(game, "[Audio]\r\nSoundVolume=120\r\n");
    // A fresh state, since the levels kept in s come from the earlier loads.
    SupermodelEditorState r;
    LoadSupermodelSettings(defaults, false, r);
    LoadSupermodelSettings(game, true, r);
    EXPECT_EQ(r.Value("SoundVolume"), "120");
    // Reset goes back to the 80 of the defaults file, while Last holds the 120 just read from the
    // game's file. Mixing them up would make Reset return to the game's own level.
    EXPECT_EQ(r.resetLevel[0], 80);
    EXPECT_EQ(r.lastLevel[0], 120);
    EXPECT_EQ(r.Value("VertexShader"), "/shaders/vert.glsl") << "keys the game's file lacks keep the defaults";

    // Without a defaults file every key differs.
    ASSERT_TRUE(SaveSupermodelSettings(game, true, dir.path() + "/missing.ini", r).Ok());
    // The defaults path names no file, so there is nothing to leave out and the game's file gets
    // the full set of keys.
    int keys = 0;
    const IniFile all(game);
    for (const QString &section : all.ReadSections())
        keys += int(all.ReadSection(section).size());
    EXPECT_EQ(keys, 30);
}


// A game's file whose read failed (an input/output error) is not one holding nothing of its own:
// saved with every value as the defaults have it, it is left as it is (where an emptied game's file
// goes), and the save says it failed.
TEST(SupermodelEditor, AGameFileNotReadIsNotRemovedAsHoldingNothing)
{
    QTemporaryDir dir;
    const QString defaults = dir.path() + "/supermodel.ini";
    const QString game = dir.path() + "/scud.ini";
    ASSERT_TRUE(SaveSupermodelSettings(defaults, false, QString(), SupermodelEditorState()).Ok());
    const QByteArray text = "[Video]\r\nFullScreen=1\r\n";
    WriteFile(game, text);
    SupermodelEditorState s;
    // After this load the state equals the defaults, which is the condition under which a save
    // normally deletes the game's file.
    LoadSupermodelSettings(defaults, false, s);
    {
        // The braces end this object's life right after the load, so only that read is made to
        // fail. The save outside them must still refuse, because the state does not hold what the
        // file says.
        const FileReadFailsForTests failing(game);
        LoadSupermodelSettings(game, true, s);
    }
    // The file says FullScreen=1, so a false flag proves that nothing of it was taken over.
    EXPECT_FALSE(s.Flag("FullScreen")) << "read as the defaults";
    EXPECT_FALSE(SaveSupermodelSettings(game, true, defaults, s).Ok());
    // Byte for byte the old text: the file was neither deleted nor rewritten with the defaults.
    EXPECT_EQ(ReadFile(game), text);
}
TEST(SupermodelEditor, ReadOnlyFileIsReportedAndKept)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/supermodel.ini";
    WriteFile(file, "[Video]\r\nFullScreen=1\r\n");
    // Takes away the write right but leaves the file readable, so that its content can be compared
    // at the end.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
    const SettingsSaveResult r = SaveSupermodelSettings(file, false, QString(), SupermodelEditorState());
    // ASSERT rather than EXPECT, because the next line reads the first element and must not run on
    // an empty list.
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].contains("read-only"));
    EXPECT_EQ(ReadFile(file), "[Video]\r\nFullScreen=1\r\n");
}

TEST(SupermodelEditor, NetworkSettingsFromTheEmulatorsOwnFile)
{
    SupermodelNetworkSettings n;
    // A missing file returns false and leaves the start values in place, as the address checked
    // next shows.
    EXPECT_FALSE(LoadSupermodelNetworkSettings(DataFolder + "missing.ini", n));
    EXPECT_EQ(n.addressOut, "127.0.0.1");
    ASSERT_TRUE(LoadSupermodelNetworkSettings(DataFolder + "Supermodel.ini", n));
    EXPECT_TRUE(n.network);
    EXPECT_FALSE(n.simulateNet);
    EXPECT_EQ(n.addressOut, "192.168.1.20");
    // Ports are kept as text, not as numbers.
    EXPECT_EQ(n.portIn, "1971");
    EXPECT_EQ(n.portOut, "1970");
}

// ---- Daphne --------------------------------------------------------------------------------

TEST(DaphneEditor, RoundTripKeepsUnknownKeysAndFeedsTheCommandLine)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/emulator_ini/daphne_zv.ini";
    // Start values: the player type and no log file (the box is ticked at start).
    ASSERT_TRUE(SaveDaphneSettings(file, DaphneSettingsState()).Ok());
    EXPECT_EQ(IniFile(file).ReadSections(), QStringList({"General", "Video", "Input", "Audio"}));
    // The "-nolog" comes from the start state, which saves NoCreateLogFile=1; without any settings
    // file the list would be "vldp" alone.
    EXPECT_EQ(BuildDaphneCommandLine(file), QStringList({"vldp", "-nolog"}));

    // Plants a key the editor does not know, a player it does not know and a number beyond its
    // limit. UpdateFile comes before the load, which opens the file anew by its path.
    IniFile ini(file);
    ini.WriteString("General", "ExtraKey", "kept");
    ini.WriteString("General", "LaserdiscType", "laserdisc9000");
    ini.WriteString("General", "IdleExitSeconds", "9999");
    ini.UpdateFile();
    DaphneSettingsState s = LoadDaphneSettings(file);
    EXPECT_EQ(s.laserdiscType, 0) << "an unknown player shows the first entry";
    // 9999 is brought down to 600, and that corrected value is what the next save writes and the
    // command line passes on.
    EXPECT_EQ(s.Number("IdleExitSeconds"), 600);
    // The state holds the position in the list of players, while the file holds the name, as the
    // check for "pioneer" after the save shows.
    s.laserdiscType = 3;   // pioneer
    s.SetNumber("StopLaserdiscOnQuit", 1);
    s.SetNumber("BlankSkips", 1);
    s.resolution = "800x600";
    s.SetNumber("IdleExit", 1);
    s.SetNumber("NoCreateLogFile", 0);
    ASSERT_TRUE(SaveDaphneSettings(file, s).Ok());
    const IniFile saved(file);
    // The save changes the keys it knows inside the existing file instead of writing the file from
    // nothing, so a foreign key survives.
    EXPECT_EQ(saved.ReadString("General", "ExtraKey", ""), "kept");
    EXPECT_EQ(saved.ReadString("General", "LaserdiscType", ""), "pioneer");
    // BlankSkips is 1 but gives no argument with the pioneer player, while the stop switch does
    // appear.
    EXPECT_EQ(BuildDaphneCommandLine(file),
              QStringList({"pioneer", "-stoponquit", "-x", "800", "-y", "600", "-idleexit", "600"}));
    const DaphneSettingsState back = LoadDaphneSettings(file);
    EXPECT_EQ(back.numbers, s.numbers);
    EXPECT_EQ(back.resolution, "800x600");
}

// ---- ZiNc ----------------------------------------------------------------------------------

TEST(ZiNcEditor, ArgumentLineFromTheOptionsThatDiffer)
{
    // Each row gets a fresh state and changes it through a function, so the row names only what
    // differs from the start values.
    struct Case {
        const char *what;
        std::function<void(ZiNcSettingsState &)> change;
        QString line;
    };
    // List positions and written values are not the same thing: cutoff position 2 is written as
    // 44100, while rotate 1 is written as 1. "Renderer.ZNC" equals the start value apart from
    // case, so it adds no argument, but "pad.znc" does.
    const Case cases[] = {
        {"start values", [](ZiNcSettingsState &) {}, ""},
        {"sound off, 90 degrees", [](ZiNcSettingsState &s) { s.sound = false; s.rotate = 1; }, "--use-sound=no --rotate=1"},
        {"cutoff 44100", [](ZiNcSettingsState &s) { s.soundFilterCutoff = 2; }, "--sound-filter-cutoff=44100"},
        {"multiplier 41", [](ZiNcSettingsState &s) { s.liteSurroundMultiplier = 41; }, "--sound-surround_lite-multiplier=41"},
        {"plug-in names in any case", [](ZiNcSettingsState &s) { s.renderer = "Renderer.ZNC"; s.controller = "pad.znc"; },
         "--controller=pad.znc"},
        {"bare switches", [](ZiNcSettingsState &s) { s.netGameServer = s.memoryPrediction = s.stackInRamHack = true; },
         "--netgame-server --use-mem-predict --use-stackinram-hack"},
    };
    for (const Case &c : cases) {
        ZiNcSettingsState s;
        c.change(s);
        EXPECT_EQ(BuildZiNcArgumentLine(s), c.line) << c.what;
        // What is written reads back the same.
        ZiNcSettingsState back;
        // The lines are compared rather than the states. The row with "Renderer.ZNC" writes
        // nothing for the renderer and reads back as the start name, yet both states give the same
        // line.
        ApplyZiNcArguments(c.line, back);
        EXPECT_EQ(BuildZiNcArgumentLine(back), c.line) << c.what;
    }
}

TEST(ZiNcEditor, ArgumentFileForms)
{
    ZiNcSettingsState one;
    // Arguments may be split by line ends as well as by blanks. The cutoff 12345 is not in the
    // list, so the position stays at its start value 1 instead of becoming invalid.
    ApplyZiNcArguments("--use-sound=no\r\n--netgame-server=1\r\n--sound-filter-cutoff=12345\r\n", one);
    EXPECT_FALSE(one.sound) << "one option per line";
    EXPECT_TRUE(one.netGameServer) << "a switch written with a value counts too";
    EXPECT_EQ(one.soundFilterCutoff, 1) << "an unknown cutoff leaves the list as it was";
    EXPECT_EQ(one.renderer, "renderer.znc");

    ZiNcSettingsState blanks;
    // Blanks separate the arguments, so a path containing one would be read back as two. The save
    // refuses such a state before it creates the file.
    blanks.renderer = "/opt/zinc plugins/gl.znc";
    EXPECT_FALSE(ZiNcArgumentProblem(blanks).isEmpty());
    QTemporaryDir dir;
    const QString file = dir.path() + "/zinc_zv.cfg";
    EXPECT_FALSE(SaveZiNcArgumentFile(file, blanks).Ok());
    EXPECT_FALSE(QFileInfo::exists(file)) << "a line that would split a path is not written";
    // The same path now saves, so the refusal above was due to the state and not to the place.
    ASSERT_TRUE(SaveZiNcArgumentFile(file, ZiNcSettingsState()).Ok());
    EXPECT_EQ(ReadFile(file), "\r\n") << "start values: one empty line";
}

TEST(ZiNcEditor, RendererFileChangesOnlyTheChangedLines)
{
    QTemporaryDir dir;
    const QString file = Copy("zinc_renderer.cfg", dir.path() + "/renderer.cfg");
    // Kept before the load and save, as the reference for every line that should stay the same.
    const QByteArray before = ReadFile(file);
    ZiNcSettingsState s;
    ASSERT_TRUE(LoadZiNcRendererConfig(file, s));
    EXPECT_EQ(s.resolution, "1024x768");
    EXPECT_TRUE(s.fullScreen);
    EXPECT_EQ(s.colorDepth, 0);
    EXPECT_EQ(s.scanlines, 2);
    EXPECT_FALSE(s.showFps);
    // The correction happens in the state only; the file still says 2000 until the save below.
    EXPECT_EQ(s.framerateManual, 100) << "2000 is out of range";

    s.showFps = true;
    ASSERT_TRUE(SaveZiNcRendererConfig(file, s).Ok());
    const QStringList was = Lines(before), now = Lines(ReadFile(file));
    // Asserted first because the loop uses the same index in both lists; a line added or lost
    // would shift or overrun them.
    ASSERT_EQ(was.size(), now.size());
    for (int i = 0; i < was.size(); ++i) {
        // Two lines may change: ShowFPS, set above, and FramerateManual, whose 2000 was corrected
        // to 100 on loading. Both are expected in the standard layout with the standard comment,
        // the rest exactly as it was.
        if (was[i].startsWith("ShowFPS"))
            EXPECT_EQ(now[i], FormatRendererCfgLine("ShowFPS", "1", "FPS display on startup: 0/1"));
        else if (was[i].startsWith("FramerateManual"))
            EXPECT_EQ(now[i], FormatRendererCfgLine("FramerateManual", "100", "Manual framerate: 0-1000"));
        else
            EXPECT_EQ(now[i], was[i]) << "line " << i << " was not changed by the user";
    }
}

TEST(ZiNcEditor, NewRendererFileHasHeaderAndEveryKey)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/renderer.cfg";
    ZiNcSettingsState s;
    s.resolution = "640x480";
    ASSERT_TRUE(SaveZiNcRendererConfig(file, s).Ok());
    const QStringList lines = Lines(ReadFile(file));
    // Guards the fixed positions read below.
    ASSERT_GE(lines.size(), 19);
    EXPECT_EQ(lines[0], "; renderer settings");
    EXPECT_EQ(lines[1], "");
    // The resolution "640x480" is split, and its width goes into XSize. The value is filled up to
    // six characters, so the comments line up under each other: "640" gets three blanks and "32"
    // four.
    EXPECT_EQ(lines[2], "XSize                   = 640   ; window/fullscreen X size");
    EXPECT_EQ(lines[5], "ColorDepth              = 32    ; Fullscreen color depth: 16/32");
    // A bare name is looked for beside the program, while an absolute path is used as it stands.
    EXPECT_EQ(ZiNcRendererConfigPath("/opt/zinc/zinc", "renderer.cfg"), "/opt/zinc/renderer.cfg");
    EXPECT_EQ(ZiNcRendererConfigPath("/opt/zinc/zinc", "/etc/r.cfg"), "/etc/r.cfg");
}

// ---- SEGA Model 2 --------------------------------------------------------------------------

TEST(Model2Editor, LoadsFoldersAndOptions)
{
    Model2SettingsState s;
    ASSERT_TRUE(LoadModel2Settings(DataFolder + "model2_emulator.ini", s));
    // Must hold before the two elements are read by position.
    ASSERT_EQ(s.folders.size(), 2);
    EXPECT_EQ(s.folders[0].folder, "C:\\Games\\Model2\\old");
    EXPECT_FALSE(s.folders[0].active);
    EXPECT_TRUE(s.folders[1].active);
    // DrawCross stands in the file with nothing after the equals sign and keeps its start value of
    // 1 instead of becoming 0.
    const std::pair<const char *, int> expected[] = {
        {"FullMode", 4}, {"FullScreenWidth", 1280}, {"FullScreenHeight", 1024}, {"WideScreenWindow", 1},
        {"MeshTransparency", 1}, {"DrawCross", 1} /* empty value */, {"Frameskip", 3}, {"RawDevP2", 1}};
    for (const auto &[key, value] : expected)
        EXPECT_EQ(s.Value(key), value) << key;
    Model2SettingsState missing;
    EXPECT_FALSE(LoadModel2Settings(DataFolder + "none.ini", missing));
}

TEST(Model2Editor, SaveReplacesFolderLinesAndKeepsComments)
{
    QTemporaryDir dir;
    const QString file = Copy("model2_emulator.ini", dir.path() + "/emulator.ini");
    // Read before the save, to compare the number of lines at the end.
    const QStringList before = Lines(ReadFile(file));
    Model2SettingsState s;
    ASSERT_TRUE(LoadModel2Settings(file, s));
    // Three folders replace the two of the fixture, with an inactive one in the middle to show how
    // the numbering treats it.
    s.folders = {{"C:\\a", true}, {"C:\\b", false}, {"C:\\c", true}};
    s.SetValue("Bilinear", 0);
    s.SetValue("Frameskip", -1);
    // Only options whose value changed are rewritten. DrawCross was loaded as 1 from an empty
    // value and must still stand as "DrawCross=", so an untouched option does not get its loaded
    // value written out.
    ASSERT_TRUE(SaveModel2Settings(file, s).Ok());
    const QStringList after = Lines(ReadFile(file));
    const int h = int(after.indexOf("[RomDirs]"));
    ASSERT_GE(h, 0);
    // An inactive folder becomes a commented line but still uses up a number, so the third one is
    // Dir3 and not Dir2. The empty string is the blank line that closed the section before and is
    // kept.
    EXPECT_EQ(after.mid(h + 1, 4), QStringList({"Dir1=C:\\a", ";Dir2=C:\\b", "Dir3=C:\\c", ""}));
    EXPECT_EQ(after.filter(QRegularExpression("^;?Dir")).size(), 3) << "the old folder lines are gone";
    // A changed line is filled up to 32 characters before its old comment. The FullMode line below
    // has its comment further left, so rewriting it would be noticed.
    EXPECT_TRUE(after.contains(QString("Bilinear=0").leftJustified(32) + "; bilinear filtering"));
    EXPECT_TRUE(after.contains(QString("Frameskip=-1").leftJustified(32) + "; -1 automatic"));
    EXPECT_FALSE(after.filter("SoundVolume").size()) << "keys the file lacks are not added";
    // Lines of the options that did not change keep their bytes.
    for (const char *kept : {"FullMode=4             ; 0-3 resolutions, 4 custom", "DrawCross=", "; SEGA Model 2 emulator settings"})
        EXPECT_TRUE(after.contains(kept)) << kept;
    // Two folder lines went and three came, which makes one line more; the other options are
    // changed in place.
    EXPECT_EQ(after.size(), before.size() + 1);
}

TEST(Model2Editor, FolderSectionEdgeCases)
{
    QTemporaryDir dir;
    // A long folder section: every old line goes, none is duplicated.
    QByteArray longFile = "[Renderer]\r\nBilinear=1\r\n[RomDirs]\r\n";
    // Twelve lines are more than the ten that are loaded. The save must therefore remove old lines
    // by what they are, not by the number of folders in the state, or Dir11 and Dir12 would
    // remain.
    for (int i = 1; i <= 12; ++i)
        longFile += QByteArray("Dir") + QByteArray::number(i) + "=C:\\old" + QByteArray::number(i) + "\r\n";
    longFile += "\r\n[Input]\r\nXInput=0\r\n";
    const QString file = dir.path() + "/emulator.ini";
    WriteFile(file, longFile);
    Model2SettingsState s;
    ASSERT_TRUE(LoadModel2Settings(file, s));
    EXPECT_EQ(s.folders.size(), 10) << "at most ten folders";
    s.folders = {{"C:\\new", true}};
    ASSERT_TRUE(SaveModel2Settings(file, s).Ok());
    // The whole file is compared, so the blank line and the section after the folders are shown to
    // stay in place.
    EXPECT_EQ(ReadFile(file), "[Renderer]\r\nBilinear=1\r\n[RomDirs]\r\nDir1=C:\\new\r\n\r\n[Input]\r\nXInput=0\r\n");

    // No folder section: the options are saved, the folders are reported as not saved.
    WriteFile(file, "[Renderer]\r\nBilinear=1\r\n");
    // The state still holds the folder C:\new from above, which now has no section to go to.
    s.SetValue("Bilinear", 0);
    const SettingsSaveResult r = SaveModel2Settings(file, s);
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].contains("[RomDirs]"));
    // The error about the folders does not stop the options from being saved, and no section is
    // added. A line without a comment gets no filling blanks after its value.
    EXPECT_EQ(ReadFile(file), "[Renderer]\r\nBilinear=0\r\n");

    // The emulator's file is never created.
    const QString none = dir.path() + "/none/emulator.ini";
    // A missing file is a success with nothing written, so a caller cannot take this result as
    // proof that the file exists.
    EXPECT_TRUE(SaveModel2Settings(none, s).Ok());
    EXPECT_FALSE(QFileInfo::exists(none));
}
