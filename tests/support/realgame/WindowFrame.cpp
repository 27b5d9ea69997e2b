/*
 * Works out a window's outer rectangle from its size, its origin translated to the root and the
 * border widths the window manager publishes.
 */
#include "tests/support/realgame/WindowFrame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>

namespace test_support {

QRect windowFrameOnRoot(Display* x, unsigned long window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, window, &attributes))
        return {};
    int rootX = 0, rootY = 0;
    Window child = None;
    // The attributes give a position relative to the parent, which may be the manager's own frame
    // window.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child);
    long extents[4] = {}; // left, right, top, bottom
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Xlib returns 32-bit property values as longs, even where a long has 64 bits.
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                           &type, &format, &items, &after, &data) == Success &&
        items == 4)
        std::copy_n(reinterpret_cast<long*>(data), 4, extents);
    if (data)
        XFree(data);
    // With borders of 1 left and right, a 640 wide window at 101 gives 642 at 100.
    return {rootX - int(extents[0]), rootY - int(extents[2]), attributes.width + int(extents[0] + extents[1]),
            attributes.height + int(extents[2] + extents[3])};
}

} // namespace test_support
