// openbox on a test's X server, as a player's desktop has a window manager: it places, stacks,
// frames and focuses the windows. Stopped when the object goes.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace test_support {

class Subprocess;

class WindowManager {
  public:
    // Starts openbox (no session manager, the stock configuration) and returns once it manages
    // the screen, or once `within` has passed. Where xdotool is installed, one Shift press goes to
    // the server first, so that openbox's key bindings hold from the first key a test sends.
    explicit WindowManager(const std::string& displayName, std::chrono::milliseconds within);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    static bool isInstalled();
    // Whether it took the screen; failure() says why not.
    bool isRunning() const { return running_; }
    const std::string& failure() const { return failure_; }

  private:
    std::unique_ptr<Subprocess> process_;
    bool running_ = false;
    std::string failure_;
};

} // namespace test_support
