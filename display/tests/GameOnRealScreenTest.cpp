// The real glim binary on a real X server whose modes can switch (Xorg with the dummy driver,
// started here), played with real clicks, key presses and close requests, the screen read back
// with the real xrandr client: 640 x 480 while the game runs, and 1024 x 768 back on Exit, on a
// close during play, and after kill -9; a screen without 640 x 480 is left alone.
#include "display/tests/DummyScreenTest.h"
#include "game/GameState.h"
#include "tests/support/StuckSoundDevices.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TopLevelWindows.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XServers.h"
#include "tests/support/Xdotool.h"
#include "tests/support/XrandrQuery.h"
#include "tests/support/realgame/RunningGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace display::testing {
using namespace ::test_support;
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Bounds on waiting for the game, the server and the tools.
inline constexpr auto kAnswerTimeout = kGenerousWait;
// The guardian puts the desktop's mode back this soon after the game process is killed.
inline constexpr auto kRestoredWithin = 1s;
// How long the test watches for frames that should no longer come; a running level logs one
// every 19 ms or so.
inline constexpr auto kQuietFor = 2s;
// Frames that show a level is under way.
inline constexpr int kFramesSeen = 5;
// An object falls at most 4 pixels a frame from the top of the playfield and meets the ship only
// once its top edge is within one cell of the ship row, so no level can end, caught or crashed,
// within its first 72 frames. An action that the log shows came earlier hit a running level.
inline constexpr int kFastestFall = 4;
inline constexpr int kFramesNoLevelCanEndIn = (game::kShipRow - game::kCell) / kFastestFall;
// Fresh games a test tries when the test itself was too slow to act within those frames.
inline constexpr int kAttempts = 3;

inline constexpr const char* kTitle = "Glim";

// Centres of the controls on the screen (top-left corner plus half of 113 x 25).
struct ScreenPoint {
    int x;
    int y;
};
inline constexpr ScreenPoint kContinue{183 + 56, 183 + 12}; // Command2, in the playfield
inline constexpr ScreenPoint kExit{512 + 56, 144 + 12};     // Command4

class GameOnRealScreen : public DummyScreenTest {
  protected:
    void SetUp() override {
        DummyScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(xdotoolInstalled()) << "xdotool is needed (scripts/deps --test installs it)";
        windows_.emplace(server_->displayName());
        ASSERT_TRUE(windows_->isOpen());
    }

    void TearDown() override {
        game_.reset(); // before the server goes, and with it any guardian's work
        folder_.reset();
    }

    // The game on this server in `folder`; `environment` adds to and overrides its usual one;
    // `argument`, one word for its command line, or none; `asUser`, another user's uid to run it as.
    GameLaunch launchIn(const std::string& folder, const std::map<std::string, std::string>& environment = {},
                        const std::string& argument = {}, std::optional<uid_t> asUser = std::nullopt) const {
        GameLaunch launch = gameOnDisplay(displayName(), folder);
        for (const auto& [name, value] : environment)
            launch.environment[name] = value;
        if (!argument.empty())
            launch.arguments = {argument};
        launch.asUser = asUser;
        return launch;
    }

    // The game in a fresh folder of its own (where it writes "Glim.nrz" when a game is lost).
    RunningGame& startGame(const std::map<std::string, std::string>& environment = {},
                           const std::string& argument = {}, std::optional<uid_t> asUser = std::nullopt) {
        game_.reset();
        folder_.emplace();
        if (asUser && chown(folder_->path().c_str(), *asUser, *asUser) != 0)
            ADD_FAILURE() << "the game's folder cannot be given to user " << *asUser;
        game_.emplace(launchIn(folder_->path(), environment, argument, asUser));
        return *game_;
    }

    // The main window once it is shown at the game output's corner with the keyboard focus, which
    // is when the launcher has done its part and the game waits for Continue.
    // Nothing once the game has ended.
    std::optional<WindowId> waitForMainWindow(ScreenPoint corner = {0, 0}) {
        std::optional<WindowId> shown;
        waitUntil(
            [&] {
                shown.reset();
                if (!game_->isRunning())
                    return true;
                if (const auto window = windows_->mappedAt(kTitle, corner.x, corner.y);
                    window && windows_->hasFocus(*window))
                    shown = window;
                return shown.has_value();
            },
            kAnswerTimeout, "the main window with the focus");
        return shown;
    }

    ::testing::AssertionResult waitForNoGuardian() const {
        return DummyScreenTest::waitForNoGuardian(kAnswerTimeout);
    }

    ::testing::AssertionResult waitUntilUnmapped(WindowId window) {
        return waitUntil([&] { return !windows_->isMapped(window); }, kAnswerTimeout, "the window's unmap");
    }

    // Runs xdotool on the server; true when it exited with 0.
    bool xdotool(const std::vector<std::string>& arguments) const {
        return xdotoolSucceeds(displayName(), arguments, kAnswerTimeout);
    }
    bool clickAt(ScreenPoint at) const {
        return xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
    }

