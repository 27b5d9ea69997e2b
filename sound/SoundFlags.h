// The flags of a play request, with the meanings the sound control relies on.
#pragma once

#include <cstdint>

namespace sound {

// The call returns at once and the sound plays in the background; without it the call returns
// after the sound has ended.
inline constexpr std::uint32_t SND_ASYNC = 0x1;
// A sound that cannot be played is not replaced by any other: nothing is heard.
inline constexpr std::uint32_t SND_NODEFAULT = 0x2;
// The sound is a complete WAV file image in memory.
inline constexpr std::uint32_t SND_MEMORY = 0x4;
// The sound repeats until the next request or a stop.
inline constexpr std::uint32_t SND_LOOP = 0x8;
// While a sound plays, this request is dropped and that sound goes on.
inline constexpr std::uint32_t SND_NOSTOP = 0x10;

} // namespace sound
