/*
 * Turns a key press into a browser command for the controller in use. ControllerCommandFor is the
 * entry: keyboard and mouse have a closed table of their own, while an arcade controller is looked
 * up in its own keys first and then in the keys the controllers share. C::None means "no match
 * here, try the next step", and as a final answer it leaves the key alone. For the Send commands
 * SentKey then gives the key to deliver to the list. The code holds no state, so the result
 * depends on the arguments alone.
 */
#include "ui/controllerkeys/ControllerKeys.h"

namespace {

using C = ControllerCommand;

struct KeyAction {
    int key;
    C command;
};

// Letter and digit keys of each controller (main keyboard or keypad alike).
constexpr KeyAction Devastator2Keys[] = {
    {Qt::Key_V, C::NextViewMode}, {Qt::Key_L, C::FavoritesFilter}, {Qt::Key_K, C::RandomGame},
    {Qt::Key_I, C::ShowImages},   {Qt::Key_5, C::GamesFilters},    {Qt::Key_2, C::SelectParent},
    {Qt::Key_Space, C::PlayVideo},
};
constexpr KeyAction HotRodXArcadeKeys[] = {
    {Qt::Key_3, C::NextViewMode}, {Qt::Key_4, C::FavoritesFilter}, {Qt::Key_C, C::RandomGame},
    {Qt::Key_E, C::ShowImages},   {Qt::Key_F12, C::GamesFilters},  {Qt::Key_Space, C::PlayVideo},
};
constexpr KeyAction SlikStikKeys[] = {
    {Qt::Key_6, C::NextViewMode}, {Qt::Key_5, C::FavoritesFilter}, {Qt::Key_7, C::SendHome},
    {Qt::Key_0, C::SendEnd},      {Qt::Key_H, C::RandomGame},      {Qt::Key_2, C::SelectParent},
    {Qt::Key_I, C::ShowImages},   {Qt::Key_K, C::GamesFilters},    {Qt::Key_9, C::PlayVideo},
};
constexpr KeyAction CommonKeys[] = {
    {Qt::Key_1, C::RunGame},   {Qt::Key_R, C::PreviousCategoryOrLayout}, {Qt::Key_F, C::NextCategoryOrLayout},
    {Qt::Key_D, C::PreviousImage}, {Qt::Key_G, C::NextImage},           {Qt::Key_W, C::VexaIcons},
    {Qt::Key_A, C::GameDocuments}, {Qt::Key_Space, C::Nothing},
};

// The first match wins and a missing key gives C::None, which callers take as leave to look
// further. A key to be swallowed therefore needs an entry with C::Nothing.
template <size_t N>
C Find(const KeyAction (&table)[N], int key)
{
    for (const KeyAction &a : table)
        if (a.key == key)
            return a.command;
    return C::None;
}

// Leaves out Qt::KeypadModifier, so that the exact comparisons with Shift or Ctrl below also hold
// for keypad keys.
constexpr Qt::KeyboardModifiers Held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Ctrl must be the sole modifier: Ctrl+Shift+F9 counts as plain F9 and gives the next category.
// F6, F11 and F12 ignore modifiers altogether.
C KeyboardMouseCommand(int key, Qt::KeyboardModifiers held)
{
    const bool ctrl = held == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_F6: return C::ShowImages;
    case Qt::Key_F11: return C::PreviousImage;
    case Qt::Key_F12: return C::NextImage;
    case Qt::Key_F9: return ctrl ? C::PreviousCategoryOrLayout : C::NextCategoryOrLayout;
    case Qt::Key_R: return ctrl ? C::RandomGame : C::None;
    case Qt::Key_T: return ctrl ? C::ToggleToolBar : C::None;
    case Qt::Key_I: return ctrl ? C::ImagesToolBar : C::None;
    case Qt::Key_M: return ctrl ? C::VexaIcons : C::None;
    case Qt::Key_F3: return ctrl ? C::FavoritesFilter : C::None;
    case Qt::Key_Space: return ctrl ? C::ToggleSelection : C::None;
    default: return C::None;
    }
}