    std::optional<TopLevelWindows> windows_;
    std::optional<ScratchFolder> folder_;
    std::optional<RunningGame> game_;
};

TEST_F(GameOnRealScreen, TheScreenIs640x480AndFilledByTheMainWindowWhileTheGameRuns) {
    RunningGame& game = startGame();
    ASSERT_TRUE(game.isStarted());
    const auto window = waitForMainWindow();
    ASSERT_TRUE(window) << "the main window did not show; the game said:\n" << game.logTail();

    const auto waiting = waitForScreen(640, 480, kAnswerTimeout);
    EXPECT_TRUE(shows(waiting, 640, 480)) << describe(waiting);
    const auto place = windows_->place(*window);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->width, 640);
    EXPECT_EQ(place->height, 480);
    EXPECT_EQ(guardiansOf(displayName()).size(), 1u) << "one guardian holds the desktop's mode";

    // Playing keeps the game's mode.
    ASSERT_TRUE(clickAt(kContinue));
    ASSERT_TRUE(game.waitForFrames(kFramesSeen, kAnswerTimeout)) << game.logTail();
    const auto playing = screen();
    EXPECT_TRUE(shows(playing, 640, 480)) << describe(playing);
}

// Exit ends the program through the launcher; during a level the main window refuses the close
// first, and the program ends all the same. With the guardian killed beforehand, the game's own
// close handling puts the mode back: the one the game starts in its place restores only after a
// game that has not.
struct ExitCase {
    const char* name;
    bool levelRunning;
    bool guardianStopped;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

const ExitCase kExitCases[] = {
    {"beforeAnyLevel", false, false},
    {"whileALevelRuns", true, false},
    {"beforeAnyLevelWithoutTheGuardian", false, true},
    {"whileALevelRunsWithoutTheGuardian", true, true},
};

class ExitOnRealScreen : public GameOnRealScreen, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitOnRealScreen, ExitBringsBack1024x768AndEndsWithCodeZero) {
    const bool levelRunning = GetParam().levelRunning;
    const bool guardianStopped = GetParam().guardianStopped;
    for (int attempt = 1;; ++attempt) {
        RunningGame& game = startGame();
        ASSERT_TRUE(game.isStarted());
        ASSERT_TRUE(waitForMainWindow()) << game.logTail();
        ASSERT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());
        if (levelRunning) {
            ASSERT_TRUE(clickAt(kContinue));
            ASSERT_TRUE(game.waitForFrames(kFramesSeen, kAnswerTimeout)) << game.logTail();
        }

        if (guardianStopped) {
            const auto guardians = guardiansOf(displayName());
            ASSERT_EQ(guardians.size(), 1u);
            ASSERT_EQ(kill(guardians.front(), SIGKILL), 0);
            // The game starts another in its place, which puts nothing back once the game has:
            // the reading right after the exit below still shows the game's own restore.
            ASSERT_TRUE(waitUntil(
                [&] {
                    const auto now = guardiansOf(displayName());
                    return std::find(now.begin(), now.end(), guardians.front()) == now.end();
                },
                kAnswerTimeout, "the killed guardian's end"));
        }

        ASSERT_TRUE(clickAt(kExit));
        const auto status = game.wait(kAnswerTimeout);
        ASSERT_TRUE(status) << "Exit did not end the game";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
        // The game put the mode back itself before it ended: no waiting for it.
        const auto after = screen();
        EXPECT_TRUE(shows(after, 1024, 768)) << describe(after);
        EXPECT_NEAR(after ? after->refresh : 0, 60.0, 0.01) << describe(after);

        if (!levelRunning)
            EXPECT_EQ(game.framesLogged(), 0) << game.logTail();
        if (!levelRunning || game.framesLogged() < kFramesNoLevelCanEndIn)
            break;
        ASSERT_LT(attempt, kAttempts) << "the level may have ended before Exit in every attempt";
    }
}

