#pragma once

#include "catalogue/GamesListColumns.h"

#include <optional>
#include <vector>

class QRandomGenerator;

// The sort of the games list: the sort column with its direction and, after a Ctrl-click on a
// header, the column sorted before as a second key.
struct GamesListSortState {
    SortKey Primary;
    std::optional<SortKey> Secondary;

    // A header click: the sorted column turns round, another column starts ascending. With Ctrl
    // held the column sorted until now becomes the second key; without, the second key goes.
    void ColumnClicked(int column, bool ctrlHeld);
};

// The display order of the visible items (indexes into games.Items, in list order): sorted by
// the sort column, ties broken by the second key of a Ctrl-click or else by title, then by list
// order. In the grouped form the groups come in the order of their parent game (or, when the
// parent is not shown, their first shown game) and each group shows its parent first and its
// other games by title; games outside every group are left out there.
std::vector<int> ArrangeVisibleGames(std::vector<int> visible, const GamesListData &games,
                                     const GamesListSortState &sort, bool grouped,
                                     const GamesListDisplayOptions &options, bool disableNaturalSorting);

// A random game of the display order other than `current`, each with the same chance; the only
// game when there is one; -1 for an empty list.
int PickRandomGame(const std::vector<int> &displayOrder, int current, QRandomGenerator &random);
