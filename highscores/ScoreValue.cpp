// Lenient reading of score texts.
#include "highscores/ScoreValue.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace highscores {

namespace {

bool isSkipped(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The text's characters with the skipped ones taken out, as far as they are plain ASCII: no other
// character can be part of a number, so reading stops there anyway.
std::string significant(QStringView text) {
    std::string out;
    for (QChar c : text) {
        if (isSkipped(c))
            continue;
        if (c.unicode() > 0x7f)
            break;
        out += static_cast<char>(c.unicode());
    }
    return out;
}

bool isDigit(char c, int base) {
    if (base == 8)
        return c >= '0' && c <= '7';
    if (base == 16)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return c >= '0' && c <= '9';
}

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

ScoreValue radixValue(const std::string& s, std::size_t pos, int base) {
    double value = 0;
    for (; pos < s.size() && isDigit(s[pos], base); ++pos)
        value = value * base + digitValue(s[pos]);
    return {value, std::isinf(value)};
}

// strtod in the "C" locale: the process locale (set by Qt from the environment) may use a comma.
double parseDecimal(const std::string& number) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(number.c_str(), nullptr, cLocale);
}

} // namespace

ScoreValue scoreValue(QStringView text) {
    const std::string s = significant(text);
    std::size_t pos = 0;
    if (pos < s.size() && s[pos] == '&') {
        const char radix = pos + 1 < s.size() ? static_cast<char>(s[pos + 1] | 0x20) : '\0';
        if (radix == 'h')
            return radixValue(s, pos + 2, 16);
        if (radix == 'o')
            return radixValue(s, pos + 2, 8);
        return {};
    }

    std::string number;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        number += s[pos++];
    bool anyDigit = false;
    for (; pos < s.size() && isDigit(s[pos], 10); ++pos, anyDigit = true)
        number += s[pos];
    if (pos < s.size() && s[pos] == '.') {
        number += s[pos++];
        for (; pos < s.size() && isDigit(s[pos], 10); ++pos, anyDigit = true)
            number += s[pos];
    }
    if (!anyDigit)
        return {};
    // The exponent counts only with at least one digit; "12E" is 12.
    if (pos < s.size() && ((s[pos] | 0x20) == 'e' || (s[pos] | 0x20) == 'd')) {
        std::size_t p = pos + 1;
        std::string exponent = "e";
        if (p < s.size() && (s[p] == '+' || s[p] == '-'))
            exponent += s[p++];
        const std::size_t firstDigit = p;
        for (; p < s.size() && isDigit(s[p], 10); ++p)
            exponent += s[p];
        if (p > firstDigit)
            number += exponent;
    }
    const double value = parseDecimal(number);
    return {value, std::isinf(value)};
}

bool reaches(std::int64_t score, const ScoreValue& entry) {
    if (entry.tooLarge)
        return true;
    return static_cast<double>(score) >= entry.value;
}

} // namespace highscores
