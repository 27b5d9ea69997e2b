// The polling loop and the sampling window of the tests.
#include "tests/support/WaitUntil.h"

#include <thread>

namespace test_support {

::testing::AssertionResult waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                                     const std::string& what, std::chrono::milliseconds step) {
    using Clock = std::chrono::steady_clock;
    for (const auto deadline = Clock::now() + limit; Clock::now() < deadline;) {
        if (done())
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(step);
    }
    // The last sleep may run past the deadline: with a limit of 50 ms and a step of 20 ms, the
    // loop looks at about 0, 20 and 40 ms, and this look comes at about 60.
    if (done())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " did not happen within " << limit.count() << " ms";
}

void repeatFor(std::chrono::milliseconds duration, const std::function<void()>& step) {
    using Clock = std::chrono::steady_clock;
    // The time is checked only between steps, so a step begun before the end runs to completion.
    for (const auto until = Clock::now() + duration; Clock::now() < until;)
        step();
}

} // namespace test_support
