#include "core/EmulatorProbe.h"
#include "core/ArcadeSystems.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "common/TestFiles.h"
#include "core/MameOptionFile.h"
#include "mameopts/MameOptionsState.h"
#include "mameopts/MameValueSources.h"
#include "mameopts/SimpleMameIni.h"

#include <QScopeGuard>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <map>
#include <tuple>

#include <unistd.h>

namespace {

QString Fixture(const char *name) { return QStringLiteral(ZV_TEST_DATA_DIR "/mame/") + QLatin1String(name); }

// A state read from the given main option file text (SDL build, as on Linux).
struct Editor {
    QTemporaryDir dir;
    MameOptionsState state;
    QString main;
    explicit Editor(const QByteArray &mainText)
    {
        main = dir.path() + QStringLiteral("/mame.ini");
        WriteFile(main, mainText);
        state.MainOptionFile = main;
        state.ExePath = dir.path() + QStringLiteral("/mame");
        FillMameValueSources(state);
        ReloadMameOptions(state);
    }
};

QByteArray Lines(std::initializer_list<const char *> lines)
{
    QByteArray out;
    for (const char *l : lines)
        out += QByteArray(l) + "\r\n";
    return out;
}

} // namespace

// Each kind of value: the text a file holds, the state it gives, and the text written back.
TEST(MameOptionVocabulary, EachKindReadsAndWritesBack)
{
    struct Row {
        const char *line;
        const char *control;
        const char *shown;     // Snapshot of the control after reading
        const char *written;   // what the writer stores for the line's option
    };
    const Row rows[] = {
        {"keepaspect 0", "KeepAspectRatio", "0", "0"},
        {"ka 1", "KeepAspectRatio", "1", "1"},
        {"ios 1", "IntegerScaleOverscan", "1", "1"},
        {"volume -12", "Volume", "-12", "-12"},
        {"rewind_capacity 2048", "SaveStateRewindBufferSize", "2048", "2048"},
        {"speed 1.256", "Speed", "1.26", "1.26"},
        {"brightness 0.8", "Brightness", "0.8", "0.80"},
        {"vector_length_ratio 0.1234", "VectorMinimumLengthAttenuation", "0.123", "0.123"},
        {"vecsmooth 0.5", "VectorBeamSmooth", "0.5", "0.50"},
        {"snapname %g/%i-x", "SnapName", "%g/%i-x", "%g/%i-x"},
        {"statename MyState", "SaveStateName", "MyState", "mystate"},
        {"http_port ", "HTTPPort", "8080", "8080"},
        {"effect NONE", "EffectOverlay", "", "none"},
        {"effect scanlines", "EffectOverlay", "scanlines", "scanlines"},
        {"joy_idx2 Pad7", "SDLJoystickMapping2", "1", "Pad7"},
        {"gl_lib AUTO", "SDLAlternativeLibGLToUse", "1", "AUTO"},
        {"frameskip 4", "Frameskip", "4", "4"},
        {"coin_impulse -1", "CoinImpulse", "0", "-1"},
        {"audio_latency 3", "AudioLatency", "2", "3"},
        {"priority -15", "ThreadPriority", "0", "-15"},
        {"snapview NATIVE", "SnapView", "2", "native"},
        {"paddle_device mouse", "Analog_Paddle", "2", "mouse"},
        {"samplerate 32000", "SampleRate", "3", "48000"},
        {"samplerate 22050", "SampleRate", "1", "22050"},
        {"monitorprovider dxgi", "MonitorProvider", "2", "dxgi"},
        {"keyboardprovider sdl", "OSDInputKeyboardProvider", "5", "sdl"},
        {"lightgunprovider rawinput", "OSDInputLightgunProvider", "2", "rawinput"},
        {"debugger QT", "Debugger", "2", "qt"},
        {"video soft", "VideoOutputMode", "1", "soft"},
        {"bgfx_backend Vulkan", "BGFXBackend", "7", "vulkan"},
        {"ui simple", "TypeUserInterface", "0", "simple"},
        {"scalemode hwblit", "SDLScaleMode", "6", "hwblit"},
        {"numprocessors auto", "NumberProcessors", "0", "auto"},
        {"numprocessors 1", "NumberProcessors", "1", "1"},
        {"snapsize 640X480", "SnapSizeAuto", "0", "640x480"},
        {"snapsize 640", "SnapSizeAuto", "1", "auto"},
    };
    for (const Row &r : rows) {
        Editor e(Lines({r.line}));
        const QString control = QString::fromLatin1(r.control);
        EXPECT_EQ(e.state.Snapshot(control), QString::fromLatin1(r.shown)) << r.line;
        const MameOptionEntry *entry = FindMameOption(MameIniLineName(r.line));
        ASSERT_NE(entry, nullptr) << r.line;
        EXPECT_EQ(MameOptionValue(e.state, *entry).value_or(QStringLiteral("<none>")), QString::fromLatin1(r.written)) << r.line;
    }
}

TEST(MameOptionVocabulary, ScreensFoldersAndTheOldSoundForm)
{
    Editor e(Lines({"resolution 1024x768@60", "r0 0x0@0", "resolution1 @75", "view0 Screen 0 Cropped", "view Screen 0 Stretched",
                    "rompath \"C:/roms dir/\";second", "rp later;one", "artpath art", "sound 0"}));
    const auto &rows = e.state.ScreenSettings;
    EXPECT_EQ(rows[0].Field[ScreenFieldResolution], "1024x768");
    EXPECT_EQ(rows[0].Field[ScreenFieldRefresh], "60");
    EXPECT_EQ(rows[1].Field[ScreenFieldResolution], "auto");
    EXPECT_EQ(rows[1].Field[ScreenFieldRefresh], "auto");
    EXPECT_EQ(rows[2].Field[ScreenFieldResolution], "auto");
    EXPECT_EQ(rows[2].Field[ScreenFieldRefresh], "75");
    EXPECT_EQ(rows[1].Field[ScreenFieldView], "Cropped");
    EXPECT_EQ(e.state.Folders.value("FolderROMs"), QStringList({"later", "one"})) << "the later rp line wins";
    EXPECT_EQ(e.state.ItemText("SoundOutputMethod"), "None");
    EXPECT_EQ(e.state.SoundBooleanTag, 1);

    auto written = [&e](const char *name) { return MameOptionValue(e.state, *FindMameOption(name)).value_or("<none>"); };
    EXPECT_EQ(written("resolution"), "1024x768@60");
    EXPECT_EQ(written("resolution1"), "0x0@75");
    EXPECT_EQ(written("view"), "Screen 0 Stretched");
    EXPECT_EQ(written("view0"), "Screen 0 Cropped") << "a per-screen view is written as the file had it";
    EXPECT_EQ(written("sound"), "0") << "the old boolean form keeps its kind";

    Editor quoted(Lines({"rompath \"/roms dir/\";/second"}));
    EXPECT_EQ(quoted.state.Folders.value("FolderROMs"), QStringList({"/roms dir", "/second"}));

    // A custom file's folders are not read.
    MameOptionsState &s = e.state;
    WriteFile(e.dir.path() + "/ini/pacman.ini", Lines({"rompath /elsewhere", "sound auto"}));
    ReadMameIni(s, e.dir.path() + "/ini/pacman.ini", false);
    EXPECT_EQ(s.Folders.value("FolderROMs"), QStringList({"later", "one"}));
    EXPECT_EQ(s.ItemText("SoundOutputMethod"), "Auto");
    EXPECT_EQ(s.SoundBooleanTag, 0);
}

