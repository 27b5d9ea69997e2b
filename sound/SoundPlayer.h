// What the sound control needs from the program's one sound player. SoundLayer is the real one;
// tests hand the control a recording fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace sound {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;

    // One play request: image is a WAV file image, flags a combination of the SND_ values. A new
    // request stops the sound that plays unless it carries SND_NOSTOP. True when the request was
    // taken to be played; the control never looks at it.
    virtual bool play(std::span<const std::byte> image, std::uint32_t flags) = 0;

    // image is about to be wanted: get ready so that its first request does not wait (opening the
    // device and decoding the file take long enough to be seen in a frame).
    virtual void prepare(std::span<const std::byte> image) = 0;

    // The player's sound switch: while off nothing is heard and a request never holds the caller.
    virtual void setSoundOff(bool off) = 0;
    virtual bool isSoundOff() const = 0;
};

} // namespace sound
