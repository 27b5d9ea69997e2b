// Form1 on the game's monitor: where the window goes once the display has switched (or could not),
// how it shows there, and the scene kept in its middle.
#include "ui/Form1.h"

#include "desktop/GameScreen.h"
#include "display/ScreenModule.h"

namespace ui {

// The window goes to the top-left corner of the monitor that was switched (or would have been) and
// fills it; where the switch failed, the scene is drawn larger there.
void Form1::placeOnGameMonitor(bool switched) {
    std::optional<desktop::GameMonitor> monitor;
    if (const auto place = display::gameMonitor())
        monitor = desktop::GameMonitor{place->name, QRect(place->x, place->y, place->width, place->height)};
    const desktop::GameScreen target = desktop::findGameScreen(monitor, switched);
    sceneFactor_ = target.factor;
    fullScreen_ = !switched;
    const QRect place = desktop::applyScale(target);
    if (target.screen)
        setScreen(target.screen);
    if (place.isEmpty())
        move(0, 0);
    else
        setGeometry(place);
}

void Form1::showOnGameMonitor() {
    if (fullScreen_)
        showFullScreen();
    else
        showMaximized();
}

// The scene keeps the middle of the window, in whole pixels.
void Form1::resizeEvent(QResizeEvent*) {
    c_.Scene->move((width() - c_.Scene->width()) / 2, (height() - c_.Scene->height()) / 2);
}

void Form1::carryTaskbarEntry(const QString& caption) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(caption);
}

} // namespace ui
