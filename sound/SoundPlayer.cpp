// The player's requests that are made of others: a clip, and samples made into a WAV image.
#include "sound/SoundPlayer.h"

#include "sound/SoundFlags.h"
#include "sound/WaveImage.h"

namespace sound {

bool SoundPlayer::play(Clip clip) {
    return play(Channel::Effects, clipFile(clip), SND_MEMORY | SND_NODEFAULT | SND_ASYNC);
}

bool SoundPlayer::playSamples(Channel channel, std::span<const std::int16_t> samples, int rate) {
    // The image is only read during the call: the player copies what it plays.
    const std::vector<std::byte> image = waveImage(samples, rate);
    return play(channel, image, SND_MEMORY | SND_NODEFAULT | SND_ASYNC);
}

} // namespace sound
