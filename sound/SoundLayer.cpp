// The sound player's two sides: the caller's, which decides and hands over requests without ever
// waiting on SDL, and the sound thread, which carries them out on the device in their order.
#include "sound/SoundLayer.h"

#include "sound/SdlLibrary.h"
#include "sound/SoundFlags.h"
#include "sound/WaveImage.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

namespace sound {

namespace {

// A synchronous request holds its caller at most this long past the sound's own length: the device
// may start it a little late, and one that stalls must not hold the game any longer.
inline constexpr auto kSyncGrace = std::chrono::milliseconds(500);
// Files SDL refused, remembered so that their requests are known to be silent.
inline constexpr std::size_t kRefusedKept = 8;

// The layer whose device is open: SDL_mixer's end-of-sound callback carries no pointer of its own.
std::atomic<SoundLayer*> listening{nullptr};

} // namespace

SoundLayer& SoundLayer::instance() {
    // Never destroyed: its sound thread may be stuck in a driver for good (a sound server that
    // stopped answering), and the program's exit must not wait for it.
    static auto* layer = new SoundLayer(&sdlLibrary);
    return *layer;
}

SoundLayer::SoundLayer(Loader loader) : loader_(loader) {}

SoundLayer::~SoundLayer() {
    if (!thread_.joinable())
        return;
    post({Kind::Close});
    post({Kind::Quit});
    thread_.join();
    SoundLayer* self = this;
    listening.compare_exchange_strong(self, nullptr);
}

void SoundLayer::post(Request request) {
    {
        const std::lock_guard lock(mutex_);
        if (threadRefused_)
            return;
        if (!thread_.joinable()) {
            // A process at its limit of memory or threads gets no thread: the game plays on in
            // silence, as without a sound card, and says why once.
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error& e) {
                threadRefused_ = true;
                std::fprintf(stderr, "glim: no sound: its thread cannot be started (%s)\n",
                             e.code().message().c_str());
                return;
            }
        }
        if (request.kind == Kind::Play || request.kind == Kind::Stop) {
            // A new request on a channel stops whatever the ones still waiting there would have
            // started: they are dropped, so that a thread held up by its device comes back to the
            // latest one only. The other channel's requests stay.
            const auto superseded = std::erase_if(queue_, [&](const Request& r) {
                return r.channel == request.channel && (r.kind == Kind::Play || r.kind == Kind::Stop);
            });
            done_ += superseded;
        }
        queue_.push_back(std::move(request));
        ++posted_;
    }
    requested_.notify_one();
}

void SoundLayer::run() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            requested_.wait(lock, [this] { return !queue_.empty(); });
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        const bool quit = request.kind == Kind::Quit;
        if (!quit)
            carryOut(request);
        {
            const std::lock_guard lock(mutex_);
            ++done_;
        }
        progress_.notify_all();
        if (quit)
            return;
    }
}

void SoundLayer::carryOut(Request& request) {
    const bool open = device_ && device_->isOpen();
    switch (request.kind) {
    case Kind::Open:
        if (!device_)
            device_.emplace(loader_()); // SDL's libraries are loaded here, off the caller's thread
        if (open || !device_->open(&SoundLayer::channelFinished))
            return;
        listening.store(this);
        {
            const std::lock_guard lock(mutex_);
            spec_ = device_->outputSpec();
        }
        deviceOpen_.store(true);
        for (const auto& file : std::exchange(undecoded_, {}))
            if (!device_->decoded(file))
                refuse(file);
        return;
    case Kind::Close:
        if (device_)
            device_->close();
        deviceOpen_.store(false);
        {
            const std::lock_guard lock(mutex_);
            spec_.reset();
        }
        for (std::size_t c = 0; c < kChannelCount; ++c)
            markEnded(static_cast<Channel>(c), onChannel_[c].load());
        return;
    case Kind::Prepare:
        if (open) {
            if (!device_->decoded(request.file))
                refuse(request.file);
        } else if (std::ranges::find(undecoded_, request.file) == undecoded_.end()) {
            undecoded_.push_back(std::move(request.file));
        }
        return;
    case Kind::Play: {
        const Channel channel = request.channel;
        if (!open) {
            markEnded(channel, request.sequence);
            return;
        }
        device_->stop(channel); // a request that cannot be played still stops the sound
        // The game's sounds come again and again and are kept decoded; each utterance is new.
        Mix_Chunk* chunk = nullptr;
        if (channel == Channel::Effects) {
            chunk = device_->decoded(request.file);
            if (!chunk)
                refuse(request.file);
        }
        onChannel_[indexOf(channel)].store(request.sequence);
        const bool started = channel == Channel::Effects ? device_->play(channel, chunk, request.loop)
                                                         : device_->playOnce(channel, request.file);
        if (!started)
            markEnded(channel, request.sequence);
        return;
    }
    case Kind::Stop:
        if (open)
            device_->stop(request.channel);
        return;
    case Kind::Quit:
        return;
    }
}

