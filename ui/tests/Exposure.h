// Waiting for a window to be exposed, as the playfield tests do before they look at the screen:
// bounded, and telling what it waited for when it gives up.
#pragma once

#include <QWidget>
#include <chrono>
#include <gtest/gtest.h>

namespace ui::test {

// Generous: on a loaded machine a window manager can take seconds to map a window; nothing is
// expected to take this long.
inline constexpr std::chrono::seconds kExposureLimit{30};

// Delivers events until the window system has exposed the window, within the limit.
::testing::AssertionResult waitUntilExposed(QWidget& window,
                                            std::chrono::milliseconds limit = kExposureLimit);

} // namespace ui::test
