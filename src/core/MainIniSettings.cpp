/*
 * Moves the main INI's values between the file and a MainIniSettings. MainIntKeys ties plain
 * integer keys to their field, range and section and serves both directions: LoadMainIni hands it
 * to ReadIntegerKeys, and the Writer used by SaveMainIni looks keys up in it. Text, and numbers
 * with a computed default, a condition or a differently named field, are handled by hand in both
 * functions. A new plain integer setting therefore needs a field, a table entry and its name in
 * SaveMainIni, which builds the file from nothing and drops whatever it does not write.
 */
#include "core/MainIniSettings.h"

#include "core/GamesFilterSettings.h"
#include "core/IniFile.h"
#include "core/SharedTables.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <QFileInfo>

namespace {

// The table keeps pointers to these section names and Writer::Field compares addresses, so a
// section must be passed as the constant itself; a copy with the same text would match no entry.
const QString Configuration = QStringLiteral("Configuration");
const QString ToolBar = QStringLiteral("ToolBar");
const QString Appearance = QStringLiteral("Appearance");
const QString ListFilter = QStringLiteral("ListFilter");
const QString Selected = QStringLiteral("Selected");
const QString StartupSection = QStringLiteral("SelectGameStartup");
const QString Preferences = QStringLiteral("Preferences");
const QString Vexa = QStringLiteral("Vexa_");
const QString Machines = QStringLiteral("MAMEMachinesFilterPanel");
const QString Images = QStringLiteral("Images");

using MainIntKey = IntegerKey<MainIniSettings>;

// The key text is made from the field's name, so renaming a field renames its key, and a value
// saved under the old name is no longer found. ZV_KEY(Images, Stretch) gives key "Stretch", field
// Stretch, range 0 to 1, section Images.
#define ZV_KEY(section, name) MainIntKey{#name, &MainIniSettings::name, 0, 1, &section}
#define ZV_RANGE(section, name, low, high) MainIntKey{#name, &MainIniSettings::name, low, high, &section}

constexpr int MaxPixels = 32767;
// A key the program stores any 32-bit number in.
constexpr struct {
    int low = std::numeric_limits<int>::min();
    int high = std::numeric_limits<int>::max();
} AnyInteger;

// Integer keys whose value is read as it stands (corrections follow in LoadMainIni); ZV_KEY
// ones are switches (0 or 1).
const MainIntKey MainIntKeys[] = {
    ZV_RANGE(Configuration, ScreenWidth, 1, MaxPixels), ZV_RANGE(Configuration, ScreenHeight, 1, MaxPixels),
    ZV_RANGE(Configuration, MainSplitterPos, 0, MaxPixels),
    ZV_KEY(Configuration, HideDOSBoxEmuVersionCreateGames), ZV_KEY(Configuration, HideDOSBoxRunGame),
    ZV_RANGE(Configuration, ViewMode, 0, 5),
    ZV_KEY(ToolBar, GamesFilters_BoundToGamesPanel), ZV_RANGE(ToolBar, GamesFilters_IconSize, 0, 2),
    ZV_KEY(ToolBar, GamesFilters_Visible), ZV_KEY(ToolBar, ImagesBar_Visible),
    ZV_KEY(Appearance, GamesFontDialogShowAvailableOnly), ZV_KEY(Appearance, GamesFontShowFontName),
    ZV_KEY(ListFilter, SystemQuickFilterEnabled), ZV_RANGE(ListFilter, ArcadeGames_IconSize, 0, 3),
    ZV_RANGE(ListFilter, ParentClone, 0, 2), ZV_RANGE(ListFilter, HaveMiss, 0, 5), ZV_RANGE(ListFilter, DriverStatus, 0, 4),
    ZV_RANGE(ListFilter, DriverStatusCategory, 0, 4), ZV_KEY(ListFilter, SearchBarFilterIncludeFilters),
    ZV_RANGE(ListFilter, SearchBarFilterIndex, 0, 12), ZV_KEY(ListFilter, SearchBarControlsIncludeMainFilters),
    ZV_KEY(ListFilter, SearchBarUseSmallIcons), ZV_KEY(ListFilter, SearchBarBarShowFilterLabels),
    ZV_RANGE(Selected, LastSelectedSysID, AnyInteger.low, AnyInteger.high),
    ZV_RANGE(Selected, LastSelectedMediaType, -1, 255), ZV_RANGE(Selected, LastSelectedMachineType, 0, 255),
    ZV_KEY(Preferences, ShowFavIconInGame), ZV_KEY(Preferences, DisableCloneIndent),
    ZV_KEY(Preferences, DisableStatusIcons), ZV_KEY(Preferences, ShowStatusFirstLetterOnly),
    ZV_KEY(Preferences, ShowHideStatusTexts), ZV_KEY(Preferences, ShortDriverStatusColumnTitles),
    ZV_KEY(Preferences, HideSecondsLastPlayed), ZV_KEY(Preferences, HideSecondsTotalPlaytime),
    ZV_KEY(Preferences, DisableNaturalSorting), ZV_KEY(Preferences, GameMultilineCaptions),
    ZV_KEY(Preferences, GameAddLeadingZeroVersionInfo), ZV_KEY(Preferences, ShowGrayscaleIconGamesMissROMsCHDs),
    ZV_RANGE(Preferences, GameIconSize, 0, 4), ZV_RANGE(Preferences, TilesViewCellSize, 0, 3),
    ZV_RANGE(Preferences, ScanGamesMode, 0, 2),
    ZV_RANGE(Preferences, CreateMAMESoftwareListGames, 0, 2), ZV_RANGE(Preferences, ScanSetsModeMAME, 0, 2),
    ZV_KEY(Preferences, AddMAMEDeviceSetsWithNoROMs), ZV_KEY(Preferences, PlayersInfoFromIniOnly),
    ZV_KEY(Preferences, NewTitleFormat), ZV_RANGE(Preferences, TitleRemoveExtraText, 0, 3),
    ZV_KEY(Preferences, ShowGamesStatusBar), ZV_KEY(Preferences, ShowMAMEMachinesStatusBar),
    ZV_KEY(Preferences, AutoRunArcadeMAMEWithAlterMAME), ZV_KEY(Preferences, AutoRunArcadeMAMEWithAlterMAME2),
    ZV_KEY(Preferences, EnableAutoRunConsoleComputerGamesWithMAME), ZV_KEY(Preferences, UseAlternateFrontendIcons),
    ZV_KEY(Preferences, DisableMinimize), ZV_KEY(Preferences, AllowOneInstance),
    ZV_KEY(Preferences, IgnoreExitCode1InvalidFunction), ZV_KEY(Preferences, LeftAlignEmulatorGameTextMessageBox),
    ZV_KEY(Preferences, DisableDeleteSelectedGames), ZV_KEY(Preferences, IncrementalSearch),
    ZV_KEY(Preferences, ShowEmulatorFullCommandLine), ZV_KEY(Preferences, NightModeEnabled),
    ZV_KEY(Preferences, NightModeProfileUseColorsActiveProfile), ZV_KEY(Preferences, RestoreInternetGameInfoStartup),
    ZV_KEY(Preferences, ArcadeSlikStik_Swap2ndStick), ZV_RANGE(Preferences, BrowseGameWithArcadeControl, 0, 4),
    ZV_KEY(Preferences, MAMESettings_ValidateAllCustomFiles), ZV_KEY(Preferences, CustomizeMAMESoftwareList_LargeIcons),
    ZV_KEY(Preferences, CustomParameters_ShowMachinesPanel),
    ZV_KEY(Vexa, EnableVexa_Icons), ZV_KEY(Vexa, ShowParentIcons), ZV_KEY(Vexa, ShowCloneIcons),
    ZV_KEY(Vexa, PopupEnableDeviceSetCustomIcon), ZV_KEY(Vexa, ShowGameBiosIcons), ZV_KEY(Vexa, ShowGameDriverIcons),
    ZV_KEY(Vexa, ForceGameBiosIcons), ZV_KEY(Vexa, ForceGameDriverIcons),
    ZV_RANGE(Machines, PanelSize, 0, MaxPixels), ZV_RANGE(Machines, Filter_HaveMiss, 0, 3),
    ZV_RANGE(Machines, Filter_DriverStatus, 0, 4), ZV_RANGE(Machines, Filter_SaveState, 0, 3),
    ZV_RANGE(Machines, Filter_MachinesList, 0, 2),
    ZV_KEY(Images, Stretch), ZV_KEY(Images, StretchLargerImages), ZV_KEY(Images, DisableAspectRatio),
    ZV_KEY(Images, DisplayGameSnapWhenNoArtwork), ZV_RANGE(Images, ImageResampler, 0, 3), ZV_KEY(Images, DisplayParent),
    ZV_KEY(Images, ShowImages), ZV_RANGE(Images, LayoutIndex, 0, ScreenshotLayoutCount - 1), ZV_KEY(Images, DisableThreadedLoading),
    ZV_KEY(Images, FixRetroArchImageFileNames),
};
#undef ZV_KEY
#undef ZV_RANGE

// The favorites profile is a file of the favorites folder: only its name part counts.
QString FavoriteFileName(QString name)
{
    // A value may hold a Windows path, so both separators are brought to one before the cut:
    // "C:\fav\arcade.ini" becomes "arcade.ini" here and "arcade.txt" at the end.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("favorites.txt");
    // The extension is matched whatever its case, so "Arcade.INI" gives "Arcade.txt"; other
    // extensions are kept.
    if (name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        name = name.left(name.size() - 4) + QStringLiteral(".txt");
    return name;
}

// Puts values into an IniFile in memory, its methods returning the writer so that calls can be
// chained. It holds references, so the IniFile and the settings must outlive it. SaveMainIni
// writes the result out with UpdateFile.
class Writer {
public:
    explicit Writer(IniFile &ini, const MainIniSettings &s) : ini_(ini), s_(s) {}
    Writer &Int(const QString &section, const char *key, int value)
    {
        ini_.WriteInteger(section, QLatin1String(key), value);
        return *this;
    }
    // Finds the key in MainIntKeys by section and name and writes the field its entry points to. A
    // key outside the table stops a build with assertions; in one without them it is left out of
    // the file.
    Writer &Field(const QString &section, const char *key)
    {
        for (const MainIntKey &k : MainIntKeys)
            if (k.section == &section && qstrcmp(k.key, key) == 0)
                return Int(section, key, s_.*k.field);
        Q_ASSERT_X(false, "SaveMainIni", key);
        return *this;
    }
    Writer &Fields(const QString &section, std::initializer_list<const char *> keys)
    {
        for (const char *key : keys)
            Field(section, key);
        return *this;
    }
    Writer &Text(const QString &section, const char *key, const QString &value)
    {
        ini_.WriteString(section, QLatin1String(key), value);
        return *this;
    }

private:
    IniFile &ini_;
    const MainIniSettings &s_;
};

} // namespace

// Lays the large-screen defaults over those set in the header. FitSavedWindowToLargeScreenMode
// takes its sizes from here too, so a change to the width, height or splitter reaches both.
MainIniSettings::MainIniSettings(bool uhd4k)
{
    if (!uhd4k)
        return;
    ScreenWidth = 2300;
    ScreenHeight = 1200;
    MainSplitterPos = 700;
    GamesFilters_BoundToGamesPanel = 1;
    GameIconSize = 0;
    TilesViewCellSize = 2;
    PanelSize = 400;
    MachinesGameIconSize = 0;
}

// With the text "101", index 1 is hidden while 0 and 2 are shown. An index outside the text counts
// as shown, so a text too short for the buttons hides none of those it leaves out.
bool MainIniSettings::ToolBarButtonShown(int index) const
{
    return index < 0 || index >= GamesFilters_Buttons.size() || GamesFilters_Buttons[index] != QLatin1Char('0');
}

bool MainIniSettings::SearchPanelShown() const
{
    return GamesFilters_Buttons.isEmpty() || !GamesFilters_Buttons.endsWith(QLatin1Char('0'));
}

// Fills `s` in place, and the fields passed back in as defaults below keep what `s` held on entry,
// so give it a freshly built object to get the program's defaults. `filters` must already be
// loaded.
void LoadMainIni(MainIniSettings &s, const QString &iniFile, QSize screen, const GamesFilterSettings *filters,
                 QStringList *outOfRange)
{
    const QFileInfo info(iniFile);
    // Without a usable file `ini` stays empty and the reads below run all the same, so the
    // corrections and the centring also apply then.
    const bool present = info.isFile() && info.size() > 0;
    IniFile ini;
    if (present) {
        ini.SetFileName(iniFile);
        ini.Load();
    }
    // Comes first because later steps build on it: the centring needs ScreenWidth and
    // ScreenHeight, the quick filter step may overrule SystemQuickFilterEnabled, and
    // InternetGameInfoStartup depends on RestoreInternetGameInfoStartup.
    ReadIntegerKeys(ini, QString(), MainIntKeys, s, outOfRange);

    s.WindowState = ini.ReadString(Configuration, QStringLiteral("WindowState"), s.WindowState);
    // A 1130 by 570 window on a 1920 by 1080 screen gets left 960 - 565 - 1 = 394 and top 540 -
    // 285 - 1 = 254. One wider than the screen gets a negative left: 2300 on 1920 gives 960 - 1150
    // - 1 = -191.
    const auto centred = [](int screenSize, int windowSize) { return screenSize / 2 - windowSize / 2 - 1; };
    // A default QSize is invalid, being -1 by -1, and then the position already in `s` stays the
    // default.
    const int left = screen.isValid() ? centred(screen.width(), s.ScreenWidth) : s.ScreenLeft;
    const int top = screen.isValid() ? centred(screen.height(), s.ScreenHeight) : s.ScreenTop;
    // The computed position is just the default for a missing or unusable value. Negative numbers
    // are in range because centring an oversized window can give them.
    s.ScreenLeft = ReadIntegerInRange(ini, Configuration, QStringLiteral("ScreenLeft"), left, -MaxPixels, MaxPixels, outOfRange);
    s.ScreenTop = ReadIntegerInRange(ini, Configuration, QStringLiteral("ScreenTop"), top, -MaxPixels, MaxPixels, outOfRange);

    s.GamesFilters_Buttons = ini.ReadString(ToolBar, QStringLiteral("GamesFilters_Buttons"), s.GamesFilters_Buttons);

    s.ArcadeGames = ini.ReadString(ListFilter, QStringLiteral("ArcadeGames"), s.ArcadeGames);
    if (s.ArcadeGames.isEmpty())
        s.ArcadeGames = QStringLiteral("allgames");
    s.ArcadeGames_LastFilter = ini.ReadString(ListFilter, QStringLiteral("ArcadeGames_LastFilter"), s.ArcadeGames_LastFilter);
    // Overrules what the table read gave. The change stays in `s`, so a save of these settings
    // writes the switch as 0.
    if (filters && !filters->AnyQuickSystemSet())
        s.SystemQuickFilterEnabled = 0;

    s.LastSelected = ini.ReadString(Selected, QStringLiteral("LastSelected"), s.LastSelected);
    s.LastSelectedSoftwareName = ini.ReadString(Selected, QStringLiteral("LastSelectedSoftwareName"), s.LastSelectedSoftwareName);

    MainIniSettings::StartupGame &g = s.SelectGameStartup;
    g.SystemID = ini.ReadInteger(StartupSection, QStringLiteral("SystemID"), g.SystemID);
    // With -1 there is no startup game and the other members keep what they held. Otherwise a
    // missing key takes a fixed default and not the old member, so details of two games cannot
    // mix.
    if (g.SystemID != -1) {
        g.ROMIdentification = ini.ReadInteger(StartupSection, QStringLiteral("ROMIdentification"), -1);
        g.MediaType = ini.ReadInteger(StartupSection, QStringLiteral("MediaType"), -1);
        g.MachineType = ini.ReadInteger(StartupSection, QStringLiteral("MachineType"), 0);
        g.GameTitle = ini.ReadString(StartupSection, QStringLiteral("GameTitle"), QString());
        g.GameName = ini.ReadString(StartupSection, QStringLiteral("GameName"), QString());
        g.SoftwareName = ini.ReadString(StartupSection, QStringLiteral("SoftwareName"), QString());
        g.GameNameDetails = ini.ReadString(StartupSection, QStringLiteral("GameNameDetails"), QString());
    }

    s.FavoriteFile = FavoriteFileName(ini.ReadString(Preferences, QStringLiteral("FavoriteFile"), s.FavoriteFile));
    s.NightModeProfile = ini.ReadString(Preferences, QStringLiteral("NightModeProfile"), s.NightModeProfile);
    if (s.NightModeProfile.isEmpty())
        s.NightModeProfile = QStringLiteral("Default");
    s.InternetGameInfoLink = ini.ReadString(Preferences, QStringLiteral("InternetGameInfoLink"), s.InternetGameInfoLink);
    s.InternetGameSoftwareListInfoLink =
        ini.ReadString(Preferences, QStringLiteral("InternetGameSoftwareListInfoLink"), s.InternetGameSoftwareListInfoLink);
    // Read by hand because a C++ name cannot start with a digit, and the table's macros use one
    // name for both key and field.
    s.Disable4KMode = ReadIntegerInRange(ini, Preferences, QStringLiteral("4KModeDisable"), s.Disable4KMode, 0, 1, outOfRange);
    // The stored value counts only while the restore switch is on; otherwise it is 0, and
    // SaveMainIni follows the same rule.
    s.InternetGameInfoStartup = s.RestoreInternetGameInfoStartup
        ? ini.ReadInteger(Preferences, QStringLiteral("InternetGameInfoStartup"), 0) : 0;

    s.LastSelectedMachine = ini.ReadString(Machines, QStringLiteral("LastSelectedMachine"), s.LastSelectedMachine);
    // Keys and widths are parallel arrays, so column 1 is "Year" in both. A missing key is normal:
    // SaveMainIni leaves out widths equal to their default.
    for (size_t c = 0; c < s.MachineColumnWidths.size(); ++c)
        s.MachineColumnWidths[c] = ReadIntegerInRange(ini, Machines, QLatin1String(MainIniSettings::MachineColumnKeys[c]),
                                                          s.MachineColumnWidths[c], 0, MaxPixels, outOfRange);
    s.MachinesGameIconSize =
        ReadIntegerInRange(ini, Machines, QStringLiteral("GameIconSize"), s.MachinesGameIconSize, 0, 4, outOfRange);
}

// Works on a loaded window size, so it belongs after LoadMainIni. A second call changes nothing,
// since the width is then 2300 and above the limit.
bool FitSavedWindowToLargeScreenMode(MainIniSettings &s, bool uhd4k)
{
    // Both sides must be within the limits: 1130 by 570 is resized, while 2000 by 900 is left
    // alone because its width is above 1920.
    if (!uhd4k || s.ScreenWidth > 1920 || s.ScreenHeight > 1080)
        return false;
    const MainIniSettings large(true);
    s.ScreenWidth = large.ScreenWidth;
    s.ScreenHeight = large.ScreenHeight;
    s.ScreenLeft = s.ScreenTop = -1;   // centred on the screen
    s.MainSplitterPos = std::max(s.MainSplitterPos, large.MainSplitterPos);
    return true;
}

bool SaveMainIni(const MainIniSettings &s, const QString &iniFile, const IniFile *olderFilters)
{
    // Tested first because swapping in a new file by rename needs rights on the folder, not on the
    // old file, so a read-only mark alone would not stop it.
    if (IniFile::IsReadOnly(iniFile))
        return false;
    // Built anew in memory and swapped in atomically: the old file stays until the new one is
    // complete.
    IniFile ini;
    // Names the target. Load is not called, so the existing file's content does not carry over,
    // except for the filters copied from `olderFilters` below.
    ini.SetFileName(iniFile);
    Writer w(ini, s);
    w.Field(Configuration, "ViewMode").Text(Configuration, "WindowState",
                                            s.IsMaximized() ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    // While maximized, position and size are left out. As the file is made anew, values saved
    // earlier go too, and the next load falls back to the default size, centred when it is given a
    // screen.
    if (!s.IsMaximized())
        w.Int(Configuration, "ScreenTop", s.ScreenTop)
            .Int(Configuration, "ScreenLeft", s.ScreenLeft)
            .Field(Configuration, "ScreenWidth")
            .Field(Configuration, "ScreenHeight");
    w.Fields(Configuration, {"MainSplitterPos", "HideDOSBoxEmuVersionCreateGames", "HideDOSBoxRunGame"});
    w.Fields(Preferences, {"TilesViewCellSize", "GameIconSize", "DisableCloneIndent", "DisableStatusIcons",
                           "ShowStatusFirstLetterOnly", "ShowHideStatusTexts", "ShortDriverStatusColumnTitles",
                           "HideSecondsLastPlayed", "HideSecondsTotalPlaytime", "DisableNaturalSorting",
                           "GameMultilineCaptions", "GameAddLeadingZeroVersionInfo",
                           "ShowGrayscaleIconGamesMissROMsCHDs"});
    w.Text(Selected, "LastSelected", s.LastSelected)
        .Fields(Selected, {"LastSelectedSysID", "LastSelectedMediaType", "LastSelectedMachineType"})
        .Text(Selected, "LastSelectedSoftwareName", s.LastSelectedSoftwareName);
    const MainIniSettings::StartupGame &g = s.SelectGameStartup;
    // Without a startup game the whole section is absent, which fresh settings read back as -1.
    if (g.SystemID != -1)
        w.Int(StartupSection, "SystemID", g.SystemID)
            .Int(StartupSection, "ROMIdentification", g.ROMIdentification)
            .Int(StartupSection, "MediaType", g.MediaType)
            .Int(StartupSection, "MachineType", g.MachineType)
            .Text(StartupSection, "GameTitle", g.GameTitle)
            .Text(StartupSection, "GameName", g.GameName)
            .Text(StartupSection, "SoftwareName", g.SoftwareName)
            .Text(StartupSection, "GameNameDetails", g.GameNameDetails);
    w.Field(ListFilter, "SystemQuickFilterEnabled")
        .Text(ListFilter, "ArcadeGames", s.ArcadeGames)
        .Text(ListFilter, "ArcadeGames_LastFilter", s.ArcadeGames_LastFilter)
        .Fields(ListFilter, {"ArcadeGames_IconSize", "ParentClone", "HaveMiss", "DriverStatus", "DriverStatusCategory",
                             "SearchBarFilterIncludeFilters", "SearchBarFilterIndex",
                             "SearchBarControlsIncludeMainFilters", "SearchBarUseSmallIcons",
                             "SearchBarBarShowFilterLabels"});
    w.Text(Preferences, "FavoriteFile", s.FavoriteFile).Field(Preferences, "ShowFavIconInGame");
    w.Fields(Appearance, {"GamesFontDialogShowAvailableOnly", "GamesFontShowFontName"});
    w.Fields(Vexa, {"EnableVexa_Icons", "ShowParentIcons", "ShowCloneIcons", "PopupEnableDeviceSetCustomIcon",
                    "ShowGameBiosIcons", "ShowGameDriverIcons", "ForceGameBiosIcons", "ForceGameDriverIcons"});
    // Two keys of this chain go through Int and not Field: "4KModeDisable", whose field has
    // another name, and InternetGameInfoStartup, which is saved as 0 while its restore switch is
    // off.
    w.Fields(Preferences, {"ScanGamesMode", "CreateMAMESoftwareListGames", "ScanSetsModeMAME",
                           "AddMAMEDeviceSetsWithNoROMs", "PlayersInfoFromIniOnly", "NewTitleFormat",
                           "TitleRemoveExtraText", "ShowGamesStatusBar", "ShowMAMEMachinesStatusBar",
                           "AutoRunArcadeMAMEWithAlterMAME", "AutoRunArcadeMAMEWithAlterMAME2",
                           "EnableAutoRunConsoleComputerGamesWithMAME", "IncrementalSearch", "DisableMinimize",
                           "AllowOneInstance", "IgnoreExitCode1InvalidFunction",
                           "LeftAlignEmulatorGameTextMessageBox", "UseAlternateFrontendIcons",
                           "DisableDeleteSelectedGames"})
        .Text(Preferences, "InternetGameInfoLink", s.InternetGameInfoLink)
        .Text(Preferences, "InternetGameSoftwareListInfoLink", s.InternetGameSoftwareListInfoLink)
        .Fields(Preferences, {"ShowEmulatorFullCommandLine", "NightModeEnabled"})
        .Text(Preferences, "NightModeProfile", s.NightModeProfile)
        .Field(Preferences, "NightModeProfileUseColorsActiveProfile")
        .Int(Preferences, "4KModeDisable", s.Disable4KMode)
        .Fields(Preferences, {"BrowseGameWithArcadeControl", "ArcadeSlikStik_Swap2ndStick",
                              "MAMESettings_ValidateAllCustomFiles", "CustomizeMAMESoftwareList_LargeIcons",
                              "RestoreInternetGameInfoStartup", "CustomParameters_ShowMachinesPanel"})
        .Int(Preferences, "InternetGameInfoStartup", s.RestoreInternetGameInfoStartup ? s.InternetGameInfoStartup : 0);
    w.Text(Machines, "LastSelectedMachine", s.LastSelectedMachine)
        .Fields(Machines, {"PanelSize", "Filter_HaveMiss", "Filter_DriverStatus", "Filter_SaveState",
                           "Filter_MachinesList"});
    // A Year column of 45 gives no key, one of 60 gives Year=60. Setting a width back to its
    // default thus removes its key, and a changed default reaches users who kept the old one.
    for (size_t c = 0; c < s.MachineColumnWidths.size(); ++c)
        if (s.MachineColumnWidths[c] != MainIniSettings::MachineColumnDefaults[c])
            w.Int(Machines, MainIniSettings::MachineColumnKeys[c], s.MachineColumnWidths[c]);
    // Field would find no entry for this section and key, as the table's GameIconSize belongs to
    // [Preferences].
    w.Int(Machines, "GameIconSize", s.MachinesGameIconSize);
    w.Fields(Images, {"Stretch", "StretchLargerImages", "DisableAspectRatio", "DisplayGameSnapWhenNoArtwork",
                      "ImageResampler", "DisplayParent", "ShowImages", "LayoutIndex", "DisableThreadedLoading",
                      "FixRetroArchImageFileNames"});
    w.Fields(ToolBar, {"GamesFilters_BoundToGamesPanel", "GamesFilters_IconSize", "GamesFilters_Visible"})
        .Text(ToolBar, "GamesFilters_Buttons", s.GamesFilters_Buttons)
        .Field(ToolBar, "ImagesBar_Visible");
    // Has to run before UpdateFile, which writes `ini` as it stands then. The caller must have
    // read `olderFilters` from the main INI before this save replaces it.
    if (olderFilters)
        CopyOlderGamesFilters(*olderFilters, ini);
    return ini.UpdateFile();
}
