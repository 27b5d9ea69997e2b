// The display guardian watched from the event loop: its link hangs up when the guardian goes, and
// the display module then starts a new one while the screen shows the game's mode (see
// display/Guardian.h). One watch at a time; the latest one made is the one that watches.
#pragma once

#include <QPointer>
#include <QSocketNotifier>

namespace ui {

class GuardianWatch {
  public:
    GuardianWatch();
    ~GuardianWatch();
    GuardianWatch(const GuardianWatch&) = delete;
    GuardianWatch& operator=(const GuardianWatch&) = delete;

  private:
    void watch(int fd);

    QPointer<QSocketNotifier> notifier_;
};

} // namespace ui
