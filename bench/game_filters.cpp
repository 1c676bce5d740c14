// One filter pass and one search per search field over a games list the size of a full MAME set
// (45,000 items), as the main window runs them after a filter change.
#include "core/ArcadeSystems.h"
#include "catalogue/GameFilters.h"

#include <benchmark/benchmark.h>

namespace {
// Generates 45,000 games and times three kinds of pass over them: the tool-bar and window filters,
// a search in each field, and the processor filter. List() builds the data once and hands it out
// as const, so every run sees the same games. Nearly all values are remainders of the game's
// index, which fixes how often each one occurs and makes the "shown" counters repeatable. The
// filter and search benchmarks prepare their settings and the GameFilterContext before the loop,
// leaving only the pass itself in the measured time.
constexpr int kItems = 45000;

const GamesListData &List()
{
    static const GamesListData data = [] {
        GamesListData list;
        list.Items.reserve(kItems);
        const char *drivers[] = {"cps1.cpp", "neogeo.cpp", "model3.cpp", "galaga.cpp", "naomi.cpp", "stv.cpp", "zn.cpp"};
        const char *categories[] = {"Shooter / Flying Vertical", "Fighter / Versus", "Casino / Cards * Mature *",
                                    "Platform / Run Jump", "Computer / Home System", "", "Maze / Digging"};
        const char *makers[] = {"Capcom", "SNK", "Sega", "Namco", "Konami", "Taito", "bootleg"};
        const SharedLines softwareLists = SharedLines::FromLines({"nes", "famicom_cart", "famicom_flop"});
        int groupFirst = 0;
        for (int i = 0; i < kItems; ++i) {
            TEasyGameInfo game;
            // Families are four games in a row: 8 is the parent, and 9, 10 and 11 are clones whose
            // CloneOf is set00008.
            const bool clone = i % 4 != 0;
            const bool available = i % 3 != 0;
            game.GameKind = 0;
            game.ArcadeSystem = quint8(i % 10 == 0 ? ArcadeSystemHbmame : ArcadeSystemMame);
            // Adds 1 for a clone and 4 for an unavailable game, giving 0, 1, 4 or 5. Game 9 is
            // both, so it gets 5.
            game.IconType = (clone ? 1 : 0) + (available ? 0 : 4);
            game.MachineFlag = i % 9 == 0 ? 1 : 0;
            // Flagged games are the multiples of 9, and only the odd ones get software lists: game
            // 9 does, game 18 does not.
            if (game.MachineFlag && i % 2)
                game.SoftwareLists = softwareLists;
            game.Availability = available ? 0 : 2;
            game.Title = QStringLiteral("Game Title %1 (World, rev %2)").arg(i).arg(i % 7);
            game.Year = QString::number(1975 + i % 45);
            // Maker, category and driver all use the same remainder, so they occur in fixed
            // combinations: game 8 is SNK, "Fighter / Versus" and neogeo.cpp, and also gets the
            // neogeo BIOS. Each of the three arrays has seven entries; a change in length needs
            // the matching divisor changed too.
            game.Manufacturer = QString::fromLatin1(makers[i % 7]);
            game.Category = QString::fromLatin1(categories[i % 7]);
            game.VersionAdded = QStringLiteral("0.%1").arg(i % 250);
            game.Language = QStringLiteral("English");
            game.DriverName = QString::fromLatin1(drivers[i % 7]);
            game.BiosName = i % 7 == 1 ? QStringLiteral("neogeo") : QString();
            game.Resolution = QStringLiteral("384x224");
            game.SetName = QStringLiteral("set%1").arg(i, 5, 10, QLatin1Char('0'));
            game.CloneOf = clone ? QStringLiteral("set%1").arg(i - i % 4, 5, 10, QLatin1Char('0')) : QString();
            game.Players = QStringLiteral("%1P sim").arg(1 + i % 4);
            game.Controls = i % 5 ? QStringLiteral("joy,joy") : QString();
            game.Buttons = quint8(i % 5 ? 3 : 0);
            // Every eleventh game gets 255, outside the 0 to 2 that the others cycle through.
            game.DriverStatus = quint8(i % 11 == 0 ? 255 : i % 3);
            game.MainCpu = i % 2 ? QStringLiteral("Zilog Z80") : QStringLiteral("Motorola MC68000");
            list.Items.push_back(std::move(game));
            // Closes a group at the last game of each family: at game 3 it gets First 0 and Count
            // 4, and the next starts at 4. This relies on kItems being a multiple of 4; otherwise
            // the games at the end would belong to no group.
            if (i % 4 == 3) {
                TGroupInfo group;
                group.First = groupFirst;
                group.Count = i + 1 - groupFirst;
                list.Groups.push_back(group);
                groupFirst = i + 1;
            }
        }
        return list;
    }();
    return data;
}

// Filter changes the tool bar and the filter windows make, each one pass.
void BM_FilterChange(benchmark::State &state)
{
    const GamesListData &data = List();
    GamesFilterSettings filters;
    GameFilterState toolBar;
    // The first argument picks one filter change and leaves all other settings at their defaults;
    // the second, read below, turns grouping on or off.
    switch (state.range(0)) {
    case 0: toolBar.ParentCloneFilter = 1; break;
    case 1: toolBar.HaveMissFilter = 1; toolBar.DriverStatusFilter = 1; break;
    case 2: toolBar.ListFilterKey = QStringLiteral("capcom"); break;
    case 3: filters.SetMiscellaneousValue("CategoryMature", 0); filters.SetMiscellaneousValue("InterfaceType", 1); break;
    case 4: toolBar.ControlTypeKey = QStringLiteral("joy"); break;
    default: break;
    }
    // Built after the switch, so that it is made from the chosen settings.
    const GameFilterContext context(filters, toolBar);
    const bool grouped = state.range(1) != 0;
    size_t shown = 0;
    for (auto _ : state) {
        const std::vector<int> visible = ApplyGamesFilters(data, context, grouped);
        shown = visible.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
// Five filter changes, each with and without grouping: ten runs.
BENCHMARK(BM_FilterChange)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

// A search on each of the thirteen fields, with the tool-bar filters included.
void BM_SearchField(benchmark::State &state)
{
    // Indexed by the field number, so the texts must stand in the order of the search fields. A
    // new field needs its own text here, or its entry would be a null pointer.
    static const char *texts[SearchFieldCount] = {"title 4", "199", "capc", "fighter", "0.12", "engl", "cps",
                                                   "neo", "x224", "set1", "set0", "famicom", "2p"};
    const GamesListData &data = List();
    GamesFilterSettings filters;
    GameFilterState toolBar;
    const GameFilterContext context(filters, toolBar);
    SearchBarQuery query;
    query.Field = int(state.range(0));
    query.Text = QString::fromLatin1(texts[query.Field]);
    size_t shown = 0;
    for (auto _ : state) {
        const std::vector<int> visible = ApplySearchFilter(data, query, context, false);
        shown = visible.size();
        benchmark::DoNotOptimize(shown);
    }
    state.SetLabel(SearchFieldCaption(query.Field).toStdString());
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_SearchField)->DenseRange(0, SearchFieldCount - 1)->Unit(benchmark::kMillisecond);

void BM_CpuFilter(benchmark::State &state)
{
    const GamesListData &data = List();
    for (auto _ : state)
        benchmark::DoNotOptimize(ApplyCPUFilter(data, QStringLiteral("z80"), QString(), false).size());
}
BENCHMARK(BM_CpuFilter)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
