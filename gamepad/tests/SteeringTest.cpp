// The steering's steps and repeats on times of the test's own: the step at a press, the repeats at
// the keyboard's pace, and nothing once let go.
#include "gamepad/Steering.h"

#include <gtest/gtest.h>

namespace gamepad {
namespace {

using namespace std::chrono_literals;
using Time = Steering::Time;

constexpr RepeatPace kPace{400ms, 40ms};
const Time t0 = Time{} + 1h;

TEST(Steering, PressStepsAtOnceThenRepeatsAtThePaceUntilLetGo) {
    Steering s(kPace);
    EXPECT_EQ(s.set(1, SteeringSource::DpadLeft, true, t0), PadButton::Left);
    EXPECT_EQ(s.repeat(t0), std::nullopt) << "the press is its own step";
    EXPECT_EQ(s.repeat(t0 + 399ms), std::nullopt) << "no repeat before the delay";
    EXPECT_EQ(s.nextRepeat(), t0 + 400ms);
    EXPECT_EQ(s.repeat(t0 + 400ms), PadButton::Left);
    EXPECT_EQ(s.repeat(t0 + 439ms), std::nullopt);
    EXPECT_EQ(s.repeat(t0 + 440ms), PadButton::Left);
    EXPECT_EQ(s.repeat(t0 + 480ms), PadButton::Left);
    EXPECT_EQ(s.set(1, SteeringSource::DpadLeft, false, t0 + 500ms), std::nullopt);
    EXPECT_EQ(s.repeat(t0 + 1h), std::nullopt);
    EXPECT_EQ(s.nextRepeat(), std::nullopt);
    // Held again: a fresh step and a fresh delay.
    EXPECT_EQ(s.set(1, SteeringSource::DpadLeft, true, t0 + 2h), PadButton::Left);
    EXPECT_EQ(s.repeat(t0 + 2h + 399ms), std::nullopt);
}

TEST(Steering, ALateLookGivesOneStepNotTheMissedOnes) {
    Steering s(kPace);
    (void)s.set(1, SteeringSource::StickRight, true, t0);
    EXPECT_EQ(s.repeat(t0 + 400ms + 10 * 40ms), PadButton::Right);
    EXPECT_EQ(s.repeat(t0 + 400ms + 10 * 40ms), std::nullopt);
    EXPECT_EQ(s.repeat(t0 + 400ms + 11 * 40ms), PadButton::Right);
}

// The D-pad and the stick, or two pads, holding one direction make one step, and the direction
// stays held until the last of them lets go.
TEST(Steering, TwoSourcesOfOneDirectionStepOnceAndHoldUntilBothLetGo) {
    Steering s(kPace);
    EXPECT_EQ(s.set(1, SteeringSource::DpadRight, true, t0), PadButton::Right);
    EXPECT_EQ(s.set(1, SteeringSource::StickRight, true, t0 + 10ms), std::nullopt);
    EXPECT_EQ(s.set(2, SteeringSource::DpadRight, true, t0 + 20ms), std::nullopt);
    (void)s.set(1, SteeringSource::DpadRight, false, t0 + 30ms);
    (void)s.set(2, SteeringSource::DpadRight, false, t0 + 30ms);
    EXPECT_EQ(s.repeat(t0 + 400ms), PadButton::Right) << "the stick still holds it";
    (void)s.set(1, SteeringSource::StickRight, false, t0 + 410ms);
    EXPECT_EQ(s.repeat(t0 + 1h), std::nullopt);
}

// As with the arrow keys, the direction pressed last repeats; letting it go stops the repeats
// even while the other is still held.
TEST(Steering, TheOtherDirectionTakesOverTheRepeats) {
    Steering s(kPace);
    (void)s.set(1, SteeringSource::DpadLeft, true, t0);
    EXPECT_EQ(s.set(1, SteeringSource::DpadRight, true, t0 + 200ms), PadButton::Right);
    EXPECT_EQ(s.repeat(t0 + 400ms), std::nullopt) << "the new direction has its own delay";
    EXPECT_EQ(s.repeat(t0 + 600ms), PadButton::Right);
    (void)s.set(1, SteeringSource::DpadRight, false, t0 + 610ms);
    EXPECT_EQ(s.repeat(t0 + 1h), std::nullopt);
    // Left is still held: letting go of it now gives no step, and pressing it again does.
    EXPECT_EQ(s.set(1, SteeringSource::DpadLeft, false, t0 + 2h), std::nullopt);
    EXPECT_EQ(s.set(1, SteeringSource::DpadLeft, true, t0 + 3h), PadButton::Left);
}

TEST(Steering, APadPulledOutLetsGoOfItsDirectionsOnly) {
    Steering s(kPace);
    (void)s.set(1, SteeringSource::DpadLeft, true, t0);
    s.letGo(1);
    EXPECT_EQ(s.repeat(t0 + 1h), std::nullopt);
    (void)s.set(1, SteeringSource::StickRight, true, t0 + 2h);
    (void)s.set(2, SteeringSource::DpadRight, true, t0 + 2h);
    s.letGo(1);
    EXPECT_EQ(s.repeat(t0 + 3h), PadButton::Right) << "the other pad still holds it";
    // The pulled-out pad's source no longer counts: the other pad letting go ends the repeats.
    (void)s.set(2, SteeringSource::DpadRight, false, t0 + 3h);
    EXPECT_EQ(s.repeat(t0 + 4h), std::nullopt);
}

struct StickCase {
    int value;
    PadButton towards;
    bool heldBefore;
    bool holds;
};

class Stick : public ::testing::TestWithParam<StickCase> {};

TEST_P(Stick, HoldsPastHalfItsTravelAndLetsGoBelowAQuarter) {
    const StickCase& c = GetParam();
    EXPECT_EQ(stickHolds(c.value, c.towards, c.heldBefore), c.holds);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Stick,
    ::testing::Values(
        StickCase{0, PadButton::Right, false, false}, StickCase{16383, PadButton::Right, false, false},
        StickCase{16384, PadButton::Right, false, true}, StickCase{32767, PadButton::Right, false, true},
        StickCase{32767, PadButton::Left, false, false}, StickCase{-16384, PadButton::Left, false, true},
        StickCase{-32768, PadButton::Left, false, true}, StickCase{-16384, PadButton::Right, true, false},
        StickCase{12000, PadButton::Right, false, false}, StickCase{12000, PadButton::Right, true, true},
        StickCase{8191, PadButton::Right, true, false}, StickCase{-8192, PadButton::Left, true, true},
        StickCase{-8191, PadButton::Left, true, false}));

// A stick moved from one place to the next: each direction keeps to its own thresholds and its own
// past, whatever the other direction held.
struct StickMove {
    const char* label;
    StickHeld before;
    int value;
    StickHeld after;
};

void PrintTo(const StickMove& m, std::ostream* os) {
    *os << m.label;
}

class StickMoves : public ::testing::TestWithParam<StickMove> {};

TEST_P(StickMoves, EachDirectionLetsGoAtItsOwnThreshold) {
    const StickMove& m = GetParam();
    const StickHeld after = stickAt(m.value, m.before);
    EXPECT_EQ(after.left, m.after.left);
    EXPECT_EQ(after.right, m.after.right);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, StickMoves,
    ::testing::Values(StickMove{"RightPushedPastHalf", {false, false}, 20000, {false, true}},
                      StickMove{"RightHeldBackToAThird", {false, true}, 12000, {false, true}},
                      StickMove{"RightBackBelowAQuarter", {false, true}, 8000, {false, false}},
                      StickMove{"RightNotYetHeldAtAThird", {false, false}, 12000, {false, false}},
                      StickMove{"LeftPushedPastHalf", {false, false}, -20000, {true, false}},
                      StickMove{"LeftHeldBackToAThird", {true, false}, -12000, {true, false}},
                      StickMove{"LeftBackBelowAQuarter", {true, false}, -8000, {false, false}},
                      StickMove{"LeftNotYetHeldAtAThird", {false, false}, -12000, {false, false}},
                      StickMove{"RightToLeftAtOnce", {false, true}, -20000, {true, false}},
                      StickMove{"LeftToRightAtOnce", {true, false}, 20000, {false, true}}),
    [](const ::testing::TestParamInfo<StickMove>& info) { return std::string(info.param.label); });

} // namespace
} // namespace gamepad
