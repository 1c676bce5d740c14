/*
 * Checks which command a key press gives on each controller type, by calling the lookup directly,
 * with no window or key event. A large table runs ControllerCommandFor with its swap flag off, and
 * a second test turns that flag both ways. The last test covers the helpers around it: the key a
 * command sends, and the stepping and limiting of the layout index. The tests share nothing but
 * the short names below, so their order does not matter.
 */
#include "ui/controllerkeys/ControllerKeys.h"

#include <gtest/gtest.h>

namespace {

using C = ControllerCommand;
using T = ControllerType;
// No modifier key held. It is a different thing from C::None in the table's last column, which is
// the answer for a key the controller does not use.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
// Qt adds this flag to keys of the number pad. Both 2 keys arrive as Qt::Key_2, so only the flag
// lets the Hot Rod SE rows expect SendDown from the pad and SelectParent from the row above the
// letters.
constexpr Qt::KeyboardModifiers Pad = Qt::KeypadModifier;

}   // namespace

// Rows that expect C::None matter as much as the others: they pin keys that must stay free.
// Modifiers have to match as a whole, so Ctrl+R picks a random game for the keyboard while
// Ctrl+Shift+R gives nothing.
TEST(ControllerKeys, EachControllersKeysToCommands)
{
    const struct {
        T controller;
        int key;
        Qt::KeyboardModifiers modifiers;
        // C::Nothing and C::None are separate results: on the SlikStik, Space must give the first
        // and Z the second, so merging the two values would fail here.
        C command;
    } cases[] = {
        // Keyboard + Mouse: function keys and Ctrl combinations; letters keep searching the list.
        {T::KeyboardMouse, Qt::Key_F6, None, C::ShowImages},
        {T::KeyboardMouse, Qt::Key_F11, None, C::PreviousImage},
        {T::KeyboardMouse, Qt::Key_F12, None, C::NextImage},
        {T::KeyboardMouse, Qt::Key_F9, Ctrl, C::PreviousCategoryOrLayout},
        {T::KeyboardMouse, Qt::Key_F9, Shift, C::NextCategoryOrLayout},
        {T::KeyboardMouse, Qt::Key_R, Ctrl, C::RandomGame},
        {T::KeyboardMouse, Qt::Key_R, Ctrl | Shift, C::None},
        {T::KeyboardMouse, Qt::Key_T, Ctrl, C::ToggleToolBar},
        {T::KeyboardMouse, Qt::Key_I, Ctrl, C::ImagesToolBar},
        {T::KeyboardMouse, Qt::Key_M, Ctrl, C::VexaIcons},
        {T::KeyboardMouse, Qt::Key_F3, Ctrl, C::FavoritesFilter},
        {T::KeyboardMouse, Qt::Key_Space, Ctrl, C::ToggleSelection},
        {T::KeyboardMouse, Qt::Key_V, None, C::None},
        {T::KeyboardMouse, Qt::Key_1, None, C::None},
        // Devastator II.
        {T::Devastator2, Qt::Key_V, None, C::NextViewMode},
        {T::Devastator2, Qt::Key_L, None, C::FavoritesFilter},
        {T::Devastator2, Qt::Key_K, None, C::RandomGame},
        {T::Devastator2, Qt::Key_I, None, C::ShowImages},
        {T::Devastator2, Qt::Key_5, None, C::GamesFilters},
        {T::Devastator2, Qt::Key_2, None, C::SelectParent},
        {T::Devastator2, Qt::Key_Space, None, C::PlayVideo},
        {T::Devastator2, Qt::Key_1, None, C::RunGame},
        {T::Devastator2, Qt::Key_A, None, C::GameDocuments},
        {T::Devastator2, Qt::Key_Up, Ctrl, C::SendHome},
        {T::Devastator2, Qt::Key_Down, Shift, C::SendPageDown},
        {T::Devastator2, Qt::Key_V, Ctrl, C::None},
        // Hot Rod SE: the keypad moves, Ctrl and Shift jump; "2" above the letters is the parent.
        {T::HotRodSE, Qt::Key_8, Pad, C::SendUp},
        {T::HotRodSE, Qt::Key_8, Pad | Ctrl, C::SendHome},
        {T::HotRodSE, Qt::Key_8, Pad | Shift, C::SendPageUp},
        {T::HotRodSE, Qt::Key_Up, Pad | Ctrl, C::SendHome},
        {T::HotRodSE, Qt::Key_2, Pad, C::SendDown},
        {T::HotRodSE, Qt::Key_2, Pad | Ctrl, C::SendEnd},
        {T::HotRodSE, Qt::Key_4, Pad, C::SendLeft},
        {T::HotRodSE, Qt::Key_6, Pad, C::SendRight},
        {T::HotRodSE, Qt::Key_2, None, C::SelectParent},
        {T::HotRodSE, Qt::Key_5, None, C::None},
        {T::HotRodSE, Qt::Key_3, None, C::NextViewMode},
        {T::HotRodSE, Qt::Key_4, None, C::FavoritesFilter},
        {T::HotRodSE, Qt::Key_C, None, C::RandomGame},
        {T::HotRodSE, Qt::Key_E, None, C::ShowImages},
        {T::HotRodSE, Qt::Key_F12, None, C::GamesFilters},
        {T::HotRodSE, Qt::Key_Space, None, C::PlayVideo},
        // X-Arcade: as the Hot Rod SE with "5" for the parent.
        {T::XArcade, Qt::Key_5, None, C::SelectParent},
        {T::XArcade, Qt::Key_2, None, C::None},
        {T::XArcade, Qt::Key_2, Pad | Shift, C::SendPageDown},
        {T::XArcade, Qt::Key_G, None, C::NextImage},
        // SlikStik: no Ctrl+Up/Down jumps.
        {T::SlikStik, Qt::Key_6, None, C::NextViewMode},
        {T::SlikStik, Qt::Key_5, None, C::FavoritesFilter},
        {T::SlikStik, Qt::Key_7, None, C::SendHome},
        {T::SlikStik, Qt::Key_0, None, C::SendEnd},
        {T::SlikStik, Qt::Key_H, None, C::RandomGame},
        {T::SlikStik, Qt::Key_2, None, C::SelectParent},
        {T::SlikStik, Qt::Key_K, None, C::GamesFilters},
        {T::SlikStik, Qt::Key_9, None, C::PlayVideo},
        {T::SlikStik, Qt::Key_Up, Ctrl, C::None},
        {T::SlikStik, Qt::Key_Up, Shift, C::SendPageUp},
        {T::SlikStik, Qt::Key_R, None, C::PreviousCategoryOrLayout},
        {T::SlikStik, Qt::Key_D, None, C::PreviousImage},
        {T::SlikStik, Qt::Key_W, None, C::VexaIcons},
        {T::SlikStik, Qt::Key_Space, None, C::Nothing},
        {T::SlikStik, Qt::Key_Z, None, C::None},
    };
    // EXPECT lets the remaining rows run after a failure. std::hex stays in force once set, so the
    // message prints both the key and the modifiers in hexadecimal, and only the controller in
    // decimal.
    for (const auto &c : cases)
        EXPECT_EQ(ControllerCommandFor(c.controller, c.key, c.modifiers, false), c.command)
            << "controller " << int(c.controller) << " key " << std::hex << c.key << " modifiers " << int(c.modifiers);
}

