// espeak-ng in its synchronous mode: espeak_Synth returns once the whole text has been handed to
// the callback in short pieces.
#include "speech/EspeakSynthesizer.h"

#include "speech/EspeakLibrary.h"

#include <cstring>

namespace speech {

namespace {

// Each piece of samples the callback gets, in milliseconds: a newer utterance stops an older one
// within this much synthesis.
inline constexpr int kPieceMs = 50;
// A little slower than espeak-ng's 175: the listeners are children learning their letters.
inline constexpr int kWordsPerMinute = 150;

// espeak-ng keeps one state for the whole process and calls one callback; only the speech thread
// calls it, so its rate once started and the synthesis under way can be plain statics.
int rate = 0;
const Synthesizer::Take* taking = nullptr;

int takePiece(short* samples, int count, espeak_EVENT*) {
    if (!samples || count <= 0 || !taking)
        return 0;
    return (*taking)(std::span<const std::int16_t>(samples, static_cast<std::size_t>(count))) ? 0 : 1;
}

} // namespace

std::optional<std::string> EspeakSynthesizer::start(const std::string& language) {
    const EspeakLibrary* espeak = espeakLibrary();
    if (!espeak)
        return espeakLibraryProblem();
    if (rate <= 0) {
        // Without espeakINITIALIZE_DONT_EXIT a missing data folder would end the whole game.
        rate = espeak->Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kPieceMs, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0)
            return std::string("espeak-ng cannot read its voices (Debian's package espeak-ng-data)");
        espeak->SetSynthCallback(&takePiece);
    }
    if (espeak->SetVoiceByName(language.c_str()) != EE_OK)
        return "espeak-ng has no voice for the language \"" + language + "\"";
    espeak->SetParameter(espeakRATE, kWordsPerMinute, 0);
    return std::nullopt;
}

int EspeakSynthesizer::sampleRate() const {
    return rate;
}

bool EspeakSynthesizer::synthesize(const std::string& text, const Take& take) {
    const EspeakLibrary* espeak = espeakLibrary();
    if (!espeak || rate <= 0)
        return false;
    taking = &take;
    const espeak_ERROR result = espeak->Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                              espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
    taking = nullptr;
    return result == EE_OK;
}

} // namespace speech
