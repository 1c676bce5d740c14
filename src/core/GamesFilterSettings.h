#pragma once

#include <QString>
#include <QStringList>

#include <array>

class IniFile;

// The thumbnail view's cell and paint settings ([Thumbnails] of games_filters.ini).
struct ThumbnailSettings {
    // The cell sizes the settings window offers; sizes read from the file are kept inside.
    static constexpr int MinCellSize = 120, MaxCellSize = 400;
    // The ThumbnailCell record
    int WidthSize = 144;
    int HeightSize = 178;
    quint8 MaintainAspectRatio = 1;
    quint8 SystemIconVisible = 1;
    int SystemIconSize = 1;
    quint8 MediaTypeIconVisible = 1;
    int MediaTypeIconSize = 0;
    quint8 GameIconVisible = 1;
    quint8 FavoriteIconVisible = 1;
    quint8 SpecialIconVisible = 1;
    quint8 LeftAlignIcons = 1;
    int ImageListSize = 128;   // 68 or 128
    quint8 ShowIconInNoThumbnail = 1;
    // The list view's item paint settings and menu checks
    int BorderColor = 10902593;   // 0xA65C41
    quint8 ShowBorder = 0;
    quint8 ShowParent = 1;
    quint8 ShowTitle = 1;
};

inline constexpr int GamesFilterArcadeCount = 9;     // "All Systems" and ArcadeSystem 1..8
inline constexpr int GamesFilterConsoleCount = 67;   // "All Systems" and systems 1..66

// The keys of [Miscellaneous] in the order they are written, with their defaults and the
// highest value the filter window gives them (the lowest is 0).
struct MiscellaneousFilterKey {
    const char *key;
    int defaultValue;
    int highest = 1;
};
inline constexpr std::array<MiscellaneousFilterKey, 40> MiscellaneousFilterKeys{{
    {"BiosNoBios", 0, 2}, {"HideBiosSets", 0}, {"InterfaceType", 0, 2}, {"AudioType", 0, 3}, {"DevicesNoDevices", 0, 2},
    {"HideDeviceSets", 0}, {"GamesROMs", 0, 3},
    {"CategoryCasino", 1}, {"CategoryFruitMachines", 1}, {"CategorySlotMachines", 1}, {"CategoryRhythm", 1},
    {"CategoryMature", 1}, {"CategoryMahjong", 1}, {"CategoryTabletop", 1}, {"CategoryPinMAME", 1},
    {"CategoryBoardGame", 1}, {"CategoryQuiz", 1}, {"CategoryUtilities", 1}, {"CategoryCalculator", 1},
    {"CategoryEducational", 1}, {"CategoryElectronic", 1}, {"CategoryPrinters", 1}, {"CategoryPhones", 1},
    {"CategoryMusic", 1}, {"CategoryMAMEConsoleMachines", 1}, {"CategoryMAMEComputerMachines", 1},
    {"CategoryMAMEHandheldMachines", 1},
    {"HideGamesWithCHDFiles", 0}, {"HideNoDumpROMsGames", 0}, {"ScreenOrientation", 0, 3}, {"SaveState", 0, 3},
    {"SpecialList", 0, 2}, {"Cocktail", 0, 2}, {"ArtworkRequired", 0, 2}, {"OnlyNeoGeoMVS", 0}, {"OnlySTVMultiSlot", 0},
    {"ShowMergedSetsOnly", 0}, {"ShowOnlySetsCRC32Collision", 0}, {"HideMAMESoftlist_vgmplay", 0},
    {"FilterMAMEGamesMainCPU", 0},
}};

// games_filters.ini: the list filters that survive a restart and the thumbnail settings.
struct GamesFilterSettings {
    explicit GamesFilterSettings(bool uhd4k = false) { SetDefaultThumbnailSettings(uhd4k); }

    ThumbnailSettings Thumbnails;

    // [MachineType]
    quint8 ArcadeSystems = 1;
    quint8 ConsoleSystems = 1;
    quint8 ComputerSystems = 1;
    quint8 HandheldSystems = 1;
    quint8 MAMEMachinesWithSoftwareList = 1;
    quint8 MAMEMachinesWithoutSoftwareList = 1;
    quint8 MAMESoftwareListGames = 1;
    quint8 EnableMAMEMachinesFilterPanel = 0;

