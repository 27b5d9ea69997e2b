// The logging category that records what a player sees of a level, one line a frame: the ship's
// column, what remains of the goal, and every falling picture with its column and row; and when
// Continue or the high-score table shows. With it a player outside the process can steer from the
// log alone. Off unless enabled:
// QT_LOGGING_RULES="glim.sight.debug=true".
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <vector>

namespace ui {
Q_DECLARE_LOGGING_CATEGORY(lcSight)

// Collects a frame's drawn pictures and writes the frame's line. Does nothing while the category
// is off.
class SightLog {
  public:
    void clear();
    void picture(int index, int x, int y);
    // "ship C goal G" then "P@C,R" for every picture P drawn at column C, row R, in drawing order.
    void frame(int shipX, const QString& goal);

  private:
    struct Drawn {
        int index, x, y;
    };
    std::vector<Drawn> drawn_;
};

} // namespace ui
