// What a pad asks of the game, in the game's own terms: a step of the ship or one of the buttons
// that stand for a key.
#pragma once

namespace gamepad {

enum class PadButton {
    Left,  // the D-pad or the left stick, a press or a repeat while held
    Right, // likewise
    South, // A: Enter on the focused control
    East,  // B: Escape
    Start, // pauses and goes on
    Back,  // Back or Select: the help
};

} // namespace gamepad
