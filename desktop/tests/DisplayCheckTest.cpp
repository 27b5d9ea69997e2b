// Whether main() may start the application: the platform Qt would pick must be able to open.
#include "desktop/DisplayCheck.h"

#include <arpa/inet.h>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace desktop::test {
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
    {"NotADisplayName", {"", "garbage", ""}, false},
    {"UnknownRemoteHost", {"", "nosuchhost.invalid:0", ""}, false},
    {"RemoteDisplayWithoutServer", {"", "127.0.0.1:9871", ""}, false},
    {"WaylandNamedWithoutCompositorNorX", {"", "", "wayland-9871", "/tmp"}, false},
    {"WaylandAskedWithoutCompositor", {"wayland", ":9871", ""}, false},
    {"WaylandAskedWithoutRuntimeFolder", {"wayland", "", "wayland-0", ""}, false},
    {"UnknownPlatformIsLeftToQt", {"nosuch", "", ""}, true},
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

// Reads exactly `size` bytes within a few seconds; false at end of file or when they do not come.
bool readExactly(int fd, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1)
            return false;
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// A stand-in X server on a display number of its own: an abstract socket named like a local
// server's (no file left behind) or a TCP port on 127.0.0.1. It takes one connection and, when it
// answers, gives the smallest set-up reply Xlib and xcb take: success, protocol 11.0, one screen.
class StandInServer {
  public:
    enum class Kind { Local, Tcp };

    StandInServer(Kind kind, bool answers) : answers_(answers) {
        for (int number = 9000 + getpid() % 500; number < 9600 && listenFd_ < 0; ++number) {
            if (kind == Kind::Local) {
                listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::memcpy(address.sun_path + 1, name.data(), name.size());
                const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
                if (std::filesystem::exists(name) ||
                    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0)
                    closeListener();
                else
                    display_ = ":" + std::to_string(number);
            } else {
                listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
                    closeListener();
                else
                    display_ = "127.0.0.1:" + std::to_string(number);
            }
        }
        if (listenFd_ >= 0)
            ::listen(listenFd_, 4);
    }
    ~StandInServer() {
        if (serving_.joinable())
            serving_.join();
        if (clientFd_ >= 0)
            ::close(clientFd_);
        closeListener();
    }

    const std::string& display() const { return display_; }

    // Takes the next connection on a thread of its own (the check waits for the reply meanwhile).
    void serveOne() {
        serving_ = std::thread([this] {
            clientFd_ = ::accept(listenFd_, nullptr, nullptr);
            if (clientFd_ < 0 || !answers_)
                return;
            // The request: byte order, protocol version and the lengths of the authorisation.
            char request[12];
            if (!readExactly(clientFd_, request, sizeof request))
                return;
            std::uint16_t nameLength = 0, dataLength = 0;
            std::memcpy(&nameLength, request + 6, 2);
            std::memcpy(&dataLength, request + 8, 2);
            std::string authorisation(((nameLength + 3u) & ~3u) + ((dataLength + 3u) & ~3u), '\0');
            if (!readExactly(clientFd_, authorisation.data(), authorisation.size()))
                return;
            // 8 bytes of header, 32 of the set-up's fixed part, 40 of the one screen, nothing else.
            unsigned char reply[8 + 32 + 40] = {};
            reply[0] = 1;  // success
            reply[2] = 11; // protocol 11.0
            reply[6] = (32 + 40) / 4;
            reply[8 + 18] = 0xff; // maximum request length
            reply[8 + 19] = 0xff;
            reply[8 + 20] = 1; // one screen
            ::write(clientFd_, reply, sizeof reply);
        });
    }

    // The server's end of the connection taken (after serveOne() has been answered or not).
    int clientEnd() {
        if (serving_.joinable())
            serving_.join();
        return clientFd_;
    }

  private:
    void closeListener() {
        if (listenFd_ >= 0)
            ::close(listenFd_);
        listenFd_ = -1;
    }

