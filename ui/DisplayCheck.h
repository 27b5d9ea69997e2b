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

// Why no window can be opened, or nothing when the platform can start. An explicit
// QT_QPA_PLATFORM other than xcb or wayland (offscreen, vnc, ...) is trusted as it is. For X, a
// local display (":N" or "unix:N") must have a server listening on its socket.
std::optional<std::string> displayProblem(const DisplayEnvironment& env);

} // namespace ui
