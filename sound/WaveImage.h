// Reading the RIFF header of a WAV file image (where the file ends and how long its sound lasts),
// and making one from samples. Byte-level only: no SDL, so the thread that draws may call these.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sound {

// The part of a memory image that holds the WAV file, by the length its RIFF header gives; an
// empty span when image does not start like a RIFF WAVE file.
std::span<const std::byte> waveFile(std::span<const std::byte> image);

// How long the file's sound lasts by its own header: the "data" chunk's size over the byte rate of
// its "fmt " chunk. Zero when either is missing; a "data" chunk that claims more than the file
// holds counts what there is.
std::chrono::milliseconds waveLength(std::span<const std::byte> file);

// A RIFF WAVE file of signed 16-bit mono PCM samples at rate, with the plain 44-byte header.
std::vector<std::byte> waveImage(std::span<const std::int16_t> samples, int rate);

} // namespace sound
