// The program's one sound player: plays WAV file images from memory, one sound at a time on each
// channel (the game's sounds on one, speech on the other), and stays silent without a word when
// there is no device (and with one line on standard error when the process cannot have the sound
// thread). SDL runs on a sound thread of its own; the calls here only hand it requests,
// so a device or sound server that hangs (in its open, or by no longer taking data) never holds
// the caller.
#pragma once

#include "sound/SoundDevice.h"
#include "sound/SoundPlayer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sound {

struct SdlLibrary;

class SoundLayer final : public SoundPlayer {
  public:
    static SoundLayer& instance();

    // A layer of its own on these SDL functions (loaded on its sound thread at the first open;
    // nullptr from it: no SDL). The program has one, instance(); tests make others on fakes.
    using Loader = const SdlLibrary* (*)();
    explicit SoundLayer(Loader loader);
    // Waits for the sound thread to finish: only for a layer whose device cannot be stuck.
    ~SoundLayer() override;
    SoundLayer(const SoundLayer&) = delete;
    SoundLayer& operator=(const SoundLayer&) = delete;

    // The calls below are made on one thread, the caller's (the game's UI thread); none of them
    // waits on SDL or the device.

    // Stops what plays on channel (unless SND_NOSTOP and a sound plays there: then the request is
    // dropped), then starts image there; the other channel plays on. Only RIFF WAVE images are
    // played, and only with SND_MEMORY; the image is copied, so the caller's bytes may change or
    // go as soon as the call returns. Until the device is open requests are silent. Without
    // SND_ASYNC the call returns once the sound has ended, or at the latest its header's length
    // plus a short grace after the call; with SND_LOOP, which would never end, a looping sound
    // always plays in the background. True when the request went to the device to be played;
    // false when it is known that nothing plays (no device yet, not a WAV file, a file SDL
    // already refused, dropped by SND_NOSTOP, the sound off).
    bool play(Channel channel, std::span<const std::byte> image, std::uint32_t flags) override;
    using SoundPlayer::play;
    // Has image decoded ahead of its first request, which then only starts it. Before open() the
    // file waits, and is decoded once the device has opened.
    void prepare(std::span<const std::byte> image) override;
    // Turning the sound off silences what plays on every channel; play() then plays nothing and
    // returns false.
    void setSoundOff(bool off) override;
    bool isSoundOff() const override { return soundOff_; }
    std::chrono::steady_clock::time_point playsUntil(Channel channel) const override;

    void stop(); // silences whatever plays, on every channel
    void stop(Channel channel) override;
    // Whether the last request on channel still plays: not stopped, not ended on the device, and
    // (for a sound that does not loop) within its length plus a short grace, even on a device that
    // stalled.
    bool isPlaying(Channel channel) const;

    // Asks the sound thread to open the device, once; a failure is remembered and the layer stays
    // silent from then on, so that a missing or busy device costs one attempt and not one per
    // sound. Returns at once: isOpen() tells when it has opened. The program decides when: the
    // first window does not need the device (main opens it once a window has the focus).
    void open();
    // Asks the sound thread to close the device and forget a failed attempt: the next open tries
    // again. Returns at once.
    void close();
    bool isOpen() const { return deviceOpen_.load(); }
    std::optional<OutputSpec> outputSpec() const; // nullopt while closed

    // Waits until the sound thread has carried out every request made so far, or the limit has
    // passed (false then): for tests and measurements, never for the game, since a stuck device
    // holds it for the whole limit.
    bool settle(std::chrono::milliseconds limit);

  private:
    enum class Kind { Open, Close, Prepare, Play, Stop, Quit };
    struct Request {
        Kind kind;
        Channel channel = Channel::Effects; // Play, Stop
        std::vector<std::byte> file;        // Prepare, Play
        bool loop = false;                  // Play
        std::uint64_t sequence = 0;         // Play
    };
    // The caller's record of the last request on a channel.
    struct Last {
        std::uint64_t sequence = 0;
        bool loops = false;
        std::chrono::steady_clock::time_point endsAt; // by the file's length
        std::chrono::steady_clock::time_point endsBy; // and the grace
    };

    void post(Request request);
    void run(); // the sound thread
    void carryOut(Request& request);
    void refuse(const std::vector<std::byte>& file);
    bool refused(std::span<const std::byte> file) const;
    void markEnded(Channel channel, std::uint64_t sequence);
    std::uint64_t ended(Channel channel) const;
    static void channelFinished(int channel);

    Loader loader_;

    // Shared with the sound thread, under mutex_, which nobody holds while calling SDL.
    mutable std::mutex mutex_;
    std::condition_variable requested_; // the queue has something
    std::condition_variable progress_;  // a request was carried out, or a sound ended
    std::deque<Request> queue_;
    bool threadRefused_ = false; // the sound thread could not be started: every request is dropped
    std::uint64_t posted_ = 0;   // requests ever posted, and carried out (or superseded)
    std::uint64_t done_ = 0;
    std::array<std::uint64_t, kChannelCount> ended_{}; // every play request up to this has ended
    std::vector<std::vector<std::byte>> refused_;      // files SDL could not decode, most recent last
    std::optional<OutputSpec> spec_;
    std::atomic<bool> deviceOpen_{false};
    // The play request whose sound each channel holds.
    std::array<std::atomic<std::uint64_t>, kChannelCount> onChannel_{};

    // The caller's side only.
    bool deviceAsked_ = false;
    std::uint64_t sequence_ = 0; // the last play request handed over, any channel
    std::array<Last, kChannelCount> last_{};
    std::vector<std::vector<std::byte>> pending_; // prepared before the device was asked for
    bool soundOff_ = false;

    // The sound thread's own.
    std::optional<SoundDevice> device_;
    std::vector<std::vector<std::byte>> undecoded_; // prepared before the device opened

    std::thread thread_; // started with the first request
};

} // namespace sound
