// posix_spawn-based child programs for the tests.
#include "tests/support/Subprocess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The constructor copies these entries into the child's environment, leaving out the names that
// extraEnv sets anew.
extern char** environ;

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;

// A deadline already passed gives 0, so poll() returns at once; a negative timeout would make it
// wait without end.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

Subprocess::Subprocess(const std::vector<std::string>& argv,
                       const std::map<std::string, std::string>& extraEnv, Errors errors) {
    // Index 0 is the read end and 1 the write end. O_CLOEXEC leaves the child only the copies made
    // by dup2: if it also inherited toChild[1], it would never see end of file on its input after
    // closeInput().
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    std::vector<std::string> env;
    // An inherited entry gives way to one of the same name in extraEnv, so the child sees a single
    // value: with {"A", "1"}, an inherited "A=0" is dropped here and "A=1" is added below.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (!extraEnv.count(key))
            env.push_back(entry);
    }
    for (const auto& [key, value] : extraEnv)
        env.push_back(key + "=" + value);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Pointers are taken only once env is complete, because a push_back that reallocates would
    // move the strings they point into.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    if (errors == Errors::Dropped)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 gives the child a new group numbered by its own pid, which is what lets
    // signalGroup() address the group as -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The child meets the signals the tests send with their default actions, whatever the test
    // runner ignores or blocks.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int s : {SIGPIPE, SIGINT, SIGHUP, SIGTERM})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // The path is used as given, without a search of PATH. The result is an error number, with 0
    // for success.
    const int failed = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must let go of the child's ends: while it held fromChild[1] itself, readLine()
    // would never meet end of file.
    close(toChild[0]);
    close(fromChild[1]);
    if (failed) {
        close(toChild[1]);
        close(fromChild[0]);
        return;
    }
    // Set only after a successful spawn, so after every earlier return isStarted() is false and
    // both descriptors are still -1.
    pid_ = pid;
    in_ = toChild[1];
    out_ = fromChild[0];
}

Subprocess::~Subprocess() {
    closeInput();
    if (pid_ > 0 && !reaped_) {
        signalGroup(SIGKILL);
        wait(std::chrono::seconds(10));
    }
    if (out_ >= 0)
        close(out_);
}

std::optional<std::string> Subprocess::readLine(std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    for (;;) {
        // The buffer is searched before the descriptor or the deadline is looked at, so lines
        // already received are still handed out after either has ended. If one read brings
        // "a\nb\nc", this call returns "a", the next returns "b" without polling, and "c" waits
        // for its newline.
        if (const auto nl = buffered_.find('\n'); nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        if (out_ < 0)
            return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        const int ready = poll(&p, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char chunk[512];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // At end of file or on a read error the descriptor is closed, and the next turn of the
        // loop returns nothing. An unfinished last line stays in buffered_, where readAll() picks
        // it up.
        if (n <= 0) {
            close(out_);
            out_ = -1;
            continue;
        }
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string Subprocess::readAll(std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    std::string all;
    // All lines share one deadline: each call gets only the time that the earlier ones left.
    while (auto line = readLine(std::chrono::milliseconds(remainingMs(deadline))))
        all += *line + "\n";
    return all + buffered_;
}

bool Subprocess::writeLine(const std::string& line) {
    if (in_ < 0)
        return false;
    const std::string text = line + "\n";
    // The child may be gone already; a write must not end the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // With SIGPIPE ignored, writing to a child that has gone returns -1, which gives false here,
    // as does a write that took only part of the line.
    return write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void Subprocess::closeInput() {
    if (in_ >= 0)
        close(in_);
    // The -1 makes a second call do nothing and later calls of writeLine() return false.
    in_ = -1;
}

void Subprocess::signalGroup(int signal) {
    // A negative pid sends the signal to the whole group, so processes the child started in it are
    // reached too. Once the child is reaped its number may be given to another process, so nothing
    // is sent.
    if (pid_ > 0 && !reaped_)
        kill(-pid_, signal);
}

std::optional<int> Subprocess::wait(std::chrono::milliseconds within) {
    if (pid_ <= 0)
        return std::nullopt;
    if (reaped_)
        return status_;
    const auto deadline = Clock::now() + within;
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. This comes before the deadline check, so a wait
        // of 0 ms still asks once and serves as a test for "has it ended?".
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            reaped_ = true;
            // The system hands out the status only once, so it is kept for later calls.
            status_ = status;
            return status;
        }
        if (r < 0 && errno != EINTR)
            return std::nullopt;
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string runAndCapture(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& extraEnv,
                          std::chrono::milliseconds within) {
    Subprocess child{argv, extraEnv};
    if (!child.isStarted())
        return {};
    // A program that reads its standard input gets end of file at once instead of waiting for
    // text.
    child.closeInput();
    std::string out = child.readAll(within);
    // Reading and waiting each get the full time, so the call can last about twice `within`. A
    // child still running then is killed by its destructor.
    if (!child.wait(within))
        return {};
    return out;
}

} // namespace test_support
