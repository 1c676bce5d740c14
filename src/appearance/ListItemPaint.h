#pragma once

#include <QColor>
#include <QFont>

#include <optional>

// The text colours and fonts of list rows that every list of the program shares: ghosted rows,
// tile detail lines and the caption editor. Kept below the windows so that the system lists of
// the small dialogs paint with the same rules as the games list.

// What the text colours of a painted row depend on.
struct ListItemPaintState {
    bool Selected = false;
    bool Ghosted = false;
    bool ListFocused = false;
    bool GamesStyleList = true;   // the games list and the lists styled like it
    int Availability = 0;         // the game's availability (games-style lists)
    int HelpContext = 0;          // the status other lists keep in their help context
    int Tag = 0;                  // -1 always ghosted, 0 ghosted while unchecked
    bool ListHasCheckBoxes = false;
};

// Grey text of ghosted rows (and of Tag -1 rows of a list with check boxes); no colour otherwise.
std::optional<QColor> GhostedItemFontColor(const ListItemPaintState &state, bool night);
// Tag -1: ghosted; Tag 0: ghosted while unchecked; other Tags keep `ghosted`.
bool ItemGhostedByTag(int tag, bool checked, bool ghosted);
// The detail line of a tile: regular standard font, 9 pt (16 in the large-screen mode when
// allowed); grey by day, at night darker on a selected row of a focused list.
QFont ItemDetailTextFont(bool allow4K);
QColor ItemDetailTextColor(bool night, bool selected, bool listFocused);
// The colour the caption editor writes in: grey at night while an edit of a selected row is open.
std::optional<QColor> ListEditFontColor(bool night, bool editing, bool selected);
