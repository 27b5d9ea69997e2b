// The headless weston the Wayland tests run in, one for the whole test program.
#pragma once

#include <QImage>
#include <QSize>
#include <string>

namespace ui::test {

class Weston {
  public:
    // Its one output.
    static constexpr QSize kOutput{1920, 1080};

    // Starts weston in a runtime folder of its own and points WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
    // QT_QPA_PLATFORM at it; false (with the reason kept) when it cannot.
    static bool start();
    static void stop();
    static bool isRunning();
    static const std::string& failure();

    // The whole output through weston-screenshooter; a null image when that fails.
    static QImage screenshot();
};

} // namespace ui::test
