// Fuzzes the reader of "Glim.nrz": any bytes read as a table, and what was read writes back and
// reads again to the very same ten texts.
#include "highscores/NrzFormat.h"
#include "highscores/ScoreValue.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const highscores::TableLines lines = highscores::readTable(bytes);
    for (int k = 0; k < highscores::kEntries; ++k) {
        (void)highscores::reaches(0, highscores::scoreValue(lines[2 * k + 1]));
    }
    const QByteArray saved = highscores::tableBytes(lines);
    if (highscores::readTable(saved) != lines) {
        std::abort(); // a table that does not survive its own save would lose names
    }
    return 0;
}
