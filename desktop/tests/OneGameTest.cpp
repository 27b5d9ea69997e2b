// One game per desktop: which desktop a start is on, what a second start gets from the first, also
// when the first was killed or is still starting, what a guard held by another user is worth, and
// how much of a flood of starts one turn of the event loop serves.
#include "desktop/OneGame.h"
#include "tests/support/WaitUntil.h"

#include "tests/support/WaitUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace desktop::test {
namespace {

using namespace std::chrono_literals;

struct DesktopCase {
    const char* platform;
    const char* x11;
    const char* wayland;
    const char* runtime; // XDG_RUNTIME_DIR
    std::optional<std::string> name;
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
    *os << c.platform << " DISPLAY=" << (c.x11 ? c.x11 : "(unset)")
        << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)")
        << " XDG_RUNTIME_DIR=" << (c.runtime ? c.runtime : "(unset)");
}

class DesktopName : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopName, ADisplayIsOneDesktopWhateverScreenIsNamed) {
    EXPECT_EQ(desktopName(Platform::named(GetParam().platform), GetParam().x11, GetParam().wayland,
                          GetParam().runtime),
              GetParam().name);
}

constexpr const char* kRuntime = "/run/user/1000";

INSTANTIATE_TEST_SUITE_P(
    Platforms, DesktopName,
    ::testing::Values(DesktopCase{"xcb", ":0", nullptr, kRuntime, "x11-:0"},
                      DesktopCase{"xcb", ":0.1", nullptr, kRuntime, "x11-:0"},
                      DesktopCase{"xcb", "unix:57.0", nullptr, kRuntime, "x11-:57"},
                      DesktopCase{"xcb", "localhost:10.0", "wayland-0", kRuntime, "x11-localhost:10"},
                      DesktopCase{"xcb", "/tmp/launch-a/org.x:0", nullptr, kRuntime, "x11-_tmp_launch-a_org.x:0"},
                      DesktopCase{"xcb", nullptr, "wayland-0", kRuntime, std::nullopt},
                      DesktopCase{"xcb", "", nullptr, kRuntime, std::nullopt},
                      DesktopCase{"wayland", nullptr, "wayland-1", kRuntime, "wayland-_run_user_1000_wayland-1"},
                      DesktopCase{"wayland-egl", ":0", nullptr, kRuntime, "wayland-_run_user_1000_wayland-0"},
                      DesktopCase{"wayland", nullptr, "/tmp/w/glim-test", kRuntime, "wayland-_tmp_w_glim-test"},
                      DesktopCase{"wayland", nullptr, "wayland-1", nullptr, "wayland-wayland-1"},
                      DesktopCase{"offscreen", ":0", "wayland-0", kRuntime, std::nullopt},
                      DesktopCase{"minimal", ":0", nullptr, kRuntime, std::nullopt}));

// Two compositors of one user with the same socket name in two runtime folders (a test's own
// weston, a nested session) are two desktops, however long their folders' names.
TEST(DesktopName, TheSameSocketNameInTwoRuntimeFoldersIsTwoDesktops) {
    const Platform wayland = Platform::named("wayland");
    const std::string deep(200, 'd');
    const std::pair<std::string, std::string> folders[] = {
        {"/tmp/glim_ui_wayland_tests-a/runtime", "/tmp/glim_ui_wayland_tests-b/runtime"},
        {"/tmp/a" + deep, "/tmp/b" + deep}, // differing only where a shortened name leaves out
    };
    for (const auto& [one, other] : folders) {
        const auto a = desktopName(wayland, nullptr, "glim-test", one.c_str());
        const auto b = desktopName(wayland, nullptr, "glim-test", other.c_str());
        ASSERT_TRUE(a && b);
        EXPECT_NE(*a, *b) << one;
        EXPECT_EQ(a, desktopName(wayland, nullptr, "glim-test", one.c_str())) << "not the same each time";
        EXPECT_LE(guardName(4294967294u, *a).size(), 107u) << "too long for a socket's name: " << *a;
    }
}

