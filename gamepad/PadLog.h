// The logging category of the pads: which pads come and go, and why the pads are not read. Off
// unless enabled: QT_LOGGING_RULES="glim.pad.debug=true".
#pragma once

#include <QLoggingCategory>

namespace gamepad {
Q_DECLARE_LOGGING_CATEGORY(lcPad)
}
