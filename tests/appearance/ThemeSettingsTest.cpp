/*
 * Checks how the night and light colour sets travel between memory and their INI files: the
 * default text, loading, saving and the paths around them. The round trip helper takes a set's
 * load, save and text functions as arguments, so one body serves both kinds of file. Tests that
 * need files write real ones in a QTemporaryDir, which is removed when the test ends.
 * UltraHD4KMode and ProgramFolder are globals shared with the rest of the process, so a test that
 * sets one saves the old value first and puts it back.
 */
#include "core/Globals.h"
#include "core/IniFile.h"
#include "appearance/ThemeSettings.h"
#include "common/TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Changes every value of a saved file to another valid one: numbers step by one (switches flip),
// texts get a suffix. Loading it and saving again must give the same text if every key is read.
QByteArray ChangeEveryValue(const QByteArray &text)
{
    QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    for (QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Section headers and blank lines have no '=' and must stay as they are, or the keys would
        // end up under sections the loader does not look in.
        if (eq < 0)
            continue;
        const QString value = line.mid(eq + 1);
        bool isNumber = false;
        const qint64 n = value.toLongLong(&isNumber);
        // Stepping down keeps a number that sits at its upper limit in range, so clamping in the
        // loader does not alter it: 190 becomes 189. Only 0 goes up, to 1. An empty value is not a
        // number and becomes "X".
        const QString changed = !isNumber ? value + QStringLiteral("X")
                                : n == 0  ? QStringLiteral("1")
                                : n == 1  ? QStringLiteral("0")
                                          : QString::number(n - 1);
        line = line.left(eq + 1) + changed;
    }
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// A key the loader skips keeps its default in the set, so saving writes that default where the
// file had the changed value, and the byte comparison at the end fails. The ASSERT leaves only
// this function, so a failed load of the night set does not stop the caller from checking the
// light one.
template <class Set, class Load, class Save, class Text>
void CheckEveryKeyRoundTrips(const char *what, Load load, Save save, Text text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("colours.ini");
    const QByteArray changed = ChangeEveryValue(text(Set()));
    WriteFile(path, changed);
    Set set;
    ASSERT_TRUE(load(set, path)) << what;
    EXPECT_FALSE(set == Set()) << what;
    EXPECT_TRUE(save(set, path).Ok()) << what;
    EXPECT_EQ(ReadFile(path), changed) << what << ": a key is not read back as written";
}
}

TEST(ThemeSettings, FirstStartProfileHoldsTheBuiltInValuesInOrder)
{
    // The flag is off while the set is built and turned into text, because the FontSize of 9
    // expected below is the small-screen size; GetDefaultFontSize gives 16 with the flag on.
    const quint8 ultra = UltraHD4KMode;
    UltraHD4KMode = 0;
    const QByteArray text = NightModeProfileText(NightModeColors());
    UltraHD4KMode = ultra;
    IniFile ini;
    ini.LoadFromText(text);
    EXPECT_EQ(ini.ReadSections(),
              (QStringList{"ToolBar", "GamesListSelectionBar", "GamesListStatusBar", "GamesListSplitter",
                           "GamesListBackground", "GamesListHeader", "Images", "SearchGamesPanel", "Panels",
                           "Buttons", "MenuPopup", "GameDocuments"}));
    EXPECT_EQ(ini.ReadSection("ToolBar"),
              (QStringList{"GradientBar", "BackgroundTopColor", "BackgroundBottomColor", "OverlayIconFolder"}));
    struct Case {
        const char *section, *key, *value;
    };
    // Colours are saved as decimal numbers with blue in the highest of three bytes and red in the
    // lowest: 0x48 * 65536 + 0x3F * 256 + 0x36 = 4734774.
    const Case cases[] = {
        {"ToolBar", "BackgroundTopColor", "4734774"},   // 0x483F36
        {"ToolBar", "OverlayIconFolder", "Default"},
        {"GamesListBackground", "BackgroundImage", "resources\\images\\bkgrd_dark.png"},
        {"GamesListHeader", "FontSize", "9"},
        {"GamesListHeader", "FontName", "Segoe UI"},
        {"Images", "HintBox_Opacity", "190"},
        {"Images", "HintBox_Position", "8"},
        {"Buttons", "CheckBoxRadioButtonProfile", "Night Mode 1 Black"},
        {"GameDocuments", "FontName", "Calibri"},
        {"GameDocuments", "BorderColor", "1513239"},   // 0x171717
    };
    // The fallback "?" equals none of the expected values, so a missing key fails too.
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "?"), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(ini.ReadSections().size(), 12);
    // Each of the 12 sections adds two line ends that belong to no key, so 119 line ends leave 95
    // keys. Adding or removing a key changes this number.
    EXPECT_EQ(text.count("\r\n") - 12 * 2, 95) << "the night profile has 95 keys";
}

