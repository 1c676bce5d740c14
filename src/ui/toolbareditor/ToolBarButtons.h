#pragma once

#include <QString>

#include <array>

// The main tool bar's buttons in tool bar order, and the search panel after them.
inline constexpr int ToolBarButtonCount = 15;
inline constexpr int ToolBarSearchPanelIndex = ToolBarButtonCount;   // its digit follows the buttons'

struct ToolBarButtonInfo {
    const char *Name;
    const char *Caption;   // "name-detail" for the editor's two lines
    bool CheckStyle;
};
extern const std::array<ToolBarButtonInfo, ToolBarButtonCount> ToolBarButtonTable;

// The editor's two lines of a caption: up to the first "-", and the rest after it.
QString ToolBarCaptionName(const QString &caption);
QString ToolBarCaptionDetail(const QString &caption);

// "GamesFilters_Buttons": one digit per button, then the search panel's; "0" hides, any other
// character or a missing one shows.
using ToolBarVisibility = std::array<bool, ToolBarButtonCount + 1>;
ToolBarVisibility ParseToolBarButtons(const QString &digits);
QString ToolBarButtonsDigits(const ToolBarVisibility &shown);

// The icon and button sizes of "GamesFilters_IconSize" 0 extra large, 1 large, 2 small.
struct ToolBarIconSize {
    int IconWidth;
    int IconHeight;
    int ButtonWidth;
    int ButtonHeight;
    const char *Caption;
};
extern const std::array<ToolBarIconSize, 3> ToolBarIconSizes;
// The size the tool bar shows for the user's choice: the large-screen mode has Extra Large only;
// the choice itself stays the user's for the normal mode.
int ShownToolBarIconSize(int chosen, bool largeScreen);
