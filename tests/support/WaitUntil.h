// Waiting with a deadline: every wait of the tests is bounded and, when it gives up, says what it
// waited for and how long.
#pragma once

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace test_support {

using namespace std::chrono_literals;

// The one bound on waiting for what should come at once (a program's start or end, a window, a
// server, a tool's answer): generous, since the machine may be shared and loaded and the sanitizer
// build is slow. Nothing is expected to take this long, and no test measures it.
inline constexpr std::chrono::milliseconds kGenerousWait = 30s;

// Polls done() every `step` until it holds or `limit` has passed; done() is asked once more at the
// deadline. On failure the message reads "<what> did not happen within <limit> ms".
::testing::AssertionResult waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                                     const std::string& what, std::chrono::milliseconds step = 20ms);

// A bounded sampling window, not a wait: runs step() again and again until `duration` has passed
// (never, for a duration of zero). Nothing ends it early; step() sets its own pace.
void repeatFor(std::chrono::milliseconds duration, const std::function<void()>& step);

} // namespace test_support
