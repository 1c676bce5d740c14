// The values the program's settings files may hold, key by key, as the windows, menus and lists
// that own the keys give them: a value at either end of its key's range is read as it stands and
// survives a save, while one step beyond is read as the default and reported.
#include "core/ConsoleSystemKeys.h"
#include "core/DisplaySettings.h"
#include "core/ExtrasSettings.h"
#include "core/GamesFilterSettings.h"
#include "core/IniFile.h"
#include "core/MainIniSettings.h"
#include "core/SharedTables.h"
#include "core/SplashSettings.h"

#include "common/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <limits>

namespace {

// Upper end shared by sizes, window positions and some list indexes. ScreenLeft and ScreenTop use
// it negated as well, so they are accepted from -32767 to 32767, and -32768 and 32768 are the
// first values that must be reported.
constexpr int Pixels = 32767;
// AnyLow and AnyHigh double as markers for an end that has no step beyond it: valueOf compares a
// range's ends with them and then gives no value. LastSelectedSysID uses both, so it is tested at
// its two ends and left out of the beyond files altogether.
constexpr int AnyLow = std::numeric_limits<int>::min();
constexpr int AnyHigh = std::numeric_limits<int>::max();

// Reads `in`, answering what it reported; writes what it read into `out` where the file has a
// writer here (an empty `out` asks for no writing).
using ReadAndWrite = std::function<QStringList(const QString &in, const QString &out)>;

// The adapters from here to LayoutSwitches give loaders with different signatures one shape, so
// the test can drive each file the same way. Each call starts from a freshly built settings
// object, so a value kept from an earlier pass cannot hide a key that was not read.
QStringList MainIni(const QString &in, const QString &out)
{
    MainIniSettings s;
    QStringList notes;
    LoadMainIni(s, in, QSize(1920, 1080), nullptr, &notes);
    if (!out.isEmpty())
        SaveMainIni(s, out);
    return notes;
}

QStringList GamesFilters(const QString &in, const QString &out)
{
    GamesFilterSettings s;
    QStringList notes;
    LoadAllGamesFilterSettings(s, in, false, &notes);
    if (!out.isEmpty())
        SaveAllGamesFilterSettings(s, out);
    return notes;
}

// The file has two independent readers, one for the documents panel and one for the guide. Both
// add to the same list, so the caller sees the reports of both sections together.
QStringList Extras(const QString &in, const QString &out)
{
    GameDocumentsSettings docs;
    CleanInstallOptions options;
    QStringList notes;
    LoadGameDocumentsSettings(docs, in, &notes);
    LoadCleanInstallOptions(options, in, &notes);
    if (!out.isEmpty()) {
        // Both writers get the same path, and the test looks for the GameDocuments keys only after
        // the second has run. The second save therefore has to leave the first one's section in
        // place.
        SaveGameDocumentsSettings(docs, out);
        SaveCleanInstallOptions(options, out);
    }
    return notes;
}

// Unlike its neighbours, the reader returns the settings instead of filling an object, and the
// writer takes the path before the settings.
QStringList Splash(const QString &in, const QString &out)
{
    QStringList notes;
    const SplashSettings s = ReadSplashSettings(in, &notes);
    if (!out.isEmpty())
        WriteSplashSettings(out, s);
    return notes;
}

QStringList VideoPreview(const QString &in, const QString &out)
{
    VideoPreviewSettings s;
    QStringList notes;
    LoadVideoPreviewSettings(s, in, true, true, true, &notes);
    if (!out.isEmpty())
        SaveVideoPreviewSettings(s, out);
    return notes;
}

QStringList Fonts(const QString &in, const QString &out)
{
    GamesListFontSet s;
    QStringList notes;
    LoadCustomFonts(s, in, false, false, &notes);
    if (!out.isEmpty())
        SaveCustomFonts(s, out);
    return notes;
}

// LoadImageCategoryAppearance takes two paths and two note lists, one pair for the category file
// and one for the layouts file. Here only the first pair is filled, and LayoutSwitches fills only
// the second, so each adapter reports on its own file alone.
QStringList ImageCategory(const QString &in, const QString &out)
{
    ImageAppearance a;
    QStringList notes;
    LoadSingleBackgroundColor(a, in, false, false, &notes);
    LoadImageCategoryAppearance(a, in, QString(), false, false, &notes, nullptr);
    if (!out.isEmpty())
        SaveSingleBackgroundColor(a, out, false);
    return notes;
}

// The second path has no name because nothing is written for this file. The two loaders read the
// same input for different keys and must not report the same value twice, since the test compares
// the complete list of notes.
QStringList LayoutSwitches(const QString &in, const QString &)
{
    ImageAppearance a;
    QStringList notes;
    LoadImageCategoryAppearance(a, QString(), in, false, false, nullptr, &notes);
    LoadSingleLayoutImageCategory(a, in, &notes);
    return notes;
}

// One integer key with both ends inclusive. A row such as ViewMode 0 to 5 means that 0 and 5 are
// read without a note, while -1 and 6 must each produce one. Rows are filled by position, so a new
// field belongs at the end with a default, as below has.
struct Range {
    QByteArray section;
    QByteArray key;
    int low;
    int high;
    // With false, valueOf gives nothing for the low side, so the key is neither written to that
    // file nor expected among the notes. The step above the high end is still tested.
    bool below = true;   // false: the value below the range has a meaning of its own
};

// One settings file with the adapter that reads it and the keys to try. The name serves only to
// label failures: the test writes its input to a temporary in.ini, which is why two entries can
// both be called zv_extras.ini.
struct SettingsFile {
    const char *name;
    ReadAndWrite readAndWrite;
    // When false, the adapter gets no output path and the test stops after comparing the notes.
    bool writes;   // the value read is written back by the file's own writer
    std::vector<Range> keys;
};

// Every switch of a section: 0 and 1.
void Switches(std::vector<Range> &keys, const QByteArray &section, std::initializer_list<const char *> names)
{
    // Over the four passes each switch is written as 0, 1, -1 and 2, and the last two must be
    // reported. Rows are added behind those already in the list.
    for (const char *name : names)
        keys.push_back({section, name, 0, 1});
}

// Builds the whole table afresh on each call. To cover a new key, add a row under the section its
// loader reads; a misspelt section or key fails in the beyond passes, because the loader never
// reports the value the test expects to see rejected.
std::vector<SettingsFile> SettingsFiles()
{
    std::vector<SettingsFile> files;

    SettingsFile main{"Zorvane.ini", MainIni, true, {
        {"Configuration", "ScreenWidth", 1, Pixels},
        {"Configuration", "ScreenHeight", 1, Pixels},
        {"Configuration", "MainSplitterPos", 0, Pixels},
        {"Configuration", "ScreenLeft", -Pixels, Pixels},
        {"Configuration", "ScreenTop", -Pixels, Pixels},
        {"Configuration", "ViewMode", 0, 5},   // Details .. Thumbnails
        {"ToolBar", "GamesFilters_IconSize", 0, 2},   // Extra Large, Large, Small
        {"ListFilter", "ArcadeGames_IconSize", 0, 3},   // 128, 68, 48 and 30x24 tiles
        {"ListFilter", "ParentClone", 0, 2},
        {"ListFilter", "HaveMiss", 0, 5},
        {"ListFilter", "DriverStatus", 0, 4},
        {"ListFilter", "DriverStatusCategory", 0, 4},
        {"ListFilter", "SearchBarFilterIndex", 0, 12},   // the thirteen search fields
        {"Selected", "LastSelectedSysID", AnyLow, AnyHigh},   // 32-bit
        {"Selected", "LastSelectedMediaType", -1, 255},        // a byte, -1 for none
        {"Selected", "LastSelectedMachineType", 0, 255},       // a byte
        {"Preferences", "GameIconSize", 0, 4},        // Mega Large .. Small
        {"Preferences", "TilesViewCellSize", 0, 3},   // Ultra Large .. Standard
        {"Preferences", "ScanGamesMode", 0, 2},       // Full, Quick, Force
        {"Preferences", "CreateMAMESoftwareListGames", 0, 2},
        {"Preferences", "ScanSetsModeMAME", 0, 2},
        {"Preferences", "TitleRemoveExtraText", 0, 3},
        {"Preferences", "IncrementalSearch", 0, 1},    // title, set name
        {"Preferences", "BrowseGameWithArcadeControl", 0, 4},   // keyboard and the four controllers
        {"MAMEMachinesFilterPanel", "PanelSize", 0, Pixels},
        {"MAMEMachinesFilterPanel", "Filter_HaveMiss", 0, 3},
        {"MAMEMachinesFilterPanel", "Filter_DriverStatus", 0, 4},
        {"MAMEMachinesFilterPanel", "Filter_SaveState", 0, 3},
        {"MAMEMachinesFilterPanel", "Filter_MachinesList", 0, 2},
        {"MAMEMachinesFilterPanel", "Machine", 0, Pixels},
        {"MAMEMachinesFilterPanel", "SaveState", 0, Pixels},
        {"MAMEMachinesFilterPanel", "GameIconSize", 0, 4},
        {"Images", "ImageResampler", 0, 3},   // Off, Linear, Cosine, Hermite
        {"Images", "LayoutIndex", 0, 26},     // the 27 screenshot layouts
    }};
    Switches(main.keys, "Configuration", {"HideDOSBoxEmuVersionCreateGames", "HideDOSBoxRunGame"});
    Switches(main.keys, "ToolBar", {"GamesFilters_BoundToGamesPanel", "GamesFilters_Visible", "ImagesBar_Visible"});
    Switches(main.keys, "Appearance", {"GamesFontDialogShowAvailableOnly", "GamesFontShowFontName"});
    Switches(main.keys, "ListFilter",
             {"SystemQuickFilterEnabled", "SearchBarFilterIncludeFilters", "SearchBarControlsIncludeMainFilters",
              "SearchBarUseSmallIcons", "SearchBarBarShowFilterLabels"});
    Switches(main.keys, "Preferences",
             {"ShowFavIconInGame", "DisableCloneIndent", "DisableStatusIcons", "ShowStatusFirstLetterOnly",
              "ShowHideStatusTexts", "ShortDriverStatusColumnTitles", "HideSecondsLastPlayed", "HideSecondsTotalPlaytime",
              "DisableNaturalSorting", "GameMultilineCaptions", "GameAddLeadingZeroVersionInfo",
              "ShowGrayscaleIconGamesMissROMsCHDs", "AddMAMEDeviceSetsWithNoROMs", "PlayersInfoFromIniOnly",
              "NewTitleFormat", "ShowGamesStatusBar", "ShowMAMEMachinesStatusBar", "AutoRunArcadeMAMEWithAlterMAME",
              "AutoRunArcadeMAMEWithAlterMAME2", "EnableAutoRunConsoleComputerGamesWithMAME",
              "UseAlternateFrontendIcons", "DisableMinimize", "AllowOneInstance", "IgnoreExitCode1InvalidFunction",
              "LeftAlignEmulatorGameTextMessageBox", "DisableDeleteSelectedGames", "ShowEmulatorFullCommandLine",
              "NightModeEnabled", "NightModeProfileUseColorsActiveProfile", "4KModeDisable",
              "RestoreInternetGameInfoStartup", "ArcadeSlikStik_Swap2ndStick", "MAMESettings_ValidateAllCustomFiles",
              "CustomizeMAMESoftwareList_LargeIcons"});
    Switches(main.keys, "Vexa_",
             {"EnableVexa_Icons", "ShowParentIcons", "ShowCloneIcons", "PopupEnableDeviceSetCustomIcon",
              "ShowGameBiosIcons", "ShowGameDriverIcons", "ForceGameBiosIcons", "ForceGameDriverIcons"});
    Switches(main.keys, "Images",
             {"Stretch", "StretchLargerImages", "DisableAspectRatio", "DisplayGameSnapWhenNoArtwork", "DisplayParent",
              "ShowImages", "DisableThreadedLoading", "FixRetroArchImageFileNames"});
    // push_back stores a copy, so the Switches calls for a file must come before this step. Rows
    // added to the local object afterwards would never be tested. The same holds for the files
    // below.
    files.push_back(main);

    SettingsFile filters{"games_filters.ini", GamesFilters, true, {
        {"Thumbnails", "SystemIconSize", 0, 3},      // Medium .. Mega Large
        {"Thumbnails", "MediaTypeIconSize", 0, 2},   // Medium .. Extra Large
        {"Miscellaneous", "BiosNoBios", 0, 2},
        {"Miscellaneous", "InterfaceType", 0, 2},
        {"Miscellaneous", "AudioType", 0, 3},
        {"Miscellaneous", "DevicesNoDevices", 0, 2},
        {"Miscellaneous", "GamesROMs", 0, 3},
        {"Miscellaneous", "ScreenOrientation", 0, 3},
        {"Miscellaneous", "SaveState", 0, 3},
        {"Miscellaneous", "SpecialList", 0, 2},
        {"Miscellaneous", "Cocktail", 0, 2},
        {"Miscellaneous", "ArtworkRequired", 0, 2},
    }};
    Switches(filters.keys, "Thumbnails",
             {"ShowBorder", "ShowParent", "ShowTitle", "MaintainAspectRatio", "SystemIconVisible", "MediaTypeIconVisible",
              "GameIconVisible", "FavoriteIconVisible", "SpecialIconVisible", "LeftAlignIcons", "ShowIconInNoThumbnail"});
    Switches(filters.keys, "MachineType",
             {"ArcadeSystems", "ConsoleSystems", "ComputerSystems", "HandheldSystems", "MAMEMachinesWithSoftwareList",
              "MAMEMachinesWithoutSoftwareList", "MAMESoftwareListGames", "EnableMAMEMachinesFilterPanel"});
    Switches(filters.keys, "ListFilter_Arcade", {"All Systems", "MAME", "ZiNc"});
    Switches(filters.keys, "ListFilter_ArcadeQuick", {"MAME", "ZiNc"});
    // The console systems' keys are their display names.
    for (const int system : {0, 66})
        filters.keys.push_back({"ListFilter_ConsoleComputer", ConsoleSystemDisplayName(system).toUtf8(), 0, 1});
    // The key text is taken from the system table, so it follows a change of name there. It is
    // turned into UTF-8 here and back into a QString by the test, which keeps names with non-ASCII
    // letters whole.
    filters.keys.push_back({"ListFilter_ConsoleComputerQuick", ConsoleSystemDisplayName(66).toUtf8(), 0, 1});
    Switches(filters.keys, "Miscellaneous",
             {"HideBiosSets", "HideDeviceSets", "CategoryCasino", "CategoryFruitMachines", "CategorySlotMachines",
              "CategoryRhythm", "CategoryMature", "CategoryMahjong", "CategoryTabletop", "CategoryPinMAME",
              "CategoryBoardGame", "CategoryQuiz", "CategoryUtilities", "CategoryCalculator", "CategoryEducational",
              "CategoryElectronic", "CategoryPrinters", "CategoryPhones", "CategoryMusic", "CategoryMAMEConsoleMachines",
              "CategoryMAMEComputerMachines", "CategoryMAMEHandheldMachines", "HideGamesWithCHDFiles",
              "HideNoDumpROMsGames", "OnlyNeoGeoMVS", "OnlySTVMultiSlot", "ShowMergedSetsOnly",
              "ShowOnlySetsCRC32Collision", "HideMAMESoftlist_vgmplay", "FilterMAMEGamesMainCPU"});
    files.push_back(filters);

    SettingsFile extras{"zv_extras.ini", Extras, true, {
        {"GameDocuments", "LayoutTop_Height", 0, Pixels},
        {"GameDocuments", "LayoutBottom_Height", 0, Pixels},
        {"GameDocuments", "LayoutLeft_Width", 0, Pixels},
        {"GameDocuments", "LayoutRight_Width", 0, Pixels},
        {"GameDocuments", "LayoutIndex", 0, 3},   // top, bottom, left, right
        {"GameDocuments", "DisplayMode", 0, 1},
        {"GameDocuments", "DisplayModeTabIndex", 0, 1},   // Images, Docs
    }};
    Switches(extras.keys, "GameDocuments", {"AutoGameDocs"});
    files.push_back(extras);
    // The guide's options, all unticked, are not written (the guide then offers its defaults).
    SettingsFile guide{"zv_extras.ini", Extras, false, {}};
    // These keys have an entry of their own because of the low pass: with all five at 0 the save
    // leaves them out, and the comparison would find <missing> instead of 0. Marking the entry as
    // not written avoids that while the GameDocuments rows keep their save check.
    Switches(guide.keys, "CleanInstall",
             {"SelectArcadeEmulators", "CreateArcadeGamesList", "SelectConsoleComputerEmulators",
              "SelectConsoleComputerGamesFolders", "CreateConsoleComputerGamesList"});
    files.push_back(guide);

    // Several ranges here do not start at 0, so zero itself can be out of range: a
    // TextShadowDistance of 0 or 4 is reported, and so is a VersionInfoPositionX of 3 or 921.
    SettingsFile splash{"splash.ini", Splash, true, {
        {"Splash", "TextShadowDistance", 1, 3},
        {"Splash", "TextShadowDistance_4K", 1, 3},
        {"Splash", "VersionInfoPositionX", 4, 920},
        {"Splash", "VersionInfoPositionY", 0, 582},
        {"Splash", "VersionInfoPositionX_4K", 4, 3000},
        {"Splash", "VersionInfoPositionY_4K", 0, 3000},
        {"Splash", "VersionInfoPositionX_4Kx2", 4, 3000},
        {"Splash", "VersionInfoPositionY_4Kx2", 0, 3000},
        {"Splash", "ProgressBarColorScheme", 0, 12},   // "Custom Colors" and the twelve schemes
    }};
    Switches(splash.keys, "Splash",
             {"EnableAlternateLogoFile", "EnableTextsAlternateLayout", "ShowTextShadows", "TextShadow_OneColor",
              "UltraSize_4Kx2"});
    files.push_back(splash);

    SettingsFile video{"videopreview.ini", VideoPreview, true, {}};
    Switches(video.keys, "MediaPlayer", {"Enabled", "AutoPlay", "ParentGameVideo", "PlayDummyVideo"});
    files.push_back(video);

    // The style is a sum of flags, so every combination lies between 0 (none set) and 1 + 2 + 4 +
    // 8 = 15, and 16 is the first value above. For the size, 0 and 201 are the values to be
    // reported.
    files.push_back({"sysgamecustomfont.ini", Fonts, true, {
        {"Parent Game", "FontStyle", 0, 15},   // bold 1, italic 2, underline 4, strike-out 8
        {"Parent Game", "FontSize", 1, 200},
    }});

    SettingsFile category{"image_category.ini", ImageCategory, false, {}};
    Switches(category.keys, "SingleBackground", {"Enabled"});
    // Numbers 00 and 16 are the first and last of the 17 image categories, so the loader's walk
    // over them is tried at both ends.
    Switches(category.keys, "Category", {"image_00_titlesnap_enabled", "image_16_select_enabled"});
    files.push_back(category);

    SettingsFile layouts{"screenshot_layouts.ini", LayoutSwitches, false, {
        // The 17 image categories; 255 (and so -1) is the Game Snapshot of older files.
        {"Single", "image1_category", 0, 16, false},
    }};
    // Section names come from the layout table, here for layout 1 and for the last one. In the
    // pass below the ranges only these two switches are written, as -1, giving two notes; in the
    // pass above, image1_category joins them as 17, giving three.
    for (const int layout : {1, ScreenshotLayoutCount - 1})
        Switches(layouts.keys, GetLayoutName(layout).toUtf8(), {"visible"});
    files.push_back(layouts);
    return files;
}

}   // namespace

