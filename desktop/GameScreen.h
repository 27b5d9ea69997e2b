// The monitor the game shows on and how large its 640 x 480 scene is drawn there.
//
// Where the display switches to 640 x 480 the scene fills the game's monitor at its own size. Where
// it cannot (no such mode, Wayland, --no-mode-switch) the scene is drawn a whole number of times
// larger on the monitor at the desktop's size: Qt's scale factor for that one screen makes every
// control, text and picture of the scene that many device pixels per scene pixel, and Qt maps
// mouse positions back on its own. Pictures drawn without smoothing stay crisp (nearest
// neighbour); a widget sees the factor as its devicePixelRatio().
#pragma once

#include <QRect>
#include <QSize>
#include <optional>
#include <string>

class QScreen;

namespace desktop {

inline constexpr QSize kSceneSize{640, 480};

// The largest whole factor by which the scene fits inside an output of this many pixels; 1 when
// not even that fits.
int sceneFactor(QSize outputPixels);

// The monitor the display module shows the game on, as it lies now: its name (as Qt names the
// screen) and its place in the window system's own pixels.
struct GameMonitor {
    std::string name;
    QRect pixels;
};

struct GameScreen {
    QScreen* screen = nullptr; // nullptr only when Qt has no screen at all
    QRect outputPixels;        // the output in the window system's own pixels
    int factor = 1;
};

// The screen of the game's monitor (the display module's answer: the primary monitor, else the
// one at (0, 0); nothing where the platform cannot tell), else Qt's primary screen, read as it is
// now. switched: whether the display was set to 640 x 480; then the factor is 1.
GameScreen findGameScreen(const std::optional<GameMonitor>& monitor, bool switched);

// Gives the screen its scale factor and answers the place that fills the output, in Qt's
// coordinates for windows (which the factor divides on that screen).
QRect applyScale(const GameScreen& target);

} // namespace desktop
