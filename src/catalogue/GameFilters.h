#pragma once

#include "core/DataPaths.h"
#include "core/GamesFilterSettings.h"
#include "catalogue/GamesListItems.h"

#include <QString>
#include <QStringView>

#include <array>
#include <string_view>
#include <vector>

struct MainIniSettings;

// Position of a [Miscellaneous] key in GamesFilterSettings::Miscellaneous, found while compiling
// so that the per-item tests index the array directly.
consteval size_t MiscIndex(std::string_view key)
{
    for (size_t i = 0; i < MiscellaneousFilterKeys.size(); ++i)
        if (std::string_view(MiscellaneousFilterKeys[i].key) == key)
            return i;
    throw "unknown [Miscellaneous] key";
}

// The tool-bar part of the filter state (kept in the main INI) and the applied control key of
// the miscellaneous filters window.
struct GameFilterState {
    QString ListFilterKey = QStringLiteral("allgames");   // allgames, favorites, biossets, devicesets or a family key
    int ParentCloneFilter = 0;      // 0 both, 1 parents, 2 clones
    int HaveMissFilter = 0;         // 0 all, 1 available, 2 missing, 3 missing ROMs/CHDs, 4 = 0|1, 5 = 1|2
    int DriverStatusFilter = 0;     // 0 all, 1 good+imperfect, 2 good, 3 imperfect, 4 preliminary
    int DriverStatusCategory = 0;   // 0 driver, 1 emulation, 2 color, 3 sound, 4 graphic status
    bool SystemQuickFilterEnabled = false;
    QString ControlTypeKey;         // empty: "List All"
};
GameFilterState GameFilterStateFromMainIni(const MainIniSettings &ini);

// Everything one pass reads besides the item. The multi-slot lists are those of MAME and HBMAME,
// slot order as MulticartLists; a list not loaded restricts nothing.
struct GameFilterContext {
    const GamesFilterSettings &Filters;
    const GameFilterState &State;
    const MulticartLists *Multicart = nullptr;
    std::array<bool, 4> MulticartLoaded{};
    // The software-list names of the machine chosen in the machines side panel; null when none.
    const SharedLines *FocusedMachineSoftwareLists = nullptr;

    GameFilterContext(const GamesFilterSettings &filters, const GameFilterState &state)
        : Filters(filters), State(state) {}
    int Misc(size_t index) const { return Filters.Miscellaneous[index]; }
};

// Loads the MAME and HBMAME "neogeo" and "stv" multi-slot lists for one pass and notes which exist.
void LoadFilterMulticartLists(MulticartLists &lists, GameFilterContext &context);

// ---- Predicates: each reads only the item and the context --------------------------------------

bool GameMatchesFilters(const TEasyGameInfo &game, const GameFilterContext &context);
bool ArcadeBaseFilter(const TEasyGameInfo &game, const GameFilterContext &context);
bool ConsoleBaseFilter(const TEasyGameInfo &game, const GameFilterContext &context);
// Unknown (255) never passes a status filter above 0.
bool MatchDriverStatus(quint8 status, int driverStatusFilter);
bool MatchExtraCategories(bool pass, const TEasyGameInfo &game, const GameFilterContext &context);
bool MatchHardwareFamily(const TEasyGameInfo &game, const QString &key);
bool IsNeoGeoGame(int arcadeSystem, const QString &driverName, const QString &biosName);
bool MatchControlType(int arcadeSystem, const QString &controls, int buttons, const QString &softwareList,
                      const QString &controlKey);
bool MachinesPanelGameMatchesFilters(const TEasyGameInfo &game, const GameFilterContext &context);
// The driver file name without its folder and extension ("sega/model3.cpp" -> "model3").
QStringView DriverStem(const QString &driverName);

// ---- Search bar ------------------------------------------------------------------------------

// The thirteen search fields, numbered as the search bar's settings menu and the main INI keep them.
enum class SearchField {
    Title = 0, Year, Manufacturer, Category, VersionAdded, Language, DriverName, BiosName,
    ScreenResolution, GameName, CloneOf, SoftwareListName, NumberOfPlayers
};
inline constexpr int SearchFieldCount = 13;
QString SearchFieldCaption(int field);   // "Title" ... "# of Players"; empty outside 0..12

struct SearchBarQuery {
    QString Text;                        // as typed
    int Field = 0;                       // SearchField
    bool Controls = false;               // the text is a control key (controls menu)
    bool IncludeToolBarFilters = true;
};

// True when the text (ASCII letters without case) occurs in the chosen field of the game.
// lowerText must already be lower-cased with FastLowerCase.
bool MatchSearchField(const TEasyGameInfo &game, int field, const QString &lowerText);
// A search's test of one game: the field (or the control key), then the tool-bar filters when the
// query brings them. The list filter key (favourites among them) is never applied.
bool SearchBarGameMatches(const TEasyGameInfo &game, const SearchBarQuery &query, const QString &lowerText,
                          const GameFilterContext &context);

// ---- Passes ----------------------------------------------------------------------------------

// Each pass holds the busy guard while it runs and answers the indexes of the visible items in
// list order. Passes started by a user command must first ask IsBusy() and do nothing while busy.
// With grouped, a group with a visible later item also shows its first item (its parent), even
// when that one fails; groups left empty have no visible item.
std::vector<int> ApplyGamesFilters(const GamesListData &data, const GameFilterContext &context, bool grouped);
std::vector<int> ApplyMachinesPanelFilters(const GamesListData &data, const GameFilterContext &context,
                                           bool grouped);
// An empty text with a text search shows nothing new: the result is empty and ok is false.
std::vector<int> ApplySearchFilter(const GamesListData &data, const SearchBarQuery &query,
                                   const GameFilterContext &context, bool grouped, bool *ok = nullptr);
// The MAME and HBMAME games whose main CPU contains typedText (ASCII without case), or, when it is
// empty, equals chosenCpu without case. Nothing passes when both are empty.
std::vector<int> ApplyCPUFilter(const GamesListData &data, const QString &typedText, const QString &chosenCpu,
                                bool grouped);

// ---- The main window's pass ------------------------------------------------------------------

// True when a miscellaneous choice reads the multi-slot lists (Neo-Geo MVS, ST-V multi-slot), so
// a pass loads them only then.
bool FiltersNeedMulticartLists(const GamesFilterSettings &filters);

// What the main window's filter pass reads besides the settings: the machines side panel, when
// shown, filters by the software lists of its chosen machine (null: none chosen, nothing shows).
struct MachinesPanelFilter {
    bool Shown = false;
    const SharedLines *SoftwareLists = nullptr;
};

// The visible items of the main games list in list order: the machines-panel pass while that
// panel shows, else every filter; the multi-slot lists are loaded for the pass when needed.
std::vector<int> FilterGamesList(const GamesListData &data, const GamesFilterSettings &filters,
                                 const GameFilterState &state, bool grouped,
                                 const MachinesPanelFilter &machinesPanel = {});
