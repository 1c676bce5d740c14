/*
 * Checks the arcade windows from the outside: the file versions panels and their window, the list
 * of ROM folders, the row of system icons and the text that says where folders are changed. A test
 * fills an emulator registry in memory, hands it to the window and reads the widgets back, while a
 * temporary folder takes the files involved. ProgramFolder is global, so a test that points it
 * elsewhere has to give it back. Sizes are measured after the window is shown and the event loop
 * has run, because the layout is not settled before that. The check that needs a full HD screen
 * runs on a desktop of its own.
 */
#include "ui/arcade/uArcadeEmulatorsSetup.h"
#include "ui/arcade/uArcadeFileVersionsLarge.h"
#include "ui/arcade/uArcadeROMsFolders.h"
#include "ui/arcade/uSEGAModel2EmulatorSettings.h"
#include "ui/arcade/uSupermodelSettings.h"
#include "ui/arcade/uZiNcSettings.h"
#include "ui/mameopts/uMAMESettings.h"
#include "common/ArcadeSystemsRow.h"
#include "common/ModeScopes.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"
#include "common/XvfbRun.h"

#include "appearance/TSpeedButtonEx.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The captions a window shows on its group boxes and buttons: what a text that sends the user
// there may name.
QStringList WindowCaptions(const QWidget &window)
{
    QStringList captions;
    for (const QGroupBox *group : window.findChildren<QGroupBox *>())
        captions << group->title();
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        captions << button->text();
    // TSpeedButtonEx is asked through its own Caption() and not only through text(). A caption
    // listed twice does no harm, since the caller only asks whether one matches.
    for (const TSpeedButtonEx *button : window.findChildren<TSpeedButtonEx *>())
        captions << button->Caption();
    return captions;
}

// Holds when the text names the caption in double quotes and some group box or button of the
// window has a caption that starts with it. Both halves are needed: a caption renamed in the
// window, or a text that no longer quotes it, gives false.
bool NamesACaptionOf(const QString &text, const QWidget &window, const QString &caption)
{
    // Only the start is anchored, so "Folders" also matches a longer caption such as "Folders
    // (3)". The escape keeps characters like brackets in a caption from being read as part of the
    // pattern.
    return text.contains(QLatin1Char('"') + caption + QLatin1Char('"'))
           && WindowCaptions(window).filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(caption))).size() > 0;
}

} // namespace

// A panel needs both an executable in the registry and a games list on disk. The test adds them
// one at a time, so the panel must appear at the second step and not at the first.
TEST(ArcadeViews, FileVersionsPanels)
{
    QTemporaryDir dir;
    const QString saved = ProgramFolder;
    ProgramFolder = dir.path() + "/";
    // The text is kept from its "v" on, which drops the emulator's name; a text without one comes
    // back unchanged.
    EXPECT_EQ(VersionFromV("MAME v0.251 (Jan 01 2023)"), "v0.251 (Jan 01 2023)");
    EXPECT_EQ(VersionFromV("Unknown"), "Unknown");

    ArcadeEmulatorRegistry reg;
    EXPECT_TRUE(FileVersionsPanels(reg).isEmpty());
    const QString mame = dir.filePath("emu/mame"), dice = dir.filePath("emu/dice");
    WriteFile(mame, "x");
    WriteFile(dice, "x");
    reg.EmulatorFile[1] = mame;
    reg.EmulatorVersion[1] = "MAME v0.251";
    reg.EmulatorFile[6] = dice;
    EXPECT_TRUE(FileVersionsPanels(reg).isEmpty()) << "executables without games lists show nothing";
    // Only emulator 1 gets a games list, so emulator 6 still shows nothing and one panel is
    // expected. Its two lines come from different places: v0.251 from the registry's version text,
    // v0.250 from the [info_file] section written here.
    WriteFile(GamesListFolder(0, 1) + GetEmulatorListFileName(1, 0), "[info_file]\r\nversion=MAME v0.250\r\n");
    const QList<FileVersionsPanel> panels = FileVersionsPanels(reg);
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0].system, 1);
    EXPECT_EQ(panels[0].versionLines, "Emulator   : v0.251\nGames List: v0.250");
    ProgramFolder = saved;
}

