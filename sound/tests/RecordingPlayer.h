// A sound player that plays nothing and records every request, for checking what the control
// hands over.
#pragma once

#include "sound/SoundPlayer.h"

#include <QByteArray>

#include <vector>

namespace sound::testing {

struct Request {
    QByteArray image;
    std::uint32_t flags;
};

class RecordingPlayer : public SoundPlayer {
  public:
    bool play(std::span<const std::byte> image, std::uint32_t flags) override {
        requests.push_back(
            {QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())),
             flags});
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
