// Keeps ALSA's own error lines off the terminal.
#pragma once

namespace sound {

// Without a sound card the game plays silently by design, yet ALSA prints a line to stderr for
// every device it cannot find while SDL looks for one ("ALSA lib ... cannot find card '0'"). After
// this call ALSA keeps its errors to itself; SDL still reports the failed open through its result.
// Call before SDL's audio starts.
void quietAlsaErrors();

} // namespace sound
