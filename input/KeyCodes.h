// Translation of Qt's keys, modifiers and mouse buttons into the codes the game's handlers take:
// Windows virtual-key codes, the Shift bit mask and the Button number.
#pragma once

#include <Qt>
#include <cstdint>

namespace input {

// A key with no obvious virtual-key code still arrives as a key press, so it gets a code of its
// own: not 0 (the frame loop's rule pass) and not 37 or 39 (the arrows that move the ship).
inline constexpr std::int16_t kOtherKey = 0xFF;

// Virtual-key code of a Qt key: arrows 37..40, letters and digits as their upper-case ASCII,
// Enter 13, Space 32, Escape 27 and the other common keys; kOtherKey for the rest.
std::int16_t virtualKeyCode(int qtKey);

// The Shift argument of the key and mouse handlers: 1 Shift, 2 Ctrl, 4 Alt.
std::int16_t shiftMask(Qt::KeyboardModifiers modifiers);

// The Button argument of a mouse press: 1 left, 2 right, 4 middle, 0 for any other button.
std::int16_t mouseButtonCode(Qt::MouseButton button);

} // namespace input