// A value that is no number or out of range: the editor opens with the default shown, and
// the file's text is written back unless the user changes the control.
TEST(MameOptionVocabulary, BadNumbersKeepTheFileText)
{
    const QByteArray text = Lines({"brightness abc", "volume 99", "keepaspect yes", "autoboot_delay 200", "priority", "gamma 1.5"});
    Editor e(text);
    EXPECT_DOUBLE_EQ(e.state.Position.value("Brightness"), 1.0);
    EXPECT_DOUBLE_EQ(e.state.Position.value("Volume"), 0);
    EXPECT_DOUBLE_EQ(e.state.Position.value("Gamma"), 1.5) << "lines after a bad one are read";
    EXPECT_EQ(e.state.ReaderMessages.size(), 1) << "the auto-boot delay above 180 is told";
    ASSERT_EQ(WriteMameIni(e.state), MameSaveResult::Saved);
    EXPECT_EQ(ReadFile(e.main), text) << "an untouched save keeps every line, \"gamma 1.5\" too";

    e.state.Position.insert("Brightness", 0.5);
    ASSERT_EQ(WriteMameIni(e.state), MameSaveResult::Saved);
    EXPECT_TRUE(ReadFile(e.main).startsWith("brightness                0.50\r\n"));
}

TEST(MameOptionWriter, NumbersUseThePointWhateverTheLocale)
{
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German));
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string keep = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    Editor e(Lines({"brightness 1,5", "contrast 0.75"}));
    EXPECT_EQ(MameOptionValue(e.state, *FindMameOption("contrast")).value_or(""), "0.75");
    EXPECT_EQ(MameOptionValue(e.state, *FindMameOption("brightness")).value_or(""), "1,5") << "\",\" is not a number here";
    std::setlocale(LC_NUMERIC, keep.c_str());
    QLocale::setDefault(old);
}

// An unchanged save of the file MAME writes: comments and every line keep their bytes but the
// numbers the gauges round through their formats.
TEST(MameOptionWriter, UnchangedSaveKeepsUntouchedLines)
{
    const QByteArray original = ReadFile(Fixture("createconfig_mame.ini"));
    ASSERT_FALSE(original.isEmpty());
    Editor e(original + "rp                        extra\r\n  rompath indented\r\nRompath capital\r\nunknown_option 7\r\n");
    e.state.Folders.insert("FolderROMs", {"/new/roms", "/more"});
    ASSERT_EQ(WriteMameIni(e.state), MameSaveResult::Saved);
    MameOptionFile before, after;
    before.LoadFromBytes(original + "rp                        extra\r\n  rompath indented\r\nRompath capital\r\nunknown_option 7\r\n");
    after.Load(e.main);
    ASSERT_EQ(before.LineCount(), after.LineCount());
    for (int i = 0; i < before.LineCount(); ++i) {
        const QByteArray name = MameIniLineName(before.Line(i));
        const MameOptionEntry *entry = name.isEmpty() ? nullptr : FindMameOption(name);
        if (name == "rompath" || name == "rp")
            EXPECT_EQ(after.Line(i), FormatMameIniLine(name, "/new/roms;/more")) << "the alias stays";
        else   // "speed 1.0" stays "1.0" although the editor writes two decimals
            EXPECT_EQ(after.Line(i), before.Line(i)) << "line " << i << (entry ? " (known option)" : "");
    }
}

TEST(MameOptionWriter, CustomFilesHoldOnlyWhatDiffers)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/ini/";
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, Lines({"# main", "rompath roms", "brightness 1.0", "contrast 1.0", "video opengl", "screen auto", "keepaspect 1"}));
    WriteFile(ini + "pacman.ini", Lines({"brightness 0.80"}));   // the parent
    auto editor = [&](bool validate) {
        MameOptionsState s;
        s.MainOptionFile = main;
        s.ExePath = dir.path() + "/mame";
        s.Tag = 1;
        s.IniFolder = ini;
        s.Game.name = "pacmanf";
        s.Game.parent = "pacman";
        s.Game.orientation = 1;
        s.Level = CustomIniGame;
        s.CustomOptionFile = ini + "pacmanf.ini";
        s.ValidateAllCustomFiles = validate;
        FillMameValueSources(s);
        ReloadMameOptions(s);
        return s;
    };
    MameOptionsState s = editor(false);
    EXPECT_DOUBLE_EQ(s.Position.value("Brightness"), 0.8) << "the parent's value shows";
    // Validation off: the main option file is what the file inherits.
    ASSERT_EQ(WriteMameIni(s), MameSaveResult::Saved);
    EXPECT_EQ(ReadFile(ini + "pacmanf.ini"), Lines({"brightness                0.80"}));
    s.Position.insert("Brightness", 1.0);
    EXPECT_EQ(WriteMameIni(s), MameSaveResult::Removed);
    EXPECT_FALSE(QFileInfo::exists(ini + "pacmanf.ini")) << "nothing differs: no file";

    // Validation on: the nearest lower level is inherited.
    s = editor(true);
    s.Position.insert("Brightness", 1.0);
    s.ScreenSettings[1].Field[ScreenFieldName] = "Auto";
    s.Checked.insert("KeepAspectRatio", false);
    ASSERT_EQ(WriteMameIni(s), MameSaveResult::Saved);
    EXPECT_EQ(ReadFile(ini + "pacmanf.ini"), Lines({"brightness                1.00", "keepaspect                0"}))
        << "folders are never written to custom files, \"Auto\" is MAME's \"auto\"";

    // A read-only custom file, or a main option file that cannot be read, leave it as it is.
    QFile(ini + "pacmanf.ini").setPermissions(QFileDevice::ReadOwner);
    EXPECT_EQ(WriteMameIni(s), MameSaveResult::ReadOnly);
    QFile(ini + "pacmanf.ini").setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    s.MainOptionFile = dir.path() + "/missing.ini";
    EXPECT_EQ(WriteMameIni(s), MameSaveResult::MainMissing);
    EXPECT_EQ(ReadFile(ini + "pacmanf.ini"), Lines({"brightness                1.00", "keepaspect                0"}));
    s.CustomOptionFile.clear();
    EXPECT_EQ(WriteMameIni(s), MameSaveResult::EmptyCustomPath);
}

