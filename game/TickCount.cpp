// The game's millisecond tick count, from the steady clock.
#include "game/TickCount.h"

namespace game {

std::int32_t steadyTickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Keep the low 32 bits: the count wraps around like a 32-bit tick counter does.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms.count()));
}

} // namespace game
