// What an X server's screen shows, read over a connection of the test's own.
#pragma once

#include <QImage>
#include <QRect>

struct _XDisplay; // Xlib's Display, kept out of the tests that include this

namespace test_support {

// The pixels of the area of the root window, or of all of it as it is now when the area is empty
// (on Xorg the game's mode switch changes the root's size, which the connection's own figures from
// its start do not follow). A grab the server refuses, as it does while a mode changes under it or
// for an area off the screen, gives a null image instead of ending the test program.
QImage grabScreen(_XDisplay* x, QRect area = {});

} // namespace test_support