// A game file that may not be rewritten (a system-wide one) is edited as a copy ahead of it on
// MAME's inipath: the editor shows the file MAME reads today and saves the copy.
TEST(MameOptionWriter, CopyOfAFileThatMayNotBeRewritten)
{
    QTemporaryDir dir;
    const QString main = dir.path() + "/mame.ini";
    const QString home = dir.path() + "/home/";
    const QString system = dir.path() + "/etc/pacman.ini";
    WriteFile(main, Lines({"brightness 1.0", "contrast 1.0"}));
    WriteFile(system, Lines({"contrast 1.5"}));
    MameOptionsState s;
    s.MainOptionFile = main;
    s.ExePath = dir.path() + "/mame";
    s.Tag = 1;
    s.IniFolder = home;
    s.Game.name = "pacman";
    s.Level = CustomIniParent;
    s.CustomOptionFile = home + "pacman.ini";
    s.CustomOptionSource = system;
    FillMameValueSources(s);
    ReloadMameOptions(s);
    EXPECT_DOUBLE_EQ(s.Position.value("Contrast"), 1.5) << "the file MAME reads today shows";
    s.Position.insert("Brightness", 0.5);
    ASSERT_EQ(WriteMameIni(s), MameSaveResult::Saved);
    EXPECT_EQ(ReadFile(home + "pacman.ini"), Lines({"brightness                0.50", "contrast                  1.50"}));
    EXPECT_EQ(ReadFile(system), Lines({"contrast 1.5"})) << "the source stays as it was";

    // Once the copy exists, it is the one read.
    WriteFile(home + "pacman.ini", Lines({"contrast 0.7"}));
    ReloadMameOptions(s);
    EXPECT_DOUBLE_EQ(s.Position.value("Contrast"), 0.7);
}

TEST(MameOptionWriter, ReadOnlyMainFileStaysButUiIniIsSaved)
{
    Editor e(Lines({"brightness 1.0"}));
    WriteFile(e.dir.path() + "/ui.ini", Lines({"# ui", "skip_warnings 0", "other 1"}));
    ReloadMameOptions(e.state);
    e.state.Checked.insert("SkipWarnings", true);
    e.state.Position.insert("Brightness", 0.5);
    QFile(e.main).setPermissions(QFileDevice::ReadOwner);
    EXPECT_EQ(WriteMameIni(e.state), MameSaveResult::ReadOnly);
    EXPECT_EQ(ReadFile(e.main), Lines({"brightness 1.0"}));
    EXPECT_EQ(ReadFile(e.dir.path() + "/ui.ini"), Lines({"# ui", "skip_warnings             1", "other 1"}));
}

TEST(MameValueSources, ListsFromTheEmulatorsFolders)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    WriteFile(d + "/plugins/hiscore/plugin.json",
              "{\n  \"plugin\": {\n\t\"name\": \"hiscore\",\n\t\"description\": \"Hiscore support\",\n\t\"version\": \"1.0\",\n"
              "\t\"author\": \"someone\",\n\t\"type\": \"plugin\"\n  }\n}\n");
    WriteFile(d + "/plugins/json/plugin.json", "{\n \"plugin\": {\n  \"name\": \"json\",\n  \"type\": \"library\"\n }\n}\n");
    WriteFile(d + "/plugins/cheat/plugin.json",
              "{\n \"plugin\": {\n  \"name\": \"cheat\",\n  \"description\": \"Cheat \xC3\xA9\",\n  \"type\": \"plugin\"\n }\n}\n");
    WriteFile(d + "/plugins/timer/plugin.json",
              "{\n \"plugin\": {\n  \"name\": \"timer\",\n  \"description\": \"Timer\",\n  \"type\": \"plugin\"\n }\n}\n");
    WriteFile(d + "/bgfx/chains/Default.JSON", "{\n  \"name\": \"Default\",\n  \"author\": \"a\",\n}\n");
    WriteFile(d + "/bgfx/chains/crt.json", "{\n  \"author\": \"b\",\n  \"name\": \"CRT Geom\",\n}\n");
    QDir().mkpath(d + "/language/Chinese_Simplified");
    QDir().mkpath(d + "/language/English");
    WriteFile(d + "/plugin.ini", Lines({"#", "# PLUGINS OPTIONS", "#", "timer 1", "hiscore yes", "cheat 0"}));
    WriteFile(d + "/mame.ini", Lines({"pluginspath plugins", "languagepath language", "bgfx_path bgfx", "plugins 1",
                                      "language \"Chinese (Simplified)\"", "plugin cheat,hiscore"}));
    MameOptionsState s;
    s.MainOptionFile = d + "/mame.ini";
    s.ExePath = d + "/mame";
    FillMameValueSources(s);
    ReloadMameOptions(s);
    ASSERT_EQ(s.Plugins.size(), 3u) << "a library is no plug-in";
    EXPECT_EQ(s.Plugins[0].Description, QString::fromUtf8("Cheat \xC3\xA9"));
    EXPECT_EQ(s.Plugins[1].Name, "hiscore");
    EXPECT_EQ(s.Plugins[2].Author, "");
    EXPECT_FALSE(s.Plugins[0].Checked);
    EXPECT_FALSE(s.Plugins[1].Checked) << "\"yes\" is passed over";
    EXPECT_TRUE(s.Plugins[2].Checked);
    ASSERT_EQ(s.Chains.size(), 2u);
    EXPECT_EQ(s.Chains[0].Title, "CRT Geom");
    EXPECT_EQ(s.Chains[1].Name, "Default");
    ASSERT_EQ(s.Languages.size(), 2u);
    EXPECT_EQ(s.Languages[0].Caption, "English");
    EXPECT_TRUE(s.Languages[0].Bold);
    EXPECT_EQ(s.LanguageSelected, 1) << "the language line selects its row";
    EXPECT_EQ(MameOptionValue(s, *FindMameOption("language")).value_or(""), "\"Chinese (Simplified)\"");
    EXPECT_EQ(s.BiosSets.size(), 1u) << "the main option file offers only [Use Default]";

    // The main option editor saves the ticks in plugin.ini; a custom one writes the "plugin" list.
    s.Plugins[1].Checked = true;
    ASSERT_TRUE(SavePluginIni(s));
    EXPECT_EQ(ReadFile(d + "/plugin.ini"), Lines({"#", "# PLUGINS OPTIONS", "#", "timer 1", "hiscore                   1",
                                                  "cheat 0"}))
        << "only the changed tick (and the value that was no number) gets a new line";
    EXPECT_FALSE(MameOptionValue(s, *FindMameOption("plugin")).has_value());
    s.Tag = 1;
    const QString names = "cheat,hiscore,timer";
    CheckPlugins(s, &names);
    EXPECT_EQ(MameOptionValue(s, *FindMameOption("plugin")).value_or(""), names);
    QFile(d + "/plugin.ini").setPermissions(QFileDevice::ReadOwner);
    s.Tag = 0;
    EXPECT_FALSE(SavePluginIni(s)) << "a read-only plugin.ini is not rewritten";
}

