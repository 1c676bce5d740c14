/*
 * Chooses the text colours and fonts of list rows from plain state values, without touching a
 * widget. The optional results are empty where no rule applies, which leaves the row's colour to
 * the caller.
 */
#include "appearance/ListItemPaint.h"

#include "core/Globals.h"
#include "appearance/ControlPaint.h"

namespace {

// Windows colour values (blue-green-red) as the program's colour tables keep them.
QColor Win(quint32 bgr) { return ControlPaint::ResolveColor(WinColor(bgr)); }

}  // namespace

std::optional<QColor> GhostedItemFontColor(const ListItemPaintState &state, bool night)
{
    const QColor grey = Win(night ? 0x323232 : 0xA4A0A0);
    if (state.ListHasCheckBoxes) {
        if (state.Tag == -1)
            return grey;
        // By day each ghosted Tag 0 row turns grey; at night it does so only while selected.
        // Ghosted, Tag 0, night and not selected therefore ends in no colour.
        if (state.Ghosted && state.Tag == 0 && (!night || state.Selected))
            return grey;
        return std::nullopt;
    }
    if (state.Ghosted)
        return grey;
    return std::nullopt;
}

bool ItemGhostedByTag(int tag, bool checked, bool ghosted)
{
    if (tag == -1)
        return true;
    if (tag == 0)
        return !checked;
    return ghosted;
}

QFont ItemDetailTextFont(bool allow4K)
{
    QFont font;
    font.setPointSize(allow4K && UltraHD4KMode ? 16 : 9);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QColor ItemDetailTextColor(bool night, bool selected, bool listFocused)
{
    if (!night)
        return Win(0x808080);
    // Dark grey is for the focused selection alone; a selected row in an unfocused list keeps the
    // lighter grey.
    return Win(selected && listFocused ? 0x323232 : 0xA4A0A0);
}

std::optional<QColor> ListEditFontColor(bool night, bool editing, bool selected)
{
    if (night && editing && selected)
        return Win(0x808080);
    return std::nullopt;
}
