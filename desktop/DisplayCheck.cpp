// Checks the display Qt is about to open before the application object is made: which platform
// Qt will try, and the check's connection until release(). The probes are X11Probe.cpp and
// WaylandProbe.cpp.
#include "desktop/DisplayCheck.h"

#include "desktop/Platform.h"

#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

namespace desktop {
namespace {

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

DisplayEnvironment DisplayEnvironment::current(const std::string& platformArgument) {
    return {platformArgument.empty() ? envOrEmpty("QT_QPA_PLATFORM") : platformArgument,
            envOrEmpty("DISPLAY"), envOrEmpty("WAYLAND_DISPLAY"), envOrEmpty("XDG_RUNTIME_DIR")};
}

DisplayCheck::DisplayCheck(const DisplayEnvironment& env, std::chrono::milliseconds answerTimeout) {
    const std::string& platform = env.platform;
    if (platform.empty()) {
        // Qt's own choice: Wayland first when a compositor is named, else (or when none takes
        // the connection) X.
        if (!env.waylandDisplay.empty()) {
            problem_ = waylandProblem(env, answerTimeout);
            if (!problem_ || waylandReached_)
                return;
        }
        problem_ = x11Problem(env.display, answerTimeout);
        return;
    }
    switch (Platform::named(platform).kind()) {
    case Platform::Kind::X11:
        problem_ = x11Problem(env.display, answerTimeout);
        break;
    case Platform::Kind::Wayland:
        problem_ = waylandProblem(env, answerTimeout);
        break;
    case Platform::Kind::Other:
        target_ = "the \"" + platform + "\" platform";
        break;
    }
}

DisplayCheck::~DisplayCheck() {
    release();
}

void DisplayCheck::release() {
    if (x11Probe_)
        xcb_disconnect(x11Probe_);
    x11Probe_ = nullptr;
    if (waylandProbe_ >= 0)
        ::close(waylandProbe_);
    waylandProbe_ = -1;
}

} // namespace desktop
