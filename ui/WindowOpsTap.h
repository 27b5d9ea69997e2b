// The one hook the game keeps for the build of itself that the tests drive (tests/driven): a tap
// between the rules and the main window, a window-operations object of that build's own that sees
// every operation the rules ask for and passes it on to the window. The game sets no tap, and
// nothing a player can set or type sets one: only code linked into that build does, before the
// first main window is made. Without a tap the rules call the window directly.
#pragma once

#include "game/WindowOps.h"

#include <functional>
#include <memory>

namespace ui {

// Given the main window's own operations, the object the window's rules call in their place; it
// must pass every call on to `window`, which outlives it.
using WindowOpsTap = std::function<std::unique_ptr<game::WindowOps>(game::WindowOps& window)>;

// Every main window made after this call hands its rules what `tap` makes (an empty tap: the
// window itself).
void setWindowOpsTap(WindowOpsTap tap);

// What a main window hands its rules: the tap's object for it, or nothing without a tap.
std::unique_ptr<game::WindowOps> tapWindowOps(game::WindowOps& window);

} // namespace ui
