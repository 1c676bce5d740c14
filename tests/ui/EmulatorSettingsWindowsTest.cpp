/*
 * Drives the settings windows of four arcade emulators through their real controls and checks what
 * they show and what they write. The saving tests work in a temporary folder: they fill an
 * EmulatorSettingsContext, open a window on it, change controls, close it with done(Accepted),
 * which does the saving, and read the files back. Other tests open no settings window and check
 * which option file is chosen for a game or driver, with a small shell script playing MAME. The
 * last ones look at the header, by its painted pixels, its pictures and its label texts.
 */
#include "core/DataPaths.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/IniFile.h"
#include "core/MameIniPath.h"
#include "arcade/GamesListPopupRules.h"
#include "ui/mameopts/MameOptionEditors.h"
#include "common/QtPrinters.h"
#include "ui/arcade/OtherEmulatorOptionEditors.h"
#include "ui/arcade/uDaphneSettings.h"
#include "ui/arcade/uSEGAModel2EmulatorSettings.h"
#include "ui/arcade/uSupermodelSettings.h"
#include "ui/arcade/uZiNcSettings.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "ui/common/TFolderListEditor.h"
#include "appearance/TGaugeBar2.h"
#include "common/ModeScopes.h"
#include "common/PixelContrast.h"
#include "common/TestFiles.h"
#include "common/TestIcons.h"
#include "core/ArcadeSystems.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The folder ends in a slash because file names are appended to it directly. The macro has to be a
// string literal, since it is joined to the text after it at compile time.
const QString DataFolder = QStringLiteral(ZV_TEST_DATA_DIR "/emulator_settings/");

// Finds a control by name and casts it to the type the test expects. A control of another type
// gives null, so the name and the type must both agree with the window's; tests that cannot be
// sure assert the pointer before using it.
template <class T>
T *Get(const TEmulatorSettingsWindow &w, const char *name)
{
    return qobject_cast<T *>(w.Control(QString::fromLatin1(name)));
}

} // namespace

// A game's file holds just the settings that differ from the defaults file, so the defaults have
// to be saved first. The three windows then run in order: save the defaults, accept a game
// unchanged, accept a game with two changes.
TEST(EmulatorSettingsWindows, SupermodelGameModeSavesOnlyTheChange)
{
    QTemporaryDir dir;
    // Declared after the temporary folder and so destroyed before it: the folder still exists for
    // as long as the program folder points into it.
    ProgramFolderScope scope(dir.path() + "/");
    const QString folder = dir.path() + "/arcade/emulator_ini/supermodel_ini/";
    EXPECT_EQ(OtherEmulatorGameOptionFile(2, "scud"), folder + "scud.ini");
    EXPECT_TRUE(OtherEmulatorGameOptionFile(2, "../scud").isEmpty()) << "a set name is checked before it becomes a path";
    EXPECT_EQ(OtherEmulatorGameOptionFile(8, "tekken"), dir.path() + "/arcade/emulator_ini/zinc_cfg/tekken.cfg");

    EmulatorSettingsContext defaults;
    defaults.exePath = dir.path() + "/supermodel/supermodel";
    defaults.defaultsFile = folder + "supermodel.ini";
    {
        TFormSupermodelSettings w(defaults);
        w.show();
        w.done(QDialog::Accepted);
    }
    ASSERT_TRUE(QFileInfo::exists(defaults.defaultsFile));
    // Accepting the defaults also stores the ROM folder, in the emulators' common ini file and not
    // only in the emulator's own.
    EXPECT_EQ(IniFile(GetEmulatorsIniFile()).ReadString("SupermodelSEGAModel3", "roms_path", ""), "roms");

    EmulatorSettingsContext game = defaults;
    // Mode 1 edits a game's file; the default mode, used above, edits the defaults file.
    game.mode = 1;
    game.gameFile = folder + "scud.ini";
    {
        TFormSupermodelSettings w(game);
        w.show();
        EXPECT_FALSE(w.Control("FolderROMsGroupBox")->isEnabled()) << "the folders belong to the defaults";
        w.done(QDialog::Accepted);
        EXPECT_FALSE(QFileInfo::exists(game.gameFile)) << "nothing changed: no game file";
    }
    {
        TFormSupermodelSettings w(game);
        w.show();
        Get<TAdvOfficeCheckBoxEx>(w, "FullScreen")->SetChecked(true);
        // The gauge's position is not the saved number: position 9 shows as 75 Mhz and is written
        // as PowerPCFrequency=8, one lower.
        Get<TGaugeBar2>(w, "PowerPCFrequency")->SetPosition(9);
        EXPECT_EQ(Get<QLabel>(w, "PowerPCFrequencyLabel")->text(), "75 Mhz");
        w.done(QDialog::Accepted);
    }
    const IniFile saved(game.gameFile);
    // Comparing the whole section with a one-line list also proves that no unchanged setting was
    // written beside the changed one.
    EXPECT_EQ(saved.ReadSectionValues("Video"), QStringList{"FullScreen=1"});
    EXPECT_EQ(saved.ReadSectionValues("Emulation"), QStringList{"PowerPCFrequency=8"});
}