INSTANTIATE_TEST_SUITE_P(Exit, ExitOnRealScreen, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST_F(GameOnRealScreen, ACloseRequestDuringPlayBringsBack1024x768AndStopsTheLevelButTheWindowStays) {
    for (int attempt = 1;; ++attempt) {
        RunningGame& game = startGame();
        ASSERT_TRUE(game.isStarted());
        const auto window = waitForMainWindow();
        ASSERT_TRUE(window) << game.logTail();
        ASSERT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());

        // Enter presses Continue, which has the focus.
        ASSERT_TRUE(xdotool({"key", "Return"}));
        ASSERT_TRUE(game.waitForFrames(kFramesSeen, kAnswerTimeout)) << game.logTail();

        ASSERT_TRUE(windows_->sendCloseRequest(*window));
        const auto closed = waitForScreen(1024, 768, kAnswerTimeout);
        EXPECT_TRUE(shows(closed, 1024, 768)) << describe(closed);
        EXPECT_NEAR(closed ? closed->refresh : 0, 60.0, 0.01) << describe(closed);

        // The mode comes back inside the close request, after the level was stopped: from here on
        // no frame may follow.
        const int framesAtClose = game.framesLogged();
        std::this_thread::sleep_for(kQuietFor);
        const int framesLater = game.framesLogged();
        const bool mapped = windows_->isMapped(*window);
        if (!mapped && framesAtClose >= kFramesNoLevelCanEndIn) {
            // The level may have ended on its own before the close came; a close with no level
            // running is granted. Not what this test is about: try a fresh game.
            ASSERT_LT(attempt, kAttempts) << "the level may have ended before the close in every attempt";
            continue;
        }

        EXPECT_TRUE(game.isRunning()) << "a close of the main window alone does not end the program";
        EXPECT_TRUE(mapped) << "the close during play is refused: the main window stays";
        EXPECT_EQ(framesLater, framesAtClose) << "frames went on after the close";
        const auto later = screen();
        EXPECT_TRUE(shows(later, 1024, 768)) << describe(later);

        // No level runs now, so a second close is granted: the main window goes and the launcher
        // keeps the program running, still at the desktop's mode.
        ASSERT_TRUE(windows_->sendCloseRequest(*window));
        EXPECT_TRUE(waitUntilUnmapped(*window));
        EXPECT_TRUE(game.isRunning());
        EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
        EXPECT_TRUE(waitForNoGuardian()) << "a clean restore leaves no guardian behind";
        break;
    }
}

TEST_F(GameOnRealScreen, KillMinusNineOfTheGameBringsBack1024x768WithinASecondAndLeavesNoLockBehind) {
    ScratchFolder runtime; // the user's runtime folder, where the desktop's lock lies
    const std::map<std::string, std::string> environment{{"XDG_RUNTIME_DIR", runtime.path()}};
    RunningGame& game = startGame(environment);
    ASSERT_TRUE(game.isStarted());
    ASSERT_TRUE(waitForMainWindow()) << game.logTail();
    ASSERT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());
    ASSERT_TRUE(clickAt(kContinue));
    ASSERT_TRUE(game.waitForFrames(kFramesSeen, kAnswerTimeout)) << game.logTail();

    // Only the game's process: the guardian it started must live on to do its work.
    const auto killedAt = Clock::now();
    ASSERT_EQ(kill(game.pid(), SIGKILL), 0);
    std::optional<XrandrState> reading;
    auto readAt = killedAt;
    do {
        reading = screen();
        readAt = Clock::now();
    } while (!shows(reading, 1024, 768) && readAt - killedAt < kRestoredWithin);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(readAt - killedAt);
    RecordProperty("restoredWithinMs", static_cast<int>(took.count()));
    EXPECT_TRUE(shows(reading, 1024, 768))
        << describe(reading) << ", " << took.count() << " ms after the kill";
    // The reading that showed it had come back before this, so the mode was back in time.
    EXPECT_LE(took, kRestoredWithin) << describe(reading);
    EXPECT_NEAR(reading ? reading->refresh : 0, 60.0, 0.01) << describe(reading);

    const auto status = game.wait(kAnswerTimeout);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << describeStatus(*status);

    // The killed game held the desktop's lock; the next start plays all the same.
    RunningGame& next = startGame(environment);
    ASSERT_TRUE(next.isStarted());
    EXPECT_TRUE(waitForMainWindow()) << "the next game did not start; it said:\n" << next.logTail();
    EXPECT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());
}

// One game per desktop: a second start while a game runs (waiting for Continue, or in the middle of
// a level) brings that game to the front with the focus and ends with code 0; the screen's mode,
// its guardian and the table stay the first game's business.
class SecondStartOnRealScreen : public GameOnRealScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(SecondStartOnRealScreen, ASecondStartBringsTheRunningGameToTheFrontAndEndsWithCodeZero) {
    const bool levelRunning = GetParam();
    ScratchFolder runtime; // the user's runtime folder, where the desktop's lock lies
    const std::map<std::string, std::string> environment{{"XDG_RUNTIME_DIR", runtime.path()}};
    RunningGame& first = startGame(environment);
    ASSERT_TRUE(first.isStarted());
    const auto window = waitForMainWindow();
    ASSERT_TRUE(window) << first.logTail();
    ASSERT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());
    if (levelRunning) {
        ASSERT_TRUE(clickAt(kContinue));
        ASSERT_TRUE(first.waitForFrames(kFramesSeen, kAnswerTimeout)) << first.logTail();
    }
    // The player turned to another program, which now covers the game and has the keyboard.
    const auto other = windows_->coverWithOwnWindow("another program");
    ASSERT_TRUE(other);
    ASSERT_TRUE(waitUntil([&] { return windows_->hasFocus(*other) && windows_->isOnTop(*other); },
                          kAnswerTimeout, "the other program on top with the focus"));

    // Started in the same folder, where it would write its table.
    RunningGame second{launchIn(folder_->path(), environment)};
    ASSERT_TRUE(second.isStarted());
    const auto status = second.wait(kAnswerTimeout);
    ASSERT_TRUE(status) << "the second start did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
    EXPECT_TRUE(waitUntil([&] { return windows_->hasFocus(*window) && windows_->isOnTop(*window); },
                          kAnswerTimeout, "the running game on top"))
        << "the running game did not come to the front with the focus: focus " << windows_->hasFocus(*window)
        << ", on top " << windows_->isOnTop(*window) << ", " << describe(screen()) << "; the game said:\n"
        << first.logTail();
    EXPECT_TRUE(first.isRunning());
    EXPECT_TRUE(shows(screen(), 640, 480)) << describe(screen());
    EXPECT_EQ(guardiansOf(displayName()).size(), 1u)
        << "the second start switched nothing, so it guards nothing";
    if (!levelRunning) // a level may end meanwhile, and the first game's table with it
        EXPECT_FALSE(std::filesystem::exists(folder_->path() + "/Glim.nrz"))
            << "the second start wrote a table";

    // Both have ended: the desktop's mode is back.
    ASSERT_TRUE(clickAt(kExit));
    const auto firstStatus = first.wait(kAnswerTimeout);
    ASSERT_TRUE(firstStatus);
    EXPECT_TRUE(WIFEXITED(*firstStatus) && WEXITSTATUS(*firstStatus) == 0) << describeStatus(*firstStatus);
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
    EXPECT_TRUE(waitForNoGuardian());
}

