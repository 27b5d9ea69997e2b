// The display check on Wayland: the compositor's socket must take a connection and the compositor
// must answer on it.
#include "desktop/DisplayCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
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

// Whether the compositor answers a round trip within the limit: Qt's Wayland plugin makes one at
// its start and waits for the answer without a limit. The request is the core protocol's
// wl_display.sync (object 1, opcode 0) with the new callback object 2, 12 bytes in the machine's
// order; any event the compositor sends back (the callback's done, the id's release) answers.
bool answersWithin(int fd, std::chrono::milliseconds limit) {
    const std::uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
    if (::send(fd, sync, sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char event[8];
        return ::recv(fd, event, sizeof event, MSG_PEEK | MSG_DONTWAIT) > 0;
    }
}

} // namespace

std::optional<std::string> DisplayCheck::waylandProblem(const DisplayEnvironment& env,
                                                        std::chrono::milliseconds answerTimeout) {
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
    waylandReached_ = true;
    if (!answersWithin(fd, answerTimeout)) {
        ::close(fd);
        return "the Wayland display " + env.waylandDisplay + " does not answer (no reply within " +
               std::to_string(answerTimeout.count()) + " ms)";
    }
    if (waylandProbe_ >= 0)
        ::close(waylandProbe_);
    waylandProbe_ = fd;
    return std::nullopt;
}

} // namespace desktop
