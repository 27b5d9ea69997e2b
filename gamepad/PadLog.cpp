// Definition of the glim.pad category; debug messages are off by default.
#include "gamepad/PadLog.h"

namespace gamepad {
Q_LOGGING_CATEGORY(lcPad, "glim.pad", QtInfoMsg)
}
