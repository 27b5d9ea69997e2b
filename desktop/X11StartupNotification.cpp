// Startup notification messages through Xlib, on the application's own X connection.
#include "desktop/X11StartupNotification.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

namespace desktop {

// Broadcasts the text that ends a launcher's wait, as a run of client messages to the root window.
// The overload taking only an id finds the application's display and passes it to the other, which
// gets its text from startupRemoveMessage.
std::string startupRemoveMessage(const std::string& id) {
    std::string message = "remove: ID=\"";
    for (const char c : id) {
        // A bare quote would end the ID value early: a"b goes out as a\"b.
        if (c == '"' || c == '\\')
            message.push_back('\\');
        message.push_back(c);
    }
    message += '"';
    return message;
}

void sendStartupRemove(Display* display, const std::string& id) {
    if (!display || id.empty())
        return;
    const Window root = DefaultRootWindow(display);
    // The messages name a window of the sender's; one made for them and gone after them.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window sender = XCreateWindow(display, root, -100, -100, 1, 1, 0, CopyFromParent, InputOnly,
                                        CopyFromParent, CWOverrideRedirect, &attributes);
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    std::string message = startupRemoveMessage(id);
    message.push_back('\0');
    // A ten-character id gives 24 bytes with the zero byte, sent as 20 and 4; the zeroed event
    // pads the last chunk.
    for (std::size_t at = 0; at < message.size(); at += 20) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = sender;
        // Only the first chunk carries the begin type; the shared sender window ties the later
        // ones to it.
        event.xclient.message_type = at == 0 ? begin : more;
        event.xclient.format = 8;
        const std::size_t length = std::min<std::size_t>(20, message.size() - at);
        std::memcpy(event.xclient.data.b, message.data() + at, length);
        XSendEvent(display, root, False, PropertyChangeMask, &event);
    }
    XDestroyWindow(display, sender);
    // Xlib buffers requests, so without the flush the messages could sit unsent.
    XFlush(display);
}

void sendStartupRemove(const std::string& id) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11)
        sendStartupRemove(x11->display(), id);
}

} // namespace desktop
