// The guardian's side of the link and its command line: a done byte means nothing is left to do;
// anything else that ends in end of file means the game is gone with the screen still switched.
#include "display/Guardian.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace display {
namespace {

struct LinkCase {
    const char* name;
    std::string written;
    GameEnd end;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardianLinkEnd : public ::testing::TestWithParam<LinkCase> {};

TEST_P(GuardianLinkEnd, RestoresUnlessTheDoneByteCame) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const std::string& bytes = GetParam().written;
    if (!bytes.empty()) {
        ASSERT_EQ(write(ends[0], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    close(ends[0]); // the game's end goes, as at its exit
    EXPECT_EQ(waitForGame(ends[1]), GetParam().end) << GetParam().name;
    close(ends[1]);
}

INSTANTIATE_TEST_SUITE_P(Links, GuardianLinkEnd,
                         ::testing::Values(LinkCase{"clean restore", "D", GameEnd::Restored},
                                           LinkCase{"game died silently", "", GameEnd::Vanished},
                                           LinkCase{"noise is not a done byte", "xyz\n", GameEnd::Vanished},
                                           LinkCase{"done after noise", "xxD", GameEnd::Restored},
                                           LinkCase{"lower case is not done", "d", GameEnd::Vanished}));

TEST(GuardianLinkEnd, ABrokenLinkCountsAsTheGameGone) {
    EXPECT_EQ(waitForGame(-1), GameEnd::Vanished);
}

struct ArgsCase {
    std::vector<std::string> args;
    int status;
};

void PrintTo(const ArgsCase& c, std::ostream* os) {
    for (const auto& a : c.args)
        *os << "[" << a << "]";
}

class GuardianCommandLine : public ::testing::TestWithParam<ArgsCase> {};

// Malformed guardian arguments are turned away before the guardian touches a signal or a file.
TEST_P(GuardianCommandLine, OnlyTheGameArgumentsStartTheGuardian) {
    std::vector<std::string> args = GetParam().args;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(runGuardian(static_cast<int>(args.size()), argv.data()), GetParam().status);
}

const std::string kGood = "65 67 0 0 1 1024 768 1024 768 270 203 68";

INSTANTIATE_TEST_SUITE_P(
    CommandLines, GuardianCommandLine,
    ::testing::Values(ArgsCase{{"glim-display-guardian"}, 2},
                      ArgsCase{{"glim-display-guardian", "--level"}, 2},
                      ArgsCase{{"glim-display-guardian", "--glim-display-guardianx", ":0", kGood}, 2},
                      ArgsCase{{"glim-display-guardian", ":0", "--glim-display-guardian", kGood}, 2},
                      ArgsCase{{"glim-display-guardian", "--glim-display-guardian"}, 2},
                      ArgsCase{{"glim-display-guardian", "--glim-display-guardian", ":0", "not a mode"}, 2},
                      ArgsCase{{"glim-display-guardian", "--glim-display-guardian", ":0", kGood, "more"}, 2},
                      ArgsCase{{"glim-display-guardian", "--glim-display-guardian", ":0", kGood,
                                "--screen-switched", "more"},
                               2}));

} // namespace
} // namespace display