INSTANTIATE_TEST_SUITE_P(OneGame, SecondStartOnRealScreen, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "whileALevelRuns" : "beforeAnyLevel";
                         });

// Every way out of the program while the sound device is stalled: Exit, and the launcher's close
// box (its window menu sends the same close request); during a level too.
struct StalledExitCase {
    const char* name;
    bool levelRunning;
    bool closeTheLauncher;
};

void PrintTo(const StalledExitCase& c, std::ostream* os) {
    *os << c.name;
}

const StalledExitCase kStalledExitCases[] = {
    {"exitBeforeAnyLevel", false, false},
    {"exitWhileALevelRuns", true, false},
    {"launcherClosedBeforeAnyLevel", false, true},
    {"launcherClosedWhileALevelRuns", true, true},
};

// Ending the program never waits for the sound device, and never leaves it before the mode is back.
inline constexpr auto kEndsWithin = 2s;
// The launcher's place once it has been shown (far outside any screen).
inline constexpr int kLauncherPlace = -6667;

class StalledSoundOnRealScreen : public GameOnRealScreen,
                                 public ::testing::WithParamInterface<StalledExitCase> {};

TEST_P(StalledSoundOnRealScreen, EndingTheGameTakesAtMostTwoSecondsWithTheDesktopModeBack) {
    ScratchFolder fifoFolder;
    StalledSoundDevice device{fifoFolder.path()};
    ASSERT_TRUE(device.isOpen());
    RunningGame& game = startGame(device.environment());
    ASSERT_TRUE(game.isStarted());
    ASSERT_TRUE(waitForMainWindow()) << game.logTail();
    ASSERT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());
    ASSERT_TRUE(device.stallOnceWritten(kAnswerTimeout)) << "the sound device never wrote, or never stalled";
    if (GetParam().levelRunning) {
        ASSERT_TRUE(clickAt(kContinue));
        ASSERT_TRUE(game.waitForFrames(kFramesSeen, kAnswerTimeout)) << game.logTail();
    }

    if (GetParam().closeTheLauncher) {
        const auto launcher = windows_->mappedAt(kTitle, kLauncherPlace, kLauncherPlace);
        ASSERT_TRUE(launcher) << "no launcher at its place out of sight";
        ASSERT_TRUE(windows_->sendCloseRequest(*launcher));
    } else {
        ASSERT_TRUE(clickAt(kExit));
    }
    const auto status = game.wait(kEndsWithin);
    ASSERT_TRUE(status) << "the game still runs " << kEndsWithin.count() << " s after it was asked to end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
    // The game put the mode back itself before it ended.
    const auto after = screen();
    EXPECT_TRUE(shows(after, 1024, 768)) << describe(after);
}

INSTANTIATE_TEST_SUITE_P(Exit, StalledSoundOnRealScreen, ::testing::ValuesIn(kStalledExitCases),
                         [](const ::testing::TestParamInfo<StalledExitCase>& info) {
                             return info.param.name;
                         });

// Where the display is not switched the window fills the 1024 x 768 desktop and the scene, which
// fits only once, keeps its middle: a screen without 640 x 480, and one whose switch the player
// turned off.
struct UnswitchedCase {
    const char* name;
    bool has640x480;
    const char* argument;
};

void PrintTo(const UnswitchedCase& c, std::ostream* os) {
    *os << c.name;
}

const UnswitchedCase kUnswitchedCases[] = {
    {"screenWithout640x480", false, ""},
    {"switchTurnedOff", true, "--no-mode-switch"},
};

