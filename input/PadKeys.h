// The keys a pad's buttons stand for: a pad sends the window the very key presses the keyboard
// does, so every control and every rule answers a pad as it answers the keys.
#pragma once

#include "gamepad/PadButton.h"
#include "gamepad/Steering.h"

#include <Qt>

namespace input {

// The key a button presses.
Qt::Key padKey(gamepad::PadButton button);

// The pace at which a held D-pad or stick repeats its step: the keyboard's auto-repeat rate as the
// desktop tells Qt, after the usual first delay, which Qt does not report.
gamepad::RepeatPace keyboardPace();

} // namespace input
