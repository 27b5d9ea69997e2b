// Where the focus goes when its control is hidden or disabled.
#include "ui/FocusKeeper.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>

namespace ui {

FocusKeeper::FocusKeeper(QWidget* window, Order order)
    : QObject(window), window_(window), order_(std::move(order)) {
    connect(qApp, &QApplication::focusChanged, this, &FocusKeeper::focusChanged);
}

// Qt moves the focus on at once, while the handler that hid the control is still running and
// before it has shown what it shows (OK hides the table, then the new game shows Continue). The
// game's own move waits for the handler to finish, as the window system the game was made for
// does, and gives way when the handler puts the focus somewhere itself.
void FocusKeeper::focusChanged(QWidget* old, QWidget* now) {
    const std::vector<QWidget*> order = order_();
    const bool ours = old && std::find(order.begin(), order.end(), old) != order.end();
    if (ours && (!old->isVisibleTo(window_) || !old->isEnabled())) {
        if (!lost_) {
            lost_ = old;
            QTimer::singleShot(0, this, &FocusKeeper::moveOn);
        }
        return;
    }
    if (now)
        lost_ = nullptr; // a handler chose the focus itself
}

void FocusKeeper::moveOn() {
    QWidget* from = lost_;
    lost_ = nullptr;
    if (!from)
        return;
    const std::vector<QWidget*> order = order_();
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end())
        return;
    const std::size_t start = static_cast<std::size_t>(at - order.begin());
    for (std::size_t k = 1; k <= order.size(); ++k) {
        QWidget* next = order[(start + k) % order.size()];
        if (next->isVisibleTo(window_) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace ui
