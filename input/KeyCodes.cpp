// Qt keys, modifiers and buttons to the game's codes.
#include "input/KeyCodes.h"

namespace input {

// The two ranges that can be computed are settled first, so the switch holds just the keys whose
// codes must be named one by one. No path returns 0.
std::int16_t virtualKeyCode(int qtKey) {
    // Qt uses ASCII for letters and digits, so they are their own virtual-key codes. Punctuation
    // is not: Qt::Key_Percent is 37 and Qt::Key_Apostrophe 39, which would move the ship.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::int16_t>(qtKey);
    // Qt numbers its function keys consecutively, so the distance from F1 carries over: F12 is 112
    // + 11 = 123.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::int16_t>(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    // Qt reports Tab pressed with Shift as Key_Backtab; both are the same physical key and share
    // code 9.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return kOtherKey;
    }
}

// Each modifier sets its own bit, so combinations add up: Shift with Alt gives 1 | 4 = 5. Other
// modifiers, such as the keypad's, leave the mask alone.
std::int16_t shiftMask(Qt::KeyboardModifiers modifiers) {
    std::int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 2;
    if (modifiers & Qt::AltModifier)
        mask |= 4;
    return mask;
}

// Qt's further buttons have values of their own, which the default turns into 0 instead of passing
// on.
std::int16_t mouseButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

} // namespace input
