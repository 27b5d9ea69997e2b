// waitUntil: bounded, asked once more at the deadline, and saying what it waited for; repeatFor:
// a window that runs its whole length and no step past it.
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(WaitUntil, ReturnsAsSoonAsTheConditionHolds) {
    int asked = 0;
    EXPECT_TRUE(test_support::waitUntil([&] { return ++asked == 3; }, 10s, "the third ask", 1ms));
    EXPECT_EQ(asked, 3);
}

TEST(WaitUntil, GivesUpAtTheLimitNamingWhatItWaitedFor) {
    const auto started = Clock::now();
    const auto result = test_support::waitUntil([] { return false; }, 50ms, "the impossible", 5ms);
    EXPECT_FALSE(result);
    EXPECT_GE(Clock::now() - started, 50ms);
    EXPECT_STREQ(result.message(), "the impossible did not happen within 50 ms");
}

// A condition that comes true while the last pause runs is not reported as a failure.
TEST(WaitUntil, AsksOnceMoreAtTheDeadline) {
    const auto comesTrue = Clock::now() + 30ms;
    EXPECT_TRUE(
        test_support::waitUntil([&] { return Clock::now() >= comesTrue; }, 30ms, "the moment", 200ms));
}

// The sampling window runs to its end, no step starts once it has passed (a step longer than the
// window is the only one), and a window of no length takes no sample at all.
TEST(RepeatFor, SamplesUntilTheWindowEndsAndNoLonger) {
    int steps = 0;
    const auto started = Clock::now();
    test_support::repeatFor(40ms, [&] {
        ++steps;
        std::this_thread::sleep_for(5ms);
    });
    EXPECT_GE(Clock::now() - started, 40ms);
    EXPECT_GE(steps, 1);

    int longSteps = 0;
    test_support::repeatFor(10ms, [&] {
        ++longSteps;
        std::this_thread::sleep_for(30ms);
    });
    EXPECT_EQ(longSteps, 1) << "a step began after the window had closed";

    int none = 0;
    test_support::repeatFor(0ms, [&] { ++none; });
    EXPECT_EQ(none, 0);
}

} // namespace
