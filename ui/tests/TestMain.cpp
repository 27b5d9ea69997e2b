// Runs the window tests inside one application object on Qt's offscreen platform (also when
// ctest lists the tests, where the test environment is not set yet).
#include "desktop/ApplicationSettings.h"
#include "ui/Fonts.h"
#include "ui/Look.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    // Death tests start the test binary again rather than fork a process that holds Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    desktop::settleApplication(desktop::Platform::ofApplication());
    QApplication::setQuitOnLastWindowClosed(false);
    ui::installFontSubstitutes();
    ui::useGameStyle();
    return RUN_ALL_TESTS();
}
