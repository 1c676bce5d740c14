/*
 * Keeps the sort keys that header clicks choose, turns them into a display order and draws a
 * random game from such an order. ArrangeVisibleGames works in two stages: it sorts all visible
 * items by the keys, then, in the grouped form, uses the resulting places only to order the
 * groups. Games are passed around as indexes into the item list, not as copies.
 */
#include "catalogue/GamesListSorting.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

void GamesListSortState::ColumnClicked(int column, bool ctrlHeld)
{
    if (column < 0 || column >= GamesListColumnCount)
        return;
    // Copied before Primary changes, since it may become the second key. Sorted by column 2
    // descending, a Ctrl-click on 4 gives 4 ascending, then 2 descending; another Ctrl-click on 4
    // only turns 4 round and keeps the second key.
    const SortKey previous = Primary;
    if (column == Primary.Column) {
        Primary.Direction = Primary.Direction == SortDirection::Ascending ? SortDirection::Descending
                                                                          : SortDirection::Ascending;
    } else {
        Primary = SortKey{column, SortDirection::Ascending};
    }
    if (ctrlHeld && previous.Column != column && previous.Direction != SortDirection::None)
        Secondary = previous;
    else if (!ctrlHeld || (Secondary && Secondary->Column == column))
        Secondary.reset();
}

std::vector<int> ArrangeVisibleGames(std::vector<int> visible, const GamesListData &games,
                                     const GamesListSortState &sort, bool grouped,
                                     const GamesListDisplayOptions &options, bool disableNaturalSorting)
{
    const std::vector<TEasyGameInfo> &items = games.Items;
    const SortKey titleKey{0, SortDirection::Ascending};
    // Without a second key the title breaks ties, unless the title column is itself the primary
    // key.
    const SortKey *second = sort.Secondary ? &*sort.Secondary : (sort.Primary.Column != 0 ? &titleKey : nullptr);
    SortGameItems(visible, items, sort.Primary, second, options, disableNaturalSorting);
    if (!grouped)
        return visible;

    // Each group takes the place of its parent, or of its first shown game without the parent.
    constexpr int kUnplaced = std::numeric_limits<int>::max();
    std::vector<int> groupPlace(games.Groups.size(), kUnplaced);
    std::vector<std::vector<int>> members(games.Groups.size());
    for (size_t place = 0; place < visible.size(); ++place) {
        const int item = visible[place];
        const int group = items[size_t(item)].Group;
        if (group < 0 || size_t(group) >= games.Groups.size())
            continue;
        members[size_t(group)].push_back(item);
        // A parent's place is stored as -1 - place, so a negative value marks it as final. With a
        // clone at place 2 and its parent at 5, the entry goes from 2 to -6, and later clones
        // leave it alone; place() turns -6 back into 5. The extra -1 keeps a parent at place 0
        // distinct from a clone there.
        const bool parent = item == games.Groups[size_t(group)].First && items[size_t(item)].CloneOf.isEmpty();
        int &at = groupPlace[size_t(group)];
        if (parent || at == kUnplaced)
            at = parent ? -1 - int(place) : int(place);
    }
    // Groups with no visible game are left out, so kUnplaced never reaches the comparison.
    std::vector<int> order;
    for (size_t g = 0; g < games.Groups.size(); ++g)
        if (!members[g].empty())
            order.push_back(int(g));
    auto place = [&](int g) {
        const int at = groupPlace[size_t(g)];
        return at < 0 ? -1 - at : at;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return place(a) < place(b); });

    std::vector<int> arranged;
    arranged.reserve(visible.size());
    for (int g : order) {
        std::vector<int> &games_ = members[size_t(g)];
        SortGroupMembers(games_, items, disableNaturalSorting);
        arranged.insert(arranged.end(), games_.begin(), games_.end());
    }
    return arranged;
}

int PickRandomGame(const std::vector<int> &displayOrder, int current, QRandomGenerator &random)
{
    if (displayOrder.empty())
        return -1;
    if (displayOrder.size() == 1)
        return displayOrder.front();
    const auto at = std::find(displayOrder.begin(), displayOrder.end(), current);
    // A current game that is not shown excludes nothing, so the draw covers the whole list.
    if (at == displayOrder.end())
        return displayOrder[size_t(random.bounded(int(displayOrder.size())))];
    // Draw among the others: skip over the current game's place.
    const int currentPlace = int(at - displayOrder.begin());
    // The upper bound is exclusive. With five games and the current one at place 2 the draw gives
    // 0 to 3; 0 and 1 stay, 2 and 3 become 3 and 4.
    int pick = random.bounded(int(displayOrder.size()) - 1);
    if (pick >= currentPlace)
        ++pick;
    return displayOrder[size_t(pick)];
}
