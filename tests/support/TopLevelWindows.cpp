// Looking at the game's windows and asking one to close, over an Xlib connection of the test's own.
#include "tests/support/TopLevelWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace test_support {

namespace {

// A window may vanish between two requests (the game closes it, or dies); Xlib's default handler
// would end the whole test program on the BadWindow that follows.
bool gFailed = false;
int noteError(Display*, XErrorEvent*) {
    gFailed = true;
    return 0;
}

// Runs one round of requests and tells whether the server refused any of them.
template <typename Requests> bool succeeds(Display* display, Requests requests) {
    XSync(display, False);
    gFailed = false;
    const bool ok = requests();
    XSync(display, False);
    return ok && !gFailed;
}

std::string titleOf(Display* display, Window window) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return {};
    std::string title = name;
    XFree(name);
    return title;
}

} // namespace

TopLevelWindows::TopLevelWindows(const std::string& displayName) {
    XSetErrorHandler(noteError);
    display_ = XOpenDisplay(displayName.c_str());
}

TopLevelWindows::~TopLevelWindows() {
    if (display_)
        XCloseDisplay(display_);
}

std::optional<WindowId> TopLevelWindows::mappedAt(const std::string& name, int x, int y) {
    if (!display_)
        return std::nullopt;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<WindowId> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        const Window child = children[i];
        if (!succeeds(display_, [&] { return XGetWindowAttributes(display_, child, &attributes) != 0; }))
            continue;
        if (attributes.map_state == IsViewable && attributes.x == x && attributes.y == y &&
            titleOf(display_, child) == name)
            found = child;
    }
    if (children)
        XFree(children);
    return found;
}

std::optional<WindowPlace> TopLevelWindows::place(WindowId window) {
    if (!display_)
        return std::nullopt;
    XWindowAttributes attributes;
    if (!succeeds(display_, [&] { return XGetWindowAttributes(display_, window, &attributes) != 0; }))
        return std::nullopt;
    return WindowPlace{attributes.x, attributes.y, attributes.width, attributes.height};
}

bool TopLevelWindows::isMapped(WindowId window) {
    if (!display_)
        return false;
    XWindowAttributes attributes;
    return succeeds(display_, [&] { return XGetWindowAttributes(display_, window, &attributes) != 0; }) &&
           attributes.map_state == IsViewable;
}

bool TopLevelWindows::hasFocus(WindowId window) {
    if (!display_)
        return false;
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display_, &focus, &revertTo);
    return focus == window;
}

std::optional<WindowId> TopLevelWindows::coverWithOwnWindow(const std::string& name) {
    if (!display_)
        return std::nullopt;
    const int screen = DefaultScreen(display_);
    Window window = 0;
    const bool made = succeeds(display_, [&] {
        window = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0,
                                     DisplayWidth(display_, screen), DisplayHeight(display_, screen), 0,
                                     BlackPixel(display_, screen), WhitePixel(display_, screen));
        XStoreName(display_, window, name.c_str());
        XMapRaised(display_, window);
        return window != 0;
    });
    if (!made)
        return std::nullopt;
    // Focus can go only to a viewable window; the map is done once the server has answered.
    if (!succeeds(display_,
                  [&] { return XSetInputFocus(display_, window, RevertToParent, CurrentTime) != 0; }))
        return std::nullopt;
    return window;
}

bool TopLevelWindows::isOnTop(WindowId window) {
    if (!display_)
        return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return false;
    // Children come bottom first: the last mapped one is on top.
    std::optional<Window> top;
    for (unsigned int i = count; i-- > 0 && !top;) {
        XWindowAttributes attributes;
        const Window child = children[i];
        if (succeeds(display_, [&] { return XGetWindowAttributes(display_, child, &attributes) != 0; }) &&
            attributes.map_state == IsViewable)
            top = child;
    }
    if (children)
        XFree(children);
    return top == window;
}

bool TopLevelWindows::sendCloseRequest(WindowId window) {
    if (!display_)
        return false;
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    // A window that does not take the protocol would be killed by a window manager instead of
    // asked; that is not the close request the game handles.
    bool takesDelete = false;
    const bool read = succeeds(display_, [&] {
        Atom* taken = nullptr;
        int count = 0;
        if (!XGetWMProtocols(display_, window, &taken, &count))
            return false;
        for (int i = 0; i < count; ++i)
            takesDelete = takesDelete || taken[i] == deleteWindow;
        XFree(taken);
        return true;
    });
    if (!read || !takesDelete)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    return succeeds(display_, [&] { return XSendEvent(display_, window, False, NoEventMask, &event) != 0; });
}

} // namespace test_support
