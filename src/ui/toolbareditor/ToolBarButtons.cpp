/*
 * Holds the constant tables of the tool bar's buttons and icon sizes, with the small conversions
 * around them: a caption splits in two at its first dash, and a string of digits becomes a
 * visibility array and back. The button table, the digits and the array share one index order, so
 * moving a table row changes which button a stored digit refers to.
 */
#include "ui/toolbareditor/ToolBarButtons.h"

#include <algorithm>

const std::array<ToolBarButtonInfo, ToolBarButtonCount> ToolBarButtonTable = {{
    {"ButtonMainMenuOptions", "Menu Options", false},
    {"ButtonViewMode", "View Mode", false},
    {"ButtonGameFilterMachineTypeSystemsMulti", "Machine Type and Systems Filters", false},
    {"ButtonSystemsQuickFilter", "Systems Quick Filter", false},
    {"ButtonGameFilterFavorites", "Favorites Filter", true},
    {"ButtonArcadeGamesFilters", "Games Filters-MAME and Arcade", false},
    {"ButtonGameFilterParentClone", "Parent/Clone Filter-MAME and Arcade", false},
    {"ButtonGameFilterHaveMiss", "Have/Miss Filter-MAME and Arcade", false},
    {"ButtonGameFilterDriverStatus", "Driver Status Filter-MAME and Arcade", false},
    {"ButtonVexa_Icons", "Vexa_ Icons-MAME and Arcade", true},
    {"ButtonExtraFilters", "Miscellaneous Filters", false},
    {"ButtonImageCUE", "Load Game With Metadata File-Console/Computer", true},
    {"ButtonCustomEmuParameterToUse", "Emulator Parameters To Use-Console/Computer", false},
    {"ButtonGamesMRU", "Last Played Games", false},
    {"ButtonCustomSelectDefaultEmulators", "Select Default Emulators-Console/Computer", false},
}};

const std::array<ToolBarIconSize, 3> ToolBarIconSizes = {{
    {68, 68, 75, 74, "Extra Large (68x68)"},
    {48, 48, 55, 54, "Large (48x48)"},
    {30, 24, 37, 30, "Small (30x24)"},
}};

// An out-of-range choice is pulled to the nearest entry, 7 to 2 and -1 to 0, so the result can
// index ToolBarIconSizes.
int ShownToolBarIconSize(int chosen, bool largeScreen) { return largeScreen ? 0 : std::clamp(chosen, 0, 2); }

QString ToolBarCaptionName(const QString &caption)
{
    const qsizetype dash = caption.indexOf(QLatin1Char('-'));
    return dash < 0 ? caption : caption.left(dash);
}

QString ToolBarCaptionDetail(const QString &caption)
{
    const qsizetype dash = caption.indexOf(QLatin1Char('-'));
    return dash < 0 ? QString() : caption.mid(dash + 1);
}

ToolBarVisibility ParseToolBarButtons(const QString &digits)
{
    ToolBarVisibility shown;
    // With "10", index 0 shows, index 1 hides and the other fourteen show because they lie past
    // the end; characters after the sixteenth are not read.
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = qsizetype(i) >= digits.size() || digits.at(qsizetype(i)) != QLatin1Char('0');
    return shown;
}

QString ToolBarButtonsDigits(const ToolBarVisibility &shown)
{
    QString digits;
    for (bool s : shown)
        digits += s ? QLatin1Char('1') : QLatin1Char('0');
    return digits;
}