class UnswitchedScreen : public GameOnRealScreen, public ::testing::WithParamInterface<UnswitchedCase> {
  protected:
    std::string config() const override {
        return GetParam().has640x480 ? dummyConfig() : dummyConfigWithout640x480();
    }
};

TEST_P(UnswitchedScreen, TheModeIsLeftAloneAndTheCentredSceneStartsTheLevel) {
    RunningGame& game = startGame({}, GetParam().argument);
    ASSERT_TRUE(game.isStarted());
    // The switch is made in the main window's load, before it is shown.
    const auto window = waitForMainWindow();
    ASSERT_TRUE(window) << game.logTail();
    const auto shown = screen();
    EXPECT_TRUE(shows(shown, 1024, 768)) << describe(shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->modeName, "1024x768");
    const auto place = windows_->place(*window);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->width, 1024);
    EXPECT_EQ(place->height, 768);
    EXPECT_TRUE(guardiansOf(displayName()).empty()) << "nothing switched, nothing to guard";

    const ScreenPoint scene{(1024 - 640) / 2, (768 - 480) / 2};
    ASSERT_TRUE(clickAt({scene.x + kContinue.x, scene.y + kContinue.y}));
    EXPECT_TRUE(game.waitForFrames(kFramesSeen, kAnswerTimeout)) << "no frames; the game said:\n"
                                                                 << game.logTail();
    const auto playing = screen();
    EXPECT_TRUE(shows(playing, 1024, 768)) << describe(playing);
    EXPECT_EQ(playing ? playing->modeName : "", "1024x768");

    ASSERT_TRUE(clickAt({scene.x + kExit.x, scene.y + kExit.y}));
    const auto status = game.wait(kAnswerTimeout);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
}

INSTANTIATE_TEST_SUITE_P(Unswitched, UnswitchedScreen, ::testing::ValuesIn(kUnswitchedCases),
                         [](const ::testing::TestParamInfo<UnswitchedCase>& info) {
                             return info.param.name;
                         });

// Two monitors of 1024 x 768, the primary one on the right (the dummy driver lights DUMMY1 once it
// has a mode): the monitor that switches is the one that shows the game.
class GameOnTwoOutputs : public GameOnRealScreen {
  protected:
    void SetUp() override {
        GameOnRealScreen::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(lightSecondOutputAsPrimaryOnTheRight(displayName()));
        const auto both = screen();
        ASSERT_TRUE(both && both->screenWidth == 2048 && both->output == "DUMMY1") << describe(both);
    }
};

TEST_F(GameOnTwoOutputs, TheWindowFillsThePrimaryOutputThatIsSwitched) {
    RunningGame& game = startGame();
    ASSERT_TRUE(game.isStarted());
    const ScreenPoint primary{1024, 0};
    const auto window = waitForMainWindow(primary);
    ASSERT_TRUE(window) << "no main window at the primary output's corner; the game said:\n"
                        << game.logTail();
    const auto playing = screen();
    ASSERT_TRUE(playing);
    EXPECT_EQ(playing->output, "DUMMY1");
    EXPECT_EQ(playing->modeWidth, 640) << describe(playing);
    EXPECT_EQ(playing->modeHeight, 480) << describe(playing);
    EXPECT_EQ(playing->x, 1024);
    const auto place = windows_->place(*window);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->x, 1024);
    EXPECT_EQ(place->y, 0);
    EXPECT_EQ(place->width, 640);
    EXPECT_EQ(place->height, 480);

    ASSERT_TRUE(clickAt({primary.x + kContinue.x, kContinue.y}));
    ASSERT_TRUE(game.waitForFrames(kFramesSeen, kAnswerTimeout)) << game.logTail();
    ASSERT_TRUE(clickAt({primary.x + kExit.x, kExit.y}));
    const auto status = game.wait(kAnswerTimeout);
    ASSERT_TRUE(status) << "Exit did not end the game";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
    const auto after = screen();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->screenWidth, 2048) << describe(after);
    EXPECT_EQ(after->modeWidth, 1024) << describe(after);
    EXPECT_EQ(after->lit.size(), 2u);
}

// The one-game guard where another user has prepared the places a guard could lie in (the user's
// folder in /tmp as a folder open to all, a link or a file) or the user's runtime folder cannot
// take it (unwritable, too long for a socket's address). Two games in the order that used to leave
// 640 x 480: the first switches, a second starts, the first ends first. The second must not play
// with the switched mode as the desktop's, and the desktop's mode is back at the end.
struct HostilePlaceCase {
    const char* name;
    const char* tmpEntry;   // what another user left as /tmp/glim-<uid>: "folder", "link", "file" or none
    const char* runtimeDir; // the user's $XDG_RUNTIME_DIR: "unwritable", "veryLong" or none (unset)
};

void PrintTo(const HostilePlaceCase& c, std::ostream* os) {
    *os << c.name;
}

