// The set-up both real-screen suites share: an Xorg server with the dummy driver of the test's
// own, at 1024 x 768 before anything switches, read back with the real xrandr client.
#pragma once

#include "tests/support/WaitUntil.h"
#include "tests/support/XServers.h"
#include "tests/support/XrandrQuery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace display::testing {

class DummyScreenTest : public ::testing::Test {
  protected:
    // `screenStep`: how often waitForScreen reads the screen; the suites that time the way back to
    // the desktop's mode read it more often.
    explicit DummyScreenTest(std::chrono::milliseconds screenStep = std::chrono::milliseconds(20))
        : screenStep_(screenStep) {}

    // The server's configuration; a suite for another screen returns its own.
    virtual std::string config() const { return test_support::dummyConfig(); }

    void SetUp() override {
        server_.emplace(test_support::XorgServer::start(config()));
        if (!server_->isRunning())
            GTEST_SKIP() << server_->failure();
        ASSERT_TRUE(test_support::shows(screen(), 1024, 768))
            << "the server starts at 1024x768: " << test_support::describe(screen());
    }

    std::string displayName() const { return server_->displayName(); }
    std::optional<test_support::XrandrState> screen() const {
        return test_support::queryXrandr(displayName());
    }

    // Polls xrandr until the screen shows width x height or the time is up; the last reading.
    std::optional<test_support::XrandrState> waitForScreen(int width, int height,
                                                           std::chrono::milliseconds within) const {
        return test_support::waitForScreen(displayName(), width, height, within, screenStep_);
    }

    ::testing::AssertionResult waitForNoGuardian(std::chrono::milliseconds within) const {
        return test_support::waitUntil([&] { return test_support::guardiansOf(displayName()).empty(); },
                                       within, "the guardians' end", std::chrono::milliseconds(10));
    }

    std::optional<test_support::XorgServer> server_;

  private:
    std::chrono::milliseconds screenStep_;
};

} // namespace display::testing
