// The keys a pad's buttons stand for: a pad sends the window the very key presses the keyboard
// does, so every control and every rule answers a pad as it answers the keys.
#pragma once

#include "gamepad/PadButton.h"
#include "gamepad/Steering.h"

#include <QString>
#include <Qt>

namespace input {

// The key a button presses.
Qt::Key padKey(gamepad::PadButton button);

// The text a keyboard's press of `key` carries without a modifier, which a pad's press of that key
// carries too, so that a focused control takes it just as it takes the keyboard's: a letter or a
// digit its small character, Space a blank, Enter a carriage return, Escape its control character;
// nothing for a key that types nothing (the arrows, Pause, F1).
QString keyText(Qt::Key key);

// The pace at which a held D-pad or stick repeats its step: the keyboard's auto-repeat rate as the
// desktop tells Qt, after the usual first delay, which Qt does not report.
gamepad::RepeatPace keyboardPace();

} // namespace input