// "Ok" while a ROM folder's name is being edited keeps the window open and writes nothing.
TEST(EmulatorSettingsWindows, OkWaitsForAFolderNameBeingEdited)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    EmulatorSettingsContext c;
    c.exePath = dir.path() + "/supermodel/supermodel";
    c.defaultsFile = dir.path() + "/arcade/emulator_ini/supermodel_ini/supermodel.ini";
    TFormSupermodelSettings w(c);
    w.show();
    // The name editor depends on keyboard focus, so the window is activated first, and the events
    // are processed after EditSelected before the test checks that editing has begun.
    w.activateWindow();
    auto *editor = w.findChild<TFolderListEditor *>();
    ASSERT_TRUE(editor);
    editor->SetFolders({"roms"});
    // EditSelected works on the list's current row, so a row has to be made current first.
    editor->List()->setCurrentItem(editor->List()->topLevelItem(0));
    editor->EditSelected();
    QApplication::processEvents();
    ASSERT_TRUE(editor->IsEditing());
    w.done(QDialog::Accepted);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFileInfo::exists(c.defaultsFile)) << "nothing saved while the name is edited";
    // Moving the focus to the list ends the editing of the name. The same done call that was held
    // back before now closes the window and saves.
    editor->List()->setFocus();
    w.done(QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFileInfo::exists(c.defaultsFile));
}

