// The Wayland tests' application on Qt's Wayland platform, connected to the program's own headless
// weston; without weston it takes the offscreen platform and the tests see weston is missing and
// skip. Listing the tests starts nothing.
#include "tests/support/TestProgram.h"
#include "tests/support/Weston.h"
#include "widgets/Fonts.h"

#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const bool added = test_support::addProgramStep({
    .beforeApplication =
        [] {
            if (!test_support::Weston::start())
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            return true;
        },
    .withApplication = [] { widgets::installFontSubstitutes(); },
    .afterCases =
        [] {
#if defined(__SANITIZE_ADDRESS__)
            // Looked for now, while Qt's Wayland plugin is loaded and holds its connection: at exit
            // the plugin is unloaded and what libwayland still holds for it would show as lost.
            __lsan_do_leak_check();
#endif
        },
    // The application object is gone before weston is: Qt ends the program when its compositor
    // goes away under it.
    .atEnd = [] { test_support::Weston::stop(); },
});

} // namespace
