// Whether main() may start the application: the platform Qt would pick must be able to open.
#include "ui/DisplayCheck.h"

#include <cstring>
#include <gtest/gtest.h>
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
    const auto problem = displayProblem(GetParam().env);
    EXPECT_EQ(!problem.has_value(), GetParam().opens);
    if (problem) {
        EXPECT_FALSE(problem->empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, DisplayProblem, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayProblemWithServer, LocalDisplayWithAListeningSocketOpens) {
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
    EXPECT_EQ(displayProblem({"", display, ""}), std::nullopt);
    ::close(fd);
    EXPECT_NE(displayProblem({"", display, ""}), std::nullopt);
}

} // namespace
} // namespace ui::test
