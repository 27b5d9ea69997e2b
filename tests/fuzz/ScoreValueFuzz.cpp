// Fuzzes the lenient reading of a score text: any text, read twice to the same value, and the
// comparison with a final score always answered.
#include "highscores/ScoreValue.h"
#include "highscores/Windows1250.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = highscores::fromWindows1250(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const highscores::ScoreValue first = highscores::scoreValue(text);
    const highscores::ScoreValue second = highscores::scoreValue(text);
    if (first.tooLarge != second.tooLarge) {
        std::abort();
    }
    if (!first.tooLarge) {
        if (std::isnan(first.value) || first.value != second.value) {
            std::abort();
        }
    }
    (void)highscores::reaches(125, first);
    return 0;
}
