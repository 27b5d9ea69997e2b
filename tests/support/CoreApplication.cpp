// The entry for programs whose cases need only an event loop (QProcess running the real game).
// Linked as object code, so its static object always runs.
#include "tests/support/TestProgram.h"

#include <QCoreApplication>

namespace {

const bool chosen = test_support::chooseApplication([](int& argc, char** argv) {
    return std::shared_ptr<void>(std::make_shared<QCoreApplication>(argc, argv));
});

} // namespace
