// The switch on a real X server (Xorg with the dummy driver, started here), read back with the
// real xrandr client: the game's mode while the game runs, and the desktop's mode back on every
// way the game can end. The game is played by glim_mode_switch_driver, which makes the main
// window's display calls.
#include "display/DisplayPlatform.h"
#include "display/Guardian.h"
#include "display/RandrScreen.h"
#include "display/tests/DummyScreenTest.h"
#include "tests/support/Subprocess.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XServers.h"
#include "tests/support/XrandrQuery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace display::testing {
using namespace ::test_support;
namespace {

using namespace std::chrono_literals;

// How long a child may take to answer.
inline constexpr auto kAnswerTimeout = test_support::kGenerousWait;
// The desktop's mode is back this soon after the game process is gone.
inline constexpr auto kRestoredWithin = 1s;

struct Game {
    std::unique_ptr<Subprocess> process;
    std::string desktopLine; // "desktop W H D R" as recorded in DisplayModes(1)
    bool switched = false;
};

// Reads the two lines a load answers with.
bool readLoad(Game& game) {
    const auto desktop = game.process->readLine(kAnswerTimeout);
    const auto switched = game.process->readLine(kAnswerTimeout);
    if (!desktop || !switched || desktop->rfind("desktop ", 0) != 0 || switched->rfind("switched ", 0) != 0)
        return false;
    game.desktopLine = *desktop;
    game.switched = *switched == "switched 1";
    return true;
}

// Guardians (live, not zombies) holding a mode of this display.
class RealScreen : public DummyScreenTest {
  protected:
    RealScreen() : DummyScreenTest(5ms) {}