// The guard's abstract name, and the sockets a test makes on it by hand.
sockaddr_un abstractAddress(const std::string& name, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

int connectTo(const std::string& name) {
    socklen_t length = 0;
    const sockaddr_un address = abstractAddress(name, length);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Another user for the cases that need one: nobody's uid, taken by a forked child. Only root can.
inline constexpr uid_t kOtherUser = 65534;
bool canActAsAnotherUser() {
    return geteuid() == 0;
}

// What a forked holder of the guard does with it. The child makes only system calls and leaves with
// _exit, as a child of a threaded program must.
enum class Holding {
    ListenAndAnswer, // listens and answers every start as a game would
    BindOnly,        // binds and never listens
};

pid_t holdGuard(const std::string& name, Holding how, uid_t asUser, std::chrono::seconds holdFor) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid != 0) {
        close(ready[1]);
        char answer = 0;
        const bool held = pid > 0 && read(ready[0], &answer, 1) == 1 && answer == 'H';
        close(ready[0]);
        if (pid > 0 && !held) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        return pid;
    }
    if (asUser != geteuid() && setresuid(asUser, asUser, asUser) != 0)
        _exit(2);
    socklen_t length = 0;
    const sockaddr_un address = abstractAddress(name, length);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        _exit(3);
    if (how == Holding::ListenAndAnswer && listen(fd, 8) != 0)
        _exit(4);
    (void)write(ready[1], "H", 1);
    if (how == Holding::BindOnly) {
        sleep(static_cast<unsigned>(holdFor.count()));
        _exit(0);
    }
    for (;;) {
        const int start = accept(fd, nullptr, nullptr);
        if (start >= 0) {
            (void)write(start, "F", 1);
            close(start);
        }
    }
}

