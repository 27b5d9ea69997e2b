// GoogleTest entry point with the QApplication the widgets need. The tests are headless: without a
// platform or an audio driver chosen (as when the build lists the tests) they take the offscreen
// platform and SDL's silent dummy driver; the tests that listen choose the disk driver themselves.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
