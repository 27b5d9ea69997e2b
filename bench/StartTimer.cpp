// glim_start_timer: how long a program takes from its exec to a window that takes a key, as an
// X client beside it sees it: the time until the keyboard focus is on a viewable window with the
// given title that lies on the screen (the launcher, off the screen, does not count). Then it
// ends the program with SIGTERM and waits until the screen has its old size again, so that the
// next run finds the desktop as this one did.
//     DISPLAY=:n glim_start_timer TITLE PROGRAM [ARGUMENTS...]
// prints the milliseconds on standard output; exit code 1 when no such window came within 30 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

inline constexpr auto kGiveUpAfter = 30s;
// The focus is looked at this often: a few round trips to a local server fit in the interval, so
// the reading lags the truth by about this much.
inline constexpr auto kPollEvery = 250us;

std::string titleOf(Display* display, Window window) {
    XTextProperty text{};
    if (!XGetWMName(display, window, &text) || !text.value)
        return {};
    std::string title(reinterpret_cast<const char*>(text.value), text.nitems);
    XFree(text.value);
    return title;
}

// True when `window` or one of its ancestors below the root carries the title and the window is
// viewable with part of it on the screen.
bool isTheWindow(Display* display, Window window, const std::string& title) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    const Window root = DefaultRootWindow(display);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    if (x + attributes.width <= 0 || y + attributes.height <= 0 || x >= width || y >= height)
        return false;
    for (Window w = window; w && w != root;) {
        if (titleOf(display, w) == title)
            return true;
        Window parentRoot = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, w, &parentRoot, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        w = parent;
    }
    return false;
}

// A window can go between two requests about it; that is no reason to stop.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

void rootSize(Display* display, unsigned& width, unsigned& height) {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: glim_start_timer TITLE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "glim_start_timer: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    unsigned desktopWidth = 0;
    unsigned desktopHeight = 0;
    rootSize(display, desktopWidth, desktopHeight);

    const auto started = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    if (child < 0)
        return 2;

    bool seen = false;
    auto took = Clock::duration{};
    while (Clock::now() - started < kGiveUpAfter) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (focus != None && focus != PointerRoot && isTheWindow(display, focus, title)) {
            took = Clock::now() - started;
            seen = true;
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            return 1;
        std::this_thread::sleep_for(kPollEvery);
    }

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    // A game that switched the screen has it put back by its guardian, a moment after it ends.
    const auto ended = Clock::now();
    for (unsigned w = 0, h = 0; Clock::now() - ended < 5s; std::this_thread::sleep_for(10ms)) {
        rootSize(display, w, h);
        if (w == desktopWidth && h == desktopHeight)
            break;
    }
    XCloseDisplay(display);
    if (!seen)
        return 1;
    std::printf("%.2f\n", std::chrono::duration<double, std::milli>(took).count());
    return 0;
}
