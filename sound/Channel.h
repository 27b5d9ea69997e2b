// The kinds of sound the program plays, each on a channel of its own: a request on one channel
// stops only what plays there, so a spoken word never cuts off the game's own sounds nor they it.
#pragma once

#include <cstddef>

namespace sound {

enum class Channel {
    Effects, // the game's sounds: one at a time, a new one cutting off the one that plays
    Speech,  // synthesized speech: one utterance at a time, a newer one cutting off the older
};
inline constexpr std::size_t kChannelCount = 2;

inline constexpr std::size_t indexOf(Channel channel) {
    return static_cast<std::size_t>(channel);
}

} // namespace sound
