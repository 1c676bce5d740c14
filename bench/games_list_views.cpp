// Sorting a games list the size of a full MAME set (45,000 games) by title and by other
// columns, as a header click or a filter pass does, and switching the view mode without a
// reload. Titles are generated in a shuffled order with shared words and numbers, so the
// natural compare meets long equal prefixes and digit runs as in a real list.
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesIconsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "catalogue/GamesListSorting.h"
#include "catalogue/GamesListViewModes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStackedWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

namespace {
// Times the ordering of 45,000 generated games by several columns, then the switching of a shown
// window between view modes. MakeList() generates the games and their groups, List() keeps the
// single copy, and All() supplies the unsorted positions that each sort starts from. The sorts are
// registered benchmarks. The view switches are not: MeasureViewModeSwitches() takes its own times
// and prints them after the benchmarks have finished, whatever benchmark filter was given. It
// creates widgets, so main() needs a QApplication, with the platform chosen before that.
constexpr int kItems = 45000;

// Works in three steps: create the games in shuffled order, sort them so that each parent is
// followed by its clones, then walk the result once to form the groups. The last step depends on
// the order made by the second.
std::shared_ptr<GamesListData> MakeList()
{
    auto list = std::make_shared<GamesListData>();
    // Fixed seeds here and in the shuffle give the same list on every run. The draws form one
    // sequence, so adding or moving a bounded() call changes the values of everything drawn after
    // it.
    QRandomGenerator random(2024);
    const char *words[] = {"Street", "Fighter", "Pac-Man", "Galaxy", "Super", "Dragon", "Ninja", "Turbo",
                           "Mahjong", "Quiz", "Puzzle", "Star", "Force", "Blaster", "World", "Championship",
                           "Golden", "Axe", "Metal", "Slug", "King", "of", "the", "Racing"};
    const char *makers[] = {"Capcom", "SNK", "Sega", "Namco", "Konami", "Taito", "bootleg", "Data East", "Irem"};
    std::vector<int> shuffled(kItems);
    std::iota(shuffled.begin(), shuffled.end(), 0);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    list->Items.reserve(kItems);
    for (int n = 0; n < kItems; ++n) {
        const int i = shuffled[size_t(n)];
        TEasyGameInfo game;
        // Four consecutive numbers share a family and so the same title up to the revision. For i
        // = 105 the family is 26: words 2 and 1, the number 27 and the year 2006 give "Pac-Man
        // Fighter 27 (World 2006, rev 2)", a clone of set00104.
        const int family = i / 4;
        const bool clone = i % 4 != 0;
        QString title = QString::fromLatin1(words[family % 24]) + QLatin1Char(' ')
            + QString::fromLatin1(words[(family / 24) % 24]);
        if (family % 3)
            title += QLatin1Char(' ') + QString::number(family % 97 + 1);
        title += QStringLiteral(" (World %1, rev %2)").arg(1980 + family % 40).arg(i % 4 + 1);
        game.Title = title;
        game.Year = QString::number(1975 + random.bounded(45));
        game.Manufacturer = QString::fromLatin1(makers[random.bounded(9)]);
        game.SetName = QStringLiteral("set%1").arg(i, 5, 10, QLatin1Char('0'));
        game.CloneOf = clone ? QStringLiteral("set%1").arg(i - i % 4, 5, 10, QLatin1Char('0')) : QString();
        game.DriverName = QStringLiteral("drv%1.cpp").arg(random.bounded(800));
        game.DriverStatus = quint8(random.bounded(3));
        // About one game in five has a play count, from 0 to 99; the others stay at 0, so a sort
        // by this column meets long runs of equal keys.
        game.PlayCount = random.bounded(5) == 0 ? random.bounded(100) : 0;
        game.Size = random.bounded(1 << 30);
        game.ArcadeSystem = 1;
        list->Items.push_back(std::move(game));
    }
    // Groups over the list order: a parent with the clones after it.
    std::stable_sort(list->Items.begin(), list->Items.end(), [](const TEasyGameInfo &a, const TEasyGameInfo &b) {
        // The family key is the parent's set name, for the parent itself as well as for its
        // clones. The names are padded to five digits, so comparing them as text gives numeric
        // order.
        const QString &pa = a.CloneOf.isEmpty() ? a.SetName : a.CloneOf;
        const QString &pb = b.CloneOf.isEmpty() ? b.SetName : b.CloneOf;
        if (pa != pb)
            return pa < pb;
        // Within a family only parent against clone is decided. Two clones compare as equal, and
        // the stable sort leaves them in their shuffled order.
        return a.CloneOf.isEmpty() && !b.CloneOf.isEmpty();
    });
    for (size_t i = 0; i < list->Items.size(); ++i) {
        TEasyGameInfo &game = list->Items[i];
        // A parent opens a new group and the clones after it join that group. The first item is a
        // parent, because kItems is a multiple of 4 and every clone's parent is therefore in the
        // list, so Groups is not empty when back() is used below.
        if (game.CloneOf.isEmpty()) {
            TGroupInfo group = MakeGroupInfo(game);
            group.First = int(i);
            list->Groups.push_back(group);
        }
        game.Group = int(list->Groups.size()) - 1;
        ++list->Groups.back().Count;
    }
    return list;
}

const std::shared_ptr<GamesListData> &List()
{
    static const std::shared_ptr<GamesListData> list = MakeList();
    return list;
}

// Returns a new vector of the positions 0 to 44,999 on each call. The sort benchmarks call it
// inside their loops, so filling it is part of their times, and no iteration starts from an order
// that is already sorted.
std::vector<int> All()
{
    std::vector<int> all(List()->Items.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

void Sort(benchmark::State &state, int column, bool grouped)
{
    GamesListSortState sort;
    sort.Primary = SortKey{column, SortDirection::Ascending};
    const GamesListDisplayOptions options;
    for (auto _ : state) {
        std::vector<int> order = ArrangeVisibleGames(All(), *List(), sort, grouped, options, false);
        benchmark::DoNotOptimize(order.data());
    }
}

void BM_SortByTitle(benchmark::State &state) { Sort(state, 0, false); }
void BM_SortByManufacturer(benchmark::State &state) { Sort(state, 2, false); }
void BM_SortByYear(benchmark::State &state) { Sort(state, 1, false); }
void BM_SortByDriverStatus(benchmark::State &state) { Sort(state, 12, false); }
void BM_SortByPlayed(benchmark::State &state) { Sort(state, 17, false); }
void BM_SortBySetName(benchmark::State &state) { Sort(state, 8, false); }
void BM_ArrangeGroupedByTitle(benchmark::State &state) { Sort(state, 0, true); }

void BM_SortTwoKeys(benchmark::State &state)
{
    GamesListSortState sort;
    // The years take only 45 values, about 1,000 games each, so the second key has many ties to
    // settle.
    sort.Primary = SortKey{1, SortDirection::Descending};
    sort.Secondary = SortKey{2, SortDirection::Ascending};
    const GamesListDisplayOptions options;
    for (auto _ : state) {
        std::vector<int> order = ArrangeVisibleGames(All(), *List(), sort, false, options, false);
        benchmark::DoNotOptimize(order.data());
    }
}

BENCHMARK(BM_SortByTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByManufacturer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByDriverStatus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByPlayed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBySetName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTwoKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrangeGroupedByTitle)->Unit(benchmark::kMillisecond);

// Switching among the non-grouped view modes on a shown window of 45,000 games: the time from
// the choice until the new view has laid out and painted its first screen.
void MeasureViewModeSwitches()
{
    // Declared before the stack, so it is destroyed after the views that use it.
    GamesListModel model;
    model.SetGames(List());
    model.SetVisibleOrder(ArrangeVisibleGames(All(), *List(), GamesListSortState{}, false, {}, false));
    QStackedWidget stack;
    auto *details = new GamesDetailsView(&stack);
    details->SetGamesModel(&model);
    auto *icons = new GamesIconsView(&stack);
    // Both views share one selection model, so the current game set through the details view is
    // also current here. The details view must have its model first, since its selection model is
    // what gets passed on.
    icons->SetGamesModel(&model, details->selectionModel());
    stack.addWidget(details);
    stack.addWidget(icons);
    stack.resize(1130, 570);
    stack.show();
    // The game in the middle of the order, so that each switch has to scroll far into the list and
    // not just paint its top.
    details->setCurrentIndex(model.IndexOfItem(model.VisibleOrder()[22500]));
    // Deals with the events left from showing the window, so they are not counted in the first
    // switch.
    QApplication::processEvents();

    // Tiles are entered once from large icons and once from details. The list ends with details,
    // the view shown at the start, so both rounds begin from the same mode.
    const int modes[] = {ViewModes::SmallIcons, ViewModes::LargeIcons, ViewModes::Tiles, ViewModes::Thumbnails,
                         ViewModes::Details,    ViewModes::Tiles,      ViewModes::Details};
    std::printf("\nView mode switch without reload (45,000 games, window 1130 x 570):\n");
    for (int round = 0; round < 2; ++round)
        for (int mode : modes) {
            QElapsedTimer timer;
            timer.start();
            if (IsColumnsView(mode)) {
                stack.setCurrentWidget(details);
                details->scrollTo(details->currentIndex(), QAbstractItemView::PositionAtCenter);
                // repaint() paints at once, whereas update() would only queue the painting; this
                // way it falls inside the measured time.
                details->viewport()->repaint();
            } else {
                GamesIconsLayout layout;
                layout.ViewMode = mode;
                icons->ApplyLayout(layout);
                stack.setCurrentWidget(icons);
                // Asks for the layout now, before scrolling, because scrollTo() needs the item
                // positions.
                icons->doItemsLayout();
                icons->scrollTo(icons->currentIndex(), QAbstractItemView::PositionAtCenter);
                icons->viewport()->repaint();
            }
            QApplication::processEvents();
            const qint64 shown = timer.elapsed();
            // Batches still due (a QListView lays out the rest from its timer).
            for (int i = 0; i < 200; ++i)
                QApplication::processEvents();
            // Both figures count from the same start, so the second includes the first as well as
            // the 200 rounds of event handling. The mode also serves as the index into
            // ViewModeTable.
            std::printf("  round %d, into %-18s %4lld ms to first screen, %4lld ms with the rest laid out\n", round,
                        ViewModeTable[size_t(mode)].Caption, shown, timer.elapsed());
        }
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable when the application object is created, so it has to be set before
    // that. A platform already chosen in the environment is kept, which lets the switches be
    // watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    List();   // built once, outside the timed runs
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MeasureViewModeSwitches();
    return 0;
}
