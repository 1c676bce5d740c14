#include "ui/arcade/uArcadeFileVersionsLarge.h"
#include "ui/arcade/uArcadeROMsFolders.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include "core/DataPaths.h"
#include "core/Globals.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
} // namespace

TEST(ArcadeViews, FileVersionsPanels)
{
    QTemporaryDir dir;
    const QString saved = ProgramFolder;
    ProgramFolder = dir.path() + "/";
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
    WriteFile(GamesListFolder(0, 1) + GetEmulatorListFileName(1, 0), "[info_file]\r\nversion=MAME v0.250\r\n");
    const QList<FileVersionsPanel> panels = FileVersionsPanels(reg);
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0].system, 1);
    EXPECT_EQ(panels[0].versionLines, "Emulator   : v0.251\nGames List: v0.250");
    ProgramFolder = saved;
}

TEST(ArcadeViews, RomFoldersWindow)
{
    QTemporaryDir dir;
    ArcadeEmulatorRegistry reg;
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
    const bool tall = !screen || screen->availableGeometry().height() >= 720;
    w.UseLargeIcons->setChecked(false);
    EXPECT_EQ(w.SystemSelector->iconSize(), QSize(68, 68));
    EXPECT_EQ(w.SystemSelector->gridSize(), QSize(78, 92));
    EXPECT_EQ(w.SystemSelector->height(), 100);
    w.UseLargeIcons->setChecked(true);
    EXPECT_EQ(w.UseLargeIcons->isEnabled(), tall);
    EXPECT_EQ(w.SystemSelector->iconSize(), tall ? QSize(128, 128) : QSize(68, 68)) << "a low screen keeps the small row";
    EXPECT_EQ(w.SystemSelector->gridSize(), tall ? QSize(156, 166) : QSize(78, 92));
    EXPECT_EQ(w.SystemSelector->height(), tall ? 174 : 100);
}
