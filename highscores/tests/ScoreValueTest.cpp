// The lenient value of a score text and the comparison that places a final score.
#include "highscores/ScoreValue.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace highscores {
namespace {

// Checks how a score text becomes a number and how a final score is measured against it.
// scoreValue skips blanks, tabs and line feeds, takes the number at the start and gives 0 when
// there is none; a number beyond a double sets tooLarge. The reach cases pass that result straight
// to reaches, so they depend on the same reading.
struct ValueCase {
    QString text;
    double value;
    bool tooLarge = false;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << '"' << c.text.toStdString() << '"';
}

class ScoreValueReadsLeniently : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ScoreValueReadsLeniently, TakesTheNumberAtTheStart) {
    const ScoreValue got = scoreValue(GetParam().text);
    EXPECT_EQ(got.tooLarge, GetParam().tooLarge);
    // With tooLarge set, the value is not compared, so the 0 in those cases is only a filler.
    if (!GetParam().tooLarge)
        EXPECT_DOUBLE_EQ(got.value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Plain, ScoreValueReadsLeniently,
                         ::testing::Values(ValueCase{" 0", 0}, ValueCase{"", 0}, ValueCase{" 125", 125},
                                           ValueCase{"125", 125}, ValueCase{"-5", -5}, ValueCase{"+7", 7},
                                           ValueCase{"3.5", 3.5}, ValueCase{".5", 0.5}, ValueCase{"5.", 5},
                                           ValueCase{"007", 7}));

// Skipping also works inside a number and its prefix: "& H 1 F" reads as &H1F, 16 + 15 = 31.
INSTANTIATE_TEST_SUITE_P(BlanksTabsLineFeedsSkippedAnywhere, ScoreValueReadsLeniently,
                         ::testing::Values(ValueCase{" 1 2 3", 123}, ValueCase{"\t-\t5", -5},
                                           ValueCase{"1\n0", 10}, ValueCase{"3 . 1 4", 3.14},
                                           ValueCase{"1 E 2", 100}, ValueCase{"& H 1 F", 31},
                                           ValueCase{"\n\n 9", 9}));

// CR is not among the skipped characters: "1\r0" stops at 1, while "1\n0" above is 10. Full-width
// digits and the no-break space stop the reading too.
INSTANTIATE_TEST_SUITE_P(StopsAtFirstMisfit, ScoreValueReadsLeniently,
                         ::testing::Values(ValueCase{"12abc34", 12}, ValueCase{"1,000", 1},
                                           ValueCase{"1\r0", 1}, ValueCase{"1.2.3", 1.2}, ValueCase{"--5", 0},
                                           ValueCase{"5-", 5}, ValueCase{QString::fromUtf8("１２"), 0},
                                           ValueCase{QString::fromUtf8("7\u00a08"), 7}));

// D works like E. An exponent without digits is dropped and the number before it kept, so "12E+"
// is 12. Too small a number becomes 0 and is not reported as too large.
INSTANTIATE_TEST_SUITE_P(Exponent, ScoreValueReadsLeniently,
                         ::testing::Values(ValueCase{"1E3", 1000}, ValueCase{"1e+3", 1000},
                                           ValueCase{"25E-1", 2.5}, ValueCase{"1D2", 100},
                                           ValueCase{"12E", 12}, ValueCase{"12E+", 12}, ValueCase{"12Ex", 12},
                                           ValueCase{"1E-400", 0}));

// Reading stops at a digit outside the base: "&O78" keeps the 7. A sign before the prefix leaves
// no number, so "-&H10" is 0 and not -16.
INSTANTIATE_TEST_SUITE_P(HexAndOctal, ScoreValueReadsLeniently,
                         ::testing::Values(ValueCase{"&H1F", 31}, ValueCase{"&hff", 255},
                                           ValueCase{"&H1F4", 500}, ValueCase{"&O17", 15},
                                           ValueCase{"&o8", 0}, ValueCase{"&O78", 7}, ValueCase{"&H", 0},
                                           ValueCase{"&HG", 0}, ValueCase{"&X1", 0}, ValueCase{"&", 0},
                                           ValueCase{"-&H10", 0}, ValueCase{" &H10", 16}));

INSTANTIATE_TEST_SUITE_P(NoNumberIsZero, ScoreValueReadsLeniently,
                         ::testing::Values(ValueCase{"abc", 0}, ValueCase{".", 0}, ValueCase{"-", 0},
                                           ValueCase{"E5", 0}, ValueCase{"   ", 0}, ValueCase{"\r 5", 0}));

// The flag carries no sign, so -1E400 sets it as well. Hex digits have no cap of their own: 300
// F's come near 2 to the power 1200, past a double's limit of about 1.8E308, which 1.7E308 still
// fits.
INSTANTIATE_TEST_SUITE_P(TooLargeForADouble, ScoreValueReadsLeniently,
                         ::testing::Values(ValueCase{"1E400", 0, true}, ValueCase{"-1E400", 0, true},
                                           ValueCase{QString(400, u'9'), 0, true},
                                           ValueCase{"&H" + QString(300, u'F'), 0, true},
                                           ValueCase{"1.7E308", 1.7e308}));

struct ReachCase {
    std::int64_t score;
    QString entry;
    bool reached;
};

void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.score << " against \"" << c.entry.toStdString() << '"';
}

class ReachesComparesAsNumbers : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ReachesComparesAsNumbers, GreaterOrEqualOrTooLarge) {
    EXPECT_EQ(reaches(GetParam().score, scoreValue(GetParam().entry)), GetParam().reached);
}

// An equal score reaches the entry, and an entry too large for a double is reached by 0, whatever
// its sign. Fractions are not rounded: 0 misses "0.5" and 1 reaches it. The last two cases differ
// by one at values beyond 32 bits, so a narrower score type or a float comparison would break
// them.
INSTANTIATE_TEST_SUITE_P(Entries, ReachesComparesAsNumbers,
                         ::testing::Values(ReachCase{0, " 0", true}, ReachCase{0, "", true},
                                           ReachCase{5, " 5", true}, ReachCase{4, " 5", false},
                                           ReachCase{0, "-1", true}, ReachCase{0, "0.5", false},
                                           ReachCase{1, "0.5", true}, ReachCase{0, "1E400", true},
                                           ReachCase{0, "-1E400", true}, ReachCase{100, "1E2", true},
                                           ReachCase{99, "1E2", false},
                                           ReachCase{1'000'000'000'000, " 999999999999", true},
                                           ReachCase{999'999'999'999, " 1000000000000", false}));

} // namespace
} // namespace highscores
