// Tool windows read their own sections of zv_extras.ini as they open: a value outside what the
// window gives its key is used as the key's default and reported in one box that names the file,
// the section and the value.
#include "ui/arcade/uArcadeROMsFolders.h"
#include "ui/arcade/uArcadeSoftwareListSelectMachineToRunGame.h"
#include "ui/favorites/uFavoritesManager.h"
#include "ui/gamefiles/uArcadeExportGamesList.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "ui/imagesmanager/uImagesDeleteClones.h"
#include "ui/imagesmanager/uImagesManager.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"

#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

// One table of windows drives the whole test. For each row a fresh program folder gets an extras
// file with a single bad value, the row's function opens the window and returns what it took, and
// the box texts caught meanwhile are checked. The same window is then opened on the value 0, which
// must add no box. The program folder has to be redirected before the file is written, since the
// windows find the file through it.
TEST(SettingsOutOfRangeWindows, AValueOutOfRangeIsReportedAndTheDefaultUsed)
{
    struct Case {
        const char *window;
        QByteArray section;
        const char *key, *value;
        std::function<int()> open;   // opens the window, answers what it took
        // An int for every kind of answer: checkboxes are cast to 0 or 1, widths and ids are used
        // as they are.
        int expected;
    };
    const Case cases[] = {
        {"machine chooser", "SelectMachineSoftwareListGame", "HidePreliminaryMachines", "3",
         [] {
             TFormArcadeSoftwareListMachineToRunGame w(nullptr, GetExtrasIniFile());
             w.Prepare();
             return int(w.HidePreliminaryMachines->isChecked());
         },
         0},
        {"ROM folders", "UseLargeIcons", "ArcadeROMsFolders", "yes",
         [] {
             // In this row the section carries the option's name and the key the window's, the
             // other way round from the other rows.
             ArcadeEmulatorRegistry registry;
             TFormArcadeROMsFolders w(registry, nullptr, GetExtrasIniFile());
             return int(w.UseLargeIcons->isChecked());
         },
         0},
        {"favorites manager", "FavoritesManager", "ColumnTitleWidth", "-300",
         [] {
             // The context keeps pointers to these two strings, so they are declared before the
             // window and outlive it.
             QString file = QStringLiteral("favorites.txt");
             QString title = QStringLiteral("Default");
             FavoritesManagerContext context;
             context.Folder = GetFavoritesFolder();
             context.FavoriteFile = &file;
             context.ActiveTitle = &title;
             TFormFavoritesManager w(context);
             return w.ListProfiles->columnWidth(0);
         },
         300},
        {"images manager option", "ImagesManager", "ScanArcadeMachines", "5",
         [] {
             TFormImagesManager w{ImagesManagerHost()};
             return int(w.Options.ScanArcadeMachines);
         },
         1},
        {"images manager column", "ImagesManager", "MissingListColWidth_1", "wide",
         [] {
             TFormImagesManager w{ImagesManagerHost()};
             return w.MissingImagesList->columnWidth(1);
         },
         85},
        {"clone pictures", "ImagesDeleteClones", "ScreenWidth", "99999",
         [] {
             TFormImagesDeleteClones w{ImagesManagerHost()};
             return w.width();
         },
         1006},
        {"export window switch", "ExportArcadeGames", "GameInfoToExport_MicrosoftExcelFormat", "2",
         [] {
             TFormArcadeExportGamesList w({}, GetExtrasIniFile());
             return int(w.CheckExcelFormat->isChecked());
         },
         1},
        {"export window info id", "ExportArcadeGames", "GameInfoToExport_Item02", "77",
         [] {
             TFormArcadeExportGamesList w({}, GetExtrasIniFile());
             // Items[1] is the entry of the key Item02. The count is checked before it is read,
             // and -99 can't be mistaken for the expected 0.
             return w.ListGameInfo->topLevelItemCount() > 1 ? int(w.CurrentOptions().Items[1].Id) : -99;
         },
         0},
        {"layout dimensions", "Layout Dimensions", "ScreenLeft", "left",
         [] {
             TFormImageLayoutDimensions w;
             w.show();
             QTest::qWait(200);
             // No single number is read back here; the window has to come up in spite of a
             // position that is not a number.
             return int(w.isVisible());
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QTemporaryDir dir;
        // The folder is new for each row, so no section written for an earlier window is read by a
        // later one.
        ProgramFolderScope scope(dir.path() + "/");
        QDir().mkpath(GetFavoritesFolder());
        WriteFile(GetExtrasIniFile(), "[" + c.section + "]\r\n" + c.key + "=" + c.value + "\r\n");
        // In place before the window opens, as the boxes come up while it is being built or shown.
        MessageBoxAnswers answers;
        EXPECT_EQ(c.open(), c.expected);
        // An ASSERT, because the first text is read below.
        ASSERT_EQ(answers.texts.size(), 1) << answers.texts.join("\n---\n").toStdString();
        const QString line = GetExtrasIniFile() + ": [" + QString::fromUtf8(c.section) + "] " + c.key + "=" + c.value;
        EXPECT_TRUE(answers.texts[0].contains(line)) << answers.texts[0].toStdString();

        // In range: no box.
        WriteFile(GetExtrasIniFile(), "[" + c.section + "]\r\n" + c.key + "=0\r\n");
        // The answer is ignored, as 0 is not the default of every key; what counts is that the
        // number of boxes stays at one.
        c.open();
        EXPECT_EQ(answers.texts.size(), 1);
    }
}
