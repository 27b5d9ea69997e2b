// Typed and pasted names keep to one line, to the letters the file holds and to the box's 20
// characters, counted once they are composed.
#include "highscores/NameBox.h"

#include <gtest/gtest.h>

namespace highscores {
namespace {

// Checks what withoutLineBreaks keeps of a text: CR LF, a lone CR and a lone LF each become one
// blank, while tabs and outer blanks stay.
struct BreakCase {
    QString typed;
    QString kept;
};

class WithoutLineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(WithoutLineBreaks, EachBreakBecomesOneBlank) {
    EXPECT_EQ(withoutLineBreaks(GetParam().typed), GetParam().kept);
}

// LF then CR is no pair, so "\n\r" gives two blanks; two CR LF pairs also give two, not four.
INSTANTIATE_TEST_SUITE_P(Edits, WithoutLineBreaks,
                         ::testing::Values(BreakCase{"Ann", "Ann"}, BreakCase{"", ""},
                                           BreakCase{"a\r\nb", "a b"}, BreakCase{"a\rb", "a b"},
                                           BreakCase{"a\nb", "a b"}, BreakCase{"a\r\n\r\nb", "a  b"},
                                           BreakCase{"\n\r", "  "}, BreakCase{"x\r\n", "x "},
                                           BreakCase{" a\tb ", " a\tb "}));

// One edit: the box's text after it with the cursor where the edit left it (after what it put in),
// and what the box keeps.
struct EditCase {
    const char* label;
    QString edited;
    int cursor;
    QString kept;
    int keptCursor;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.label;
}

const QString k19 = QStringLiteral("abcdefghijklmnopqrs");
const QString k20 = k19 + u't';

class KeptEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(KeptEdit, ComposesTurnsToTheNearestLetterAndCutsWhatTheEditPutInBeyondTwenty) {
    const EditCase& c = GetParam();
    const NameEdit kept = keptEdit(c.edited, c.cursor);
    EXPECT_EQ(kept.text.toStdString(), c.kept.toStdString());
    EXPECT_EQ(kept.cursor, c.keptCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, KeptEdit,
    ::testing::Values(
        EditCase{"PlainTypingIsKept", "Ann", 3, "Ann", 3},
        EditCase{"LetterTypedInTheMiddle", QString::fromUtf8("Aønn"), 2, "Aonn", 2},
        EditCase{"LigatureTypedInTheMiddleMovesTheCursorPastBoth", QString::fromUtf8("Bæo"), 2, "Baeo", 3},
        EditCase{"DecomposedPasteIsComposed", QString::fromUtf8("Zdene\u030Ck"), 7,
                 QString::fromUtf8("Zdeněk"), 6},
        EditCase{"TheTwentiethLetterSpeltWithTwoKeepsTheFirst", k19 + QString::fromUtf8("æ"), 20, k19 + u'a',
                 20},
        EditCase{"ATwentyFirstLetterTypedIsRefused", k20 + u'u', 21, k20, 20},
        EditCase{"ATwentyFirstLetterTypedInTheMiddleIsRefused", k20.left(5) + u'X' + k20.mid(5), 6, k20, 5},
        EditCase{"APasteIsCutToWhatFitsAndTheTextAfterItStays", k19.left(10) + "XYZ" + k19.mid(10), 13,
                 k19.left(10) + u'X' + k19.mid(10), 11},
        // Twenty letters pasted with eight of their marks apart: 28 characters, 20 letters.
        EditCase{"TwentyDecomposedLettersFit",
                 QString::fromUtf8("S\u030Ca\u0301rka R\u030Ceha\u0301kova\u0301 C\u030Ci\u0301z\u030Cek"),
                 28, QString::fromUtf8("Šárka Řeháková Čížek"), 20},
        EditCase{"LineBreaksStillBecomeBlanks", "a\r\nb", 4, "a b", 3}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace highscores
