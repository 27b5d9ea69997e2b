// Choosing the mode to switch to, its refresh rate, and the screen sizes on the way.
#include "display/ModePlanning.h"

#include <gtest/gtest.h>

#include <vector>

namespace display {
namespace {

// The timings begin with id, width, height, dot clock, total frame width and total frame height.
// Two optional flags may follow; the rows show the first halving the rate and the second doubling
// it.
struct RateCase {
    ModeTimings timings;
    double hertz;
    // The rate rounded to the nearest whole number, so 59.94 counts as 60 and 29.97 as 30.
    std::int32_t whole;
};

// GoogleTest finds this overload by argument type and prints the id in place of the struct's raw
// bytes.
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << "mode " << c.timings.id;
}

class RefreshRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(RefreshRate, IsDotClockOverFrameSizeAsXrandrShowsIt) {
    // The expected rates are written to two decimals, so the tolerance is half of the last one:
    // 65000000 / (1344 * 806) is about 60.004 and passes as 60.00.
    EXPECT_NEAR(refreshRate(GetParam().timings), GetParam().hertz, 0.005);
    EXPECT_EQ(wholeHertz(refreshRate(GetParam().timings)), GetParam().whole);
}

// Modes 3 and 4 share clock and totals, so only the flag turns 59.94 into 29.97. Mode 5 gives
// 74250000 / (2200 * 1125) = 30, doubled to 60. Mode 6 has a zero total width and must yield 0
// rather than a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Timings, RefreshRate,
    ::testing::Values(RateCase{{1, 1024, 768, 65000000, 1344, 806}, 60.00, 60},
                      RateCase{{2, 1024, 768, 75000000, 1328, 806}, 70.07, 70},
                      RateCase{{3, 640, 480, 25175000, 800, 525}, 59.94, 60},
                      RateCase{{4, 640, 480, 25175000, 800, 525, true, false}, 29.97, 30},
                      RateCase{{5, 1920, 1080, 74250000, 2200, 1125, false, true}, 60.00, 60},
                      RateCase{{6, 640, 480, 25175000, 0, 525}, 0.0, 0}));

// The order matters: ids 11 and 14 come before others of their size, so they are the expected
// fallbacks when neither id nor rate decides. Adding or moving a row can change the expected ids
// below.
const std::vector<ModeTimings> kOffered{
    {11, 1024, 768, 65000000, 1344, 806}, // 60 Hz, preferred
    {12, 1024, 768, 75000000, 1328, 806}, // 70 Hz
    {13, 800, 600, 40000000, 1056, 628},  // 60 Hz
    {14, 640, 480, 31500000, 840, 500},   // 75 Hz
    {15, 640, 480, 25175000, 800, 525},   // 60 Hz
};

struct PickCase {
    const char* name;
    // Width, height, then an optional mode id and an optional whole refresh rate; empty braces
    // leave either one open.
    ModeWish wish;
    // True when the output is turned by a quarter, so the wished width is compared with a mode's
    // height and the other way round.
    bool sideways;
    std::optional<std::uint64_t> chosen;
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class PickMode : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickMode, TakesTheExactModeElseTheRateElseTheFirstOfTheSize) {
    const auto picked = pickMode(kOffered, GetParam().wish, GetParam().sideways);
    // Stops here on a mismatch, so a picked mode below implies that the expected id is set as
    // well.
    ASSERT_EQ(picked.has_value(), GetParam().chosen.has_value()) << GetParam().name;
    if (picked) {
        EXPECT_EQ(picked->id, *GetParam().chosen) << GetParam().name;
    }
}

// The id wins only if its size fits too: 13 is 800x600, so a 1024x768 wish for it ends at 11. Id
// 99 is not offered, so the rate 70 decides and finds 12, whose 70.07 rounds to 70.
INSTANTIATE_TEST_SUITE_P(
    Wishes, PickMode,
    ::testing::Values(
        PickCase{"first 640x480 in the output's order", {640, 480, {}, {}}, false, 14},
        PickCase{"640x480 at the wished rate", {640, 480, {}, 60}, false, 15},
        PickCase{"a rate not offered falls back to the first", {640, 480, {}, 85}, false, 14},
        PickCase{"the recorded mode itself, not its 60 Hz twin", {1024, 768, 12, {}}, false, 12},
        PickCase{"a recorded mode gone: same size and rate", {1024, 768, 99, 70}, false, 12},
        PickCase{"a recorded id of another size is not taken", {1024, 768, 13, {}}, false, 11},
        PickCase{"a size not offered", {1280, 1024, {}, {}}, false, std::nullopt},
        PickCase{"a turned output shows 640x480 modes as 480x640", {480, 640, {}, {}}, true, 14},
        PickCase{"a turned output has no 640 wide mode", {640, 480, {}, {}}, true, std::nullopt}));

