// The window that carries the taskbar entry: the main window on Wayland and where a compositing
// manager runs on X11 (it holds the screen's _NET_WM_CM_S<n> selection), the launcher elsewhere.
#include "desktop/TaskbarEntry.h"

#include "tests/support/XServers.h"

#include <gtest/gtest.h>
#include <string>
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace desktop::test {
namespace {

TEST(TaskbarEntry, TheMainWindowCarriesItOnWaylandAndTheLauncherWithoutADesktop) {
    EXPECT_EQ(taskbarEntryOn(Platform::named("wayland")), TaskbarEntry::MainWindow);
    EXPECT_EQ(taskbarEntryOn(Platform::named("wayland-egl")), TaskbarEntry::MainWindow);
    EXPECT_EQ(taskbarEntryOn(Platform::named("offscreen")), TaskbarEntry::Launcher);
}

// An X server with no compositing manager, and the same once a client holds the selection a
// compositing manager holds, as mutter and KWin do (also through Xwayland).
TEST(TaskbarEntry, ACompositingManagerOnX11IsToldByTheSelectionOfItsScreen) {
    auto server = test_support::XvfbServer::start();
    if (!server.isRunning())
        GTEST_SKIP() << server.failure();
    Display* game = XOpenDisplay(server.displayName().c_str());
    Display* compositor = XOpenDisplay(server.displayName().c_str());
    ASSERT_NE(game, nullptr);
    ASSERT_NE(compositor, nullptr);
    EXPECT_FALSE(compositingManagerRuns(game));

    const Window owner = XCreateSimpleWindow(compositor, DefaultRootWindow(compositor), 0, 0, 1, 1, 0, 0, 0);
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(compositor));
    XSetSelectionOwner(compositor, XInternAtom(compositor, selection.c_str(), False), owner, CurrentTime);
    XSync(compositor, False);
    EXPECT_TRUE(compositingManagerRuns(game));
    // Another screen's selection is another screen's compositor.
    XSetSelectionOwner(compositor, XInternAtom(compositor, selection.c_str(), False), 0, CurrentTime);
    XSetSelectionOwner(compositor, XInternAtom(compositor, "_NET_WM_CM_S1", False), owner, CurrentTime);
    XSync(compositor, False);
    EXPECT_FALSE(compositingManagerRuns(game));
    XCloseDisplay(compositor);
    XCloseDisplay(game);
}

} // namespace
} // namespace desktop::test
