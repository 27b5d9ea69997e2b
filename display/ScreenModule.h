// ScreenModule: the desktop's display mode and the game's, and the switch between them.
//
// The main window's load calls SaveDesktopMode(), SetGameMode(), ApplyMode(0); every close request
// calls ApplyMode(1). The results are ignored by the callers: a refused switch leaves the game in
// the desktop's mode.
//
// On X11 the switch is made with XRandR on an Xlib connection of its own; the colour depth of a
// running X screen cannot change, so only the size (and, on the way back, the exact mode) switches.
//
// The desktop's mode comes back however the game ends. Right before the switch to the game's mode
// a guardian process is started that holds the recorded desktop mode and puts it back as soon as
// the game is gone without having restored it (a crash, SIGKILL, SIGTERM, Ctrl+C or a hang-up of
// the terminal, an exit that skipped the close); a successful ApplyMode(1) releases it. The
// guardian is the small program glim-display-guardian in the game's own folder (see Guardian.h).
// A platform that puts the mode back by itself when the game ends needs no guardian.
#pragma once

#include "display/DevMode.h"
#include "display/OutputPlace.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace display {

// Picks the platform under the switch; call it before the other procedures. "xcb" -> X11 (XRandR
// on the display named by $DISPLAY); anything else -> a platform that refuses every switch. A
// later call replaces the platform.
// Until the first call every switch is refused. With modeSwitchAllowed false (the player's
// --no-mode-switch) every switch is refused too, but X11 still tells which output shows the game.
// On X11 the screen is read here already, and where it can show 640 x 480 the guardian starts
// beside the caller's work (see X11Platform.h); SaveDesktopMode() then records that reading.
void usePlatform(std::string_view qtPlatformName, bool modeSwitchAllowed = true);

// The monitor whose mode the switch changes, and so the one the game's window must fill: the
// primary one where there is one, else the one at the screen's corner (0, 0). Read afresh at
// each call, so after a switch it has the game's size. Nothing where the platform cannot tell
// (Wayland, a platform without a mode switch).
std::optional<OutputPlace> gameMonitor();

// Records the mode the screen shows now into DisplayModes(1) (the first call after usePlatform(),
// the mode it read).
void SaveDesktopMode();

// Fills DisplayModes(0) with 640 x 480 at 16 bits per pixel.
void SetGameMode();

// Switches the display to DisplayModes(index) and returns true when the switch reported success.
// Any index other than 0 or 1 switches nothing and returns false.
bool ApplyMode(std::int32_t index);

// The guardian watched from the game's event loop. linkChanged is called (on the thread that
// calls the procedures here) with the descriptor to watch for reading whenever it changes, -1 for
// none, and once at once with the current one; nothing (an empty function) stops the calls. When
// the descriptor is readable, call guardianLinkReadable(): it never blocks, and replaces a guardian
// that went while the screen shows the game's mode.
void watchGuardian(std::function<void(int fd)> linkChanged);
void guardianLinkReadable();

// The two records, read-only: 0 the game's mode, 1 the desktop's. Throws std::out_of_range for
// any other index.
const DevMode& DisplayModes(int index);

} // namespace display