TEST(MameValueSources, SmallConversions)
{
    EXPECT_EQ(LanguageCaption("Chinese_Simplified"), "Chinese (Simplified)");
    EXPECT_EQ(LanguageCaption("French_Belgium_x"), "French (Belgium_x)");
    EXPECT_EQ(LanguageCaption("German"), "German");
    MameOptionsState s;
    FillProcessorList(s, 3);
    EXPECT_EQ(s.Items.value("NumberProcessors"), QStringList({"Auto", "1 CPU", "2 CPUs", "3 CPUs"}));
    EXPECT_EQ(FormatResolutionValue("auto", "60"), "0x0@60");
    EXPECT_EQ(FormatResolutionValue("Auto", "Auto"), "auto");
    EXPECT_TRUE(MameValuesDiffer("Auto", "auto", 0));
    EXPECT_FALSE(MameValuesDiffer("1.0", "1.00", 1));
    EXPECT_TRUE(MameValuesDiffer("abc", "1.00", 1));
}

TEST(MameValueSources, BiosSetsInNaturalOrder)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    WriteFile(GetBiosSetsIniFile(ArcadeSystemMame),
              "[Descriptions]\r\nneogeo=Neo-Geo MV-6F\r\n[neogeo]\r\ndefault_bios=euro\r\nbios10=BIOS 10\r\nbios2=BIOS 2\r\n"
              "euro=Europe MVS (Ver. 2)\r\nbios1=bios 1\r\n");
    MameOptionsState s;
    s.ArcadeSystem = ArcadeSystemMame;
    s.Tag = 1;
    s.Game.bios = "neogeo";
    FillBiosSets(s);
    QStringList captions;
    for (const MameBiosRow &row : s.BiosSets)
        captions << row.Description;
    EXPECT_EQ(captions, QStringList({"[Use Default]", "bios 1", "BIOS 2", "BIOS 10", "Europe MVS (Ver. 2)"}));
    EXPECT_TRUE(s.BiosSets.back().Bold);
}

// The plug-ins MAME wrote into plugin.ini stay byte for byte, libraries and plug-ins the editor
// does not list among them; only the changed tick is rewritten, and a listed plug-in the file
// lacks is added at its end.
TEST(MameOptionWriter, PluginIniKeepsEveryLineMameWrote)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    const QByteArray original = ReadFile(Fixture("createconfig_plugin.ini"));
    ASSERT_TRUE(original.startsWith("\xEF\xBB\xBF#\n")) << "Debian's MAME writes a byte-order mark and LF";
    ASSERT_TRUE(original.contains("\njson ") && original.contains("\nSLAXML ") && original.contains("\ncommonui "));
    WriteFile(d + "/plugin.ini", original);
    WriteFile(d + "/mame.ini", Lines({"pluginspath plugins", "plugins 1"}));
    for (const char *name : {"hiscore", "data", "newone"})
        WriteFile(d + "/plugins/" + name + "/plugin.json",
                  QByteArray("{\n \"plugin\": {\n  \"name\": \"") + name + "\",\n  \"description\": \"" + name
                      + "\",\n  \"type\": \"plugin\"\n }\n}\n");
    MameOptionsState s;
    s.MainOptionFile = d + "/mame.ini";
    s.ExePath = d + "/mame";
    FillMameValueSources(s);
    ReloadMameOptions(s);
    ASSERT_EQ(s.Plugins.size(), 3u);

    ASSERT_TRUE(SavePluginIni(s));
    EXPECT_EQ(ReadFile(d + "/plugin.ini"), original) << "no tick changed: a plug-in the file lacks adds no line";
    for (MamePluginRow &row : s.Plugins)
        if (row.Name == "hiscore")
            row.Checked = true;
    ASSERT_TRUE(SavePluginIni(s));
    QByteArray expected = original;
    expected.replace("\nhiscore                   0\n", "\nhiscore                   1\n");
    ASSERT_NE(expected, original);
    EXPECT_EQ(ReadFile(d + "/plugin.ini"), expected) << "only the changed tick is written";
    for (MamePluginRow &row : s.Plugins)
        if (row.Name == "newone")
            row.Checked = true;
    ASSERT_TRUE(SavePluginIni(s));
    EXPECT_EQ(ReadFile(d + "/plugin.ini"), expected + "newone                    1\n");
}

namespace {

// The option editor's state for the main file (or a game's custom file, for mslug) of the MAME
// at exe, with the user's folder under home, as the window fills it when it opens.
MameOptionsState OpenOptions(const QString &exe, const QString &home, const QString &mainFile, int system, int level,
                             const QString &custom)
{
    MameOptionsState s;
    s.MainOptionFile = mainFile;
    s.ExePath = exe;
    s.ArcadeSystem = system;
    s.Tag = level == CustomIniMain ? 0 : 1;
    s.Level = level;
    s.IniFolder = home + "/.mame/";
    s.Game.name = "mslug";
    s.CustomOptionFile = custom;
    FillMameValueSources(s);
    ReloadMameOptions(s);
    return s;
}

// Debian's MAME 0.251 as a new user meets it: its own option file in the system folder, which
// names the user's folder first on the inipath, and the options its "-showconfig" lists (a fake
// MAME prints the real output with the test's folders as the inipath).
struct DebianSetUp {
    QTemporaryDir dir;
    QByteArray oldHome = qgetenv("HOME");
    QString home, system, exe;
    explicit DebianSetUp(const QString &exeName = QStringLiteral("mame"))
    {
        home = dir.path() + "/home";
        system = dir.path() + "/etc/mame.ini";
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        WriteFile(system, ReadFile(Fixture("etc_mame.ini")));
        exe = dir.path() + "/bin/" + exeName;
        WriteFile(exe, QStringLiteral("#!/bin/sh\nsed 's|^inipath .*|inipath                   %1/.mame;%2/etc|' '%3'\n")
                           .arg(home, dir.path(), Fixture("showconfig.txt"))
                           .toUtf8());
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ForgetMameIniFolders();
    }
    ~DebianSetUp()
    {
        qputenv("HOME", oldHome);
        ForgetMameIniFolders();
    }
    MameOptionsState Open(const QString &mainFile, int level = CustomIniMain, const QString &custom = QString()) const
    {
        return OpenOptions(exe, home, mainFile, ArcadeSystemMame, level, custom);
    }
};

// The section heading nearest above a line ("CORE PERFORMANCE OPTIONS"), empty when none.
QByteArray HeadingAbove(const MameOptionFile &file, int line)
{
    for (int i = line - 1; i > 0; --i)
        if (QByteArrayView(file.Line(i)).trimmed() == "#" && file.Line(i - 1).startsWith("# "))
            return file.Line(i - 1).mid(2).trimmed();
    return {};
}

} // namespace

