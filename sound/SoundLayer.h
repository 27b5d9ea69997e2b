// The program's one sound player, on SDL2 and SDL2_mixer: plays a WAV file image from memory, one
// sound at a time for the whole program, and stays silent without a word when there is no device.
#pragma once

#include "sound/SoundPlayer.h"

#include <cstdint>
#include <optional>
#include <vector>

struct Mix_Chunk;

namespace sound {

struct SdlLibrary;

class SoundLayer final : public SoundPlayer {
  public:
    static SoundLayer& instance();

    SoundLayer(const SoundLayer&) = delete;
    SoundLayer& operator=(const SoundLayer&) = delete;

    // Stops what plays (unless SND_NOSTOP and a sound plays: then the request is dropped), then
    // starts image. Only RIFF WAVE images are played, and only with SND_MEMORY; the image is
    // copied, so the caller's bytes may change or go as soon as the call returns. Without
    // SND_ASYNC the call returns once the sound has ended, except with SND_LOOP, which would
    // never end: a looping sound always plays in the background. True when a sound was started.
    bool play(std::span<const std::byte> image, std::uint32_t flags) override;
    // Opens the device and decodes image ahead of its first request, which then only starts it.
    // While the program starts (a Qt application and a device not yet tried) both wait until
    // shortly after a window of the program has first taken the keyboard focus: the first
    // window does not need them. A request before then opens and decodes at once.
    void prepare(std::span<const std::byte> image) override;
    // Opens the device and decodes what was prepared meanwhile.
    void warmUp();

    void stop(); // silences whatever plays
    bool isPlaying() const;

    // Opens the device once; a failure is remembered and the layer stays silent from then on, so
    // that a missing or busy device costs one attempt and not one per sound. False without device.
    bool open();
    // Closes the device and forgets a failed attempt: the next request opens it again.
    void close();
    bool isOpen() const { return open_; }

    struct OutputSpec {
        int rate = 0;
        int channels = 0;
        int bitsPerSample = 0; // signed, native byte order
    };
    std::optional<OutputSpec> outputSpec() const; // nullopt while closed

  private:
    SoundLayer() = default;
    ~SoundLayer() override = default;

    // A file decoded into the device's format. Decoding (resampling above all) takes about a
    // millisecond for the level-complete sound, too long for the middle of a frame, and the game
    // plays the same two files over and over: they are decoded once and kept.
    struct Decoded {
        std::vector<std::byte> file;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* decoded(std::span<const std::byte> file); // nullptr when SDL cannot play it
    void forgetDecoded();
    void waitUntilSilent(const Mix_Chunk* chunk) const;

    const SdlLibrary* sdl_ = nullptr; // loaded at the first open
    bool tried_ = false;
    bool open_ = false;
    std::vector<Decoded> decoded_;                // most recently used last
    std::vector<std::vector<std::byte>> pending_; // prepared before the device was opened
    bool waitingForFocus_ = false;
};

// The part of a memory image that holds the WAV file, by the length its RIFF header gives; an
// empty span when image does not start like a RIFF WAVE file.
std::span<const std::byte> waveFile(std::span<const std::byte> image);

} // namespace sound
