// Starting openbox and telling when it has taken the screen.
#include "tests/support/WindowManager.h"

#include "tests/support/Subprocess.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/Xdotool.h"

#include <csignal>
#include <poll.h>
#include <unistd.h>
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace test_support {

namespace {

inline constexpr const char* kOpenbox = "/usr/bin/openbox";

// A window manager that runs announces itself on the root window (EWMH) and holds the selection
// WM_S0 of the screen it manages; it has finished starting once it maps a window that asks to be
// mapped (without a manager the server would map it at once, hence the selection first).
bool managesTheScreen(Display* x) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool announced =
        XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
                           False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        items == 1;
    if (data)
        XFree(data);
    if (!announced || XGetSelectionOwner(x, XInternAtom(x, "WM_S0", False)) == None)
        return false;
    const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(x, probe, StructureNotifyMask);
    XMapWindow(x, probe);
    XFlush(x);
    bool mapped = false;
    waitUntil(
        [&] {
            pollfd p{ConnectionNumber(x), POLLIN, 0};
            poll(&p, 1, 50);
            while (XPending(x)) {
                XEvent event;
                XNextEvent(x, &event);
                mapped = mapped || event.type == MapNotify;
            }
            return mapped;
        },
        5s, "the probe window's map", 0ms);
    XDestroyWindow(x, probe);
    XSync(x, False);
    return mapped;
}

} // namespace

bool WindowManager::isInstalled() {
    return access(kOpenbox, X_OK) == 0;
}

WindowManager::WindowManager(const std::string& displayName, std::chrono::milliseconds within) {
    if (!isInstalled()) {
        failure_ = std::string{kOpenbox} + " is needed (scripts/deps --test installs it)";
        return;
    }
    Display* x = XOpenDisplay(displayName.c_str());
    if (!x) {
        failure_ = "no connection to " + displayName;
        return;
    }
    // The first key xdotool sends on a server makes the server's keyboard follow xdotool's device
    // (XTEST), and the server announces that as a new keyboard map. openbox answers by letting go
    // of all its key bindings and grabbing them again; a binding pressed before it holds them again
    // (Alt+F4 or Alt+Tab as the first key of a test, right after the game's start) reaches the
    // focused window as plain keys, and the window manager never acts on it. One key sent before
    // openbox starts makes that change while no window manager listens.
    if (xdotoolInstalled() && !xdotoolSucceeds(displayName, {"key", "shift"}, within)) {
        XCloseDisplay(x);
        failure_ = "xdotool could not send the first key on " + displayName;
        return;
    }
    process_ = std::make_unique<Subprocess>(std::vector<std::string>{kOpenbox, "--sm-disable"},
                                            std::map<std::string, std::string>{{"DISPLAY", displayName}});
    process_->closeInput();
    const auto taken = waitUntil([&] { return process_->isStarted() && managesTheScreen(x); }, within,
                                 "openbox taking the screen of " + displayName);
    XCloseDisplay(x);
    running_ = static_cast<bool>(taken);
    if (!running_)
        failure_ = taken.message();
}

WindowManager::~WindowManager() {
    if (process_) {
        process_->signalGroup(SIGTERM);
        process_->wait(std::chrono::seconds(5));
    } // else killed by the process's own end
}

} // namespace test_support