// Debian's option file holds 25 options: a change to any option this MAME knows is saved in the
// user's copy, the options the file lacks added under MAME's own section headings, every line of
// the file kept; an option this MAME does not know is shown as such and never saved.
TEST(MameOptionWriter, EveryPageSavesWhatTheUserChangesInDebiansFile)
{
    DebianSetUp debian;
    MameOptionsState s = debian.Open(debian.system);
    ASSERT_TRUE(s.Reported.has_value()) << "the options MAME lists";
    EXPECT_TRUE(s.Checked.value("Throttle")) << "MAME's value for an option the file lacks";
    EXPECT_EQ(s.Text.value("FolderShareEmulatedMachines"), "share");
    EXPECT_EQ(s.Unknown.value("FolderMemoryCards"), "memcard_directory") << "MAME 0.251 has no memory card folder";
    EXPECT_TRUE(s.Disabled.contains("FolderMemoryCards"));
    EXPECT_EQ(s.Unknown.value("HLSLEnable"), "hlsl_enable") << "no HLSL on the SDL build";
    EXPECT_FALSE(s.Unknown.contains("WaitVerticalSync"));

    struct Change {
        const char *page;
        std::function<void(MameOptionsState &)> set;
        const char *line;      // the option's line afterwards (as MAME's name and value)
        bool inFile;           // the file had the option: its line is changed where it stands
        std::function<bool(const MameOptionsState &)> shown;   // the editor shows it when opened again
    };
    const auto check = [](const char *c, bool v) {
        return std::pair{std::function<void(MameOptionsState &)>([=](MameOptionsState &st) { st.Checked.insert(c, v); }),
                         std::function<bool(const MameOptionsState &)>([=](const MameOptionsState &st) { return st.Checked.value(c) == v; })};
    };
    const auto text = [](const char *c, const char *v) {
        return std::pair{std::function<void(MameOptionsState &)>([=](MameOptionsState &st) { st.Text.insert(c, v); }),
                         std::function<bool(const MameOptionsState &)>([=](const MameOptionsState &st) { return st.Text.value(c) == v; })};
    };
    const auto gauge = [](const char *c, double v) {
        return std::pair{std::function<void(MameOptionsState &)>([=](MameOptionsState &st) { st.Position.insert(c, v); }),
                         std::function<bool(const MameOptionsState &)>([=](const MameOptionsState &st) { return st.Position.value(c) == v; })};
    };
    const auto item = [](const char *c, int v) {
        return std::pair{std::function<void(MameOptionsState &)>([=](MameOptionsState &st) { st.Index.insert(c, v); }),
                         std::function<bool(const MameOptionsState &)>([=](const MameOptionsState &st) { return st.Index.value(c) == v; })};
    };
    const auto row = [](const char *page, std::pair<std::function<void(MameOptionsState &)>, std::function<bool(const MameOptionsState &)>> p,
                        const char *line, bool inFile) { return Change{page, p.first, line, inFile, p.second}; };
    const std::vector<Change> changes = {
        row("Folders", text("FolderShareEmulatedMachines", "/srv/share"), "share_directory /srv/share", false),
        row("Folders", text("FolderLooseSoftware", "/srv/software"), "swpath /srv/software", false),
        row("Folders", text("FolderSaveStates", "$HOME/states"), "state_directory $HOME/states", true),
        row("Video", check("WaitVerticalSync", true), "waitvsync 1", false),
        row("Video", check("WindowMode", true), "window 1", true),
        row("Video", check("KeepAspectRatio", false), "keepaspect 0", false),
        row("Video", gauge("Brightness", 0.75), "brightness 0.75", false),
        row("Artwork", check("ArtworkCrop", true), "artwork_crop 1", false),
        row("Effects", text("BGFXScreenShaderChains", "crt-geom"), "bgfx_screen_chains crt-geom", false),
        row("Lua", check("EnableLUAPluginSupport", false), "plugins 0", false),
        row("Input", check("Mouse", false), "mouse 0", true),
        row("Input", gauge("JoystickDeadzone", 0.5), "joystick_deadzone 0.50", false),
        row("Sound", gauge("Volume", -10), "volume -10", false),
        row("Sound", item("SampleRate", 2), "samplerate 44100", false),
        row("Miscellaneous", check("Cheat", true), "cheat 1", false),
        row("Miscellaneous", check("SkipGameInfo", true), "skip_gameinfo 1", false),
        row("Performance", check("Throttle", false), "throttle 0", false),
        row("SDL", check("SDLCenterHorizontally", false), "centerh 0", false),
        row("SDL", check("SDKKeyboardMapping", true), "keymap 1", false),
    };
    for (const Change &c : changes)
        c.set(s);
    s.Text.insert("FolderMemoryCards", "/srv/cards");   // an option this MAME does not know
    ASSERT_EQ(WriteMameIni(s), MameSaveResult::Saved);
    const QString copy = debian.home + "/.mame/mame.ini";
    EXPECT_EQ(s.SavedOptionFile, copy);
    EXPECT_EQ(ReadFile(debian.system), ReadFile(Fixture("etc_mame.ini"))) << "the system file stays as it was";

    MameOptionFile original(Fixture("etc_mame.ini")), saved(copy);
    std::map<QByteArray, QByteArray> section;
    for (const MameReportedOption &o : *s.Reported)
        section[o.Name] = o.Section;
    for (const Change &c : changes) {
        SCOPED_TRACE(std::string(c.page) + ": " + c.line);
        const QByteArray name = QByteArray(c.line).split(' ')[0];
        const QByteArray expected = FormatMameIniLine(name, QByteArray(c.line).mid(name.size() + 1));
        const int at = saved.FindOption(name);
        ASSERT_GE(at, 0);
        EXPECT_EQ(saved.Line(at), expected);
        EXPECT_EQ(saved.FindOption(name, at + 1), -1) << "once";
        if (c.inFile) {
            EXPECT_EQ(at, original.FindOption(name)) << "changed where it stands";
        } else {
            EXPECT_EQ(HeadingAbove(saved, at), section[name]) << "added under MAME's heading of its section";
        }
    }
    // Every line of Debian's file is there, in its order, as it was but the changed ones.
    int next = 0;
    for (int i = 0; i < original.LineCount(); ++i) {
        while (next < saved.LineCount() && MameIniLineName(saved.Line(next)) != MameIniLineName(original.Line(i)))
            ++next;
        ASSERT_LT(next, saved.LineCount()) << original.Line(i).constData();
        const bool changed = std::any_of(changes.begin(), changes.end(), [&](const Change &c) {
            return c.inFile && MameIniLineName(original.Line(i)) == QByteArray(c.line).split(' ')[0];
        });
        if (!changed) {
            EXPECT_EQ(saved.Line(next), original.Line(i));
        }
        ++next;
    }
    EXPECT_EQ(saved.Value("memcard_directory").value_or(""), "$HOME/.mame/memcard") << "never written";

    // Opened again, the editor shows every change.
    const MameOptionsState again = debian.Open(copy);
    for (const Change &c : changes)
        EXPECT_TRUE(c.shown(again)) << c.page << ": " << c.line;

    // Nothing changed: nothing written, not even the options MAME lists and the file lacks.
    const QByteArray before = ReadFile(copy);
    MameOptionsState unchanged = debian.Open(copy);
    ASSERT_EQ(WriteMameIni(unchanged), MameSaveResult::Saved);
    EXPECT_EQ(ReadFile(copy), before);
}