TEST(ThemeSettings, EveryKeyRoundTripsInBothFiles)
{
    CheckEveryKeyRoundTrips<NightModeColors>("night", LoadNightModeProfile, SaveNightModeProfile,
                                             NightModeProfileText);
    CheckEveryKeyRoundTrips<LightModeColors>("light", LoadLightModeColors, SaveLightModeColors,
                                             LightModeColorsText);
}

TEST(ThemeSettings, MissingAndDamagedValuesReadAsDefaults)
{
    QTemporaryDir dir;
    const QString night = dir.filePath("night.ini");
    // The result depends on the kind of damage. Text in place of a number, a negative font size
    // and an empty font name give the default, while 999, 0 and 5000 move to the nearest end of
    // their ranges: 255, 1 and 96.
    WriteFile(night, "[ToolBar]\r\nBackgroundTopColor=abc\r\nGradientBar=x\r\n"
                    "[Images]\r\nHintBox_Opacity=999\r\nHintBox_Position=0\r\n"
                    "[GamesListHeader]\r\nFontSize=-3\r\nFontType=255\r\nFontName=\r\n"
                    "[GameDocuments]\r\nFontSize=5000\r\nBackgroundColor=-16777211\r\nBorderColor=536870911\r\n");
    NightModeColors n;
    n.NightModeToolBarBkTopColor = 0x123456;   // not kept: the file is read over the whole set
    ASSERT_TRUE(LoadNightModeProfile(n, night));
    const NightModeColors d;
    EXPECT_EQ(n.NightModeToolBarBkTopColor, d.NightModeToolBarBkTopColor);
    EXPECT_EQ(n.NightModeToolBarGradientBar, d.NightModeToolBarGradientBar);
    EXPECT_EQ(n.NightModeHintBox_Opacity, 255) << "gauge values are clamped";
    EXPECT_EQ(n.NightModeHintBox_Position, 1);
    EXPECT_EQ(n.NightModeGamesListHeaderFont.size, d.NightModeGamesListHeaderFont.size);
    EXPECT_EQ(n.NightModeGamesListHeaderFont.style, 15);
    EXPECT_EQ(n.NightModeGamesListHeaderFont.name, "Segoe UI");
    EXPECT_EQ(n.NightModeGameDocsFont_Setting.size, 96);
    // Read as an unsigned 32-bit number, -16777211 is 0xFF000005, while 536870911 is 0x1FFFFFFF.
    EXPECT_EQ(n.NightModeGameDocumentsBackgroundColor, 0xFF000005u) << "a system colour is a colour";
    EXPECT_EQ(n.NightModeGameDocsBorderColor, d.NightModeGameDocsBorderColor) << "clNone is not";
    EXPECT_EQ(n.NightModeCheckBoxRadioButtonProfile, "Night Mode 1 Black");

    const QString light = dir.filePath("lightmode.ini");
    // The two style keys are alike but sit in different sections. The 99 falls back to style 6
    // instead of moving to the end of its range.
    WriteFile(light, "[GamesListSplitter]\r\nGamesListSplitterStyle=99\r\n[Images]\r\nSplitterStyle=17\r\n");
    LightModeColors l;
    ASSERT_TRUE(LoadLightModeColors(l, light));
    EXPECT_EQ(l.GamesListSplitterStyleSelector, 6) << "a style index out of range reads as the default";
    EXPECT_EQ(l.ImageSplitterStyleSelector, 17);
    // The file holds none of these four keys, so the values are the light set's defaults.
    EXPECT_EQ(l.GameDocsBorderColor, 0u);
    EXPECT_TRUE(l.GamesListSplitterShowGripIcon);
    EXPECT_EQ(l.HintBox_Position, 4);
    EXPECT_FALSE(l.GamesBackgroundImageEnable);

    // A failed load must leave the caller's set alone, so the colour put in by hand survives,
    // whereas the successful night load above replaced one.
    LightModeColors untouched;
    untouched.ToolBarBkTopColor = 0x010203;
    WriteFile(light, "");
    EXPECT_FALSE(LoadLightModeColors(untouched, light)) << "an empty file keeps the built-in values";
    EXPECT_FALSE(LoadNightModeProfile(n, dir.filePath("missing.ini")));
    EXPECT_EQ(untouched.ToolBarBkTopColor, 0x010203u);
}

