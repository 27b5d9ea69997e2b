// The speech synthesizer of Debian's espeak-ng, through its library, synthesizing into samples
// that the game plays through its own sound player (no sound device of espeak-ng's own).
#pragma once

#include "speech/Synthesizer.h"

namespace speech {

class EspeakSynthesizer final : public Synthesizer {
  public:
    std::optional<std::string> start(const std::string& language) override;
    int sampleRate() const override;
    bool synthesize(const std::string& text, const Take& take) override;
};

} // namespace speech
