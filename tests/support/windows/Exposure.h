// Waiting for a window to be exposed, as the playfield tests do before they look at the screen
// (bounded, and telling what it waited for when it gives up), and what the screen then shows.
#pragma once

#include "tests/support/WaitUntil.h"

#include <QImage>
#include <QWidget>
#include <chrono>
#include <gtest/gtest.h>

namespace widgets {
class Playfield;
}

namespace test_support {

// Delivers events until the window system has exposed the window, within the limit (on a loaded
// machine a window manager can take seconds to map a window).
::testing::AssertionResult waitUntilExposed(QWidget& window, std::chrono::milliseconds limit = kGenerousWait);

// What the window system holds for the playfield at (7, 7) of its 501 x 386 window, once the
// playfield has shown itself: not a fresh rendering of the widget.
QImage playfieldOnScreen(QWidget& window, widgets::Playfield& field);

} // namespace test_support