// ZiNc's settings live in two files: command-line options in the cfg file and the picture settings
// in renderer.cfg beside the program. Accepting must change the first and leave the second's
// layout, comments and unknown keys as they were.
TEST(EmulatorSettingsWindows, ZiNcFirstOkKeepsTheRendererFile)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    EmulatorSettingsContext c;
    c.exePath = dir.path() + "/zinc/zinc";
    c.defaultsFile = dir.path() + "/arcade/emulator_ini/zinc_cfg/zinc_zv.cfg";
    const QString renderer = dir.path() + "/zinc/renderer.cfg";
    WriteFile(renderer, ReadFile(DataFolder + "zinc_renderer.cfg"));
    const QByteArray before = ReadFile(renderer);
    {
        TFormZiNcSettings w(c);
        w.show();
        EXPECT_EQ(Get<TComboBox2Ex>(w, "Resolution")->currentText(), "1024x768");
        EXPECT_EQ(Get<TComboBox2Ex>(w, "ColorDepth")->currentText(), "16-bit");
        // The only setting changed, and so the only option in the defaults file afterwards.
        // Resolution and colour depth were read from the renderer file and do not appear there.
        Get<TComboBox2Ex>(w, "Rotate")->setCurrentIndex(1);
        w.done(QDialog::Accepted);
    }
    EXPECT_EQ(ReadFile(c.defaultsFile), "--rotate=1\r\n");
    const QByteArray after = ReadFile(renderer);
    // An equal count of line ends shows that no line was added or dropped; the two checks after it
    // cover the spacing, the comments and a key the window has no control for.
    EXPECT_EQ(after.count("\r\n"), before.count("\r\n"));
    EXPECT_TRUE(after.contains("XSize                   = 1024  ; window/fullscreen X size")) << after.constData();
    EXPECT_TRUE(after.contains("GammaLevel              = 3     ; a key of a newer plug-in"));

    // A game's file is read over the defaults and written whole.
    c.mode = 1;
    c.gameFile = dir.path() + "/arcade/emulator_ini/zinc_cfg/tekken.cfg";
    {
        TFormZiNcSettings w(c);
        w.show();
        EXPECT_EQ(Get<TComboBox2Ex>(w, "Rotate")->currentIndex(), 1) << "the defaults file is read first";
        Get<TAdvOfficeCheckBoxEx>(w, "SoundEnableSound")->SetChecked(false);
        w.done(QDialog::Accepted);
    }
    // Unlike Supermodel's game file, this one repeats what it took from the defaults: --rotate=1
    // was not touched in this window but is written beside the changed sound option. The defaults
    // file stays as it was.
    EXPECT_EQ(ReadFile(c.gameFile), "--use-sound=no --rotate=1\r\n");
    EXPECT_EQ(ReadFile(c.defaultsFile), "--rotate=1\r\n");
}

// The defaults file here is the emulator's own ini beside its program, so no program folder is set
// up. It starts as a copy of the test data, with one inactive and one active ROM folder.
TEST(EmulatorSettingsWindows, Model2FolderLimitAndStates)
{
    QTemporaryDir dir;
    EmulatorSettingsContext c;
    c.exePath = dir.path() + "/emulator_multicpu.exe";
    c.defaultsFile = dir.path() + "/emulator.ini";
    WriteFile(c.defaultsFile, ReadFile(DataFolder + "model2_emulator.ini"));
    TFormSEGAModel2EmulatorSettings w(c);
    w.show();
    QTreeWidget *list = Get<QTreeWidget>(w, "FolderROMs");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Column 0 carries the check box and column 1 the state in words; the second has to follow the
    // first.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Inactive");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "Active");
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Active") << "ticking a folder makes it active";

    auto *editor = w.findChild<TFolderListEditor *>();
    ASSERT_TRUE(editor);
    // Ten folders fill the list. One more AddFolder must call OnLimitReached once and leave the
    // count at ten.
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QString("C:\\roms%1").arg(i);
    editor->SetFolders(ten);
    int limits = 0;
    editor->OnLimitReached = [&limits] { ++limits; };
    editor->AddFolder();
    EXPECT_EQ(limits, 1);
    EXPECT_EQ(list->topLevelItemCount(), 10);
    // The first entry of the list is saved as -1, not as its index 0.
    Get<TComboBox2Ex>(w, "Frameskip")->setCurrentIndex(0);
    w.done(QDialog::Accepted);
    const QByteArray saved = ReadFile(c.defaultsFile);
    // The folder keys count from 1 while the test's names count from 0, so C:\roms0 becomes Dir1
    // and C:\roms9 becomes Dir10. The blank line before [Sound] shows that the next section keeps
    // its distance after the list has grown.
    EXPECT_TRUE(saved.contains("\r\n[RomDirs]\r\nDir1=C:\\roms0\r\n"));
    EXPECT_TRUE(saved.contains("Dir10=C:\\roms9\r\n\r\n[Sound]"));
    // The value is padded to 32 characters, so the 12 of "Frameskip=-1" are followed by 20 spaces
    // and the line's own comment keeps its column.
    EXPECT_TRUE(saved.contains(QString("Frameskip=-1").leftJustified(32).toUtf8() + "; -1 automatic"));
}

