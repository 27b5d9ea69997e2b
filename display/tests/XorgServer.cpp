// Starting and stopping Xorg with the dummy driver for the tests.
#include "display/tests/XorgServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace display::testing {

namespace {

using Clock = std::chrono::steady_clock;
// Applies to one attempt: the deadline is computed anew for each display number.
inline constexpr auto kStartTimeout = std::chrono::seconds(30);
// How long stop() waits after SIGTERM before it turns to SIGKILL.
inline constexpr auto kStopTimeout = std::chrono::seconds(10);
inline constexpr int kNumbersToTry = 40;
inline constexpr const char* kXorg = "/usr/bin/Xorg";

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Returns an empty string when the file cannot be opened. With 40 lines in the file and 15 wanted,
// output starts at index 25; the size comparison keeps the unsigned subtraction from wrapping in a
// shorter file.
std::string tailOf(const std::string& path, std::size_t lines) {
    std::ifstream in{path};
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    std::ostringstream out;
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        out << all[i] << "\n";
    return out.str();
}

// An empty TMPDIR counts as unset.
std::string tmpDir() {
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

} // namespace

std::string dummyConfig() {
    // The macro must expand to a string literal, since it is joined to the file name at compile
    // time.
    return GLIM_DISPLAY_TESTS_DIR "/xorg-dummy.conf";
}
std::string dummyConfigWithout640x480() {
    return GLIM_DISPLAY_TESTS_DIR "/xorg-dummy-no640.conf";
}
std::string dummyConfig1920x1080Without640x480() {
    return GLIM_DISPLAY_TESTS_DIR "/xorg-dummy-1080.conf";
}

// Reports failure through the returned object, not by throwing. pid_ is set only once Xorg has
// answered, so on the other paths isRunning() is false and failure_ says why.
XorgServer XorgServer::start(const std::string& configPath) {
    XorgServer server;
    if (access(kXorg, X_OK) != 0) {
        server.failure_ = std::string{"Xorg cannot start: "} + kXorg + " is not installed";
        return server;
    }
    // Spread parallel test processes over different numbers; a number already taken makes Xorg
    // give up at once and the next one is tried.
    const int first = 40 + static_cast<int>(getpid() % 400);
    // Process 1234 gives 40 + 34 = 74 and tries 74 to 113.
    for (int attempt = 0; attempt < kNumbersToTry; ++attempt) {
        const int number = first + attempt;
        // Saves a pointless launch, but another process can still take the number before Xorg
        // does; the log check further down handles that case.
        if (exists("/tmp/.X" + std::to_string(number) + "-lock") ||
            exists("/tmp/.X11-unix/X" + std::to_string(number)))
            continue;
        const std::string log =
            tmpDir() + "/glim-xorg-" + std::to_string(getpid()) + "-" + std::to_string(number) + ".log";
        // Close-on-exec keeps the original pipe ends out of Xorg, which gets its write end as
        // descriptor 3 through the spawn actions.
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            break;
        const std::string display = ":" + std::to_string(number);
        const std::string readyFd = "3";
        std::vector<std::string> args{kXorg,     display,    "-displayfd", readyFd,
                                      "-config", configPath, "-noreset",   "-nolisten",
                                      "tcp",     "-logfile", log,          "-novtswitch"};
        // The pointers refer into the strings of args, so args must stay unchanged until the
        // spawn.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // Must follow the opening of stdout, because it copies whatever descriptor 1 refers to at
        // that point.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Group 0 puts Xorg in a new process group of its own, so a Ctrl-C in the terminal does
        // not reach it directly along with the tests.
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        pid_t pid = -1;
        // posix_spawn returns the error number itself, which is why strerror is given failed and
        // not errno.
        const int failed = posix_spawn(&pid, kXorg, &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        // While this process held the write end, the read below could not see end of file, and an
        // Xorg that died early would cost the whole timeout.
        close(ready[1]);
        if (failed) {
            close(ready[0]);
            server.failure_ = std::string{"Xorg cannot start: posix_spawn failed: "} + std::strerror(failed);
            return server;
        }

        // Xorg writes its display number to the pipe once it accepts connections.
        std::string answer;
        const auto deadline = Clock::now() + kStartTimeout;
        while (answer.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd p{ready[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            const int r = poll(&p, 1, static_cast<int>(left.count()));
            // A signal cut the wait short; the remaining time is computed again, so retries do not
            // extend the deadline.
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            char chunk[32];
            const ssize_t n = read(ready[0], chunk, sizeof chunk);
            if (n <= 0)
                break;
            answer.append(chunk, static_cast<std::size_t>(n));
        }
        close(ready[0]);
        // The newline alone decides: timeout, end of file and read errors all leave the loop
        // without one.
        if (answer.find('\n') != std::string::npos) {
            server.pid_ = pid;
            server.number_ = number;
            server.logPath_ = log;
            return server;
        }

        // Harmless if Xorg has already exited, since its pid stays reserved until waitpid. Reaping
        // it before the log is read also means the log is no longer being written.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const std::string tail = tailOf(log, 15);
        unlink(log.c_str());
        // The number was taken, so the next one is worth trying. Another failure, such as a bad
        // config, ends the search at once.
        if (tail.find("already running") != std::string::npos ||
            tail.find("already active") != std::string::npos)
            continue;
        server.failure_ =
            "Xorg cannot start with " + configPath + " on " + display + "; end of its log:\n" + tail;
        return server;
    }
    server.failure_ = "Xorg cannot start: no free display number found";
    return server;
}

XorgServer::XorgServer(XorgServer&& other) noexcept
    : pid_(other.pid_), number_(other.number_), logPath_(std::move(other.logPath_)),
      failure_(std::move(other.failure_)) {
    // Otherwise the destructor of the moved-from object would stop the server that now belongs to
    // this one.
    other.pid_ = -1;
}

XorgServer::~XorgServer() {
    stop();
}

void XorgServer::stop() {
    // Covers a server that never started, one that was moved from and one already stopped.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + kStopTimeout;
    int status = 0;
    // waitpid gives 0 while Xorg is still running; once it has been reaped, or on an error, the
    // loop ends.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After reaping, the system may give this pid to another process, so it must not be signalled
    // again.
    pid_ = -1;
    unlink(logPath_.c_str());
}

} // namespace display::testing
