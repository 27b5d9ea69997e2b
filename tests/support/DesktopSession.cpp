// What both desktop sessions share: their folder, their buses, the processes they start and the
// watcher that ends them should the test program die, the programs started in them, and the
// helper they speak through.
#include "tests/support/DesktopSession.h"

#include "tests/support/DesktopSessionKinds.h"
#include "tests/support/Subprocess.h"
#include "tests/support/WaitUntil.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace test_support {

// A missing or unreadable file gives the same empty string as an empty one. The callers that poll
// for a program's files rely on this: empty text means "not there yet".
std::string readFile(const std::string& path) {
    std::ifstream in{path};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Tries a real connection, since a socket's file can exist with nobody listening on it. The
// connection is closed at once and carries no data.
bool accepts(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // One byte less than the array is copied, so the zero-initialised last byte ends the path.
    path.copy(a.sun_path, sizeof a.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

// Reads one window per line, twelve tab-separated fields in the fixed order used below. For
// example "812, Glim, glim, 0, 1, 1, 0, 0, 10, 20, 640, 480", with tabs for the commas, is a
// listed, focused Wayland window of process 812, 640 x 480 at (10, 20).
std::vector<DesktopWindow> windowsFrom(const std::string& text) {
    std::vector<DesktopWindow> all;
    std::istringstream lines{text};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields{line};
        std::vector<std::string> f;
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        // A line with another number of fields is dropped whole, as its values could not be
        // matched to their places; a tab inside a title has this effect too.
        if (f.size() != 12)
            continue;
        DesktopWindow w;
        w.pid = std::atol(f[0].c_str());
        w.title = f[1];
        w.appId = f[2];
        w.x11 = f[3] == "1";
        w.listed = f[4] == "1";
        w.focused = f[5] == "1";
        w.fullScreen = f[6] == "1";
        w.demandsAttention = f[7] == "1";
        w.x = std::atoi(f[8].c_str());
        w.y = std::atoi(f[9].c_str());
        w.width = std::atoi(f[10].c_str());
        w.height = std::atoi(f[11].c_str());
        all.push_back(w);
    }
    return all;
}

namespace {

inline constexpr auto kStopTimeout = 10s;

// A word for the shell, quoted so that it stays one whatever it holds.
std::string quoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        // Nothing can be escaped inside single quotes, so a quote in the word closes the string,
        // adds an escaped quote and opens a new string: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// An X display's lock file and socket once the server that held them is gone.
void removeStaleDisplay(int number) {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const std::string text = readFile(lock);
    const long holder = text.empty() ? 0 : std::atol(text.c_str());
    // Signal 0 only asks whether the process exists. A lock that is absent or holds no positive
    // number is left alone, and so is its socket; zero or a negative number would also address
    // process groups instead of one process.
    if (holder <= 0 || kill(static_cast<pid_t>(holder), 0) == 0)
        return;
    unlink(lock.c_str());
    unlink(("/tmp/.X11-unix/X" + std::to_string(number)).c_str());
}

} // namespace

// Each window starts on a new line, so that the list can follow a message's own text.
std::string describe(const std::vector<DesktopWindow>& windows) {
    std::ostringstream out;
    if (windows.empty())
        out << "no window";
    for (const DesktopWindow& w : windows)
        out << "\n  pid " << w.pid << " \"" << w.title << "\" (" << w.appId << ", "
            << (w.x11 ? "X11" : "Wayland") << ") " << w.width << " x " << w.height << " at (" << w.x << ", "
            << w.y << ")" << (w.listed ? " listed" : " not listed") << (w.focused ? ", focused" : "")
            << (w.fullScreen ? ", full screen" : "") << (w.demandsAttention ? ", demands attention" : "");
    return out.str();
}

std::vector<DesktopWindow> windowsOf(const std::vector<DesktopWindow>& windows, long pid) {
    std::vector<DesktopWindow> of;
    for (const DesktopWindow& w : windows)
        if (w.pid == pid)
            of.push_back(w);
    return of;
}

// The stem is the common start of the paths of the files that writeScript's script leaves behind:
// .pid, .rc, .log and .activation. The object learns about its program from these files alone; the
// starter is the shell that runs the script.
SessionProgram::SessionProgram(std::string stem, std::unique_ptr<Subprocess> starter)
    : stem_(std::move(stem)), starter_(std::move(starter)) {}

SessionProgram::~SessionProgram() {
    // A program the desktop's launcher starts has its process id a moment after the launch.
    (void)waitUntil([&] { return pid() > 0 || exitCode(0ms); }, kStopTimeout, "the program's start");
    // The id is signalled only while no exit code has been written, since an ended program's id
    // may be given to another process. The shell must still be alive here: it is what waits for
    // the killed program and writes the .rc file awaited next.
    if (!exitCode(0ms) && pid() > 0) {
        kill(static_cast<pid_t>(pid()), SIGKILL);
        (void)exitCode(kStopTimeout);
    }
    starter_.reset(); // ends the starting shell's group, whatever is left of it
}

// Gives 0 until the script has put the .pid file in place, so callers must check for a positive id
// before they signal it.
long SessionProgram::pid() const {
    const std::string text = readFile(stem_ + ".pid");
    return text.empty() ? 0 : std::atol(text.c_str());
}

// Polls the .rc file for up to the given time and gives nullopt if it has not appeared. The code
// is the shell's view of the end: a program killed by SIGKILL (9) reads as 128 + 9 = 137.
std::optional<int> SessionProgram::exitCode(std::chrono::milliseconds within) const {
    std::optional<int> code;
    (void)waitUntil(
        [&] {
            const std::string text = readFile(stem_ + ".rc");
            if (!text.empty())
                code = std::atoi(text.c_str());
            return code.has_value();
        },
        within, "the program's end");
    return code;
}

std::string SessionProgram::output() const {
    return readFile(stem_ + ".log");
}

// The script ends the token with a newline, which is taken off here; a program started without a
// token gives an empty string.
std::string SessionProgram::activation() const {
    std::string text = readFile(stem_ + ".activation");
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::unique_ptr<DesktopSession> DesktopSession::start(Desktop desktop) {
    return desktop == Desktop::Gnome ? startGnomeShell() : startKWin();
}

DesktopSession::DesktopSession(Desktop desktop) : desktop_(desktop) {
    std::string pattern = (std::filesystem::temp_directory_path() /
                           (desktop == Desktop::Gnome ? "glim-gnome-XXXXXX" : "glim-kde-XXXXXX"))
                              .string();
    // mkdtemp writes the chosen name over the X's in place, hence the modifiable string. On
    // failure folder_ stays empty, which keeps the destructor from removing anything.
    if (!mkdtemp(pattern.data())) {
        failure_ = "no folder for the session";
        return;
    }
    folder_ = pattern;
    runtime_ = folder_ + "/run";
    home_ = folder_ + "/home";
    std::filesystem::create_directory(runtime_);
    // Only the owner may enter the folder, as is required of an XDG runtime directory.
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    std::filesystem::create_directory(home_);
}

DesktopSession::~DesktopSession() {
    // The helper is a client of the session, so it goes before the compositor and the buses it may
    // be talking to. Closing its input after "quit" ends its reading as well.
    if (tool_) {
        tool_->writeLine("quit");
        tool_->closeInput();
        (void)tool_->wait(kStopTimeout);
        tool_.reset();
    }
    // The compositor first, asked alone to end (its watcher passes the request on) so that it
    // takes Xwayland and the display's files with it; then the buses.
    while (!processes_.empty()) {
        Subprocess& last = *processes_.back();
        if (last.pid() > 0)
            kill(last.pid(), SIGTERM);
        // If the gentle request has not worked within 10 s, the whole group gets SIGTERM and
        // another 10 s before the entry is dropped.
        if (!last.wait(kStopTimeout)) {
            last.signalGroup(SIGTERM);
            (void)last.wait(kStopTimeout);
        }
        processes_.pop_back(); // what is left of its group is killed and reaped
    }
    // Comes after the servers have ended, because a lock whose holder still lives is left in
    // place.
    for (const int number : xDisplays_)
        removeStaleDisplay(number);
    if (!folder_.empty()) {
        // The error code keeps a file that cannot be removed from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

// Looks at the process started last, and reports false once any step has set failure_.
bool DesktopSession::isRunning() const {
    return failure_.empty() && !processes_.empty() && !processes_.back()->wait(0ms);
}

// The returned pointer stays owned by processes_, whose order matters: the destructor ends the
// processes from the last started to the first. The result is nullptr if the shell did not start.
Subprocess* DesktopSession::startProcess(const std::vector<std::string>& argv,
                                         const std::map<std::string, std::string>& env,
                                         const std::string& log) {
    // A shell watches the test program and ends the process should the program die without
    // ending the session: asked first, then, 10 s on, its whole group (the shell's own, which
    // holds Xwayland and whatever else it started) is killed, and the session's folder removed.
    // It passes a TERM on.
    const std::string test = std::to_string(getpid());
    // Twenty rounds of half a second make the 10 s of grace. The folder is removed before the
    // final kill, since "kill -9 0" strikes the shell's own group and so ends the shell too. A
    // TERM can take up to half a second to be passed on, as the trap runs after the current sleep.
    const std::string watch =
        "exec >>\"$0\" 2>&1 </dev/null; \"$@\" & w=$!; trap 'kill $w' TERM; "
        "while kill -0 " +
        test +
        " 2>/dev/null && kill -0 $w 2>/dev/null; do sleep 0.5; done; kill $w 2>/dev/null; "
        "n=0; while kill -0 $w 2>/dev/null && [ $n -lt 20 ]; do sleep 0.5; n=$((n + 1)); done; "
        "kill -0 " +
        test + " 2>/dev/null || rm -rf '" + folder_ + "'; kill -9 0";
    // With "sh -c" the word after the script becomes $0, here the log, so "$@" is exactly the
    // command to run.
    std::vector<std::string> command{"/bin/sh", "-c", watch, log};
    command.insert(command.end(), argv.begin(), argv.end());
    processes_.push_back(std::make_unique<Subprocess>(command, env));
    processes_.back()->closeInput();
    return processes_.back()->isStarted() ? processes_.back().get() : nullptr;
}

bool DesktopSession::startBuses() {
    busAddress_ = "unix:path=" + runtime_ + "/bus";
    systemBusAddress_ = "unix:path=" + runtime_ + "/system-bus";
    for (const std::string& address : {busAddress_, systemBusAddress_}) {
        if (!startProcess(
                {"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address},
                {{"XDG_RUNTIME_DIR", runtime_}, {"HOME", home_}}, folder_ + "/dbus.log")) {
            failure_ = "dbus-daemon could not be run";
            return false;
        }
    }
    // Cuts the address after its first "=": "unix:path=/tmp/s/run/bus" becomes "/tmp/s/run/bus".
    const auto listens = [](const std::string& address) {
        return accepts(address.substr(address.find('=') + 1));
    };
    // startProcess returns once the shell runs, which says nothing about the daemon, so both
    // sockets are tried until they accept.
    if (!waitUntil([&] { return listens(busAddress_) && listens(systemBusAddress_); }, 30s,
                   "the session's buses")) {
        failure_ = "dbus-daemon did not start; its log:\n" + logTail(folder_ + "/dbus.log", 10);
        return false;
    }
    return true;
}

std::string DesktopSession::toolPath(const std::string& program) {
    std::error_code ignored;
    const auto path = std::filesystem::path(GLIM_TEST_TOOLS_DIR) / program;
    const auto canonical = std::filesystem::canonical(path, ignored);
    // canonical gives an empty path if the file does not exist; the plain path is then returned,
    // so that startTool's message can name what is missing.
    return canonical.empty() ? path.string() : canonical.string();
}

// clientEnvironment_ must be filled in before this call, as the helper gets its environment at its
// start. The empty command sends nothing and just reads the helper's greeting, "ready" followed by
// the closing line.
bool DesktopSession::startTool(const std::string& program) {
    const std::string path = toolPath(program);
    if (access(path.c_str(), X_OK) != 0) {
        failure_ = path + " is missing: the test's helpers are built with the tests";
        return false;
    }
    tool_ = std::make_unique<Subprocess>(std::vector<std::string>{path}, clientEnvironment_);
    // The helpers wait up to a minute for the compositor's interfaces to come up.
    const auto ready = askTool("", 90s);
    if (!ready || *ready != "ready") {
        failure_ = program + " did not start: " + ready.value_or("no answer");
        return false;
    }
    return true;
}

// One command line goes out, and the answer is read up to a line holding a single dot: "a", "b",
// "." gives "a\nb". A lone dot gives an empty answer, which differs from nullopt for no helper, a
// failed write or no complete answer in time.
std::optional<std::string> DesktopSession::askTool(const std::string& command,
                                                   std::chrono::milliseconds within) {
    if (!tool_ || (!command.empty() && !tool_->writeLine(command)))
        return std::nullopt;
    // One deadline covers the whole answer, so a helper that sends many lines slowly cannot
    // stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + within;
    std::string answer;
    for (bool first = true;; first = false) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto line = tool_->readLine(std::max(left, 0ms));
        if (!line)
            return std::nullopt;
        if (*line == ".")
            return answer;
        answer += (first ? "" : "\n") + *line;
    }
}

// Writes a shell script that runs the program and records its activation token, process id, output
// and exit code in files beside it. The counter gives each program its own stem: program-1,
// program-2 and so on.
std::string DesktopSession::writeScript(const std::vector<std::string>& argv,
                                        const std::map<std::string, std::string>& env,
                                        const std::string& folder) {
    const std::string stem = folder_ + "/program-" + std::to_string(++programs_);
    std::ostringstream text;
    // The token is recorded before the variables below are set, because they may replace or unset
    // it. The second variable is used when the first is unset or empty.
    text << "#!/bin/sh\n"
         << "exec 2>> " << quoted(stem + ".sh.log") << "\n"
         << "printf '%s\\n' \"${XDG_ACTIVATION_TOKEN:-$DESKTOP_STARTUP_ID}\" > "
         << quoted(stem + ".activation") << "\n";
    // The caller's values win over the session's, and an empty value means that the variable is
    // removed, not set to nothing.
    std::map<std::string, std::string> all = clientEnvironment_;
    for (const auto& [key, value] : env)
        all[key] = value;
    for (const auto& [key, value] : all)
        text << (value.empty() ? "unset " + key : "export " + key + "=" + quoted(value)) << "\n";
    text << "cd " << quoted(folder) << " || exit 125\n";
    for (const std::string& word : argv)
        text << quoted(word) << " ";
    // Run in the background, the program has its id in $! while it is still running. Each number
    // is written to a .part file and then renamed, so a reader polling for it finds either no file
    // or the whole number, not a half-written one.
    text << "> " << quoted(stem + ".log") << " 2>&1 &\n"
         << "echo $! > " << quoted(stem + ".pid.part") << " && mv " << quoted(stem + ".pid.part") << " "
         << quoted(stem + ".pid") << "\n"
         << "wait $!\n"
         << "echo $? > " << quoted(stem + ".rc.part") << " && mv " << quoted(stem + ".rc.part") << " "
         << quoted(stem + ".rc") << "\n";
    const std::string script = stem + ".sh";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before its path is returned.
    std::ofstream{script} << text.str();
    return script;
}

// This environment is the starting shell's; the script's own exports and unsets are applied on top
// before the program runs.
std::unique_ptr<SessionProgram> DesktopSession::runScript(const std::string& script,
                                                          const std::map<std::string, std::string>& env) {
    auto starter = std::make_unique<Subprocess>(std::vector<std::string>{"/bin/sh", script}, env);
    starter->closeInput();
    return std::make_unique<SessionProgram>(stemOf(script), std::move(starter));
}

std::unique_ptr<SessionProgram> DesktopSession::run(const std::vector<std::string>& argv,
                                                    const std::map<std::string, std::string>& env,
                                                    const std::string& folder) {
    // As from a terminal: whatever the test program's own environment holds, no activation.
    return runScript(writeScript(argv, env, folder),
                     {{"XDG_ACTIVATION_TOKEN", ""}, {"DESKTOP_STARTUP_ID", ""}});
}

std::string DesktopSession::logTail(const std::string& log, std::size_t lines) const {
    std::istringstream in{readFile(log)};
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    std::ostringstream out;
    // The comparison keeps the unsigned subtraction from wrapping when the log is short: 25 lines
    // with 10 wanted start at index 15, 4 lines start at 0.
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        out << all[i] << "\n";
    return out.str();
}

} // namespace test_support