    bool answers_;
    int listenFd_ = -1;
    int clientFd_ = -1;
    std::string display_;
    std::thread serving_;
};

// A server that answers opens, local or remote, and the check stays connected to it until
// released, so a server whose only client is the game never sees its last client leave before
// the application connects.
struct ServerCase {
    const char* name;
    StandInServer::Kind kind;
    const char* platform;
};

void PrintTo(const ServerCase& c, std::ostream* os) {
    *os << c.name;
}

const ServerCase kServerCases[] = {
    {"Local", StandInServer::Kind::Local, ""},
    {"LocalAskedForByName", StandInServer::Kind::Local, "xcb"},
    {"Remote", StandInServer::Kind::Tcp, ""},
};

class DisplayProblemWithServer : public ::testing::TestWithParam<ServerCase> {};

TEST_P(DisplayProblemWithServer, AServerThatAnswersOpensAndStaysConnectedUntilReleased) {
    StandInServer server(GetParam().kind, true);
    ASSERT_FALSE(server.display().empty()) << "no free display number for the stand-in";
    server.serveOne();
    {
        DisplayCheck check({GetParam().platform, server.display(), ""});
        EXPECT_EQ(check.problem(), std::nullopt);
        EXPECT_EQ(check.target(), "the X display " + server.display());
        const int serverEnd = server.clientEnd();
        ASSERT_GE(serverEnd, 0);
        EXPECT_TRUE(clientStillConnected(serverEnd)) << "the check left before the application came";
        check.release();
        EXPECT_FALSE(clientStillConnected(serverEnd)) << "release() keeps the connection";
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, DisplayProblemWithServer, ::testing::ValuesIn(kServerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that takes the connection and never answers its set-up (a hung server) holds the start
// only until the check gives up, and the reason names the display.
TEST(DisplayProblemWithSilentServer, AServerThatNeverAnswersIsGivenUpOnAfterTheTimeout) {
    StandInServer server(StandInServer::Kind::Local, false);
    ASSERT_FALSE(server.display().empty()) << "no free display number for the stand-in";
    server.serveOne();
    const auto began = std::chrono::steady_clock::now();
    const DisplayCheck check({"", server.display(), ""}, std::chrono::milliseconds(300));
    const auto waited = std::chrono::steady_clock::now() - began;
    ASSERT_TRUE(check.problem());
    EXPECT_NE(check.problem()->find(server.display()), std::string::npos) << *check.problem();
    EXPECT_LT(waited, std::chrono::seconds(30)) << "the check waited far beyond its timeout";
    EXPECT_GE(server.clientEnd(), 0) << "the check never reached the stand-in";
}

// A compositor's socket in the runtime folder opens, whether Wayland is asked for by name or
// only named by WAYLAND_DISPLAY (Qt then tries it before X); without it the reason names it.
TEST(DisplayProblemWithCompositor, AListeningWaylandSocketOpensAndItsAbsenceIsNamed) {
    char folder[] = "/tmp/glim-wayland-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string socketPath = std::string(folder) + "/wayland-test";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    for (const char* platform : {"wayland", ""}) {
        const DisplayCheck check({platform, "", "wayland-test", folder});
        EXPECT_EQ(check.problem(), std::nullopt) << "platform \"" << platform << "\"";
        EXPECT_EQ(check.target(), "the Wayland display wayland-test");
    }
    const DisplayCheck absolute({"wayland", "", socketPath, ""});
    EXPECT_EQ(absolute.problem(), std::nullopt) << "an absolute name is the socket's own path";
    ::close(fd);
    std::filesystem::remove_all(folder);
    const DisplayCheck gone({"wayland", "", "wayland-test", folder});
    ASSERT_TRUE(gone.problem());
    EXPECT_NE(gone.problem()->find("wayland-test"), std::string::npos) << *gone.problem();
}

} // namespace
} // namespace desktop::test
