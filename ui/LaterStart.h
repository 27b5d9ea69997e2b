// A later start of the game on the same desktop, as the first game meets it: the launcher's
// resize brings the main window back with the activation the later start handed on, and where the
// desktop does not let it come to the front, the window asks for the player's attention instead.
#pragma once

#include "desktop/Platform.h"

#include <chrono>
#include <string>

namespace ui {

class Form2;

// How long the desktop has to bring the main window to the front before the game asks for
// attention: the desktop answers an activation within a frame or two.
inline constexpr std::chrono::milliseconds kAttentionAfter{1000};

// For the one-game guard's later starts (desktop::OneGame::serve).
void comeBackForLaterStart(Form2& launcher, const desktop::Platform& platform, const std::string& activation);

} // namespace ui
