// openbox under the tests: the first key a test sends must not change the keyboard the server
// announces, since openbox then lets go of its key bindings to grab them again, and a binding
// pressed meanwhile (Alt+F4, Alt+Tab) goes to the focused window as plain keys.
#include "tests/support/WindowManager.h"
#include "tests/support/XServers.h"
#include "tests/support/Xdotool.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

enum class Server { Xvfb, XorgDummy };

class FirstKeyUnderOpenbox : public ::testing::TestWithParam<Server> {};

// The server's announcements of a new keyboard that have reached the connection by now: the
// round trip returns after every event the server sent before it.
int newKeyboardsAnnounced(Display* x, int xkbEventBase) {
    XSync(x, False);
    int announced = 0;
    while (XPending(x)) {
        XEvent event;
        XNextEvent(x, &event);
        announced += event.type == xkbEventBase &&
                     reinterpret_cast<XkbAnyEvent*>(&event)->xkb_type == XkbNewKeyboardNotify;
    }
    return announced;
}

TEST_P(FirstKeyUnderOpenbox, LeavesTheKeyboardTheServerAnnouncedAsItWas) {
    if (!test_support::WindowManager::isInstalled() || !test_support::xdotoolInstalled())
        GTEST_SKIP() << "openbox and xdotool are needed";
    std::unique_ptr<test_support::XServerProcess> server;
    if (GetParam() == Server::XorgDummy)
        server = std::make_unique<test_support::XorgServer>(
            test_support::XorgServer::start(test_support::dummyConfig()));
    else
        server = std::make_unique<test_support::XvfbServer>(test_support::XvfbServer::start());
    if (!server->isRunning())
        GTEST_SKIP() << server->failure();
    const std::string display = server->displayName();
    const test_support::WindowManager manager(display, 20s);
    ASSERT_TRUE(manager.isRunning()) << manager.failure();

    int eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    Display* x = XkbOpenDisplay(display.c_str(), &eventBase, &errorBase, &major, &minor, nullptr);
    ASSERT_NE(x, nullptr) << "no XKB connection to " << display;
    XkbSelectEvents(x, XkbUseCoreKbd, XkbNewKeyboardNotifyMask, XkbNewKeyboardNotifyMask);
    EXPECT_EQ(newKeyboardsAnnounced(x, eventBase), 0);

    ASSERT_TRUE(test_support::xdotoolSucceeds(display, {"key", "shift"}));
    EXPECT_EQ(newKeyboardsAnnounced(x, eventBase), 0)
        << "the test's first key made the server announce a new keyboard while openbox runs";
    XCloseDisplay(x);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FirstKeyUnderOpenbox,
                         ::testing::Values(Server::Xvfb, Server::XorgDummy),
                         [](const ::testing::TestParamInfo<Server>& info) {
                             return info.param == Server::Xvfb ? "Xvfb" : "XorgDummy";
                         });

} // namespace