    Game startGame() const {
        Game game;
        game.process =
            std::make_unique<Subprocess>(std::vector<std::string>{GLIM_MODE_SWITCH_DRIVER},
                                         std::map<std::string, std::string>{{"DISPLAY", displayName()}});
        if (game.process->isStarted() && !readLoad(game))
            game.desktopLine = "(no answer)";
        return game;
    }
};

TEST_F(RealScreen, GameModeShowsWhileTheGameRunsAndACloseRequestBringsTheDesktopBack) {
    Game game = startGame();
    ASSERT_TRUE(game.process->isStarted());
    EXPECT_EQ(game.desktopLine, "desktop 1024 768 24 60");
    ASSERT_TRUE(game.switched);
    const auto playing = screen();
    EXPECT_TRUE(shows(playing, 640, 480)) << describe(playing);
    EXPECT_EQ(guardiansOf(displayName()).size(), 1u) << "one guardian holds the desktop's mode";

    // A close request during play: the display comes back while the game goes on.
    ASSERT_TRUE(game.process->writeLine("restore"));
    EXPECT_EQ(game.process->readLine(kAnswerTimeout), "restored 1");
    const auto closed = screen();
    EXPECT_TRUE(shows(closed, 1024, 768)) << describe(closed);
    ASSERT_TRUE(closed);
    EXPECT_NEAR(closed->refresh, 60.00, 0.01);
    EXPECT_TRUE(waitForNoGuardian(kAnswerTimeout)) << "a clean restore leaves no guardian behind";
    EXPECT_FALSE(game.process->wait(0ms).has_value()) << "the game is still running";

    // The main window loaded again switches again, and a new guardian holds the way back.
    ASSERT_TRUE(game.process->writeLine("load"));
    ASSERT_TRUE(readLoad(game));
    EXPECT_EQ(game.desktopLine, "desktop 1024 768 24 60");
    EXPECT_TRUE(game.switched);
    EXPECT_TRUE(shows(screen(), 640, 480)) << describe(screen());
    EXPECT_EQ(guardiansOf(displayName()).size(), 1u);

    ASSERT_TRUE(game.process->writeLine("restore"));
    EXPECT_EQ(game.process->readLine(kAnswerTimeout), "restored 1");
    ASSERT_TRUE(game.process->writeLine("exit"));
    const auto status = game.process->wait(kAnswerTimeout);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
}

struct WayOut {
    const char* name;
    std::function<void(Subprocess&)> end;
    std::function<bool(int)> expectedStatus;
};

void PrintTo(const WayOut& w, std::ostream* os) {
    *os << w.name;
}

bool killedBy(int status, int signal) {
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

const WayOut kWaysOut[] = {
    {"SIGKILL", [](Subprocess& p) { p.signalGroup(SIGKILL); }, [](int s) { return killedBy(s, SIGKILL); }},
    {"SIGTERM", [](Subprocess& p) { p.signalGroup(SIGTERM); }, [](int s) { return killedBy(s, SIGTERM); }},
    {"SIGINT", [](Subprocess& p) { p.signalGroup(SIGINT); }, [](int s) { return killedBy(s, SIGINT); }},
    {"SIGHUP", [](Subprocess& p) { p.signalGroup(SIGHUP); }, [](int s) { return killedBy(s, SIGHUP); }},
    {"crash", [](Subprocess& p) { p.writeLine("crash"); }, [](int s) { return killedBy(s, SIGABRT); }},
    {"exit without restoring", [](Subprocess& p) { p.writeLine("exit"); },
     [](int s) { return WIFEXITED(s) && WEXITSTATUS(s) == 0; }},
};

class GameGone : public RealScreen, public ::testing::WithParamInterface<WayOut> {};

TEST_P(GameGone, TheGuardianBringsTheDesktopModeBackWithinASecond) {
    Game game = startGame();
    ASSERT_TRUE(game.process->isStarted());
    ASSERT_TRUE(game.switched);
    ASSERT_TRUE(shows(screen(), 640, 480)) << describe(screen());

    GetParam().end(*game.process);
    const auto status = game.process->wait(kAnswerTimeout);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_TRUE(GetParam().expectedStatus(*status)) << "wait status " << *status;

    const auto back = waitForScreen(1024, 768, kRestoredWithin);
    EXPECT_TRUE(shows(back, 1024, 768)) << describe(back);
    EXPECT_TRUE(waitForNoGuardian(kAnswerTimeout)) << "the guardian leaves once it has restored";
}

std::string wayOutName(const ::testing::TestParamInfo<WayOut>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(WaysOut, GameGone, ::testing::ValuesIn(kWaysOut), wayOutName);

// The guardian starts while the game still builds its windows, ahead of the switch. A game that
// ends before its switch leaves the desktop's mode alone and no guardian behind.
class GoneBeforeTheSwitch : public RealScreen, public ::testing::WithParamInterface<WayOut> {};

TEST_P(GoneBeforeTheSwitch, LeavesTheDesktopAsItWasAndNoGuardian) {
    Subprocess game({GLIM_MODE_SWITCH_DRIVER, "--load-later"}, {{"DISPLAY", displayName()}});
    ASSERT_TRUE(game.isStarted());
    ASSERT_EQ(game.readLine(kAnswerTimeout), "platform");
    ASSERT_TRUE(waitUntil([&] { return !guardiansOf(displayName()).empty(); }, kAnswerTimeout,
                          "a guardian's start", 5ms))
        << "no guardian started ahead of the switch";

    GetParam().end(game);
    const auto status = game.wait(kAnswerTimeout);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_TRUE(GetParam().expectedStatus(*status)) << "wait status " << *status;
    EXPECT_TRUE(waitForNoGuardian(kAnswerTimeout)) << "a guardian is left behind";
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
}

// A desktop that already shows 640 x 480 is not switched, and nobody needs to guard it.
TEST_F(RealScreen, ADesktopAlreadyAt640x480GetsNoGuardian) {
    ASSERT_TRUE(runXrandr(displayName(), {"--output", "DUMMY0", "--mode", "640x480"}));
    ASSERT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());
    Subprocess game({GLIM_MODE_SWITCH_DRIVER, "--load-later"}, {{"DISPLAY", displayName()}});
    ASSERT_TRUE(game.isStarted());
    ASSERT_EQ(game.readLine(kAnswerTimeout), "platform");
    std::this_thread::sleep_for(300ms); // a guardian started ahead answers well within this
    EXPECT_TRUE(guardiansOf(displayName()).empty()) << "a guardian for a screen already at 640 x 480";
    ASSERT_TRUE(game.writeLine("load"));
    EXPECT_EQ(game.readLine(kAnswerTimeout), "desktop 640 480 24 60");
    EXPECT_EQ(game.readLine(kAnswerTimeout), "switched 1") << "the game's mode is already there";
    EXPECT_TRUE(guardiansOf(displayName()).empty());
}

// Killed, or ending normally, which releases the guardian on the way out.
INSTANTIATE_TEST_SUITE_P(WaysOut, GoneBeforeTheSwitch, ::testing::Values(kWaysOut[0], kWaysOut[5]),
                         wayOutName);

// A guardian that takes over from one that went starts with the screen already at the game's mode.
// A game killed before that guardian could answer leaves the way back to it all the same.
TEST_F(RealScreen, AGuardianTakingOverRestoresEvenWhenTheGameIsGoneBeforeItsAnswer) {
    RandrScreen game{displayName()};
    ASSERT_TRUE(game.isOpen());
    const auto desktop = game.read();
    ASSERT_TRUE(desktop);
    ASSERT_EQ(game.switchTo(ModeWish{640, 480, std::nullopt, std::nullopt}), DISP_CHANGE_SUCCESSFUL);
    ASSERT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());

    GuardianLink link;
    ASSERT_TRUE(link.startWithoutWaiting(displayName(), desktop->mode, GLIM_DISPLAY_GUARDIAN));
    const pid_t guardian = link.pid();
    close(link.fd()); // the game's end of the link goes before the guardian's answer, as at a SIGKILL
    int status = -1;
    ASSERT_TRUE(waitUntil([&] { return waitpid(guardian, &status, WNOHANG) == guardian; }, kAnswerTimeout,
                          "the guardian's end", 5ms));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
}

class DesktopAt70Hz : public RealScreen, public ::testing::WithParamInterface<bool> {};

// Two 1024x768 modes are offered; the way back is to the one the desktop had, not merely the
// first of its size.
TEST_P(DesktopAt70Hz, ComesBackAtItsOwnRefreshRate) {
    const bool killed = GetParam();
    ASSERT_TRUE(runXrandr(displayName(), {"--output", "DUMMY0", "--mode", "1024x768_70"}));
    const auto before = screen();
    ASSERT_TRUE(before && before->modeName == "1024x768_70") << describe(before);

    Game game = startGame();
    EXPECT_EQ(game.desktopLine, "desktop 1024 768 24 70");
    ASSERT_TRUE(game.switched);
    ASSERT_TRUE(shows(screen(), 640, 480)) << describe(screen());

    if (killed) {
        game.process->signalGroup(SIGKILL);
        ASSERT_TRUE(game.process->wait(kAnswerTimeout).has_value());
    } else {
        ASSERT_TRUE(game.process->writeLine("restore"));
        ASSERT_EQ(game.process->readLine(kAnswerTimeout), "restored 1");
    }
    const auto after = waitForScreen(1024, 768, kRestoredWithin);
    ASSERT_TRUE(shows(after, 1024, 768)) << describe(after);
    EXPECT_EQ(after->modeName, "1024x768_70");
    EXPECT_NEAR(after->refresh, before->refresh, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Ways, DesktopAt70Hz, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "killed" : "cleanRestore";
                         });

class DesktopModeRemoved : public RealScreen, public ::testing::WithParamInterface<bool> {};

// The desktop's own mode is taken away while the game runs (as when the monitor is swapped): the
// way back is then a mode of the same size, not a refusal that leaves the game's mode on screen.
TEST_P(DesktopModeRemoved, FallsBackToAModeOfTheSameSize) {
    const bool killed = GetParam();
    ASSERT_TRUE(runXrandr(displayName(), {"--newmode", "glim_desktop", "70.40", "1024", "1048", "1184",
                                          "1344", "768", "771", "777", "806", "-hsync", "-vsync"}));
    ASSERT_TRUE(runXrandr(displayName(), {"--addmode", "DUMMY0", "glim_desktop"}));
    ASSERT_TRUE(runXrandr(displayName(), {"--output", "DUMMY0", "--mode", "glim_desktop"}));
    ASSERT_EQ(screen()->modeName, "glim_desktop");

    Game game = startGame();
    EXPECT_EQ(game.desktopLine, "desktop 1024 768 24 65");
    ASSERT_TRUE(game.switched);
    ASSERT_TRUE(shows(screen(), 640, 480)) << describe(screen());
    ASSERT_TRUE(runXrandr(displayName(), {"--delmode", "DUMMY0", "glim_desktop"}));
    ASSERT_TRUE(runXrandr(displayName(), {"--rmmode", "glim_desktop"}));

    if (killed) {
        game.process->signalGroup(SIGKILL);
        ASSERT_TRUE(game.process->wait(kAnswerTimeout).has_value());
    } else {
        ASSERT_TRUE(game.process->writeLine("restore"));
        EXPECT_EQ(game.process->readLine(kAnswerTimeout), "restored 1");
    }
    const auto after = waitForScreen(1024, 768, kRestoredWithin);
    EXPECT_TRUE(shows(after, 1024, 768)) << describe(after);
}

INSTANTIATE_TEST_SUITE_P(Ways, DesktopModeRemoved, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "killed" : "cleanRestore";
                         });

