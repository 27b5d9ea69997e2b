// espeak-ng as Glim uses it, in each language the game speaks or is to speak: the voice is there,
// a letter said by its name and a number come out as speech-length samples, and digits are said
// as the language says the number, not digit by digit.
#include "speech/EspeakSynthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace speech {
namespace {

// The game's catalogues' languages by their codes (Brazil's Portuguese with its region), and English.
const char* const kLanguages[] = {"en", "cs", "da", "de", "es", "fi", "fr", "hr", "hu", "it",
                                  "nb", "nl", "pl", "pt", "pt_BR", "ro", "sk", "sl", "sv", "tr"};

// The phonemes espeak-ng gives a text in the voice set last.
std::string phonemes(const char* text) {
    const void* rest = text;
    std::string out;
    while (rest) {
        const char* piece = espeak_TextToPhonemes(&rest, espeakCHARS_UTF8, 0);
        if (!piece)
            break;
        out += piece;
        out += ' ';
    }
    return out;
}

double seconds(const std::vector<std::int16_t>& samples, int rate) {
    return double(samples.size()) / rate;
}

double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (const std::int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size())) / 32768;
}

class Espeak : public ::testing::TestWithParam<const char*> {
  protected:
    static EspeakSynthesizer& synthesizer() {
        static EspeakSynthesizer one; // espeak-ng keeps one state for the process
        return one;
    }
    std::vector<std::int16_t> say(const std::string& text) {
        std::vector<std::int16_t> samples;
        EXPECT_TRUE(synthesizer().synthesize(text, [&](std::span<const std::int16_t> piece) {
            samples.insert(samples.end(), piece.begin(), piece.end());
            return true;
        }));
        return samples;
    }
};

TEST_P(Espeak, SaysALetterByItsNameAndANumberInTheLanguage) {
    const std::string language = GetParam();
    const auto problem = synthesizer().start(language);
    ASSERT_FALSE(problem) << *problem;
    const int rate = synthesizer().sampleRate();
    ASSERT_GT(rate, 0);

    const auto letter = say("<say-as interpret-as=\"characters\">B</say-as>");
    EXPECT_GT(seconds(letter, rate), 0.15) << "the letter B";
    EXPECT_GT(rms(letter), 0.02) << "the letter B is too quiet to hear";
    const auto number = say("27.");
    EXPECT_GT(seconds(number, rate), 0.4) << "the number 27";

    // Said as one number, "27" is not what its digits said one by one are.
    EXPECT_NE(phonemes("27"), phonemes("2 7")) << language << ": 27 is said as " << phonemes("27");
}

INSTANTIATE_TEST_SUITE_P(Languages, Espeak, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param); });

TEST(EspeakVoice, ALanguageWithoutAVoiceSaysSoAndSpeaksNothing) {
    EspeakSynthesizer synthesizer;
    const auto problem = synthesizer.start("xx-no-such-language");
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("xx-no-such-language"), std::string::npos) << *problem;
}

} // namespace
} // namespace speech
