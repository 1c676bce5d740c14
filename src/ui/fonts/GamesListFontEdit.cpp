/*
 * Edits a working set of games list fonts through item numbers: the first five items are game
 * states, then comes one font shared by all systems, then one item per system. A system's own font
 * is optional, and clearing it makes the system follow the shared ListFont again. The editing
 * methods therefore try StateFont first and treat the item as a system only when that returns
 * null. The rest of the code measures a font for its description and picks tile sizes and counts
 * for a screen.
 */
#include "ui/fonts/GamesListFontEdit.h"

#include "ui/fonts/FontDialogs.h"
#include "core/uCommonCustom.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Points into the given set, so writing through the result changes it; null means the item is not
// a state font.
FontSpec *StateFont(GamesListFontSet &f, int item)
{
    switch (item) {
    case 0: return &f.ParentGameFont;
    case 1: return &f.CloneGameFont;
    case 2: return &f.PreliminaryGameFont;
    case 3: return &f.MissingRomsGameFont;
    case 4: return &f.MissingRomsPreliminaryGameFont;
    default: return nullptr;
    }
}

const FontSpec *StateFont(const GamesListFontSet &f, int item)
{
    // The cast lets one switch serve both versions; the pointer becomes const again on return, so
    // nothing is written through it.
    return StateFont(const_cast<GamesListFontSet &>(f), item);
}

}   // namespace

int FontItemCount()
{
    return FontItemFirstSystem + ConsoleSystemCount;
}

QString FontItemCaption(int item)
{
    static const char *const names[] = {"Parent Set", "Clone Set", "Preliminary Set", "Missing ROMs/CHDs",
                                        "Missing ROMs, Preliminary", "All Computer/Console Systems"};
    if (item >= 0 && item < FontItemFirstSystem)
        return QString::fromLatin1(names[item]);
    return SystemDisplayName(FontItemSystem(item));
}

int FontItemSystem(int item)
{
    // Gives -1 for a state font, 0 for the font shared by all systems, and 1 upwards for a single
    // system.
    if (item < FontItemAllSystems)
        return -1;
    return item - FontItemAllSystems;
}

const FontSpec &GamesListFontEdit::ItemFont(int item) const
{
    if (const FontSpec *state = StateFont(fonts, item))
        return *state;
    const int system = FontItemSystem(item);
    return system >= 1 ? fonts.SystemFont(system) : fonts.ListFont;
}

void GamesListFontEdit::SetItemFont(int item, const FontSpec &font)
{
    if (FontSpec *state = StateFont(fonts, item)) {
        *state = font;
        return;
    }
    const int system = FontItemSystem(item);
    if (system <= 0) {
        fonts.ListFont = font;
        return;
    }
    if (system < int(fonts.SystemFonts.size())) {
        // A font equal to the shared one is stored as no font of its own, so the system keeps
        // following later changes to ListFont.
        if (font == fonts.ListFont)
            fonts.SystemFonts[size_t(system)].reset();
        else
            fonts.SystemFonts[size_t(system)] = font;
    }
}

void GamesListFontEdit::ResetAllToCurrent(const GamesListFontSet &current)
{
    fonts = current;
}

void GamesListFontEdit::SetAllToDefault(bool night, bool uhd4k)
{
    const GamesListFontSet defaults(night, uhd4k);
    fonts = defaults;
    // The shared font starts as the default parent font, and clearing every system's own font
    // makes them all use it.
    fonts.ListFont = defaults.ParentGameFont;
    for (auto &f : fonts.SystemFonts)
        f.reset();
}

void GamesListFontEdit::ResetSelectedToCurrent(const std::vector<int> &items, const GamesListFontSet &current)
{
    for (int item : items) {
        // The same item picks the same case in both sets, so the second StateFont can't be null
        // when the first isn't.
        if (FontSpec *state = StateFont(fonts, item))
            *state = *StateFont(current, item);
        else if (const int system = FontItemSystem(item); system == 0)
            fonts.ListFont = current.ListFont;
        else if (system < int(fonts.SystemFonts.size()))
            fonts.SystemFonts[size_t(system)] = current.SystemFonts[size_t(system)];
    }
}

void GamesListFontEdit::SetSelectedToDefault(const std::vector<int> &items, bool night, bool uhd4k)
{
    const GamesListFontSet defaults(night, uhd4k);
    for (int item : items) {
        if (FontSpec *state = StateFont(fonts, item))
            *state = *StateFont(defaults, item);
        else if (const int system = FontItemSystem(item); system == 0)
            fonts.ListFont = defaults.ParentGameFont;
        else if (system < int(fonts.SystemFonts.size()))
            fonts.SystemFonts[size_t(system)].reset();
    }
}

void GamesListFontEdit::SetSelectedToAllSystems(const std::vector<int> &items)
{
    for (int item : items) {
        // The shared entry, system 0, is skipped because it is the source being applied.
        if (FontSpec *state = StateFont(fonts, item))
            *state = fonts.ListFont;
        else if (const int system = FontItemSystem(item); system >= 1 && system < int(fonts.SystemFonts.size()))
            fonts.SystemFonts[size_t(system)].reset();
    }
}

