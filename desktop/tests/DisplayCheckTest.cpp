// Whether main() may start the application: the platform Qt would pick must be able to open.
#include "desktop/DisplayCheck.h"

#include "tests/support/Weston.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// A compositor's socket in a runtime folder of the test's own. An answering one replies to each
// client's first request (the round trip Qt's Wayland plugin waits for) with the callback's done
// event; a silent one takes connections and never reads or writes.
class StandInCompositor {
  public:
    explicit StandInCompositor(bool answers) {
        if (!::mkdtemp(folder_))
            return;
        path_ = std::string(folder_) + "/wayland-test";
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.data(), path_.size());
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listenFd_, 8) != 0)
            path_.clear();
        else if (answers)
            serving_ = std::thread([this] { serve(); });
    }
    ~StandInCompositor() { stop(); }

    const char* folder() const { return folder_; }
    const std::string& socketPath() const { return path_; }
    int requestsAnswered() const { return answered_.load(); }

    // Closes the socket and removes its folder: no compositor there any more.
    void stop() {
        stopping_ = true;
        if (serving_.joinable())
            serving_.join();
        if (listenFd_ >= 0)
            ::close(listenFd_);
        listenFd_ = -1;
        for (const int client : clients_)
            ::close(client);
        clients_.clear();
        std::filesystem::remove_all(folder_);
    }

  private:
    void serve() {
        while (!stopping_) {
            pollfd incoming{listenFd_, POLLIN, 0};
            if (::poll(&incoming, 1, 20) <= 0)
                continue;
            const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            clients_.push_back(client);
            std::uint32_t request[3] = {};
            if (::recv(client, request, sizeof request, MSG_WAITALL) != static_cast<ssize_t>(sizeof request))
                continue;
            // Counted before the answer goes out, so a check that has its answer finds it counted.
            ++answered_;
            // The callback object the request named, done (opcode 0) with serial 1.
            const std::uint32_t done[3] = {request[2], (12u << 16) | 0u, 1};
            (void)::send(client, done, sizeof done, MSG_NOSIGNAL);
        }
    }

    char folder_[32] = "/tmp/glim-wayland-XXXXXX";
    std::string path_;
    int listenFd_ = -1;
    std::vector<int> clients_;
    std::thread serving_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> answered_{0};
};

// A compositor that answers opens, whether Wayland is asked for by name or only named by
// WAYLAND_DISPLAY (Qt then tries it before X), and by the socket's absolute path; once it is gone
// the reason names it.
TEST(DisplayProblemWithCompositor, AnAnsweringCompositorOpensAndItsAbsenceIsNamed) {
    StandInCompositor compositor(true);
    ASSERT_FALSE(compositor.socketPath().empty());
    for (const char* platform : {"wayland", ""}) {
        const DisplayCheck check({platform, "", "wayland-test", compositor.folder()});
        EXPECT_EQ(check.problem(), std::nullopt) << "platform \"" << platform << "\"";
        EXPECT_EQ(check.target(), "the Wayland display wayland-test");
    }
    const DisplayCheck absolute({"wayland", "", compositor.socketPath(), ""});
    EXPECT_EQ(absolute.problem(), std::nullopt) << "an absolute name is the socket's own path";
    EXPECT_EQ(compositor.requestsAnswered(), 3) << "each check asked the compositor once";

    const std::string folder = compositor.folder();
    compositor.stop();
    const DisplayCheck gone({"wayland", "", "wayland-test", folder});
    ASSERT_TRUE(gone.problem());
    EXPECT_NE(gone.problem()->find("wayland-test"), std::string::npos) << *gone.problem();
}

// A compositor that takes the connection and never answers (a hung desktop) would hold Qt's start
// for good: the check gives up after its timeout with a reason that names the Wayland display, and
// with no platform named it does not fall back to X, which Qt would not do either.
TEST(DisplayProblemWithCompositor, ACompositorThatNeverAnswersIsGivenUpOnAfterTheTimeout) {
    StandInCompositor compositor(false);
    ASSERT_FALSE(compositor.socketPath().empty());
    StandInServer x(StandInServer::Kind::Local, true);
    ASSERT_FALSE(x.display().empty()) << "no free display number for the stand-in X server";
    for (const char* platform : {"wayland", ""}) {
        SCOPED_TRACE(std::string("platform \"") + platform + "\"");
        const auto began = std::chrono::steady_clock::now();
        const DisplayCheck check({platform, x.display(), "wayland-test", compositor.folder()},
                                 std::chrono::milliseconds(300));
        const auto waited = std::chrono::steady_clock::now() - began;
        ASSERT_TRUE(check.problem());
        EXPECT_NE(check.problem()->find("wayland-test"), std::string::npos) << *check.problem();
        EXPECT_NE(check.problem()->find("does not answer"), std::string::npos) << *check.problem();
        EXPECT_EQ(check.target(), "the Wayland display wayland-test");
        EXPECT_LT(waited, std::chrono::seconds(30)) << "the check waited far beyond its timeout";
    }
}

// The real thing: a headless weston answers the check's round trip at once. Weston points the
// environment at itself; the cases after this one get theirs back.
TEST(DisplayProblemWithCompositor, WestonAnswers) {
    std::vector<std::pair<const char*, std::optional<std::string>>> kept;
    for (const char* name : {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    const bool started = test_support::Weston::start();
    const std::string failure = test_support::Weston::failure();
    const std::optional<DisplayCheck> check =
        started ? std::make_optional<DisplayCheck>(DisplayEnvironment::current()) : std::nullopt;
    test_support::Weston::stop();
    for (const auto& [name, value] : kept)
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    if (!started)
        GTEST_SKIP() << failure;
    EXPECT_EQ(check->problem(), std::nullopt) << check->problem().value_or("");
    EXPECT_EQ(check->target().rfind("the Wayland display ", 0), 0u) << check->target();
}

} // namespace
} // namespace desktop::test