    // [ListFilter_Arcade] / [ListFilter_ConsoleComputer]: index 0 is "All Systems".
    std::array<quint8, GamesFilterArcadeCount> ArcadeSystemShown;
    std::array<quint8, GamesFilterConsoleCount> ConsoleSystemShown;
    // [ListFilter_ArcadeQuick] / [ListFilter_ConsoleComputerQuick]: index 0 unused.
    std::array<quint8, GamesFilterArcadeCount> ArcadeQuick{};
    std::array<quint8, GamesFilterConsoleCount> ConsoleQuick{};

    // [Miscellaneous], in the order of MiscellaneousFilterKeys.
    std::array<int, MiscellaneousFilterKeys.size()> Miscellaneous;
    int MiscellaneousValue(const char *key) const;
    void SetMiscellaneousValue(const char *key, int value);

    bool AnyQuickSystemSet() const;
    void SetDefaultThumbnailSettings(bool uhd4k);
    void ResetFilters();
};

// The console system names the filter keys use (the display names of the systems table).
QString GamesFilterConsoleKey(int system);

// Readers take the file as read (the main settings file where it still holds the filters); a
// value outside what the program gives its key takes the default and is noted in `outOfRange` as
// "[section] key=value". Writers do nothing (and answer false) when it is read-only, keep every
// section they do not own and write the file atomically.
void LoadThumbnailSettings(GamesFilterSettings &settings, const IniFile &ini, bool uhd4k,
                           QStringList *outOfRange = nullptr);
bool SaveThumbnailSettings(const GamesFilterSettings &settings, const QString &iniFile);
void LoadSystemFilters(GamesFilterSettings &settings, const IniFile &ini, QStringList *outOfRange = nullptr);
bool SaveSystemFilters(const GamesFilterSettings &settings, const QString &iniFile);
void LoadQuickSystemFilters(GamesFilterSettings &settings, const IniFile &ini, QStringList *outOfRange = nullptr);
bool SaveQuickSystemFilters(const GamesFilterSettings &settings, const QString &iniFile);
void LoadGamesFilters(GamesFilterSettings &settings, const IniFile &ini, QStringList *outOfRange = nullptr);
bool SaveGamesFilters(const GamesFilterSettings &settings, const QString &iniFile);
// The filter groups whose values a read found out of range (and read as their defaults).
struct GamesFilterGroups {
    bool SystemFilters = false;
    bool QuickSystemFilters = false;
    bool GamesFilters = false;
};
// All four readers / writers.
void LoadAllGamesFilterSettings(GamesFilterSettings &settings, const QString &iniFile, bool uhd4k,
                                QStringList *outOfRange = nullptr, GamesFilterGroups *groupsOutOfRange = nullptr);
bool SaveAllGamesFilterSettings(const GamesFilterSettings &settings, const QString &iniFile);
// The same readers, of a file already in memory.
void LoadAllGamesFilterSettings(GamesFilterSettings &settings, const IniFile &ini, bool uhd4k,
                                QStringList *outOfRange = nullptr, GamesFilterGroups *groupsOutOfRange = nullptr);

// ---- The filter settings older versions kept in the main INI -----------------------------------
// Its [Thumbnails] and system filter sections and the [ListFilter] keys of the machine types and
// of [Miscellaneous], which the start moves into games_filters.ini once.

// Whether the main INI holds any of them.
bool HoldsOlderGamesFilters(const IniFile &mainIni);
// games_filters.ini's lines made of them (the "[MachineType]" and "[Miscellaneous]" headers always).
QStringList OlderGamesFiltersLines(const IniFile &mainIni);
// Takes them out of the main INI, once games_filters.ini holds them.
void EraseOlderGamesFilters(IniFile &mainIni);
// Puts them, as `from` holds them, into `to`: a main INI built anew while they are not moved.
void CopyOlderGamesFilters(const IniFile &from, IniFile &to);
