// The SDL side of the program's sound player: the device, SDL_mixer's one channel and the files
// kept decoded. Used on the sound thread alone: opening, closing and every SDL_mixer call can
// wait on the driver (SDL_mixer's calls take the device's lock), so none of it may run where the
// game draws.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

struct Mix_Chunk;

namespace sound {

struct SdlLibrary;

struct OutputSpec {
    int rate = 0;
    int channels = 0;
    int bitsPerSample = 0; // signed, native byte order
};

class SoundDevice {
  public:
    // finished is called whenever the channel stops (played out, halted, cut off), on SDL's mixing
    // thread or inside a call of this class; it must not call SDL_mixer.
    using FinishedHandler = void (*)(int channel);

    // library: the SDL functions, or nullptr for a program without SDL (then nothing opens).
    explicit SoundDevice(const SdlLibrary* library) : sdl_(library) {}
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens the device once; a failure is remembered until close(), so that a missing or busy
    // device costs one attempt and not one per sound.
    bool open(FinishedHandler finished);
    void close(); // and forgets a failed attempt
    bool isOpen() const { return open_; }
    std::optional<OutputSpec> outputSpec() const; // nullopt while closed

    // The file decoded into the device's format; nullptr when SDL cannot play it or the device is
    // closed.
    Mix_Chunk* decoded(std::span<const std::byte> file);
    // Stops what plays, then starts chunk (looping until the next request with loop). False when
    // SDL refused.
    bool play(Mix_Chunk* chunk, bool loop);
    void stop();
    bool isPlaying() const;

  private:
    void forgetDecoded();

    // A file decoded into the device's format. Decoding (resampling above all) takes about a
    // millisecond for the level-complete sound, and the game plays the same two files over and
    // over: they are decoded once and kept.
    struct Decoded {
        std::vector<std::byte> file;
        Mix_Chunk* chunk = nullptr;
    };

    const SdlLibrary* sdl_;
    bool tried_ = false;
    bool open_ = false;
    std::vector<Decoded> decoded_; // most recently used last
};

} // namespace sound