// The window is as large as its panels: up to four in a column, a second column from the fifth,
// 4 pixels apart, with a 16-pixel margin in the large-screen mode and none otherwise.
TEST(ArcadeViews, FileVersionsWindowHoldsItsPanels)
{
    const struct {
        // The row count is that of the fuller column: five panels stand as four and one, so the
        // window is 2 panels + 4 pixels wide and 4 panels + 3 * 4 = 12 pixels high. Eight panels
        // give the same grid, with 16 more each way in the large-screen mode.
        int panels, large, columns, rows;
    } cases[] = {{1, 0, 1, 1}, {3, 0, 1, 3}, {5, 0, 2, 4}, {1, 1, 1, 1}, {3, 1, 1, 3}, {8, 1, 2, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.panels << " panels, large " << c.large);
        const UltraHDModeScope mode(c.large);
        QList<FileVersionsPanel> panels;
        for (int i = 1; i <= c.panels; ++i)
            panels << FileVersionsPanel{i, "EMULATOR", "/usr/games/emulator", "Emulator   : v1\nGames List: v1"};
        TFormArcadeFileVersionsLarge w(panels);
        w.show();
        QApplication::processEvents();
        // The expected size is worked out from the first panel as laid out, so the check does not
        // depend on fixed panel dimensions, which may differ between the two modes.
        const QSize panel = w.findChild<QWidget *>("Panel1")->size();
        const int margin = c.large ? 16 : 0;
        EXPECT_EQ(w.size(), QSize(c.columns * panel.width() + (c.columns - 1) * 4 + margin,
                                  c.rows * panel.height() + (c.rows - 1) * 4 + margin));
        w.close();
    }
    // A path longer than the panel's width widens the panel; nothing of it is cut.
    const UltraHDModeScope mode(1);
    // This makes a path of 13 + 12 * 10 + 4 = 137 characters.
    const QString path = "/home/player/" + QString("emulators/").repeated(12) + "mame";
    TFormArcadeFileVersionsLarge w({FileVersionsPanel{1, "MAME", path, "Emulator   : v1\nGames List: v1"}});
    w.show();
    QApplication::processEvents();
    auto *file = w.findChild<QLabel *>("LabelEmuFileName1");
    // The path is measured in the label's own font, so the comparison holds for whatever font the
    // machine provides.
    EXPECT_GE(file->width(), file->fontMetrics().horizontalAdvance(path));
    EXPECT_GT(w.findChild<QWidget *>("Panel1")->width(), 750);
    EXPECT_GE(w.width(), w.findChild<QWidget *>("Panel1")->width() + 16);
}

TEST(ArcadeViews, RomFoldersWindow)
{
    QTemporaryDir dir;
    ArcadeEmulatorRegistry reg;
    // One of the three entries is empty; the window must leave it out rather than show a blank
    // line. No executable is set for system 2, which is why its row is ghosted.
    reg.RomFolderList[2] = {"/roms/model3", "", "/more/model3"};
    TFormArcadeROMsFolders w(reg, nullptr, dir.filePath("zv_extras.ini"));
    EXPECT_EQ(w.LabelSystemTitle->text(), "MAME");
    EXPECT_TRUE(w.FoldersList->toPlainText().isEmpty());
    w.SystemSelector->setCurrentRow(1);
    EXPECT_EQ(w.LabelSystemTitle->text(), "SUPERMODEL: A SEGA MODEL 3 ARCADE EMULATOR");
    EXPECT_EQ(w.FoldersList->toPlainText(), "/roms/model3\n/more/model3") << "ghosted systems still list their folders";
}