TEST(ControllerKeys, SlikStikSwapTurnsTheImageSteps)
{
    // With the flag on, R and F trade commands: R goes from the previous to the next category or
    // layout, and F the other way.
    for (const bool swap : {false, true}) {
        EXPECT_EQ(ControllerCommandFor(T::SlikStik, Qt::Key_R, None, swap),
                  swap ? C::NextCategoryOrLayout : C::PreviousCategoryOrLayout);
        EXPECT_EQ(ControllerCommandFor(T::SlikStik, Qt::Key_F, None, swap),
                  swap ? C::PreviousCategoryOrLayout : C::NextCategoryOrLayout);
        // The same key on another controller must give the same command for both flag values.
        EXPECT_EQ(ControllerCommandFor(T::XArcade, Qt::Key_R, None, swap), C::PreviousCategoryOrLayout)
            << "the swap is the SlikStik's only";
    }
}

TEST(ControllerKeys, SentKeysAndLayoutSteps)
{
    EXPECT_EQ(SentKey(C::SendHome), Qt::Key_Home);
    EXPECT_EQ(SentKey(C::SendPageDown), Qt::Key_PageDown);
    // Zero marks a command that sends no key.
    EXPECT_EQ(SentKey(C::RunGame), 0);
    // The layouts are numbered 0 to 3 and wrap at both ends, so 3 steps on to 0 and 0 steps back
    // to 3.
    EXPECT_EQ(NextControllerLayout(3), 0);
    EXPECT_EQ(PreviousControllerLayout(0), 3);
    EXPECT_EQ(NextControllerLayout(1), 2);
    EXPECT_EQ(ShownControllerLayout(7), 3) << "an unknown index shows the X-Arcade layout";
}
