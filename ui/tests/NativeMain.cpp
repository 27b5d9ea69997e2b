// Runs the playfield tests on a real X server, where the playfield shows itself through its own
// shared-memory window: an Xvfb of its own, picked by the server from the free display numbers,
// with openbox managing its windows when openbox is installed. Listing the tests needs no server.
#include "desktop/ApplicationSettings.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>

// Starts the private X server first, then a window manager on it, and creates QApplication only
// after that, because Qt reads its platform and display from the environment as it is constructed.
// The process ids of both children go back to main, which ends them after the tests and returns
// gtest's result. Helpers report failure by value: a pid of -1, an empty display name or false.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

bool onlyListing(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

pid_t spawn(std::vector<std::string> args, int outputFd) {
    std::vector<char*> argv;
    // The pointers reach into args, which is this function's own copy and outlives the spawn call.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // Returns an error number rather than setting -1, and leaves pid unspecified on failure, so
    // pid is put back to -1 for the callers' checks.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Xvfb writes the number it took to the descriptor -displayfd names, here a pipe on its output.
std::string startXvfb(pid_t& pid) {
    // Close-on-exec keeps both pipe ends out of the children; the copy that adddup2 makes on
    // standard output does not inherit the flag, so Xvfb can still write there.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return {};
    pid = spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"},
                ready[1]);
    // With this end left open, a server that dies early would never give end of file, and the loop
    // below would wait its full 20 seconds.
    close(ready[1]);
    std::string answer;
    for (const auto until = Clock::now() + std::chrono::seconds(20);
         pid > 0 && answer.find('\n') == std::string::npos && Clock::now() < until;) {
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char chunk[32];
        const ssize_t n = read(ready[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        answer.append(chunk, static_cast<std::size_t>(n));
    }
    close(ready[0]);
    // Digits without the newline may be half a number, so they count as failure; "99\n" becomes
    // ":99". The pid stays set even then, so that the caller can stop the server.
    if (answer.find('\n') == std::string::npos)
        return {};
    return ":" + answer.substr(0, answer.find('\n'));
}

// A window manager holds the selection WM_S0 of the screen it manages; it has finished starting
// once it maps a window that asks to be mapped.
bool managerReady(const std::string& display) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    bool ready = false;
    // Without a manager the server maps any window at once, so the probe proves something only
    // when the selection has an owner.
    if (XGetSelectionOwner(x, XInternAtom(x, "WM_S0", False)) != None) {
        const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
        XSelectInput(x, probe, StructureNotifyMask);
        XMapWindow(x, probe);
        XFlush(x);
        for (const auto until = Clock::now() + std::chrono::seconds(5); !ready && Clock::now() < until;) {
            pollfd p{ConnectionNumber(x), POLLIN, 0};
            poll(&p, 1, 50);
            // Xlib may already have read several events into its own queue, where poll cannot see
            // them, so the queue is emptied each time.
            while (XPending(x)) {
                XEvent event;
                XNextEvent(x, &event);
                ready = ready || event.type == MapNotify;
            }
        }
        XDestroyWindow(x, probe);
        XSync(x, False);
    }
    XCloseDisplay(x);
    return ready;
}

void stop(pid_t pid) {
    // kill with 0 or -1 would signal the whole process group or every process it may reach.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 500 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Still 0 after about 5 seconds (500 waits of 10 ms) means the child ignored SIGTERM. A child
    // already collected in the loop gives -1 here, so its old pid gets no SIGKILL.
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    pid_t server = -1, manager = -1;
    if (onlyListing(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        const std::string display = startXvfb(server);
        if (display.empty()) {
            std::fprintf(stderr, "the playfield tests need Xvfb, which did not start\n");
            stop(server);
            return 1;
        }
        qputenv("DISPLAY", QByteArray::fromStdString(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("WAYLAND_DISPLAY");
        // Inherits the DISPLAY set above. If openbox cannot be started, the pid is -1, the wait is
        // skipped and the tests run without a manager.
        manager = spawn({"openbox"}, -1);
        for (const auto until = Clock::now() + std::chrono::seconds(10);
             manager > 0 && !managerReady(display) && Clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int status = 0;
    {
        // The inner block destroys the application, and with it the connection to the display,
        // before the server is stopped.
        QApplication app(argc, argv);
        desktop::settleApplication(desktop::Platform::ofApplication());
        QApplication::setQuitOnLastWindowClosed(false);
        ui::installFontSubstitutes();
        status = RUN_ALL_TESTS();
    }
    stop(manager);
    stop(server);
    return status;
}
