// The files the image settings windows read and write: layout categories, category appearance
// and MAME's snapshot folder.
#include "MediaFixtures.h"

#include "core/DisplaySettings.h"
#include "core/IniFile.h"
#include "core/EmulatorOptionFiles.h"
#include "media/preview/ImageSettingsFiles.h"
#include "media/preview/ScreenshotLayouts.h"

#include <gtest/gtest.h>

// Loads a hand-written ini, edits the resulting set, saves it into an empty IniFile and loads that
// again, so reader and writer are checked against each other. The one set runs through the whole
// test: the console switch expected at the end still comes from the first load.
TEST(LayoutCategories, RoundTripWithValidation)
{
    IniFile ini;
    // The number in a key is the index in the arrays: image2_category lands in Category[2] and
    // image4conscomp_category in ConsoleCategory[4].
    ini.LoadFromText("[settings]\r\nUseCustomCategoryConsoleComputer=1\r\n"
                     "[Single]\r\nimage1_category=255\r\nimage1conscomp_category=-1\r\n"
                     "[" + GetLayoutName(1).toUtf8() + "]\r\nimage2_category=99\r\nimage2_enabled=0\r\nvisible=0\r\n"
                     "[" + GetLayoutName(9).toUtf8() + "]\r\nimage4_category=16\r\nimage4conscomp_category=767\r\n");
    LayoutCategorySet set;
    LoadLayoutCategories(set, ini);
    EXPECT_TRUE(set.UseCustomCategoryConsoleComputer);
    EXPECT_EQ(set.Layouts[0].Category[1], 1) << "255 is Game Snapshot";
    EXPECT_EQ(set.Layouts[0].ConsoleCategory[1], 1) << "-1 is Game Snapshot";
    // 99 does not have 255 as its low byte, so it is not taken for the old "no category" and falls
    // back to this panel's own default.
    EXPECT_EQ(set.Layouts[1].Category[2], GetLayoutDefaultCategory(1, 2)) << "out of range: the default";
    EXPECT_FALSE(set.Layouts[1].Image2Enabled);
    EXPECT_TRUE(set.Layouts[1].Visible) << "visibility is not read from the layout's section here";
    EXPECT_EQ(set.Layouts[9].Category[4], 16);
    // 767 is 2 * 256 + 255, so it reads as Game Snapshot (1) just as a plain 255 does.
    EXPECT_EQ(set.Layouts[9].ConsoleCategory[4], 1) << "767 has the low byte 255";

    set.Layouts[3].Category[3] = 5;
    set.Layouts[3].ConsoleCategory[2] = 7;
    set.Layouts[3].Image3Enabled = false;
    set.Layouts[4].Visible = false;
    // Starts empty, so a key found in it below can only have been written by SaveLayoutCategories.
    IniFile saved;
    SaveLayoutCategories(set, saved);
    EXPECT_FALSE(saved.ValueExists(GetLayoutName(0), "visible")) << "Single is always shown";
    EXPECT_FALSE(saved.ValueExists(GetLayoutName(3), "image4_category")) << "a triple layout has no panel 4";
    // The fallback is 1, so a missing key would fail here; only a written 0 passes.
    EXPECT_EQ(saved.ReadInteger(GetLayoutName(4), "visible", 1), 0);
    LayoutCategorySet back;
    LoadLayoutCategories(back, saved);
    // Visible is left out of the comparison because LoadLayoutCategories does not take it from the
    // layout's section; the saved value is checked in the ini itself above.
    for (int l = 0; l < ScreenshotLayoutCount; ++l) {
        EXPECT_EQ(back.Layouts[size_t(l)].Category, set.Layouts[size_t(l)].Category) << l;
        EXPECT_EQ(back.Layouts[size_t(l)].ConsoleCategory, set.Layouts[size_t(l)].ConsoleCategory) << l;
        EXPECT_EQ(back.Layouts[size_t(l)].Image2Enabled, set.Layouts[size_t(l)].Image2Enabled) << l;
        EXPECT_EQ(back.Layouts[size_t(l)].Image3Enabled, set.Layouts[size_t(l)].Image3Enabled) << l;
    }
    EXPECT_TRUE(back.UseCustomCategoryConsoleComputer);
}

TEST(CategoryAppearance, ColoursByModeNoGameSnapshotSwitchAndReadOnlyFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("image_category.ini");
    ImageAppearance a;
    a.BackgroundColor[2] = 255;
    a.Enabled[3] = 0;
    a.Enabled[1] = 0;   // never written: Game Snapshot cannot be hidden
    ASSERT_TRUE(SaveCategoryAppearance(a, file, false));
    // A second colour, different from the first, shows which section each save wrote: false goes
    // to Category, true to NightMode. The night save must leave the 255 in Category alone.
    a.BackgroundColor[2] = 65280;
    ASSERT_TRUE(SaveCategoryAppearance(a, file, true));
    const IniFile ini(file);
    const QString marquee = QString::fromLatin1(ImageCategoryTable[2].IdKey);
    EXPECT_EQ(ini.ReadInteger("Category", marquee + "_bkcolor", -1), 255);
    EXPECT_EQ(ini.ReadInteger("NightMode", marquee + "_bkcolor", -1), 65280);
    EXPECT_FALSE(ini.ValueExists("NightMode", marquee + "_enabled")) << "switches go to Category only";
    EXPECT_FALSE(ini.ValueExists("Category", QString::fromLatin1(ImageCategoryTable[1].IdKey) + "_enabled"));
    // What the start-up reader makes of it.
    for (bool night : {false, true}) {
        // A fresh object for each mode, so the night pass cannot pass on values left from the day
        // pass. Enabled[1] comes back as 1 although 0 was set before saving, because no key was
        // written for it.
        ImageAppearance read;
        LoadImageCategoryAppearance(read, file, QString(), night, false);
        EXPECT_EQ(read.BackgroundColor[2], night ? 65280 : 255);
        EXPECT_EQ(read.Enabled[3], 0);
        EXPECT_EQ(read.Enabled[1], 1);
    }
    // The appearance now holds 65280 while Category in the file holds 255, so a save that got
    // through would change the bytes compared below.
    const QByteArray before = ReadFile(file);
    QFile(file).setPermissions(QFileDevice::ReadOwner);
    EXPECT_FALSE(SaveCategoryAppearance(a, file, false));
    EXPECT_EQ(ReadFile(file), before);
}

