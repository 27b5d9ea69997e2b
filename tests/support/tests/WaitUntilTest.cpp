// waitUntil: bounded, asked once more at the deadline, and saying what it waited for.
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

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

} // namespace
