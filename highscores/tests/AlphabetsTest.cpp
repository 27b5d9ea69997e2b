// Every letter of the languages Glim speaks is one byte of the score file's code page, so a name a
// player types in them is saved and read back unchanged; a letter the code page lacks is kept as the
// nearest one it holds, which the box shows and the file saves, never a "?".
#include "highscores/NameBox.h"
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
    EXPECT_EQ(keptName(letters).toStdString(), letters.toStdString()) << "a name box changes them";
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

// A name typed in each language's alphabet: what the box keeps of it (and shows), the bytes the
// file saves, and the name those bytes read back as. The eight earlier languages' names are kept
// as typed, byte for byte as before; the other languages' letters the code page lacks become the
// nearest it holds, and those it holds (é ç ö ü ă â î ş ß) stay.
struct TypedName {
    const char* language;
    const char* typed; // UTF-8, composed
    const char* kept;  // UTF-8
    QByteArray saved;  // Windows-1250, without the line end
};

void PrintTo(const TypedName& n, std::ostream* os) {
    *os << n.language;
}

const TypedName kTypedNames[] = {
    {"English", "Ann O'Neil", "Ann O'Neil", QByteArray("Ann O'Neil")},
    {"Czech", "Šárka Řeháková", "Šárka Řeháková",
     QByteArray("\x8A\xE1rka \xD8"
                "eh\xE1kov\xE1")},
    {"Slovak", "Ľubomír Ďurčo", "Ľubomír Ďurčo", QByteArray("\xBCubom\xEDr \xCFur\xE8o")},
    {"Polish", "Żaneta Łęcka", "Żaneta Łęcka",
     QByteArray("\xAF"
                "aneta \xA3\xEA"
                "cka")},
    {"Hungarian", "Ödön Szőke Űrs", "Ödön Szőke Űrs",
     QByteArray("\xD6"
                "d\xF6n Sz\xF5ke \xDBrs")},
    {"Croatian", "Đurđa Čačić", "Đurđa Čačić",
     QByteArray("\xD0ur\xF0"
                "a \xC8"
                "a\xE8i\xE6")},
    {"Slovenian", "Žiga Čebašek", "Žiga Čebašek",
     QByteArray("\x8Eiga \xC8"
                "eba\x9A"
                "ek")},
    {"German", "Jürgen Weiß", "Jürgen Weiß", QByteArray("J\xFCrgen Wei\xDF")},
    {"Swedish", "Åsa Öberg", "Asa Öberg",
     QByteArray("Asa \xD6"
                "berg")},
    {"Danish", "Søren Ærø", "Soren Aero", QByteArray("Soren Aero")},
    {"Norwegian", "Bjørn Håkon", "Bjorn Hakon", QByteArray("Bjorn Hakon")},
    {"Spanish", "Begoña Núñez", "Begona Núnez", QByteArray("Begona N\xFAnez")},
    {"PortuguesePortugal", "João Conceição", "Joao Conceiçao",
     QByteArray("Joao Concei\xE7"
                "ao")},
    {"PortugueseBrazil", "Antônio Lê Mãe", "Antônio Le Mae", QByteArray("Ant\xF4nio Le Mae")},
    {"French", "Léa Cœur Hélène", "Léa Coeur Hélene",
     QByteArray("L\xE9"
                "a Coeur H\xE9lene")},
    {"FrenchCapitals", "Œdipe À Faÿ Dû", "Oedipe A Fay Du", QByteArray("Oedipe A Fay Du")},
    {"FrenchLettersHeld", "Maëlle Nöel ç", "Maëlle Nöel ç",
     QByteArray("Ma\xEBlle N\xF6"
                "el \xE7")},
    {"Romanian", "Ștefan Țăran", "Ştefan Ţăran", QByteArray("\xAAtefan \xDE\xE3ran")},
    {"RomanianCapitals", "ȘTEFAN ȚĂRAN", "ŞTEFAN ŢĂRAN", QByteArray("\xAATEFAN \xDE\xC3RAN")},
    {"RomanianLettersHeld", "Ionuţ Şerban Î â", "Ionuţ Şerban Î â",
     QByteArray("Ionu\xFE \xAA"
                "erban \xCE \xE2")},
    {"Turkish", "Ayşe Işık", "Ayşe Işik",
     QByteArray("Ay\xBA"
                "e I\xBAik")},
    {"TurkishCapitals", "Doğan İpek Ğ", "Dogan Ipek G", QByteArray("Dogan Ipek G")},
    {"Dutch", "Ĳsbrand Chloë ĳs", "IJsbrand Chloë ijs", QByteArray("IJsbrand Chlo\xEB ijs")},
    {"Italian", "Niccolò Cantù Lì", "Niccolo Cantu Li", QByteArray("Niccolo Cantu Li")},
    {"Finnish", "Väinö Åström", "Väinö Aström", QByteArray("V\xE4in\xF6 Astr\xF6m")},
    // A capital ligature among capitals, pasted.
    {"CapitalLigaturesAmongCapitals", "ÆBLE ŒUVRE", "AEBLE OEUVRE", QByteArray("AEBLE OEUVRE")},
    {"GermanCapitalSharpS", "GROẞ", "GROß", QByteArray("GRO\xDF")},
    // Composed first: a pasted name whose marks follow their letters keeps the letters the file
    // holds; of marks stacked on one letter the file keeps what it can.
    {"DecomposedCzech", "Zdene\u030Ck Hra\u0301dek", "Zdeněk Hrádek",
     QByteArray("Zden\xEC"
                "k Hr\xE1"
                "dek")},
    {"DecomposedSwedish", "A\u030Asa", "Asa", QByteArray("Asa")},
    {"StackedMarks", "Nguyễn Phế ǚ", "Nguyen Phé ü", QByteArray("Nguyen Ph\xE9 \xFC")},
    // Nothing near in the code page: left out.
    {"OtherScriptsAndEmoji", "Ann Иван 😀!", "Ann  !", QByteArray("Ann  !")},
};

class TypedNames : public ::testing::TestWithParam<TypedName> {};

TEST_P(TypedNames, KeepTheNearestLettersTheFileHoldsAndSaveThemAsShown) {
    const TypedName& n = GetParam();
    const QString kept = keptName(QString::fromUtf8(n.typed));
    EXPECT_EQ(kept.toStdString(), n.kept);
    EXPECT_EQ(lineBytes(kept), n.saved + "\r\n");
    EXPECT_EQ(fromWindows1250(n.saved).toStdString(), n.kept) << "read back";
    EXPECT_EQ(keptName(kept), kept) << "keeping a kept name changes it";
}

INSTANTIATE_TEST_SUITE_P(Languages, TypedNames, ::testing::ValuesIn(kTypedNames),
                         [](const ::testing::TestParamInfo<TypedName>& info) { return info.param.language; });

} // namespace
} // namespace highscores