// A custom file holds exactly the options set apart from what the main level gives, the ones the
// main option file lacks included, in the order of MAME's own files.
TEST(MameOptionWriter, CustomFilesOfDebiansMameHoldEveryChange)
{
    DebianSetUp debian;
    const QString custom = debian.home + "/.mame/mslug.ini";
    MameOptionsState s = debian.Open(debian.system, CustomIniGame, custom);
    ASSERT_EQ(WriteMameIni(s), MameSaveResult::Removed) << "nothing set apart: no file";
    EXPECT_FALSE(QFileInfo::exists(custom));
    s.Checked.insert("WindowMode", true);
    s.Checked.insert("WaitVerticalSync", true);
    s.Checked.insert("Cheat", true);
    ASSERT_EQ(WriteMameIni(s), MameSaveResult::Saved);
    EXPECT_EQ(ReadFile(custom), Lines({"cheat                     1", "window                    1", "waitvsync                 1"}));
    MameOptionsState again = debian.Open(debian.system, CustomIniGame, custom);
    EXPECT_TRUE(again.Checked.value("WaitVerticalSync"));
    EXPECT_TRUE(again.Checked.value("WindowMode"));

    // A folder of another user's (root may write it): not the user's file, left as it was.
    if (geteuid() == 0) {
        const QByteArray before = ReadFile(custom);
        ASSERT_EQ(chown(QFile::encodeName(debian.home + "/.mame").constData(), 4242, 4242), 0);
        ASSERT_EQ(chown(QFile::encodeName(custom).constData(), 4242, 4242), 0);
        again.Checked.insert("Cheat", false);
        EXPECT_EQ(WriteMameIni(again), MameSaveResult::NotUsersOwn);
        EXPECT_EQ(ReadFile(custom), before);
        EXPECT_FALSE(MameSaveErrorText(MameSaveResult::NotUsersOwn).isEmpty());
    }
}

// A MAME started through the user's launcher script is asked through it, like MAME itself: the
// options it lists are known, and a change to one the file lacks is added under its heading.
TEST(MameOptionWriter, LauncherScriptIsAskedWhichOptionsMameKnows)
{
    DebianSetUp debian("mame.sh");
    MameOptionsState s = debian.Open(debian.system);
    ASSERT_TRUE(s.Reported.has_value()) << "asked through the script";
    EXPECT_TRUE(s.Disabled.contains("FolderMemoryCards")) << "an option this MAME does not know";
    s.Checked.insert("WaitVerticalSync", true);
    ASSERT_EQ(WriteMameIni(s), MameSaveResult::Saved);
    const MameOptionFile saved(debian.home + "/.mame/mame.ini");
    const int at = saved.FindOption("waitvsync");
    ASSERT_GE(at, 0);
    EXPECT_EQ(HeadingAbove(saved, at), "OSD VIDEO OPTIONS");
    EXPECT_TRUE(s.AddedUnasked.isEmpty());
}

namespace {

// A MAME that cannot be asked which options it knows: one that answers nothing, or a file without
// its run bit; MAME's Linux folders are the test's home and system folders.
struct UnaskedMame {
    QTemporaryDir dir;
    QByteArray oldHome = qgetenv("HOME");
    QString home, system, exe;
    explicit UnaskedMame(bool runBit)
    {
        home = dir.path() + "/home";
        system = dir.path() + "/etc/mame.ini";
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        WriteFile(system, ReadFile(Fixture("etc_mame.ini")));
        exe = dir.path() + "/bin/mame";
        WriteFile(exe, "#!/bin/sh\nexit 0\n");
        if (runBit)
            QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        SetLinuxMameConfigFolders({home + "/.mame/", dir.path() + "/etc/"});
    }
    ~UnaskedMame()
    {
        qputenv("HOME", oldHome);
        SetLinuxMameConfigFolders({});
    }
    MameOptionsState Open(const QString &mainFile, int system = ArcadeSystemMame, int level = CustomIniMain,
                          const QString &custom = QString()) const
    {
        return OpenOptions(exe, home, mainFile, system, level, custom);
    }
};

} // namespace

// A MAME that answers only after the wait is told as one that has not answered yet, not as one
// that gave no answer: it is still heard, and counts from the next save on. Its answer that came
// while the window was open named the folders the save went to: the user is told only of options
// added that it was not asked about.
TEST(MameOptionWriter, ASlowMameIsToldAsOneThatHasNotAnsweredYet)
{
    const struct {
        const char *what;
        bool answersBeforeTheSave;
        const char *control;   // the option changed
        const char *note;      // "" none
    } rows[] = {
        {"still unanswered, an option the file lacks", false, "WaitVerticalSync",
         "could not be asked which options it knows (it has not answered -showconfig yet)"},
        {"still unanswered, an option the file has", false, "WindowMode",
         "could not be asked where it reads its option files (it has not answered -showconfig yet)"},
        {"answered meanwhile, an option the file lacks", true, "WaitVerticalSync",
         "could not be asked which options it knows (it answered -showconfig only after this window had opened)"},
        {"answered meanwhile, an option the file has", true, "WindowMode", ""},
    };
    SetEmulatorAskTimeLimit(500);
    SetEmulatorLateAnswerLimit(20000);
    const auto usualLimits = qScopeGuard([] {
        ForgetMameIniFolders();
        SetEmulatorAskTimeLimit(0);
        SetEmulatorLateAnswerLimit(0);
    });
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        UnaskedMame mame(true);
        // It answers once the file "hold" is gone.
        const QString hold = mame.dir.path() + "/hold";
        WriteFile(hold, "");
        WriteExecutable(mame.exe, "#!/bin/sh\nwhile [ -e '" + hold.toUtf8() + "' ]; do sleep 0.05; done\nprintf 'inipath   %s\\n' '"
                                      + mame.home.toUtf8() + "/.mame;" + mame.dir.path().toUtf8() + "/etc'\n");
        ForgetMameIniFolders();
        MameOptionsState s = mame.Open(mame.system);
        ASSERT_FALSE(s.Reported.has_value());
        EXPECT_TRUE(s.ReportLate);
        const auto answered = [&mame, &hold] {
            QFile::remove(hold);
            for (int waited = 0; waited < 10000 && EmulatorAnswerIsLate(mame.exe); waited += 10)
                QThread::msleep(10);
        };
        if (r.answersBeforeTheSave)
            answered();
        s.Checked.insert(r.control, true);
        ASSERT_EQ(WriteMameIni(s), MameSaveResult::Saved);
        EXPECT_EQ(s.SavedOptionFile, mame.home + "/.mame/mame.ini");
        const QString note = MameUnaskedSaveText(s, s.SavedOptionFile);
        EXPECT_EQ(note.isEmpty(), !*r.note) << note.toStdString();
        EXPECT_TRUE(note.contains(r.note)) << note.toStdString();
        answered();   // nothing of it runs on into the next test
    }
}

