// A real X server for tests: Xorg with the dummy video driver on a free display number, a private
// log file, no TCP, no reset when the last client leaves. XRandR can switch its modes like a
// monitor's. Stopped (and its log removed) when the object goes.
//
// Use from any test that needs a screen whose mode can change:
//     auto server = display::testing::XorgServer::start(display::testing::dummyConfig());
//     if (!server.isRunning()) GTEST_SKIP() << server.failure();
//     ... run the program with DISPLAY=server.displayName() ...
#pragma once

#include <string>
#include <sys/types.h>

namespace display::testing {

// Configs kept beside the tests: 1024x768 (at 60 Hz, plus a 70 Hz mode named "1024x768_70"),
// 800x600 and 640x480; one without any 640x480 mode; and a 1920x1080 desktop without 640x480.
std::string dummyConfig();
std::string dummyConfigWithout640x480();
std::string dummyConfig1920x1080Without640x480();

class XorgServer {
  public:
    static XorgServer start(const std::string& configPath);

    XorgServer(XorgServer&& other) noexcept;
    XorgServer& operator=(XorgServer&&) = delete;
    XorgServer(const XorgServer&) = delete;
    ~XorgServer();

    bool isRunning() const { return pid_ > 0; }
    std::string displayName() const { return ":" + std::to_string(number_); } // ":57"
    // Why the server is not running, with the end of its log: the message of a skipped test.
    const std::string& failure() const { return failure_; }

  private:
    XorgServer() = default;
    void stop();

    pid_t pid_ = -1;
    int number_ = -1;
    std::string logPath_;
    std::string failure_;
};

} // namespace display::testing