TEST(SnapshotDirectory, ReadingTheOptionFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("mame.ini");
    struct Case {
        QByteArray text;
        // No value means that no line sets the option. A line with the bare key still counts and
        // gives "snap"; of two lines the last one wins, and quotes and semicolons are kept as
        // written.
        std::optional<QString> value;
    } cases[] = {
        {"rompath roms\r\nsnapshot_directory        snap\r\n", QString("snap")},
        {"snapshot_directory\r\n", QString("snap")},
        {"snapshot_directory         \n", QString("snap")},
        {"#snapshot_directory        old\nsnapshot_directoryX       no\n", std::nullopt},
        {"snapshot_directory        a\nsnapshot_directory        b\n", QString("b")},
        {"snapshot_directory        \"/data/my snaps;/more\"\n", QString("\"/data/my snaps;/more\"")},
    };
    for (const Case &c : cases) {
        WriteFile(file, c.text);
        EXPECT_EQ(ReadSnapshotDirectory(file), c.value) << c.text.toStdString();
    }
    // A missing file gives the same answer as a file without the option.
    EXPECT_FALSE(ReadSnapshotDirectory(dir.filePath("missing.ini")).has_value());
}

// screenshot_layouts.ini: a category, switch or panel size outside what the editor and the
// splitters give it reads as the default and is noted once as "[section] key=value"; the old
// "no category" (low byte 255) stays Game Snapshot without a note.
TEST(LayoutCategories, ValuesOutOfRangeTakeTheirDefaults)
{
    using Get = int (*)(const IniFile &ini);
    // The readers capture nothing, so they convert to the plain function pointer Get and can sit
    // in the table; switches are turned into int to share one expected column.
    const Get useConsole = [](const IniFile &ini) {
        LayoutCategorySet set;
        LoadLayoutCategories(set, ini);
        return int(set.UseCustomCategoryConsoleComputer);
    };
    const Get dualPanel2 = [](const IniFile &ini) {
        LayoutCategorySet set;
        LoadLayoutCategories(set, ini);
        return set.Layouts[1].Category[2];
    };
    const Get triplePanel3Shown = [](const IniFile &ini) {
        LayoutCategorySet set;
        LoadLayoutCategories(set, ini);
        return int(set.Layouts[3].Image3Enabled);
    };
    const Get dualHeight = [](const IniFile &ini) { return LoadScreenshotLayout(ini, 1, 400, 300).Sizes.at("height1"); };
    // Taken from an empty ini with the same layout and size arguments, so the rows compare with
    // the real default instead of a copied number.
    const int defaultHeight = dualHeight(IniFile());
    const QByteArray dual = GetLayoutName(1).toUtf8();
    const QByteArray triple = GetLayoutName(3).toUtf8();
    // The expected value and the note are separate columns because 255 is changed to 1 without a
    // note, while 17, one past the 16 accepted in the round trip, gives the default and a note.
    const struct {
        QByteArray section;
        const char *key, *value;
        Get get;
        int expected;
        bool noted;
    } rows[] = {
        {"settings", "UseCustomCategoryConsoleComputer", "2", useConsole, 0, true},
        {"settings", "UseCustomCategoryConsoleComputer", "1", useConsole, 1, false},
        {dual, "image2_category", "17", dualPanel2, GetLayoutDefaultCategory(1, 2), true},
        {dual, "image2_category", "snap", dualPanel2, GetLayoutDefaultCategory(1, 2), true},
        {dual, "image2_category", "255", dualPanel2, 1, false},
        {dual, "image2_category", "6", dualPanel2, 6, false},
        {triple, "image3_enabled", "5", triplePanel3Shown, 1, true},
        {dual, "height1", "-10", dualHeight, defaultHeight, true},
        {dual, "height1", "120", dualHeight, 120, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE("[" + r.section.toStdString() + "] " + r.key + "=" + r.value);
        IniFile ini;
        // Each ini holds a single key, so a note can only be about this row.
        ini.LoadFromText("[" + r.section + "]\r\n" + r.key + "=" + r.value + "\r\n");
        EXPECT_EQ(r.get(ini), r.expected);
        // Compares the whole list, so a second note or a reworded value fails too; the first row
        // must give exactly "[settings] UseCustomCategoryConsoleComputer=2".
        EXPECT_EQ(ScreenshotLayoutsOutOfRange(ini),
                  r.noted ? QStringList{"[" + QString::fromUtf8(r.section) + "] " + r.key + "=" + r.value} : QStringList());
    }
}
