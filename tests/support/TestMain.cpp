// The main() of every test program: headless unless the caller chose otherwise, then the steps the
// program added around its cases (TestProgram.h).
#include "tests/support/TestProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Set here rather than through ctest, so that a test program started by hand, or listed by the
    // build before ctest's environment exists, behaves the same.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // No session bus: without an address libdbus forks a child to start one for the X display,
    // which holds copies of the game's sockets (its one-game guard among them) for as long as it
    // lives. An address that cannot be reached is refused at once, with no child.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glim-tests-have-no-session-bus", 0);
    return test_support::runProgram(argc, argv);
}