TEST(ArcadeViews, RomFoldersLargeIconsOnlyOnATallScreen)
{
    QTemporaryDir dir;
    ArcadeEmulatorRegistry reg;
    TFormArcadeROMsFolders w(reg, nullptr, dir.filePath("zv_extras.ini"));
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The test runs on whatever screen it gets, so its expectations follow that screen. Height
    // alone does not decide: a tall but narrow screen may still refuse the large icons. That is
    // why the check below only demands that a low screen never offers them.
    const bool tall = !screen || screen->availableGeometry().height() >= 720;
    w.UseLargeIcons->setChecked(false);
    EXPECT_EQ(w.SystemSelector->iconSize(), QSize(68, 68));
    EXPECT_EQ(w.SystemSelector->gridSize().height(), 92);
    // The list is 8 pixels higher than its cells in both sizes: 92 + 8 = 100 here, 166 + 8 = 174
    // with the large icons.
    EXPECT_EQ(w.SystemSelector->height(), 100);
    // setChecked also works on a disabled check box, so the window itself has to keep the small
    // row when the large one is not offered.
    w.UseLargeIcons->setChecked(true);
    // Offered only on a screen at least 720 high (and wide enough for the large row).
    const bool offered = w.UseLargeIcons->isEnabled();
    EXPECT_TRUE(tall || !offered) << "a low screen offers no large icons";
    EXPECT_EQ(w.SystemSelector->iconSize(), offered ? QSize(128, 128) : QSize(68, 68)) << "a small screen keeps the small row";
    EXPECT_EQ(w.SystemSelector->gridSize().height(), offered ? 166 : 92);
    EXPECT_EQ(w.SystemSelector->height(), offered ? 174 : 100);
}

namespace {

// Arcade Emulators Setup over the registry, its files in the test's program folder.
TFormArcadeEmulatorsSetup::Environment SetupEnvironment(ArcadeEmulatorRegistry &reg, const QTemporaryDir &dir)
{
    // The environment holds a pointer to the registry, so the registry must outlive the window
    // built from it.
    TFormArcadeEmulatorsSetup::Environment env;
    env.registry = &reg;
    env.emulatorsIniFile = dir.filePath("arcade/emulators.ini");
    env.extrasIniFile = dir.filePath("zv_extras.ini");
    return env;
}

} // namespace

// The row of arcade systems in both windows that show it, with the small icons and in the
// large-screen mode: every system in view without a scroll bar, every caption whole.
TEST(ArcadeViews, ArcadeSystemRowsShowEveryCaptionWhole)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    ArcadeEmulatorRegistry reg;
    for (const int large : {0, 1}) {
        SCOPED_TRACE(large ? "large screen" : "small icons");
        const UltraHDModeScope mode(large);
        TFormArcadeROMsFolders folders(reg, nullptr, dir.filePath("zv_extras.ini"));
        TFormArcadeEmulatorsSetup setup(SetupEnvironment(reg, dir));
        // Each dialog is paired with its own list, so that one loop can put both windows through
        // the same check.
        const std::pair<QDialog *, QListWidget *> windows[] = {{&folders, folders.SystemSelector}, {&setup, setup.SystemSelector}};
        for (const auto &[window, list] : windows) {
            SCOPED_TRACE(window->windowTitle().toStdString());
            window->show();
            QApplication::processEvents();
            ExpectWholeArcadeSystemsRow(*list, large ? 128 : 68, large);
            window->close();
        }
    }
}

namespace {

constexpr const char *RowChildMarker = "ZV_ARCADE_ROW_CHILD";

// On a full HD screen, ticking "Large Icons" in a shown window grows it by the row's new height,
// as wide as the large row, centred vertically; unticking gives the window its size back.
void CheckLargeIconsGrowTheWindow()
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    ArcadeEmulatorRegistry reg;
    TFormArcadeROMsFolders folders(reg, nullptr, dir.filePath("zv_extras.ini"));
    TFormArcadeEmulatorsSetup setup(SetupEnvironment(reg, dir));
    const struct {
        QDialog *window;
        QListWidget *list;
        QCheckBox *largeIcons;
    } windows[] = {{&folders, folders.SystemSelector, folders.UseLargeIcons}, {&setup, setup.SystemSelector, setup.UseLargeIcons}};
    // Centring is judged against the available area, which leaves out panels and docks of the
    // desktop, not against the full screen.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto &w : windows) {
        SCOPED_TRACE(w.window->windowTitle().toStdString());
        w.window->show();
        QApplication::processEvents();
        ExpectWholeArcadeSystemsRow(*w.list, 68);
        const QSize before = w.window->size();
        // The list's height is kept as well as the window's, because the growth expected below is
        // the difference between the two rows.
        const int listBefore = w.list->height();
        ASSERT_TRUE(w.largeIcons->isEnabled()) << "a full HD screen offers the large icons";
        w.largeIcons->setChecked(true);
        QApplication::processEvents();
        ExpectWholeArcadeSystemsRow(*w.list, 128);
        // For the ROM folders window the row goes from 100 to 174 pixels, so the window must gain
        // exactly 74.
        EXPECT_EQ(w.window->height(), before.height() + w.list->height() - listBefore) << "the window grows by the row";
        // Halving odd heights can shift a centre by a pixel, hence the small tolerance.
        EXPECT_LE(std::abs(w.window->geometry().center().y() - room.center().y()), 2) << "centred vertically again";
        w.largeIcons->setChecked(false);
        QApplication::processEvents();
        ExpectWholeArcadeSystemsRow(*w.list, 68);
        // The whole size is compared here, so the width gained for the large row must be given
        // back too.
        EXPECT_EQ(w.window->size(), before) << "the small row gives the window its size back";
        w.window->close();
    }
}

}   // namespace

