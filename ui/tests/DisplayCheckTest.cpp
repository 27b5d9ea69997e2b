// Whether main() may start the application: the platform Qt would pick must be able to open.
#include "ui/DisplayCheck.h"

#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ui::test {
namespace {

struct EnvCase {
    const char* name;
    DisplayEnvironment env;
    bool opens;
};

void PrintTo(const EnvCase& c, std::ostream* os) {
    *os << c.name;
}

// :9871 has no server here; the test below listens on one of its own to show the other side.
const EnvCase kCases[] = {
    {"NothingSet", {"", "", ""}, false},
    {"OffscreenNeedsNoDisplay", {"offscreen", "", ""}, true},
    {"XcbWithoutDisplay", {"xcb", "", ""}, false},
    {"LocalDisplayWithoutServer", {"", ":9871", ""}, false},
    {"UnixDisplayWithoutServer", {"", "unix:9871.0", ""}, false},
    {"RemoteDisplayIsLeftToQt", {"", "somehost:0", ""}, true},
    {"WaylandNamed", {"", "", "wayland-0"}, true},
    {"WaylandAskedWithoutCompositor", {"wayland", ":9871", ""}, false},
};

class DisplayProblem : public ::testing::TestWithParam<EnvCase> {};

TEST_P(DisplayProblem, EnvironmentOpensOrGivesAReason) {
    const DisplayCheck check(GetParam().env);
    const auto& problem = check.problem();
    EXPECT_EQ(!problem.has_value(), GetParam().opens);
    if (problem) {
        EXPECT_FALSE(problem->empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, DisplayProblem, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether the server's end of a connection still has its client: no end of file yet.
bool clientStillConnected(int serverEnd) {
    pollfd p{serverEnd, POLLIN, 0};
    if (::poll(&p, 1, 0) == 0)
        return true;
    char byte = 0;
    return ::recv(serverEnd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// A stand-in X server: it opens, and the check stays connected to it until released, so a server
// whose only client is the game never sees its last client leave before the application connects.
TEST(DisplayProblemWithServer, LocalDisplayWithAListeningSocketOpensAndStaysConnectedUntilReleased) {
    // An abstract socket named like an X server's, so no file is left behind.
    const std::string number = std::to_string(9000 + getpid() % 900);
    const std::string name = "/tmp/.X11-unix/X" + number;
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    const std::string display = ":" + number;
    {
        DisplayCheck check({"", display, ""});
        EXPECT_EQ(check.problem(), std::nullopt);
        const int serverEnd = ::accept(fd, nullptr, nullptr);
        ASSERT_GE(serverEnd, 0);
        EXPECT_TRUE(clientStillConnected(serverEnd)) << "the check left before the application came";
        check.release();
        EXPECT_FALSE(clientStillConnected(serverEnd)) << "release() keeps the connection";
        ::close(serverEnd);
    }
    ::close(fd);
    EXPECT_NE(DisplayCheck({"", display, ""}).problem(), std::nullopt);
}

} // namespace
} // namespace ui::test
