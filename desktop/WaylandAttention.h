// A Wayland window's request for the player's attention, through the compositor's activation
// protocol (xdg-activation-v1) on Qt's own connection.
#pragma once

class QWindow;

namespace desktop {

// Asks the compositor for an activation token of the window's own, with no input event behind it,
// and asks to activate the window with it: a compositor activates a window only for a token
// that answers the player's latest input (a click in its launcher, a key in the window that had
// the focus), so it marks the window as wanting attention instead. Qt itself asks only while one
// of the game's windows has the focus. Two round trips to the compositor; false where the
// platform is not Wayland, the compositor lacks the protocol or the window has no surface.
bool requestWaylandAttention(QWindow* window);

} // namespace desktop
