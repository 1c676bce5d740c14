/*
 * Checks how key=value settings become the switches on a Supermodel command line, and which
 * process opens the emulator's input set-up. The first test goes the whole way from ini files in a
 * temporary folder, while the table and the resolution test fill a settings object by hand and
 * call the builder directly. A made-up display stands in for the machine's real monitor, so
 * expected sizes hold wherever the tests run. Expected lists are compared whole, so the order of
 * the switches matters as much as their text.
 */
#include "arcade/SupermodelOptions.h"
#include "arcade/SupermodelEditorState.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The lambda keeps the bare pointer, so the list passed in must outlive the returned display. With
// null, reports of an invalid resolution are dropped.
SupermodelDisplay ReadDisplay(QStringList *reported = nullptr)
{
    SupermodelDisplay d;
    d.displayModes = {QStringLiteral("800x600"), QStringLiteral("1280x1024"), QStringLiteral("1920x1080")};
    d.screenSize = QSize(1920, 1080);
    d.reportInvalidResolution = [reported](const QString &r) {
        if (reported)
            *reported << r;
    };
    return d;
}

} // namespace

TEST(SupermodelOptions, MergeDefaultsWithPerGameFile)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // No files: no switch at all.
    EXPECT_TRUE(SupermodelLaunchOptions(folder, "supermodel.ini", "scud", ReadDisplay()).isEmpty());

    WriteFile(folder + "supermodel.ini", "[Video]\r\nFullScreen=0\r\nResolution=auto\r\n");
    WriteFile(folder + "scud.ini", "[Video]\r\nFullScreen=1\r\n");
    SupermodelSettings s;
    // With false, the two keys in the file still yield 30 entries, because the absent ones are
    // filled with their launch defaults. With true, as for the game's file below, only the keys
    // present are taken.
    ReadSupermodelIni(folder + "supermodel.ini", false, s);
    EXPECT_EQ(s.Count(), 30) << "the defaults file contributes every key";
    EXPECT_EQ(s.Value("PowerPCFrequency"), "2") << "a missing key takes its launch default";
    EXPECT_EQ(s.Value("MultiTexture"), "1");
    // Reading into the same object replaces values in place: the count stays 30 and no second
    // FullScreen entry appears.
    ReadSupermodelIni(folder + "scud.ini", true, s);
    EXPECT_EQ(s.Count(), 30);
    EXPECT_EQ(s.Value("FullScreen"), "1") << "the game's file overrides the keys it holds";

    // Full screen for that game only; the launch default frequency (index 2) gives 25 MHz.
    EXPECT_EQ(SupermodelLaunchOptions(folder, "supermodel.ini", "scud", ReadDisplay()),
              (QStringList{"-res=1920,1080", "-fullscreen", "-ppc-frequency=25", "-new3d", "-quad-rendering"}));
    // There is no other.ini, so the defaults apply alone: windowed with an automatic size, which
    // needs neither -res nor -fullscreen.
    EXPECT_EQ(SupermodelLaunchOptions(folder, "supermodel.ini", "other", ReadDisplay()),
              (QStringList{"-ppc-frequency=25", "-new3d", "-quad-rendering"}));

    // Without the defaults file only the game's keys are there.
    SupermodelSettings only;
    // A fresh object is needed here, since s already holds the defaults.
    ReadSupermodelIni(folder + "scud.ini", true, only);
    EXPECT_EQ(only.Lines(), QStringList{"FullScreen=1"});
}

