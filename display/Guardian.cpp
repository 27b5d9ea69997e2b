// Starting, releasing and running the guardian process.
#include "display/Guardian.h"

#include "display/DisplayPlatform.h"
#include "display/RandrScreen.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace display {

std::string guardianProgram() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without its own path the game cannot find the guardian; a name that runs nothing makes the
    // start fail, and the game plays on without one.
    if (error)
        return std::string{kGuardianProgramName};
    return (self.parent_path() / kGuardianProgramName).string();
}

GameEnd waitForGame(int fd) {
    char buffer[64];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (std::memchr(buffer, kDoneByte, static_cast<std::size_t>(n)))
                return GameEnd::Restored;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return GameEnd::Vanished;
    }
}

namespace {

// Waits for the guardian's ready byte; false on anything else, end of file or the deadline.
bool answersReady(int fd, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char answer = 0;
        const ssize_t n = read(fd, &answer, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return n == 1 && answer == kReadyByte;
    }
}

void reap(pid_t pid) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool GuardianLink::spawn(const std::string& displayName, const RecordedMode& recorded,
                         const std::string& program, bool screenSwitched) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    int theirs = ends[1];
    // dup2 onto the same number would leave close-on-exec set; move it out of the way first.
    if (theirs == kGuardianFd) {
        theirs = fcntl(ends[1], F_DUPFD_CLOEXEC, kGuardianFd + 1);
        close(ends[1]);
        if (theirs < 0) {
            close(ends[0]);
            return false;
        }
    }

    // Everything the child needs is built before the spawn; nothing of Xlib or Qt runs in it.
    const std::string modeText = toText(recorded);
    std::string name{kGuardianProgramName};
    std::string argument{kGuardianArgument};
    std::string displayArg = displayName;
    std::string switchedArg{kScreenSwitchedArgument};
    std::vector<char*> argv{name.data(), argument.data(), displayArg.data(),
                            const_cast<char*>(modeText.c_str())};
    if (screenSwitched)
        argv.push_back(switchedArg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, theirs, kGuardianFd);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, kGuardianFd + 1);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(theirs);
    if (failed) {
        close(ends[0]);
        return false;
    }
    fd_ = ends[0];
    pid_ = pid;
    answered_ = false;
    return true;
}

void GuardianLink::abandon() {
    if (!isRunning())
        return;
    kill(pid_, SIGKILL);
    reap(pid_);
    close(fd_);
    fd_ = -1;
    pid_ = -1;
    answered_ = false;
}

bool GuardianLink::start(const std::string& displayName, const RecordedMode& recorded,
                         const std::string& program, std::chrono::milliseconds readyTimeout) {
    if (isRunning())
        return true;
    if (!spawn(displayName, recorded, program, false))
        return false;
    if (!answersReady(fd_, readyTimeout)) {
        abandon();
        return false;
    }
    answered_ = true;
    return true;
}

bool GuardianLink::startWithoutWaiting(const std::string& displayName, const RecordedMode& recorded,
                                       const std::string& program) {
    return isRunning() || spawn(displayName, recorded, program, true);
}

bool GuardianLink::linkReadable() {
    if (!isRunning())
        return false;
    char buffer[64];
    for (;;) {
        const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            if (std::memchr(buffer, kReadyByte, static_cast<std::size_t>(n)))
                answered_ = true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // End of file or a broken link: the guardian is gone, or as good as gone.
        abandon();
        return false;
    }
}

void GuardianLink::release() {
    if (!isRunning())
        return;
    // One that has not answered yet may not be a guardian at all, and may never leave by itself.
    if (!answered_) {
        abandon();
        return;
    }
    // A socket rather than a pipe: MSG_NOSIGNAL keeps a guardian that died meanwhile from killing
    // the game with SIGPIPE.
    while (send(fd_, &kDoneByte, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
    close(fd_);
    fd_ = -1;
    // The guardian leaves at once on the done byte; reaping it keeps no zombie behind.
    reap(pid_);
    pid_ = -1;
    answered_ = false;
}

namespace {

int restoreOn(const std::string& displayName, const RecordedMode& recorded) {
    RandrScreen screen{displayName};
    return screen.isOpen() && screen.restore(recorded) == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}

} // namespace

int runGuardian(int argc, char** argv) {
    if (argc < 4 || argc > 5 || argv[1] != kGuardianArgument)
        return 2;
    const bool screenSwitched = argc == 5;
    if (screenSwitched && argv[4] != kScreenSwitchedArgument)
        return 2;
    const std::string displayName = argv[2];
    const auto recorded = recordedModeFromText(argv[3]);
    if (!recorded)
        return 2;
    // The game's terminal and process group are not the guardian's business: it outlives them.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    // SIGTERM aimed at the game by name (pkill glim) reaches the guardian too, before or after the
    // game is gone: the guardian lives on until the mode is back. Only SIGKILL ends it sooner.
    std::signal(SIGTERM, SIG_IGN);
    setsid();
    // A game gone before the answer had not switched yet, unless this guardian took over from one
    // that went while the screen showed the game's mode.
    if (send(kGuardianFd, &kReadyByte, 1, MSG_NOSIGNAL) != 1)
        return screenSwitched ? restoreOn(displayName, *recorded) : 0;
    if (waitForGame(kGuardianFd) == GameEnd::Restored)
        return 0;
    return restoreOn(displayName, *recorded);
}

} // namespace display