// The number picks the system: 1 is MAME, whose folder comes from the registry, while 2 and 8 have
// fixed folders below the program folder. The last argument asks for the driver's file instead of
// the game's. An empty path means that the system has no such file.
TEST(EmulatorSettingsWindows, CustomOptionFileOfEachSystem)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    ArcadeEmulatorRegistry registry;
    registry.IniFolder[1] = "/root/.mame/";
    EXPECT_EQ(CustomOptionFilePath(registry, 1, "pacman", false), "/root/.mame/pacman.ini") << "no double separator";
    registry.IniFolder[1] = "/root/.mame";
    EXPECT_EQ(CustomOptionFilePath(registry, 1, "pacman", false), "/root/.mame/pacman.ini");
    const QString options = dir.path() + "/arcade/emulator_ini/";
    EXPECT_EQ(CustomOptionFilePath(registry, 2, "horizont", false), options + "supermodel_ini/horizont.ini");
    EXPECT_EQ(CustomOptionFilePath(registry, 8, "tekken", false), options + "zinc_cfg/tekken.cfg");
    EXPECT_TRUE(CustomOptionFilePath(registry, 8, "zn", true).isEmpty()) << "no driver files outside MAME";
    EXPECT_TRUE(CustomOptionFilePath(registry, 3, "dle11", false).isEmpty()) << "Daphne has no game files";
}

// MAME reads a per-game file from the first folder of its inipath that has one: edits go into
// that file, or into a writable copy ahead of it, and new files into the ini folder.
TEST(EmulatorSettingsWindows, CustomOptionFileIsTheOneMameReads)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    const QString home = root + "home/.mame/";
    const QString system = root + "etc/mame/";
    const QString exe = root + "bin/mame";
    // A MAME that reports its inipath as Debian's does.
    WriteFile(exe, ("#!/bin/sh\necho \"inipath                   " + home + ";" + system + "\"\n").toUtf8());
    // A newly written file is not executable, and without this the script could not be run to
    // report its inipath.
    QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(home);
    QDir().mkpath(system);
    // Clears the ini folders remembered from a MAME asked earlier. It is repeated at the end, so
    // that no later test gets folders from this temporary tree.
    ForgetMameIniFolders();
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[1] = exe;
    registry.MameBuild = "0.251";
    registry.IniFolder[1] = home;

    // Neither folder has the file yet, so the path points into the ini folder. The driver's file
    // goes one level deeper, into source.
    EXPECT_EQ(LocateCustomOptionFile(registry, 1, "pacman", false).File, home + "pacman.ini") << "a new file";
    EXPECT_EQ(LocateCustomOptionFile(registry, 1, "pacman", true).File, home + "source/pacman.ini");

    WriteFile(system + "vector.ini", "beam_width_min 2\n");
    EXPECT_EQ(LocateCustomOptionFile(registry, 1, "vector", false).File, system + "vector.ini")
        << "a writable file further along the path is the one MAME reads";

    WriteFile(system + "galaxian.ini", "bloom 1\n");
    QFile(system + "galaxian.ini").setPermissions(QFile::ReadOwner);
    // The file found cannot be written, so edits go to a second one in the home folder. Home
    // stands before the system folder in the inipath, so MAME will read the copy instead. Source
    // tells where the copy's first content comes from.
    const CustomOptionFileLocation copy = LocateCustomOptionFile(registry, 1, "galaxian", false);
    EXPECT_EQ(copy.File, home + "galaxian.ini") << "a read-only one is copied ahead of it";
    EXPECT_EQ(copy.Source, system + "galaxian.ini");

    // The name becomes part of a path, so one that is empty, holds a separator or climbs with ".."
    // gives no file at all rather than one outside the ini folder.
    for (const char *stem : {"../mame", "a/b", "", ".."})
        EXPECT_TRUE(LocateCustomOptionFile(registry, 1, QString::fromLatin1(stem), false).File.isEmpty()) << stem;
    ForgetMameIniFolders();
}

