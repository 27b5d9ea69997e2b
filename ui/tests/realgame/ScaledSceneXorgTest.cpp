// The real game on Xorg's dummy driver with a 1920 x 1080 desktop that offers no 640 x 480 mode:
// the mode stays, the scene is drawn twice as large in the middle of the screen with cyan around
// it, and presses on the cyan, at the places the player sees, steer the ship. Driven with xdotool,
// looked at through the server's own screen.
#include "tests/support/ScratchFolder.h"
#include "tests/support/Subprocess.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XServers.h"
#include "tests/support/Xdotool.h"
#include "tests/support/XrandrQuery.h"
#include "tests/support/realgame/RunningGame.h"
#include "tests/support/realgame/ScreenGrab.h"
#include "tests/support/windows/SceneShot.h"

#include <QDir>
#include <QImage>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;
using test_support::Subprocess;

inline constexpr QSize kOutput{1920, 1080};

// The ship is drawn at row 320 of the playfield, 32 pixels high, in a column of 32 pixels.
QRect shipCell(int column) {
    return {column, 320, 32, 32};
}

class ScaledSceneOnXorg : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.emplace(test_support::XorgServer::start(test_support::dummyConfig1920x1080Without640x480()));
        if (!server_->isRunning())
            GTEST_SKIP() << server_->failure();
        ASSERT_TRUE(test_support::xdotoolInstalled())
            << "xdotool is needed (scripts/deps --test installs it)";
        ASSERT_TRUE(test_support::shows(screen(), 1920, 1080)) << test_support::describe(screen());
        x_ = XOpenDisplay(server_->displayName().c_str());
        ASSERT_NE(x_, nullptr);
        ASSERT_TRUE(folder_.isValid());
    }

    void TearDown() override {
        game_.reset();
        if (x_)
            XCloseDisplay(x_);
    }

    std::optional<test_support::XrandrState> screen() const {
        return test_support::queryXrandr(server_->displayName());
    }

    void startGame() { game_.emplace(gameOnDisplay(server_->displayName(), folder_.path())); }

    QImage shot() { return grabScreen(x_); } // the whole screen, as the player sees it

    // Polls the screen until it passes `check` ("" meaning it does) or the time is up; the last
    // answer. The screenshot taken last stays in lastShot_ (and, with GLIM_TEST_SHOTS naming a
    // folder, in a file there to look at).
    std::string waitForScreen(const std::function<std::string(const QImage&)>& check, const char* name) {
        std::string problem;
        test_support::waitUntil(
            [&] {
                lastShot_ = shot();
                problem = check(lastShot_);
                return problem.empty();
            },
            kGenerousWait, name, 50ms);
        if (const QByteArray dir = qgetenv("GLIM_TEST_SHOTS"); !dir.isEmpty())
            lastShot_.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + ".png"));
        return problem;
    }

    bool click(QPoint at, int button) {
        return test_support::xdotoolSucceeds(
            server_->displayName(),
            {"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", std::to_string(button)},
            kGenerousWait);
    }

    std::optional<test_support::XorgServer> server_;
    Display* x_ = nullptr;
    ScratchFolder folder_; // the game's working directory
    std::optional<RunningGame> game_;
    QImage lastShot_;
};

TEST_F(ScaledSceneOnXorg, TheSceneIsDrawnTwiceAsLargeInTheMiddleAndItsCyanSteersTheShip) {
    startGame();
    ASSERT_TRUE(game_->isStarted());
    const SceneOnScreen scene = centredScene(kOutput, 2);
    ASSERT_EQ(scene.origin, QPoint(320, 60));

    // 974 x 744 pixels of playfield from (334, 74): every pixel of the sky a square of four.
    EXPECT_EQ(waitForScreen([&](const QImage& s) { return skyDifference(s, scene, {kContinueOnPlayfield}); },
                            "scaled-start"),
              "");
    EXPECT_EQ(cyanDifference(lastShot_, scene), "");
    EXPECT_TRUE(test_support::shows(screen(), 1920, 1080)) << "the desktop's mode stays";

    // The ship starts in the middle column (224). A left press on the scene's bare cyan, between
    // the Skill frame and the status labels, moves it one column left; a right press on the
    // surround, far outside the scene, moves it back.
    ASSERT_TRUE(click(onScreen(scene, {600, 385}), 1));
    EXPECT_EQ(waitForScreen(
                  [&](const QImage& s) -> std::string {
                      if (showsSky(s, scene, shipCell(192)))
                          return "no ship drawn at column 192";
                      if (!showsSky(s, scene, shipCell(224)))
                          return "something drawn at column 224";
                      return skyDifference(s, scene, {shipCell(192), kContinueOnPlayfield});
                  },
                  "scaled-left"),
              "");
    ASSERT_TRUE(click({100, 540}, 3));
    EXPECT_EQ(waitForScreen(
                  [&](const QImage& s) -> std::string {
                      return showsSky(s, scene, shipCell(224)) ? "no ship drawn at column 224" : "";
                  },
                  "scaled-right"),
              "");

    // Exit, at its scaled place, ends the game and leaves the desktop's mode as it was.
    ASSERT_TRUE(click(onScreen(scene, {512 + 56, 144 + 12}), 1));
    const auto status = game_->wait(kGenerousWait);
    ASSERT_TRUE(status) << "Exit did not end the game";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    EXPECT_TRUE(test_support::shows(screen(), 1920, 1080)) << test_support::describe(screen());
}

} // namespace
} // namespace ui::test
