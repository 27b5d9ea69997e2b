// SDL2_mixer on one channel, the device opened once, known files kept decoded.
#include "sound/SoundDevice.h"

#include "sdl/SdlLoader.h"
#include "sound/QuietAlsa.h"
#include "sound/SdlLibrary.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace sound {

namespace {

inline constexpr int kChannel = 0; // the program's one sound
// The game's sounds are mono and 22 kHz at most: mixing for more would only wake the mixing
// thread more often and move four times the data, with nothing more to hear.
inline constexpr int kRate = 22050;
inline constexpr int kChannels = 1;
inline constexpr int kBufferSamples = 1024;    // about 46 ms: a cut-off is heard within three frames
inline constexpr std::size_t kDecodedKept = 8; // the game has two sounds

} // namespace

bool SoundDevice::open(FinishedHandler finished) {
    if (open_ || tried_ || !sdl_)
        return open_;
    tried_ = true;
    // Opening the device loads the sound server's plugins as well; near the process's limit of
    // memory one of them crashed where an allocation failed.
    if (!sdl::hasRoom()) {
        std::fputs("glim: no sound: too little memory is left to open the sound device\n", stderr);
        return false;
    }
    // Ctrl+C and SIGTERM must keep ending the game: SDL would otherwise turn them into SDL_QUIT
    // events that nobody here reads. Overrides an environment variable saying otherwise.
    sdl_->SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    quietAlsaErrors();
    if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (sdl_->OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferSamples) != 0) {
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdl_->AllocateChannels(1);
    sdl_->ChannelFinished(finished);
    open_ = true;
    return true;
}

void SoundDevice::close() {
    if (open_) {
        sdl_->HaltChannel(-1);
        forgetDecoded(); // in the device's format, which the next open may change
        sdl_->CloseAudio();
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    }
    open_ = false;
    tried_ = false;
}

std::optional<OutputSpec> SoundDevice::outputSpec() const {
    if (!open_)
        return std::nullopt;
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    if (sdl_->QuerySpec(&rate, &format, &channels) == 0)
        return std::nullopt;
    return OutputSpec{rate, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format))};
}

bool SoundDevice::isPlaying() const {
    return open_ && sdl_->Playing(kChannel) != 0;
}

void SoundDevice::forgetDecoded() {
    for (auto& d : decoded_)
        sdl_->FreeChunk(d.chunk);
    decoded_.clear();
}

Mix_Chunk* SoundDevice::decoded(std::span<const std::byte> file) {
    if (!open_)
        return nullptr;
    for (auto it = decoded_.begin(); it != decoded_.end(); ++it) {
        if (std::ranges::equal(it->file, file)) {
            std::rotate(it, it + 1, decoded_.end());
            return decoded_.back().chunk;
        }
    }
    if (file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    // SDL_mixer decodes and converts the file into a chunk of its own, so the caller's bytes are
    // not read again once this returns.
    Mix_Chunk* chunk = sdl_->LoadWAV_RW(sdl_->RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    if (!chunk)
        return nullptr;
    if (decoded_.size() == kDecodedKept) {
        // The oldest goes, unless it is the one that plays: then the next oldest.
        const Mix_Chunk* playing = isPlaying() ? sdl_->GetChunk(kChannel) : nullptr;
        auto victim = decoded_.begin()->chunk == playing ? decoded_.begin() + 1 : decoded_.begin();
        sdl_->FreeChunk(victim->chunk);
        decoded_.erase(victim);
    }
    decoded_.push_back({std::vector<std::byte>(file.begin(), file.end()), chunk});
    return chunk;
}

void SoundDevice::stop() {
    if (open_)
        sdl_->HaltChannel(kChannel);
}

bool SoundDevice::play(Mix_Chunk* chunk, bool loop) {
    if (!open_ || !chunk)
        return false;
    stop();
    return sdl_->PlayChannelTimed(kChannel, chunk, loop ? -1 : 0, -1) >= 0;
}

} // namespace sound
