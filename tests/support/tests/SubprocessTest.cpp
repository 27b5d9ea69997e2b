// Subprocess: its output read line by line, and its end, which stays its end however often asked.
#include "tests/support/Subprocess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;
using test_support::Subprocess;

TEST(Subprocess, ReadsTheChildsLinesAndItsEnvironment) {
    Subprocess child{{"/bin/sh", "-c", "echo one; echo \"$GLIM_WORD\""}, {{"GLIM_WORD", "two"}}};
    ASSERT_TRUE(child.isStarted());
    child.closeInput();
    EXPECT_EQ(child.readLine(10s), "one");
    EXPECT_EQ(child.readLine(10s), "two");
    EXPECT_EQ(child.readLine(10s), std::nullopt) << "the end of its output";
}

// Regression: once reaped, a second wait found no child and answered "not ended", so a test that
// polled for the end of a tool saw it running for ever.
TEST(Subprocess, AnEndedChildGivesTheSameStatusAtEveryWait) {
    Subprocess child{{"/bin/sh", "-c", "exit 3"}};
    ASSERT_TRUE(child.isStarted());
    child.closeInput();
    const auto first = child.wait(10s);
    ASSERT_TRUE(first);
    EXPECT_TRUE(WIFEXITED(*first) && WEXITSTATUS(*first) == 3);
    EXPECT_EQ(child.wait(0ms), first);
}

TEST(Subprocess, AProgramThatCannotRunIsNotStarted) {
    Subprocess child{{"/nonexistent/glim-no-such-program"}};
    EXPECT_FALSE(child.isStarted());
    EXPECT_EQ(child.wait(0ms), std::nullopt);
}

} // namespace
