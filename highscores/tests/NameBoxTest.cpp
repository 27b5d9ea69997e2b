// Typed and pasted names keep to one line.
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

} // namespace
} // namespace highscores
