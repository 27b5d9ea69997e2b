// A sound player that plays nothing and records every request in order, for checking what the
// sound controls hand over: the bytes, and where they lay (the control's own image, not a copy).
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
    };

    bool play(std::span<const std::byte> image, std::uint32_t flags) override {
        requests.push_back(
            {QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())),
             flags, image.data()});
        return true;
    }
    void prepare(std::span<const std::byte> image) override {
        prepared.emplace_back(reinterpret_cast<const char*>(image.data()),
                              static_cast<qsizetype>(image.size()));
    }

    void setSoundOff(bool off) override { soundOff = off; }
    bool isSoundOff() const override { return soundOff; }

    std::vector<Request> requests;
    bool soundOff = false;
    std::vector<QByteArray> prepared;
};

} // namespace sound::testing
