// Reading the main window's touches before Qt hands them to its controls.
#include "ui/TouchSteering.h"

#include "game/Game.h"
#include "widgets/HelpPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

TouchSteering::TouchSteering(QWidget* window, QWidget* playfield, std::function<int()> shipX,
                             std::function<void(std::int16_t keyCode)> step, gamepad::RepeatPace pace)
    : QObject(window), window_(window), playfield_(playfield), shipX_(std::move(shipX)),
      step_(std::move(step)), pace_(pace) {
    // The first repeat comes after the delay, the next ones at the interval, as with a held key.
    connect(&repeat_, &QTimer::timeout, this, [this] {
        repeat_.setInterval(pace_.interval);
        step_(keyCode_);
    });
    // On the application, so the touches are seen on the window itself, before any control.
    qApp->installEventFilter(this);
}

bool TouchSteering::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd &&
        type != QEvent::TouchCancel)
        return false;
    if (!window_->windowHandle() || watched != window_->windowHandle())
        return false;
    if (type == QEvent::TouchCancel) {
        stopSteering();
        passingOn_ = false;
        return false;
    }
    auto* touch = static_cast<QTouchEvent*>(event);
    if (type == QEvent::TouchBegin) {
        stopSteering();
        passingOn_ = !touch->points().isEmpty() && takesClick(touch->points().first().scenePosition());
    }
    if (passingOn_) {
        // Not accepted, so Qt makes a mouse press and release of the first finger for the control.
        if (type == QEvent::TouchEnd)
            passingOn_ = false;
        return false;
    }
    // One finger steers at a time: fingers that join it steer nothing, nor take its place when it
    // lifts; one that touches down with none steering takes the steering.
    for (const QEventPoint& point : touch->points()) {
        if (point.state() == QEventPoint::Released && steering_ == point.id())
            stopSteering();
    }
    for (const QEventPoint& point : touch->points()) {
        if (point.state() == QEventPoint::Pressed && !steering_) {
            if (const auto keyCode = directionAt(point.scenePosition()))
                startSteering(point.id(), *keyCode);
        }
    }
    if (type == QEvent::TouchEnd)
        stopSteering();
    // Taken here: no mouse press is made of it, and no control below sees it.
    event->accept();
    return true;
}

// The controls a click works on, and everything inside them. A touch on the rest (the playfield,
// the cyan, the labels, the logo, the frames around the lists, the signs) steers.
bool TouchSteering::takesClick(QPointF at) const {
    for (QWidget* widget = window_->childAt(at.toPoint()); widget && widget != window_;
         widget = widget->parentWidget()) {
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
            qobject_cast<QLineEdit*>(widget) || qobject_cast<widgets::HelpPanel*>(widget))
            return true;
    }
    return false;
}

// Left or right of the ship's column, wherever on the window: the column reaches from the top of
// the window to its bottom. On the column itself the ship has nowhere to go.
std::optional<std::int16_t> TouchSteering::directionAt(QPointF at) const {
    const double x = playfield_->mapFrom(window_, at).x();
    const int ship = shipX_();
    if (x < ship)
        return game::kKeyLeft;
    if (x >= ship + game::kCell)
        return game::kKeyRight;
    return std::nullopt;
}

void TouchSteering::startSteering(int pointId, std::int16_t keyCode) {
    steering_ = pointId;
    keyCode_ = keyCode;
    repeat_.start(pace_.delay);
    step_(keyCode);
}

void TouchSteering::stopSteering() {
    steering_.reset();
    repeat_.stop();
}

} // namespace ui
