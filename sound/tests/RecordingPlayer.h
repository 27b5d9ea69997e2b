// A sound player that plays nothing and records every request in order, for checking what the
// sound controls and the windows hand over: the channel, the bytes, and where they lay (the
// control's own image, not a copy).
#pragma once

#include "sound/SoundPlayer.h"

#include <QByteArray>

#include <vector>

namespace sound::testing {

class RecordingPlayer : public SoundPlayer {
  public:
    struct Request {
        QByteArray image;
        std::uint32_t flags;
        const std::byte* source; // where the image lay
        Channel channel = Channel::Effects;
        std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now(); // when it came
    };

    bool play(Channel channel, std::span<const std::byte> image, std::uint32_t flags) override {
        requests.push_back(
            {QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())),
             flags, image.data(), channel, std::chrono::steady_clock::now()});
        return true;
    }
    using SoundPlayer::play;
    void stop(Channel channel) override { stops.push_back(channel); }
    void prepare(std::span<const std::byte> image) override {
        prepared.emplace_back(reinterpret_cast<const char*>(image.data()),
                              static_cast<qsizetype>(image.size()));
    }

    void setSoundOff(bool off) override { soundOff = off; }
    bool isSoundOff() const override { return soundOff; }
    // Nothing really plays: a sound the test says plays until then.
    std::chrono::steady_clock::time_point playsUntil(Channel channel) const override {
        return channel == Channel::Effects ? effectsUntil : std::chrono::steady_clock::time_point{};
    }

    std::vector<Request> requests;
    std::vector<Channel> stops;
    bool soundOff = false;
    std::vector<QByteArray> prepared;
    std::chrono::steady_clock::time_point effectsUntil{};
};

} // namespace sound::testing
