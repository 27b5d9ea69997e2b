// The X server's time as the game's own connection knows it, brought up to date before the game
// asks for the focus.
#pragma once

namespace desktop {

// X refuses a focus request stamped earlier than the last change of focus, and Qt stamps its
// requests with the time of the last event it saw, which can be older than the click that gave
// another program the focus. This asks the server for the time now and hands it to Qt, so that
// the next activation of a window is not ignored. For X11 only; elsewhere Qt offers neither
// function and this does nothing.
void takeTheServersTimeNow();

} // namespace desktop