const HostilePlaceCase kHostilePlaces[] = {
    {"tmpFolderOpenToAll", "folder", ""},
    {"tmpLink", "link", ""},
    {"tmpFile", "file", ""},
    {"runtimeFolderUnwritable", "", "unwritable"},
    {"runtimeFolderVeryLong", "", "veryLong"},
};

// A user with no account for the game to run as, so that /tmp/glim-<uid> is the test's own.
std::optional<uid_t> unusedUser() {
    for (uid_t uid = 50000 + static_cast<uid_t>(getpid() % 10000); uid < 65000; ++uid) {
        if (!getpwuid(uid))
            return uid;
    }
    return std::nullopt;
}

class HostileGuardPlace : public GameOnRealScreen, public ::testing::WithParamInterface<HostilePlaceCase> {
  protected:
    void TearDown() override {
        GameOnRealScreen::TearDown();
        std::error_code ignored;
        if (!planted_.empty())
            std::filesystem::remove_all(planted_, ignored);
    }
    std::string planted_;
};

TEST_P(HostileGuardPlace, ASecondGameNeverTakesTheSwitchedModeAndTheDesktopsModeComesBack) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the player and the other user are two users: only root can make them here";
    const auto player = unusedUser();
    ASSERT_TRUE(player);
    ScratchFolder scratch; // the other user's (root's) and the player's folders
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    const std::string tmpEntry = GetParam().tmpEntry;
    planted_ = "/tmp/glim-" + std::to_string(*player);
    if (tmpEntry == "folder") {
        ASSERT_EQ(mkdir(planted_.c_str(), 0777), 0);
        ASSERT_EQ(chmod(planted_.c_str(), 0777), 0);
    } else if (tmpEntry == "link") {
        ASSERT_EQ(symlink(scratch.path().c_str(), planted_.c_str()), 0);
    } else if (tmpEntry == "file") {
        std::ofstream{planted_} << "not a folder\n";
    }
    std::map<std::string, std::string> environment{{"HOME", scratch.path() + "/home"},
                                                   {"XDG_RUNTIME_DIR", ""}};
    ASSERT_EQ(mkdir(environment["HOME"].c_str(), 0700), 0);
    ASSERT_EQ(chown(environment["HOME"].c_str(), *player, *player), 0);
    const std::string runtimeDir = GetParam().runtimeDir;
    if (!runtimeDir.empty()) {
        std::string path = scratch.path() + "/run";
        if (runtimeDir == "veryLong")
            path += "/" + std::string(120, 'r');
        std::filesystem::create_directories(path);
        ASSERT_EQ(chown(path.c_str(), *player, *player), 0);
        ASSERT_EQ(chmod(path.c_str(), runtimeDir == "unwritable" ? 0500 : 0700), 0);
        environment["XDG_RUNTIME_DIR"] = path;
    }

    RunningGame& first = startGame(environment, {}, player);
    ASSERT_TRUE(first.isStarted());
    ASSERT_TRUE(waitForMainWindow()) << first.logTail();
    ASSERT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());

    RunningGame second{launchIn(folder_->path(), environment, {}, player)};
    ASSERT_TRUE(second.isStarted());
    const auto secondStatus = second.wait(kAnswerTimeout);
    ASSERT_TRUE(secondStatus) << "the second start still runs: it plays beside the first";
    EXPECT_TRUE(WIFEXITED(*secondStatus) && WEXITSTATUS(*secondStatus) == 0)
        << describeStatus(*secondStatus) << "; it said:\n"
        << second.logTail();
    EXPECT_EQ(guardiansOf(displayName()).size(), 1u);

    // The first ends first; nothing may be left to switch the screen back to 640 x 480.
    ASSERT_TRUE(clickAt(kExit));
    const auto firstStatus = first.wait(kAnswerTimeout);
    ASSERT_TRUE(firstStatus);
    EXPECT_TRUE(WIFEXITED(*firstStatus) && WEXITSTATUS(*firstStatus) == 0) << describeStatus(*firstStatus);
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
    EXPECT_TRUE(waitForNoGuardian());
}

INSTANTIATE_TEST_SUITE_P(OneGame, HostileGuardPlace, ::testing::ValuesIn(kHostilePlaces),
                         [](const ::testing::TestParamInfo<HostilePlaceCase>& info) {
                             return info.param.name;
                         });

// The guard's abstract name, as the game names it for this user and display.
std::string guardAddressName(const std::string& displayName) {
    return "glim-" + std::to_string(geteuid()) + "-x11-" + displayName;
}

