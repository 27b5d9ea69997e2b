// Whether the windowing platform Qt is about to pick can open at all. Qt aborts with a core dump
// when it cannot, and waits for good on a server that accepts and never answers, so main() asks
// first and leaves with one clear line instead.
#pragma once

#include <chrono>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace desktop {

// How long the X server may take to answer the connection's set-up before the game gives up on it.
inline constexpr std::chrono::milliseconds kDisplayAnswerTimeout{3000};

// The environment the choice depends on (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY,
// XDG_RUNTIME_DIR), "" when unset.
struct DisplayEnvironment {
    std::string platform;
    std::string display;
    std::string waylandDisplay;
    std::string runtimeDir;
    // Qt's -platform, when given, wins over QT_QPA_PLATFORM as it does in Qt.
    static DisplayEnvironment current(const std::string& platformArgument = {});
};

// Whether a window can be opened. An explicit platform other than xcb or wayland (offscreen,
// vnc, ...) is trusted as it is. For X the check makes the whole connection set-up with the
// server (local or remote) and gives up after `answerTimeout`; for Wayland the compositor's socket
// must take a connection and the compositor answer a round trip within `answerTimeout`. With no
// platform named Qt tries Wayland first when WAYLAND_DISPLAY is set and falls back to X when no
// compositor takes the connection, and so does the check; a compositor that takes it and never
// answers would hold Qt for good, so it is the problem then, whatever X would do.
//
// The connection that finds the server stays open until release(): an X server resets when its
// last client leaves, and one whose only client is the game (a fresh server, a session started
// for the game alone) would otherwise reset between this check and the application's own
// connection, which then fails.
class DisplayCheck {
  public:
    explicit DisplayCheck(const DisplayEnvironment& env,
                          std::chrono::milliseconds answerTimeout = kDisplayAnswerTimeout);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // Why no window can be opened (a phrase that names the display), or nothing when the platform
    // can start.
    const std::optional<std::string>& problem() const { return problem_; }

    // What Qt will try to open, for a message about it: "the X display :0", "the Wayland display
    // wayland-0", "the \"vnc\" platform".
    const std::string& target() const { return target_; }

    // Closes the check's connection; call it once the application has connected.
    void release();

  private:
    std::optional<std::string> x11Problem(const std::string& display,
                                          std::chrono::milliseconds answerTimeout);
    std::optional<std::string> waylandProblem(const DisplayEnvironment& env,
                                              std::chrono::milliseconds answerTimeout);

    std::optional<std::string> problem_;
    std::string target_;
    xcb_connection_t* x11Probe_ = nullptr;
    int waylandProbe_ = -1;
    bool waylandReached_ = false; // a compositor took the connection, answering or not
};

} // namespace desktop
