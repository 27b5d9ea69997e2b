// Definition of the glim.frame category; debug messages are off by default.
#include "ui/FrameLog.h"

namespace ui {
Q_LOGGING_CATEGORY(lcFrame, "glim.frame", QtInfoMsg)
}
