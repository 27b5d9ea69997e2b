// The main() of every test program: headless unless the caller chose otherwise, then the steps the
// program added around its cases (TestProgram.h).
#include "tests/support/TestProgram.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
    // Set here rather than through ctest, so that a test program started by hand, or listed by the
    // build before ctest's environment exists, behaves the same.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // No session bus: without an address libdbus forks a child to start one for the X display,
    // which holds copies of the game's sockets (its one-game guard among them) for as long as it
    // lives. An address that cannot be reached is refused at once, with no child.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glim-tests-have-no-session-bus", 0);
    // The games and windows the cases start keep the player's choices in a folder of this program's
    // own, never in the configuration of whoever runs the tests; each real game's harness gives it
    // a fresh one besides.
    std::string configHome = (std::filesystem::temp_directory_path() / "glim-tests-config-XXXXXX").string();
    if (::mkdtemp(configHome.data()))
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    else
        configHome.clear();
    const int result = test_support::runProgram(argc, argv);
    if (!configHome.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(configHome, ignored);
    }
    return result;
}