// Where MAME gives no answer, every change the user makes is saved: an option the file lacks is
// added under the heading MAME keeps it in, the user is told that MAME could not be asked, and no
// option the user left alone is added. Custom files hold such options too.
TEST(MameOptionWriter, MameThatCannotBeAskedLosesNoChange)
{
    for (const bool runBit : {true, false}) {
        SCOPED_TRACE(runBit ? "a MAME that answers nothing" : "a MAME without its run bit");
        UnaskedMame mame(runBit);
        MameOptionsState s = mame.Open(mame.system);
        ASSERT_FALSE(s.Reported.has_value());
        EXPECT_TRUE(s.IsEnabled("WaitVerticalSync"));
        s.Checked.insert("WaitVerticalSync", true);   // not in the file
        s.Position.insert("Brightness", 0.75);         // not in the file
        s.Checked.insert("WindowMode", true);          // in the file
        ASSERT_EQ(WriteMameIni(s), MameSaveResult::Saved);
        const QString copy = mame.home + "/.mame/mame.ini";
        EXPECT_EQ(s.SavedOptionFile, copy);
        EXPECT_EQ(ReadFile(mame.system), ReadFile(Fixture("etc_mame.ini")));
        const MameOptionFile original(Fixture("etc_mame.ini")), saved(copy);
        for (const auto &[name, value, heading] : {std::tuple{"waitvsync", "1", "OSD VIDEO OPTIONS"},
                                                   std::tuple{"brightness", "0.75", "CORE SCREEN OPTIONS"}}) {
            const int at = saved.FindOption(name);
            ASSERT_GE(at, 0) << name;
            EXPECT_EQ(saved.Line(at), FormatMameIniLine(name, value));
            EXPECT_EQ(HeadingAbove(saved, at), heading) << name;
        }
        EXPECT_EQ(saved.Line(saved.FindOption("window")), FormatMameIniLine("window", "1"));
        EXPECT_EQ(saved.LineCount(), original.LineCount() + 10) << "two options, each after a blank under its heading as MAME heads it";
        EXPECT_EQ(s.AddedUnasked, QStringList({"brightness", "waitvsync"}));
        const QString note = MameUnaskedSaveText(s, copy);
        EXPECT_TRUE(note.contains("could not be asked which options it knows (it gave no answer to -showconfig)"))
            << note.toStdString();
        EXPECT_TRUE(note.contains("brightness, waitvsync") && note.contains(copy)) << note.toStdString();

        const MameOptionsState again = mame.Open(copy);
        EXPECT_TRUE(again.Checked.value("WaitVerticalSync"));
        EXPECT_DOUBLE_EQ(again.Position.value("Brightness"), 0.75);
        MameOptionsState unchanged = mame.Open(copy);
        const QByteArray before = ReadFile(copy);
        ASSERT_EQ(WriteMameIni(unchanged), MameSaveResult::Saved);
        EXPECT_EQ(ReadFile(copy), before) << "nothing changed, nothing added";
        EXPECT_TRUE(unchanged.AddedUnasked.isEmpty());

        const QString custom = mame.home + "/.mame/mslug.ini";
        MameOptionsState game = mame.Open(copy, ArcadeSystemMame, CustomIniGame, custom);
        game.Checked.insert("Cheat", true);   // the main file lacks it
        ASSERT_EQ(WriteMameIni(game), MameSaveResult::Saved);
        EXPECT_EQ(ReadFile(custom), Lines({"cheat                     1"}));
        EXPECT_EQ(game.AddedUnasked, QStringList{"cheat"});
    }
}

// HBMAME that gives no answer reads the hbmame.ini beside it first: when that file is the user's
// own it is the one changed (a copy in the home would never be read); when it may not be, the
// refusal names the file and the real reason.
TEST(MameOptionWriter, UsersOwnFileBesideAMameThatGivesNoAnswer)
{
    struct Row {
        const char *what;
        const char *prepare;   // "" the user's writable file, "readonly", "system" (a folder under /dev, not the user's)
        MameSaveResult result;
    };
    const Row rows[] = {
        {"the user's own writable file", "", MameSaveResult::Saved},
        {"the user's own read-only file", "readonly", MameSaveResult::ReadOnly},
        {"a file in a system folder", "system", MameSaveResult::NotUsersOwn},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        UnaskedMame mame(true);
        QTemporaryDir shm(QStringLiteral("/dev/shm/zv-test-XXXXXX"));
        const QString folder = QByteArrayView(r.prepare) == "system" ? shm.path() : mame.dir.path() + "/bin";
        const QString exe = folder + "/hbmame";
        WriteFile(exe, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString beside = folder + "/hbmame.ini";
        const QByteArray original = Lines({"# CORE CONFIGURATION OPTIONS", "readconfig 1", "window 0"});
        WriteFile(beside, original);
        if (QByteArrayView(r.prepare) == "readonly")
            QFile::setPermissions(beside, QFileDevice::ReadOwner);
        MameOptionsState s;
        s.MainOptionFile = beside;
        s.ExePath = exe;
        s.ArcadeSystem = ArcadeSystemHbmame;
        FillMameValueSources(s);
        ReloadMameOptions(s);
        s.Checked.insert("WaitVerticalSync", true);
        EXPECT_EQ(WriteMameIni(s), r.result);
        EXPECT_EQ(s.SavedOptionFile, beside) << "the file the change is for";
        if (r.result == MameSaveResult::Saved) {
            EXPECT_EQ(MameOptionFile(beside).Value("waitvsync"), "1");
        } else {
            EXPECT_EQ(ReadFile(beside), original);
        }
        EXPECT_FALSE(QFileInfo::exists(mame.home + "/.mame")) << "no copy MAME would never read";
    }
}

// The basic mode editor decides by the same routine as the full one: a custom file that is not the
// user's own (here reached by a link into a system folder) is neither written nor removed.
TEST(SimpleMameIni, CustomFilesAreWrittenOnlyWhenTheUsersOwn)
{
    QTemporaryDir dir;
    QTemporaryDir shm(QStringLiteral("/dev/shm/zv-test-XXXXXX"));
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, Lines({"rompath roms", "window 0", "volume 0"}));
    ASSERT_TRUE(QFile::link(shm.path(), dir.path() + "/ini"));
    const QString custom = dir.path() + "/ini/pacman.ini";
    const QByteArray theirs = Lines({"window 1"});
    WriteFile(shm.path() + "/pacman.ini", theirs);
    MameOptionsState s;
    s.MainOptionFile = main;
    s.Tag = 1;
    s.Level = CustomIniGame;
    s.Build = 110;
    s.IniFolder = dir.path() + "/ini/";
    s.Game.name = "pacman";
    s.CustomOptionFile = custom;
    ResetSimpleState(s);
    const SimpleMameOptions options = DetectSimpleIniOptions(main);
    ReadSimpleMameIni(s, main, true, options);
    ReadSimpleCustomIniChain(s, options);
    ASSERT_TRUE(s.Checked.value("WindowMode"));
    s.Position.insert("Volume", -5);
    EXPECT_EQ(WriteSimpleMameIni(s, options), MameSaveResult::NotUsersOwn);
    EXPECT_EQ(ReadFile(shm.path() + "/pacman.ini"), theirs);
    EXPECT_TRUE(MameSaveErrorMessage(s, MameSaveResult::NotUsersOwn, true).endsWith("Nothing was saved.\r\n" + custom))
        << "the box names the file";
    s.Checked.insert("WindowMode", false);
    s.Position.insert("Volume", 0);
    EXPECT_EQ(WriteSimpleMameIni(s, options), MameSaveResult::NotUsersOwn) << "nothing differs: the file would go";
    EXPECT_EQ(ReadFile(shm.path() + "/pacman.ini"), theirs);

    // The user's own file is written and, once nothing differs, removed.
    QFile::remove(dir.path() + "/ini");
    QDir().mkpath(dir.path() + "/ini");
    s.Position.insert("Volume", -5);
    ASSERT_EQ(WriteSimpleMameIni(s, options), MameSaveResult::Saved);
    EXPECT_EQ(ReadFile(custom), Lines({"volume                    -5"}));
    s.Position.insert("Volume", 0);
    EXPECT_EQ(WriteSimpleMameIni(s, options), MameSaveResult::Removed);
    EXPECT_FALSE(QFileInfo::exists(custom));
}

