// What the program asks of its sound player. SoundLayer is the real one; tests hand the sound
// controls and the windows a recording fake.
#pragma once

#include "sound/Channel.h"
#include "sound/Clip.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sound {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;

    // One play request on channel: image is a WAV file image, flags a combination of the SND_
    // values. A new request stops the sound that plays on the same channel unless it carries
    // SND_NOSTOP; what plays on another channel goes on. True when the request was taken to be
    // played; the sound control never looks at it.
    virtual bool play(Channel channel, std::span<const std::byte> image, std::uint32_t flags) = 0;
    // Silences what plays on channel; the other channel plays on.
    virtual void stop(Channel channel) = 0;

    // image is about to be wanted: get ready so that its first request does not wait (opening the
    // device and decoding the file take long enough to be seen in a frame).
    virtual void prepare(std::span<const std::byte> image) = 0;

    // The player's sound switch, for every channel: while off nothing is heard and a request never
    // holds the caller.
    virtual void setSoundOff(bool off) = 0;
    virtual bool isSoundOff() const = 0;

    // When the sound that plays on channel ends by its own length (time_point::max() for one that
    // loops); a time not after now when nothing plays there.
    virtual std::chrono::steady_clock::time_point playsUntil(Channel channel) const = 0;

    // A clip of the game, once and in the background, on the effects channel.
    bool play(Clip clip);
    // Signed 16-bit mono samples at rate (synthesized speech, say), once and in the background.
    bool playSamples(Channel channel, std::span<const std::int16_t> samples, int rate);
};

} // namespace sound
