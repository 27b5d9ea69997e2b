// Starting the guardian: only a program that answers as a guardian is kept; anything else is
// killed and reaped, and the game goes on without one. No X server is needed: a guardian that is
// released never opens its display.
#include "display/Guardian.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace display {
namespace {

using namespace std::chrono_literals;

RecordedMode someMode() {
    RecordedMode m;
    m.crtc = 65;
    m.mode = 67;
    m.outputs = {68};
    m.modeWidth = 1024;
    m.modeHeight = 768;
    m.screenWidth = 1024;
    m.screenHeight = 768;
    return m;
}

bool noChildLeft() {
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// A program that ignores its arguments and never answers: what a game whose main() forgot the
// guardian would look like from here.
std::string silentProgram() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path =
        std::string{tmp && *tmp ? tmp : "/tmp"} + "/glim-silent-" + std::to_string(getpid()) + ".sh";
    std::ofstream{path} << "#!/bin/sh\nexec sleep 60\n";
    chmod(path.c_str(), 0755);
    return path;
}

TEST(GuardianLinkStart, KeepsTheGuardianUntilReleasedAndReapsIt) {
    GuardianLink link;
    ASSERT_TRUE(link.start(":99999", someMode(), GLIM_DISPLAY_GUARDIAN));
    ASSERT_TRUE(link.isRunning());
    const pid_t pid = link.pid();
    EXPECT_EQ(kill(pid, 0), 0) << "the guardian is alive while the game mode shows";
    EXPECT_TRUE(link.start(":99999", someMode(), GLIM_DISPLAY_GUARDIAN)) << "one guardian at a time";
    EXPECT_EQ(link.pid(), pid);
    link.release();
    EXPECT_FALSE(link.isRunning());
    EXPECT_TRUE(noChildLeft());
}

struct NotAGuardian {
    const char* name;
    std::string program; // empty: a silent script made for the case
};

void PrintTo(const NotAGuardian& c, std::ostream* os) {
    *os << c.name;
}

class GuardianLinkRefusal : public ::testing::TestWithParam<NotAGuardian> {};

TEST_P(GuardianLinkRefusal, AProgramThatDoesNotAnswerIsKilledAndNotKept) {
    const bool silent = GetParam().program.empty();
    const std::string program = silent ? silentProgram() : GetParam().program;
    GuardianLink link;
    EXPECT_FALSE(link.start(":99999", someMode(), program, 300ms));
    if (silent)
        std::remove(program.c_str());
    EXPECT_FALSE(link.isRunning());
    EXPECT_TRUE(noChildLeft()) << "nothing of it is left running";
    link.release(); // harmless without a guardian
}

// A signal to a running guardian, as the game's event loop sees it on the link: SIGTERM (a
// `pkill glim` reaches the guardian too) leaves it holding the mode while its game lives; SIGKILL
// ends it, and the link says so without blocking and leaves nothing of it behind.
struct SignalCase {
    const char* name;
    int signal;
    bool survives;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardianSignalled : public ::testing::TestWithParam<SignalCase> {};

TEST_P(GuardianSignalled, OnlyWhatEndsItHangsUpTheLink) {
    GuardianLink link;
    ASSERT_TRUE(link.startWithoutWaiting(":99999", someMode(), GLIM_DISPLAY_GUARDIAN));
    EXPECT_FALSE(link.hasAnswered());
    pollfd ready{link.fd(), POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, static_cast<int>(test_support::kGenerousWait.count())), 1) << "no ready byte";
    ASSERT_TRUE(link.linkReadable());
    ASSERT_TRUE(link.hasAnswered());

    ASSERT_EQ(kill(link.pid(), GetParam().signal), 0);
    pollfd hangUp{link.fd(), POLLIN, 0};
    // A guardian that dies hangs up at once; one that lives is given a moment to show it does not.
    const int woke =
        poll(&hangUp, 1, GetParam().survives ? 300 : static_cast<int>(test_support::kGenerousWait.count()));
    if (GetParam().survives) {
        EXPECT_EQ(woke, 0) << "the guardian went";
        EXPECT_TRUE(link.isRunning());
        link.release();
    } else {
        ASSERT_EQ(woke, 1);
        EXPECT_FALSE(link.linkReadable()) << "the link does not say the guardian has gone";
        EXPECT_FALSE(link.isRunning());
    }
    EXPECT_TRUE(noChildLeft());
}

INSTANTIATE_TEST_SUITE_P(Signals, GuardianSignalled,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM, true},
                                           SignalCase{"SIGKILL", SIGKILL, false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Programs, GuardianLinkRefusal,
                         ::testing::Values(NotAGuardian{"silent", ""},
                                           NotAGuardian{"exits at once", "/bin/true"},
                                           NotAGuardian{"missing", "/nonexistent/glim"}));

} // namespace
} // namespace display
