// Whether the windowing platform Qt is about to pick can open at all. Qt aborts with a core dump
// when it cannot, so main() asks first and leaves with one clear line instead.
#pragma once

#include <optional>
#include <string>

namespace ui {

// The environment the choice depends on (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY), "" when unset.
struct DisplayEnvironment {
    std::string platform;
    std::string display;
    std::string waylandDisplay;
    static DisplayEnvironment current();
};

// Whether a window can be opened. An explicit QT_QPA_PLATFORM other than xcb or wayland
// (offscreen, vnc, ...) is trusted as it is. For X, a local display (":N" or "unix:N") must have a
// server listening on its socket.
//
// The connection that finds the server listening stays open until release(): an X server resets
// when its last client leaves, and one whose only client is the game (a fresh server, a session
// started for the game alone) would otherwise reset between this check and the application's own
// connection, which then fails.
class DisplayCheck {
  public:
    explicit DisplayCheck(const DisplayEnvironment& env);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // Why no window can be opened, or nothing when the platform can start.
    const std::optional<std::string>& problem() const { return problem_; }

    // Closes the check's connection; call it once the application has connected.
    void release();

  private:
    std::optional<std::string> problem_;
    int probe_ = -1;
};

} // namespace ui
