// espeak-ng in its synchronous mode: espeak_Synth returns once the whole text has been handed to
// the callback in short pieces.
#include "speech/EspeakSynthesizer.h"

#include "speech/EspeakLibrary.h"

#include <cctype>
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

namespace {

std::string messageOf(const EspeakLibrary& espeak, espeak_ng_STATUS status) {
    char text[256] = {};
    espeak.GetStatusCodeMessage(status, text, sizeof text);
    return text;
}

// espeak-ng names a region's voice with a hyphen and in small letters: the game's "pt_BR" is its
// "pt-br"; a language without a region ("pt", Portugal's) is the same in both.
std::string voiceName(const std::string& language) {
    std::string voice = language;
    for (char& c : voice)
        c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return voice;
}

} // namespace

std::optional<std::string> EspeakSynthesizer::start(const std::string& language) {
    const EspeakLibrary* espeak = espeakLibrary();
    if (!espeak)
        return espeakLibraryProblem();
    if (rate <= 0) {
        // The library's own espeak_Initialize would print its failure, and without a flag end the
        // whole game; these report it instead.
        espeak->InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak->Initialize(&context);
        espeak->ClearErrorContext(&context);
        if (status == ENS_OK)
            status = espeak->InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kPieceMs, nullptr);
        if (status != ENS_OK)
            return "espeak-ng cannot read its voices (Debian's package espeak-ng-data): " +
                   messageOf(*espeak, status);
        rate = espeak->GetSampleRate();
        espeak->SetSynthCallback(&takePiece);
    }
    if (const espeak_ng_STATUS status = espeak->SetVoiceByName(voiceName(language).c_str()); status != ENS_OK)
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
    const espeak_ng_STATUS status = espeak->Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                       espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
    taking = nullptr;
    return status == ENS_OK;
}

} // namespace speech
