// The bounded wait for a window's exposure.
#include "ui/tests/Exposure.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace ui::test {

::testing::AssertionResult waitUntilExposed(QWidget& window, std::chrono::milliseconds limit) {
    // The native window may not exist yet, so its handle is fetched anew at each poll and tested
    // for null first.
    const auto exposed = [&] { return window.windowHandle() && window.windowHandle()->isExposed(); };
    // Events are handled between polls, without which the exposure could not arrive. The default
    // limit becomes 30000 ms.
    if (QTest::qWaitFor(exposed, static_cast<int>(limit.count())))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the window \"" << window.objectName().toStdString() << "\" was not exposed within "
           << limit.count() << " ms on " << QGuiApplication::platformName().toStdString()
           << (window.isVisible() ? " (shown" : " (not shown")
           << (window.windowHandle() ? ", with" : ", without") << " a native window)";
}

} // namespace ui::test
