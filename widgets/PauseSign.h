// The sign over the playfield while a level is paused: it says so and which key goes on.
#pragma once

#include <QLabel>

namespace widgets {

class PauseSign : public QLabel {
  public:
    // playfield: the sign stands in its middle, above the falling objects.
    PauseSign(QWidget* playfield, const QString& caption);
    void showOver(); // centred on the playfield as it stands now, on top of its other children
};

} // namespace widgets
