// Keeps the keyboard focus on a window's designed focus order when the control holding it is
// hidden or disabled, so that a keyboard player is never left with a focus that no key reaches.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace ui {

class FocusKeeper : public QObject {
    Q_OBJECT
  public:
    using Order = std::function<std::vector<QWidget*>()>;

    // order gives the controls that can take the focus, in the order the Tab key visits them.
    FocusKeeper(QWidget* window, Order order);

  private:
    void focusChanged(QWidget* old, QWidget* now);
    void moveOn();

    QWidget* window_;
    Order order_;
    // The control that lost the focus by being hidden or disabled, while the move is pending.
    QPointer<QWidget> lost_;
};

} // namespace ui
