// The logging category that records the start of every frame, so frame pacing can be measured from
// outside the process. Off unless enabled: QT_LOGGING_RULES="glim.frame.debug=true".
#pragma once

#include <QLoggingCategory>

namespace ui {
Q_DECLARE_LOGGING_CATEGORY(lcFrame)
}
