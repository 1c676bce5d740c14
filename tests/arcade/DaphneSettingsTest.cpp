/*
 * Checks how a settings file becomes the argument list for the Daphne emulator. A table pairs ini
 * text with the expected arguments, and each row overwrites the same file before the list is built
 * from it. The player type comes first and the options follow in a fixed order, whatever their
 * order in the file.
 */
#include "arcade/DaphneSettings.h"
#include "common/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DaphneSettings, CommandLineTable)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("daphne_zv.ini");
    // Without a file there is no "-nolog" either; it takes NoCreateLogFile=1.
    EXPECT_EQ(BuildDaphneCommandLine(file), QStringList{"vldp"}) << "no file";
    struct Case {
        const char *what;
        QByteArray ini;
        QStringList expected;
    };
    // The later rows set NoCreateLogFile=0 to keep "-nolog" out. Volume -1 adds nothing, but 0 is
    // passed on. With noldp, both the stop switch and volume 3 are dropped. IdleExit=1 without
    // seconds gives 30.
    const Case cases[] = {
        {"start values", "[General]\nLaserdiscType=vldp\nNoCreateLogFile=1\nSendUsageStatistics=1\n[Video]\nScrResolution=auto\n[Audio]\nVolumeVLDP=-1\n",
         {"vldp", "-nolog"}},
        {"log wanted", "[General]\nNoCreateLogFile=0\n", {"vldp"}},
        {"pioneer", "[General]\nLaserdiscType=pioneer\nStopLaserdiscOnQuit=1\nNoCreateLogFile=0\n[Video]\nBlankSkips=1\n",
         {"pioneer", "-stoponquit"}},
        {"noldp", "[General]\nLaserdiscType=noldp\nStopLaserdiscOnQuit=1\nNoCreateLogFile=0\n[Audio]\nVolumeVLDP=3\n", {"noldp"}},
        {"muted", "[General]\nNoCreateLogFile=0\n[Audio]\nVolumeVLDP=0\n[Video]\nBlankSearches=1\n",
         {"vldp", "-volume_vldp", "0", "-blank_searches"}},
        {"size", "[General]\nNoCreateLogFile=0\n[Video]\nScrResolution=800x600\n", {"vldp", "-x", "800", "-y", "600"}},
        {"bad size dropped", "[General]\nNoCreateLogFile=0\n[Video]\nScrResolution=1280\n", {"vldp"}},
        {"idle exit default", "[General]\nNoCreateLogFile=0\nIdleExit=1\n", {"vldp", "-idleexit", "30"}},
        {"everything else",
         "[General]\nNoCreateLogFile=0\nNoWarnings=1\nSendUsageStatistics=0\nEnableCheat=1\nSRAMContinuousUpdate=1\nFastBoot=1\n"
         "[Video]\nOpenGL=1\nFullScreen=1\nIgnoreAspectRatio=1\nFullScale=1\n[Audio]\nPreferSamples=1\nNoSound=1\n[Input]\nNoJoysticks=1\n",
         {"vldp", "-opengl", "-fullscreen", "-ignore_aspect_ratio", "-fullscale", "-prefer_samples", "-nosound", "-nojoystick",
          "-noissues", "-noserversend", "-cheat", "-sram_continuous_update", "-fastboot"}},
    };
    for (const Case &c : cases) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.ini);
        // Closing writes out the buffered bytes before the file is read by its path.
        f.close();
        EXPECT_EQ(BuildDaphneCommandLine(file), c.expected) << c.what;
    }
}