int connectToGuard(const std::string& name, std::chrono::milliseconds wait) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    timeval timeout{0, static_cast<suseconds_t>(wait.count() * 1000)};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Another user's program holding the game's guard: a second game must not believe it, and plays
// without switching, saying so.
TEST_F(GameOnRealScreen, AGuardHeldByAnotherUserLeavesTheModeAloneAndSaysSo) {
    if (geteuid() != 0)
        GTEST_SKIP() << "another user is needed, and only root can act as one here";
    const std::string name = guardAddressName(displayName());
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    const pid_t stranger = fork();
    ASSERT_GE(stranger, 0);
    if (stranger == 0) { // system calls only, then _exit: the child of a threaded program
        if (setresuid(65534, 65534, 65534) != 0)
            _exit(2);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
            listen(fd, 8) != 0)
            _exit(3);
        (void)write(ready[1], "H", 1);
        for (;;) {
            const int start = accept(fd, nullptr, nullptr);
            (void)write(start, "F", 1); // answers as a game would
            close(start);
        }
    }
    close(ready[1]);
    char held = 0;
    const bool holding = read(ready[0], &held, 1) == 1;
    close(ready[0]);
    struct EndStranger {
        pid_t pid;
        ~EndStranger() {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } endStranger{stranger};
    ASSERT_TRUE(holding) << "the other user's program could not take the name";

    RunningGame& game = startGame();
    ASSERT_TRUE(game.isStarted());
    ASSERT_TRUE(waitForMainWindow()) << "the game did not play; it said:\n" << game.logTail();
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
    EXPECT_TRUE(guardiansOf(displayName()).empty()) << "nothing switched, nothing to guard";
    const std::string said = game.logTail();
    EXPECT_NE(
        said.find("glim: the one-game guard of this desktop cannot be had; the display's mode is left as "
                  "it is\n"),
        std::string::npos)
        << said;
    ASSERT_TRUE(clickAt({(1024 - 640) / 2 + kExit.x, (768 - 480) / 2 + kExit.y}));
    const auto status = game.wait(kAnswerTimeout);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
    EXPECT_TRUE(shows(screen(), 1024, 768)) << describe(screen());
}

// The guardian signalled before the game is killed, and both terminated at once as `pkill glim`
// does (the game's name is part of the guardian's): the desktop's mode comes back every round.
struct GuardianSignalCase {
    const char* name;
    int guardianSignal;
    bool together; // the game terminated with the guardian, instead of killed with -9 afterwards
    // With together: the guardian's SIGTERM comes only once the game has ended, as pkill's second
    // signal can when the game goes at once.
    bool guardianAfterTheGame = false;
};

void PrintTo(const GuardianSignalCase& c, std::ostream* os) {
    *os << c.name;
}

const GuardianSignalCase kGuardianSignals[] = {
    {"guardianTerminatedThenGameKilled", SIGTERM, false},
    {"guardianKilledThenGameKilled", SIGKILL, false},
    {"bothTerminatedAtOnce", SIGTERM, true},
    {"gameTerminatedThenItsGuardian", SIGTERM, true, true},
};

inline constexpr int kSignalRounds = 3;

class GuardianSignalled : public GameOnRealScreen,
                          public ::testing::WithParamInterface<GuardianSignalCase> {};

TEST_P(GuardianSignalled, TheDesktopsModeComesBack) {
    for (int round = 1; round <= kSignalRounds; ++round) {
        RunningGame& game = startGame();
        ASSERT_TRUE(game.isStarted());
        ASSERT_TRUE(waitForMainWindow()) << game.logTail();
        ASSERT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());
        const auto guardians = guardiansOf(displayName());
        ASSERT_EQ(guardians.size(), 1u);
        const int guardian = guardians.front();

        std::optional<int> ended; // the game's status, when it was waited for already
        if (GetParam().together) {
            // pkill goes through the processes in the order of their ids: the game, then its guardian.
            ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
            if (GetParam().guardianAfterTheGame) {
                ended = game.wait(kAnswerTimeout);
                ASSERT_TRUE(ended) << "round " << round << ": the game did not end";
            }
            ASSERT_EQ(kill(guardian, SIGTERM), 0);
        } else {
            ASSERT_EQ(kill(guardian, GetParam().guardianSignal), 0);
            if (GetParam().guardianSignal == SIGKILL) {
                // The game sees its guardian go and starts another.
                EXPECT_TRUE(waitUntil(
                    [&] {
                        const auto now = guardiansOf(displayName());
                        return now.size() == 1 && now.front() != guardian;
                    },
                    kAnswerTimeout, "a new guardian"))
                    << "round " << round << ": no new guardian";
            } else {
                std::this_thread::sleep_for(300ms); // SIGTERM acts at once, if it acts at all
                EXPECT_EQ(guardiansOf(displayName()), guardians) << "round " << round;
            }
            ASSERT_EQ(kill(game.pid(), SIGKILL), 0);
        }
        const auto status = ended ? ended : game.wait(kAnswerTimeout);
        ASSERT_TRUE(status) << "round " << round;
        EXPECT_TRUE(WIFSIGNALED(*status)) << describeStatus(*status);
        const auto back = waitForScreen(1024, 768, kAnswerTimeout);
        EXPECT_TRUE(shows(back, 1024, 768)) << "round " << round << ": " << describe(back);
        EXPECT_TRUE(waitForNoGuardian()) << "round " << round;
        if (HasFailure())
            return;
    }
    std::printf("%s: %d of %d rounds with the desktop's mode back\n", GetParam().name, kSignalRounds,
                kSignalRounds);
}

