// What the speaker needs of a speech synthesizer. EspeakSynthesizer is the real one; the tests
// hand the speaker fakes. Used on the speech thread alone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace speech {

class Synthesizer {
  public:
    virtual ~Synthesizer() = default;

    // Gets ready to speak language ("cs", "de", "en", ...): nullopt when ready, otherwise why not,
    // in a few words for the player ("no voice for xx").
    virtual std::optional<std::string> start(const std::string& language) = 0;

    // Signed 16-bit mono samples, as many a second.
    virtual int sampleRate() const = 0;

    // Says text, UTF-8 in which <say-as interpret-as="characters">B</say-as> says the letter B by
    // its name; a number in digits is said as the language says numbers. The samples come to take
    // as they are made; take returning false stops the rest. False when nothing could be said.
    using Take = std::function<bool(std::span<const std::int16_t>)>;
    virtual bool synthesize(const std::string& text, const Take& take) = 0;
};

} // namespace speech
