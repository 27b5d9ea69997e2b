// The one place where keys become the player's actions beyond steering, so that a pad can later
// send the same actions.
#pragma once

#include "game/PlayerAction.h"

#include <optional>

namespace input {

// The action of a Qt key, or none. typing: a text box has the focus, where P, M and V are letters.
// paused: Enter and Space go on from a pause (or close the help); otherwise they stay the focused
// button's. F1 shows the help, or closes it, at any time.
std::optional<game::PlayerAction> playerAction(int qtKey, bool typing, bool paused);

} // namespace input