// The driver file the games list's pop-up names ("Set [source/88games.ini] Custom Driver
// Options") is the file its editor opens and its delete removes, for a MAME whose build is not
// known (a launcher script that gave no answer), an old one and a current one, whether MAME told
// its inipath or not. Beside the driver file lies the game's own file of the same name.
TEST(EmulatorSettingsWindows, ThePopupsDriverFileIsTheOneOpenedAndDeleted)
{
    QTemporaryDir dir;
    const QString home = dir.path() + "/home/.mame/";
    const QString exe = dir.path() + "/bin/mame.sh";
    WriteFile(exe, ("#!/bin/sh\necho \"inipath                   " + home + "\"\n").toUtf8());
    QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(home + "88games.ini", "bloom 1\n");
    WriteFile(home + "source/88games.ini", "autosave 1\n");
    ForgetMameIniFolders();
    // Each build with the place expected for its driver file. The change lies between 0.118, which
    // keeps it directly in the ini folder, and 0.119, which keeps it in source. An empty build
    // counts as a current one.
    const struct {
        const char *build;
        const char *file;
    } cases[] = {{"", "source/88games.ini"}, {"0.118", "88games.ini"}, {"0.119", "source/88games.ini"}, {"0.251", "source/88games.ini"}};
    // With an empty path there is no MAME to ask and the registry's folder has to do; with the
    // script, its answer is used. Both lead to the same folder, so one set of expected files
    // serves both rounds.
    for (const QString &emulator : {QString(), exe}) {
        ArcadeEmulatorRegistry registry;
        registry.IniFolder[1] = home;
        registry.EmulatorFile[1] = emulator;
        for (const auto &c : cases) {
            registry.MameBuild = c.build;
            GamesListPopupInput in;
            in.hasSelection = true;
            in.selectedCount = 1;
            in.arcadeSystem = 1;
            in.setName = "88games";
            in.driverStem = "88games";
            // The caption under test belongs to a single selected game whose emulator is present,
            // so the input describes exactly that.
            in.emulatorExists = in.mameExists = true;
            in.mameBuild = registry.MameBuild;
            in.gameMameVersion = MameBuildNumber(registry.MameBuild);   // as the main window fills it
            const std::string what = QString("build [%1], MAME asked: %2").arg(c.build).arg(!emulator.isEmpty()).toStdString();
            // The caption shows the path relative to the ini folder, while the two lookups return
            // it in full. All three are compared with the same table entry, so none can drift from
            // the others.
            EXPECT_EQ(BuildGamesListPopup(in).DriverOptions.set.caption, QString("Set [%1] Custom Driver Options").arg(c.file)) << what;
            EXPECT_EQ(LocateCustomOptionFile(registry, 1, "88games", true).File, home + c.file) << what;
            EXPECT_EQ(CustomOptionFilePath(registry, 1, "88games", true), home + c.file) << what;
        }
    }
    ForgetMameIniFolders();
}