class ScreenWithout640x480 : public RealScreen {
  protected:
    std::string config() const override { return dummyConfigWithout640x480(); }
};

TEST_F(ScreenWithout640x480, IsLeftAloneAndTheSwitchReportsFailure) {
    Game game = startGame();
    ASSERT_TRUE(game.process->isStarted());
    EXPECT_EQ(game.desktopLine, "desktop 1024 768 24 60");
    EXPECT_FALSE(game.switched) << "ApplyMode(0) must be False without a 640x480 mode";
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
    EXPECT_TRUE(guardiansOf(displayName()).empty()) << "nothing switched, nothing to guard";

    // The game goes on in the desktop's mode; closing puts back what is already there.
    ASSERT_TRUE(game.process->writeLine("restore"));
    EXPECT_EQ(game.process->readLine(kAnswerTimeout), "restored 1");
    game.process->signalGroup(SIGKILL);
    ASSERT_TRUE(game.process->wait(kAnswerTimeout).has_value());
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
}

// Two monitors of 1024 x 768 side by side, the primary one on the right. The dummy driver drives
// sixteen outputs of which only DUMMY0 starts lit; giving DUMMY1 a mode lights it.
class TwoOutputs : public RealScreen {
  protected:
    void SetUp() override {
        RealScreen::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(lightSecondOutputAsPrimaryOnTheRight(displayName()));
        const auto both = screen();
        ASSERT_TRUE(both && both->screenWidth == 2048 && both->output == "DUMMY1" && both->x == 1024)
            << describe(both);
    }

