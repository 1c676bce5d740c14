// Favorites on a games list the size of a full MAME set (45,000 items, a tenth of them console
// games): adding and removing the selected game (the profile read, changed and written whole),
// switching the active profile (every item's flag set again) and the favorites filter pass.
#include "core/ArcadeSystems.h"
#include "catalogue/GameFilters.h"
#include "catalogue/FavoritesProfiles.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int kItems = 45000;
constexpr int kProfileEntries = 5000;

GamesListData &List()
{
    static GamesListData data = [] {
        GamesListData list;
        list.Items.reserve(kItems);
        for (int i = 0; i < kItems; ++i) {
            TEasyGameInfo game;
            if (i % 10 == 9) {
                game.GameKind = 1;
                game.ConsoleSystem = quint8(1 + i % 66);
                game.MediaKind = 1;
                game.SetName = QStringLiteral("Console Game %1 (USA).zip").arg(i);
            } else {
                game.ArcadeSystem = quint8(i % 10 == 0 ? ArcadeSystemHbmame : ArcadeSystemMame);
                game.SetName = QStringLiteral("set%1").arg(i, 5, 10, QLatin1Char('0'));
                game.SoftwareList = i % 7 == 0 ? QStringLiteral("nes") : QString();
            }
            game.Title = QStringLiteral("Game Title %1").arg(i);
            list.Items.push_back(std::move(game));
        }
        return list;
    }();
    return data;
}

// A profile holding every ninth game.
QString WriteProfile(const QTemporaryDir &dir, const QString &name)
{
    FavoritesFile profile;
    const QString path = dir.filePath(name);
    profile.Load(path, true);
    profile.SetTitle(name);
    const GamesListData &data = List();
    for (int i = 0, n = 0; i < kItems && n < kProfileEntries; i += 9, ++n)
        profile.Add(FavoriteEntryLine(data.Items[size_t(i)]));
    profile.Save();
    return path;
}

// One selected game added to the active profile, then removed again.
void BM_ToggleFavorite(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = WriteProfile(dir, QStringLiteral("arcade.txt"));
    TEasyGameInfo &game = List().Items[4];
    bool add = true;
    for (auto _ : state) {
        FavoritesFile profile;
        profile.Load(path, true);
        const QString line = FavoriteEntryLine(game);
        const bool changed = add ? profile.Add(line) : profile.Remove(line);
        game.Favorite = add ? 1 : 0;
        if (changed)
            profile.Save();
        add = !add;
    }
}
BENCHMARK(BM_ToggleFavorite)->Unit(benchmark::kMillisecond);

// The manager chose another profile: it is read and every item's flag follows it.
void BM_SwitchProfile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString paths[] = {WriteProfile(dir, QStringLiteral("one.txt")), WriteProfile(dir, QStringLiteral("two.txt"))};
    int which = 0;
    for (auto _ : state) {
        FavoritesFile profile;
        profile.Load(paths[which], true);
        UpdateFavoriteFlags(List().Items, profile);
        which ^= 1;
    }
}
BENCHMARK(BM_SwitchProfile)->Unit(benchmark::kMillisecond);

// "Enable Favorites": the filter pass that keeps only the profile's games.
void BM_FavoritesFilter(benchmark::State &state)
{
    QTemporaryDir dir;
    FavoritesFile profile;
    profile.Load(WriteProfile(dir, QStringLiteral("one.txt")), true);
    UpdateFavoriteFlags(List().Items, profile);
    GamesFilterSettings filters;
    GameFilterState toolBar;
    toolBar.ListFilterKey = QStringLiteral("favorites");
    const GameFilterContext context(filters, toolBar);
    size_t shown = 0;
    for (auto _ : state) {
        shown = ApplyGamesFilters(List(), context, false).size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_FavoritesFilter)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