// The header of each emulator's window reads in both modes: its title stands out from the bar it
// is painted on, by day and at night.
TEST(EmulatorSettingsWindows, HeaderTextReadsOnItsBar)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    EmulatorSettingsContext context;
    context.exePath = dir.path() + "/emulator";
    context.defaultsFile = dir.path() + "/emulator.ini";
    context.versionText = QStringLiteral("Emulator 1.0 Settings Window");
    // The makers return the common base class, so one loop covers all four windows. They hold the
    // context by reference and read it when called, not when the array is built.
    const std::function<std::unique_ptr<TEmulatorSettingsWindow>()> makers[] = {
        [&] { return std::make_unique<TFormSupermodelSettings>(context); },
        [&] { return std::make_unique<TFormDaphneSettings>(context); },
        [&] { return std::make_unique<TFormZiNcSettings>(context); },
        [&] { return std::make_unique<TFormSEGAModel2EmulatorSettings>(context); },
    };
    for (const int night : {0, 1}) {
        // Set before the window is made and ended after it is destroyed, so the window spends its
        // whole life in one mode.
        const NightModeScope mode(night);
        for (const auto &make : makers) {
            const std::unique_ptr<TEmulatorSettingsWindow> w = make();
            w->show();
            // Lets the layout and the first painting finish; the title's position and size are
            // read right after.
            QApplication::processEvents();
            QWidget *panel = w->Control("PanelTop");
            auto *title = Get<QLabel>(*w, "LabelGameTitle");
            ASSERT_TRUE(panel && title);
            const QImage image = panel->grab().toImage();
            // The picture is of the panel alone, so the title's corner is translated into the
            // panel's coordinates before its pixels are looked up.
            const QRect area(title->mapTo(panel, QPoint(0, 0)), title->size());
            // The bar's own colour beside the title's line, where no text is painted.
            const QRgb bar = image.pixel(panel->width() - 6, area.center().y());
            EXPECT_GT(MaxContrast(image, area, bar), 110)
                << w->metaObject()->className() << (night ? " at night" : " by day");
        }
    }
}

// The header shows pictures, not the emulator's name: for the defaults the emulator's icon and
// "info", for a game's file the game's icon and the emulator's.
TEST(EmulatorSettingsWindows, HeaderShowsTheEmulatorsPictures)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const QString icons = dir.path() + "/resources/main_icons/";
    // Three clearly different colours stand for the three kinds of picture, so the colour of a
    // label tells which icon it shows.
    const QColor emulatorColour(200, 30, 30), infoColour(30, 30, 200), gameColour(30, 160, 30);
    // The four emulators' icons share one colour, so a single expected value fits every window.
    // They must be on disk before a window is opened.
    for (int system : {2, 3, 7, 8})
        WriteTestIcon(icons + GetArcadeSystemId(system, QStringLiteral(".ico")), emulatorColour);
    WriteTestIcon(icons + "info.ico", infoColour);
    QPixmap gameIcon(48, 48);
    gameIcon.fill(gameColour);

    EmulatorSettingsContext context;
    context.exePath = dir.path() + "/emulator";
    context.defaultsFile = dir.path() + "/emulator.ini";
    const std::function<std::unique_ptr<TEmulatorSettingsWindow>()> makers[] = {
        [&] { return std::make_unique<TFormSupermodelSettings>(context); },
        [&] { return std::make_unique<TFormDaphneSettings>(context); },
        [&] { return std::make_unique<TFormZiNcSettings>(context); },
        [&] { return std::make_unique<TFormSEGAModel2EmulatorSettings>(context); },
    };
    for (const auto &make : makers) {
        const std::unique_ptr<TEmulatorSettingsWindow> w = make();
        w->show();
        const char *name = w->metaObject()->className();
        auto *system = Get<QLabel>(*w, "SystemIcon");
        ASSERT_TRUE(system) << name;
        EXPECT_TRUE(system->text().isEmpty()) << name << ": no name where the picture belongs";
        EXPECT_EQ(LabelPictureColour(system), emulatorColour) << name;
        EXPECT_EQ(LabelPictureColour(Get<QLabel>(*w, "GameIcon")), infoColour) << name;
    }

    // A game's file of Supermodel and of ZiNc.
    context.mode = 1;
    context.gameFile = dir.path() + "/game.ini";
    context.gameStatusIcon = gameIcon;
    for (int m : {0, 2}) {
        const std::unique_ptr<TEmulatorSettingsWindow> w = makers[m]();
        w->show();
        const char *name = w->metaObject()->className();
        // The labels change roles with the mode: for a game's file, SystemIcon holds the game's
        // picture and GameIcon the emulator's, where for the defaults they hold the emulator's and
        // "info".
        EXPECT_EQ(LabelPictureColour(Get<QLabel>(*w, "SystemIcon")), gameColour) << name;
        EXPECT_EQ(LabelPictureColour(Get<QLabel>(*w, "GameIcon")), emulatorColour) << name;
    }
}

