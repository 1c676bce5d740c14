#pragma once

#include "catalogue/GamesListItems.h"

#include <array>

// The six view modes of the games list, as the main INI stores them (one numbering with
// GamesViewMode).
namespace ViewModes {
inline constexpr int Details = int(GamesViewMode::Details), Grouped = int(GamesViewMode::Grouped),
                     SmallIcons = int(GamesViewMode::SmallIcons), LargeIcons = int(GamesViewMode::LargeIcons),
                     Tiles = int(GamesViewMode::Tiles), Thumbnails = int(GamesViewMode::Thumbnails);
inline constexpr int Count = 6;
}

enum class ListStyle { Report, SmallIcon, Icon, Tile, Thumbnail };

struct ViewModeInfo {
    const char *MenuItem;
    const char *Caption;
    ListStyle Style;
    int ItemBorder;
};
extern const std::array<ViewModeInfo, ViewModes::Count> ViewModeTable;

inline bool IsValidViewMode(int mode) { return mode >= 0 && mode < ViewModes::Count; }
inline bool IsViewDetails(int mode) { return mode == ViewModes::Details; }
inline bool IsViewGrouped(int mode) { return mode == ViewModes::Grouped; }
inline bool IsViewTiles(int mode) { return mode == ViewModes::Tiles; }
inline bool IsViewThumbnails(int mode) { return mode == ViewModes::Thumbnails; }
// Details and Grouped show columns.
inline bool IsColumnsView(int mode) { return mode == ViewModes::Details || mode == ViewModes::Grouped; }

// Game icon sizes ("Game Icon Size", default Standard): icon size and report row height.
struct GameIconSizeInfo {
    const char *MenuItem;
    const char *Caption;
    int IconSize;
    int RowHeight;
};
inline constexpr int DefaultGameIconSize = 3;
extern const std::array<GameIconSizeInfo, 5> GameIconSizeTable;

// Tile cell sizes ("Tiles View Cell Size", default Standard).
struct TileCellSizeInfo {
    const char *MenuItem;
    const char *Caption;
    int Width;
    int Height;
    int DetailFontSize;
    int IconSize;
};
inline constexpr int DefaultTileCellSize = 3;
extern const std::array<TileCellSizeInfo, 4> TileCellSizeTable;

// What switching from one view mode to another costs.
struct ViewModeSwitch {
    bool Changed = false;          // false: the same mode was chosen again, nothing happens
    bool Reload = false;           // entering or leaving Grouped rebuilds the list
    bool LeavingThumbnails = false;
    bool RefreshSelection = false; // after leaving Thumbnails the panels show the game again
};
ViewModeSwitch PlanViewModeSwitch(int from, int to);

// Caption lines of a row in the Details and Grouped views.
int CaptionLinesFor(int gameIconSize, bool multilineCaptions);

// Offsets of a decoded thumbnail inside its cell: a landscape picture narrower than the cell and
// a portrait one shorter than the cell are centred; larger ones start at the edge.
struct ThumbnailOffset {
    int X = 0;
    int Y = 0;
};
ThumbnailOffset ThumbnailOffsetFor(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight,
                                   int cellWidth, int cellHeight);
