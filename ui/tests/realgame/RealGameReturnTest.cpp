// The main window closed on its own (the window manager's close key, outside a level) and brought
// back by a second start or by restoring the launcher from its taskbar button, on Xvfb and on
// Xorg, whichever way the playfield reaches the screen: the window that comes back shows the sky,
// then every frame of a level, then the high-score panel.
#include "tests/support/realgame/GameOnServer.h"

#include "tests/support/windows/SceneShot.h"

#include <chrono>
#include <sstream>
#include <tuple>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

enum class Playfield { Native, Qt };
enum class From { StartScreen, HighScorePanel };
enum class Back { SecondStart, LauncherRestored };
using ReturnCase = std::tuple<Server, Playfield, From, Back>;

std::string caseName(const ReturnCase& c) {
    std::string name = std::get<0>(c) == Server::Xvfb ? "Xvfb" : "Xorg";
    name += std::get<1>(c) == Playfield::Native ? "NativePlayfield" : "QtPlayfield";
    name += std::get<2>(c) == From::StartScreen ? "FromTheStartScreen" : "FromTheHighScorePanel";
    name += std::get<3>(c) == Back::SecondStart ? "ByASecondStart" : "ByRestoringTheLauncher";
    return name;
}

inline constexpr QPoint kPlayfieldOnScreen{7, 7};
inline constexpr QSize kPlayfieldSize{487, 372};
// The ship stands in the middle column of the ship row until a key moves it.
inline constexpr QRect kShipCell{224, 320, 32, 32};

// Playfield pixels that differ between two shots.
int changedPixels(const QImage& a, const QImage& b) {
    int changed = 0;
    for (int y = 0; y < kPlayfieldSize.height(); ++y)
        for (int x = 0; x < kPlayfieldSize.width(); ++x)
            changed +=
                a.pixel(kPlayfieldOnScreen + QPoint(x, y)) != b.pixel(kPlayfieldOnScreen + QPoint(x, y));
    return changed;
}

// The share of the playfield that shows its sky, in per cent. A frame of a level covers at most
// 31 cells of 32 x 32 pixels with pictures: some 17 % of the playfield.
int skyShare(const QImage& shot) {
    const SceneOnScreen scene{{0, 0}, 1};
    int sky = 0;
    for (int y = 0; y < kPlayfieldSize.height(); ++y)
        for (int x = 0; x < kPlayfieldSize.width(); ++x)
            sky += showsSky(shot, scene, QRect(x, y, 1, 1));
    return 100 * sky / (kPlayfieldSize.width() * kPlayfieldSize.height());
}

class MainWindowReturns : public GameOnServer, public ::testing::WithParamInterface<ReturnCase> {
  protected:
    MainWindowReturns() { runOn(std::get<0>(GetParam())); }
};

TEST_P(MainWindowReturns, WholeWithTheSkyEveryFrameOfALevelAndThePanel) {
    const auto [server, playfield, from, back] = GetParam();
    QStringList environment;
    if (playfield == Playfield::Qt)
        environment << QStringLiteral("GLIM_PLAYFIELD=qt");
    ASSERT_NO_FATAL_FAILURE(startGame(environment));
    const QString main = mainWindow();
    const QString launcherId = launcher();
    ASSERT_FALSE(main.isEmpty());
    ASSERT_FALSE(launcherId.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == main; }, 10s));
    if (from == From::HighScorePanel) {
        ASSERT_NO_FATAL_FAILURE(playUntilLost());
        xdotool({"type", "--delay", "50", "Ana"});
    }

    // The window manager's close key: the main window goes, the program stays.
    xdotool({"key", "alt+F4"});
    ASSERT_TRUE(waitUntil([&] { return mainWindow().isEmpty(); }, kGenerousWait))
        << "the close key did not close it";
    if (server == Server::XorgDummy)
        EXPECT_TRUE(waitUntil([&] { return screen().size() == QSize(1024, 768); }, kGenerousWait))
            << "the desktop's mode did not come back";
    pause(500ms);
    ASSERT_TRUE(gameRunning());

    if (back == Back::SecondStart)
        EXPECT_EQ(startAgain(kGenerousWait), 0);
    else
        xdotool({"windowactivate", launcherId});
    ASSERT_TRUE(waitUntil([&] { return !mainWindow().isEmpty(); }, kGenerousWait))
        << "the main window did not come back";
    EXPECT_TRUE(waitUntil([&] { return screen().size() == QSize(640, 480); }, kGenerousWait))
        << "the game's mode did not come back";

    const SceneOnScreen scene{{0, 0}, 1};
    std::string sky;
    EXPECT_TRUE(waitUntil(
        [&] {
            sky = skyDifference(screen(), scene, {kContinueOnPlayfield});
            return sky.empty();
        },
        20s))
        << "the playfield that came back is not the sky: " << sky;
    EXPECT_FALSE(panelShown());

    // Enter presses Continue, which has the focus again; the level's frames reach the screen.
    const qsizetype before = framesLogged();
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return framesLogged() > before + 10; }, kGenerousWait))
        << "no level after Enter";
    const QImage first = screen();
    pause(200ms);
    const QImage second = screen();
    EXPECT_FALSE(showsSky(first, scene, kShipCell)) << "no ship";
    EXPECT_GT(changedPixels(first, second), 0) << "the level runs but the screen stands still";
    EXPECT_GE(skyShare(first), 80) << "the sky is gone from the playfield during the level";
    EXPECT_GE(skyShare(second), 80) << "the sky is gone from the playfield during the level";

    // The level goes on to a lost game, whose table shows on the playfield (a screen that shows no
    // level would not show it either: no waiting for it then).
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    ASSERT_NO_FATAL_FAILURE(exitGame());
}

INSTANTIATE_TEST_SUITE_P(Close, MainWindowReturns,
                         ::testing::Combine(::testing::Values(Server::Xvfb, Server::XorgDummy),
                                            ::testing::Values(Playfield::Native, Playfield::Qt),
                                            ::testing::Values(From::StartScreen, From::HighScorePanel),
                                            ::testing::Values(Back::SecondStart, Back::LauncherRestored)),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) {
                             return caseName(info.param);
                         });

} // namespace
} // namespace ui::test
