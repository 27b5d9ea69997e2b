// Every letter of the languages Glim speaks is one byte of the score file's code page, so a name a
// player types in them is saved and read back unchanged.
#include "highscores/NrzFormat.h"
#include "highscores/Windows1250.h"

#include <gtest/gtest.h>

namespace highscores {
namespace {

struct Alphabet {
    const char* language;
    const char* capitals; // UTF-8; the small letters are their lower case
    const char* smallOnly;
};

void PrintTo(const Alphabet& a, std::ostream* os) {
    *os << a.language;
}

// The letters of each alphabet and those its names commonly borrow (Q, W, X, Y).
const Alphabet kAlphabets[] = {
    {"Czech", "AÁBCČDĎEÉĚFGHIÍJKLMNŇOÓPQRŘSŠTŤUÚŮVWXYÝZŽ", ""},
    {"Slovak", "AÁÄBCČDĎEÉFGHIÍJKLĹĽMNŇOÓÔPQRŔSŠTŤUÚVWXYÝZŽ", ""},
    {"Polish", "AĄBCĆDEĘFGHIJKLŁMNŃOÓPQRSŚTUVWXYZŹŻ", ""},
    {"Hungarian", "AÁBCDEÉFGHIÍJKLMNOÓÖŐPQRSTUÚÜŰVWXYZ", ""},
    {"Croatian", "ABCČĆDĐEFGHIJKLMNOPQRSŠTUVWXYZŽ", ""},
    {"Slovenian", "ABCČĆDĐEFGHIJKLMNOPQRSŠTUVWXYZŽ", ""},
    // The capital sharp s (ẞ) is not in the code page; German writes "SS" in its place anyway.
    {"German", "AÄBCDEFGHIJKLMNOÖPQRSTUÜVWXYZ", "ß"},
};

class Alphabets : public ::testing::TestWithParam<Alphabet> {};

TEST_P(Alphabets, EveryLetterIsOneByteAndNamesReadBackUnchanged) {
    const QString capitals = QString::fromUtf8(GetParam().capitals);
    const QString letters = capitals + capitals.toLower() + QString::fromUtf8(GetParam().smallOnly);
    for (const QChar letter : letters) {
        const QByteArray byte = toWindows1250(QStringView(&letter, 1));
        ASSERT_EQ(byte.size(), 1);
        EXPECT_NE(byte[0], '?') << QString(letter).toStdString() << " is not in the code page";
        EXPECT_EQ(fromWindows1250(byte), QString(letter));
    }
    // Names of at most 20 letters, as the name box holds them, in every rank.
    TableLines lines;
    for (int k = 0; k < kEntries; ++k) {
        lines[2 * k] = letters.mid(20 * k, 20);
        lines[2 * k + 1] = QStringLiteral(" %1").arg(k);
    }
    const QByteArray file = tableBytes(lines);
    EXPECT_EQ(readTable(file), lines);
    EXPECT_EQ(tableBytes(readTable(file)), file) << "the bytes change between a read and a save";
}

INSTANTIATE_TEST_SUITE_P(Languages, Alphabets, ::testing::ValuesIn(kAlphabets));

TEST(Alphabets, LettersOutsideLatin1TakeTheirWindows1250Bytes) {
    EXPECT_EQ(toWindows1250(QString::fromUtf8("ŘřŮůŐőŰűĽľŁłĐđŤť")),
              QByteArray("\xD8\xF8\xD9\xF9\xD5\xF5\xDB\xFB\xBC\xBE\xA3\xB3\xD0\xF0\x8D\x9D"));
}

} // namespace
} // namespace highscores