// Each file is written with every key at one end of its range at once (then every key one step
// beyond it), so a key read from the wrong section or limited by another shows up.
TEST(SettingsRanges, EveryKeyTakesBothEndsOfItsRangeAndNothingBeyond)
{
    enum Pick { Low, High, BelowLow, AboveHigh };
    // Gives the value to write for a key in a pass, or nothing where the range has no such value.
    // LastSelectedMediaType, -1 to 255, yields -1, 255, -2 and 256. The ends are widened to qint64
    // before the step, so the sum is not done in int.
    const auto valueOf = [](const Range &r, Pick pick) -> std::optional<qint64> {
        switch (pick) {
        case Low: return r.low;
        case High: return r.high;
        case BelowLow: return r.low == AnyLow || !r.below ? std::nullopt : std::optional<qint64>(qint64(r.low) - 1);
        case AboveHigh: return r.high == AnyHigh ? std::nullopt : std::optional<qint64>(qint64(r.high) + 1);
        }
        return std::nullopt;
    };
    for (const SettingsFile &file : SettingsFiles()) {
        for (const Pick pick : {Low, High, BelowLow, AboveHigh}) {
            // Both beyond passes carry the same label; the values in the compared notes tell which
            // side failed, such as ViewMode=-1 or ViewMode=6.
            SCOPED_TRACE(std::string(file.name) + (pick == Low ? " low ends" : pick == High ? " high ends" : " beyond"));
            // A new directory and a new IniFile for each pass keep files and keys of an earlier
            // pass from being read again.
            QTemporaryDir dir;
            const QString in = dir.filePath(QStringLiteral("in.ini"));
            const QString out = dir.filePath(QStringLiteral("out.ini"));
            IniFile ini;
            QStringList expectedNotes;
            for (const Range &r : file.keys)
                if (const std::optional<qint64> value = valueOf(r, pick)) {
                    ini.WriteInteger(QString::fromUtf8(r.section), QString::fromUtf8(r.key), *value);
                    // A rejected value must be reported in exactly this form, for example
                    // [Configuration] ViewMode=6. In the Low and High passes the expected list
                    // stays empty, so a single note about an accepted value fails the test.
                    if (pick == BelowLow || pick == AboveHigh)
                        expectedNotes << "[" + QString::fromUtf8(r.section) + "] " + QString::fromUtf8(r.key) + "="
                                             + QString::number(*value);
                }
            // Stops the test if the input cannot be written, since the mismatches that followed
            // would say nothing about the ranges.
            ASSERT_TRUE(ini.WriteTo(in));
            QStringList notes = file.readAndWrite(in, file.writes && (pick == Low || pick == High) ? out : QString());
            // Loaders report in the order they read, while the expected notes follow the table's
            // rows. Sorting both removes that difference but keeps duplicates, so a value reported
            // twice still fails.
            notes.sort();
            expectedNotes.sort();
            EXPECT_EQ(notes, expectedNotes);
            // No output path was passed in these cases, so there is no saved file to compare.
            if (!file.writes || pick == BelowLow || pick == AboveHigh)
                continue;
            const IniFile saved(out);
            // The saved values are compared as text, and the <missing> default separates a key the
            // writer left out from one saved as 0. Dereferencing valueOf relies on the skip above:
            // only Low and High get here, and both have a value for every range.
            for (const Range &r : file.keys)
                EXPECT_EQ(saved.ReadString(QString::fromUtf8(r.section), QString::fromUtf8(r.key), "<missing>"),
                          QString::number(*valueOf(r, pick)))
                    << "[" << r.section.toStdString() << "] " << r.key.toStdString() << " not kept by a save";
        }
    }
}
