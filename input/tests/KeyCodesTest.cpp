// Qt keys, modifiers and buttons to the codes the game's handlers take.
#include "input/KeyCodes.h"

#include "game/Game.h"

#include <gtest/gtest.h>

namespace input::test {
namespace {

struct KeyCase {
    int qtKey;
    std::int16_t code;
};

class VirtualKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKey, QtKeyGetsItsWindowsVirtualKeyCode) {
    EXPECT_EQ(virtualKeyCode(GetParam().qtKey), GetParam().code);
}

// The rows take both ends of the letter and digit ranges, and F1 with F12 (112 + 11 = 123), so a
// shifted offset shows up. Percent and Apostrophe have the Qt values 37 and 39, which would pass
// for arrows if handed through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKey,
    ::testing::Values(KeyCase{Qt::Key_Left, game::kKeyLeft}, KeyCase{Qt::Key_Right, game::kKeyRight},
                      KeyCase{Qt::Key_Up, 38}, KeyCase{Qt::Key_Down, 40}, KeyCase{Qt::Key_A, 65},
                      KeyCase{Qt::Key_Z, 90}, KeyCase{Qt::Key_0, 48}, KeyCase{Qt::Key_9, 57},
                      KeyCase{Qt::Key_Return, 13}, KeyCase{Qt::Key_Enter, 13}, KeyCase{Qt::Key_Space, 32},
                      KeyCase{Qt::Key_Escape, 27}, KeyCase{Qt::Key_Tab, 9}, KeyCase{Qt::Key_Backspace, 8},
                      KeyCase{Qt::Key_F1, 112}, KeyCase{Qt::Key_F12, 123}, KeyCase{Qt::Key_Delete, 46},
                      KeyCase{Qt::Key_Home, 36}, KeyCase{Qt::Key_Percent, kOtherKey},
                      KeyCase{Qt::Key_Apostrophe, kOtherKey}, KeyCase{Qt::Key_unknown, kOtherKey}));

// Whatever the key, the game sees a key press: never the rule pass's 0, and an arrow code only for
// the arrow itself.
TEST(VirtualKeyRange, OnlyTheArrowsGiveArrowCodesAndNoKeyGivesZero) {
    // Two blocks are swept: the characters from 0x20 to 0xff, whose Qt values are their character
    // codes and include 37 and 39, and the 256 values from Key_Escape on, where Qt keeps its
    // special keys, the arrows and function keys among them.
    std::vector<int> keys;
    for (int k = 0x20; k <= 0xff; ++k)
        keys.push_back(k);
    for (int k = Qt::Key_Escape; k <= Qt::Key_Escape + 0xff; ++k)
        keys.push_back(k);
    for (int k : keys) {
        const std::int16_t code = virtualKeyCode(k);
        EXPECT_NE(code, 0) << std::hex << k;
        // Comparing two truth values checks both directions at once: the arrow must give its code,
        // and another key that gives it fails too. The key is printed in hex, as Qt's header lists
        // them.
        EXPECT_EQ(code == game::kKeyLeft, k == Qt::Key_Left) << std::hex << k;
        EXPECT_EQ(code == game::kKeyRight, k == Qt::Key_Right) << std::hex << k;
    }
}

TEST(ShiftMask, ModifiersGiveShiftOneCtrlTwoAltFour) {
    EXPECT_EQ(shiftMask(Qt::NoModifier), 0);
    EXPECT_EQ(shiftMask(Qt::ShiftModifier), 1);
    EXPECT_EQ(shiftMask(Qt::ControlModifier), 2);
    EXPECT_EQ(shiftMask(Qt::AltModifier), 4);
    // Two bits combine to 1 + 4 = 5, and the keypad modifier, which has no bit in the mask, must
    // add nothing.
    EXPECT_EQ(shiftMask(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier), 5);
}

TEST(MouseButton, LeftOneRightTwoMiddleFourOthersZero) {
    EXPECT_EQ(mouseButtonCode(Qt::LeftButton), 1);
    EXPECT_EQ(mouseButtonCode(Qt::RightButton), 2);
    EXPECT_EQ(mouseButtonCode(Qt::MiddleButton), 4);
    // Stands for the buttons without a case of their own, which end in the default.
    EXPECT_EQ(mouseButtonCode(Qt::BackButton), 0);
}

} // namespace
} // namespace input::test
