// The bounded wait for a window's exposure, and the playfield's grab.
#include "tests/support/windows/Exposure.h"

#include "widgets/Playfield.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace test_support {

::testing::AssertionResult waitUntilExposed(QWidget& window, std::chrono::milliseconds limit) {
    // The native window may be created only during the wait, so its handle is fetched and tested
    // at each poll.
    const auto exposed = [&] { return window.windowHandle() && window.windowHandle()->isExposed(); };
    if (QTest::qWaitFor(exposed, static_cast<int>(limit.count())))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the window \"" << window.objectName().toStdString() << "\" was not exposed within "
           << limit.count() << " ms on " << QGuiApplication::platformName().toStdString()
           << (window.isVisible() ? " (shown" : " (not shown")
           << (window.windowHandle() ? ", with" : ", without") << " a native window)";
}

// Grabs from the screen in the window's coordinates: 7 + 487 = 494 and 7 + 372 = 379 leave a
// border of 7 pixels right and below in a 501 x 386 window. RGB32 gives callers one pixel format
// whatever the screen's.
QImage playfieldOnScreen(QWidget& window, widgets::Playfield& field) {
    field.waitUntilShown();
    return window.screen()
        ->grabWindow(window.winId(), 7, 7, 487, 372)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace test_support
