#pragma once

#include "core/DisplaySettings.h"

#include <QSize>
#include <QString>

#include <vector>

// The font list of the games-list font settings: items 0-4 the arcade states (parent, clone,
// preliminary, missing ROMs, missing ROMs and preliminary), item 5 "All Computer/Console
// Systems", items 6.. the systems 1..66. The edit works on a copy of the main window's fonts.
inline constexpr int FontItemAllSystems = 5;
inline constexpr int FontItemFirstSystem = 6;
int FontItemCount();
QString FontItemCaption(int item);
int FontItemSystem(int item);   // -1 arcade, 0 all systems, 1..66

struct GamesListFontEdit {
    GamesListFontSet fonts;   // the copies

    // The font an item is drawn in (a system without its own font: the all-systems font).
    const FontSpec &ItemFont(int item) const;
    // A chosen font: arcade items take it; the all-systems item sets the list font; a system that
    // chose exactly the all-systems font keeps none of its own.
    void SetItemFont(int item, const FontSpec &font);

    void ResetAllToCurrent(const GamesListFontSet &current);
    void SetAllToDefault(bool night, bool uhd4k);
    void ResetSelectedToCurrent(const std::vector<int> &items, const GamesListFontSet &current);
    void SetSelectedToDefault(const std::vector<int> &items, bool night, bool uhd4k);
    void SetSelectedToAllSystems(const std::vector<int> &items);
    void SetSelectedToParent(const std::vector<int> &items);
    void SetAllSystemsToAllSystems();
    void SetAllSystemsToParent();
};

// The detail lines of an item: with the font name "  font: " + name first, then
// "  size: " + size + " - height: " + pixel height + " pixels ".
QStringList FontItemDetailLines(const FontSpec &font, bool showFontName);
int MeasureFontTextHeight(const FontSpec &font);

// The list's tiles by screen size (outside the large-screen mode). Screens the table does not
// list get a computed arrangement, never an empty one.
struct FontSettingsLayout {
    int tileWidth = 0;
    int tileHeight = 0;
    int columns = 0;
    int rows = 0;
    int iconSize = 32;
    int imageIndent = 8;
};
FontSettingsLayout FontSettingsLayoutFor(QSize screen, bool uhd4k);
