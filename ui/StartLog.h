// The logging category that marks the stages of the start, each with the milliseconds since main
// began, so the way to the first window can be split without a build of its own. Off unless
// enabled: QT_LOGGING_RULES="glim.start.debug=true".
#pragma once

#include <QLoggingCategory>

namespace ui {
Q_DECLARE_LOGGING_CATEGORY(lcStart)

// Call first thing in main: the stages count from here.
void startClock();
// "glim.start: <stage> <ms>" while the category is on; nothing otherwise.
void startStage(const char* stage);
} // namespace ui
