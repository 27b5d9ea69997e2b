// The display check on Wayland: the compositor's socket must take a connection.
#include "desktop/DisplayCheck.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace desktop {
namespace {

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

} // namespace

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

} // namespace desktop