// A link put in place between the ownership check and the write (another user makes the user's
// folder a link into the system's) redirects nothing: the save is refused and the system folder
// stays as it was.
TEST(MameOptionWriter, ALinkMadeWhileSavingRedirectsNothing)
{
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "a game's file" : "the main option file");
        DebianSetUp debian;
        const QString etc = debian.dir.path() + "/etc";
        MameOptionsState s = custom ? debian.Open(debian.system, CustomIniGame, debian.home + "/.mame/mslug.ini")
                                    : debian.Open(debian.system);
        s.Checked.insert("WaitVerticalSync", true);
        const QStringList before = QDir(etc).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        int checks = 0;
        const FileWriteCheckedForTests hook([&](const QString &) {
            if (checks++ == 0 && !QFileInfo(debian.home + "/.mame").isSymLink()) {
                QDir(debian.home + "/.mame").removeRecursively();
                ASSERT_TRUE(QFile::link(etc, debian.home + "/.mame"));
            }
        });
        EXPECT_EQ(WriteMameIni(s), MameSaveResult::NotUsersOwn);
        EXPECT_GE(checks, 1);
        EXPECT_EQ(ReadFile(debian.system), ReadFile(Fixture("etc_mame.ini")));
        EXPECT_EQ(QDir(etc).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
}

// The basic editor (old builds) on Debian's short mame.ini, which has no "cheat" line: ticking
// "Cheats Enabled" saves it as the full editor saves an option the file lacks, under the section
// this MAME lists it in (or, where it could not be asked, the one MAME keeps it in, and the user
// is told); an option this MAME does not list is greyed and never saved. Nothing the user left
// alone is added, and a game's file takes the option too.
TEST(SimpleMameIni, AChangedOptionTheFileLacksIsSaved)
{
    // "-showconfig" of an old build, in part.
    const QByteArray oldBuild = "#\n# CORE SEARCH PATH OPTIONS\n#\ninipath                   .;ini\n"
                                "#\n# CORE MISC OPTIONS\n#\nbios                      \ncheat                     0\n"
                                "skip_gameinfo             0\n";
    const QByteArray withoutCheat = "#\n# CORE SEARCH PATH OPTIONS\n#\ninipath                   .;ini\n"
                                    "#\n# CORE MISC OPTIONS\n#\nskip_gameinfo             0\n";
    struct Row {
        const char *what;
        const QByteArray *showConfig;   // nullptr: MAME could not be asked
        int tag;
        const char *heading;            // the section of the added line ("" not saved, or a game's file)
        bool saved;
    };
    const Row rows[] = {
        {"MAME lists it: under its own section", &oldBuild, 0, "CORE MISC OPTIONS", true},
        {"MAME could not be asked: under the section MAME keeps it in", nullptr, 0, "CORE MISC OPTIONS", true},
        {"MAME does not list it: greyed, never saved", &withoutCheat, 0, "", false},
        {"a game's file", &oldBuild, 1, "", true},
        {"a game's file, MAME could not be asked", nullptr, 1, "", true},
    };
    const QByteArray debian = ReadFile(Fixture("etc_mame.ini"));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString main = dir.path() + "/mame.ini";
        WriteFile(main, debian);
        MameOptionsState s;
        ResetSimpleState(s);
        s.MainOptionFile = main;
        s.ExePath = dir.path() + "/mame";
        s.Build = 124;
        if (r.showConfig)
            s.Reported = ParseShowConfigOptions(*r.showConfig);
        if (r.tag == 1) {
            s.Tag = 1;
            s.Level = CustomIniGame;
            s.IniFolder = dir.path() + "/ini/";
            s.Game.name = "pacman";
            s.CustomOptionFile = dir.path() + "/ini/pacman.ini";
        }
        DetectSimpleUnknownOptions(s);
        EXPECT_EQ(s.Unknown.contains("Cheat"), !r.saved);
        EXPECT_FALSE(s.Unknown.contains("RefreshRate")) << "the Hz box also gives the resolution's rate";
        const SimpleMameOptions options = DetectSimpleIniOptions(main);
        ReadSimpleMameIni(s, main, true, options);
        ReadSimpleCustomIniChain(s, options);

        // Ok with nothing changed adds nothing.
        EXPECT_EQ(WriteSimpleMameIni(s, options), r.tag == 0 ? MameSaveResult::Saved : MameSaveResult::Removed);
        EXPECT_EQ(ReadFile(main), debian);
        EXPECT_TRUE(s.AddedUnasked.isEmpty());

        s.Checked.insert("Cheat", true);
        const MameSaveResult result = WriteSimpleMameIni(s, options);
        if (r.tag == 1) {
            ASSERT_EQ(result, MameSaveResult::Saved);
            EXPECT_EQ(ReadFile(s.CustomOptionFile), Lines({"cheat                     1"}));
            EXPECT_EQ(ReadFile(main), debian);
        } else if (!r.saved) {
            EXPECT_EQ(result, MameSaveResult::Saved);
            EXPECT_EQ(ReadFile(main), debian) << "an option this MAME does not know";
        } else {
            ASSERT_EQ(result, MameSaveResult::Saved);
            const MameOptionFile saved(main);
            const int at = saved.FindOption("cheat");
            ASSERT_GE(at, 0);
            EXPECT_EQ(saved.Line(at), FormatSimpleIniLine("cheat", "1", 124));
            EXPECT_EQ(HeadingAbove(saved, at), r.heading);
            EXPECT_TRUE(ReadFile(main).startsWith(debian)) << "every other line as it was";
        }
        EXPECT_EQ(s.AddedUnasked, r.saved && !r.showConfig ? QStringList{"cheat"} : QStringList());
        const QString note = MameUnaskedSaveText(s, r.tag == 0 ? s.SavedOptionFile : s.CustomOptionFile);
        EXPECT_EQ(note.isEmpty(), r.showConfig != nullptr) << note.toStdString();
    }
}