TEST(SupermodelOptions, SwitchTable)
{
    QTemporaryDir dir;
    // The shader file must really exist, because a path to a missing file produces no switch, as
    // the FragmentShader entry in the last row shows.
    const QString shader = dir.filePath("crt.glsl");
    WriteFile(shader, "void main(){}");
    struct Case {
        const char *what;
        QStringList lines;   // key=value over an empty list
        QStringList expected;
    };
    // Expected switches follow the builder's order, not that of the lines: the first row sets
    // FullScreen before Resolution, yet -res comes first. A custom frequency outside its range
    // falls back to the index, so 0 with index 1 gives 20, and 1001 with index 5 gives nothing.
    // Values equal to the emulator's own default are left out, as with MusicVolume=100.
    const Case cases[] = {
        {"example line", {"FullScreen=1", "Resolution=1280x1024", "PowerPCFrequency=7", "DisableVSync=1"},
         {"-res=1280,1024", "-fullscreen", "-ppc-frequency=66", "-no-vsync"}},
        {"frequency 5 gives nothing", {"PowerPCFrequency=5"}, {}},
        {"frequency 12 counts as 5", {"PowerPCFrequency=12"}, {}},
        {"frequency 0 is 16 MHz", {"PowerPCFrequency=0"}, {"-ppc-frequency=16"}},
        {"custom 0 ignored", {"PowerPCFrequency=1", "PowerPCFrequencyEnableCustom=1", "PowerPCFrequencyCustom=0"}, {"-ppc-frequency=20"}},
        {"custom 1001 ignored", {"PowerPCFrequency=5", "PowerPCFrequencyEnableCustom=1", "PowerPCFrequencyCustom=1001"}, {}},
        {"custom used", {"PowerPCFrequency=5", "PowerPCFrequencyEnableCustom=1", "PowerPCFrequencyCustom=120"}, {"-ppc-frequency=120"}},
        {"auto windowed", {"Resolution=auto", "FullScreen=0"}, {}},
        {"windowed size", {"Resolution=640X480", "FullScreen=0"}, {"-res=640,480"}},
        {"auto full screen", {"Resolution=Auto", "FullScreen=1"}, {"-res=1920,1080", "-fullscreen"}},
        {"input DInput", {"InputSystem=DInput"}, {}},
        {"input sdl", {"InputSystem=sdl"}, {"-input-system=sdl"}},
        {"crosshairs 3", {"Crosshairs=3"}, {"-crosshairs=3"}},
        {"legacy engine", {"New3DEngine=0", "MultiThreaded=0", "GPUMultiThreaded=0"}, {"-no-threads", "-no-gpu-thread", "-legacy3d"}},
        {"levels", {"SoundVolume=150", "MusicVolume=100", "Balance=-20"}, {"-sound-volume=150", "-balance=-20"}},
        {"flags", {"MultiTexture=0", "WideScreen=1", "Stretch=1", "DisableThrottle=1", "ShowFrameRate=1", "DisableSound=1", "DisableMusic=1", "FlipStereo=1", "ForceFeedback=1"},
         {"-wide-screen", "-stretch", "-no-multi-texture", "-no-throttle", "-show-fps", "-no-sound", "-no-dsb", "-flip-stereo", "-force-feedback"}},
        {"shader that exists is one argument", {"VertexShader=" + shader, "FragmentShader=/nowhere/x.glsl"}, {"-vert-shader=" + shader}},
    };
    for (const Case &c : cases) {
        SupermodelSettings s;
        // The key ends at the first '=' and the rest is the value, so a value may hold further '='
        // characters.
        for (const QString &line : c.lines)
            s.Append(line.section('=', 0, 0), line.section('=', 1));
        EXPECT_EQ(BuildSupermodelOptions(s, ReadDisplay()), c.expected) << c.what;
    }
}

TEST(SupermodelOptions, InvalidFullScreenResolutionIsReportedAndReplaced)
{
    SupermodelSettings s;
    s.Append("FullScreen", "1");
    // This size is not among the display modes of ReadDisplay, which matters in full screen. The
    // windowed 640X480 row above is not listed there either and is still passed on.
    s.Append("Resolution", "1234x567");
    QStringList reported;
    EXPECT_EQ(BuildSupermodelOptions(s, ReadDisplay(&reported)), (QStringList{"-res=1920,1080", "-fullscreen"}));
    EXPECT_EQ(reported, QStringList{"1234x567"});
}

TEST(SupermodelOptions, InputConfigurationRunsInTheEmulatorsFolder)
{
    // Supermodel writes the inputs to "Config/Supermodel.ini" below the folder it runs in; its
    // games read them from the emulator's folder.
    const ProcessCommand dinput = SupermodelInputConfigCommand("/emu/supermodel/supermodel", 0);
    EXPECT_EQ(dinput.Program, "/emu/supermodel/supermodel");
    // The working folder keeps its trailing slash.
    EXPECT_EQ(dinput.WorkingFolder, "/emu/supermodel/");
    EXPECT_EQ(dinput.Arguments, (QStringList{"-config-inputs", "-input-system=dinput"}));
    // The last argument alone depends on the input index here: 0 chose dinput above, 3 chooses
    // sdl.
    EXPECT_EQ(SupermodelInputConfigCommand("/emu/supermodel/supermodel", 3).Arguments.last(), "-input-system=sdl");
    // An empty Program means there is nothing to run, both for this index and for an empty
    // emulator path.
    EXPECT_TRUE(SupermodelInputConfigCommand("/emu/supermodel/supermodel", 2).Program.isEmpty()) << "raw input has no set-up";
    EXPECT_TRUE(SupermodelInputConfigCommand(QString(), 0).Program.isEmpty());
}
