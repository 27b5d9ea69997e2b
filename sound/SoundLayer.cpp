// The SDL2_mixer sound player: one channel, the device opened once, known files kept decoded.
#include "sound/SoundLayer.h"

#include "sound/QuietAlsa.h"
#include "sound/SoundFlags.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

namespace sound {

namespace {

inline constexpr int kChannel = 0; // the program's one sound
// The game's sounds are mono and 22 kHz at most: mixing for more would only wake the sound thread
// more often and move four times the data, with nothing more to hear.
inline constexpr int kRate = 22050;
inline constexpr int kChannels = 1;
inline constexpr int kBufferSamples = 1024;    // about 46 ms: a cut-off is heard within three frames
inline constexpr std::size_t kRiffHeader = 12; // "RIFF", length, "WAVE"
inline constexpr auto kPollInterval = std::chrono::milliseconds(2);
inline constexpr std::size_t kDecodedKept = 8; // the game has two sounds
// A synchronous request waits at most this long past the sound's own length, in case the device
// stops consuming (a driver that stalls must not freeze the game for good).
inline constexpr auto kSyncGrace = std::chrono::seconds(1);

std::uint32_t littleEndian32(const std::byte* p) {
    return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8 |
           std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

bool startsWith(const std::byte* p, const char (&tag)[5]) {
    return std::memcmp(p, tag, 4) == 0;
}

} // namespace

std::span<const std::byte> waveFile(std::span<const std::byte> image) {
    if (image.size() < kRiffHeader || !startsWith(image.data(), "RIFF") ||
        !startsWith(image.data() + 8, "WAVE"))
        return {};
    // The header's own length says where the file ends; whatever follows (the control keeps one
    // extra 0 byte) is not part of the sound. A header that claims more than there is gets what
    // there is, and SDL decides whether a truncated file plays.
    const std::uint64_t declared = std::uint64_t{littleEndian32(image.data() + 4)} + 8;
    return image.first(declared < image.size() ? static_cast<std::size_t>(declared) : image.size());
}

SoundLayer& SoundLayer::instance() {
    // Never destroyed: closing the device at the program's exit waits for the sound thread, and a
    // stalled device (a sound server that stopped reading) would hold the exit for good.
    static auto* layer = new SoundLayer;
    return *layer;
}

bool SoundLayer::open() {
    if (open_ || tried_)
        return open_;
    tried_ = true;
    // Ctrl+C and SIGTERM must keep ending the game: SDL would otherwise turn them into SDL_QUIT
    // events that nobody here reads. Overrides an environment variable saying otherwise.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    quietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferSamples) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    open_ = true;
    return true;
}

void SoundLayer::close() {
    if (open_) {
        Mix_HaltChannel(-1);
        forgetDecoded(); // in the device's format, which the next open may change
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    open_ = false;
    tried_ = false;
}

std::optional<SoundLayer::OutputSpec> SoundLayer::outputSpec() const {
    if (!open_)
        return std::nullopt;
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0)
        return std::nullopt;
    return OutputSpec{rate, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format))};
}

bool SoundLayer::isPlaying() const {
    return open_ && Mix_Playing(kChannel) != 0;
}

void SoundLayer::forgetDecoded() {
    for (auto& d : decoded_)
        Mix_FreeChunk(d.chunk);
    decoded_.clear();
}

Mix_Chunk* SoundLayer::decoded(std::span<const std::byte> file) {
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
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    if (!chunk)
        return nullptr;
    if (decoded_.size() == kDecodedKept) {
        // The oldest goes, unless it is the one that plays: then the next oldest.
        const Mix_Chunk* playing = isPlaying() ? Mix_GetChunk(kChannel) : nullptr;
        auto victim = decoded_.begin()->chunk == playing ? decoded_.begin() + 1 : decoded_.begin();
        Mix_FreeChunk(victim->chunk);
        decoded_.erase(victim);
    }
    decoded_.push_back({std::vector<std::byte>(file.begin(), file.end()), chunk});
    return chunk;
}

void SoundLayer::stop() {
    if (open_)
        Mix_HaltChannel(kChannel);
}

void SoundLayer::prepare(std::span<const std::byte> image) {
    if (const auto file = waveFile(image); !file.empty() && open())
        decoded(file);
}

bool SoundLayer::play(std::span<const std::byte> image, std::uint32_t flags) {
    const auto file = (flags & SND_MEMORY) ? waveFile(image) : std::span<const std::byte>{};
    // A request without a playable image still stops the sound, which is how a stop is asked for;
    // with the device closed nothing plays, so there is no reason to open it for that.
    if (file.empty() && !open_)
        return false;
    if (!open())
        return false;
    if ((flags & SND_NOSTOP) && isPlaying())
        return false;
    stop();
    // Without SND_NODEFAULT the system would play its default sound instead; there is none here,
    // so a request that cannot be played is silent either way.
    if (file.empty())
        return false;
    Mix_Chunk* chunk = decoded(file);
    if (!chunk)
        return false;
    const bool loop = (flags & SND_LOOP) != 0;
    if (Mix_PlayChannel(kChannel, chunk, loop ? -1 : 0) < 0)
        return false;
    if (!(flags & SND_ASYNC) && !loop)
        waitUntilSilent(chunk);
    return true;
}

void SoundLayer::waitUntilSilent(const Mix_Chunk* chunk) const {
    const auto spec = outputSpec();
    const int bytesPerFrame = spec ? spec->channels * spec->bitsPerSample / 8 : 0;
    const auto length = (spec && bytesPerFrame > 0)
                            ? std::chrono::milliseconds(std::int64_t{chunk->alen} * 1000 /
                                                        (std::int64_t{spec->rate} * bytesPerFrame))
                            : std::chrono::milliseconds(0);
    const auto deadline = std::chrono::steady_clock::now() + length + kSyncGrace;
    // Sleep rather than spin: the caller asked to be held for the sound's length anyway, and a
    // core stays free for the mixer thread.
    while (isPlaying() && std::chrono::steady_clock::now() < deadline)
        SDL_Delay(static_cast<Uint32>(kPollInterval.count()));
}

} // namespace sound
