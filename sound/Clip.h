// The game's sound files, carried in the program and named by what they are; they play on the
// effects channel.
#pragma once

#include <cstddef>
#include <span>

namespace sound {

enum class Clip {
    LevelComplete, // skupio.wav
    Crash,         // shot8.wav
};

// The clip's whole WAV file, compiled into the sound module; it lives as long as the program.
std::span<const std::byte> clipFile(Clip clip);

} // namespace sound
