// The sound player's two sides: the caller's, which decides and hands over requests without ever
// waiting on SDL, and the sound thread, which carries them out on the device in their order.
#include "sound/SoundLayer.h"

#include "sound/SdlLibrary.h"
#include "sound/SoundFlags.h"
#include "sound/WaveImage.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

namespace sound {

namespace {

// A synchronous request holds its caller at most this long past the sound's own length: the device
// may start it a little late, and one that stalls must not hold the game any longer.
inline constexpr auto kSyncGrace = std::chrono::milliseconds(500);
// The device is opened and the prepared files decoded this long after a window of the program
// first takes the keyboard: by then the window has been drawn, and the first sound (the end of a
// level) is more than a second of play away.
inline constexpr auto kWarmUpAfterFocus = std::chrono::milliseconds(150);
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
            // A new request stops whatever the ones still waiting would have started: they are
            // dropped, so that a thread held up by its device comes back to the latest one only.
            const auto superseded = std::erase_if(
                queue_, [](const Request& r) { return r.kind == Kind::Play || r.kind == Kind::Stop; });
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
        markEnded(onChannel_.load());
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
        if (!open) {
            markEnded(request.sequence);
            return;
        }
        device_->stop(); // a request that cannot be played still stops the sound
        Mix_Chunk* chunk = device_->decoded(request.file);
        if (!chunk)
            refuse(request.file);
        onChannel_.store(request.sequence);
        if (!device_->play(chunk, request.loop))
            markEnded(request.sequence);
        return;
    }
    case Kind::Stop:
        if (open)
            device_->stop();
        return;
    case Kind::Quit:
        return;
    }
}

void SoundLayer::channelFinished(int /*channel*/) {
    if (SoundLayer* layer = listening.load())
        layer->markEnded(layer->onChannel_.load());
}

void SoundLayer::markEnded(std::uint64_t sequence) {
    {
        const std::lock_guard lock(mutex_);
        ended_ = std::max(ended_, sequence);
    }
    progress_.notify_all();
}

std::uint64_t SoundLayer::ended() const {
    const std::lock_guard lock(mutex_);
    return ended_;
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
}

void SoundLayer::close() {
    deviceAsked_ = false;
    deviceOpen_.store(false); // requests from now on are silent, whenever the thread gets to it
    post({Kind::Close});
}

bool SoundLayer::isPlaying() const {
    return deviceOpen_.load() && lastPlay_ > ended() &&
           (lastLoops_ || std::chrono::steady_clock::now() < lastEndsBy_);
}

void SoundLayer::stop() {
    if (!deviceOpen_.load())
        return;
    markEnded(lastPlay_);
    post({Kind::Stop});
}

void SoundLayer::prepare(std::span<const std::byte> image) {
    const auto file = waveFile(image);
    if (file.empty())
        return;
    if (deviceAsked_ || !qGuiApp) {
        if (!deviceAsked_)
            open();
        post({Kind::Prepare, std::vector<std::byte>(file.begin(), file.end())});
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
    if (!deviceAsked_)
        open();
    for (auto& file : std::exchange(pending_, {}))
        post({Kind::Prepare, std::move(file)});
}

void SoundLayer::setSoundOff(bool off) {
    soundOff_ = off;
    if (off)
        stop();
}

bool SoundLayer::play(std::span<const std::byte> image, std::uint32_t flags) {
    const auto file = (flags & SND_MEMORY) ? waveFile(image) : std::span<const std::byte>{};
    // The one place that decides whether a request is heard. With the sound off nothing plays and
    // nothing waits. Until the device is open nothing plays, and a stop has nothing to silence; a
    // sound asks for the device, for the next ones.
    if (soundOff_)
        return false;
    if (!deviceOpen_.load()) {
        if (!file.empty() && !deviceAsked_)
            warmUp();
        return false;
    }
    if ((flags & SND_NOSTOP) && isPlaying())
        return false;
    // Without SND_NODEFAULT the system would play its default sound instead; there is none here,
    // so a request that cannot be played is silent either way, and stops the sound all the same.
    if (file.empty() || refused(file)) {
        stop();
        return false;
    }
    const bool loop = (flags & SND_LOOP) != 0;
    const std::uint64_t sequence = ++lastPlay_;
    lastLoops_ = loop;
    lastEndsBy_ = std::chrono::steady_clock::now() + waveLength(file) + kSyncGrace;
    post({Kind::Play, std::vector<std::byte>(file.begin(), file.end()), loop, sequence});
    if (!(flags & SND_ASYNC) && !loop) {
        // Held for the sound's length as the device plays it, and never past its header's length
        // and the grace, whatever the device does.
        std::unique_lock lock(mutex_);
        progress_.wait_until(lock, lastEndsBy_, [&] { return ended_ >= sequence; });
    }
    return true;
}

} // namespace sound