void endHolder(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class OneGameTest : public ::testing::Test {
  protected:
    // A name of the test's own: abstract names are shared by every process of the machine.
    std::string guard(const char* desktop = "x11-:5") const {
        return "glim-test-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + desktop;
    }

    // Serves the first game on this thread's event loop while a later start runs on another.
    OneGame::Role startWhileServing(const std::string& name,
                                    std::chrono::milliseconds timeout = kFirstGameAnswerTimeout,
                                    const std::string& activation = {}) {
        std::atomic<bool> done = false;
        std::optional<OneGame::Role> second;
        std::thread later([&] {
            second = OneGame::claim(name, timeout, [&] { return activation; }).role();
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + test_support::kGenerousWait;
        while (!done && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        later.join();
        return second.value_or(OneGame::Role::Alone);
    }
};

TEST_F(OneGameTest, ASecondStartIsAnsweredOnceTheFirstGameCameToTheFront) {
    OneGame first = OneGame::claim(guard());
    ASSERT_EQ(first.role(), OneGame::Role::First);
    EXPECT_TRUE(first.plays());
    EXPECT_TRUE(first.maySwitchMode());
    int broughtToFront = 0;
    first.serve([&](const std::string&) { ++broughtToFront; });

    for (int start = 1; start <= 2; ++start) {
        EXPECT_EQ(startWhileServing(guard()), OneGame::Role::SecondAnswered) << "start " << start;
        EXPECT_EQ(broughtToFront, start) << "once per later start";
    }

    // Another display is another desktop.
    EXPECT_EQ(OneGame::claim(guard("x11-:6")).role(), OneGame::Role::First);
}

// The activation the desktop gave a later start reaches the first game, which comes to the front
// with it; a start without one brings it to the front all the same.
TEST_F(OneGameTest, ALaterStartHandsItsActivationToTheFirstGame) {
    OneGame first = OneGame::claim(guard());
    ASSERT_EQ(first.role(), OneGame::Role::First);
    std::vector<std::string> handed;
    first.serve([&](const std::string& activation) { handed.push_back(activation); });

    const std::string token = "desk-token-1_TIME4711";
    EXPECT_EQ(startWhileServing(guard(), kFirstGameAnswerTimeout, token), OneGame::Role::SecondAnswered);
    EXPECT_EQ(startWhileServing(guard()), OneGame::Role::SecondAnswered);
    EXPECT_EQ(handed, (std::vector<std::string>{token, ""}));
}

// A game of the time before activations were handed on reads one byte and answers at once: a start
// that hands one on is answered by it all the same.
TEST_F(OneGameTest, AnEarlierGameThatReadsOneByteAnswersAStartWithAnActivation) {
    const pid_t holder = holdGuard(guard(), Holding::ListenAndAnswer, geteuid(), 60s);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(OneGame::claim(guard(), 5s, [] { return std::string("desk-token-2"); }).role(),
              OneGame::Role::SecondAnswered);
    endHolder(holder);
}

// A request that is not all there when the first game takes the start is waited for without
// blocking: answered once whole, with its activation; one that stops halfway is answered without.
TEST_F(OneGameTest, ARequestThatComesInPiecesIsAnsweredOnceWholeOrOnceItStalled) {
    OneGame first = OneGame::claim(guard());
    ASSERT_EQ(first.role(), OneGame::Role::First);
    std::vector<std::string> handed;
    first.serve([&](const std::string& activation) { handed.push_back(activation); });
    const auto answered = [](int fd) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    };

    const int whole = connectTo(guard());
    const int stalled = connectTo(guard());
    ASSERT_GE(whole, 0);
    ASSERT_GE(stalled, 0);
    ASSERT_EQ(write(whole, "Adesk-", 6), 6);
    ASSERT_EQ(write(stalled, "Anever-ends", 11), 11);
    first.answerWaitingStarts();
    EXPECT_TRUE(handed.empty()) << "brought to the front before any request was whole";
    EXPECT_FALSE(answered(whole));

    ASSERT_EQ(write(whole, "token-3\n", 8), 8);
    EXPECT_TRUE(test_support::waitUntil(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return answered(whole);
        },
        10s, "the answer to the start whose request came whole"));
    ASSERT_EQ(handed, (std::vector<std::string>{"desk-token-3"}));

    EXPECT_TRUE(test_support::waitUntil(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return answered(stalled);
        },
        kRequestWait + 10s, "the answer to the start that stalled"));
    EXPECT_EQ(handed, (std::vector<std::string>{"desk-token-3", ""})) << "a half request hands nothing on";
    close(whole);
    close(stalled);
}

TEST_F(OneGameTest, ASecondStartThatTheFirstDoesNotAnswerDoesNotPlay) {
    OneGame first = OneGame::claim(guard());
    ASSERT_EQ(first.role(), OneGame::Role::First);
    // No event loop turns: the first game never answers.
    const OneGame second = OneGame::claim(guard(), 300ms);
    EXPECT_EQ(second.role(), OneGame::Role::SecondSilent);
    EXPECT_FALSE(second.plays());
}

TEST_F(OneGameTest, AGameKilledWithTheGuardLeavesNothingThatStopsTheNextOne) {
    const pid_t holder = holdGuard(guard(), Holding::ListenAndAnswer, geteuid(), 60s);
    ASSERT_GT(holder, 0);
    ASSERT_EQ(OneGame::claim(guard(), 200ms).role(), OneGame::Role::SecondAnswered) << "the guard is held";
    endHolder(holder);

    OneGame next = OneGame::claim(guard(), 200ms);
    EXPECT_EQ(next.role(), OneGame::Role::First);
    // Its socket is a live one again: a later start reaches it (and, unserved, hears nothing).
    EXPECT_EQ(OneGame::claim(guard(), 200ms).role(), OneGame::Role::SecondSilent);
}

TEST_F(OneGameTest, AHolderThatEndsWhileAStartWaitsLeavesThatStartToPlay) {
    // Binds and never listens, then ends: a game that died while starting.
    const pid_t holder = holdGuard(guard(), Holding::BindOnly, geteuid(), 1s);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(OneGame::claim(guard(), test_support::kGenerousWait).role(), OneGame::Role::First);
    waitpid(holder, nullptr, 0);
}

// Any user may bind any abstract name: a guard held by someone else is never believed, whatever it
// answers, and the game plays without touching the screen's mode.
struct StrangerCase {
    const char* name;
    Holding how;
};

class GuardOfAnotherUser : public OneGameTest, public ::testing::WithParamInterface<StrangerCase> {};

TEST_P(GuardOfAnotherUser, IsNeverBelievedAndTheGamePlaysWithoutSwitching) {
    if (!canActAsAnotherUser())
        GTEST_SKIP() << "another user is needed, and only root can act as one here";
    const pid_t holder = holdGuard(guard(), GetParam().how, kOtherUser, 60s);
    ASSERT_GT(holder, 0);
    const OneGame game = OneGame::claim(guard(), 300ms);
    endHolder(holder);
    EXPECT_EQ(game.role(), OneGame::Role::Unguarded);
    EXPECT_TRUE(game.plays());
    EXPECT_FALSE(game.maySwitchMode()) << "the screen may show another game's mode";
}

INSTANTIATE_TEST_SUITE_P(Holders, GuardOfAnotherUser,
                         ::testing::Values(StrangerCase{"listensAndAnswersAsAGame", Holding::ListenAndAnswer},
                                           StrangerCase{"bindsAndNeverListens", Holding::BindOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OneGameTest, AStartOfAnotherUserNeitherBringsTheGameToTheFrontNorIsAnswered) {
    if (!canActAsAnotherUser())
        GTEST_SKIP() << "another user is needed, and only root can act as one here";
    OneGame first = OneGame::claim(guard());
    ASSERT_EQ(first.role(), OneGame::Role::First);
    int broughtToFront = 0;
    first.serve([&](const std::string&) { ++broughtToFront; });

    // The stranger's start: connects, asks, and exits with 0 only if it heard an answer.
    const std::string name = guard();
    const pid_t stranger = fork();
    ASSERT_GE(stranger, 0);
    if (stranger == 0) {
        if (setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            _exit(2);
        const int fd = connectTo(name);
        if (fd < 0)
            _exit(3);
        // As the game's own start asks: a guard that has hung up already must not end it by SIGPIPE.
        (void)send(fd, "F", 1, MSG_NOSIGNAL);
        char answer = 0;
        pollfd p{fd, POLLIN, 0};
        _exit(poll(&p, 1, 5000) > 0 && read(fd, &answer, 1) == 1 ? 0 : 1);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + test_support::kGenerousWait;
    while (waitpid(stranger, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(WIFEXITED(status)) << "the stranger's start did not end";
    EXPECT_EQ(WEXITSTATUS(status), 1) << "0: it was answered; 2, 3: it could not try";
    EXPECT_EQ(broughtToFront, 0);
}

// A flood of starts: one turn serves a bounded number and brings the game to the front once for
// all of them; the rest wait for the next turn.
TEST_F(OneGameTest, OneTurnAnswersAtMostItsShareOfWaitingStartsAndBringsTheGameToTheFrontOnce) {
    OneGame first = OneGame::claim(guard());
    ASSERT_EQ(first.role(), OneGame::Role::First);
    int broughtToFront = 0;
    first.serve([&](const std::string&) { ++broughtToFront; });
    const int waiting = kStartsPerTurn + kStartsPerTurn / 2;
    std::vector<int> starts;
    for (int i = 0; i < waiting; ++i) {
        const int fd = connectTo(guard());
        ASSERT_GE(fd, 0) << "start " << i << ": " << std::strerror(errno);
        (void)write(fd, "F", 1);
        starts.push_back(fd);
    }
    const auto answered = [&] {
        int count = 0;
        for (const int fd : starts) {
            pollfd p{fd, POLLIN, 0};
            count += poll(&p, 1, 0) > 0;
        }
        return count;
    };

    first.answerWaitingStarts();
    EXPECT_EQ(answered(), kStartsPerTurn);
    EXPECT_EQ(broughtToFront, 1);
    first.answerWaitingStarts();
    EXPECT_EQ(answered(), waiting) << "each start is answered in a later turn";
    EXPECT_EQ(broughtToFront, 2);
    first.answerWaitingStarts();
    EXPECT_EQ(broughtToFront, 2) << "no start waits: nothing is brought to the front";
    for (const int fd : starts)
        close(fd);
}

} // namespace
} // namespace desktop::test