    std::optional<LitOutput> lit(const std::string& name) const {
        if (const auto s = screen())
            for (const auto& out : s->lit)
                if (out.name == name)
                    return out;
        return std::nullopt;
    }

    std::string gameMonitor(Game& game) const {
        if (!game.process->writeLine("output"))
            return "(not asked)";
        return game.process->readLine(kAnswerTimeout).value_or("(no answer)");
    }
};

TEST_F(TwoOutputs, ThePrimaryOutputIsTheOneSwitchedAndTheOneNamedForTheWindow) {
    Game game = startGame();
    ASSERT_TRUE(game.switched);
    const auto primary = lit("DUMMY1");
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->width, 640);
    EXPECT_EQ(primary->height, 480);
    EXPECT_EQ(primary->x, 1024);
    const auto left = lit("DUMMY0");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->width, 1024) << "the other monitor keeps its mode";
    EXPECT_EQ(gameMonitor(game), "output DUMMY1 1024 0 640 480");

    ASSERT_TRUE(game.process->writeLine("restore"));
    EXPECT_EQ(game.process->readLine(kAnswerTimeout), "restored 1");
    const auto back = screen();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->screenWidth, 2048) << describe(back);
    EXPECT_EQ(back->x, 1024);
    EXPECT_TRUE(lit("DUMMY1") && lit("DUMMY1")->width == 1024);
}

