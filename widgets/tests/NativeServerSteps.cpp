// The playfield tests on a real X server, where the playfield shows itself through its own
// shared-memory window: an Xvfb of the program's own, with openbox managing its windows when
// openbox is installed. Listing the tests starts no server.
#include "desktop/ApplicationSettings.h"
#include "tests/support/TestProgram.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XServers.h"
#include "widgets/Fonts.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace std::chrono_literals;

std::unique_ptr<test_support::XvfbServer> server;
std::unique_ptr<test_support::WindowManager> manager;

const bool added = test_support::addProgramStep({
    .beforeApplication =
        [] {
            server = std::make_unique<test_support::XvfbServer>(test_support::XvfbServer::start());
            if (!server->isRunning()) {
                std::fprintf(stderr, "the playfield tests need Xvfb: %s\n", server->failure().c_str());
                return false;
            }
            setenv("DISPLAY", server->displayName().c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            unsetenv("WAYLAND_DISPLAY");
            if (test_support::WindowManager::isInstalled())
                manager = std::make_unique<test_support::WindowManager>(server->displayName(), 10s);
            return true;
        },
    // The surface opens only with the desktop's settings made, as the game makes them at start.
    .withApplication =
        [] {
            desktop::applyApplicationSettings(desktop::Platform::ofApplication());
            widgets::installFontSubstitutes();
        },
    .atEnd =
        [] {
            manager.reset();
            server.reset();
        },
});

} // namespace
