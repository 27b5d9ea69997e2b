// A headless weston of the tests' own (pixman renderer, --debug so that weston-screenshooter may
// take pictures) in a runtime folder of its own: one for a whole test program.
#pragma once

#include <string>

namespace test_support {

class Weston {
  public:
    // Its one output, unless GLIM_TEST_WESTON_SIZE asks for another ("1024x768"): a test program
    // registered once for each size of screen.
    static constexpr int kOutputWidth = 1920;
    static constexpr int kOutputHeight = 1080;
    static int outputWidth();
    static int outputHeight();

    // Starts weston and points WAYLAND_DISPLAY, XDG_RUNTIME_DIR and QT_QPA_PLATFORM at it; false
    // (with the reason kept) when it cannot.
    static bool start();
    static void stop();
    static bool isRunning();
    static const std::string& failure();

    // The whole output through weston-screenshooter, as a PNG file in `folder`; "" when that fails.
    static std::string screenshot(const std::string& folder);
};

} // namespace test_support
