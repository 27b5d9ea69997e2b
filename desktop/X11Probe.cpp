// The display check on X: the whole connection set-up with the server, bounded in time.
#include "desktop/DisplayCheck.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <xcb/xcb.h>

namespace desktop {
namespace {

// One connection attempt on a thread of its own, so that a server that never answers keeps only
// that thread waiting. Whoever comes last of the two (the attempt or the caller giving up) closes
// the connection if the caller did not take it.
struct X11Attempt {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    xcb_connection_t* connection = nullptr;
};

// The connection to `display`, or nothing when it did not finish its set-up in time. The result
// may carry an error (xcb_connection_has_error). An attempt that finished is waited for to its
// thread's end, which frees what the thread's name lookup kept (the game may exit at once on a
// failed check); only one given up on is left running. Throws std::system_error when the process
// cannot have the attempt's thread.
xcb_connection_t* connectWithin(const std::string& display, std::chrono::milliseconds timeout) {
    auto attempt = std::make_shared<X11Attempt>();
    std::thread connecting([attempt, display] {
        int screen = 0; // asked for, so that xcb checks the display's screen number too
        xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
        const std::lock_guard lock(attempt->mutex);
        if (attempt->abandoned) {
            xcb_disconnect(connection);
            return;
        }
        attempt->connection = connection;
        attempt->done = true;
        attempt->finished.notify_one();
    });
    std::unique_lock lock(attempt->mutex);
    if (!attempt->finished.wait_for(lock, timeout, [&] { return attempt->done; })) {
        attempt->abandoned = true;
        lock.unlock();
        connecting.detach();
        return nullptr;
    }
    xcb_connection_t* connection = attempt->connection;
    lock.unlock();
    connecting.join(); // it only returns now
    return connection;
}

std::string reasonOf(int error) {
    switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "that is not a display name (one looks like :0 or host:0)";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the server has no such screen";
    default:
        return "no X server answers there, or it refuses the game";
    }
}

} // namespace

std::optional<std::string> DisplayCheck::x11Problem(const std::string& display,
                                                    std::chrono::milliseconds answerTimeout) {
    target_ = "the X display " + display;
    if (display.empty())
        return "no display to open (DISPLAY is not set); start Glim from a desktop session";
    xcb_connection_t* connection = nullptr;
    try {
        connection = connectWithin(display, answerTimeout);
    } catch (const std::system_error& e) {
        // A process at its limit of memory or threads: Qt's own connection needs a thread of its
        // own as well, so no window could open.
        return "cannot check the X display " + display + ": no thread can be started for it (" +
               e.code().message() + ")";
    }
    if (!connection)
        return "the X display " + display + " does not answer (no reply within " +
               std::to_string(answerTimeout.count()) + " ms)";
    if (const int error = xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return "cannot open the X display " + display + ": " + reasonOf(error);
    }
    x11Probe_ = connection;
    return std::nullopt;
}

} // namespace desktop