TEST_F(TwoOutputs, WithoutAPrimaryTheOutputAtTheCornerIsTheGamesOutput) {
    // DUMMY0 comes first in the server's list but now lies on the right.
    ASSERT_TRUE(runXrandr(displayName(), {"--output", "DUMMY1", "--pos", "0x0", "--output", "DUMMY0", "--pos",
                                          "1024x0", "--noprimary"}));
    Game game = startGame();
    ASSERT_TRUE(game.switched);
    EXPECT_EQ(gameMonitor(game), "output DUMMY1 0 0 640 480");
    const auto corner = lit("DUMMY1");
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->width, 640);
    EXPECT_TRUE(lit("DUMMY0") && lit("DUMMY0")->width == 1024);
}

class OutputTurnedOff : public TwoOutputs, public ::testing::WithParamInterface<bool> {};

// Turning the left monitor off during play makes xrandr move the game's output to the corner. The
// way back must keep it there: at its recorded place the screen would be 2048 wide with its left
// half on no monitor.
TEST_P(OutputTurnedOff, LeavesAScreenThatTheLitMonitorShowsWhole) {
    const bool killed = GetParam();
    Game game = startGame();
    ASSERT_TRUE(game.switched);
    ASSERT_TRUE(runXrandr(displayName(), {"--output", "DUMMY0", "--off"}));
    const auto during = screen();
    ASSERT_TRUE(shows(during, 640, 480)) << describe(during);

    if (killed) {
        game.process->signalGroup(SIGKILL);
        ASSERT_TRUE(game.process->wait(kAnswerTimeout).has_value());
    } else {
        ASSERT_TRUE(game.process->writeLine("restore"));
        EXPECT_EQ(game.process->readLine(kAnswerTimeout), "restored 1");
    }
    const auto after = waitForScreen(1024, 768, kRestoredWithin);
    EXPECT_TRUE(shows(after, 1024, 768)) << describe(after);
    EXPECT_EQ(after ? after->x : -1, 0);
    EXPECT_EQ(after ? after->lit.size() : 0u, 1u) << "the monitor turned off stays off";
}

INSTANTIATE_TEST_SUITE_P(Ways, OutputTurnedOff, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "killed" : "cleanRestore";
                         });

// A test skipped because Xorg could not start must say why; the fixture's message carries it.
TEST(XorgServerFixture, AServerThatCannotStartSaysWhy) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string config = std::string{tmp && *tmp ? tmp : "/tmp"} + "/glim-no-such-driver-" +
                               std::to_string(getpid()) + ".conf";
    {
        std::ofstream out{config};
        out << "Section \"Device\"\n    Identifier \"none\"\n    Driver "
               "\"glim-no-such-driver\"\nEndSection\n";
    }
    const XorgServer server = XorgServer::start(config);
    std::remove(config.c_str());
    EXPECT_FALSE(server.isRunning());
    EXPECT_NE(server.failure().find("Xorg cannot start"), std::string::npos) << server.failure();
}

} // namespace
} // namespace display::testing
