// SDL2_mixer with one channel per kind of sound, the device opened once, known files kept decoded.
#include "sound/SoundDevice.h"

#include "sdl/SdlLoader.h"
#include "sound/QuietAlsa.h"
#include "sound/SdlLibrary.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace sound {

namespace {

// The game's sounds and the synthesized speech are mono and 22 kHz at most: mixing for more would
// only wake the mixing thread more often and move four times the data, with nothing more to hear.
inline constexpr int kRate = 22050;
inline constexpr int kChannels = 1;
inline constexpr int kBufferSamples = 1024;    // about 46 ms: a cut-off is heard within three frames
inline constexpr std::size_t kDecodedKept = 8; // the game has two sounds

int number(Channel channel) {
    return static_cast<int>(indexOf(channel));
}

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
    sdl_->AllocateChannels(static_cast<int>(kChannelCount));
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

bool SoundDevice::isPlaying(Channel channel) const {
    return open_ && sdl_->Playing(number(channel)) != 0;
}

void SoundDevice::forgetDecoded() {
    for (auto& d : decoded_)
        sdl_->FreeChunk(d.chunk);
    decoded_.clear();
    for (std::size_t c = 0; c < kChannelCount; ++c)
        freeOnce(static_cast<Channel>(c));
}

void SoundDevice::freeOnce(Channel channel) {
    if (Mix_Chunk*& chunk = once_[indexOf(channel)]) {
        sdl_->FreeChunk(chunk); // SDL halts a channel that still plays it first
        chunk = nullptr;
    }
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
        // The oldest goes, unless a channel plays it: then the oldest that none plays.
        const auto playing = [this](const Decoded& d) {
            for (std::size_t c = 0; c < kChannelCount; ++c) {
                const int n = static_cast<int>(c);
                if (sdl_->Playing(n) != 0 && sdl_->GetChunk(n) == d.chunk)
                    return true;
            }
            return false;
        };
        const auto victim = std::ranges::find_if_not(decoded_, playing);
        if (victim != decoded_.end()) {
            sdl_->FreeChunk(victim->chunk);
            decoded_.erase(victim);
        }
    }
    decoded_.push_back({std::vector<std::byte>(file.begin(), file.end()), chunk});
    return chunk;
}

void SoundDevice::stop(Channel channel) {
    if (open_)
        sdl_->HaltChannel(number(channel));
}

bool SoundDevice::play(Channel channel, Mix_Chunk* chunk, bool loop) {
    if (!open_ || !chunk)
        return false;
    stop(channel);
    freeOnce(channel);
    return sdl_->PlayChannelTimed(number(channel), chunk, loop ? -1 : 0, -1) >= 0;
}

bool SoundDevice::playOnce(Channel channel, std::span<const std::byte> file) {
    if (!open_ || file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    stop(channel);
    freeOnce(channel);
    Mix_Chunk* chunk = sdl_->LoadWAV_RW(sdl_->RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    if (!chunk)
        return false;
    once_[indexOf(channel)] = chunk;
    return sdl_->PlayChannelTimed(number(channel), chunk, 0, -1) >= 0;
}

} // namespace sound
