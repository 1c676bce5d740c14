#pragma once

#include <Qt>

// Arcade controllers whose buttons send keys: "Browse Games With" turns each controller's keys
// into browser commands on the games list.
enum class ControllerType { KeyboardMouse = 0, Devastator2 = 1, HotRodSE = 2, SlikStik = 3, XArcade = 4 };
inline constexpr int ControllerTypeCount = 5;

enum class ControllerCommand {
    None,                       // the key keeps its normal meaning
    Nothing,                    // the key is swallowed
    ShowImages,                 // "Show Images"
    PreviousImage,              // the previous-image button
    NextImage,                  // the next-image button
    PreviousCategoryOrLayout,   // single-image layout: previous category, else previous layout
    NextCategoryOrLayout,
    RandomGame,                 // "Select a Random Game"
    ToggleToolBar,              // shows or hides the tool bar panel
    ImagesToolBar,              // the images' "Show Tool Bar"
    VexaIcons,                  // "Enable Vexa_ Icons"
    FavoritesFilter,            // "Enable Favorites"
    ToggleSelection,            // the focused game's selection
    NextViewMode,
    GamesFilters,               // the games filters button
    SelectParent,
    PlayVideo,                  // "Play Video Preview"
    RunGame,
    GameDocuments,              // "Show MAME Game Documents"
    SendUp,
    SendDown,
    SendLeft,
    SendRight,
    SendPageUp,
    SendPageDown,
    SendHome,
    SendEnd,
};

// The command a key press on the games list stands for. Keypad keys carry Qt::KeypadModifier
// (with NumLock off the keypad's 8 arrives as Up with that modifier and counts as keypad 8).
// "Ctrl" and "Shift" in the tables mean exactly that modifier; letter and digit commands ignore
// keys held with Ctrl or Alt.
ControllerCommand ControllerCommandFor(ControllerType controller, int key, Qt::KeyboardModifiers modifiers,
                                       bool slikStikSwap);
// The key a Send command delivers to the list; 0 for other commands.
int SentKey(ControllerCommand command);

// The "Keys Layout" window's pictures, in layout index order 0..3.
inline constexpr const char *ControllerLayoutFiles[] = {"Devastator2.png", "HotRodSE.png", "SlikStik.png", "X-Arcade.png"};
inline constexpr const char *ControllerLayoutNames[] = {"Devastator II", "Hot Rod SE", "SlikStik", "X-Arcade"};
inline constexpr int ControllerLayoutCount = 4;
// Wrapping steps through the layouts.
inline int PreviousControllerLayout(int index) { return index <= 0 ? ControllerLayoutCount - 1 : index - 1; }
inline int NextControllerLayout(int index) { return index >= ControllerLayoutCount - 1 ? 0 : index + 1; }
// Any index outside 0..3 shows the X-Arcade layout.
inline int ShownControllerLayout(int index) { return index >= 0 && index < ControllerLayoutCount ? index : 3; }
