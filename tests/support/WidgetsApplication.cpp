// The entry for programs whose cases need a QApplication (widgets on Qt's offscreen platform, or
// on the server a program step started). Linked as object code, so its static object always runs.
#include "tests/support/TestProgram.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

const bool chosen = test_support::chooseApplication([](int& argc, char** argv) {
    // A death test starts the program again rather than fork a process that holds Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto application = std::make_shared<QApplication>(argc, argv);
    // The cases close their windows; the application stays for the next case.
    QApplication::setQuitOnLastWindowClosed(false);
    return std::shared_ptr<void>(application);
});

} // namespace