void SoundLayer::channelFinished(int channel) {
    if (channel < 0 || static_cast<std::size_t>(channel) >= kChannelCount)
        return;
    if (SoundLayer* layer = listening.load())
        layer->markEnded(static_cast<Channel>(channel),
                         layer->onChannel_[static_cast<std::size_t>(channel)].load());
}

void SoundLayer::markEnded(Channel channel, std::uint64_t sequence) {
    {
        const std::lock_guard lock(mutex_);
        auto& ended = ended_[indexOf(channel)];
        ended = std::max(ended, sequence);
    }
    progress_.notify_all();
}

std::uint64_t SoundLayer::ended(Channel channel) const {
    const std::lock_guard lock(mutex_);
    return ended_[indexOf(channel)];
}

void SoundLayer::refuse(const std::vector<std::byte>& file) {
    const std::lock_guard lock(mutex_);
    if (std::ranges::find(refused_, file) != refused_.end())
        return;
    if (refused_.size() == kRefusedKept)
        refused_.erase(refused_.begin());
    refused_.push_back(file);
}

bool SoundLayer::refused(std::span<const std::byte> file) const {
    const std::lock_guard lock(mutex_);
    return std::ranges::any_of(refused_, [&](const auto& r) { return std::ranges::equal(r, file); });
}

std::optional<OutputSpec> SoundLayer::outputSpec() const {
    const std::lock_guard lock(mutex_);
    return spec_;
}

bool SoundLayer::settle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = posted_;
    return progress_.wait_for(lock, limit, [&] { return done_ >= target; });
}

void SoundLayer::open() {
    deviceAsked_ = true;
    post({Kind::Open});
    for (auto& file : std::exchange(pending_, {}))
        post({Kind::Prepare, Channel::Effects, std::move(file)});
}

void SoundLayer::close() {
    deviceAsked_ = false;
    deviceOpen_.store(false); // requests from now on are silent, whenever the thread gets to it
    post({Kind::Close});
}

bool SoundLayer::isPlaying(Channel channel) const {
    const Last& last = last_[indexOf(channel)];
    return deviceOpen_.load() && last.sequence > ended(channel) &&
           (last.loops || std::chrono::steady_clock::now() < last.endsBy);
}

std::chrono::steady_clock::time_point SoundLayer::playsUntil(Channel channel) const {
    if (!isPlaying(channel))
        return {};
    const Last& last = last_[indexOf(channel)];
    return last.loops ? std::chrono::steady_clock::time_point::max() : last.endsAt;
}

void SoundLayer::stop(Channel channel) {
    if (!deviceOpen_.load())
        return;
    markEnded(channel, last_[indexOf(channel)].sequence);
    post({Kind::Stop, channel});
}

void SoundLayer::stop() {
    for (std::size_t c = 0; c < kChannelCount; ++c)
        stop(static_cast<Channel>(c));
}

void SoundLayer::prepare(std::span<const std::byte> image) {
    const auto file = waveFile(image);
    if (file.empty())
        return;
    if (deviceAsked_) {
        post({Kind::Prepare, Channel::Effects, std::vector<std::byte>(file.begin(), file.end())});
        return;
    }
    // The device has not been asked for yet: the file waits with the others for open().
    const bool known =
        std::ranges::any_of(pending_, [&](const auto& p) { return std::ranges::equal(p, file); });
    if (!known)
        pending_.emplace_back(file.begin(), file.end());
}

void SoundLayer::setSoundOff(bool off) {
    soundOff_ = off;
    if (off)
        stop();
}

bool SoundLayer::play(Channel channel, std::span<const std::byte> image, std::uint32_t flags) {
    const auto file = (flags & SND_MEMORY) ? waveFile(image) : std::span<const std::byte>{};
    // The one place that decides whether a request is heard. With the sound off nothing plays and
    // nothing waits. Until the device is open nothing plays, and a stop has nothing to silence.
    if (soundOff_ || !deviceOpen_.load())
        return false;
    if ((flags & SND_NOSTOP) && isPlaying(channel))
        return false;
    // Without SND_NODEFAULT the system would play its default sound instead; there is none here,
    // so a request that cannot be played is silent either way, and stops the sound all the same.
    if (file.empty() || refused(file)) {
        stop(channel);
        return false;
    }
    const bool loop = (flags & SND_LOOP) != 0;
    const std::uint64_t sequence = ++sequence_;
    Last& last = last_[indexOf(channel)];
    last.sequence = sequence;
    last.loops = loop;
    last.endsAt = std::chrono::steady_clock::now() + waveLength(file);
    last.endsBy = last.endsAt + kSyncGrace;
    post({Kind::Play, channel, std::vector<std::byte>(file.begin(), file.end()), loop, sequence});
    if (!(flags & SND_ASYNC) && !loop) {
        // Held for the sound's length as the device plays it, and never past its header's length
        // and the grace, whatever the device does.
        std::unique_lock lock(mutex_);
        progress_.wait_until(lock, last.endsBy, [&] { return ended_[indexOf(channel)] >= sequence; });
    }
    return true;
}

} // namespace sound
