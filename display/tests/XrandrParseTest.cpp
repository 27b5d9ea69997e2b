// The tests read the screen through xrandr's text; the reading must pick the right output and the
// starred mode.
#include "tests/support/XrandrQuery.h"

#include <gtest/gtest.h>

namespace display::testing {
using namespace ::test_support;
namespace {

// The primary output is listed second and sits at x 1024, so taking the first output would give
// the wrong name, mode and position. Its "+" without a star marks a mode that is not in use, and
// the star stands on the middle of three rates, so the rate must be chosen by the star and not by
// its place in the line.
TEST(XrandrText, GivesTheScreenAndThePrimaryOutputsStarredMode) {
    const char* text = "Screen 0: minimum 64 x 64, current 2048 x 768, maximum 32767 x 32767\n"
                       "DUMMY0 connected 1024x768+0+0 0mm x 0mm\n"
                       "   1024x768      60.00*+\n"
                       "DUMMY1 connected primary 640x480+1024+0 0mm x 0mm\n"
                       "   1024x768      60.00 +\n"
                       "   1024x768_70   70.07  \n"
                       "   640x480       75.00    72.81*   59.94  \n"
                       "DUMMY2 disconnected\n";
    const auto state = parseXrandr(text);
    ASSERT_TRUE(state.has_value());
    // Taken from "current" on the Screen line, which spans both outputs, and not from either
    // output's own size.
    EXPECT_EQ(state->screenWidth, 2048);
    EXPECT_EQ(state->screenHeight, 768);
    EXPECT_EQ(state->output, "DUMMY1");
    EXPECT_EQ(state->modeWidth, 640);
    EXPECT_EQ(state->modeHeight, 480);
    EXPECT_EQ(state->modeName, "640x480");
    EXPECT_DOUBLE_EQ(state->refresh, 72.81);
    EXPECT_EQ(state->x, 1024);
    // Fatal on a mismatch because the entries are indexed next. DUMMY2 is disconnected and must
    // not be counted.
    ASSERT_EQ(state->lit.size(), 2u);
    EXPECT_EQ(state->lit[0].name, "DUMMY0");
    EXPECT_EQ(state->lit[0].width, 1024);
    EXPECT_FALSE(state->lit[0].primary);
    EXPECT_EQ(state->lit[1].name, "DUMMY1");
    EXPECT_EQ(state->lit[1].x, 1024);
    EXPECT_EQ(state->lit[1].height, 480);
    EXPECT_TRUE(state->lit[1].primary);
}

// DUMMY0 is connected but has no geometry, so it is not lit and is passed over. The name must come
// from the starred line: the geometry says 1024x768 while the mode is called 1024x768_70.
TEST(XrandrText, WithoutAPrimaryTakesTheFirstLitOutput) {
    const char* text = "Screen 0: minimum 64 x 64, current 1024 x 768, maximum 32767 x 32767\n"
                       "DUMMY0 connected (normal left inverted right x axis y axis)\n"
                       "   800x600       60.32  \n"
                       "DUMMY1 connected 1024x768+0+0 0mm x 0mm\n"
                       "   1024x768_70   70.07*\n";
    const auto state = parseXrandr(text);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->output, "DUMMY1");
    EXPECT_EQ(state->modeName, "1024x768_70");
    EXPECT_DOUBLE_EQ(state->refresh, 70.07);
}

// The output has a geometry here, but its one mode carries "+" without a star, and that is not
// enough for a result.
TEST(XrandrText, WithNoModeShownGivesNothing) {
    EXPECT_FALSE(parseXrandr("Screen 0: minimum 64 x 64, current 1024 x 768, maximum 32767 x 32767\n"
                             "DUMMY0 connected 1024x768+0+0 0mm x 0mm\n"
                             "   1024x768      60.00 +\n")
                     .has_value());
    EXPECT_FALSE(parseXrandr("").has_value());
}

} // namespace
} // namespace display::testing