TEST(ArcadeViews, LargeIconsGrowTheWindowOnAFullHDScreen)
{
    XvfbOptions options;
    options.Screen = QSize(1920, 1080);
    // The first argument repeats the suite and name of this very test, so the two must be changed
    // together. The check itself is passed as a function because it has to run where the screen is
    // 1920 by 1080.
    RunOnPrivateDesktop("ArcadeViews.LargeIconsGrowTheWindowOnAFullHDScreen", RowChildMarker, options, CheckLargeIconsGrowTheWindow);
}

// The window only lists the folders: for every emulator it says where they come from, and the
// captions it sends the user to are the ones the settings windows show.
TEST(ArcadeViews, RomFoldersWindowSaysWhereTheFoldersAreChanged)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    ArcadeEmulatorRegistry reg;
    TFormArcadeROMsFolders w(reg, nullptr, dir.filePath("zv_extras.ini"));
    for (int row = 0; row < w.SystemSelector->count(); ++row) {
        w.SystemSelector->setCurrentRow(row);
        // The system number is taken from the item's data: rows count from 0 and systems from 1,
        // so the row itself would be the wrong number.
        const int system = w.SystemSelector->item(row)->data(Qt::UserRole).toInt();
        EXPECT_EQ(w.LabelWhereChanged->text(), ArcadeRomFoldersSourceText(system)) << "system " << system;
        EXPECT_FALSE(w.LabelWhereChanged->text().isEmpty()) << "system " << system;
    }

    TFormMAMESettings mame;
    // Neither the executable nor its settings file is created; the windows are only built so that
    // their captions can be read.
    EmulatorSettingsContext context;
    context.exePath = dir.path() + "/emulator/emulator";
    context.defaultsFile = dir.path() + "/emulator/emulator.ini";
    TFormSupermodelSettings supermodel(context);
    TFormZiNcSettings zinc(context);
    TFormSEGAModel2EmulatorSettings model2(context);
    const struct {
        int system;
        // The windows are held by reference, so they must be declared before this table and live
        // as long as it does.
        const QWidget &window;
        QStringList captions;
    } cases[] = {
        {1, mame, {"Path to ROM Sets and CHD Files", "Folders", "Ok"}},
        {5, mame, {"Path to ROM Sets and CHD Files", "Folders", "Ok"}},
        {2, supermodel, {"ROMs Folders"}},
        {8, zinc, {"ROMs Folders"}},
        {7, model2, {"ROMs Folders"}},
    };
    for (const auto &c : cases) {
        const QString text = ArcadeRomFoldersSourceText(c.system);
        // Besides the captions, the text must name the menu entry and the system's short name,
        // which together lead the user to the right settings window.
        EXPECT_TRUE(text.contains("\"Emulators Default Settings\", choose " + GetArcadeSystemShortName(c.system)))
            << text.toStdString();
        for (const QString &caption : c.captions)
            EXPECT_TRUE(NamesACaptionOf(text, c.window, caption)) << caption.toStdString() << " in: " << text.toStdString();
    }
    // No settings window is named for these three; their text points to the folder beside the
    // executable instead.
    for (int system : {3, 4, 6})
        EXPECT_TRUE(ArcadeRomFoldersSourceText(system).contains("beside its executable")) << system;
}
