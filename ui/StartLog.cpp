// The glim.start category and its clock.
#include "ui/StartLog.h"

#include <chrono>

namespace ui {
Q_LOGGING_CATEGORY(lcStart, "glim.start", QtInfoMsg)

namespace {
// Taken from the steady clock, so setting the system's time cannot distort a stage; stages logged
// before startClock runs would count from that clock's own epoch.
std::chrono::steady_clock::time_point mainBegan;
}

void startClock() {
    mainBegan = std::chrono::steady_clock::now();
}

void startStage(const char* stage) {
    if (!lcStart().isDebugEnabled())
        return;
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - mainBegan;
    qCDebug(lcStart, "%s %.2f", stage, since.count());
}
} // namespace ui
