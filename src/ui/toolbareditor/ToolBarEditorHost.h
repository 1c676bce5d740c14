#pragma once

#include <functional>

#include <QPixmap>

class QAction;
struct MainIniSettings;

// What the tool bar editor reaches in the window whose tool bar it edits: each change shows
// there at once and is kept in its settings, which the editor reads back.
struct ToolBarEditorHost {
    const MainIniSettings &Main;                       // the tool bar keys as they are
    QAction *BoundToGamesPanel;                        // the window's "Bound to Games Panel" item, or none
    std::function<void(int index, bool shown)> SetButtonShown;   // a button (0..14) or the search panel (15)
    std::function<void(bool shown)> ShowToolBar;
    std::function<void(int size)> SetIconSize;         // 0 extra large, 1 large, 2 small
    // The picture a button (0..14) shows on the tool bar, `side` pixels square; none for the
    // search panel or a button without an icon.
    std::function<QPixmap(int index, int side)> ButtonIcon;
};
