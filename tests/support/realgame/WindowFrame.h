// Where a window lies on the screen with the window manager's border around it, as another X
// client sees it.
#pragma once

#include <QRect>

struct _XDisplay;

namespace test_support {

// The window's outer frame in root coordinates: its own area widened by _NET_FRAME_EXTENTS (none
// without a window manager). Empty when the window is gone.
QRect windowFrameOnRoot(_XDisplay* x, unsigned long window);

} // namespace test_support