INSTANTIATE_TEST_SUITE_P(Guardian, GuardianSignalled, ::testing::ValuesIn(kGuardianSignals),
                         [](const ::testing::TestParamInfo<GuardianSignalCase>& info) {
                             return info.param.name;
                         });

// Connections to the game's guard by the same user, paced at a rate over several threads, each
// hung up at once, as a misbehaving script would make them.
class GuardFlood {
  public:
    GuardFlood(std::string name, int perSecond) : name_(std::move(name)) {
        const auto every = std::chrono::microseconds(1'000'000 * kThreads / perSecond);
        for (int t = 0; t < kThreads; ++t) {
            threads_.emplace_back([this, every] {
                auto next = Clock::now();
                while (!stop_) {
                    const int fd = connectToGuard(name_, 100ms);
                    if (fd >= 0) {
                        close(fd);
                        ++made_;
                    }
                    next += every;
                    std::this_thread::sleep_until(next);
                }
            });
        }
    }
    ~GuardFlood() { stop(); }
    // The connections made, once stopped.
    int stop() {
        stop_ = true;
        for (auto& t : threads_)
            if (t.joinable())
                t.join();
        return made_;
    }

  private:
    static constexpr int kThreads = 4;
    std::string name_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> made_ = 0;
    std::vector<std::thread> threads_;
};

inline constexpr int kFloodRate = 2900; // connections a second, the top of what was seen
inline constexpr auto kFloodWindow = 10s;
inline constexpr int kFloodRounds = 3;

int median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Frames in the ten seconds after Continue, with and without a flood on the guard's socket; during
// the flood a later start is still answered. The counts are printed and recorded, not judged
// against a figure: the machine is shared.
TEST_F(GameOnRealScreen, AFloodOfStartsLeavesTheFrameLoopRunningAndALaterStartIsStillAnswered) {
    std::vector<int> quiet;
    std::vector<int> flooded;
    std::vector<int> rates;
    std::vector<int> quietSpacing;
    std::vector<int> floodedSpacing;
    for (int round = 0; round < 2 * kFloodRounds; ++round) {
        const bool flood = round % 2 == 1;
        RunningGame& game = startGame();
        ASSERT_TRUE(game.isStarted());
        ASSERT_TRUE(waitForMainWindow()) << game.logTail();
        ASSERT_TRUE(shows(waitForScreen(640, 480, kAnswerTimeout), 640, 480)) << describe(screen());
        std::optional<GuardFlood> flooding;
        if (flood)
            flooding.emplace(guardAddressName(displayName()), kFloodRate);
        ASSERT_TRUE(clickAt(kContinue));
        const int before = game.framesLogged();
        const auto startedAt = Clock::now();
        if (flood) {
            std::this_thread::sleep_for(2s);
            ScratchFolder elsewhere;
            RunningGame later{launchIn(elsewhere.path())};
            const auto status = later.wait(kAnswerTimeout);
            ASSERT_TRUE(status) << "the later start did not end";
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
                << "the later start was not answered during the flood: " << describeStatus(*status);
        }
        std::this_thread::sleep_until(startedAt + kFloodWindow);
        const std::vector<long> ticks = game.frameTicks();
        const int frames = static_cast<int>(ticks.size()) - before;
        (flood ? flooded : quiet).push_back(frames);
        // The spacing of frames that follow one another within a level (a lost level leaves a gap).
        std::vector<int> gaps;
        for (std::size_t i = static_cast<std::size_t>(std::max(before, 0)) + 1; i < ticks.size(); ++i)
            gaps.push_back(static_cast<int>(ticks[i] - ticks[i - 1]));
        (flood ? floodedSpacing : quietSpacing).push_back(median(gaps));
        if (flooding)
            rates.push_back(flooding->stop() / static_cast<int>(kFloodWindow.count()));
        EXPECT_TRUE(game.isRunning());
        EXPECT_GT(frames, 0) << "no frame at all in " << kFloodWindow.count() << " s";
        ASSERT_TRUE(clickAt(kExit) || !game.isRunning());
        ASSERT_TRUE(game.wait(kAnswerTimeout));
    }
    RecordProperty("framesWithoutFlood", median(quiet));
    RecordProperty("framesWithFlood", median(flooded));
    std::printf("median frame spacing: without a flood %d ms, with %d ms\n", median(quietSpacing),
                median(floodedSpacing));
    std::printf("frames in %d s after Continue: without a flood %d %d %d (median %d), with %d to %d "
                "connections a second %d %d %d (median %d)\n",
                static_cast<int>(kFloodWindow.count()), quiet[0], quiet[1], quiet[2], median(quiet),
                *std::min_element(rates.begin(), rates.end()), *std::max_element(rates.begin(), rates.end()),
                flooded[0], flooded[1], flooded[2], median(flooded));
}

} // namespace
} // namespace display::testing
