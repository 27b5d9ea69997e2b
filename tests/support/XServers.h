// X servers of the tests' own, each on a display number nobody else holds: Xvfb (a fixed screen)
// and Xorg with the dummy video driver (modes XRandR can switch like a monitor's). Stopped, and
// their files removed, when the object goes.
//
//     auto server = test_support::XorgServer::start(test_support::dummyConfig());
//     if (!server.isRunning()) GTEST_SKIP() << server.failure();
//     ... run the program with DISPLAY=server.displayName() ...
#pragma once

#include <memory>
#include <string>

namespace test_support {

class Subprocess;

// Configs kept beside the tests: 1024x768 (at 60 Hz, plus a 70 Hz mode named "1024x768_70"),
// 800x600 and 640x480; one without any 640x480 mode; and a 1920x1080 desktop without 640x480.
std::string dummyConfig();
std::string dummyConfigWithout640x480();
std::string dummyConfig1920x1080Without640x480();

// What both servers answer: the display they took, or why they did not start.
class XServerProcess {
  public:
    XServerProcess(XServerProcess&& other) noexcept;
    XServerProcess& operator=(XServerProcess&&) = delete;
    XServerProcess(const XServerProcess&) = delete;
    ~XServerProcess();

    bool isRunning() const { return process_ != nullptr; }
    std::string displayName() const { return ":" + std::to_string(number_); } // ":57"
    // Why the server is not running, with the end of its log where it keeps one: the message of a
    // skipped test.
    const std::string& failure() const { return failure_; }

  protected:
    XServerProcess();

    std::unique_ptr<Subprocess> process_;
    int number_ = -1;
    std::string logPath_;
    std::string failure_;
};

// Xvfb of width x height x 24; it picks a free display number itself (-displayfd).
class XvfbServer : public XServerProcess {
  public:
    static XvfbServer start(int width = 640, int height = 480);

  private:
    XvfbServer() = default;
};

// Xorg with the dummy driver and this config, a private log file, no TCP, no reset when the last
// client leaves.
class XorgServer : public XServerProcess {
  public:
    static XorgServer start(const std::string& configPath);

  private:
    XorgServer() = default;
};

} // namespace test_support