// Keypad 8, 2, 4 and 6 of the Hot Rod SE and the X-Arcade: NumLock on gives digits, off gives arrows.
C KeypadCommand(int key, Qt::KeyboardModifiers held)
{
    const bool shift = held == Qt::ShiftModifier;
    const bool ctrl = held == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_8:
    // Ctrl and Shift held together match neither test, so the key falls back to a single step up.
    case Qt::Key_Up: return ctrl ? C::SendHome : shift ? C::SendPageUp : C::SendUp;
    case Qt::Key_2:
    case Qt::Key_Down: return ctrl ? C::SendEnd : shift ? C::SendPageDown : C::SendDown;
    case Qt::Key_4:
    case Qt::Key_Left: return C::SendLeft;
    case Qt::Key_6:
    case Qt::Key_Right: return C::SendRight;
    default: return C::None;
    }
}

C CommonCommand(ControllerType controller, int key, Qt::KeyboardModifiers held, bool swap)
{
    const bool slikStik = controller == ControllerType::SlikStik;
    if (held == Qt::ShiftModifier && (key == Qt::Key_Up || key == Qt::Key_Down))
        return key == Qt::Key_Up ? C::SendPageUp : C::SendPageDown;
    // SlikStik gets nothing for Ctrl with Up or Down; its 7 and 0 keys send Home and End instead.
    if (held == Qt::ControlModifier && (key == Qt::Key_Up || key == Qt::Key_Down))
        return slikStik ? C::None : key == Qt::Key_Up ? C::SendHome : C::SendEnd;
    // Shift alone passes, so Shift+R still finds the command of R.
    if (held & (Qt::ControlModifier | Qt::AltModifier))
        return C::None;
    C command = Find(CommonKeys, key);
    // Exchanges the two directions after the lookup, so R gives the next and F the previous
    // category or layout.
    if (slikStik && swap) {
        if (command == C::PreviousCategoryOrLayout)
            command = C::NextCategoryOrLayout;
        else if (command == C::NextCategoryOrLayout)
            command = C::PreviousCategoryOrLayout;
    }
    return command;
}

}   // namespace

ControllerCommand ControllerCommandFor(ControllerType controller, int key, Qt::KeyboardModifiers modifiers,
                                       bool slikStikSwap)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    const Qt::KeyboardModifiers held = modifiers & Held;
    const bool plain = !(held & (Qt::ControlModifier | Qt::AltModifier));
    C command = C::None;
    switch (controller) {
    case ControllerType::KeyboardMouse: return KeyboardMouseCommand(key, held);
    case ControllerType::Devastator2:
        if (plain)
            command = Find(Devastator2Keys, key);
        break;
    case ControllerType::HotRodSE:
    case ControllerType::XArcade:
        // The keypad goes first because its digits overlap the letter and digit table: on the Hot
        // Rod SE keypad 2 moves down, while 2 on the main keyboard selects the parent. Keypad 5
        // has no arrow meaning and falls through, so on the X-Arcade it selects the parent.
        if (keypad) {
            command = KeypadCommand(key, held);
            if (command != C::None)
                return command;
        }
        if (plain) {
            command = Find(HotRodXArcadeKeys, key);
            const int parentKey = controller == ControllerType::HotRodSE ? Qt::Key_2 : Qt::Key_5;
            if (command == C::None && key == parentKey)
                command = C::SelectParent;
        }
        break;
    case ControllerType::SlikStik:
        if (plain)
            command = Find(SlikStikKeys, key);
        break;
    }
    // The controller's own table overrides the shared one: Space plays the video on Devastator II,
    // but on SlikStik it reaches CommonKeys and is swallowed.
    return command != C::None ? command : CommonCommand(controller, key, held, slikStikSwap);
}

int SentKey(ControllerCommand command)
{
    switch (command) {
    case C::SendUp: return Qt::Key_Up;
    case C::SendDown: return Qt::Key_Down;
    case C::SendLeft: return Qt::Key_Left;
    case C::SendRight: return Qt::Key_Right;
    case C::SendPageUp: return Qt::Key_PageUp;
    case C::SendPageDown: return Qt::Key_PageDown;
    case C::SendHome: return Qt::Key_Home;
    case C::SendEnd: return Qt::Key_End;
    default: return 0;
    }
}
