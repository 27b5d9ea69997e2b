// Starting and stopping Xvfb and Xorg with the dummy driver for the tests.
#include "tests/support/XServers.h"

#include "tests/support/Subprocess.h"
#include "tests/support/WaitUntil.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_support {

namespace {

using namespace std::chrono_literals;
inline constexpr auto kStartTimeout = kGenerousWait;
// How long the destructor lets a server end by itself before killing it.
inline constexpr auto kStopTimeout = 10s;
// Numbers skipped because their files exist count as tries too.
inline constexpr int kNumbersToTry = 40;
inline constexpr const char* kXorg = "/usr/bin/Xorg";
inline constexpr const char* kXvfb = "/usr/bin/Xvfb";

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The last `lines` lines: of 40 lines with a limit of 15, output starts at index 25; of 10, at
// index 0, as the comparison keeps the unsigned subtraction from wrapping. A file that cannot be
// read gives "".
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

// A TMPDIR that is set but empty counts as unset.
std::string tmpDir() {
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

// Both servers write their display number to standard output (-displayfd 1) once they accept
// connections; nothing when they end or the limit passes first.
std::optional<int> announcedNumber(Subprocess& server) {
    const auto line = server.readLine(kStartTimeout);
    if (!line || line->empty())
        return std::nullopt;
    // stoi throws both for text without a number and for one out of range; either counts as no
    // announcement.
    try {
        return std::stoi(*line);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// The directory macro must be a string literal, since it is joined to the file name at compile
// time.
std::string dummyConfig() {
    return GLIM_TEST_SUPPORT_DIR "/xorg-dummy.conf";
}
std::string dummyConfigWithout640x480() {
    return GLIM_TEST_SUPPORT_DIR "/xorg-dummy-no640.conf";
}
std::string dummyConfig1920x1080Without640x480() {
    return GLIM_TEST_SUPPORT_DIR "/xorg-dummy-1080.conf";
}

// Defined here and not in the header, where Subprocess is only declared and the unique_ptr could
// not destroy it.
XServerProcess::XServerProcess() = default;

XServerProcess::XServerProcess(XServerProcess&& other) noexcept
    : process_(std::move(other.process_)), number_(other.number_), logPath_(std::move(other.logPath_)),
      failure_(std::move(other.failure_)) {
    // A moved-from string may keep its text, and the source's destructor would then delete the log
    // of the server that moved on. The moved unique_ptr is null by itself, so the source stops
    // nothing.
    other.logPath_.clear();
}

XServerProcess::~XServerProcess() {
    if (process_) {
        // Asked first: a server that ends on its own removes its lock file and socket.
        process_->signalGroup(SIGTERM);
        if (!process_->wait(kStopTimeout))
            process_.reset(); // killed and reaped
    }
    // Last, when the server no longer writes to it. The path is empty for Xvfb and for a failed
    // start.
    if (!logPath_.empty())
        unlink(logPath_.c_str());
}

XvfbServer XvfbServer::start(int width, int height) {
    XvfbServer server;
    if (access(kXvfb, X_OK) != 0) {
        // GameOnServer::SetUp looks for "is needed" in this message to skip the test; the other
        // failure below lacks those words and fails it. Keep the wording in step.
        server.failure_ = std::string{"Xvfb is needed: "} + kXvfb + " is not installed";
        return server;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    auto process =
        std::make_unique<Subprocess>(std::vector<std::string>{kXvfb, "-displayfd", "1", "-screen", "0",
                                                              screen, "-nolisten", "tcp", "-noreset"},
                                     std::map<std::string, std::string>{}, Subprocess::Errors::Dropped);
    process->closeInput();
    // The number can only come from the server, which chose it. process_ is set on success alone,
    // as isRunning() goes by it; otherwise the local process ends with this scope.
    if (const auto number = process->isStarted() ? announcedNumber(*process) : std::nullopt) {
        server.number_ = *number;
        server.process_ = std::move(process);
    } else {
        server.failure_ = "Xvfb did not start";
    }
    return server;
}

// Xorg is told its number, so the announcement serves only as the sign that it accepts
// connections.
XorgServer XorgServer::start(const std::string& configPath) {
    XorgServer server;
    if (access(kXorg, X_OK) != 0) {
        server.failure_ = std::string{"Xorg cannot start: "} + kXorg + " is not installed";
        return server;
    }
    // Spread parallel test processes over different numbers; a number already taken makes Xorg
    // give up at once and the next one is tried.
    const int first = 40 + static_cast<int>(getpid() % 400);
    for (int attempt = 0; attempt < kNumbersToTry; ++attempt) {
        const int number = first + attempt;
        // Either file marks the number as taken, which spares starting a server there. One taken
        // after this look shows up in the log below.
        if (exists("/tmp/.X" + std::to_string(number) + "-lock") ||
            exists("/tmp/.X11-unix/X" + std::to_string(number)))
            continue;
        // Process id and display number in the name keep parallel programs and successive tries
        // from sharing a log.
        const std::string log =
            tmpDir() + "/glim-xorg-" + std::to_string(getpid()) + "-" + std::to_string(number) + ".log";
        const std::string display = ":" + std::to_string(number);
        auto process = std::make_unique<Subprocess>(
            std::vector<std::string>{kXorg, display, "-displayfd", "1", "-config", configPath, "-noreset",
                                     "-nolisten", "tcp", "-logfile", log, "-novtswitch"},
            std::map<std::string, std::string>{}, Subprocess::Errors::Dropped);
        if (!process->isStarted()) {
            server.failure_ = "Xorg cannot start: it could not be run";
            return server;
        }
        process->closeInput();
        if (announcedNumber(*process)) {
            server.process_ = std::move(process);
            server.number_ = number;
            server.logPath_ = log;
            return server;
        }
        // Ended before its log is read, so that the tail is complete; the file then goes, and only
        // the tail lives on in the message.
        process.reset(); // killed and reaped
        const std::string tail = tailOf(log, 15);
        unlink(log.c_str());
        // Another server took the number first, so the next may work. Any other failure, such as a
        // bad config, would likely repeat on each number and is reported at once.
        if (tail.find("already running") != std::string::npos ||
            tail.find("already active") != std::string::npos)
            continue;
        server.failure_ =
            "Xorg cannot start with " + configPath + " on " + display + "; end of its log:\n" + tail;
        return server;
    }
    // Reached when all 40 numbers were taken, whether by their files or by Xorg's own word.
    server.failure_ = "Xorg cannot start: no free display number found";
    return server;
}

} // namespace test_support
