// The X server's time as the game's own connection knows it, brought up to date before the game
// asks for the focus.
#pragma once

#include <cstdint>
#include <optional>

namespace desktop {

// X refuses a focus request stamped earlier than the last change of focus, and Qt stamps its
// requests with the time of the last event it saw, which can be older than the click that gave
// another program the focus. For X11 only; elsewhere Qt offers neither function and these do
// nothing.

// The server's time now, by a round trip on the application's connection.
std::optional<std::uint32_t> serversTimeNow();
// Stamps the next activation request of a window (QWindow::requestActivate) with `time`: the time
// of the player's action that the request answers.
void stampActivationsWith(std::uint32_t time);
// Asks the server for the time now and stamps the next activation with it, so that it is not
// ignored.
void takeTheServersTimeNow();

} // namespace desktop