TEST(ThemeSettings, SavingDropsForeignKeysKeepsReadOnlyFilesAndReportsFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nightmode/Mine.ini");
    QDir().mkpath(dir.filePath("nightmode"));
    WriteFile(path, "[Foreign]\r\nKey=1\r\n[ToolBar]\r\nOdd=2\r\n");
    ASSERT_TRUE(SaveNightModeProfile(NightModeColors(), path).Ok());
    EXPECT_EQ(ReadFile(path), NightModeProfileText(NightModeColors()));

    // One key is enough to differ from a full profile, so a write despite the read-only state
    // would show.
    const QByteArray before = "[ToolBar]\r\nGradientBar=0\r\n";
    WriteFile(path, before);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    if (IniFile::IsReadOnly(path)) {   // root ignores permission bits
        EXPECT_EQ(SaveNightModeProfile(NightModeColors(), path).outcome, ThemeSaveResult::ReadOnly);
        EXPECT_EQ(ReadFile(path), before);
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A plain file stands where the folder should be, so this save fails for root as well, without
    // relying on permission bits.
    WriteFile(dir.filePath("plainfile"), "x");
    const ThemeSaveResult failed = SaveLightModeColors(LightModeColors(), dir.filePath("plainfile/lightmode.ini"));
    EXPECT_EQ(failed.outcome, ThemeSaveResult::Failed);
    EXPECT_TRUE(failed.errorText.contains("lightmode.ini"));
}

TEST(ThemeSettings, PathsAndPictureNames)
{
    const QString saved = ProgramFolder;
    ProgramFolder = "/opt/zv/";
    EXPECT_EQ(GetNightModeProfileFile(""), "/opt/zv/nightmode/Default.ini");
    EXPECT_EQ(GetNightModeProfileFile("Blue"), "/opt/zv/nightmode/Blue.ini");
    // A profile name from the main INI never leads out of the profile folder.
    for (const char *crafted : {"../../etc/cron", "a/b", "..\\x", "..", "."})
        EXPECT_EQ(GetNightModeProfileFile(crafted), "/opt/zv/nightmode/Default.ini") << crafted;
    // Only the relative path gets the program folder and forward slashes; a path with a drive
    // letter counts as absolute and keeps its backslash.
    EXPECT_EQ(ResolveThemePicturePath("resources\\images\\bkgrd_dark.png"), "/opt/zv/resources/images/bkgrd_dark.png");
    EXPECT_EQ(ResolveThemePicturePath("/home/u/bg.png"), "/home/u/bg.png");
    EXPECT_EQ(ResolveThemePicturePath("C:\\bg.png"), "C:\\bg.png");
    ProgramFolder = saved;
}
