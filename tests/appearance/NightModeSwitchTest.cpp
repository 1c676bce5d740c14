/*
 * Follows the switch between night and light: colours are composed from the theme settings and
 * handed to the main window, and the application and message palettes change with the mode. A
 * recording window logs what it is asked to do, so the tests can compare the order of calls as
 * well as the colours. The last test goes through the settings files in a temporary folder, where
 * the mode at the time of saving decides whether the night profile is written. NightModeEnabled
 * and the palette are global, so a guard restores them.
 */
#include "core/Globals.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/ThemeState.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A main window that records what the switch asked of it.
struct FakeMainWindow : MainWindowTheme {
    bool starting = false;
    QStringList calls;
    // Copies of the colours in call order, so an earlier switch can be compared with a later one.
    std::vector<MainWindowColors> applied;
    bool StartupInProgress() const override { return starting; }
    void BeginListsUpdate() override { calls << "begin"; }
    void EndListsUpdate() override { calls << "end"; }
    void ApplyMainWindowColors(const MainWindowColors &c, bool full) override
    {
        calls << (full ? "colours" : "colours-refresh");
        applied.push_back(c);
    }
    void ApplyThemeToFilterForms(bool refresh) override { calls << (refresh ? "filters-refresh" : "filters"); }
    void ReportMissingFiles(const QStringList &) override { calls << "missing"; }
    void ResetApplicationHints() override { calls << "hints"; }
    void FocusGamesList() override { calls << "focus"; }
};

struct NightPaletteGuard {
    quint8 was = NightModeEnabled;
    // The flag alone is not enough: the palette is application-wide, so it is applied again for
    // the restored mode.
    ~NightPaletteGuard() { NightModeEnabled = was; ApplyApplicationPalette(was); }
};

ThemeSettings DistinctSettings()
{
    // Night and light get different values for the same item, so a colour taken from the wrong set
    // shows up.
    ThemeSettings s;
    s.night.NightModeGamesSelectionTopColor = 0x010101;
    s.night.NightModeGamesListStatusBarFontColor = 0x020202;
    s.night.NightModeImageSplitterShowGripIcon = false;
    s.night.NightModeImageBorderColor = 0x030303;
    s.night.NightModeCheckBoxRadioButtonProfile = "Windows Theme";
    s.light.GamesSelectionTopColor = 0x040404;
    s.light.GamesListStatusBarFontColor = 0x050505;
    s.light.ImageSplitterShowGripIcon = true;
    s.light.ImageBorderColor = 0x060606;
    return s;
}

}  // namespace

TEST(NightModeSwitch, EachModeTakesItsOwnSet)
{
    const ThemeSettings s = DistinctSettings();
    const MainWindowColors night = ComposeMainWindowColors(s, true);
    const MainWindowColors light = ComposeMainWindowColors(s, false);
    struct Case {
        const char *what;
        quint32 night, light, expectNight, expectLight;
    };
    const Case cases[] = {
        {"selection top", night.selection.gradientTop, light.selection.gradientTop, 0x010101, 0x040404},
        {"status bar font", night.statusBarFontColor, light.statusBarFontColor, 0x020202, 0x050505},
        {"image border", night.imageBorderColor, light.imageBorderColor, 0x030303, 0x060606},
        {"form", night.formColor, light.formColor, 0x272727, 0xFAFAFA},
        {"pop-up border in both modes", night.popupMenuBorderColor, light.popupMenuBorderColor, 0x171717, 0x171717},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.night, c.expectNight) << c.what;
        EXPECT_EQ(c.light, c.expectLight) << c.what;
    }
    EXPECT_FALSE(night.imageSplitterShowGrip);
    EXPECT_TRUE(light.imageSplitterShowGrip) << "the grip follows the set's own switch";
    EXPECT_TRUE(night.popupMenuFlat);
    EXPECT_FALSE(light.popupMenuFlat);
    EXPECT_TRUE(light.headerThemed);
    EXPECT_TRUE(night.checkIconsFolder.isEmpty()) << "\"Windows Theme\" means no icon set";
}

TEST(NightModeSwitch, MenuTogglesAndRestoresTheWindow)
{
    NightPaletteGuard guard;
    const ThemeSettings s = DistinctSettings();
    FakeMainWindow window;

    window.starting = true;
    MenuEnableNightModeClick(window, s, false);
    EXPECT_EQ(NightModeEnabled, 0);
    EXPECT_TRUE(window.calls.isEmpty()) << "during start-up only the flag changes";

    window.starting = false;
    MenuEnableNightModeClick(window, s, true);
    // The colours go in between begin and end, inside one update of the lists; filters, hints and
    // focus follow after that.
    EXPECT_EQ(window.calls, (QStringList{"begin", "colours", "end", "filters", "hints", "focus"}));
    EXPECT_EQ(ThemePalette[0], 0x006EE6u) << "the message palette follows the mode";
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x27, 0x27, 0x27));
    MenuEnableNightModeClick(window, s, false);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              QApplication::style()->standardPalette().color(QPalette::Window));
    MenuEnableNightModeClick(window, s, true);
    // Three and not four, as the click during start-up applied nothing. ASSERT stops here on a
    // mismatch because the indexes below could run past the end; the guard still restores the
    // mode.
    ASSERT_EQ(window.applied.size(), 3u);
    EXPECT_TRUE(window.applied[0].night);
    EXPECT_FALSE(window.applied[1].night);
    EXPECT_EQ(window.applied[0], window.applied[2]) << "night, light and night again restores every colour";
    EXPECT_EQ(window.applied[1], ComposeMainWindowColors(s, false));

    window.calls.clear();
    // With true as the last argument the colours go out as a refresh, and the hints and the focus
    // are left alone.
    ApplyNightMode(window, s, true);
    EXPECT_EQ(window.calls, (QStringList{"begin", "colours-refresh", "end", "filters-refresh"}));
}

TEST(NightModeSwitch, StartupWritesTheDefaultProfileAndShutdownSavesByMode)
{
    NightPaletteGuard guard;
    QTemporaryDir dir;
    const QString saved = ProgramFolder;
    // Redirects the program's folder, so the profile lands in the temporary directory and not in a
    // real installation.
    ProgramFolder = dir.path() + "/";
    const QString light = dir.filePath("ini_files/lightmode.ini");

    ThemeSettings s;
    EXPECT_TRUE(LoadThemeSettings(s, light).isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath("nightmode/Default.ini"))) << "first start writes the profile";
    EXPECT_FALSE(QFile::exists(light)) << "a missing light file keeps the built-in values";

    s.night.NightModeToolBarBkTopColor = 0x0A0B0C;
    NightModeEnabled = 0;
    EXPECT_TRUE(SaveThemeSettings(s, light).isEmpty());
    EXPECT_TRUE(QFile::exists(light));
    // A fresh object, so the value can come from the file or the defaults but not from s.
    ThemeSettings reloaded;
    LoadThemeSettings(reloaded, light);
    EXPECT_NE(reloaded.night.NightModeToolBarBkTopColor, 0x0A0B0Cu) << "light mode leaves the profile alone";
    // Night mode now, so the same save also writes the profile, and 0x0A0B0C comes back on the
    // next load.
    NightModeEnabled = 1;
    SaveThemeSettings(s, light);
    LoadThemeSettings(reloaded, light);
    EXPECT_EQ(reloaded.night.NightModeToolBarBkTopColor, 0x0A0B0Cu);
    ProgramFolder = saved;
}
