// Entry point of the Wayland tests: a headless weston of the tests' own (pixman renderer, --debug
// so that weston-screenshooter may take pictures) in a runtime folder of its own, then the
// application object on Qt's Wayland platform connected to it. Listing the tests starts nothing.
#include "ui/Fonts.h"
#include "ui/tests/Weston.h"

#include <QApplication>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool listing = GTEST_FLAG_GET(list_tests);
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    if (listing || !ui::test::Weston::start())
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the tests see weston is missing and skip
    int result = 0;
    {
        // Gone before weston is: Qt ends the program when its compositor goes away under it.
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        ui::installFontSubstitutes();
        result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
        // Looked for now, while Qt's Wayland plugin is loaded and holds its connection: at exit
        // the plugin is unloaded and what libwayland still holds for it would show as lost.
        __lsan_do_leak_check();
#endif
    }
    ui::test::Weston::stop();
    return result;
}
