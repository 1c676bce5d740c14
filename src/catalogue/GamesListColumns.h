#pragma once

#include "catalogue/GamesListItems.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

// The 24 columns of the games list: profile key, header caption and default width.
struct GamesListColumnInfo {
    const char *Key;
    const char *Caption;
    int Width;
};
extern const std::array<GamesListColumnInfo, GamesListColumnCount> GamesListColumnTable;

// Columns of the software-list mode, in their default display order.
inline constexpr std::array<int, 12> SoftwareListColumnOrder = {0, 1, 2, 6, 17, 20, 21, 8, 9, 12, 13, 19};
bool IsSoftwareListColumn(int column);

// Sort direction of a column: none, ascending, descending.
enum class SortDirection { None = 0, Ascending = 1, Descending = 2 };

// Titles and names in the order players expect: natural order ("X 2" before "X 10", case
// ignored, empty first) unless natural sorting is disabled, then plain case-insensitive order.
int CompareTitles(QStringView a, QStringView b, bool disableNaturalSorting = false);

// Compares two items by a column's value as its table row says; 0 for a column out of range.
int CompareColumnValues(int column, const TEasyGameInfo &first, const TEasyGameInfo &second,
                        const GamesListDisplayOptions &options, bool disableNaturalSorting = false);

// The user's column layout: position -> column (entry 0 always 0), widths, visibility and the
// sort column with its direction.
struct ColumnsProfile {
    std::array<int, GamesListColumnCount> Positions{};
    std::array<int, GamesListColumnCount> Widths{};
    std::array<bool, GamesListColumnCount> Visible{};
    int SortColumn = 0;
    SortDirection Direction = SortDirection::Ascending;

    static ColumnsProfile Defaults();
    // The display position of a column.
    int PositionOf(int column) const;
};

class IniFile;
// Reads the saved positions of the games-list mode (0) or the software-list mode (1). A
// position at or beyond the column count, or positions that do not form an order of the
// columns, discard the saved order in favour of the defaults. Here and in the two loaders, a
// value outside what the program gives its key takes the default and is noted in `outOfRange`
// as "[section] key=value".
std::array<int, GamesListColumnCount> ReadColumnPositions(const IniFile &ini, int mode,
                                                          QStringList *outOfRange = nullptr);
// The profile from columns_profile.ini; the defaults when the file does not exist.
ColumnsProfile LoadColumnsProfile(const QString &fileName, QStringList *outOfRange = nullptr);
// Writes only what differs from the defaults. Nothing happens to a read-only file; false then.
bool SaveGamesListColumnsProfile(const QString &fileName, const ColumnsProfile &profile);
// The software-list mode (the machines side panel shows): its twelve columns in their saved order
// and visibility ("Position_SoftwareList", "Visible_SoftwareList"), the other columns hidden
// after them; the widths are the ones the normal mode uses too.
ColumnsProfile LoadSoftwareListColumns(const QString &fileName, QStringList *outOfRange = nullptr);
// Writes the mode's positions and hidden columns (only what differs from the defaults) and the
// widths of its columns. Nothing happens to a read-only file; false then.
bool SaveSoftwareListColumns(const QString &fileName, const ColumnsProfile &profile);
// A column's place in the mode's default order; -1 for a column the mode does not show.
int MapSoftwareListColumn(int column);

// Sorting. Keys are taken from the items once per sort; the order is stable, so equal values
// keep their previous order. `order` holds item indexes and is sorted in place.
struct SortKey {
    int Column = 0;
    SortDirection Direction = SortDirection::Ascending;
};
void SortGameItems(std::vector<int> &order, const std::vector<TEasyGameInfo> &items, SortKey primary,
                   const SortKey *secondary, const GamesListDisplayOptions &options,
                   bool disableNaturalSorting = false);
// Orders the games of one group in the grouped view: the parent first, clones by title.
void SortGroupMembers(std::vector<int> &members, const std::vector<TEasyGameInfo> &items,
                      bool disableNaturalSorting = false);
