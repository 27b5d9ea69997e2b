// Starting the game with fork and exec, its streams in files, and reading them as they grow.
#include "tests/support/realgame/RunningGame.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Turns a GameLaunch into a child process in its own process group and follows it to its end.
// Arguments and environment are laid out first, then the forked child redirects its streams and
// becomes the program, while the parent keeps separate read descriptors on the same files. Each
// call for the log or output appends what was written since the last one, and the frame counts and
// log waits build on that. The wait method reaps the child and stores its status, which the
// destructor consults before sending signals.
extern char** environ;

namespace test_support {

std::string gameBinary(GameBuild build) {
    return build == GameBuild::Driven ? GLIM_DRIVEN_BINARY : GLIM_BINARY;
}

namespace {

using Clock = std::chrono::steady_clock;

// Inherited entries that the launch sets or unsets are dropped first, so no name occurs twice:
// with DISPLAY=:0 inherited and :99 asked for, only DISPLAY=:99 remains. A name both set and unset
// ends up set.
std::vector<std::string> environmentOf(const GameLaunch& launch) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        bool dropped = launch.environment.count(key) > 0;
        for (const std::string& name : launch.unset)
            dropped = dropped || name == key;
        if (!dropped)
            env.push_back(entry);
    }
    for (const auto& [key, value] : launch.environment)
        env.push_back(key + "=" + value);
    return env;
}

// setpriv replaces itself with the game, so the forked pid, its signals and its wait status are
// the game's own.
std::vector<std::string> commandOf(const GameLaunch& launch) {
    std::vector<std::string> argv;
    if (launch.asUser) {
        const std::string id = std::to_string(*launch.asUser);
        argv = {"/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
    }
    argv.push_back(gameBinary(launch.build));
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    return argv;
}

} // namespace

GameLaunch gameOnDisplay(const std::string& display, const std::string& folder) {
    GameLaunch launch;
    launch.folder = folder;
    // The message pattern puts the category at the start of each line, where framesLogged and
    // frameTicks look for it.
    launch.environment = {{"DISPLAY", display},
                          {"QT_QPA_PLATFORM", "xcb"},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"QT_LOGGING_RULES", "glim.frame.debug=true"},
                          {"QT_MESSAGE_PATTERN", "%{category} %{message}"},
                          {"LANG", "C"}};
    // LC_ALL and LC_MESSAGES outrank LANG, so inherited values would defeat LANG=C.
    launch.unset = {"WAYLAND_DISPLAY", "LC_ALL", "LC_MESSAGES", "LANGUAGE"};
    return launch;
}

