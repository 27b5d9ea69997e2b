// The value of a score text, read leniently the way the table compares scores.
#pragma once

#include <QStringView>

#include <cstdint>

namespace highscores {

struct ScoreValue {
    double value = 0;
    bool tooLarge = false; // the number does not fit a double; value is then meaningless
};

// The number at the start of the text. Blanks, tabs and line feeds are skipped wherever they
// stand. Then either &H or &O with hexadecimal or octal digits, or an optional sign, digits, an
// optional decimal point with digits and an optional exponent (E or D, optional sign, digits).
// Reading stops at the first character that does not fit; a text without a number is worth 0.
ScoreValue scoreValue(QStringView text);

// Whether a final score reaches an entry of this value. A comparison that cannot be made
// because the entry's number is too large counts as reached.
bool reaches(std::int64_t score, const ScoreValue& entry);

} // namespace highscores
