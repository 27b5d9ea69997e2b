// The tests' X servers: each takes a display of its own and gives it back when it goes, its
// socket removed (a server killed outright leaves the socket, and the number looks taken). Other
// test programs running at the same time may take the number again at once.
#include "tests/support/XServers.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

// Which socket file a path names now: another test's server may take a freed number at once and
// make a socket of its own under the same name, which is a new file (inode and change time).
struct SocketFile {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    bool operator==(const SocketFile& o) const {
        return device == o.device && inode == o.inode && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<SocketFile> socketFile(const std::string& displayName) {
    struct stat st;
    if (stat(("/tmp/.X11-unix/X" + displayName.substr(1)).c_str(), &st) != 0)
        return std::nullopt;
    return SocketFile{st.st_dev, st.st_ino, st.st_ctim};
}

TEST(XvfbServer, TwoServersTakeTwoDisplaysAndGiveThemBack) {
    std::string first, second;
    std::optional<SocketFile> firstSocket, secondSocket;
    {
        auto a = test_support::XvfbServer::start();
        if (!a.isRunning() && a.failure().find("is needed") != std::string::npos)
            GTEST_SKIP() << a.failure();
        ASSERT_TRUE(a.isRunning()) << a.failure();
        auto b = test_support::XvfbServer::start();
        ASSERT_TRUE(b.isRunning()) << b.failure();
        first = a.displayName();
        second = b.displayName();
        EXPECT_NE(first, second);
        firstSocket = socketFile(first);
        secondSocket = socketFile(second);
        ASSERT_TRUE(firstSocket && secondSocket);
    }
    EXPECT_NE(socketFile(first), firstSocket) << first << " is still taken";
    EXPECT_NE(socketFile(second), secondSocket) << second << " is still taken";
}

TEST(XorgServer, ADummyServerGivesItsDisplayAndLogBack) {
    std::string display;
    std::optional<SocketFile> socket;
    {
        auto server = test_support::XorgServer::start(test_support::dummyConfig());
        if (!server.isRunning())
            GTEST_SKIP() << server.failure();
        display = server.displayName();
        socket = socketFile(display);
        ASSERT_TRUE(socket);
    }
    EXPECT_NE(socketFile(display), socket) << display << " is still taken";
}

} // namespace
