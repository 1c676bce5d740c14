/*
 * Holds the fixed tables behind the games list's view, icon-size and tile-size choices, with the
 * small calculations that go with them. The functions work on their arguments alone and share no
 * state, so they can be called in any order. A mode switch is only planned here: the caller
 * receives flags and does the reload or refresh itself. Row order matters in the size tables,
 * because the default sizes are positions in them.
 */
#include "catalogue/GamesListViewModes.h"

const std::array<ViewModeInfo, ViewModes::Count> ViewModeTable = {{
    {"ButtonViewModeDetails", "Details (columns)", ListStyle::Report, 4},
    {"ButtonViewModeGrouped", "Grouped (columns)", ListStyle::Report, 4},
    {"ButtonViewModeSmallIcons", "Small Icons", ListStyle::SmallIcon, 4},
    {"ButtonViewModeLargeIcons", "Large Icons", ListStyle::Icon, 4},
    {"ButtonViewModeTiles", "Tiles", ListStyle::Tile, 1},
    {"ButtonViewModeThumbnails", "Thumbnails", ListStyle::Thumbnail, 4},
}};

const std::array<GameIconSizeInfo, 5> GameIconSizeTable = {{
    {"PopupIconSizeMegaLarge", "Mega Large", 68, 72},
    {"PopupIconSizeExtraLarge", "Extra Large", 48, 52},
    {"PopupIconSizeLarge", "Large", 32, 36},
    {"PopupIconSizeStandard", "Standard", 24, 28},
    {"PopupIconSizeSmall", "Small", 16, 22},
}};

const std::array<TileCellSizeInfo, 4> TileCellSizeTable = {{
    {"PopupTilesViewCellSizeUltraLarge", "Ultra Large", 550, 148, 16, 128},
    {"PopupTilesViewCellSizeMegaLarge", "Mega Large", 396, 106, 12, 68},
    {"PopupTilesViewCellSizeExtraLarge", "Extra Large", 385, 88, 12, 68},
    {"PopupTilesViewCellSizeStandard", "Standard", 260, 58, 9, 48},
}};

ViewModeSwitch PlanViewModeSwitch(int from, int to)
{
    // Choosing the same mode or an invalid one returns this plan with every flag false.
    ViewModeSwitch plan;
    if (from == to || !IsValidViewMode(to))
        return plan;
    plan.Changed = true;
    plan.LeavingThumbnails = from == ViewModes::Thumbnails;
    plan.Reload = from == ViewModes::Grouped || to == ViewModes::Grouped;
    // A reload takes precedence: Thumbnails to Grouped sets Reload only, Thumbnails to Tiles sets
    // RefreshSelection.
    plan.RefreshSelection = !plan.Reload && plan.LeavingThumbnails;
    return plan;
}

int CaptionLinesFor(int gameIconSize, bool multilineCaptions)
{
    if (gameIconSize >= 3)   // Standard and Small leave room for one line only
        return 1;
    return multilineCaptions ? 2 : 1;
}

ThumbnailOffset ThumbnailOffsetFor(int w, int h, int wt, int ht, int wc, int hc)
{
    ThumbnailOffset o;
    // A square picture takes the portrait branch. For example, 100 x 60 in a 120 x 120 target and
    // cell gives X = 10 and Y = 30.
    if (h < w) {
        o.X = w < wc ? (wt - w) / 2 : 0;
        o.Y = (ht - h) / 2;
    } else {
        o.X = (wt - w) / 2;
        o.Y = h < hc ? (ht - h) / 2 : 0;
    }
    // Offsets are kept in unsigned bytes: a picture larger than its target starts at the edge.
    o.X = o.X < 0 ? 0 : (o.X > 255 ? 255 : o.X);
    o.Y = o.Y < 0 ? 0 : (o.Y > 255 ? 255 : o.Y);
    return o;
}
