// The SDL2_mixer sound player: one channel, the device opened once, known files kept decoded.
#include "sound/SoundLayer.h"

#include "sound/QuietAlsa.h"
#include "sound/SdlLibrary.h"
#include "sound/SoundFlags.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <thread>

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
// The device is opened and the prepared files decoded this long after a window of the program
// first takes the keyboard: by then the window has been drawn, and the first sound (the end of a
// level) is more than a second of play away.
inline constexpr auto kWarmUpAfterFocus = std::chrono::milliseconds(150);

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
    sdl_ = sdlLibrary();
    if (!sdl_)
        return false;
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
    open_ = true;
    return true;
}

void SoundLayer::close() {
    if (open_) {
        sdl_->HaltChannel(-1);
        forgetDecoded(); // in the device's format, which the next open may change
        sdl_->CloseAudio();
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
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
    if (sdl_->QuerySpec(&rate, &format, &channels) == 0)
        return std::nullopt;
    return OutputSpec{rate, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format))};
}

bool SoundLayer::isPlaying() const {
    return open_ && sdl_->Playing(kChannel) != 0;
}

void SoundLayer::forgetDecoded() {
    for (auto& d : decoded_)
        sdl_->FreeChunk(d.chunk);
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

void SoundLayer::stop() {
    if (open_)
        sdl_->HaltChannel(kChannel);
}

void SoundLayer::prepare(std::span<const std::byte> image) {
    const auto file = waveFile(image);
    if (file.empty())
        return;
    if (open_ || tried_ || !qGuiApp) {
        if (open())
            decoded(file);
        return;
    }
    // The program is starting: the device and the decoding wait until its window is up.
    const bool known =
        std::ranges::any_of(pending_, [&](const auto& p) { return std::ranges::equal(p, file); });
    if (!known)
        pending_.emplace_back(file.begin(), file.end());
    if (waitingForFocus_)
        return;
    waitingForFocus_ = true;
    if (QGuiApplication::focusWindow()) { // a window is up already
        QTimer::singleShot(kWarmUpAfterFocus, qGuiApp, [this] { warmUp(); });
        return;
    }
    auto* watch = new QObject(qGuiApp);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, watch, [this, watch](QWindow* window) {
        if (!window)
            return;
        watch->deleteLater();
        QTimer::singleShot(kWarmUpAfterFocus, qGuiApp, [this] { warmUp(); });
    });
}

void SoundLayer::warmUp() {
    waitingForFocus_ = false;
    auto files = std::move(pending_);
    pending_.clear();
    if (!open())
        return;
    for (const auto& file : files)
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
    if (sdl_->PlayChannelTimed(kChannel, chunk, loop ? -1 : 0, -1) < 0)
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
        std::this_thread::sleep_for(kPollInterval);
}

} // namespace sound