// Takes the raw status from waitpid, not an exit code: on Linux 256 reads as exit code 1, and 9 as
// killed by signal 9.
std::string describeStatus(int status) {
    if (WIFEXITED(status))
        return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

RunningGame::RunningGame(const GameLaunch& launch) {
    if (!logs_.isValid())
        return;
    // The writers come first because they create the files the readers open. Close-on-exec keeps
    // these descriptors out of the game; the dup2 copies in the child lack that flag and survive.
    const int errWrite =
        ::open(logs_.filePath("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int outWrite =
        ::open(logs_.filePath("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    err_.fd = ::open(logs_.filePath("stderr").c_str(), O_RDONLY | O_CLOEXEC);
    out_.fd = ::open(logs_.filePath("stdout").c_str(), O_RDONLY | O_CLOEXEC);
    // Only the two writers are closed here; the destructor closes the readers.
    if (errWrite < 0 || outWrite < 0 || err_.fd < 0 || out_.fd < 0) {
        for (const int fd : {errWrite, outWrite})
            if (fd >= 0)
                ::close(fd);
        return;
    }
    // Everything the child needs is made before the fork: after it, a threaded test program's child
    // may only make system calls.
    const std::vector<std::string> argv = commandOf(launch);
    // The pointers collected below point into these strings, so both vectors must stay unchanged
    // until the fork.
    std::vector<std::string> env = environmentOf(launch);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const char* folder = launch.folder.empty() ? nullptr : launch.folder.c_str();
    const bool coreDumps = launch.coreDumps;

    const pid_t pid = ::fork();
    // Leading its own group lets a kill of the negative pid reach the game's descendants too.
    if (pid == 0) {
        ::setpgid(0, 0);
        // The signals the tests send meet their default actions, whatever the test runner ignores.
        for (const int s : {SIGPIPE, SIGINT, SIGHUP, SIGTERM})
            ::signal(s, SIG_DFL);
        // A blocked signal mask survives exec, so without this the game could inherit a blocked
        // SIGTERM.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (coreDumps) {
            rlimit core{};
            if (::getrlimit(RLIMIT_CORE, &core) == 0) {
                core.rlim_cur = core.rlim_max;
                ::setrlimit(RLIMIT_CORE, &core);
            }
        }
        // Reading standard input gives end of file at once. A failed setup or exec shows up as
        // exit code 127, not as a failed start; _exit skips the exit handlers and buffers copied
        // from the test program.
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(outWrite, STDOUT_FILENO) < 0 ||
            ::dup2(errWrite, STDERR_FILENO) < 0 || (folder && ::chdir(folder) != 0))
            ::_exit(127);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::close(errWrite);
    ::close(outWrite);
    if (pid > 0)
        pid_ = pid;
}

RunningGame::~RunningGame() {
    // After a stored status the pid is reaped and may belong to another process, so nothing is
    // signalled. The second wait collects the killed child.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGTERM);
        if (!wait(10s)) {
            ::kill(-pid_, SIGKILL);
            wait(10s);
        }
    }
    for (const int fd : {err_.fd, out_.fd})
        if (fd >= 0)
            ::close(fd);
}

// Polls at least once, even with a zero limit. The status is kept because a child can be reaped
// only once; later calls return it immediately.
std::optional<int> RunningGame::wait(std::chrono::milliseconds within) {
    if (pid_ <= 0)
        return std::nullopt;
    if (status_)
        return status_;
    const auto deadline = Clock::now() + within;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            status_ = status;
            return status_;
        }
        if ((r < 0 && errno != EINTR) || Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

// Reading a regular file returns 0 at its present end and keeps the offset, so the next call
// resumes there: 5000 new bytes arrive as 4096, then 904.
void RunningGame::Stream::readMore() {
    if (fd < 0)
        return;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR);)
        if (n > 0)
            text.append(chunk, static_cast<std::size_t>(n));
}

const std::string& RunningGame::log() {
    err_.readMore();
    return err_.text;
}

const std::string& RunningGame::output() {
    out_.readMore();
    return out_.text;
}

void RunningGame::waitForLog(std::chrono::milliseconds within) {
    // Text already waiting in the file is taken in here, so only output written afterwards ends
    // the wait.
    const std::size_t before = log().size();
    for (const auto until = Clock::now() + within; Clock::now() < until && log().size() == before;)
        std::this_thread::sleep_for(2ms);
}

std::string RunningGame::logTail(std::size_t characters) {
    const std::string& text = log();
    return text.size() > characters ? text.substr(text.size() - characters) : text;
}

// Counts the mark only at a line start, so a message quoting it adds nothing.
int RunningGame::framesLogged() {
    int frames = 0;
    const std::string& text = log();
    for (std::size_t at = text.find("glim.frame "); at != std::string::npos;
         at = text.find("glim.frame ", at + 1))
        frames += at == 0 || text[at - 1] == '\n';
    return frames;
}

std::vector<long> RunningGame::frameTicks() {
    std::vector<long> ticks;
    const std::string& text = log();
    const std::string mark = "glim.frame frame ";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
        if (at == 0 || text[at - 1] == '\n')
            ticks.push_back(std::stol(text.substr(at + mark.size())));
    return ticks;
}

bool RunningGame::waitForFrames(int atLeast, std::chrono::milliseconds within) {
    // A game that has ended stops the wait early; the recount below still credits frames it wrote
    // before ending.
    waitUntil([&] { return framesLogged() >= atLeast || !isRunning(); }, within, "the game's frames", 10ms);
    return framesLogged() >= atLeast;
}

bool GameEnd::exitedNormally() const {
    return finished && WIFEXITED(status);
}

// -1 covers both a signal and a timeout, and cannot be mistaken for a real exit code, which is 0
// to 255.
int GameEnd::exitCode() const {
    return exitedNormally() ? WEXITSTATUS(status) : -1;
}

// Past the limit the whole group is killed and reaped before the streams are read, and finished
// stays unset while the output is still returned.
GameEnd runGameToEnd(const GameLaunch& launch, std::chrono::milliseconds limit) {
    GameEnd end;
    const auto began = Clock::now();
    RunningGame game(launch);
    if (!game.isStarted())
        return end;
    const auto status = game.wait(limit);
    end.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
    if (status) {
        end.finished = true;
        end.status = *status;
    } else {
        ::kill(-game.pid(), SIGKILL);
        game.wait(kGenerousWait);
    }
    end.output = game.output();
    end.errors = game.log();
    return end;
}

} // namespace test_support