// A plain test may share the fixture's name because the parameterized cases run under the prefixed
// suite Wishes/PickMode.
TEST(PickMode, AnOutputWithoutModesOffersNothing) {
    EXPECT_FALSE(pickMode({}, ModeWish{640, 480, {}, {}}, false).has_value());
}

struct PlanCase {
    const char* name;
    Size current;
    // A size the screen should at least regain; zero by zero asks for nothing beyond what the
    // crtcs need.
    Size wanted;
    // Where the switched crtc will lie after the change, as x, y, width and height.
    Rect changed;
    // Crtcs that stay as they are and must still fit in the screen.
    std::vector<Rect> others;
    std::optional<ScreenPlan> plan;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanScreen : public ::testing::TestWithParam<PlanCase> {};

// The screen is set to the first size before the crtc changes and to the second afterwards, so the
// first must hold both the old and the new layout.
TEST_P(PlanScreen, KeepsEveryCrtcInsideTheScreenAtEveryStep) {
    const PlanCase& c = GetParam();
    // The last two arguments are the smallest and largest screen the plan may use.
    const auto plan = planScreen(c.current, c.wanted, c.changed, c.others, {64, 64}, {8192, 8192});
    ASSERT_EQ(plan.has_value(), c.plan.has_value()) << c.name;
    if (!plan)
        return;
    EXPECT_EQ(plan->before, c.plan->before) << c.name;
    EXPECT_EQ(plan->after, c.plan->after) << c.name;
}

// The final size covers the wish, the right and bottom edges of the crtcs and the minimum; the
// first size is the larger of that and the current one, per axis. Going from 1024x768 to a
// 640x1024 crtc gives 1024x1024, then 640x1024. In the last row the right edge is 8000 + 640 =
// 8640, beyond 8192, so there is no plan.
INSTANTIATE_TEST_SUITE_P(Switches, PlanScreen,
                         ::testing::Values(PlanCase{"to the game: the crtc first, then the smaller screen",
                                                    {1024, 768},
                                                    {0, 0},
                                                    {0, 0, 640, 480},
                                                    {},
                                                    ScreenPlan{{1024, 768}, {640, 480}}},
                                           PlanCase{"back: the larger screen first, then the crtc",
                                                    {640, 480},
                                                    {1024, 768},
                                                    {0, 0, 1024, 768},
                                                    {},
                                                    ScreenPlan{{1024, 768}, {1024, 768}}},
                                           PlanCase{"a second monitor on the right stays inside",
                                                    {2048, 768},
                                                    {0, 0},
                                                    {0, 0, 640, 480},
                                                    {{1024, 0, 1024, 768}},
                                                    ScreenPlan{{2048, 768}, {2048, 768}}},
                                           PlanCase{"a recorded screen larger than its crtc comes back",
                                                    {640, 480},
                                                    {1280, 1024},
                                                    {0, 0, 1024, 768},
                                                    {},
                                                    ScreenPlan{{1280, 1024}, {1280, 1024}}},
                                           PlanCase{"taller yet narrower: grow first, shrink after",
                                                    {1024, 768},
                                                    {0, 0},
                                                    {0, 0, 640, 1024},
                                                    {},
                                                    ScreenPlan{{1024, 1024}, {640, 1024}}},
                                           PlanCase{"never below the smallest screen",
                                                    {1024, 768},
                                                    {0, 0},
                                                    {0, 0, 32, 32},
                                                    {},
                                                    ScreenPlan{{1024, 768}, {64, 64}}},
                                           PlanCase{"beyond the largest screen: no plan",
                                                    {1024, 768},
                                                    {0, 0},
                                                    {8000, 0, 640, 480},
                                                    {},
                                                    std::nullopt}));

} // namespace
} // namespace display