// The header names the file being edited once, in the version line's size at both screen sizes,
// and a version the probe did not find ("Unknown") gives way to the emulator's name.
TEST(EmulatorSettingsWindows, HeaderNamesTheFileOnce)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    EmulatorSettingsContext context;
    context.exePath = dir.path() + "/emulator";
    context.defaultsFile = dir.path() + "/emulator_ini/emulator.ini";
    context.versionText = QStringLiteral("Unknown");
    // Each maker is paired with its system number, which is needed to look up the expected title
    // and to pick out the systems that have game files.
    const std::pair<int, std::function<std::unique_ptr<TEmulatorSettingsWindow>()>> makers[] = {
        {2, [&] { return std::make_unique<TFormSupermodelSettings>(context); }},
        {3, [&] { return std::make_unique<TFormDaphneSettings>(context); }},
        {8, [&] { return std::make_unique<TFormZiNcSettings>(context); }},
        {7, [&] { return std::make_unique<TFormSEGAModel2EmulatorSettings>(context); }},
    };
    // The lines of the header that show `path`, with the size of each.
    const auto linesNaming = [](const TEmulatorSettingsWindow &w, const QString &path) {
        QList<int> sizes;
        // Every occurrence counts, not every label: the search goes on one character after each
        // hit, so a label that shows the path twice adds two sizes. Hidden labels are skipped, as
        // the user does not see them.
        for (const QLabel *label : w.Control("PanelTop")->findChildren<QLabel *>())
            if (label->isVisibleTo(&w))
                for (qsizetype at = label->text().indexOf(path); at >= 0; at = label->text().indexOf(path, at + 1))
                    sizes << label->font().pointSize();
        return sizes;
    };
    for (const int large : {0, 1}) {
        const UltraHDModeScope mode(large);
        for (const auto &[system, make] : makers) {
            // The context is shared by all rounds, and the game part below leaves it in mode 1, so
            // each round starts by setting it back. The game's title and file stay filled in, and
            // the title check shows that the defaults mode ignores them.
            context.mode = 0;
            std::unique_ptr<TEmulatorSettingsWindow> w = make();
            w->show();
            const std::string name = std::string(w->metaObject()->className()) + (large ? " large" : " normal");
            EXPECT_EQ(Get<QLabel>(*w, "LabelGameTitle")->text(), ArcadeSystemTitle(system)) << name;
            const int versionLine = Get<QLabel>(*w, "LabelEmulatorVersion")->font().pointSize();
            // A list with exactly one size checks two things at once: the path appears a single
            // time, and in the same point size as the version line.
            EXPECT_EQ(linesNaming(*w, context.defaultsFile), QList<int>{versionLine}) << name;
            // Only Supermodel and ZiNc go on to the game part; Daphne and Model 2 are done after
            // their defaults.
            if (system != 2 && system != 8)
                continue;
            // A game's file: its own line, in the version line's size; no "Unknown" version.
            context.mode = 1;
            context.gameTitle = QStringLiteral("Scud Race");
            context.gameNameLine = QStringLiteral("scud");
            context.gameFile = dir.path() + "/emulator_ini/scud.ini";
            w = make();
            w->show();
            // With the version "Unknown", the line holds the game's name alone. The size is then
            // read from this new window, not kept from the one before.
            EXPECT_EQ(Get<QLabel>(*w, "LabelEmulatorVersion")->text(), "name: scud") << name;
            EXPECT_EQ(linesNaming(*w, context.gameFile),
                      QList<int>{Get<QLabel>(*w, "LabelEmulatorVersion")->font().pointSize()}) << name;
        }
    }
}
