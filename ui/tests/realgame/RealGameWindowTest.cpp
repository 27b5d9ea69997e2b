// The real game under openbox as a player meets it: the buttons' designed faces, the launcher out
// of sight whatever openbox does with its place, Alt+Tab, and a keyboard path that used to end the
// program by accident.
#include "tests/support/realgame/GameOnServer.h"

#include <chrono>
#include <iostream>

namespace ui::test {
namespace {

using namespace ::test_support;
using RealGame = GameOnServer;

using namespace std::chrono_literals;

struct Face {
    const char* name;
    QRect area; // on the 640 x 480 screen, inset clear of the button's edges
    QRgb designed;
};

const Face kFaces[] = {
    {"Continue", {183 + 4, 183 + 4, 113 - 8, 25 - 8}, qRgb(255, 255, 192)},
    {"New Game", {512 + 4, 112 + 4, 113 - 8, 25 - 8}, qRgb(255, 255, 192)},
    {"Exit", {512 + 4, 144 + 4, 113 - 8, 25 - 8}, qRgb(192, 255, 192)},
};

std::string rgb(QRgb c) {
    return "(" + std::to_string(qRed(c)) + ", " + std::to_string(qGreen(c)) + ", " +
           std::to_string(qBlue(c)) + ")";
}

// Regression: the desktop's style washed the faces out with its gradient, (238, 244, 223) for
// Continue; openbox pulled the launcher into the top-left corner, where it showed; and without a
// sound card ALSA wrote eight "cannot find card" lines to the terminal.
TEST_F(RealGame, ButtonsShowTheirDesignedFlatFacesAndTheLauncherNeverShows) {
    // A desktop that asks every program for another style, and SDL's own choice of sound driver.
    ASSERT_NO_FATAL_FAILURE(startGame({"QT_STYLE_OVERRIDE=Fusion", "SDL_AUDIODRIVER="}));
    const QString main = mainWindow();
    ASSERT_FALSE(main.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == main; }, 10s))
        << "active: " << activeWindow().toStdString();
    const QImage shot = screen();
    for (const Face& face : kFaces) {
        const QRgb seen = medianColour(shot, face.area);
        std::cout << "median face of " << face.name << ": " << rgb(seen) << '\n';
        EXPECT_EQ(rgb(seen), rgb(face.designed)) << face.name;
    }
    EXPECT_EQ(launcherPixelsShown(), "");
    // The sound device opens when the first sound plays: the crash of a lost game.
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    EXPECT_FALSE(log().contains("ALSA lib")) << log().toStdString();
}

// Whether a row of `area` has a pixel that is not the window's cyan.
bool drawnIn(const QImage& shot, QRect area, int y) {
    for (int x = area.left(); x <= area.right(); ++x)
        if (shot.pixel(x, y) != qRgb(0, 255, 255))
            return true;
    return false;
}

// Regression: the desktop's style drew "Levels" and "Skill" above their frames, and opened a list
// over its box, the entry picked lying on the box.
TEST_F(RealGame, FrameCaptionsSitOnTheFrameLineAndTheLevelsListOpensBelowItsBox) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    const QImage shot = screen();
    for (const QRect frame : {QRect(512, 200, 113, 73), QRect(512, 280, 113, 73)}) {
        // The top line, seen right of the caption; the caption's letters near its left end, on
        // the rows where the line does not run.
        const QRect right(frame.x() + 95, frame.y(), 1, 1);
        const QRect caption(frame.x() + 12, frame.y(), 40, 1);
        int line = -1, top = -1, bottom = -1;
        for (int y = frame.y(); y < frame.y() + 30; ++y) {
            if (drawnIn(shot, right, y)) {
                if (line < 0)
                    line = y;
            } else if (drawnIn(shot, caption, y)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        std::cout << "frame at y " << frame.y() << ": line at " << line << ", caption from " << top << " to "
                  << bottom << '\n';
        ASSERT_GE(line, 0);
        EXPECT_LT(top, line);
        EXPECT_GT(bottom, line);
    }

    // menu1 at (16, 32) in Levels, 81 x 23: its box spans y 232 to 254 on the screen. Open, its
    // list marks the entry picked ("Mixed", the last) with the highlight's blue.
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == mainWindow(); }, 10s));
    click({568, 243});
    const auto highlighted = [](QRgb p) { return qBlue(p) > qRed(p) + 60 && qGreen(p) < 200; };
    int first = -1, last = -1;
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage open = screen();
            first = last = -1;
            for (int y = 180; y < 400; ++y)
                if (highlighted(open.pixel(590, y))) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            return first >= 0;
        },
        10s))
        << "the list did not open";
    std::cout << "Levels list: entry picked shown from y " << first << " to " << last << '\n';
    EXPECT_GT(first, 254) << "the list lies over its box";
    xdotool({"key", "Escape"});
}

// Regression: Alt+Tab went to the launcher, which openbox had pulled into view, and every key went
// nowhere from then on.
TEST_F(RealGame, AltTabLeavesTheMainWindowOnTopWithTheFocusBetweenAndDuringLevels) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    const QString main = mainWindow();
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == main; }, 10s));
    for (int round = 1; round <= 2; ++round) {
        xdotool({"key", "alt+Tab"});
        pause(1s); // openbox switches on the release of Alt, then the launcher hands on
        EXPECT_TRUE(waitUntil([&] { return activeWindow() == main; }, 10s))
            << "round " << round << ": the active window is " << activeWindow().toStdString();
    }
    // The keys still reach the game: Enter presses Continue, which kept the focus.
    const qsizetype before = framesLogged();
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return framesLogged() > before + 20; }, kGenerousWait))
        << "no level after Enter";
    xdotool({"key", "alt+Tab"});
    pause(1s);
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == main; }, 10s)) << "during the level";
    EXPECT_EQ(launcherPixelsShown(), "");
}

// Regression: the arrow walked the focus from New Game to Exit, and Enter then ended the program.
TEST_F(RealGame, NewGameClickThenRightThenEnterKeepsTheGameRunning) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    click(kNewGameCentre);
    xdotool({"key", "Right"});
    xdotool({"key", "Return"}); // presses New Game, which kept the focus
    pause(2s);
    ASSERT_TRUE(gameRunning()) << "the program ended";
    EXPECT_EQ(activeWindow(), mainWindow());
    ASSERT_NO_FATAL_FAILURE(exitGame());
}

} // namespace
} // namespace ui::test
