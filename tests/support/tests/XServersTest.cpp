// The tests' X servers: each takes a display of its own and gives it back when it goes, its
// socket removed (a server killed outright leaves the socket, and the number looks taken).
#include "tests/support/XServers.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string socketOf(const std::string& displayName) {
    return "/tmp/.X11-unix/X" + displayName.substr(1);
}

TEST(XvfbServer, TwoServersTakeTwoDisplaysAndGiveThemBack) {
    std::string first, second;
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
        EXPECT_TRUE(exists(socketOf(first)) && exists(socketOf(second)));
    }
    EXPECT_FALSE(exists(socketOf(first))) << first << " is still taken";
    EXPECT_FALSE(exists(socketOf(second))) << second << " is still taken";
}

TEST(XorgServer, ADummyServerGivesItsDisplayAndLogBack) {
    std::string display;
    {
        auto server = test_support::XorgServer::start(test_support::dummyConfig());
        if (!server.isRunning())
            GTEST_SKIP() << server.failure();
        display = server.displayName();
        EXPECT_TRUE(exists(socketOf(display)));
    }
    EXPECT_FALSE(exists(socketOf(display))) << display << " is still taken";
}

} // namespace