void GamesListFontEdit::SetSelectedToParent(const std::vector<int> &items)
{
    const FontSpec parent = fonts.ParentGameFont;
    for (int item : items) {
        // Item 0 is the parent font itself.
        if (item == 0)
            continue;
        if (FontSpec *state = StateFont(fonts, item))
            *state = parent;
        else if (const int system = FontItemSystem(item); system == 0)
            fonts.ListFont = parent;
        else if (system < int(fonts.SystemFonts.size())) {
            // ListFont is tested as it stands at this point in the loop: if the shared entry came
            // earlier in items, it already equals the parent and the system's own font is cleared;
            // otherwise the system may get its own copy.
            if (fonts.ListFont == parent)
                fonts.SystemFonts[size_t(system)].reset();
            else
                fonts.SystemFonts[size_t(system)] = parent;
        }
    }
}

void GamesListFontEdit::SetAllSystemsToAllSystems()
{
    for (auto &f : fonts.SystemFonts)
        f.reset();
}

void GamesListFontEdit::SetAllSystemsToParent()
{
    // This copies the parent font, so later changes to the parent don't reach the systems.
    fonts.ListFont = fonts.ParentGameFont;
    SetAllSystemsToAllSystems();
}

int MeasureFontTextHeight(const FontSpec &font)
{
    // The sample mixes capitals, descenders and digits so that the height covers letters above and
    // below the baseline.
    return QFontMetrics(FontSpecToQFont(font)).boundingRect(QStringLiteral("ABCXYZ gjpqy 0123")).height();
}

QStringList FontItemDetailLines(const FontSpec &font, bool showFontName)
{
    QStringList lines;
    if (showFontName)
        lines.append(QStringLiteral("  font: ") + font.Name);
    lines.append(QStringLiteral("  size: %1 - height: %2 pixels ").arg(font.Size).arg(MeasureFontTextHeight(font)));
    return lines;
}

FontSettingsLayout FontSettingsLayoutFor(QSize screen, bool uhd4k)
{
    FontSettingsLayout l;
    // The large-screen mode uses fixed values and ignores the screen size.
    if (uhd4k) {
        l.tileWidth = 600;
        l.tileHeight = 144;
        l.columns = 6;
        l.rows = 12;
        l.iconSize = 128;
        return l;
    }
    int w = screen.width();
    int h = screen.height();
    // Without that mode, a 3840 x 2160 screen is laid out as 2560 x 1440, which gives 420 x 104
    // tiles in 6 columns and 12 rows.
    if (w >= 3840 && h >= 2160) {
        w = 2560;
        h = 1440;
    }
    l.iconSize = w >= 1920 ? 68 : 32;
    if (w <= 1440)
        l.imageIndent = 0;
    // Each row replaces the whole layout, so the icon size and indent set above are passed back
    // in. A row count of 0 marks a height the table doesn't list and is worked out below: 1280 x
    // 800 gives (600 - 90) / 60 = 8 rows.
    if (w == 1024)
        l = {325, 60, 3, 9, l.iconSize, l.imageIndent};
    else if (w == 1280 || w == 1360 || w == 1366)
        l = {309, 60, 4, h == 720 || h == 768 ? 9 : h == 1024 ? 12 : 0, l.iconSize, l.imageIndent};
    else if (w == 1440)
        l = {328, 60, 4, 12, l.iconSize, l.imageIndent};
    else if (w == 1600 || w == 1680 || w == 1768)
        l = {h == 1050 ? 270 : 256, h == 1050 ? 72 : 78, 6,
             h == 900 || h == 992 || h == 1024 ? 9 : h == 1050 || h == 1200 ? 12 : 0, l.iconSize, l.imageIndent};
    else if (w == 1920 || w == 2048)
        l = {312, 78, 6, 12, l.iconSize, 0};
    else if (w == 2560)
        l = {420, 104, 6, 12, l.iconSize, l.imageIndent};
    // Screens the table leaves out: tiles of the nearest listed width, as many columns and rows
    // as fit in about three quarters of the screen.
    if (l.tileWidth == 0) {
        l.tileWidth = w >= 2560 ? 420 : w >= 1920 ? 312 : w >= 1600 ? 256 : 309;
        l.tileHeight = w >= 2560 ? 104 : w >= 1600 ? 78 : 60;
    }
    // Integer division keeps whole tiles only: a width of 1152 with 309-pixel tiles gives 864 /
    // 309 = 2 columns.
    if (l.columns <= 0)
        l.columns = std::clamp(w * 3 / 4 / l.tileWidth, 1, 6);
    // The clamp keeps at least 3 rows on low screens and at most 12 on tall ones.
    if (l.rows <= 0)
        l.rows = std::clamp((h * 3 / 4 - 90) / l.tileHeight, 3, 12);
    return l;
}
