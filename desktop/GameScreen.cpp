// Finding the game's screen and scaling the scene on it.
#include "desktop/GameScreen.h"

#include "desktop/qtprivate/ScreenFactor.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace desktop {

int sceneFactor(QSize outputPixels) {
    const int across = outputPixels.width() / kSceneSize.width();
    const int down = outputPixels.height() / kSceneSize.height();
    return std::max(1, std::min(across, down));
}

namespace {

QScreen* screenNamed(const std::string& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name().toStdString() == name)
            return screen;
    return nullptr;
}

// The screen's own pixels, whatever factor it was given before.
QRect devicePixels(const QScreen* screen) {
    const QRect logical = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    return QRect(logical.topLeft(), (QSizeF(logical.size()) * ratio).toSize());
}

} // namespace

GameScreen findGameScreen(const std::optional<GameMonitor>& monitor, bool switched) {
    GameScreen target;
    if (monitor) {
        target.screen = screenNamed(monitor->name);
        target.outputPixels = monitor->pixels;
    }
    if (!target.screen) {
        target.screen = QGuiApplication::primaryScreen();
        if (target.screen && target.outputPixels.isEmpty())
            target.outputPixels = devicePixels(target.screen);
    }
    target.factor = switched ? 1 : sceneFactor(target.outputPixels.size());
    return target;
}

QRect applyScale(const GameScreen& target) {
    if (target.screen) {
        // A platform may scale on its own (a Wayland output of scale 2); Qt's factor multiplies it.
        const qreal ours = screenFactor(target.screen);
        const qreal platforms = target.screen->devicePixelRatio() / ours;
        const qreal wanted = target.factor / platforms;
        if (!qFuzzyCompare(ours, wanted))
            setScreenFactor(target.screen, wanted);
    }
    // A screen keeps its top-left corner in window coordinates; only its size is divided, rounded
    // up so that an output the factor does not divide (2560 by 3) is covered to its last column.
    const QSize pixels = target.outputPixels.size();
    const int f = target.factor;
    return QRect(target.outputPixels.topLeft(),
                 QSize((pixels.width() + f - 1) / f, (pixels.height() + f - 1) / f));
}

} // namespace desktop
