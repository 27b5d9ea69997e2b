// Checks $DISPLAY and friends before the application object is made.
#include "ui/DisplayCheck.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ui {
namespace {

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Connects to a Unix socket path (an abstract name starts with '@'): the connected socket, or -1.
int connectTo(const std::string& path) {
    sockaddr_un address{};
    if (path.size() + 1 > sizeof(address.sun_path))
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    if (path.front() == '@')
        address.sun_path[0] = '\0';
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The display number of a local X display name (":0", ":1.0", "unix:2"), or "" for a remote one.
std::string localDisplayNumber(std::string_view name) {
    std::string_view rest;
    if (name.starts_with(':'))
        rest = name.substr(1);
    else if (name.starts_with("unix:"))
        rest = name.substr(5);
    else
        return "";
    std::string number;
    for (char c : rest) {
        if (c < '0' || c > '9')
            break;
        number += c;
    }
    return number;
}

// Sets `probe` to the connection that found the server.
std::optional<std::string> x11Problem(const std::string& display, int& probe) {
    if (display.empty())
        return "no display to open (DISPLAY is not set); start Glim from a desktop session";
    const std::string number = localDisplayNumber(display);
    if (number.empty())
        return std::nullopt; // a remote display: let Qt try it
    const std::string socket = "/tmp/.X11-unix/X" + number;
    probe = connectTo(socket);
    if (probe < 0)
        probe = connectTo("@" + socket);
    if (probe >= 0)
        return std::nullopt;
    return "cannot reach the X display " + display + " (no server answers on " + socket + ")";
}

std::optional<std::string> displayProblem(const DisplayEnvironment& env, int& probe) {
    const std::string& platform = env.platform;
    if (platform.empty()) {
        // Qt's own choice: Wayland when a compositor is named, else X.
        if (!env.waylandDisplay.empty())
            return std::nullopt;
        return x11Problem(env.display, probe);
    }
    if (platform.starts_with("xcb"))
        return x11Problem(env.display, probe);
    if (platform.starts_with("wayland") && env.waylandDisplay.empty())
        return "no Wayland display to open (WAYLAND_DISPLAY is not set)";
    return std::nullopt;
}

} // namespace

DisplayEnvironment DisplayEnvironment::current() {
    return {envOrEmpty("QT_QPA_PLATFORM"), envOrEmpty("DISPLAY"), envOrEmpty("WAYLAND_DISPLAY")};
}

DisplayCheck::DisplayCheck(const DisplayEnvironment& env) {
    problem_ = displayProblem(env, probe_);
}

DisplayCheck::~DisplayCheck() {
    release();
}

void DisplayCheck::release() {
    if (probe_ >= 0)
        ::close(probe_);
    probe_ = -1;
}

} // namespace ui
