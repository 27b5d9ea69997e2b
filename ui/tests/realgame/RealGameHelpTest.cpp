// The help on the real game: F1 during a level shows the panel over the playfield and stops the
// frames, Escape closes it and the level stays paused under its sign until P goes on.
#include "tests/support/realgame/SteeredGame.h"

#include <QDir>
#include <algorithm>
#include <chrono>
#include <iostream>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

inline constexpr auto kWithin = kGenerousWait;
const QRgb kFace = qRgb(255, 255, 192); // the help's face, and the pause sign's

class RealHelp : public SteeredGame {
  protected:
    // Waits for the sight line, reading every line that comes before it.
    bool seen(const QByteArray& wanted) {
        bool found = false;
        waitUntil(
            [&] {
                for (const QByteArray& line : newSightLines())
                    found = found || line == wanted;
                return found;
            },
            kWithin);
        return found;
    }
    // Whether the frames stand still: none logged over a stretch of many frame periods.
    bool framesStandStill() {
        const qsizetype before = framesLogged();
        pause(600ms);
        return framesLogged() == before;
    }
    QImage savedScreen(const char* name) {
        const QImage shot = screen();
        const QString path = QDir::current().filePath(QString::fromLatin1(name));
        shot.save(path);
        std::cout << name << ": " << path.toStdString() << '\n';
        return shot;
    }
};

// Share of the pixels of an area that show the face colour.
double faceShare(const QImage& shot, QRect area) {
    const int face = pixelsWhere(shot, area, [](QRgb p) { return p == kFace; });
    return double(face) / (area.width() * area.height());
}

// Pixels of an area that are strongly red, as the digits 1 to 5 are.
int redPixels(const QImage& shot, QRect area) {
    return pixelsWhere(shot, area, [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80; });
}

TEST_F(RealHelp, F1DuringALevelShowsThePanelAndEscapeClosesItWithTheLevelStillPaused) {
    ASSERT_NO_FATAL_FAILURE(startGame({"QT_LOGGING_RULES=glim.frame.debug=true;glim.sight.debug=true"}));
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == mainWindow(); }, kWithin));
    xdotool({"key", "Return"}); // Continue has the focus
    ASSERT_TRUE(nextFrame(kWithin)) << "no level on Enter";
    ASSERT_FALSE(framesStandStill()) << "the level is not running";

    xdotool({"key", "F1"});
    ASSERT_TRUE(seen("help shown"));
    EXPECT_TRUE(framesStandStill()) << "the level goes on under the help";
    const QImage help = savedScreen("real-help-shown.png");
    // The playfield lies at (7, 7), 487 x 372: the panel's face covers it, where the sky and the
    // falling objects were, the pause sign's middle too. Text and pictures take the rest.
    EXPECT_GT(faceShare(help, {7, 7, 487, 372}), 0.75);
    EXPECT_GT(faceShare(help, {330, 10, 150, 12}), 0.99) << "the face right of the title";
    EXPECT_GT(faceShare(help, {7 + 93, 7 + 165, 300, 41}), 0.6) << "the panel over the pause sign";
    // The digits 1 to 5 stand in the first rule's row (panel y 28 to 52, x 12 to 136).
    EXPECT_GT(redPixels(help, {7 + 12, 7 + 28, 124, 24}), 150) << "the digits beside their rule";
    // Outside the playfield nothing changed: the cyan between it and the buttons.
    EXPECT_EQ(medianColour(help, {496, 200, 10, 150}), qRgb(0, 255, 255));

    xdotool({"key", "Escape"});
    ASSERT_TRUE(seen("help hidden"));
    EXPECT_TRUE(framesStandStill()) << "the level went on when the help closed";
    const QImage paused = savedScreen("real-help-closed.png");
    // The pause sign in the middle of the playfield, the sky again where the help's title was.
    EXPECT_GT(faceShare(paused, {7 + 93 + 4, 7 + 165 + 4, 300 - 8, 41 - 8}), 0.6) << "the pause sign";
    EXPECT_LT(faceShare(paused, {330, 10, 150, 12}), 0.05) << "the help is gone";
    EXPECT_TRUE(gameRunning());

    xdotool({"key", "p"});
    EXPECT_TRUE(waitUntil([&] { return !framesStandStill(); }, kWithin)) << "P did not go on";
}

} // namespace
} // namespace ui::test
