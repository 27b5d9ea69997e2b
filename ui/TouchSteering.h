// Steering with a finger on a touchscreen. A touch on the main window left of the ship's column
// steers the ship one column left, right of it one column right, on the playfield and on the cyan
// alike; held, it repeats at the pace of a held arrow key. A touch that starts on a control that
// answers a click (a button, a list, a name box, the help) is left to Qt, which makes a click of
// it; without this, Qt made a left mouse button of every touch, which steers left wherever it is.
#pragma once

#include "gamepad/Steering.h"

#include <QObject>
#include <QPointF>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

class TouchSteering : public QObject {
    Q_OBJECT
  public:
    // window: the main window, whose touches are read; playfield: the widget the ship is drawn
    // on; shipX: the ship's column on the playfield as the rules hold it now; step: one step of
    // the ship, given the arrow's key code as the rules take it (37 left, 39 right).
    TouchSteering(QWidget* window, QWidget* playfield, std::function<int()> shipX,
                  std::function<void(std::int16_t keyCode)> step, gamepad::RepeatPace pace);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool takesClick(QPointF at) const;
    std::optional<std::int16_t> directionAt(QPointF at) const;
    void startSteering(int pointId, std::int16_t keyCode);
    void stopSteering();

    QWidget* window_;
    QWidget* playfield_;
    std::function<int()> shipX_;
    std::function<void(std::int16_t)> step_;
    gamepad::RepeatPace pace_;
    QTimer repeat_;
    std::optional<int> steering_; // the touch point that steers
    std::int16_t keyCode_ = 0;    // and the way it steers
    bool passingOn_ = false;      // this touch began on a control and goes to it as a click
};

} // namespace ui
