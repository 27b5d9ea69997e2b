// Checks the display Qt is about to open before the application object is made.
#include "desktop/DisplayCheck.h"

#include "desktop/Platform.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace desktop {
namespace {

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Connects to a Unix socket path: the connected socket, or -1.
int connectTo(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || path.size() + 1 > sizeof(address.sun_path))
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One connection attempt on a thread of its own, so that a server that never answers keeps only
// that thread waiting. Whoever comes last of the two (the attempt or the caller giving up) closes
// the connection if the caller did not take it.
struct X11Attempt {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    xcb_connection_t* connection = nullptr;
};

// The connection to `display`, or nothing when it did not finish its set-up in time. The result
// may carry an error (xcb_connection_has_error).
xcb_connection_t* connectWithin(const std::string& display, std::chrono::milliseconds timeout) {
    auto attempt = std::make_shared<X11Attempt>();
    std::thread([attempt, display] {
        int screen = 0; // asked for, so that xcb checks the display's screen number too
        xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
        const std::lock_guard lock(attempt->mutex);
        if (attempt->abandoned) {
            xcb_disconnect(connection);
            return;
        }
        attempt->connection = connection;
        attempt->done = true;
        attempt->finished.notify_one();
    }).detach();
    std::unique_lock lock(attempt->mutex);
    if (!attempt->finished.wait_for(lock, timeout, [&] { return attempt->done; })) {
        attempt->abandoned = true;
        return nullptr;
    }
    return attempt->connection;
}

std::string reasonOf(int error) {
    switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "that is not a display name (one looks like :0 or host:0)";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the server has no such screen";
    default:
        return "no X server answers there, or it refuses the game";
    }
}

} // namespace

DisplayEnvironment DisplayEnvironment::current(const std::string& platformArgument) {
    return {platformArgument.empty() ? envOrEmpty("QT_QPA_PLATFORM") : platformArgument,
            envOrEmpty("DISPLAY"), envOrEmpty("WAYLAND_DISPLAY"), envOrEmpty("XDG_RUNTIME_DIR")};
}

DisplayCheck::DisplayCheck(const DisplayEnvironment& env, std::chrono::milliseconds answerTimeout) {
    const std::string& platform = env.platform;
    if (platform.empty()) {
        // Qt's own choice: Wayland first when a compositor is named, else (or when it cannot be
        // reached) X.
        if (!env.waylandDisplay.empty() && !waylandProblem(env))
            return;
        problem_ = x11Problem(env.display, answerTimeout);
        return;
    }
    switch (Platform::named(platform).kind()) {
    case Platform::Kind::X11:
        problem_ = x11Problem(env.display, answerTimeout);
        break;
    case Platform::Kind::Wayland:
        problem_ = waylandProblem(env);
        break;
    case Platform::Kind::Other:
        target_ = "the \"" + platform + "\" platform";
        break;
    }
}

std::optional<std::string> DisplayCheck::x11Problem(const std::string& display,
                                                    std::chrono::milliseconds answerTimeout) {
    target_ = "the X display " + display;
    if (display.empty())
        return "no display to open (DISPLAY is not set); start Glim from a desktop session";
    xcb_connection_t* connection = connectWithin(display, answerTimeout);
    if (!connection)
        return "the X display " + display + " does not answer (no reply within " +
               std::to_string(answerTimeout.count()) + " ms)";
    if (const int error = xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return "cannot open the X display " + display + ": " + reasonOf(error);
    }
    x11Probe_ = connection;
    return std::nullopt;
}

std::optional<std::string> DisplayCheck::waylandProblem(const DisplayEnvironment& env) {
    target_ = "the Wayland display " + env.waylandDisplay;
    if (env.waylandDisplay.empty())
        return "no Wayland display to open (WAYLAND_DISPLAY is not set)";
    // As the Wayland client library finds it: an absolute name is the socket's path, any other
    // lies in the runtime folder.
    std::string socket = env.waylandDisplay;
    if (!socket.starts_with('/')) {
        if (env.runtimeDir.empty())
            return "cannot reach the Wayland display " + env.waylandDisplay + ": XDG_RUNTIME_DIR is not set";
        socket = env.runtimeDir + "/" + socket;
    }
    const int fd = connectTo(socket);
    if (fd < 0)
        return "cannot reach the Wayland display " + env.waylandDisplay + ": no compositor listens on " +
               socket;
    if (waylandProbe_ >= 0)
        ::close(waylandProbe_);
    waylandProbe_ = fd;
    return std::nullopt;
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
