// The help over the playfield: how to play, with the falling pictures beside their rules, and
// every key, mouse button and pad button with what it does.
#pragma once

#include "texts/Captions.h"

#include <QFrame>
#include <QPointer>

namespace widgets {

class HelpPanel : public QFrame {
    Q_OBJECT
  public:
    // playfield: the panel covers all of it, above Continue, the table and the pause sign.
    HelpPanel(QWidget* playfield, const texts::HelpCaptions& captions);
    void showOver(); // over the playfield as it stands now, on top of its other children
    // Hides the panel; a focus that a click on it took goes back to the control that had it before.
    void putAway();

  signals:
    // A click anywhere on the panel: the player is done reading.
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QPointer<QWidget> focusBefore_;
};

} // namespace widgets
