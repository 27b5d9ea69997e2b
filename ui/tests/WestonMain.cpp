// Entry point of the Wayland tests: a headless weston of the tests' own (pixman renderer, --debug
// so that weston-screenshooter may take pictures) in a runtime folder of its own, then the
// application object on Qt's Wayland platform connected to it. Listing the tests starts nothing.
#include "ui/Fonts.h"
#include "ui/tests/Weston.h"

#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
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
    }
    ui::test::Weston::stop();
    return result;
}
