// The SDL side of the program's sound player: the device, one SDL_mixer channel per kind of sound
// and the files kept decoded. Used on the sound thread alone: opening, closing and every SDL_mixer
// call can wait on the driver (SDL_mixer's calls take the device's lock), so none of it may run
// where the game draws.
#pragma once

#include "sound/Channel.h"

#include <array>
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
    // finished is called whenever a channel stops (played out, halted, cut off), on SDL's mixing
    // thread or inside a call of this class, with SDL's number of the channel (indexOf(Channel));
    // it must not call SDL_mixer.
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

    // The file decoded into the device's format and kept for its next requests; nullptr when SDL
    // cannot play it or the device is closed.
    Mix_Chunk* decoded(std::span<const std::byte> file);
    // Stops what plays on channel, then starts chunk there (looping until the next request with
    // loop). False when SDL refused.
    bool play(Channel channel, Mix_Chunk* chunk, bool loop);
    // Stops what plays on channel, then decodes file and plays it once, without keeping it past
    // the channel's next request: each utterance is heard once. False when SDL refused.
    bool playOnce(Channel channel, std::span<const std::byte> file);
    void stop(Channel channel);
    bool isPlaying(Channel channel) const;

  private:
    void forgetDecoded();
    void freeOnce(Channel channel);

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
    std::vector<Decoded> decoded_;                 // most recently used last
    std::array<Mix_Chunk*, kChannelCount> once_{}; // what playOnce put on each channel
};

} // namespace sound
